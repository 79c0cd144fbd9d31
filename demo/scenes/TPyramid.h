#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// A pyramid of blocks cloned from one reference block: bottomRowBlockCount blocks in the bottom
// row, one fewer in each row above, each row shifted right by half a block and its gap.
class TPyramid : public TObject {
public:
    // bottomRightBlockPosition is the centre of the first block of the bottom row, its left-most.
    static std::shared_ptr<TPyramid> Create(std::shared_ptr<TBody> referenceBody, std::shared_ptr<TGeom> referenceGeom,
                                            float horizontalSpacing, float verticalSpacing, float blockWidth,
                                            float blockHeight, int32_t bottomRowBlockCount,
                                            const Vector2& bottomRightBlockPosition);

    // Clones the reference block n(n + 1) / 2 times into the simulator, then places the blocks.
    void Load(TPhysicsSimulator& physics);
    // Places the blocks row by row, bottom row first, each row left to right.
    void CreatePyramid();
    // The texture on every block.
    void Draw(const platform::Image& texture);

    std::string ToString() const override { return "TPyramid"; }

    std::shared_ptr<TBody> referenceBody;
    std::shared_ptr<TGeom> referenceGeom;
    std::vector<std::shared_ptr<TBody>> blockBody;
    std::vector<std::shared_ptr<TGeom>> blockGeom;
    float horizontalSpacing = 0.0f;
    float verticalSpacing = 0.0f;
    float blockWidth = 0.0f;
    float blockHeight = 0.0f;
    int32_t bottomRowBlockCount = 0;
    Vector2 bottomRightBlockPosition;
};

}  // namespace velmoor::demo

/*
 * Builds a triangular stack of blocks by cloning one reference body and geometry, then positions
 * and draws them. Create only stores the settings; Load fills the two parallel lists, where the
 * same index means the same block, and ends by calling CreatePyramid to place the bodies. Draw
 * reads the pose of each body, so it follows the blocks wherever the simulation has moved them.
 */
#include "demo/scenes/TPyramid.h"

#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"

namespace velmoor::demo {

std::shared_ptr<TPyramid> TPyramid::Create(std::shared_ptr<TBody> referenceBody, std::shared_ptr<TGeom> referenceGeom,
                                           float horizontalSpacing, float verticalSpacing, float blockWidth,
                                           float blockHeight, int32_t bottomRowBlockCount,
                                           const Vector2& bottomRightBlockPosition)
{
    auto pyramid = std::make_shared<TPyramid>();
    pyramid->referenceBody = std::move(referenceBody);
    pyramid->referenceGeom = std::move(referenceGeom);
    pyramid->horizontalSpacing = horizontalSpacing;
    pyramid->verticalSpacing = verticalSpacing;
    pyramid->blockWidth = blockWidth;
    pyramid->blockHeight = blockHeight;
    pyramid->bottomRowBlockCount = bottomRowBlockCount;
    pyramid->bottomRightBlockPosition = bottomRightBlockPosition;
    return pyramid;
}

void TPyramid::Load(TPhysicsSimulator& physics)
{
    // Four blocks in the bottom row give 4 * 5 / 2 = 10. One of two consecutive numbers is even,
    // so the division is exact.
    const int32_t count = bottomRowBlockCount * (bottomRowBlockCount + 1) / 2;
    blockBody.assign(static_cast<size_t>(count), nullptr);
    blockGeom.assign(static_cast<size_t>(count), nullptr);
    for (size_t i = 0; i < blockBody.size(); ++i) {
        blockBody[i] = TBodyFactory::CloneBody(&physics, *referenceBody);
        // The body is cloned first because its geometry is attached to it.
        blockGeom[i] = TGeomFactory::CloneGeom(&physics, blockBody[i], *referenceGeom, std::nullopt, 0.0f);
    }
    CreatePyramid();
}

void TPyramid::CreatePyramid()
{
    // Negative y leads upwards. With blocks 32 wide and high and gaps of 2, each row starts 17
    // further right and 34 higher.
    const Vector2 rowStep(blockWidth / 2.0f + horizontalSpacing / 2.0f, -(blockHeight + verticalSpacing));
    const Vector2 columnStep(horizontalSpacing + blockWidth, 0.0f);
    size_t block = 0;
    for (int32_t row = 0; row < bottomRowBlockCount; ++row) {
        const Vector2 rowStart =
            Vector2::AddVectors(bottomRightBlockPosition, Vector2::ScaleVector(rowStep, static_cast<float>(row)));
        // The second condition stops at the end of the list, for example when CreatePyramid is
        // called before Load has filled it.
        for (int32_t column = 0; column < bottomRowBlockCount - row && block < blockBody.size(); ++column) {
            blockBody[block]->SetPosition(
                Vector2::AddVectors(rowStart, Vector2::ScaleVector(columnStep, static_cast<float>(column))));
            ++block;
        }
    }
}

void TPyramid::Draw(const platform::Image& texture)
{
    for (const std::shared_ptr<TBody>& body : blockBody) {
        TSceneDrawing::DrawTexture(texture, *body);
    }
    TSceneDrawing::ResetTransform();
}

}  // namespace velmoor::demo

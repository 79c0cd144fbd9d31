#pragma once

#include <array>
#include <memory>
#include <vector>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TFloor.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TGeom;
}

namespace velmoor::demo {

// Demo 3, "Static Bodies and offset geometries": one body carrying seven geometries (five discs
// at offsets and two crossed beams) falls onto a static floor among five static obstacles.
class Demo3Screen : public TDemoScreen {
public:
    static constexpr float Force = 800.0f;
    static constexpr float Torque = 10000.0f;
    static constexpr int ObstacleCount = 5;

    Demo3Screen();

    void Load() override;

    void DrawAgent();
    void DrawFloor();
    void DrawObstacles();
    void LoadAgent();
    void LoadFloor();
    void LoadObstacles();

    std::string ToString() const override { return "Demo3Screen"; }

    std::shared_ptr<TAgent> agent;  // its first disc a little less bouncy than elsewhere
    std::shared_ptr<TFloor> _floor;
    std::vector<std::shared_ptr<TBody>> obstacleBody;
    std::vector<std::shared_ptr<TGeom>> obstacleGeom;
    std::shared_ptr<platform::Image> obstacleTexture;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo

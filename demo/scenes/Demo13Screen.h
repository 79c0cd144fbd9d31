#pragma once

#include <cstdint>
#include <memory>

#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
}  // namespace velmoor

namespace velmoor::demo {

// Demo 13, "Collision Event Handling": a white box, driven by the keys, and a black one fall
// inside the walls. The screen itself listens to the white box's collision events (through
// SendMessage) and shows on the box whether it touches the black one: "Collision 1" or
// "Collision 0".
class Demo13Screen : public TDemoScreen {
public:
    static constexpr float Force = 3000.0f;
    static constexpr float Torque = 14000.0f;

    Demo13Screen();
    // The white box may outlive the screen (whoever still holds the world): it must not call
    // a screen that has gone.
    ~Demo13Screen() override;

    // The white box's collision listener. Sets `colliding` by the events with the black box
    // (1 on a collision, 0 on the exit event) and ignores the other partners. Answers the
    // geometry, so every collision of the white box keeps its contacts.
    TObject* SendMessage(TObject* message, TObject* context) override;
    void Load() override;

    // The label drawn on the white box.
    std::string GetLabel() const { return "Collision " + std::to_string(colliding); }

    std::string ToString() const override { return "Demo13Screen"; }

    std::shared_ptr<TBorder> border;
    std::shared_ptr<TBody> body1, body2;  // the white box, the black box
    std::shared_ptr<TGeom> geom1, geom2;
    std::shared_ptr<platform::Image> boxTex, boxTex2;
    int32_t colliding = 0;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo

#pragma once

#include <memory>
#include <vector>

#include "demo/scenes/TPolyBody.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"

namespace velmoor::demo {

// Demo 9, "Concave Polygon Collision": outlines drawn with the left button become falling
// polygon bodies, concave ones included, inside the border walls.
//
// A press on a body drags it (the mouse handler runs before the drawing logic and takes the
// press); a press elsewhere starts a stroke, which records the pointer whenever it is more than
// 10 pixels from the last recorded vertex. Releasing the button completes the polygon, or drops
// the stroke without a trace when it cannot make a sound body (see TPolyBody::CanComplete): its
// palette colour goes to the next polygon. Vertices are recorded inside the walls: a pointer
// beyond them (on a wall, or outside the window while the button is held) is recorded where it
// is nearest to them, and the rubber band from the last vertex ends there too, so the outline
// drawn is the body's.
class Demo9Screen : public TDemoScreen {
public:
    static constexpr float MinimumVertexDistance = 10.0f;

    Demo9Screen();

    void Load() override;
    // A stroke still being drawn when the demo is left is dropped.
    void Unload() override;
    // The drawing logic: strokes and their completion; F1 toggles the debug view.
    void HandleKeyboardInput() override;

    std::string ToString() const override { return "Demo9Screen"; }

    std::vector<std::shared_ptr<TPolyBody>> polyList;  // in the order they were begun
    std::shared_ptr<TPolyBody> curPoly;                // the stroke being drawn, or null
    std::shared_ptr<TBorder> border;

protected:
    // The mouse first, so that a press on a body becomes a drag before a stroke can begin.
    void StepScene(float dt) override;
    void DrawScene(float dt) override;

private:
    // The pointer, moved onto the inside of the walls if it is beyond them.
    Vector2 _StrokePoint() const;
    void _FinishStroke();
};

}  // namespace velmoor::demo

#pragma once

#include <cstdint>

#include "engine/math/TObject.h"

namespace velmoor::demo {

// The mouse buttons as seen by one screen update: this update's poll ("Current") and the
// previous update's ("Last"). Menu entries take CurrentMouseLeftHit as "clicked"; dragging uses
// CurrentLeftMouse.
class TInput : public TObject {
public:
    int32_t LastLeftMouse = 0;
    int32_t CurrentLeftMouse = 0;
    int32_t LastRightMouse = 0;
    int32_t CurrentRightMouse = 0;
    int32_t CurrentMouseLeftHit = 0;
    int32_t CurrentMouseRightHit = 0;
    int32_t LastMouseLeftHit = 0;
    int32_t LastMouseRightHit = 0;

    // Shifts the current values into the last ones and polls the buttons: down state, and the
    // presses since the previous poll.
    void Update();

    std::string ToString() const override { return "TInput"; }
};

}  // namespace velmoor::demo

#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/TObject.h"

namespace velmoor::demo {

class TScreen;

// The mouse buttons as seen by one screen update: this update's poll ("Current") and the
// previous update's ("Last"). Menu entries take CurrentMouseLeftHit as "clicked"; dragging uses
// CurrentLeftMouse.
//
// A left press that opened a screen is spent (SpendPress): the screen it opened must not take it
// as its own. Until the pointer moves or the button is pressed again, the resting pointer lights
// up no entry (the pause overlay's "Quit Demo" lies under the menu entry of Demo 2); and until
// the button is released, it does not count as held (so the demo that "Resume Demo" uncovers
// grabs no body with the press that resumed it).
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

    // Spends the press of this update, which `taker` acted on: see above.
    void SpendPress(const std::shared_ptr<TScreen>& taker);
    // Whether the pointer still rests where a spent press left it, for a screen other than the
    // one that took the press (the menu under the about band may keep its entry lit).
    bool IsPointerSpent() const;
    // The screen being updated, set by the screen manager.
    void SetUpdating(const TScreen* screen) { _updating = screen; }

    std::string ToString() const override { return "TInput"; }

private:
    std::weak_ptr<TScreen> _taker;
    const TScreen* _updating = nullptr;
    bool _pointerSpent = false;
    bool _buttonSpent = false;
    int _spentX = 0;
    int _spentY = 0;
};

}  // namespace velmoor::demo

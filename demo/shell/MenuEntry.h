#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/TObject.h"

namespace velmoor::demo {

// A line of text that lights up under the mouse (red, over a pale shadow) and reports clicks.
// The hover area is the text's box widened by 6 pixels on every side.
class MenuEntry : public TObject {
public:
    int32_t _id = 0;
    std::string _displayName;
    float _x = 0.0f;  // top-left corner of the text
    float _y = 0.0f;
    int32_t _highlighted = 0;
    int32_t _clicked = 0;

    static std::shared_ptr<MenuEntry> Create(int32_t id, std::string displayName, float x, float y);

    int32_t GetId() const { return _id; }
    const std::string& GetDisplayName() const { return _displayName; }
    // Whether a click landed on the entry since the last call; each click is reported once.
    int32_t WasClicked();
    void Draw();
    // Recomputes the highlight from the mouse position; a non-zero `clicked` on a highlighted
    // entry records a click. Owners pass TInput::CurrentMouseLeftHit.
    void Update(int32_t clicked);

    int32_t IsHighlighted() const { return _highlighted; }

    std::string ToString() const override { return _displayName; }
};

}  // namespace velmoor::demo

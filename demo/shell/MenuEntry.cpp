/*
 * The owner calls Update with the current click and then WasClicked to collect the result; Draw
 * uses the highlight that the last Update left. A click stays recorded until WasClicked reads and
 * clears it, so several clicks before one read count as one.
 */
#include "demo/shell/MenuEntry.h"

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/ScreenManager.h"

namespace velmoor::demo {

std::shared_ptr<MenuEntry> MenuEntry::Create(int32_t id, std::string displayName, float x, float y)
{
    auto entry = std::make_shared<MenuEntry>();
    entry->_id = id;
    entry->_displayName = std::move(displayName);
    entry->_x = x;
    entry->_y = y;
    return entry;
}

int32_t MenuEntry::WasClicked()
{
    const int32_t clicked = _clicked;
    _clicked = 0;
    return clicked;
}

void MenuEntry::Draw()
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    int red = 0;
    int green = 0;
    int blue = 0;
    // The caller's colour is saved here and put back at the end.
    graphics.GetColor(red, green, blue);
    if (_highlighted != 0) {
        // The shadow goes first, one pixel right and down, so that the red text lies over it.
        graphics.SetColor(200, 140, 140);
        graphics.DrawText(_displayName, _x + 1.0f, _y + 1.0f);
        graphics.SetColor(255, 0, 0);
    }
    graphics.DrawText(_displayName, _x, _y);
    graphics.SetColor(red, green, blue);
}

void MenuEntry::Update(int32_t clicked)
{
    const platform::Input& input = TWindowContext::GetInput();
    const float mx = static_cast<float>(input.GetMouseX());
    const float my = static_cast<float>(input.GetMouseY());
    const float width = static_cast<float>(platform::Graphics::TextWidth(_displayName));
    const float height = static_cast<float>(platform::Graphics::TextHeight(_displayName));
    // Cleared before the early return, so an entry under a spent pointer is not left lit.
    _highlighted = 0;
    if (ScreenManager::Instance().GetInput()->IsPointerSpent()) {
        return;  // the press that opened this entry's screen is no click on it
    }
    // The borders themselves are outside: for an entry at x = 100, a mouse at 94 misses and one at
    // 95 hits.
    if (mx > _x - 6.0f && mx < _x + width + 6.0f && my > _y - 6.0f && my < _y + height + 6.0f) {
        _highlighted = 1;
    }
    if (_highlighted != 0 && clicked != 0) {
        _clicked = 1;
    }
}

}  // namespace velmoor::demo

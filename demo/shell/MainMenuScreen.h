#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "demo/shell/MenuEntry.h"
#include "demo/shell/TScreen.h"
#include "platform/Image.h"

namespace velmoor::demo {

// The main menu: the logo and the badge on a white background, the thirteen demo entries,
// "About" (the about band, a popup) and "Quit". Escape quits.
class MainMenuScreen : public TScreen {
public:
    // Makes the screen a menu entry opens (by its number) and the test screen; null when there
    // is none. The application hands the menu its catalogue; a menu without one opens nothing.
    using ScreenFactory = std::function<std::shared_ptr<TScreen>(int32_t number)>;
    static constexpr int32_t TestScreenNumber = 0;
    static constexpr int32_t AboutId = 14;
    static constexpr int32_t QuitId = 15;

    void Load() override;
    void Unload() override {}
    void Update(float dt) override;
    void Draw(float dt) override;
    void OnEscapeKeyHit() override;
    // Opens the demo of the entry, the about band, or quits.
    void LoadDemo(const MenuEntry& entry);

    void SetScreenFactory(ScreenFactory factory) { _screenFactory = std::move(factory); }
    const std::vector<std::shared_ptr<MenuEntry>>& GetEntries() const { return _entriesList; }

    std::string ToString() const override { return "MainMenuScreen"; }

    std::vector<std::shared_ptr<MenuEntry>> _entriesList;
    std::shared_ptr<platform::Image> _bg;     // the logo, handle at its centre
    std::shared_ptr<platform::Image> _ztrik;  // the badge, handle at its top-left corner
    std::shared_ptr<TScreen> about;           // the about screen last opened from this menu

private:
    // Pushes the new screen and leaves the menu; nothing happens when there is no screen.
    void OpenScreen(int32_t number);

    ScreenFactory _screenFactory;
};

}  // namespace velmoor::demo

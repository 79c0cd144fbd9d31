#pragma once

#include <memory>

#include "demo/drawing/TColor.h"
#include "demo/shell/MenuEntry.h"
#include "demo/shell/TScreen.h"

namespace velmoor::demo {

// The about band: a translucent black band across the window, centred on y = 150, that opens
// smoothly to 100 pixels over half a second of steps and then shows "About", two credit lines and
// "Close". It is a popup: the main menu beneath keeps being updated (and marked covered).
// Escape closes it (the TScreen default).
class AboutScreen : public TScreen {
public:
    // The credit lines, centred under "About".
    static constexpr const char* EngineCredit = "Physics engine by the Velmoor engine team - www.example.org/engine";
    static constexpr const char* ProgramCredit = "Demo program by the Velmoor demo team - www.example.org/demos";

    AboutScreen();

    void Load() override;
    void Unload() override {}
    void Update(float dt) override;
    void Draw(float dt) override;

    float GetHeight() const { return _height; }
    float GetTime() const { return _time; }
    const std::shared_ptr<MenuEntry>& GetCloseEntry() const { return _close; }

    std::string ToString() const override { return "AboutScreen"; }

    std::shared_ptr<TColor> _blackShade;
    float _height = 0.0f;  // the band's current height
    float _time = 0.0f;    // opening progress, 0..1
    std::shared_ptr<MenuEntry> _close;
};

}  // namespace velmoor::demo

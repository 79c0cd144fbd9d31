#pragma once

#include <memory>
#include <string>
#include <vector>

#include "demo/drawing/TColor.h"
#include "demo/shell/MenuEntry.h"
#include "demo/shell/TScreen.h"
#include "demo/shell/TStringBuilder.h"

namespace velmoor::demo {

// The overlay every demo opens behind: a translucent black panel over 80 % of the window with
// "Resume Demo" and "Quit Demo" in its lighter left quarter and the demo's title and description
// on the darker rest. It is not a popup, so the demo beneath is drawn but frozen.
class TPauseScreen : public TScreen {
public:
    static constexpr int32_t ResumeId = 1;
    static constexpr int32_t QuitId = 2;

    TPauseScreen();

    static std::shared_ptr<TPauseScreen> Create(std::string title, std::shared_ptr<TStringBuilder> details);

    void Load() override;
    void Unload() override {}
    void Update(float dt) override;
    void Draw(float dt) override;
    // Back to a new main menu, like "Quit Demo".
    void OnEscapeKeyHit() override;
    // "Resume Demo" leaves the overlay; "Quit Demo" removes every screen (the demo is unloaded)
    // and pushes a new main menu.
    void HandleMenuClick(const MenuEntry& entry);

    const std::string& GetTitle() const { return _title; }
    const std::shared_ptr<TStringBuilder>& GetDetails() const { return _details; }
    const std::vector<std::shared_ptr<MenuEntry>>& GetMenu() const { return _menu; }

    std::string ToString() const override { return "TPauseScreen"; }

    std::string _title;
    std::shared_ptr<TStringBuilder> _details;
    std::shared_ptr<TColor> _blackShade;
    std::vector<std::shared_ptr<MenuEntry>> _menu;
};

}  // namespace velmoor::demo

/*
 * Shows the pause panel and acts on its two entries. Load and Draw both take their positions from
 * Panel, which keeps the entries on the drawn panel. Update feeds the manager's left hit to the
 * entries and passes a clicked one to HandleMenuClick, which either removes this screen or
 * replaces the whole stack with a new main menu.
 */
#include "demo/shell/TPauseScreen.h"

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"

namespace velmoor::demo {

namespace {

// The panel: 80 % of the window, centred (819.2 x 614.4 at (102.4, 76.8)).
struct Panel {
    // Members are initialised in the order they are declared, so w and h must stay above x and y,
    // which are computed from them.
    float w = static_cast<float>(TDemo::ScreenWidth) * 0.8f;
    float h = static_cast<float>(TDemo::ScreenHeight) * 0.8f;
    float x = (static_cast<float>(TDemo::ScreenWidth) - w) / 2.0f;
    float y = (static_cast<float>(TDemo::ScreenHeight) - h) / 2.0f;
};

}  // namespace

TPauseScreen::TPauseScreen() : _blackShade(TColor::Create(130, 0, 0, 0)) {}

std::shared_ptr<TPauseScreen> TPauseScreen::Create(std::string title, std::shared_ptr<TStringBuilder> details)
{
    auto screen = std::make_shared<TPauseScreen>();
    screen->_title = std::move(title);
    screen->_details = std::move(details);
    return screen;
}

void TPauseScreen::Load()
{
    const Panel panel;
    // The entries are appended, so a second Load would add them again. They sit at x 117.4, at y
    // 176.8 and 276.8.
    _menu.push_back(MenuEntry::Create(ResumeId, "Resume Demo", panel.x + 15.0f, panel.y + 100.0f));
    _menu.push_back(MenuEntry::Create(QuitId, "Quit Demo", panel.x + 15.0f, panel.y + 200.0f));
}

void TPauseScreen::Draw(float)
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    const Panel panel;
    // The screens beneath were drawn through the same graphics object, so origin and alpha are set
    // anew.
    graphics.SetOrigin(0.0f, 0.0f);
    graphics.SetAlpha(1.0f);
    _blackShade->Set();
    graphics.DrawRect(panel.x, panel.y, panel.w, panel.h);
    graphics.SetAlpha(0.627451f);
    // This second rectangle lies over the right three quarters of the first, from x 307.2 on,
    // which makes that part darker. The text starts 15 further right, at 322.2.
    graphics.DrawRect(panel.x + panel.w / 4.0f, panel.y, panel.w - panel.w / 4.0f, panel.h);
    _blackShade->Reset();
    const float textX = panel.x + 15.0f + panel.w / 4.0f;
    graphics.DrawText(_title, textX, panel.y + 15.0f);
    if (_details) {
        _details->Draw(textX, panel.y + 100.0f);
    }
    for (const std::shared_ptr<MenuEntry>& entry : _menu) {
        entry->Draw();
    }
}

void TPauseScreen::Update(float)
{
    const int32_t clicked = ScreenManager::Instance().GetInput()->CurrentMouseLeftHit;
    for (const std::shared_ptr<MenuEntry>& entry : _menu) {
        entry->Update(clicked);
        if (entry->WasClicked() != 0) {
            // The loop goes on after the stack was emptied. The manager's update pass walks a copy
            // of the stack that still holds this screen, so _menu stays valid.
            HandleMenuClick(*entry);
        }
    }
}

void TPauseScreen::HandleMenuClick(const MenuEntry& entry)
{
    if (entry.GetId() == ResumeId) {
        ExitScreen();
    } else if (entry.GetId() == QuitId) {
        ScreenManager& manager = ScreenManager::Instance();
        // The stack is emptied first; the other way round, the new menu would be removed with the
        // rest.
        manager.RemoveAll();
        manager.AddScreen(TDemo::CreateMainMenu());
    }
}

void TPauseScreen::OnEscapeKeyHit()
{
    ScreenManager& manager = ScreenManager::Instance();
    manager.RemoveAll();
    manager.AddScreen(TDemo::CreateMainMenu());
}

}  // namespace velmoor::demo

/*
 * Load turns a fixed list of texts into numbered entries, and Update feeds them the current click
 * and passes a clicked one to LoadDemo, which chooses by number. Demo screens come from the screen
 * factory and replace the menu, while the about band is pushed on top and leaves the menu in
 * place. Update therefore also runs beneath the band, with the covered flag set by the screen
 * manager.
 */
#include "demo/shell/MainMenuScreen.h"

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/AboutScreen.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"

namespace velmoor::demo {

namespace {

// The order matters, since Load numbers the texts from 1 by position: the demos get 1 to 13,
// "About" 14 and "Quit" 15. These must agree with AboutId, QuitId and the range tested in
// LoadDemo.
constexpr const char* kEntryTexts[] = {
    "   1 - Basic Geometry",
    "   2 - Rigid Body Collisions",
    "   3 - Static Bodies and offset geometries",
    "   4 - Stacked Bodies",
    "   5 - Collision Categories",
    "   6 - Linear and Angular Springs",
    "   7 - Dynamic Angle Joints",
    "   8 - Broad Phase Collision Stress Test",
    "   9 - Concave Polygon Collision",
    "   10 - Angle Limit Joints",
    "   11 - Pin and Slider Joints",
    "   12 - Fluid Drag Controller",
    "   13 - Collision Event Handling",
    "About",
    "Quit",
};

}  // namespace

void MainMenuScreen::Load()
{
    // Emptied first, so that loading the menu again does not double its entries.
    _entriesList.clear();
    // Rows are 30 pixels apart, which puts the fifteenth at 240 + 14 * 30 = 660, above the hints
    // at 700.
    float y = 240.0f;
    int32_t id = 1;
    for (const char* text : kEntryTexts) {
        _entriesList.push_back(MenuEntry::Create(id, text, 100.0f, y));
        ++id;
        y += 30.0f;
    }
    _bg = platform::Image::Load("images\\logo.png");
    _bg->MidHandle();
    _ztrik = platform::Image::Load("images\\Z-Trik.png");
}

void MainMenuScreen::Draw(float)
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    const int32_t width = TDemo::ScreenWidth;
    const int32_t height = TDemo::ScreenHeight;
    graphics.SetOrigin(0.0f, 0.0f);
    graphics.SetColor(255, 255, 255);
    graphics.DrawRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    graphics.DrawImage(*_bg, static_cast<float>(width / 2 + 100), static_cast<float>(height / 2));
    graphics.DrawImage(*_ztrik, static_cast<float>(width - _ztrik->GetWidth()),
                       static_cast<float>(height - _ztrik->GetHeight()));
    graphics.SetColor(0, 0, 0);
    graphics.DrawText("Demos", 100.0f, 210.0f);
    for (const std::shared_ptr<MenuEntry>& entry : _entriesList) {
        entry->Draw();
    }
    graphics.SetColor(0, 0, 0);
    graphics.DrawText("Toggle between Debug and normal view by pressing F1", 100.0f, 700.0f);
    graphics.DrawText("Click on a demo to view it", 100.0f, 720.0f);
    graphics.SetColor(255, 255, 255);
}

void MainMenuScreen::Update(float)
{
    const int32_t clicked = ScreenManager::Instance().GetInput()->CurrentMouseLeftHit;
    for (const std::shared_ptr<MenuEntry>& entry : _entriesList) {
        entry->Update(clicked);
        if (entry->WasClicked() != 0) {
            LoadDemo(*entry);
        }
    }
    if (TWindowContext::GetInput().GetKeyHits(platform::Key::F3) != 0) {
        OpenScreen(TestScreenNumber);
    }
}

void MainMenuScreen::OnEscapeKeyHit() { TDemo::Quit(); }

void MainMenuScreen::LoadDemo(const MenuEntry& entry)
{
    const int32_t id = entry.GetId();
    if (id >= 1 && id <= 13) {
        // A menu without a factory and a factory that returns null end the same way: the menu
        // stays open.
        const std::shared_ptr<TScreen> demo = _screenFactory ? _screenFactory(id) : nullptr;
        if (!demo) {
            return;  // this demo does not exist
        }
        // Pushed before the menu leaves, so that the stack is never empty.
        ScreenManager::Instance().AddScreen(demo);
    } else if (id == AboutId) {
        // The screen manager sets this flag before it calls Update, and it is 1 while a popup lies
        // above the menu.
        if (GetCovered() == 1) {
            return;  // the about band is open already
        }
        about = std::make_shared<AboutScreen>();
        ScreenManager::Instance().AddScreen(about);
        return;
    } else if (id == QuitId) {
        TDemo::Quit();
    } else {
        return;
    }
    // Reached for a demo and for quitting. The band is a screen of its own on the stack, so it has
    // to be told to leave separately from the menu.
    if (about) {
        about->ExitScreen();
    }
    ExitScreen();
}

void MainMenuScreen::OpenScreen(int32_t number)
{
    const std::shared_ptr<TScreen> screen = _screenFactory ? _screenFactory(number) : nullptr;
    if (!screen) {
        return;
    }
    ScreenManager::Instance().AddScreen(screen);
    ExitScreen();
}

}  // namespace velmoor::demo

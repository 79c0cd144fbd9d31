#include "demo/shell/ScreenManager.h"

#include <algorithm>

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/TScreen.h"

namespace velmoor::demo {

std::unique_ptr<ScreenManager> ScreenManager::s_instance;

ScreenManager::ScreenManager() : _input(std::make_shared<TInput>()) {}

ScreenManager& ScreenManager::Instance()
{
    if (!s_instance) {
        s_instance.reset(new ScreenManager());
    }
    return *s_instance;
}

void ScreenManager::DestroyInstance()
{
    // Moved out first, so that a screen going away may still reach a manager.
    std::unique_ptr<ScreenManager> old = std::move(s_instance);
    old.reset();
}

void ScreenManager::Update(float dt)
{
    const int escapeHit = TWindowContext::GetInput().GetKeyHits(platform::Key::Escape);
    _input->Update();

    const std::shared_ptr<TScreen> topBefore = _screens.empty() ? nullptr : _screens.back();
    _updateOrder.assign(_screens.rbegin(), _screens.rend());
    int coveredFlag = 0;
    for (const std::shared_ptr<TScreen>& screen : _updateOrder) {
        screen->SetCovered(coveredFlag);
        _input->SetUpdating(screen.get());
        screen->Update(dt);
        if (escapeHit != 0) {
            screen->OnEscapeKeyHit();
        }
        if (screen->IsPopUp() == 0) {
            break;
        }
        coveredFlag = 1;
    }
    // A click that brought another screen to the top is spent.
    const TScreen* topAfter = _screens.empty() ? nullptr : _screens.back().get();
    if (_input->CurrentMouseLeftHit != 0 && topAfter != topBefore.get()) {
        _input->SpendPress(topBefore);
    }
    _input->SetUpdating(nullptr);
    _updateOrder.clear();
}

void ScreenManager::Draw(float dt)
{
    _drawOrder.assign(_screens.begin(), _screens.end());
    for (const std::shared_ptr<TScreen>& screen : _drawOrder) {
        screen->Draw(dt);
    }
    _drawOrder.clear();
}

void ScreenManager::AddScreen(const std::shared_ptr<TScreen>& screen)
{
    screen->Load();
    _screens.push_back(screen);
}

void ScreenManager::RemoveScreen(const std::shared_ptr<TScreen>& screen) { RemoveScreen(*screen); }

void ScreenManager::RemoveScreen(TScreen& screen)
{
    const auto found = std::find_if(_screens.begin(), _screens.end(),
                                    [&screen](const std::shared_ptr<TScreen>& s) { return s.get() == &screen; });
    if (found == _screens.end()) {
        return;
    }
    // Held until the end, so that the screen outlives its own Unload even if the stack's reference
    // was the last one.
    const std::shared_ptr<TScreen> keep = *found;
    if (_leaveListener) {
        _leaveListener(*keep);
    }
    keep->ReleaseMouseSpring();
    keep->Unload();
    // Unload may have changed the stack: look again.
    const auto at = std::find(_screens.begin(), _screens.end(), keep);
    if (at != _screens.end()) {
        _screens.erase(at);
    }
}

void ScreenManager::RemoveAll()
{
    // Unload may push or remove screens; the screens that were on the stack are unloaded once.
    std::vector<std::shared_ptr<TScreen>> screens = _screens;
    for (const std::shared_ptr<TScreen>& screen : screens) {
        if (_leaveListener) {
            _leaveListener(*screen);
        }
        screen->ReleaseMouseSpring();
        screen->Unload();
    }
    _screens.clear();
}

}  // namespace velmoor::demo

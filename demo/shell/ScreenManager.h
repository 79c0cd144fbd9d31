#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "demo/shell/TInput.h"
#include "engine/math/TObject.h"

namespace velmoor::demo {

class TScreen;

// The stack of screens, bottom first; the last screen is the top one.
//
// Each update reads the Escape key once, polls the mouse buttons, then updates the screens from
// the top down, going below a screen only while that screen is a popup (the screens below a popup
// are marked covered); every screen updated also receives the Escape hit. The pass walks a copy
// of the stack taken at its start, so screens may push and remove screens during it: a screen
// pushed in the pass is first updated in the next one (but drawn in this frame), and a screen
// removed in the pass is still visited if it was in the copy. Each frame draws every screen,
// bottom first.
class ScreenManager : public TObject {
public:
    // Told of each screen about to leave the stack, before its Unload.
    using LeaveListener = std::function<void(TScreen& screen)>;

    // The one manager, created on first use.
    static ScreenManager& Instance();
    // Whether the manager exists (without creating it).
    static bool HasInstance() { return s_instance != nullptr; }
    // Drops the manager and the screens it holds; the next Instance() starts afresh.
    static void DestroyInstance();

    const std::shared_ptr<TInput>& GetInput() const { return _input; }

    void Update(float dt);
    void Draw(float dt);
    // Loads the screen, then puts it on top.
    void AddScreen(const std::shared_ptr<TScreen>& screen);
    // Unloads the screen, then takes it off the stack. A screen that is not on the stack is left
    // alone (it was unloaded when it left).
    void RemoveScreen(const std::shared_ptr<TScreen>& screen);
    void RemoveScreen(TScreen& screen);
    // Unloads every screen, bottom to top, then empties the stack.
    void RemoveAll();

    const std::vector<std::shared_ptr<TScreen>>& GetScreens() const { return _screens; }
    // The one listener told of screens leaving (RemoveScreen, RemoveAll); null for none.
    void SetLeaveListener(LeaveListener listener) { _leaveListener = std::move(listener); }

    std::string ToString() const override { return "ScreenManager"; }

private:
    ScreenManager();

    std::vector<std::shared_ptr<TScreen>> _screens;
    std::shared_ptr<TInput> _input;
    // The copies the passes walk; they keep their capacity from frame to frame.
    std::vector<std::shared_ptr<TScreen>> _updateOrder;
    std::vector<std::shared_ptr<TScreen>> _drawOrder;
    LeaveListener _leaveListener;

    static std::unique_ptr<ScreenManager> s_instance;
};

}  // namespace velmoor::demo

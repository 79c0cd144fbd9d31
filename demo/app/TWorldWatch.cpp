/*
 * Notes the step, fingerprint and body count each time a screen with a world is left, and turns
 * the latest note into text when no world is shown. Each new note replaces the one before, so only
 * the last world left is remembered.
 */
#include "demo/app/TWorldWatch.h"

#include <cstdio>

#include "demo/app/WorldFingerprint.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "demo/shell/TScreen.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::demo {

TWorldWatch::TWorldWatch(const TDemo& application) : _application(application)
{
    ScreenManager::Instance().SetLeaveListener([this](TScreen& screen) { OnLeave(screen); });
}

TWorldWatch::~TWorldWatch()
{
    // Asked first, so that the listener is taken off only while a manager exists.
    if (ScreenManager::HasInstance()) {
        ScreenManager::Instance().SetLeaveListener(nullptr);
    }
}

void TWorldWatch::OnLeave(TScreen& screen)
{
    // Before its Unload, which may clear the world.
    if (screen.physics) {
        _leftAt = _application.GetStepCount();
        _leftFingerprint = WorldFingerprint(*screen.physics);
        _leftBodies = screen.physics->GetBodyList().Count();
    }
}

std::string TWorldWatch::Describe(int32_t step) const
{
    // DescribeShownWorld covers two cases: a world on screen now, and a run that has left none.
    if (FindShownWorld() != nullptr || _leftAt == 0) {
        return DescribeShownWorld(step);
    }
    char text[128];
    std::snprintf(text, sizeof text, "no world after step %d; the last one, left at step %d: fingerprint %016llx (%d bodies)",
                  static_cast<int>(step), static_cast<int>(_leftAt), static_cast<unsigned long long>(_leftFingerprint),
                  static_cast<int>(_leftBodies));
    return text;
}

}  // namespace velmoor::demo

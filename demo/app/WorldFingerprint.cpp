/*
 * Walks the screen list from its end, where the top-most screen is, to the first one with a
 * simulator, and formats that world's fingerprint and body count as one line.
 */
#include "demo/app/WorldFingerprint.h"

#include <cstdio>

#include "demo/shell/ScreenManager.h"
#include "demo/shell/TScreen.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::demo {

// The result is a plain pointer that keeps nothing alive.
const TPhysicsSimulator* FindShownWorld()
{
    const std::vector<std::shared_ptr<TScreen>>& screens = ScreenManager::Instance().GetScreens();
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        if ((*screen)->physics) {
            return (*screen)->physics.get();
        }
    }
    return nullptr;
}

std::string DescribeShownWorld(int32_t step)
{
    const TPhysicsSimulator* world = FindShownWorld();
    if (world == nullptr) {
        return "no world after step " + std::to_string(step);
    }
    // Large enough for the longest text: with two 11-character numbers it takes 83 characters and
    // the terminator.
    char text[96];
    std::snprintf(text, sizeof text, "the world after step %d: fingerprint %016llx (%d bodies)", static_cast<int>(step),
                  static_cast<unsigned long long>(WorldFingerprint(*world)), world->GetBodyList().Count());
    return text;
}

}  // namespace velmoor::demo

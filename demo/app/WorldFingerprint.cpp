#include "demo/app/WorldFingerprint.h"

#include <bit>
#include <cstdio>

#include "demo/shell/ScreenManager.h"
#include "demo/shell/TScreen.h"
#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

uint64_t WorldFingerprint(const TPhysicsSimulator& physics)
{
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](float value) {
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (const std::shared_ptr<TBody>& body : physics.GetBodyList()) {
        const Vector2 position = body->GetPosition();
        const Vector2 velocity = body->GetLinearVelocity();
        mix(position.X);
        mix(position.Y);
        mix(body->GetRotation());
        mix(body->GetTotalRotation());
        mix(velocity.X);
        mix(velocity.Y);
        mix(body->GetAngularVelocity());
    }
    return hash;
}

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
    char text[96];
    std::snprintf(text, sizeof text, "the world after step %d: fingerprint %016llx (%d bodies)", static_cast<int>(step),
                  static_cast<unsigned long long>(WorldFingerprint(*world)), world->GetBodyList().Count());
    return text;
}

}  // namespace velmoor::demo

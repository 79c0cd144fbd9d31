#pragma once

#include <bit>
#include <cstdint>
#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::test {

// A fingerprint of a world's state: FNV-1a over the bit patterns of every body's position,
// rotation, total rotation and linear and angular velocity, in the simulator's body order. Two
// worlds have the same hash only if every one of those floats is bit-identical, so a golden value
// recorded in a test catches any change to the physics, however small.
inline uint64_t HashWorld(const TPhysicsSimulator& physics)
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

}  // namespace velmoor::test

#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

/// A fingerprint of a world's state: FNV-1a over the bit patterns of every body's position,
/// rotation, total rotation and linear and angular velocity, in the simulator's body order. Two
/// worlds have the same fingerprint only if every one of those floats is bit-identical, so it
/// checks that two runs built and stepped the same way stay the same (the engine is
/// deterministic), that a replayed run reproduces its recording, and that a change which must not
/// alter the physics does not.
inline uint64_t WorldFingerprint(const TPhysicsSimulator& physics)
{
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](float value) {
        uint32_t bits;  // the float's bit pattern (memcpy: not every standard library has bit_cast)
        std::memcpy(&bits, &value, sizeof bits);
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

}  // namespace velmoor

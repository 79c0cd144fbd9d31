#pragma once

#include <memory>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"

namespace velmoor {

class TArbiter;

/// Tests every pair of geometries, every step.
class TBruteForceCollider : public IBroadPhaseCollider {
    // Only Create makes one (it finishes the object): the constructor needs a key no caller can name.
    class Passkey {
        explicit Passkey() = default;
        friend class TBruteForceCollider;
    };

public:
    /// Made by Create only (the key cannot be named outside).
    explicit TBruteForceCollider(Passkey) {}
    /// A brute-force broad phase for the simulator (give it to SetBroadPhaseCollider).
    static std::shared_ptr<TBruteForceCollider> Create(TPhysicsSimulator* simulator);

    /// Nothing to forget: the list is taken from the simulator every step.
    void ProcessRemovedGeoms() override {}
    /// Nothing to keep: the list is taken from the simulator every step.
    void Add(const std::shared_ptr<TGeom>&) override {}
    /// DoCollision.
    void Update() override { DoCollision(); }
    /// Tests every pair of the simulator's geometries: the pair filter (two geometries of one body never pair), then the boxes.
    void DoCollision();

private:
    TPhysicsSimulator* _physicsSimulator = nullptr;
    std::vector<TGeom*> _geomList;  // the simulator's geometries, copied at every update
};

}  // namespace velmoor

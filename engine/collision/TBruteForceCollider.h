#pragma once

#include <memory>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"

namespace velmoor {

class TArbiter;

// Tests every pair of geometries, every step.
class TBruteForceCollider : public IBroadPhaseCollider {
    // Only Create makes one (it finishes the object): the constructor needs a key no caller can name.
    class Passkey {
        explicit Passkey() = default;
        friend class TBruteForceCollider;
    };

public:
    explicit TBruteForceCollider(Passkey) {}
    static std::shared_ptr<TBruteForceCollider> Create(TPhysicsSimulator* simulator);

    void ProcessRemovedGeoms() override {}
    void Add(const std::shared_ptr<TGeom>&) override {}
    void Update() override { DoCollision(); }
    void DoCollision();

private:
    TPhysicsSimulator* _physicsSimulator = nullptr;
    std::vector<TGeom*> _geomList;  // the simulator's geometries, copied at every update
};

}  // namespace velmoor

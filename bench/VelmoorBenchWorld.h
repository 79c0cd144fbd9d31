#pragma once

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchHarness.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::bench {

// A benchmark world of this engine: the simulator, and whatever else the scene keeps alive
// (listeners the engine only borrows, for example) in a subclass. The golden tests read the
// simulator to fingerprint the world after a fixed number of steps.
class VelmoorBenchWorld : public BenchWorld {
public:
    explicit VelmoorBenchWorld(std::shared_ptr<TPhysicsSimulator> simulator) : _simulator(std::move(simulator)) {}

    void Step(float dt) override { _simulator->Update(dt); }
    int BodyCount() const override { return _simulator->GetBodyList().Count(); }
    void ForEachDynamicBody(const std::function<void(float, float, float, float)>& visit) const override
    {
        for (const auto& body : _simulator->GetBodyList()) {
            if (!body->IsStatic()) {
                const Vector2 p = body->GetPosition();
                const Vector2 v = body->GetLinearVelocity();
                visit(p.X, p.Y, v.X, v.Y);
            }
        }
    }

    bool SetWorkerCount(int count) override
    {
        _simulator->SetWorkerCount(count);
        return true;
    }
    std::string Fingerprint() const override
    {
        char text[24];
        std::snprintf(text, sizeof text, "%016" PRIx64, WorldFingerprint(*_simulator));
        return text;
    }

    const TPhysicsSimulator& GetSimulator() const { return *_simulator; }
    TPhysicsSimulator& GetSimulator() { return *_simulator; }

private:
    std::shared_ptr<TPhysicsSimulator> _simulator;
};

}  // namespace velmoor::bench

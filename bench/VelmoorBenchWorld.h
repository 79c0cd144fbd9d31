#pragma once

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchHarness.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "engine/simulator/internal/TQueryIndex.h"
#include "engine/simulator/WorldFingerprint.h"

namespace velmoor::bench {

// A benchmark world of this engine: the simulator, and whatever else the scene keeps alive
// (listeners the engine only borrows, for example) in a subclass. The golden tests read the
// simulator to fingerprint the world after a fixed number of steps.
class VelmoorBenchWorld : public BenchWorld {
public:
    explicit VelmoorBenchWorld(std::shared_ptr<TPhysicsSimulator> simulator) : _simulator(std::move(simulator))
    {
        _hits.reserve(256);  // room for every answer: the queries allocate nothing
        _found.reserve(256);
    }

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

    // Before the first step: the contact solver the world is stepped with.
    void SetContactSolver(TContactSolverKind kind) { _simulator->SetContactSolver(kind); }

    bool SupportsQueries() const override { return true; }
    bool UseQueryWalk() override
    {
        _walk = true;
        return true;
    }
    long long CastRays(const QueryBatch& batch, bool nearestOnly) override
    {
        long long count = 0;
        for (size_t i = 0; i < batch.rayStart.size(); ++i) {
            const Vector2 start(batch.rayStart[i].x, batch.rayStart[i].y);
            const Vector2 end(batch.rayEnd[i].x, batch.rayEnd[i].y);
            if (_walk) {
                WalkRayCast(start, end);
                count += nearestOnly ? (_hits.empty() ? 0 : 1) : static_cast<long long>(_hits.size());
            } else if (nearestOnly) {
                count += _simulator->RayCastFirst(start, end, _nearest) ? 1 : 0;
            } else {
                _simulator->RayCast(start, end, _hits);
                count += static_cast<long long>(_hits.size());
            }
        }
        return count;
    }
    long long QueryBoxes(const QueryBatch& batch) override
    {
        long long count = 0;
        for (size_t i = 0; i < batch.boxMin.size(); ++i) {
            const TAABB box = TAABB::Create(Vector2(batch.boxMin[i].x, batch.boxMin[i].y),
                                            Vector2(batch.boxMax[i].x, batch.boxMax[i].y));
            if (_walk) {
                WalkQueryAABB(box);
            } else {
                _simulator->QueryAABB(box, _found);
            }
            count += static_cast<long long>(_found.size());
        }
        return count;
    }

private:
    // The same answers as RayCast and QueryAABB, by testing every geometry of the world (the
    // same test of each as the index makes of its candidates).
    void WalkRayCast(const Vector2& start, const Vector2& end)
    {
        _hits.clear();
        TRayHit hit;
        for (const auto& geom : _simulator->GetGeomList()) {
            if (TQueryIndex::RayEntersGeom(*geom, start, end, hit)) {
                hit.geom = geom;
                _hits.push_back(hit);
            }
        }
        std::sort(_hits.begin(), _hits.end(), TQueryIndex::HitBefore);
    }
    void WalkQueryAABB(const TAABB& box)
    {
        _found.clear();
        for (const auto& geom : _simulator->GetGeomList()) {
            const TGeom& g = *geom;
            if (TAABB::Intersect(box, g.GetAABB())) {
                _found.push_back(geom);
            }
        }
        std::sort(_found.begin(), _found.end(), [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
    }

    std::shared_ptr<TPhysicsSimulator> _simulator;
    bool _walk = false;
    std::vector<TRayHit> _hits;
    TRayHit _nearest;
    std::vector<std::shared_ptr<TGeom>> _found;
};

}  // namespace velmoor::bench

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"
#include "engine/collision/TArbiterList.h"
#include "engine/collision/internal/TArbiterPool.h"
#include "engine/collision/internal/TContactPool.h"
#include "engine/collision/internal/TContactSolver.h"
#include "engine/simulator/ITaskScheduler.h"
#include "engine/simulator/TBodyList.h"
#include "engine/simulator/TControllerList.h"
#include "engine/simulator/TGeomList.h"
#include "engine/simulator/TJointList.h"
#include "engine/simulator/TThreadPool.h"

namespace velmoor {

// One simulated world: bodies, geometries, joints, controllers and the arbiters of colliding
// pairs, advanced one step at a time in a fixed order of phases. Additions and removals wait for
// the start of the next step, so no list changes while a phase walks it.
class TPhysicsSimulator : public TObject {
    // Only Create makes one (it finishes the object): the constructor needs a key no caller can name.
    class Passkey {
        explicit Passkey() = default;
        friend class TPhysicsSimulator;
    };

public:
    // The broad phase and the arbiters draw on the arbiter list and the pools.
    friend class IBroadPhaseCollider;
    friend class TArbiter;
    // The selective sweep runs its per-geometry and per-stretch parts on the step's workers.
    friend class TSelectiveSweepCollider;

    explicit TPhysicsSimulator(Passkey) {}
    ~TPhysicsSimulator() override;
    TPhysicsSimulator(const TPhysicsSimulator&) = delete;
    TPhysicsSimulator& operator=(const TPhysicsSimulator&) = delete;

    const TGeomList& GetGeomList() const { return _geomList; }
    const TBodyList& GetBodyList() const { return _bodyList; }
    const TControllerList& GetControllerList() const { return _controllerList; }
    const TJointList& GetJointList() const { return _jointList; }
    const TArbiterList& GetArbiterList() const { return _arbiterList; }
    // The pools arbiters and contacts are recycled through (read-only: their counts).
    const TArbiterPool& GetArbiterPool() const { return *_arbiterPool; }
    const TContactPool& GetContactPool() const { return *_contactPool; }
    Vector2 GetGravity() const { return _gravity; }
    void SetGravity(const Vector2& gravity) { _gravity.Set(gravity); }
    int GetIterations() const { return _iterations; }
    // Counts and limits below 0 are refused.
    void SetIterations(int iterations);
    float GetAllowedPenetration() const { return _allowedPenetration; }
    void SetAllowedPenetration(float value) { _allowedPenetration = value; }
    float GetBiasFactor() const { return _biasFactor; }
    void SetBiasFactor(float value) { _biasFactor = value; }
    int GetMaxContactsToDetect() const { return _maxContactsToDetect; }
    void SetMaxContactsToDetect(int value);
    void SetMaxContactsToResolve(int value);
    int GetMaxContactsToResolve() const { return _maxContactsToResolve; }
    int GetFrictionType() const { return _frictionType; }
    void SetFrictionType(int type) { _frictionType = type; }
    /// The threads a step may use, the calling thread included (default 1: the whole step runs on
    /// the calling thread). Any count gives the same results, bit for bit. A count below 1 is
    /// refused. The default pool starts with the first step that asks for more than one worker;
    /// in a build without threads the step runs on the calling thread whatever the count.
    void SetWorkerCount(int count);
    /// The worker count (1 unless set).
    int GetWorkerCount() const { return _workerCount; }
    /// Runs the parallel phases on the embedder's scheduler instead of the default pool (null:
    /// back to the default pool). It is used while the worker count is above 1, and the count
    /// still says into how many pieces a step cuts its work.
    void SetTaskScheduler(std::shared_ptr<ITaskScheduler> scheduler);
    /// The embedder's scheduler; null while the default pool is used.
    const std::shared_ptr<ITaskScheduler>& GetTaskScheduler() const { return _taskScheduler; }

    static std::shared_ptr<TPhysicsSimulator> Create(const Vector2& gravity);
    // Fails unless no geometry has joined the simulation yet.
    void SetBroadPhaseCollider(std::shared_ptr<IBroadPhaseCollider> collider);
    const std::shared_ptr<IBroadPhaseCollider>& GetBroadPhaseCollider() const { return _broadPhaseCollider; }

    // Null is refused; so is a geometry or body that belongs to another simulator (from its
    // AddGeom or AddBody there until that simulator has processed its removal, or Clear).
    void AddGeom(const std::shared_ptr<TGeom>& geom);
    void RemoveGeom(const std::shared_ptr<TGeom>& geom);
    void AddBody(const std::shared_ptr<TBody>& body);
    void RemoveBody(const std::shared_ptr<TBody>& body);
    void AddController(const std::shared_ptr<TController>& controller);
    void RemoveController(const std::shared_ptr<TController>& controller);
    void AddJoint(const std::shared_ptr<TJoint>& joint);
    void RemoveJoint(const std::shared_ptr<TJoint>& joint);
    // The first body whose tag has the same text form as tag; null when none.
    std::shared_ptr<TBody> GetBody(const TObject& tag) const;
    // Empties the main lists and the broad phase. Called during a step (from a listener), it takes
    // effect when the step ends.
    void Clear();
    // One step. A time step that is not finite is refused, and so is a call from inside a step.
    void Update(float dt);
    // The first geometry (in list order) that contains the world point; null when none.
    std::shared_ptr<TGeom> Collide(const Vector2& point) const;
    int32_t UpdateTime = -1;
    int32_t CleanUptime = -1;
    int32_t BroadPhaseCollisionTime = -1;
    int32_t NarrowPhaseCollisionTime = -1;
    int32_t ApplyForcesTime = -1;
    int32_t ApplyImpulsesTime = -1;
    int32_t UpdatePositionsTime = -1;
    int EnableDiagnostics = 0;

private:
    void _Init();
    // Whether this step runs phases in parallel (more than one worker and a scheduler).
    bool _Parallel() const { return _scheduler != nullptr; }
    // Runs function(begin, end) over [0, count): on the scheduler in pieces of at least
    // minBatch when the step is parallel and the range is worth cutting, else in one call here.
    template <typename Function>
    void _ParallelFor(int count, int minBatch, Function&& function)
    {
        if (_scheduler == nullptr || count <= minBatch) {
            if (count > 0) {
                function(0, count);
            }
            return;
        }
        TTaskRange<Function> range(function);
        _scheduler->ParallelFor(range, count, minBatch);
        _scheduler->Wait();
    }
    void _PrepareScheduler();
    void _IntegrateVelocities(int begin, int end, float dt);
    void _IntegratePositions(int begin, int end, float dt);

    void _DoBroadPhaseCollision();
    void _DoNarrowPhaseCollision();
    void _ApplyForces(float dt);
    void _ApplyImpulses(float dt);
    void _UpdatePositions(float dt);
    void _ProcessAddedItems();
    void _ProcessRemovedItems();
    void _ClearNow();
    // Forgets that the geometries and bodies of the main lists (and, with `pendingToo`, of the
    // add lists) belong to this simulator.
    void _Disown(bool pendingToo);

    Vector2 _gravity;
    std::unique_ptr<TArbiterPool> _arbiterPool;
    int _arbiterPoolSize = 10;
    std::unique_ptr<TContactPool> _contactPool;
    int _contactPoolSize = 100;
    TGeomList _geomList;
    std::vector<std::shared_ptr<TGeom>> _geomAddList;
    std::vector<std::shared_ptr<TGeom>> _geomRemoveList;
    TBodyList _bodyList;
    std::vector<std::shared_ptr<TBody>> _bodyAddList;
    std::vector<std::shared_ptr<TBody>> _bodyRemoveList;
    TControllerList _controllerList;
    std::vector<std::shared_ptr<TController>> _controllerAddList;
    std::vector<std::shared_ptr<TController>> _controllerRemoveList;
    TJointList _jointList;
    std::vector<std::shared_ptr<TJoint>> _jointAddList;
    std::vector<std::shared_ptr<TJoint>> _jointRemoveList;
    TArbiterList _arbiterList;
    TContactSolver _contactSolver;
    int _iterations = 5;
    float _allowedPenetration = 0.05f;
    float _biasFactor = 0.8f;
    int _maxContactsToDetect = 10;
    int _maxContactsToResolve = 4;
    int _frictionType = 0;
    std::shared_ptr<IBroadPhaseCollider> _broadPhaseCollider;
    int _workerCount = 1;
    std::shared_ptr<ITaskScheduler> _taskScheduler;  // the embedder's, when given
    std::unique_ptr<TThreadPool> _pool;              // the default pool, made on first need
    int _poolWorkers = 0;                            // the worker count the pool was made for
    ITaskScheduler* _scheduler = nullptr;            // this step's: null when it runs serially
    std::shared_ptr<ITaskScheduler> _stepScheduler;  // keeps the embedder's alive through the step
    // Per body (list order), written by the parallel velocity pass: whether the body has body
    // listeners other than its geometries' own. Any such listener keeps the position pass serial.
    std::vector<uint8_t> _bodyHasOtherListeners;
    // The parallel contact search's results: per arbiter (list order) room for the most contacts
    // to detect, and how many it found.
    std::vector<TArbiter::THit> _contactHits;
    std::vector<int> _contactHitCounts;
    bool _stepping = false;        // inside Update
    bool _clearRequested = false;  // Clear was called inside Update
};

}  // namespace velmoor

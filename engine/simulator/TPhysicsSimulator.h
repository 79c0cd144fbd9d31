#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"
#include "engine/collision/TArbiterList.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/geometry/TAABB.h"
#include "engine/simulator/ITaskScheduler.h"
#include "engine/simulator/TBodyList.h"
#include "engine/simulator/TContactSolverKind.h"
#include "engine/simulator/TControllerList.h"
#include "engine/simulator/TGeomList.h"
#include "engine/simulator/TJointList.h"
#include "engine/simulator/TRayHit.h"
#include "engine/simulator/TThreadPool.h"

namespace velmoor {

class TArbiterPool;
class TBatchedContactSolver;
class TContactPool;
class TContactSolver;
class TQueryIndex;

/// One simulated world: bodies, geometries, joints, controllers and the arbiters of colliding
/// pairs, advanced one step at a time in a fixed order of phases. Additions and removals wait for
/// the start of the next step, so no list changes while a phase walks it.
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
    // A geometry that moves or changes between steps tells its simulator (the query index is stale).
    friend class TGeom;
    // The selective sweep runs its per-geometry and per-stretch parts on the step's workers.
    friend class TSelectiveSweepCollider;

    /// Made by Create only (the key cannot be named outside).
    explicit TPhysicsSimulator(Passkey);
    ~TPhysicsSimulator() override;
    TPhysicsSimulator(const TPhysicsSimulator&) = delete;
    TPhysicsSimulator& operator=(const TPhysicsSimulator&) = delete;

    /// The geometries taking part, in the order they joined (additions wait for the next step).
    const TGeomList& GetGeomList() const { return _geomList; }
    /// The bodies taking part, in the order they joined.
    const TBodyList& GetBodyList() const { return _bodyList; }
    /// The controllers taking part, in the order they joined.
    const TControllerList& GetControllerList() const { return _controllerList; }
    /// The joints taking part, in the order they joined.
    const TJointList& GetJointList() const { return _jointList; }
    /// The arbiters of the pairs whose boxes overlap, with their contacts.
    const TArbiterList& GetArbiterList() const { return _arbiterList; }
    /// The pools arbiters and contacts are recycled through (read-only: their counts).
    const TArbiterPool& GetArbiterPool() const { return *_arbiterPool; }
    /// The contact pool (read-only: its counts).
    const TContactPool& GetContactPool() const { return *_contactPool; }
    /// The gravity, pixels per second² (y down: (0, 100) pulls towards the bottom of the screen).
    Vector2 GetGravity() const { return _gravity; }
    /// Sets the gravity, pixels per second²; every body that does not ignore gravity gets gravity × mass each step.
    void SetGravity(const Vector2& gravity) { _gravity.Set(gravity); }
    /// The solver iterations per step (5 by default).
    int GetIterations() const { return _iterations; }
    /// Sets the solver iterations per step; below 0 is refused ("TPhysicsSimulator::SetIterations: the
    /// count cannot be negative (got -1)"), as are the other counts and limits below.
    void SetIterations(int iterations);
    /// The penetration the contact bias leaves alone, pixels (0.05 by default).
    float GetAllowedPenetration() const { return _allowedPenetration; }
    /// Sets the allowed penetration, pixels.
    void SetAllowedPenetration(float value) { _allowedPenetration = value; }
    /// The share of the penetration the bias removes per step (0.8 by default).
    float GetBiasFactor() const { return _biasFactor; }
    /// Sets the bias factor.
    void SetBiasFactor(float value) { _biasFactor = value; }
    /// The most contacts a pair's narrow phase looks for (10 by default).
    int GetMaxContactsToDetect() const { return _maxContactsToDetect; }
    /// Sets the most contacts to look for; below 0 is refused ("TPhysicsSimulator::SetMaxContactsToDetect: the count cannot be negative (got …)").
    void SetMaxContactsToDetect(int value);
    /// Sets the most contacts a pair keeps, the deepest (4 by default); below 0 is refused like SetMaxContactsToDetect.
    void SetMaxContactsToResolve(int value);
    /// The most contacts a pair keeps.
    int GetMaxContactsToResolve() const { return _maxContactsToResolve; }
    /// How pairs combine friction: FrictionType::Average (the default) or Minimum.
    int GetFrictionType() const { return _frictionType; }
    /// Sets how pairs combine friction (a FrictionType value).
    void SetFrictionType(int type) { _frictionType = type; }
    /// The contact solver the steps use: Sequential (the default) or Batched (see TContactSolverKind).
    TContactSolverKind GetContactSolver() const { return _contactSolverKind; }
    /// Chooses the contact solver from the next step on; a value outside TContactSolverKind is refused.
    void SetContactSolver(TContactSolverKind kind);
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

    /// A new, empty world with the given gravity (pixels per second²) and the selective sweep as its broad phase.
    static std::shared_ptr<TPhysicsSimulator> Create(const Vector2& gravity);
    /// Replaces the broad phase; refused with "The Geomlist must be empty when setting the broad phase
    /// collider type" once a geometry has joined, and a null one with a TEngineError naming it.
    void SetBroadPhaseCollider(std::shared_ptr<IBroadPhaseCollider> collider);
    /// The broad phase in use.
    const std::shared_ptr<IBroadPhaseCollider>& GetBroadPhaseCollider() const { return _broadPhaseCollider; }

    /// Asks for the geometry to join at the next step (and the broad phase with it). Null is
    /// refused; so is a geometry or body that belongs to another simulator (from its
    /// AddGeom or AddBody there until that simulator has processed its removal, or Clear).
    void AddGeom(const std::shared_ptr<TGeom>& geom);
    /// Asks for the geometry's removal at the next step (its arbiters and listeners go with it); null is refused.
    void RemoveGeom(const std::shared_ptr<TGeom>& geom);
    /// Asks for the body to join at the next step; null and a body of another simulator are refused.
    void AddBody(const std::shared_ptr<TBody>& body);
    /// Asks for the body's removal at the next step; null is refused.
    void RemoveBody(const std::shared_ptr<TBody>& body);
    /// Asks for the controller to join at the next step; null is refused.
    void AddController(const std::shared_ptr<TController>& controller);
    /// Asks for the controller's removal at the next step; null is refused.
    void RemoveController(const std::shared_ptr<TController>& controller);
    /// Asks for the joint to join at the next step; null is refused.
    void AddJoint(const std::shared_ptr<TJoint>& joint);
    /// Asks for the joint's removal at the next step; null is refused.
    void RemoveJoint(const std::shared_ptr<TJoint>& joint);
    /// The first body whose tag has the same text form as tag; null when none.
    std::shared_ptr<TBody> GetBody(const TObject& tag) const;
    /// Empties the main lists and the broad phase. Called during a step (from a listener), it takes
    /// effect when the step ends.
    void Clear();
    /// Advances the world by dt seconds: additions and removals, broad phase, narrow phase, forces,
    /// impulses, positions. A dt that is not finite is refused ("TPhysicsSimulator::Update: the time
    /// step must be finite (got nan)"), and so is a call from inside a step of the same simulator.
    void Update(float dt);
    /// The first geometry (in list order) that contains the world point; null when none.
    std::shared_ptr<TGeom> Collide(const Vector2& point) const;

    // Queries between steps, answered from an index of the geometries' boxes (rebuilt on the
    // first query after a step or a change). They see the geometries that have joined the
    // simulation (not those still waiting for the next step), whatever their collision flags, and
    // fill the caller's vector after clearing it (no allocation while it has room).
    //
    // RayCast: hits ordered by fraction, ties by geometry id; a geometry whose Collide(start) is
    // true is hit at fraction 0 with a zero normal, so a zero-length segment is a point query.
    /// Every geometry whose categories meet the mask that the segment from start to end (pixels) enters, nearest first; refuses non-finite points and calls during a step.
    void RayCast(const Vector2& start, const Vector2& end, std::vector<TRayHit>& hits,
                 int categoryMask = CollisionCategories::All) const;
    /// The nearest hit of RayCast into `hit`, false (and `hit` emptied) when there is none; refuses what RayCast refuses.
    bool RayCastFirst(const Vector2& start, const Vector2& end, TRayHit& hit,
                      int categoryMask = CollisionCategories::All) const;
    /// Every geometry whose box overlaps or touches the box (pixels), in id order; refuses a non-finite box and calls during a step.
    void QueryAABB(const TAABB& box, std::vector<std::shared_ptr<TGeom>>& geometries) const;
    /// Every geometry whose own Collide(point) is true (point in pixels), in id order; refuses a non-finite point and calls during a step.
    void CollideAll(const Vector2& point, std::vector<std::shared_ptr<TGeom>>& geometries) const;

    /// @name Phase timings
    /// Whole milliseconds of the last step and of its phases, measured while EnableDiagnostics is set (−1 before).
    //@{
    int32_t UpdateTime = -1;
    int32_t CleanUptime = -1;
    int32_t BroadPhaseCollisionTime = -1;
    int32_t NarrowPhaseCollisionTime = -1;
    int32_t ApplyForcesTime = -1;
    int32_t ApplyImpulsesTime = -1;
    int32_t UpdatePositionsTime = -1;
    //@}
    /// 1: measure the phase timings every step; 0 (the default): do not.
    int EnableDiagnostics = 0;

private:
    void _Init();
    // Whether this step runs phases in parallel (more than one worker and a scheduler).
    bool _Parallel() const { return _scheduler != nullptr; }
    // The sizes from which a phase is cut for the workers (below them the cost of handing out the
    // pieces outweighs the gain): more bodies than kParallelBodies for the velocity and position
    // passes, kParallelGeoms geometries for the broad phase's sort and twice as many for its
    // sweep, kParallelArbiters pairs for the narrow phase.
    static constexpr int kParallelBodies = 256;
    static constexpr int kParallelGeoms = 512;
    static constexpr int kParallelArbiters = 1024;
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
    // The contact solver's pre-step and iterations, the joints' updates in between.
    template <typename Solver>
    void _SolveContacts(Solver& solver, float inverseDt);
    void _UpdatePositions(float dt);
    void _ProcessAddedItems();
    void _ProcessRemovedItems();
    void _ClearNow();
    // Forgets that the geometries and bodies of the main lists (and, with `pendingToo`, of the
    // add lists) belong to this simulator.
    void _Disown(bool pendingToo);
    // Refuses a query during a step; brings the query index up to date.
    void _PrepareQuery(const char* operation) const;
    // Called by a geometry of this simulator whose box, outline or grid changed.
    void _GeomChanged() const
    {
        if (!_stepping) {
            _queriesStale = true;  // a step marks it stale anyway, and its own moves must not write here
        }
    }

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
    std::unique_ptr<TContactSolver> _contactSolver;
    std::unique_ptr<TBatchedContactSolver> _batchedContactSolver;
    TContactSolverKind _contactSolverKind = TContactSolverKind::Sequential;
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
    mutable bool _queriesStale = true;  // the query index must be rebuilt before the next query
    struct _QueryIndexDeleter {  // the index is defined where the simulator's operations are
        void operator()(TQueryIndex* index) const;
    };
    std::unique_ptr<TQueryIndex, _QueryIndexDeleter> _queryIndex;
};

}  // namespace velmoor

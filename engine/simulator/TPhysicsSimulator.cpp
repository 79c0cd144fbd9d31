#include "engine/simulator/TPhysicsSimulator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/collision/TSelectiveSweepCollider.h"
#include "engine/collision/internal/TArbiterPool.h"
#include "engine/collision/internal/TBatchedContactSolver.h"
#include "engine/collision/internal/TContactPool.h"
#include "engine/collision/internal/TContactSolver.h"
#include "engine/math/TEngineError.h"
#include "engine/math/internal/Prefetch.h"
#include "engine/simulator/TStopWatch.h"
#include "engine/simulator/internal/TQueryIndex.h"

namespace velmoor {

namespace {

// Refuses a null argument of a simulator operation.
template <typename T>
void RequireObject(const std::shared_ptr<T>& item, const char* operation, const char* what)
{
    if (!item) {
        throw TEngineError::BadCall(std::string("TPhysicsSimulator::") + operation, std::string("the ") + what + " is null");
    }
}

void RequireCount(int value, const char* operation)
{
    if (value < 0) {
        throw TEngineError::BadArgument(std::string("TPhysicsSimulator::") + operation, "the count cannot be negative", value);
    }
}

// A pending list is searched for a repeat only while it is short: a world built in one go adds
// thousands of items before its first step, and searching for each would take time growing with
// the square of their number. A repeat that gets in is dropped when the step takes the items in.
constexpr size_t kPendingSearchLimit = 64;

template <typename T>
void AddUnlessPending(std::vector<std::shared_ptr<T>>& pending, const std::shared_ptr<T>& item)
{
    if (pending.size() > kPendingSearchLimit || std::find(pending.begin(), pending.end(), item) == pending.end()) {
        pending.push_back(item);
    }
}

// Calls take(item) for every pending item, in order, that is neither in the list nor a repeat
// of one taken before it (take puts it into the list). Many items are looked up in a set of the
// list's members instead of a walk along the list for each.
template <typename T, typename List, typename Take>
void ForEachNew(const std::vector<std::shared_ptr<T>>& pending, const List& list, Take&& take)
{
    if (pending.size() <= kPendingSearchLimit) {
        for (const auto& item : pending) {
            if (!list.Contains(item)) {
                take(item);
            }
        }
        return;
    }
    std::unordered_set<const T*> present;
    present.reserve(static_cast<size_t>(list.Count()) + pending.size());
    for (const auto& member : list) {
        present.insert(member.get());
    }
    for (const auto& item : pending) {
        if (present.insert(item.get()).second) {
            take(item);
        }
    }
}

// Moves every pending item into the list unless it is there already, then empties the pending list.
template <typename T, typename List>
void TakeIn(std::vector<std::shared_ptr<T>>& pending, List& list)
{
    ForEachNew(pending, list, [&list](const std::shared_ptr<T>& item) { list.Add(item); });
    pending.clear();
}

// An item that is not in the list is passed over, because the list's Remove ignores absent
// objects. Queuing the same removal twice therefore has no further effect.
template <typename T, typename List>
void TakeOut(std::vector<std::shared_ptr<T>>& pending, List& list)
{
    for (const auto& item : pending) {
        list.Remove(item);
    }
    pending.clear();
}

}  // namespace

std::shared_ptr<TPhysicsSimulator> TPhysicsSimulator::Create(const Vector2& gravity)
{
    auto simulator = std::make_shared<TPhysicsSimulator>(Passkey());
    simulator->_gravity = gravity;
    // Runs after construction because the collider is handed the simulator's own pointer and the
    // pools take their sizes from its fields.
    simulator->_Init();
    return simulator;
}

void TPhysicsSimulator::_QueryIndexDeleter::operator()(TQueryIndex* index) const { delete index; }
TPhysicsSimulator::TPhysicsSimulator(Passkey) {}

// Geometries and bodies are shared and can outlive the simulator, so their raw pointers to it are
// reset here, for those still waiting to be added as well.
TPhysicsSimulator::~TPhysicsSimulator() { _Disown(true); }

void TPhysicsSimulator::_Init()
{
    _contactSolver = std::make_unique<TContactSolver>();
    _batchedContactSolver = std::make_unique<TBatchedContactSolver>();
    _arbiterPool = TArbiterPool::Create(_arbiterPoolSize);
    _contactPool = TContactPool::Create(_contactPoolSize);
    _broadPhaseCollider = TSelectiveSweepCollider::Create(this);
    _queryIndex.reset(new TQueryIndex());
}

void TPhysicsSimulator::SetBroadPhaseCollider(std::shared_ptr<IBroadPhaseCollider> collider)
{
    // Geometries are handed to the collider once, when they join the main list, so a replacement
    // would not know the earlier ones. Geometries still pending do not count: they go to whichever
    // collider is set when the next step takes them in.
    if (_geomList.Count() > 0) {
        throw TEngineError("The Geomlist must be empty when setting the broad phase collider type");
    }
    RequireObject(collider, "SetBroadPhaseCollider", "broad phase");
    _broadPhaseCollider = std::move(collider);
}

void TPhysicsSimulator::SetWorkerCount(int count)
{
    if (count < 1) {
        throw TEngineError::BadArgument("TPhysicsSimulator::SetWorkerCount", "the count must be at least 1", count);
    }
    _workerCount = count;  // the pool follows at the start of the next step
}

void TPhysicsSimulator::SetTaskScheduler(std::shared_ptr<ITaskScheduler> scheduler)
{
    _taskScheduler = std::move(scheduler);
}

void TPhysicsSimulator::_PrepareScheduler()
{
    _scheduler = nullptr;
    _stepScheduler.reset();
    if (_workerCount < 2) {
        return;
    }
    if (_taskScheduler) {
        _stepScheduler = _taskScheduler;
        _scheduler = _stepScheduler.get();
        return;
    }
    if (!_pool || _poolWorkers != _workerCount) {
        _pool.reset();  // joins the threads of the old count first
        _pool = TThreadPool::Create(_workerCount);
        _poolWorkers = _workerCount;
    }
    _scheduler = _pool.get();  // null in a build without threads
    // Wakes its threads while the step does its serial start, unless the world is too small for
    // any phase to be cut (see the phases' thresholds): then they go on sleeping.
    if (_pool && (_bodyList.Count() > kParallelBodies || _geomList.Count() >= kParallelGeoms ||
                  _arbiterList.Count() >= kParallelArbiters)) {
        _pool->SetBusy(true);
    }
}

// Zero is accepted: the contact solver is then prepared and finished without a single iteration.
void TPhysicsSimulator::SetIterations(int iterations)
{
    RequireCount(iterations, "SetIterations");
    _iterations = iterations;
}

void TPhysicsSimulator::SetContactSolver(TContactSolverKind kind)
{
    if (kind != TContactSolverKind::Sequential && kind != TContactSolverKind::Batched) {
        throw TEngineError::BadArgument("TPhysicsSimulator::SetContactSolver", "unknown contact solver",
                                        static_cast<double>(static_cast<int>(kind)));
    }
    _contactSolverKind = kind;
}

void TPhysicsSimulator::SetMaxContactsToDetect(int value)
{
    RequireCount(value, "SetMaxContactsToDetect");
    _maxContactsToDetect = value;
}

void TPhysicsSimulator::SetMaxContactsToResolve(int value)
{
    RequireCount(value, "SetMaxContactsToResolve");
    _maxContactsToResolve = value;
}

void TPhysicsSimulator::AddGeom(const std::shared_ptr<TGeom>& geom)
{
    RequireObject(geom, "AddGeom", "geometry");
    if (geom->_simulator != nullptr && geom->_simulator != this) {
        throw TEngineError::BadCall("TPhysicsSimulator::AddGeom", "the geometry belongs to another simulator");
    }
    // Ownership is taken at once, not when the step begins, so a second simulator refuses the
    // geometry even while it is still pending here.
    geom->_simulator = this;
    AddUnlessPending(_geomAddList, geom);
}

// Ownership is not checked here but when the queue is processed. A geometry queued for both
// addition and removal ends up outside the list, whichever call came first.
void TPhysicsSimulator::RemoveGeom(const std::shared_ptr<TGeom>& geom)
{
    RequireObject(geom, "RemoveGeom", "geometry");
    _geomRemoveList.push_back(geom);
}

void TPhysicsSimulator::AddBody(const std::shared_ptr<TBody>& body)
{
    RequireObject(body, "AddBody", "body");
    if (body->_simulator != nullptr && body->_simulator != this) {
        throw TEngineError::BadCall("TPhysicsSimulator::AddBody", "the body belongs to another simulator");
    }
    body->_simulator = this;
    body->_removed = false;
    AddUnlessPending(_bodyAddList, body);
}

void TPhysicsSimulator::RemoveBody(const std::shared_ptr<TBody>& body)
{
    RequireObject(body, "RemoveBody", "body");
    _bodyRemoveList.push_back(body);
}

void TPhysicsSimulator::AddController(const std::shared_ptr<TController>& controller)
{
    RequireObject(controller, "AddController", "controller");
    AddUnlessPending(_controllerAddList, controller);
}

void TPhysicsSimulator::RemoveController(const std::shared_ptr<TController>& controller)
{
    RequireObject(controller, "RemoveController", "controller");
    _controllerRemoveList.push_back(controller);
}

void TPhysicsSimulator::AddJoint(const std::shared_ptr<TJoint>& joint)
{
    RequireObject(joint, "AddJoint", "joint");
    AddUnlessPending(_jointAddList, joint);
}

void TPhysicsSimulator::RemoveJoint(const std::shared_ptr<TJoint>& joint)
{
    RequireObject(joint, "RemoveJoint", "joint");
    _jointRemoveList.push_back(joint);
}

// Searches the main list only, so a body added since the last step is not found yet. Bodies
// without a tag are skipped.
std::shared_ptr<TBody> TPhysicsSimulator::GetBody(const TObject& tag) const
{
    const std::string wanted = tag.ToString();
    for (const auto& body : _bodyList) {
        if (body->GetTag() && body->GetTag()->ToString() == wanted) {
            return body;
        }
    }
    return nullptr;
}

void TPhysicsSimulator::Clear()
{
    if (_stepping) {
        _clearRequested = true;  // the phases still walk the lists: clear when the step ends
        return;
    }
    _ClearNow();
}

void TPhysicsSimulator::_ClearNow()
{
    _clearRequested = false;
    _queriesStale = true;
    // The broad phase forgets the geometries the way it forgets removed ones.
    if (!_geomList.IsEmpty()) {
        for (const auto& geom : _geomList) {
            geom->isRemoved = 1;
        }
        _broadPhaseCollider->ProcessRemovedGeoms();
    }
    _Disown(false);
    // Arbiters go first: they borrow the geometries of the geometry list.
    for (const auto& arbiter : _arbiterList) {
        arbiter->ReleaseContacts(*_contactPool);
    }
    _arbiterList.Clear();
    _geomList.Clear();
    _bodyList.Clear();
    _jointList.Clear();
    _controllerList.Clear();
}

void TPhysicsSimulator::_Disown(bool pendingToo)
{
    auto disown = [this](const auto& items) {
        for (const auto& item : items) {
            // An item that meanwhile points to another simulator keeps that owner.
            if (item->_simulator == this) {
                item->_simulator = nullptr;
            }
        }
    };
    disown(_geomList);
    disown(_bodyList);
    if (pendingToo) {
        disown(_geomAddList);
        disown(_bodyAddList);
    }
}

void TPhysicsSimulator::Update(float dt)
{
    if (!std::isfinite(dt)) {
        throw TEngineError::BadArgument("TPhysicsSimulator::Update", "the time step must be finite", dt);
    }
    if (_stepping) {
        throw TEngineError::BadCall("TPhysicsSimulator::Update", "called during a step of the same simulator");
    }
    if (dt == 0.0f) {
        return;
    }
    // Marks the step under way, and ends it (with a Clear asked for meanwhile) even when a
    // listener throws.
    struct Step {
        explicit Step(TPhysicsSimulator& simulator) : simulator(simulator)
        {
            simulator._stepping = true;
            simulator._queriesStale = true;  // the step moves and adds geometries
        }
        ~Step()
        {
            simulator._stepping = false;
            if (simulator._scheduler != nullptr && simulator._scheduler == simulator._pool.get()) {
                simulator._pool->SetBusy(false);  // its threads may sleep until the next step
            }
            if (simulator._clearRequested) {
                simulator._ClearNow();
            }
        }
        TPhysicsSimulator& simulator;
    } step(*this);

    const int32_t start = EngineClockMilliseconds();
    auto elapsed = [start]() {
        return static_cast<int32_t>(static_cast<uint32_t>(EngineClockMilliseconds()) - static_cast<uint32_t>(start));
    };

    _ProcessAddedItems();
    _ProcessRemovedItems();
    _PrepareScheduler();
    if (EnableDiagnostics) CleanUptime = elapsed();

    _DoBroadPhaseCollision();
    if (EnableDiagnostics) BroadPhaseCollisionTime = elapsed() - CleanUptime;

    _DoNarrowPhaseCollision();
    if (EnableDiagnostics) NarrowPhaseCollisionTime = elapsed() - CleanUptime - BroadPhaseCollisionTime;

    _ApplyForces(dt);
    if (EnableDiagnostics) {
        ApplyForcesTime = elapsed() - CleanUptime - BroadPhaseCollisionTime - NarrowPhaseCollisionTime;
    }

    _ApplyImpulses(dt);
    if (EnableDiagnostics) {
        ApplyImpulsesTime =
            elapsed() - CleanUptime - BroadPhaseCollisionTime - NarrowPhaseCollisionTime - ApplyForcesTime;
    }

    _UpdatePositions(dt);
    if (EnableDiagnostics) {
        UpdatePositionsTime = elapsed() - CleanUptime - BroadPhaseCollisionTime - NarrowPhaseCollisionTime -
                              ApplyForcesTime - ApplyImpulsesTime;
    }
    if (EnableDiagnostics) UpdateTime = elapsed();
}

std::shared_ptr<TGeom> TPhysicsSimulator::Collide(const Vector2& point) const
{
    for (const auto& geom : _geomList) {
        if (geom->Collide(point)) {
            return geom;
        }
    }
    return nullptr;
}

void TPhysicsSimulator::_PrepareQuery(const char* operation) const
{
    if (_stepping) {
        throw TEngineError::BadCall(std::string("TPhysicsSimulator::") + operation,
                                    "called during a step of the same simulator");
    }
    if (_queriesStale) {
        _queryIndex->Rebuild(_geomList);
        _queriesStale = false;
    }
}

namespace {

void RequireFinite(const Vector2& v, const char* operation, const char* what)
{
    for (const float value : {v.X, v.Y}) {
        if (!std::isfinite(value)) {
            throw TEngineError::BadArgument(std::string("TPhysicsSimulator::") + operation,
                                            std::string(what) + " must be finite", value);
        }
    }
}

bool IdBefore(const std::shared_ptr<TGeom>& a, const std::shared_ptr<TGeom>& b) { return a->GetId() < b->GetId(); }

}  // namespace

void TPhysicsSimulator::RayCast(const Vector2& start, const Vector2& end, std::vector<TRayHit>& hits,
                                int categoryMask) const
{
    RequireFinite(start, "RayCast", "the start");
    RequireFinite(end, "RayCast", "the end");
    _PrepareQuery("RayCast");
    hits.clear();
    _queryIndex->RayCast(start, end, categoryMask, false, hits);
    std::sort(hits.begin(), hits.end(), TQueryIndex::HitBefore);
}

bool TPhysicsSimulator::RayCastFirst(const Vector2& start, const Vector2& end, TRayHit& hit, int categoryMask) const
{
    RequireFinite(start, "RayCastFirst", "the start");
    RequireFinite(end, "RayCastFirst", "the end");
    _PrepareQuery("RayCastFirst");
    // The nearest hit so far, in a vector of one kept for the purpose: nothing to allocate.
    std::vector<TRayHit>& nearest = _queryIndex->FirstHitScratch();
    nearest.clear();
    _queryIndex->RayCast(start, end, categoryMask, true, nearest);
    if (nearest.empty()) {
        hit = TRayHit();
        return false;
    }
    hit = std::move(nearest.front());
    nearest.clear();
    return true;
}

void TPhysicsSimulator::QueryAABB(const TAABB& box, std::vector<std::shared_ptr<TGeom>>& geometries) const
{
    RequireFinite(box.GetMin(), "QueryAABB", "the box's minimum");
    RequireFinite(box.GetMax(), "QueryAABB", "the box's maximum");
    _PrepareQuery("QueryAABB");
    geometries.clear();
    _queryIndex->QueryAABB(box, geometries);
    std::sort(geometries.begin(), geometries.end(), IdBefore);
}

void TPhysicsSimulator::CollideAll(const Vector2& point, std::vector<std::shared_ptr<TGeom>>& geometries) const
{
    RequireFinite(point, "CollideAll", "the point");
    _PrepareQuery("CollideAll");
    geometries.clear();
    _queryIndex->CollideAll(point, geometries);
    std::sort(geometries.begin(), geometries.end(), IdBefore);
}

void TPhysicsSimulator::_DoBroadPhaseCollision() { _broadPhaseCollider->Update(); }

void TPhysicsSimulator::_DoNarrowPhaseCollision()
{
    const int count = _arbiterList.Count();
    if (!_Parallel() || count < kParallelArbiters) {
        // A search waits mostly on the first touch of its arbiter and bodies: ask for those of
        // the arbiters a little ahead.
        for (int i = 0; i < count; ++i) {
            if (i + 4 < count) {
                const char* ahead = reinterpret_cast<const char*>(&_arbiterList[i + 4]);
                Prefetch(ahead);
                Prefetch(ahead + 64);
            }
            if (i + 2 < count) {
                const TArbiter& next = _arbiterList[i + 2];
                for (const TBody* body : {next.geometryA->GetBody().get(), next.geometryB->GetBody().get()}) {
                    Prefetch(body);
                    Prefetch(reinterpret_cast<const char*>(body) + 128);
                }
            }
            _arbiterList[i].Collide();
        }
    } else {
        // The searches in parallel, each arbiter into its own storage; then, in list order as one
        // thread would, the contacts from the pool and the listeners. A collision listener may
        // change what the arbiters after it find (move a body, turn collisions off), so once one
        // has been told, the arbiters after it search again.
        // The hits go to one array of the simulator's, not into the arbiters: the workers then only
        // read the arbiters, which stay in this thread's cache for the rest of the step.
        const int room = std::max(0, _maxContactsToDetect);
        _contactHits.resize(static_cast<size_t>(count) * static_cast<size_t>(room));
        _contactHitCounts.resize(static_cast<size_t>(count));
        TArbiter::THit* const hits = _contactHits.data();
        _ParallelFor(count, 16, [this, hits, room](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                _contactHitCounts[static_cast<size_t>(i)] = _arbiterList[i].FindContacts(false, hits + i * room, room);
            }
        });
        bool searchAgain = false;
        for (int i = 0; i < count; ++i) {
            TArbiter& arbiter = _arbiterList[i];
            TArbiter::THit* const own = hits + i * room;
            const int found = searchAgain ? arbiter.FindContacts(true, own, room) : _contactHitCounts[static_cast<size_t>(i)];
            searchAgain = arbiter.TakeContacts(own, found) || searchAgain;
            arbiter.geometryA->_inverseWanted = true;  // for the next step's searches
            arbiter.geometryB->_inverseWanted = true;
        }
    }
    _arbiterList.RemoveContactCountEqualsZero(*_arbiterPool);
}

void TPhysicsSimulator::_ApplyForces(float dt)
{
    for (const auto& controller : _controllerList) {
        if (controller->IsEnabled()) {
            controller->Update(dt);
        }
    }
    // Each body reads and writes only itself: the pieces may run in any order.
    const int count = _bodyList.Count();
    if (_Parallel()) {
        _bodyHasOtherListeners.resize(static_cast<size_t>(count));
    }
    _ParallelFor(count, kParallelBodies, [this, dt](int begin, int end) { _IntegrateVelocities(begin, end, dt); });
}

void TPhysicsSimulator::_IntegrateVelocities(int begin, int end, float dt)
{
    const TBodyList& bodies = _bodyList;
    uint8_t* const otherListeners = _Parallel() ? _bodyHasOtherListeners.data() : nullptr;
    for (int i = begin; i < end; ++i) {
        if (i + 8 < end) {
            Prefetch(bodies[i + 8].get());  // see _UpdatePositions
        }
        TBody& body = *bodies[i];
        if (otherListeners != nullptr) {
            otherListeners[i] = body.updateHandler.HasOtherListeners() ? 1 : 0;
        }
        if (body.IsEnabled() == 0) {
            continue;
        }
        body.ApplyImpulses();
        if (!body.GetIgnorGravity()) {
            const Vector2 gravityForce(_gravity.X * body.GetMass(), _gravity.Y * body.GetMass());
            body.ApplyForce(gravityForce);
        }
        body.IntegrateVelocity(dt);
        body.ClearForce();
        body.ClearTorque();
    }
}

void TPhysicsSimulator::_ApplyImpulses(float dt)
{
    const float inverseDt = 1.0f / dt;
    for (const auto& joint : _jointList) {
        joint->PreStep(inverseDt);
    }
    if (_contactSolverKind == TContactSolverKind::Batched) {
        _SolveContacts(*_batchedContactSolver, inverseDt);
    } else {
        // The arbiters' PreStepImpulse and ApplyImpulse, on contiguous copies (see TContactSolver).
        _SolveContacts(*_contactSolver, inverseDt);
    }
}

template <typename Solver>
void TPhysicsSimulator::_SolveContacts(Solver& solver, float inverseDt)
{
    solver.PreStep(_arbiterList, inverseDt, _allowedPenetration, _biasFactor);
    const int iterations = _iterations;
    const bool hasJoints = _jointList.Count() > 0;
    int done = 0;
    try {
        for (; done < iterations; ++done) {
            if (hasJoints) {
                solver.Publish(done > 0);
                for (const auto& joint : _jointList) {
                    joint->Update();
                }
                solver.Reload();
            }
            solver.Iterate();
        }
    } catch (...) {
        solver.Finish(done > 0);  // a joint that throws leaves no body marked as the solver's
        throw;
    }
    solver.Finish(iterations > 0);
}

void TPhysicsSimulator::_UpdatePositions(float dt)
{
    // A body moves its own geometries (their matrices, world vertices and boxes, each box into
    // its own slot of the broad phase's array), so bodies may move in any order, unless a body
    // has a listener of the program's: that one must see the world exactly as one thread leaves
    // it at that point, so the pass runs in list order. Joints and the contact solver, which run
    // between the velocity pass (which noted the listeners) and this one, add no body listeners.
    const int count = _bodyList.Count();
    const bool anyOther =
        _Parallel() &&
        std::find(_bodyHasOtherListeners.begin(), _bodyHasOtherListeners.end(), uint8_t{1}) != _bodyHasOtherListeners.end();
    if (!_Parallel() || anyOther) {
        _IntegratePositions(0, count, dt);
        return;
    }
    _ParallelFor(count, kParallelBodies, [this, dt](int begin, int end) { _IntegratePositions(begin, end, dt); });
}

void TPhysicsSimulator::_IntegratePositions(int begin, int end, float dt)
{
    // Large worlds do not fit the caches: ask for the bodies a few places ahead, and for the
    // listener lists of the next ones, while this one is integrated.
    const TBodyList& bodies = _bodyList;
    for (int i = begin; i < end; ++i) {
        if (i + 8 < end) {
            Prefetch(bodies[i + 8].get());
        }
        if (i + 4 < end) {
            Prefetch(bodies[i + 4]->updateHandler.GetListeners().data());
        }
        if (i + 2 < end && !bodies[i + 2]->updateHandler.GetListeners().empty()) {
            Prefetch(bodies[i + 2]->updateHandler.GetListeners().front().get());
        }
        TBody& body = *bodies[i];
        if (body.IsEnabled() != 0) {
            body.IntegratePosition(dt);
        }
    }
}

void TPhysicsSimulator::_ProcessAddedItems()
{
    ForEachNew(_geomAddList, _geomList, [this](const std::shared_ptr<TGeom>& geom) {
        geom->isRemoved = 0;
        _geomList.Add(geom);
        _broadPhaseCollider->Add(geom);
    });
    _geomAddList.clear();
    TakeIn(_bodyAddList, _bodyList);
    TakeIn(_controllerAddList, _controllerList);
    TakeIn(_jointAddList, _jointList);
}

void TPhysicsSimulator::_ProcessRemovedItems()
{
    // What belongs to another simulator is not this one's to remove (its flag and listeners are
    // that simulator's business).
    auto foreign = [this](const auto& item) { return item->_simulator != nullptr && item->_simulator != this; };
    if (!_geomRemoveList.empty()) {
        for (const auto& geom : _geomRemoveList) {
            if (foreign(geom)) {
                continue;
            }
            geom->isRemoved = 1;
            geom->_simulator = nullptr;
            _geomList.Remove(geom);
            geom->ClearListeners();
            _arbiterList.RemoveArbitersOf(geom.get(), *_arbiterPool, *_contactPool);
        }
        _broadPhaseCollider->ProcessRemovedGeoms();
        _geomRemoveList.clear();
    }
    for (const auto& body : _bodyRemoveList) {
        if (foreign(body)) {
            continue;
        }
        body->_simulator = nullptr;
        body->_removed = true;
        _bodyList.Remove(body);
        body->updateHandler.Clear();
    }
    _bodyRemoveList.clear();
    TakeOut(_controllerRemoveList, _controllerList);
    TakeOut(_jointRemoveList, _jointList);
}

}  // namespace velmoor

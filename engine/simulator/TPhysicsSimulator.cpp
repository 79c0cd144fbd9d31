#include "engine/simulator/TPhysicsSimulator.h"

#include <algorithm>

#include "engine/collision/TSelectiveSweepCollider.h"
#include "engine/math/TEngineError.h"
#include "engine/simulator/TStopWatch.h"

namespace velmoor {

namespace {

// A hint to bring memory into the cache ahead of use; nothing where the compiler has no such hint.
inline void Prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

template <typename T>
void AddUnlessPending(std::vector<std::shared_ptr<T>>& pending, const std::shared_ptr<T>& item)
{
    if (std::find(pending.begin(), pending.end(), item) == pending.end()) {
        pending.push_back(item);
    }
}

// Moves every pending item into the list unless it is there already, then empties the pending list.
template <typename T, typename List>
void TakeIn(std::vector<std::shared_ptr<T>>& pending, List& list)
{
    for (auto& item : pending) {
        if (!list.Contains(item)) {
            list.Add(item);
        }
    }
    pending.clear();
}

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
    simulator->_Init();
    return simulator;
}

void TPhysicsSimulator::_Init()
{
    _arbiterPool = TArbiterPool::Create(_arbiterPoolSize);
    _contactPool = TContactPool::Create(_contactPoolSize);
    _broadPhaseCollider = TSelectiveSweepCollider::Create(this);
}

void TPhysicsSimulator::SetBroadPhaseCollider(std::shared_ptr<IBroadPhaseCollider> collider)
{
    if (_geomList.Count() > 0) {
        throw TEngineError("The Geomlist must be empty when setting the broad phase collider type");
    }
    _broadPhaseCollider = std::move(collider);
}

void TPhysicsSimulator::AddGeom(const std::shared_ptr<TGeom>& geom) { AddUnlessPending(_geomAddList, geom); }

void TPhysicsSimulator::AddBody(const std::shared_ptr<TBody>& body) { AddUnlessPending(_bodyAddList, body); }

void TPhysicsSimulator::AddController(const std::shared_ptr<TController>& controller)
{
    AddUnlessPending(_controllerAddList, controller);
}

void TPhysicsSimulator::AddJoint(const std::shared_ptr<TJoint>& joint) { AddUnlessPending(_jointAddList, joint); }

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

void TPhysicsSimulator::Update(float dt)
{
    if (dt == 0.0f) {
        return;
    }
    const int32_t start = EngineClockMilliseconds();
    auto elapsed = [start]() {
        return static_cast<int32_t>(static_cast<uint32_t>(EngineClockMilliseconds()) - static_cast<uint32_t>(start));
    };

    _ProcessAddedItems();
    _ProcessRemovedItems();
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

void TPhysicsSimulator::_DoBroadPhaseCollision() { _broadPhaseCollider->Update(); }

void TPhysicsSimulator::_DoNarrowPhaseCollision()
{
    for (const auto& arbiter : _arbiterList) {
        arbiter->Collide();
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
    const TBodyList& bodies = _bodyList;
    const int count = bodies.Count();
    for (int i = 0; i < count; ++i) {
        if (i + 8 < count) {
            Prefetch(bodies[i + 8].get());  // see _UpdatePositions
        }
        TBody& body = *bodies[i];
        if (body.IsEnabled() == 0) {
            continue;
        }
        body.ApplyImpulses();
        if (!body.GetIgnorGravity()) {
            _gravityForce.SetParts(_gravity.X * body.GetMass(), _gravity.Y * body.GetMass());
            body.ApplyForce(_gravityForce);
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
    // The arbiters' PreStepImpulse and ApplyImpulse, on contiguous copies (see TContactSolver).
    _contactSolver.PreStep(_arbiterList, inverseDt, _allowedPenetration, _biasFactor);
    const int iterations = _iterations;
    const bool hasJoints = _jointList.Count() > 0;
    int done = 0;
    try {
        for (; done < iterations; ++done) {
            if (hasJoints) {
                _contactSolver.Publish(done > 0);
                for (const auto& joint : _jointList) {
                    joint->Update();
                }
                _contactSolver.Reload();
            }
            _contactSolver.Iterate();
        }
    } catch (...) {
        _contactSolver.Finish(done > 0);  // a joint that throws leaves no body marked as the solver's
        throw;
    }
    _contactSolver.Finish(iterations > 0);
}

void TPhysicsSimulator::_UpdatePositions(float dt)
{
    // Large worlds do not fit the caches: ask for the bodies a few places ahead, and for the
    // listener lists of the next ones, while this one is integrated.
    const TBodyList& bodies = _bodyList;
    const int count = bodies.Count();
    for (int i = 0; i < count; ++i) {
        if (i + 8 < count) {
            Prefetch(bodies[i + 8].get());
        }
        if (i + 4 < count) {
            Prefetch(bodies[i + 4]->updateHandler.GetListeners().data());
        }
        if (i + 2 < count && !bodies[i + 2]->updateHandler.GetListeners().empty()) {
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
    for (const auto& geom : _geomAddList) {
        if (_geomList.Contains(geom)) {
            continue;
        }
        geom->isRemoved = 0;
        _geomList.Add(geom);
        _broadPhaseCollider->Add(geom);
    }
    _geomAddList.clear();
    TakeIn(_bodyAddList, _bodyList);
    TakeIn(_controllerAddList, _controllerList);
    TakeIn(_jointAddList, _jointList);
}

void TPhysicsSimulator::_ProcessRemovedItems()
{
    if (!_geomRemoveList.empty()) {
        for (const auto& geom : _geomRemoveList) {
            geom->isRemoved = 1;
            _geomList.Remove(geom);
            geom->ClearListeners();
            _arbiterList.RemoveArbitersOf(geom.get(), *_arbiterPool, *_contactPool);
        }
        _broadPhaseCollider->ProcessRemovedGeoms();
        _geomRemoveList.clear();
    }
    for (const auto& body : _bodyRemoveList) {
        _bodyList.Remove(body);
        body->updateHandler.Clear();
    }
    _bodyRemoveList.clear();
    TakeOut(_controllerRemoveList, _controllerList);
    TakeOut(_jointRemoveList, _jointList);
}

}  // namespace velmoor

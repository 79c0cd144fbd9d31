#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"
#include "engine/collision/TSweepOpenSet.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;
class TPhysicsSimulator;

// One geometry in the sweep, with its box and its filtering data as read at the start of the
// step (nothing can change them before the sweep is over), and its extent on the axis not swept.
struct TWrapper {
    std::shared_ptr<TGeom> geom;
    TGeom* geomPtr = nullptr;  // the same geometry, for the hot loops
    int shouldAddNode = 1;     // 0 for a box that is a single point: it never opens an interval
    float minf = 0.0f;
    float maxf = 0.0f;
    float _xBegin = 0.0f, _xEnd = 0.0f, _yBegin = 0.0f, _yEnd = 0.0f;  // the values of its four stubs
    // Copies of what the pair filter reads, so that testing a candidate touches no geometry or body.
    int collisionGroup = 0;
    int collisionCategories = 0;
    int collidesWith = 0;
    bool collisionEnabled = true;
    bool bodyEnabled = true;
    bool bodyStatic = false;
    int openGroup = 0;  // its group among the open intervals (by categories and collides-with set)

    static TWrapper Create(const std::shared_ptr<TGeom>& geom);
    // Reads the box and filtering data again; true when any of it differs from before.
    bool Update();
    void SetX() { minf = _xBegin; maxf = _xEnd; }
    void SetY() { minf = _yBegin; maxf = _yEnd; }
    // The pair filter of the sweep, on the copies (the same rules as PassesPairFilter without the
    // same-body rule; all of them must hold, so the order they are tested in does not matter).
    static bool Passes(const TWrapper& a, const TWrapper& b)
    {
        return ((a.collisionCategories & b.collidesWith) != 0 || (b.collisionCategories & a.collidesWith) != 0) &&
               !(a.collisionGroup == b.collisionGroup && a.collisionGroup != 0) && a.collisionEnabled &&
               b.collisionEnabled && a.bodyEnabled && b.bodyEnabled && !(a.bodyStatic && b.bodyStatic);
    }
};

// One end of a wrapper's box on one axis. A small value type: the stub arrays are sorted in place
// every step.
class TStub {
public:
    static TStub Create(int wrapper, int begin)
    {
        TStub stub;
        stub.wrapper = wrapper;
        stub.begin = begin;
        return stub;
    }
    // Smaller value first; at equal values a begin stub before any other stub, an end stub after.
    int Compare(const TStub& other) const;
    // Stubs only sort among stubs: any other object is an error.
    int Compare(const TObject& other) const;
    // The order the arrays are kept in: by value, a begin before an end at equal values, and
    // otherwise the order they already had.
    static bool SortsBefore(const TStub& a, const TStub& b)
    {
        return a.value < b.value || (a.value == b.value && a.begin && !b.begin);
    }

    int wrapper = 0;  // index into the collider's wrappers
    int begin = 0;
    float value = 0.0f;
};

class TStubComparer {
public:
    static int CompareStubs(const TStub& a, const TStub& b) { return a.Compare(b); }
};

// The default broad phase: sorts the box ends on both axes every step (nearly sorted already,
// so an insertion sort is linear), counts the candidate pairs on each axis and sweeps the axis
// with fewer.
class TSelectiveSweepCollider : public IBroadPhaseCollider {
public:
    static std::shared_ptr<TSelectiveSweepCollider> Create(TPhysicsSimulator* simulator);

    void ProcessRemovedGeoms() override;
    void Add(const std::shared_ptr<TGeom>& geom) override;
    void Update() override;
    void Clear();
    static bool WrapperIsRemoved(const TWrapper& wrapper);
    void InternalUpdate();
    bool _ShouldDoX() const;
    void _DetectInternal(bool doX);
    void _OnCollision(TGeom& geomA, TGeom& geomB);

    TPhysicsSimulator* _physicsSimulator = nullptr;
    std::vector<TWrapper> _wrappers;
    std::vector<TStub> _xStubArray;
    std::vector<TStub> _yStubArray;
    // The intervals open during the sweep.
    TSweepOpenSet _currentBodies;

    // The pairs the last sweep proposed, in order, as wrapper indices. When no box and no
    // filtering data changed since, a new sweep would propose exactly these again, so the step
    // proposes them without sorting or sweeping (a world at rest costs one pass over its wrappers).
    std::vector<std::pair<int, int>> _proposedPairs;
    bool _proposedPairsValid = false;
    bool _unchangedSinceLastSweep = false;
    bool _structureChanged = true;  // wrappers added or removed since the last refresh

private:
    static void _SortStubs(std::vector<TStub>& stubs);
};

}  // namespace velmoor

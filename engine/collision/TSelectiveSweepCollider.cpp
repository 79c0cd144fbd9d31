#include "engine/collision/TSelectiveSweepCollider.h"

#include <algorithm>
#include <utility>

#include "engine/collision/internal/TStub.h"
#include "engine/collision/internal/TStubKey.h"
#include "engine/collision/internal/TStubKeyPieceSorter.h"
#include "engine/collision/internal/TStubKeySorter.h"
#include "engine/collision/internal/TSweepOpenSet.h"
#include "engine/collision/internal/TWrapper.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/internal/TGeomChangeQueue.h"
#include "engine/math/TEngineError.h"
#include "engine/math/internal/Prefetch.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

// One stretch of the stub order in a parallel sweep: its own open set, the intervals that
// opened in it and are still open at its end, and the pairs it found (with those that have no
// arbiter yet, as indices into its pairs).
struct TSelectiveSweepCollider::_Stretch {
    size_t begin = 0;
    size_t end = 0;
    TSweepOpenSet open;
    std::vector<int> crossing;
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> fresh;
};

TSelectiveSweepCollider::TSelectiveSweepCollider(Passkey)
    : _xSorter(std::make_unique<TStubKeySorter>()),
      _ySorter(std::make_unique<TStubKeySorter>()),
      _xPieceSorter(std::make_unique<TStubKeyPieceSorter>()),
      _yPieceSorter(std::make_unique<TStubKeyPieceSorter>()),
      _currentBodies(std::make_unique<TSweepOpenSet>()),
      _changes(std::make_unique<TGeomChangeQueue>())
{
}

namespace {

// Room for at least `room` items, doubled when it must grow: a list whose need creeps up grows
// a few times, not at every step.
template <typename T>
void ReserveAhead(std::vector<T>& list, size_t room)
{
    if (list.capacity() < room) {
        list.reserve(2 * room);
    }
}

// One axis's values of the box array, by wrapper and end, with a hint to fetch them ahead.
struct TBoxValues {
    const float* values;
    float operator()(uint32_t wrapper, uint32_t end) const { return values[static_cast<size_t>(wrapper) * 4 + end]; }
    void Prefetch(uint32_t wrapper) const { velmoor::Prefetch(values + static_cast<size_t>(wrapper) * 4); }
};

}  // namespace

std::shared_ptr<TSelectiveSweepCollider> TSelectiveSweepCollider::Create(TPhysicsSimulator* simulator)
{
    auto collider = std::make_shared<TSelectiveSweepCollider>(Passkey());
    collider->_physicsSimulator = simulator;
    return collider;
}

TSelectiveSweepCollider::~TSelectiveSweepCollider()
{
    for (TWrapper& wrapper : _wrappers) {
        _changes->Detach(*wrapper.geomPtr);
    }
}

bool TSelectiveSweepCollider::WrapperIsRemoved(const TWrapper& wrapper) { return wrapper.geomPtr->isRemoved != 0; }

void TSelectiveSweepCollider::ProcessRemovedGeoms()
{
    // New index of every wrapper that stays; -1 for a removed one.
    std::vector<int> newIndex(_wrappers.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < _wrappers.size(); ++i) {
        if (WrapperIsRemoved(_wrappers[i])) {
            _changes->Detach(*_wrappers[i].geomPtr);
        } else {
            newIndex[i] = static_cast<int>(kept);
            _changes->SetSlot(*_wrappers[i].geomPtr, static_cast<int>(kept));
            if (kept != i) {
                _wrappers[kept] = std::move(_wrappers[i]);
            }
            ++kept;
        }
    }
    if (kept == _wrappers.size()) {
        return;
    }
    _wrappers.resize(kept);
    _structureChanged = true;
    _beginPositionSumsValid = false;
    for (auto* keys : {&_xOrder, &_yOrder}) {
        std::erase_if(*keys, [&](uint64_t key) { return newIndex[static_cast<size_t>(TStubKey::Wrapper(key))] < 0; });
        for (uint64_t& key : *keys) {
            key = (key & ~TStubKey::kWrapperMask) |
                  static_cast<uint64_t>(newIndex[static_cast<size_t>(TStubKey::Wrapper(key))]);
        }
    }
    _currentBodies->Reset(_wrappers.size());
}

void TSelectiveSweepCollider::Add(const std::shared_ptr<TGeom>& geom)
{
    const int index = static_cast<int>(_wrappers.size());
    _wrappers.push_back(TWrapper::Create(geom));
    _changes->Attach(*geom, index);
    _changes->Resize(_wrappers.size());
    _structureChanged = true;
    _beginPositionSumsValid = false;
    for (auto* keys : {&_xOrder, &_yOrder}) {
        keys->push_back(TStubKey::Make(0.0f, 0, static_cast<uint32_t>(index)));
        keys->push_back(TStubKey::Make(0.0f, 1, static_cast<uint32_t>(index)));
    }
    // The new keys sit at the end, far from their places.
    _xSorter->ForgetOrder();
    _ySorter->ForgetOrder();
    _keysFromScratch = true;
}

void TSelectiveSweepCollider::Update()
{
    InternalUpdate();
    if (_unchangedSinceLastSweep && _proposedPairsValid) {
        for (const auto& [w, c] : _proposedPairs) {
            ProposePair(*_physicsSimulator, *_wrappers[static_cast<size_t>(w)].geomPtr,
                        *_wrappers[static_cast<size_t>(c)].geomPtr);
        }
        return;
    }
    _DetectInternal(_ShouldDoX());
    _proposedPairsValid = true;
}

void TSelectiveSweepCollider::Clear()
{
    for (TWrapper& wrapper : _wrappers) {
        _changes->Detach(*wrapper.geomPtr);
    }
    _changes->Clear();
    _wrappers.clear();
    _openGroups.clear();
    _xOrder.clear();
    _yOrder.clear();
    _currentBodies->Reset(0);
    _proposedPairs.clear();
    _proposedPairsValid = false;
    _structureChanged = true;
    _beginPositionSumsValid = false;
}

TWrapperChanges TSelectiveSweepCollider::_RefreshWrapper(size_t i)
{
    TWrapper& w = _wrappers[i];
    TWrapper::Changes changed = w.Refresh();
    float* box = _changes->GetBoxes() + i * 4;
    // The geometry may have pushed boxes since the wrapper last read it: the array's values are
    // the ones the stubs were sorted by.
    changed.box = changed.box || box[0] != w.GetXBegin() || box[1] != w.GetXEnd() || box[2] != w.GetYBegin() ||
                  box[3] != w.GetYEnd();
    box[0] = w.GetXBegin();
    box[1] = w.GetXEnd();
    box[2] = w.GetYBegin();
    box[3] = w.GetYEnd();
    return changed;
}

TStub TSelectiveSweepCollider::_StubOf(uint64_t key, size_t axis) const
{
    TStub stub = TStub::Create(TStubKey::Wrapper(key), TStubKey::IsBegin(key) ? 1 : 0);
    stub.value = _changes->GetBoxes()[static_cast<size_t>(stub.wrapper) * 4 + axis + TStubKey::End(key)];
    return stub;
}

void TSelectiveSweepCollider::_SortKeysByValue(std::vector<uint64_t>& keys, size_t axis) const
{
    const size_t count = keys.size();
    for (size_t i = 1; i < count; ++i) {
        const uint64_t key = keys[i];
        const TStub stub = _StubOf(key, axis);
        size_t j = i;
        while (j > 0 && TStub::SortsBefore(stub, _StubOf(keys[j - 1], axis))) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = key;
    }
}

const std::vector<TStub>& TSelectiveSweepCollider::_StubView(const std::vector<uint64_t>& keys, size_t axis,
                                                             std::vector<TStub>& view) const
{
    view.clear();
    for (uint64_t key : keys) {
        view.push_back(_StubOf(key, axis));
    }
    return view;
}

void TSelectiveSweepCollider::InternalUpdate()
{
    bool changed = _structureChanged;
    bool regroup = _structureChanged;
    auto refresh = [&](size_t i) {
        const TWrapper::Changes changes = _RefreshWrapper(i);
        changed = changed || changes.box || changes.filter;
        regroup = regroup || changes.filter;
    };
    if (_structureChanged) {
        _changes->Clear();  // every wrapper is read in full; the slots may be out of date
        _changes->Resize(_wrappers.size());
        for (size_t i = 0; i < _wrappers.size(); ++i) {
            refresh(i);
        }
    } else {
        changed = changed || _changes->AnyBoxChanged();
        for (const int slot : _changes->GetFullSlots()) {
            refresh(static_cast<size_t>(slot));
        }
    }
    _changes->Clear();
    _structureChanged = false;
    _unchangedSinceLastSweep = !changed;
    if (!changed) {
        return;  // the stubs hold the same values as when they were last sorted
    }
    if (regroup) {
        // The groups depend only on the wrappers' order, categories and collides-with sets.
        _currentBodies->BeginGrouping();
        _openGroups.resize(_wrappers.size());
        for (size_t i = 0; i < _wrappers.size(); ++i) {
            TWrapper& wrapper = _wrappers[i];
            wrapper.openGroup = _currentBodies->Group(wrapper.collisionCategories, wrapper.collidesWith);
            _openGroups[i] = wrapper.openGroup;
        }
        if (!_currentBodies->EndGrouping()) {
            for (TWrapper& wrapper : _wrappers) {
                wrapper.openGroup = 0;
            }
            std::fill(_openGroups.begin(), _openGroups.end(), 0);
        }
    }
    if (_physicsSimulator != nullptr && _physicsSimulator->_Parallel() &&
        _wrappers.size() >= static_cast<size_t>(TPhysicsSimulator::kParallelGeoms)) {
        _SortAxesInParallel();
    } else {
        _SortAxis(0);
        _SortAxis(2);
    }
    _keysFromScratch = false;
    _beginPositionSumsValid = true;
}

void TSelectiveSweepCollider::_SortAxis(size_t axis)
{
    std::vector<uint64_t>& keys = axis == 0 ? _xOrder : _yOrder;
    TStubKeySorter& sorter = axis == 0 ? *_xSorter : *_ySorter;
    uint64_t& beginPositionSum = axis == 0 ? _xBeginPositionSum : _yBeginPositionSum;
    const TBoxValues valueOf{std::as_const(*_changes).GetBoxes() + axis};
    const bool finite = sorter.Refresh(keys, valueOf);
    _axisFinite[axis / 2] = finite;
    if (finite) {
        sorter.Sort(keys);
        beginPositionSum = sorter.GetBeginPositionSum();
    } else {
        _SortKeysByValue(keys, axis);
        beginPositionSum = TStubKeySorter::BeginPositionSum(keys);
    }
}

void TSelectiveSweepCollider::_SortAxesInParallel()
{
    // Each axis in as many pieces as there are workers (of 512 keys at least), piece p of both
    // axes on the same worker step after step, so that its keys stay in that core's cache. A NaN
    // on an axis leaves its keys as they were: that axis is then sorted here by the float values.
    const size_t keyCount = _xOrder.size();
    const size_t workers = static_cast<size_t>(_physicsSimulator->GetWorkerCount());
    const int pieces = static_cast<int>(std::clamp<size_t>(keyCount / 512, 1, workers));
    const float* boxes = std::as_const(*_changes).GetBoxes();
    std::vector<uint64_t>* keys[2] = {&_xOrder, &_yOrder};
    TStubKeyPieceSorter* sorters[2] = {_xPieceSorter.get(), _yPieceSorter.get()};
    for (TStubKeyPieceSorter* sorter : sorters) {
        sorter->Prepare(keyCount, pieces, _keysFromScratch);
    }
    _pieceFinite.assign(static_cast<size_t>(2 * pieces), 1);
    _physicsSimulator->_ParallelFor(2 * pieces, 1, [&](int begin, int end) {
        for (int task = begin; task < end; ++task) {
            const int axis = task % 2;
            const TBoxValues valueOf{boxes + 2 * axis};
            _pieceFinite[static_cast<size_t>(task)] = sorters[axis]->SortPiece(*keys[axis], task / 2, valueOf) ? 1 : 0;
        }
    });
    for (int axis = 0; axis < 2; ++axis) {
        bool finite = true;
        for (int piece = 0; piece < pieces; ++piece) {
            finite = finite && _pieceFinite[static_cast<size_t>(2 * piece + axis)] != 0;
        }
        _axisFinite[axis] = finite;
        if (finite) {
            sorters[axis]->Join();
        }
    }
    _physicsSimulator->_ParallelFor(2 * pieces, 1, [&](int begin, int end) {
        for (int task = begin; task < end; ++task) {
            if (_axisFinite[task % 2]) {
                sorters[task % 2]->FinishPiece(*keys[task % 2], task / 2);
            }
        }
    });
    if (_axisFinite[0]) {
        _xBeginPositionSum = sorters[0]->TakeSorted(_xOrder);
    } else {
        _SortAxis(0);
    }
    if (_axisFinite[1]) {
        _yBeginPositionSum = sorters[1]->TakeSorted(_yOrder);
    } else {
        _SortAxis(2);
    }
}

bool TSelectiveSweepCollider::_ShouldDoX() const
{
    // With n wrappers, the k-th begin stub (from 0) at position p finds k - (p - k) intervals
    // open, so an axis has n (n - 1) - (sum of the begin positions) candidate pairs: the axis with
    // fewer pairs is the one with the larger sum.
    if (_beginPositionSumsValid) {
        return _yBeginPositionSum < _xBeginPositionSum;
    }
    return TStubKeySorter::BeginPositionSum(_yOrder) < TStubKeySorter::BeginPositionSum(_xOrder);
}

void TSelectiveSweepCollider::_DetectInternal(bool doX)
{
    // The stretches need the keys in order of their values: not with a NaN among them.
    if (_physicsSimulator != nullptr && _physicsSimulator->_Parallel() &&
        _wrappers.size() >= static_cast<size_t>(2 * TPhysicsSimulator::kParallelGeoms) &&
        _axisFinite[doX ? 0 : 1]) {
        _DetectInStretches(doX, 2 * _physicsSimulator->GetWorkerCount());
        return;
    }
    TSweepOpenSet& currentBodies = *_currentBodies;  // read once: the loop calls out to the simulator
    currentBodies.Reset(_wrappers.size());
    _proposedPairs.clear();
    _proposedPairsValid = false;
    const std::vector<uint64_t>& keys = doX ? _xOrder : _yOrder;
    // The extent on the axis not swept, from the box array (the wrappers are touched only for hits).
    const float* boxes = std::as_const(*_changes).GetBoxes();
    const size_t other = doX ? 2 : 0;
    for (const uint64_t key : keys) {
        const int index = TStubKey::Wrapper(key);
        if (!TStubKey::IsBegin(key)) {
            currentBodies.Close(index);  // nothing for a wrapper that never opened
            continue;
        }
        const float* box = boxes + static_cast<size_t>(index) * 4;
        const float minf = box[other];
        const float maxf = box[other + 1];
        const int group = _openGroups[static_cast<size_t>(index)];
        // Every open interval overlaps w on the swept axis; the other axis completes the box
        // test. Candidates come in the order their intervals opened.
        currentBodies.ForEachOverlap(group, minf, maxf, [&](int open) {
            const TWrapper& w = _wrappers[static_cast<size_t>(index)];
            const TWrapper& c = _wrappers[static_cast<size_t>(open)];
            if (TWrapper::Passes(w, c)) {
                _proposedPairs.emplace_back(index, open);
                ProposePair(*_physicsSimulator, *w.geomPtr, *c.geomPtr);
            }
        });
        // A box that is a single point never opens an interval (as TWrapper::shouldAddNode).
        const bool addNode = !(box[1] - box[0] == 0.0f && box[3] - box[2] == 0.0f);
        if (addNode) {
            currentBodies.Open(index, group, minf, maxf);
        }
    }
}

// The sweep above, cut into stretches of the sorted stubs. The intervals open where a stretch
// begins are those that opened before it and end in it or after it, in the order they opened;
// with them opened first (in that order), a stretch's sweep finds exactly the pairs, in exactly
// the order, that the whole sweep finds in that stretch. The stretches find their pairs in
// parallel, each into its own list, and ask the arbiter list (not changed meanwhile) which pairs
// are new; the lists are then joined in stretch order and the new pairs get their arbiters in
// that order, as one sweep hands them out. (One sweep proposes a pair once, so no pair that is
// new at the start becomes known before its turn.)
void TSelectiveSweepCollider::_DetectInStretches(bool doX, int stretchCount)
{
    _proposedPairs.clear();
    _proposedPairsValid = false;
    const std::vector<uint64_t>& keys = doX ? _xOrder : _yOrder;
    const size_t keyCount = keys.size();
    const size_t wrapperCount = _wrappers.size();
    const float* boxes = std::as_const(*_changes).GetBoxes();
    const size_t other = doX ? 2 : 0;
    const TArbiterList& arbiters = _physicsSimulator->_arbiterList;
    const auto opens = [boxes](int index) {
        const float* box = boxes + static_cast<size_t>(index) * 4;
        return !(box[1] - box[0] == 0.0f && box[3] - box[2] == 0.0f);  // see _DetectInternal
    };

    // The stretches' lists keep their room. The pairs gather where the geometries crowd (along
    // the walls, say), so each stretch gets room for all of the last sweep's pairs and crossings:
    // the uneven shares of later steps then fit without allocating.
    size_t lastPairs = 0;
    size_t lastCrossing = 0;
    for (const _Stretch& stretch : _stretches) {
        lastPairs += stretch.pairs.size();
        lastCrossing += stretch.crossing.size();
    }
    // Likewise the stretches' open sets: room for twice the most intervals any of them has held.
    size_t openPeak = 0;
    for (const _Stretch& stretch : _stretches) {
        openPeak = std::max(openPeak, stretch.open.GetPeak());
    }
    _stretches.resize(static_cast<size_t>(stretchCount));
    for (size_t c = 0; c < _stretches.size(); ++c) {
        _Stretch& stretch = _stretches[c];
        stretch.begin = keyCount * c / _stretches.size();
        stretch.end = keyCount * (c + 1) / _stretches.size();
        ReserveAhead(stretch.pairs, lastPairs + 256);
        ReserveAhead(stretch.fresh, lastPairs + 64);
        ReserveAhead(stretch.crossing, lastCrossing + 64);
    }
    // Whether a wrapper's end stub lies at `place` or after it in the sorted keys, from its key
    // alone: the keys are in order of value and end flag (all finite here), so only a tie with the
    // key at `place` needs a look along that run of equal keys.
    const size_t endSlot = doX ? 1 : 3;
    const auto endsAtOrAfter = [&](int index, size_t place) {
        if (place >= keyCount) {
            return false;
        }
        const uint64_t endKey = TStubKey::Make(boxes[static_cast<size_t>(index) * 4 + endSlot], 1,
                                               static_cast<uint32_t>(index));
        const uint64_t rank = endKey >> 31;
        const uint64_t there = keys[place] >> 31;
        if (rank != there) {
            return rank > there;
        }
        for (size_t i = place; i < keyCount && keys[i] >> 31 == rank; ++i) {
            if (keys[i] == endKey) {
                return true;
            }
        }
        return false;  // in the same run, before `place`
    };
    // Both passes read the box of each key's wrapper, scattered over the box array: ask for it
    // a few keys ahead.
    const auto prefetchAhead = [&](size_t i, size_t end) {
        if (i + 16 < end) {
            Prefetch(boxes + static_cast<size_t>(TStubKey::Wrapper(keys[i + 16])) * 4);
        }
    };
    _physicsSimulator->_ParallelFor(stretchCount, 1, [&](int first, int last) {
        for (int c = first; c < last; ++c) {
            _Stretch& stretch = _stretches[static_cast<size_t>(c)];
            stretch.crossing.clear();
            for (size_t i = stretch.begin; i < stretch.end; ++i) {
                prefetchAhead(i, stretch.end);
                const uint64_t key = keys[i];
                const int index = TStubKey::Wrapper(key);
                if (TStubKey::IsBegin(key) && endsAtOrAfter(index, stretch.end) && opens(index)) {
                    stretch.crossing.push_back(index);
                }
            }
        }
    });
    _physicsSimulator->_ParallelFor(stretchCount, 1, [&](int first, int last) {
        for (int c = first; c < last; ++c) {
            _Stretch& stretch = _stretches[static_cast<size_t>(c)];
            stretch.pairs.clear();
            stretch.fresh.clear();
            TSweepOpenSet& open = stretch.open;
            open.CopyGroupingFrom(*_currentBodies);
            open.Restart(wrapperCount);
            open.Reserve(2 * openPeak + 64);
            for (int before = 0; before < c; ++before) {
                for (const int index : _stretches[static_cast<size_t>(before)].crossing) {
                    if (endsAtOrAfter(index, stretch.begin)) {
                        const float* box = boxes + static_cast<size_t>(index) * 4;
                        open.Open(index, _openGroups[static_cast<size_t>(index)], box[other], box[other + 1]);
                    }
                }
            }
            for (size_t i = stretch.begin; i < stretch.end; ++i) {
                prefetchAhead(i, stretch.end);
                const uint64_t key = keys[i];
                const int index = TStubKey::Wrapper(key);
                if (!TStubKey::IsBegin(key)) {
                    open.Close(index);
                    continue;
                }
                const float* box = boxes + static_cast<size_t>(index) * 4;
                const float minf = box[other];
                const float maxf = box[other + 1];
                const int group = _openGroups[static_cast<size_t>(index)];
                open.ForEachOverlap(group, minf, maxf, [&](int candidate) {
                    const TWrapper& w = _wrappers[static_cast<size_t>(index)];
                    const TWrapper& o = _wrappers[static_cast<size_t>(candidate)];
                    if (TWrapper::Passes(w, o)) {
                        if (!arbiters.ContainsPair(w.geomPtr->GetId(), o.geomPtr->GetId())) {
                            stretch.fresh.push_back(static_cast<int>(stretch.pairs.size()));
                        }
                        stretch.pairs.emplace_back(index, candidate);
                    }
                });
                if (opens(index)) {
                    open.Open(index, group, minf, maxf);
                }
            }
        }
    });
    for (const _Stretch& stretch : _stretches) {
        _proposedPairs.insert(_proposedPairs.end(), stretch.pairs.begin(), stretch.pairs.end());
        for (const int fresh : stretch.fresh) {
            const auto [w, o] = stretch.pairs[static_cast<size_t>(fresh)];
            ProposePair(*_physicsSimulator, *_wrappers[static_cast<size_t>(w)].geomPtr,
                        *_wrappers[static_cast<size_t>(o)].geomPtr);
        }
    }
}

}  // namespace velmoor

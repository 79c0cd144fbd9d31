#include "engine/collision/TSelectiveSweepCollider.h"

#include <algorithm>
#include <utility>

#include "engine/collision/internal/TStub.h"
#include "engine/collision/internal/TStubKey.h"
#include "engine/collision/internal/TStubKeySorter.h"
#include "engine/collision/internal/TSweepOpenSet.h"
#include "engine/collision/internal/TWrapper.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/internal/TGeomChangeQueue.h"
#include "engine/math/TEngineError.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

TSelectiveSweepCollider::TSelectiveSweepCollider(Passkey)
    : _xSorter(std::make_unique<TStubKeySorter>()),
      _ySorter(std::make_unique<TStubKeySorter>()),
      _currentBodies(std::make_unique<TSweepOpenSet>()),
      _changes(std::make_unique<TGeomChangeQueue>())
{
}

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
    for (const size_t axis : {size_t{0}, size_t{2}}) {
        std::vector<uint64_t>& keys = axis == 0 ? _xOrder : _yOrder;
        TStubKeySorter& sorter = axis == 0 ? *_xSorter : *_ySorter;
        uint64_t& beginPositionSum = axis == 0 ? _xBeginPositionSum : _yBeginPositionSum;
        const float* boxes = _changes->GetBoxes() + axis;
        const auto valueOf = [boxes](uint32_t wrapper, uint32_t end) {
            return boxes[static_cast<size_t>(wrapper) * 4 + end];
        };
        if (sorter.Refresh(keys, valueOf)) {
            sorter.Sort(keys);
            beginPositionSum = sorter.GetBeginPositionSum();
        } else {
            _SortKeysByValue(keys, axis);
            beginPositionSum = TStubKeySorter::BeginPositionSum(keys);
        }
    }
    _beginPositionSumsValid = true;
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

}  // namespace velmoor

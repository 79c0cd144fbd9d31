#include "engine/collision/TSelectiveSweepCollider.h"

#include <algorithm>

#include "engine/dynamics/TGeom.h"
#include "engine/math/TEngineError.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

std::shared_ptr<TSelectiveSweepCollider> TSelectiveSweepCollider::Create(TPhysicsSimulator* simulator)
{
    auto collider = std::make_shared<TSelectiveSweepCollider>(Passkey());
    collider->_physicsSimulator = simulator;
    return collider;
}

bool TSelectiveSweepCollider::WrapperIsRemoved(const TWrapper& wrapper) { return wrapper.geomPtr->isRemoved != 0; }

void TSelectiveSweepCollider::ProcessRemovedGeoms()
{
    // New index of every wrapper that stays; -1 for a removed one.
    std::vector<int> newIndex(_wrappers.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < _wrappers.size(); ++i) {
        if (!WrapperIsRemoved(_wrappers[i])) {
            newIndex[i] = static_cast<int>(kept);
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
    for (auto* stubs : {&_xStubArray, &_yStubArray}) {
        std::erase_if(*stubs, [&](const TStub& stub) { return newIndex[static_cast<size_t>(stub.wrapper)] < 0; });
        for (TStub& stub : *stubs) {
            stub.wrapper = newIndex[static_cast<size_t>(stub.wrapper)];
        }
    }
    _currentBodies.Reset(_wrappers.size());
}

void TSelectiveSweepCollider::Add(const std::shared_ptr<TGeom>& geom)
{
    const int index = static_cast<int>(_wrappers.size());
    _wrappers.push_back(TWrapper::Create(geom));
    _structureChanged = true;
    _xStubArray.push_back(TStub::Create(index, 1));
    _xStubArray.push_back(TStub::Create(index, 0));
    _yStubArray.push_back(TStub::Create(index, 1));
    _yStubArray.push_back(TStub::Create(index, 0));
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
    _wrappers.clear();
    _xStubArray.clear();
    _yStubArray.clear();
    _currentBodies.Reset(0);
    _proposedPairs.clear();
    _proposedPairsValid = false;
    _structureChanged = true;
}

void TSelectiveSweepCollider::_SortStubs(std::vector<TStub>& stubs)
{
    // Insertion sort: the order of the previous step is nearly right, and it keeps equal stubs in
    // the order they had.
    const size_t count = stubs.size();
    for (size_t i = 1; i < count; ++i) {
        if (!TStub::SortsBefore(stubs[i], stubs[i - 1])) {
            continue;
        }
        TStub key = stubs[i];
        size_t j = i;
        while (j > 0 && TStub::SortsBefore(key, stubs[j - 1])) {
            stubs[j] = stubs[j - 1];
            --j;
        }
        stubs[j] = key;
    }
}

void TSelectiveSweepCollider::InternalUpdate()
{
    bool changed = _structureChanged;
    for (TWrapper& wrapper : _wrappers) {
        changed = wrapper.Update() || changed;
    }
    _structureChanged = false;
    _unchangedSinceLastSweep = !changed;
    if (!changed) {
        return;  // the stubs hold the same values as when they were last sorted
    }
    _currentBodies.BeginGrouping();
    for (TWrapper& wrapper : _wrappers) {
        wrapper.openGroup = _currentBodies.Group(wrapper.collisionCategories, wrapper.collidesWith);
    }
    if (!_currentBodies.EndGrouping()) {
        for (TWrapper& wrapper : _wrappers) {
            wrapper.openGroup = 0;
        }
    }
    for (TStub& stub : _xStubArray) {
        const TWrapper& w = _wrappers[static_cast<size_t>(stub.wrapper)];
        stub.value = stub.begin ? w.GetXBegin() : w.GetXEnd();
    }
    for (TStub& stub : _yStubArray) {
        const TWrapper& w = _wrappers[static_cast<size_t>(stub.wrapper)];
        stub.value = stub.begin ? w.GetYBegin() : w.GetYEnd();
    }
    _SortStubs(_xStubArray);
    _SortStubs(_yStubArray);
}

bool TSelectiveSweepCollider::_ShouldDoX() const
{
    long long xOpen = 0, xPairs = 0, yOpen = 0, yPairs = 0;
    const size_t count = _xStubArray.size();
    for (size_t i = 0; i < count; ++i) {
        if (_xStubArray[i].begin) {
            xPairs += xOpen;
            ++xOpen;
        } else {
            --xOpen;
        }
        if (_yStubArray[i].begin) {
            yPairs += yOpen;
            ++yOpen;
        } else {
            --yOpen;
        }
    }
    return xPairs < yPairs;
}

void TSelectiveSweepCollider::_DetectInternal(bool doX)
{
    _currentBodies.Reset(_wrappers.size());
    _proposedPairs.clear();
    _proposedPairsValid = false;
    const std::vector<TStub>& stubs = doX ? _xStubArray : _yStubArray;
    for (const TStub& stub : stubs) {
        TWrapper& w = _wrappers[static_cast<size_t>(stub.wrapper)];
        if (!stub.begin) {
            if (w.shouldAddNode) {
                _currentBodies.Close(stub.wrapper);
            }
            continue;
        }
        if (doX) {
            w.SetY();
        } else {
            w.SetX();
        }
        // Every open interval overlaps w on the swept axis; the other axis completes the box
        // test. Candidates come in the order their intervals opened.
        _currentBodies.ForEachOverlap(w.openGroup, w.minf, w.maxf, [&](int open) {
            const TWrapper& c = _wrappers[static_cast<size_t>(open)];
            if (TWrapper::Passes(w, c)) {
                _proposedPairs.emplace_back(stub.wrapper, open);
                ProposePair(*_physicsSimulator, *w.geomPtr, *c.geomPtr);
            }
        });
        if (w.shouldAddNode) {
            _currentBodies.Open(stub.wrapper, w.openGroup, w.minf, w.maxf);
        }
    }
}

}  // namespace velmoor

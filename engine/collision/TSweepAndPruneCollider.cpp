/*
 * Finds the geometry pairs whose slightly widened boxes overlap and proposes them to the
 * simulator. A geometry has one interval per axis, at the same index in both info lists, and the
 * extent lists hold the interval ends, which refer back by that index. A regular step refreshes
 * the values, repairs both orders and handles new candidates before proposing, while a removal or
 * a forced rebuild starts the pairs over and sweeps both axes. The intervals hold plain pointers,
 * so removed geometries must be processed before they are freed.
 */
#include "engine/collision/TSweepAndPruneCollider.h"

#include <algorithm>

#include "engine/collision/internal/TCollisionPairDictionary.h"
#include "engine/collision/internal/TExtentInfoList.h"
#include "engine/collision/internal/TExtentList.h"
#include "engine/dynamics/TGeom.h"
#include "engine/geometry/TAABB.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

namespace {

// Both boxes of a test grow, so a gap of up to about twice the margin still counts: a right edge
// at 10 and a left edge at 10.015 become 10.01 and 10.005.
TAABB Widened(const TAABB& box)
{
    const float margin = TSweepAndPruneCollider::Margin;
    const Vector2 min = box.GetMin();
    const Vector2 max = box.GetMax();
    return TAABB::Create(Vector2(min.X - margin, min.Y - margin), Vector2(max.X + margin, max.Y + margin));
}

}  // namespace

TSweepAndPruneCollider::TSweepAndPruneCollider(Passkey) : _collisionPairs(std::make_unique<TCollisionPairDictionary>()) {}

// Defaulted here because the unique_ptr members need the complete list and dictionary types, which
// the header only declares.
TSweepAndPruneCollider::~TSweepAndPruneCollider() = default;

std::shared_ptr<TSweepAndPruneCollider> TSweepAndPruneCollider::Create(TPhysicsSimulator* simulator)
{
    auto collider = std::make_shared<TSweepAndPruneCollider>(Passkey());
    TSweepAndPruneCollider* owner = collider.get();
    owner->_physics = simulator;
    // The info lists come first, since each extent list is given a pointer to the one for its
    // axis.
    owner->_xInfoList = std::make_unique<TExtentInfoList>(TExtentInfoList::Create(owner));
    owner->_yInfoList = std::make_unique<TExtentInfoList>(TExtentInfoList::Create(owner));
    owner->_xExtentList = std::make_unique<TExtentList>(TExtentList::Create(owner, owner->_xInfoList.get()));
    owner->_yExtentList = std::make_unique<TExtentList>(TExtentList::Create(owner, owner->_yInfoList.get()));
    return collider;
}

bool TSweepAndPruneCollider::DoCollision(const TGeom& geomA, const TGeom& geomB)
{
    if (!PassesPairFilter(geomA, geomB, true)) {
        return false;
    }
    return TAABB::Intersect(Widened(geomA.GetAABB()), Widened(geomB.GetAABB()));
}

void TSweepAndPruneCollider::Add(const std::shared_ptr<TGeom>& geom)
{
    // The values are the bare box; the next update widens them.
    const TAABB& box = geom->GetAABB();
    // The interval must be in its list before its ends are inserted, because they find it by
    // index, here the last one.
    _xInfoList->Add(TExtentInfo::Create(geom, box.GetMin().X, box.GetMax().X));
    _xExtentList->IncrementalInsertExtent(_xInfoList->Count() - 1);
    _yInfoList->Add(TExtentInfo::Create(geom, box.GetMin().Y, box.GetMax().Y));
    _yExtentList->IncrementalInsertExtent(_yInfoList->Count() - 1);
}

// Relies on index i meaning the same geometry on both axes: the box is read through the x interval
// alone and written to both.
void TSweepAndPruneCollider::UpdateExtentValues()
{
    const int count = _xInfoList->Count();
    for (int i = 0; i < count; ++i) {
        TExtentInfo& x = (*_xInfoList)[i];
        TExtentInfo& y = (*_yInfoList)[i];
        const TAABB& box = x._geom->GetAABB();
        x._min = box.GetMin().X - Margin;
        x._max = box.GetMax().X + Margin;
        y._min = box.GetMin().Y - Margin;
        y._max = box.GetMax().Y + Margin;
    }
    _xExtentList->_RefreshValues();
    _yExtentList->_RefreshValues();
}

void TSweepAndPruneCollider::HandleCollisions()
{
    TPhysicsSimulator& simulator = *_physics;
    for (const TCollisionPair& pair : _collisionPairs->Keys()) {
        ProposePair(simulator, *pair.geom1, *pair.geom2);
    }
}

void TSweepAndPruneCollider::Update()
{
    UpdateExtentValues();
    _xExtentList->IncrementalSort();
    _yExtentList->IncrementalSort();
    _xInfoList->MoveUnderConsiderationToOverlaps();
    _yInfoList->MoveUnderConsiderationToOverlaps();
    HandleCollisions();
}

void TSweepAndPruneCollider::Run()
{
    Update();
}

// Needs sorted ends and emptied overlap lists. An interval that opens records those already open,
// so an overlap is listed once, with the later opener. With A = [0, 5] and B = [3, 8], B lists A,
// and the pair is tested on both axes when B closes at 8.
void TSweepAndPruneCollider::_SweepForOverlaps(TExtentList& extents, TExtentInfoList& infos)
{
    TOverlapStore& store = infos._store;
    _open.clear();
    for (const TExtent& extent : extents._list) {
        TExtentInfo& info = infos[extent._info];
        TGeom* geom = info._geom;
        if (extent._isMin) {
            for (TGeom* open : _open) {
                store.PushBack(info._overlaps, open);
            }
            _open.push_back(geom);
        } else {
            auto it = std::find(_open.begin(), _open.end(), geom);
            if (it != _open.end()) {
                _open.erase(it);
            }
            for (int node = TOverlapStore::First(info._overlaps); node >= 0; node = store.Next(node)) {
                TGeom* other = store.Geom(node);
                if (DoCollision(*geom, *other)) {
                    _collisionPairs->AddPair(*geom, *other);
                }
            }
        }
    }
    _open.clear();
}

void TSweepAndPruneCollider::ForceNonIncrementalUpdate()
{
    UpdateExtentValues();
    // The sweeps only add pairs and overlaps, so stale ones have to go first.
    _collisionPairs->Clear();
    _xInfoList->ClearOverlapLists();
    _yInfoList->ClearOverlapLists();
    _xExtentList->Sort();
    _yExtentList->Sort();
    _SweepForOverlaps(*_xExtentList, *_xInfoList);
    _SweepForOverlaps(*_yExtentList, *_yInfoList);
    HandleCollisions();
}

void TSweepAndPruneCollider::_RemoveInfosOfRemovedGeoms(TExtentList& extents, TExtentInfoList& infos)
{
    std::vector<TExtentInfo>& list = infos._list;
    // Maps old indices to new, -1 for removed: with the middle one of three gone it reads 0, -1,
    // 1.
    _newIndex.assign(list.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]._geom->isRemoved == 0) {
            _newIndex[i] = static_cast<int>(kept);
            if (kept != i) {
                list[kept] = std::move(list[i]);
            }
            ++kept;
        }
    }
    if (kept == list.size()) {
        return;
    }
    list.resize(kept);
    // Ends are dropped while they still carry old indices, then renumbered. The survivors keep
    // their sorted order.
    std::erase_if(extents._list,
                  [this](const TExtent& extent) { return _newIndex[static_cast<size_t>(extent._info)] < 0; });
    for (TExtent& extent : extents._list) {
        extent._info = _newIndex[static_cast<size_t>(extent._info)];
    }
}

// Both axes drop the same geometries in the same order, which keeps their indices matched.
void TSweepAndPruneCollider::ProcessRemovedGeoms()
{
    _RemoveInfosOfRemovedGeoms(*_xExtentList, *_xInfoList);
    _RemoveInfosOfRemovedGeoms(*_yExtentList, *_yInfoList);
    // The rebuild also forgets every pair and candidate that mentioned a removed geometry.
    ForceNonIncrementalUpdate();
}

}  // namespace velmoor

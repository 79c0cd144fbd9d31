#pragma once

#include <memory>
#include <string>

#include "engine/collision/TContactList.h"
#include "engine/collision/TPairIndex.h"
#include "engine/geometry/TFeature.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;
class TPhysicsSimulator;

// Everything the engine knows about one pair of geometries whose boxes overlap: the pair, its
// combined friction and its contacts, which a warm-started sequential impulse solver resolves.
// Geometry A is always the one with the smaller id. The arbiter borrows its geometries: the
// simulator drops an arbiter before it lets one of its geometries go.
class TArbiter : public TObject {
public:
    // Room for the default number of contacts is made with the arbiter, when the pool grows.
    TArbiter() { _InitializeContactLists(10); }
    TArbiter(const TArbiter&) = delete;
    TArbiter& operator=(const TArbiter&) = delete;

    TGeom* GetGeomA() const { return geometryA; }
    void SetGeomA(TGeom* geom) { geometryA = geom; }
    TGeom* GetGeomB() const { return geometryB; }
    void SetGeomB(TGeom* geom) { geometryB = geom; }
    static std::shared_ptr<TArbiter> CreateArbiter(TGeom* geom1, TGeom* geom2, TPhysicsSimulator* simulator);
    void ConstructArbiter(TGeom* geom1, TGeom* geom2, TPhysicsSimulator* simulator);
    void _InitializeContactLists(int maxContactsToDetect);
    int GetContactCount() const { return _contactlist.Count(); }
    TContactList& GetContactList() { return _contactlist; }
    const TContactList& GetContactList() const { return _contactlist; }
    void Reset();
    void PreStepImpulse(float inverseDt);
    void ApplyImpulse();
    void Collide();
    void _Collide(TGeom& geomA, TGeom& geomB, TContactList& contactList);
    // 0 for an arbiter of the very same pair, -1 otherwise.
    int Compare(const TObject& other) const override;
    std::string ToString() const override { return "TArbiter"; }

    // Hands every contact this arbiter holds back to the contact pool.
    void ReleaseContacts(TContactPool& pool);

    TGeom* geometryA = nullptr;
    TGeom* geometryB = nullptr;
    TPhysicsSimulator* _physicsSimulator = nullptr;
    float _frictionCoefficientCombined = 0.0f;
    TContactList _contactlist;
    TContactList _newContactList;
    TContactList _mergedContactList;

private:
    TFeature _feature;
    TContactId _contactIdTemp = TContactId::Create(2, 0, 1);
};

// The arbiters in force, with an index of their pairs so that looking a pair up is not a walk of
// the list. The list keeps the order arbiters were added in.
class TArbiterList : public TObject {
public:
    int Count() const { return static_cast<int>(_list.size()); }
    int IsEmpty() const { return _list.empty() ? 1 : 0; }
    void Clear();
    void Add(std::shared_ptr<TArbiter> arbiter);
    // Whether an arbiter of the same pair is in the list (the arbiter's Compare, by index).
    int Contains(const TArbiter& arbiter) const;
    bool ContainsPair(int idA, int idB) const { return _pairs.Contains(TPairIndex::Key(idA, idB)); }
    const std::shared_ptr<TArbiter>& AtIndex(int i) const { return _list.at(static_cast<size_t>(i)); }
    TArbiter& operator[](int i) const { return *_list[static_cast<size_t>(i)]; }
    // Removes every arbiter without contacts, returns it to the pool and tells its first
    // geometry that the pair has parted.
    void RemoveContactCountEqualsZero(class TArbiterPool& pool);
    static bool ContactCountEqualsZero(const TArbiter& arbiter) { return arbiter.GetContactCount() == 0; }
    // Removes every arbiter one of whose geometries is geom; their contacts go back to the contact
    // pool and the arbiters to the arbiter pool.
    void RemoveArbitersOf(const TGeom* geom, TArbiterPool& arbiterPool, TContactPool& contactPool);

    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

    std::vector<std::shared_ptr<TArbiter>> _list;

private:
    static uint64_t _KeyOf(const TArbiter& arbiter);
    TPairIndex _pairs;
};

class TArbiterPool : public TPool<std::shared_ptr<TArbiter>> {
public:
    static std::unique_ptr<TArbiterPool> Create(int size)
    {
        auto pool = std::make_unique<TArbiterPool>();
        pool->InitPool(size);
        return pool;
    }

protected:
    std::shared_ptr<TArbiter> _CreatePoolItem() override { return std::make_shared<TArbiter>(); }
};

}  // namespace velmoor

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/collision/TContactList.h"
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
    TPhysicsSimulator* GetPhysicsSimulator() const { return _physicsSimulator; }
    // The pair's friction coefficient, combined as the simulator's friction type says.
    float GetFrictionCoefficientCombined() const { return _frictionCoefficientCombined; }
    int GetContactCount() const { return _contactlist.Count(); }
    TContactList& GetContactList() { return _contactlist; }
    const TContactList& GetContactList() const { return _contactlist; }
    void Reset();
    void PreStepImpulse(float inverseDt);
    void ApplyImpulse();
    void Collide();
    /// A vertex of one geometry inside the other, as FindContacts finds it.
    struct THit {
        Vector2 vertex;
        Vector2 normal;
        float distance = 0.0f;
        int vertexNumber = 0;
    };
    /// The first half of Collide: searches the pair's contacts, writes at most `room` of them to
    /// `hits` and returns how many. It changes nothing (with cacheInverse false not even the
    /// geometries' cached inverse matrices), so the arbiters of a step may search in parallel.
    int FindContacts(bool cacheInverse, THit* hits, int room) const;
    /// The second half: contacts from the pool for the hits, sorted and cut to the limit, shown to
    /// the collision listeners, merged with the last step's for the warm start. On the stepping
    /// thread, in list order. Returns whether a collision listener was told.
    bool TakeContacts(const THit* hits, int count);
    // 0 for an arbiter of the very same pair, -1 otherwise.
    int Compare(const TObject& other) const override;
    std::string ToString() const override { return "TArbiter"; }

    // Hands every contact this arbiter holds back to the contact pool.
    void ReleaseContacts(TContactPool& pool);

    TGeom* geometryA = nullptr;
    TGeom* geometryB = nullptr;

private:
    // One solver pass over the contacts of a pair: normal, bias and friction impulses.
    template <typename Body>
    static void _SolveContacts(TContactList& contacts, const Vector2& positionA, const Vector2& positionB,
                               Body& bodyA, Body& bodyB, float friction);

    void _InitializeContactLists(int maxContactsToDetect);
    std::vector<THit> _hits;  // Collide's room for FindContacts
    TPhysicsSimulator* _physicsSimulator = nullptr;
    float _frictionCoefficientCombined = 0.0f;
    TContactList _contactlist;
    TContactList _newContactList;
    TContactList _mergedContactList;

    TContactId _contactIdTemp = TContactId::Create(2, 0, 1);
};

}  // namespace velmoor

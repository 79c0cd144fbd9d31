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

/// Everything the engine knows about one pair of geometries whose boxes overlap: the pair, its
/// combined friction and its contacts, which a warm-started sequential impulse solver resolves.
/// Geometry A is always the one with the smaller id. The arbiter borrows its geometries: the
/// simulator drops an arbiter before it lets one of its geometries go.
class TArbiter : public TObject {
public:
    // Room for the default number of contacts is made with the arbiter, when the pool grows.
    TArbiter() { _InitializeContactLists(10); }
    TArbiter(const TArbiter&) = delete;
    TArbiter& operator=(const TArbiter&) = delete;

    /// Geometry A of the pair, the one with the smaller id.
    TGeom* GetGeomA() const { return geometryA; }
    /// Sets geometry A.
    void SetGeomA(TGeom* geom) { geometryA = geom; }
    /// Geometry B of the pair, the one with the larger id.
    TGeom* GetGeomB() const { return geometryB; }
    /// Sets geometry B.
    void SetGeomB(TGeom* geom) { geometryB = geom; }
    /// A new arbiter for the pair (ConstructArbiter on a fresh object).
    static std::shared_ptr<TArbiter> CreateArbiter(TGeom* geom1, TGeom* geom2, TPhysicsSimulator* simulator);
    /// Makes this arbiter the one of the pair: orders them by id and combines their friction as the simulator says.
    void ConstructArbiter(TGeom* geom1, TGeom* geom2, TPhysicsSimulator* simulator);
    /// The simulator the arbiter works for.
    TPhysicsSimulator* GetPhysicsSimulator() const { return _physicsSimulator; }
    /// The pair's friction coefficient, combined as the simulator's friction type says.
    float GetFrictionCoefficientCombined() const { return _frictionCoefficientCombined; }
    /// The number of contacts kept this step.
    int GetContactCount() const { return _contactlist.Count(); }
    /// The contacts kept this step, deepest first.
    TContactList& GetContactList() { return _contactlist; }
    /// The contacts kept this step (read-only).
    const TContactList& GetContactList() const { return _contactlist; }
    /// Forgets the pair and the contacts (an arbiter going back to its pool).
    void Reset();
    /// Prepares the contacts for this step's iterations (effective masses, bias, bounce, warm start); nothing for a pair without collision response.
    void PreStepImpulse(float inverseDt);
    /// One solver iteration over the contacts: normal, bias and friction impulses.
    void ApplyImpulse();
    /// The narrow phase for the pair: finds this step's contacts, keeps the impulses of contacts found again and tells the collision listeners.
    void Collide();
    /// A vertex of one geometry inside the other, as FindContacts finds it.
    struct THit {
        /// The vertex, in world coordinates (pixels).
        Vector2 vertex;
        /// The outward normal there, in world coordinates, pointing from A to B.
        Vector2 normal;
        /// Its signed distance from the other geometry's outline (negative: inside), pixels.
        float distance = 0.0f;
        /// The vertex's number in the pass (A's vertices first, then B's), which the contact id holds.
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
    /// 0 for an arbiter of the very same pair, -1 otherwise.
    int Compare(const TObject& other) const override;
    /// "TArbiter".
    std::string ToString() const override { return "TArbiter"; }

    /// Hands every contact this arbiter holds back to the contact pool.
    void ReleaseContacts(TContactPool& pool);

    /// Geometry A (the smaller id); borrowed, not owned.
    TGeom* geometryA = nullptr;
    /// Geometry B (the larger id); borrowed, not owned.
    TGeom* geometryB = nullptr;

private:
    // One solver pass over the contacts of a pair: normal, bias and friction impulses.
    template <typename Body>
    static void _SolveContacts(TContactList& contacts, const Vector2& positionA, const Vector2& positionB,
                               Body& bodyA, Body& bodyB, float friction);

    void _InitializeContactLists(int maxContactsToDetect);
    // TakeContacts for a pair whose geometries have no collision listener, with at most
    // kQuietRoom hits: the same list, impulses and pool count, with less traffic.
    static constexpr int kQuietRoom = 16;
    void _TakeContactsQuietly(const THit* hits, int count, int maxResolve, TContactPool& pool);
    std::vector<THit> _hits;  // Collide's room for FindContacts
    TPhysicsSimulator* _physicsSimulator = nullptr;
    float _frictionCoefficientCombined = 0.0f;
    TContactList _contactlist;
    TContactList _newContactList;

    TContactId _contactIdTemp = TContactId::Create(2, 0, 1);
};

}  // namespace velmoor

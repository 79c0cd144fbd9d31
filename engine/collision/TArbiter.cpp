#include "engine/collision/TArbiter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "engine/collision/FrictionType.h"
#include "engine/collision/internal/TContactImpulse.h"
#include "engine/collision/internal/TSolverBody.h"
#include "engine/collision/internal/TContactPool.h"
#include "engine/collision/internal/TVertexBoxFilter.h"
#include "engine/dynamics/TGeom.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

std::shared_ptr<TArbiter> TArbiter::CreateArbiter(TGeom* geom1, TGeom* geom2, TPhysicsSimulator* simulator)
{
    auto arbiter = std::make_shared<TArbiter>();
    arbiter->ConstructArbiter(geom1, geom2, simulator);
    return arbiter;
}

// Sets up a new or a recycled arbiter. Ordering by id makes the arguments (7, 3) and (3, 7) give
// the same pair, with geometry 3 as A, so neither Compare nor the numbering of contacts depends on
// the order of the arguments.
void TArbiter::ConstructArbiter(TGeom* geom1, TGeom* geom2, TPhysicsSimulator* simulator)
{
    _physicsSimulator = simulator;
    if (geom1->GetId() < geom2->GetId()) {
        geometryA = geom1;
        geometryB = geom2;
    } else {
        geometryA = geom2;
        geometryB = geom1;
    }
    // The coefficients are read only here: a later change to a geometry's friction does not reach
    // this arbiter until it is constructed again.
    const float fa = geometryA->GetFrictionCoefficient();
    const float fb = geometryB->GetFrictionCoefficient();
    if (simulator->GetFrictionType() == FrictionType::Minimum) {
        // With coefficients 0.2 and 0.6, Minimum gives 0.2 and any other friction type gives the
        // average, 0.4.
        _frictionCoefficientCombined = fa < fb ? fa : fb;
    } else {
        _frictionCoefficientCombined = (fa + fb) / 2.0f;
    }
    _InitializeContactLists(simulator->GetMaxContactsToDetect());
}

void TArbiter::_InitializeContactLists(int maxContactsToDetect)
{
    // The lists exist with the arbiter; they are given room for every contact the pair may
    // produce, so a recycled arbiter never grows them during a step.
    const size_t room = static_cast<size_t>(maxContactsToDetect > 0 ? maxContactsToDetect : 0);
    for (TContactList* list : {&_contactlist, &_newContactList}) {
        list->Reserve(room);
    }
    if (_hits.size() < room) {
        _hits.resize(room);
    }
}

void TArbiter::Reset()
{
    geometryA = nullptr;
    geometryB = nullptr;
    _contactlist.Clear();
    _newContactList.Clear();
}

void TArbiter::ReleaseContacts(TContactPool& pool)
{
    _contactlist.FreeAll(pool);
    _newContactList.FreeAll(pool);
}

void TArbiter::PreStepImpulse(float inverseDt)
{
    // Collide makes no such check: a pair with the response turned off still gets contacts and
    // reports them to its listeners, but is not pushed apart.
    if (geometryA->GetcollisionResponseEnabled() == 0 || geometryB->GetcollisionResponseEnabled() == 0) {
        return;
    }
    TBody& bodyA = *geometryA->GetBody();
    TBody& bodyB = *geometryB->GetBody();
    const float mA = bodyA.GetInverseMass();
    const float mB = bodyB.GetInverseMass();
    const float iA = bodyA.GetInverseMomentOfInertia();
    const float iB = bodyB.GetInverseMomentOfInertia();
    const float allowedPenetration = _physicsSimulator->GetAllowedPenetration();
    const float biasFactor = _physicsSimulator->GetBiasFactor();
    const float restitution = (geometryA->GetRestitutionCoefficient() + geometryB->GetRestitutionCoefficient()) * 0.5f;

    for (TContact* contact : _contactlist) {
        TContact& c = *contact;
        Vector2 r1, r2;
        Vector2::SubtractVectorsRef(c.Position, bodyA.GetPosition(), r1);
        Vector2::SubtractVectorsRef(c.Position, bodyB.GetPosition(), r2);
        const TContactImpulse::TPrepared prepared =
            TContactImpulse::Prepare(c.Normal, r1, r2, mA, mB, iA, iB, c.Seperation, allowedPenetration, biasFactor,
                                     inverseDt, restitution, c._normalImpulse, c._tangentImpulse, bodyA, bodyB);
        c._massNormal = prepared.massNormal;
        c._massTangent = prepared.massTangent;
        c._normalVelocityBias = prepared.normalVelocityBias;
        c._bounceVelocity = prepared.bounceVelocity;
        // The bias impulse starts from zero at every step, unlike the normal and tangent impulses,
        // which Collide carries over.
        c._normalImpulseBias = 0.0f;
    }
}

// One solver pass over the contacts of a pair.
template <typename Body>
void TArbiter::_SolveContacts(TContactList& contacts, const Vector2& positionA, const Vector2& positionB, Body& bodyA,
                   Body& bodyB, float friction)
{
    for (TContact* contact : contacts) {
        TContact& c = *contact;
        Vector2::SubtractVectorsRef(c.Position, positionA, c._r1);
        Vector2::SubtractVectorsRef(c.Position, positionB, c._r2);
        // These values were stored by PreStepImpulse and stay the same from pass to pass; only the
        // offsets are taken anew from the current positions.
        const TContactImpulse::TPrepared prepared{c._massNormal, c._massTangent, c._normalVelocityBias,
                                                  c._bounceVelocity};
        TContactImpulse::Solve(c.Normal, c._r1, c._r2, prepared, friction, c._normalImpulse, c._normalImpulseBias,
                               c._tangentImpulse, bodyA, bodyB);
    }
}

void TArbiter::ApplyImpulse()
{
    if (geometryA->GetcollisionResponseEnabled() == 0 || geometryB->GetcollisionResponseEnabled() == 0) {
        return;
    }
    TBody& bodyA = *geometryA->GetBody();
    TBody& bodyB = *geometryB->GetBody();
    // This case has to be split off before the solver bodies are made: with two of them for one
    // body, the second StoreTo would write over the result of the first.
    if (&bodyA == &bodyB) {
        // Two geometries of one body: every impulse lands on the same state.
        _SolveContacts(_contactlist, bodyA.GetPosition(), bodyB.GetPosition(), bodyA, bodyB, _frictionCoefficientCombined);
        return;
    }
    TSolverBody a(bodyA);
    TSolverBody b(bodyB);
    _SolveContacts(_contactlist, bodyA.GetPosition(), bodyB.GetPosition(), a, b, _frictionCoefficientCombined);
    a.StoreTo(bodyA);
    b.StoreTo(bodyB);
}

void TArbiter::Collide()
{
    const size_t room = static_cast<size_t>(std::max(0, _physicsSimulator->GetMaxContactsToDetect()));
    if (_hits.size() < room) {
        _hits.resize(room);  // the limit was raised after this arbiter was made
    }
    const int count = FindContacts(true, _hits.data(), static_cast<int>(room));
    TakeContacts(_hits.data(), count);
}

namespace {

// One pass of FindContacts with found < maxDetect: the vertices against the grid, whose outward
// normals are turned round with flipNormal, numbered from firstNumber on; returns the new count.
// It stops once the count reaches maxDetect.
int SearchVertices(const TGrid& grid, const TMatrix& toLocal, const TGeom& gridGeom, bool flipNormal,
                   const Vector2* vertices, size_t count, int firstNumber, TArbiter::THit* hits, int found,
                   int maxDetect)
{
    // Vertices outside the grid's box, four at a time, are only counted: the lookup would find
    // nothing there. The filter hands back the four in the grid's frame for the lookups of the
    // others (the last ones are padded with copies of the last vertex).
    const TVertexBoxFilter filter(toLocal, grid.GetAABB());
    const float sign = flipNormal ? -1.0f : 1.0f;
    Vector2 local[4];
    Vector2 padded[4];
    for (size_t i = 0; i < count; i += 4) {
        uint32_t mask = 0;
        if (count - i >= 4) {
            mask = filter.FourInBox(vertices + i, toLocal, local);
        } else {
            for (size_t k = 0; k < 4; ++k) {
                padded[k] = vertices[k < count - i ? i + k : count - 1];
            }
            mask = filter.FourInBox(padded, toLocal, local) & ((1u << (count - i)) - 1u);
        }
        for (; mask != 0; mask &= mask - 1) {
            const int lane = std::countr_zero(mask);
            Vector2 normal;
            float distance;
            const bool inside = TVertexBoxFilter::kExact ? grid.LookupInBox(local[lane], normal, distance)
                                                         : grid.Lookup(local[lane], normal, distance);
            if (!inside || !(distance < 0.0f)) {
                continue;
            }
            Vector2 world;
            gridGeom.TransformNormalToWorld(normal, world);
            // Both finite (x - x is 0 for a finite x, NaN for an infinite or NaN one): a cell with
            // four equal samples has no gradient, hence no direction to push.
            if (!((world.X - world.X) + (world.Y - world.Y) == 0.0f)) {
                continue;
            }
            hits[found++] = TArbiter::THit{vertices[i + static_cast<size_t>(lane)],
                                           Vector2(world.X * sign, world.Y * sign), distance,
                                           firstNumber + static_cast<int>(i) + lane};
            if (found == maxDetect) {
                return found;
            }
        }
    }
    return found;
}

}  // namespace

int TArbiter::FindContacts(bool cacheInverse, THit* hits, int room) const
{
    if (geometryA->GetBody()->IsStatic() && geometryB->GetBody()->IsStatic()) {
        // Neither body can move any more (the static flag may change at any time; the broad
        // phase's filter only keeps such pairs from starting): no contacts, so the pair parts
        // this step with its exit notice, instead of solving with a normal mass of 1/0.
        return 0;
    }
    const int maxDetect = std::min(room, std::max(0, _physicsSimulator->GetMaxContactsToDetect()));
    int found = 0;
    int vertexNumber = -1;

    // One pass: the vertices of `vertexGeom` against the grid of `gridGeom`. The grid's outward
    // normal points from A to B when A holds the grid, so B's grid normals are turned round.
    auto testVertices = [&](const TGeom& gridGeom, const TGeom& vertexGeom, bool flipNormal) {
        const std::vector<Vector2>& vertices = vertexGeom.GetWorldVertices()->GetVertices();
        const int firstNumber = vertexNumber + 1;  // the vertices are numbered on through both passes
        if (!gridGeom.GetGrid()) {
            return;
        }
        vertexNumber += static_cast<int>(vertices.size());
        if (cacheInverse) {
            found = SearchVertices(*gridGeom.GetGrid(), gridGeom.GetMatrixInverse(), gridGeom, flipNormal,
                                   vertices.data(), vertices.size(), firstNumber, hits, found, maxDetect);
        } else {
            TMatrix inverse;
            found = SearchVertices(*gridGeom.GetGrid(), gridGeom.ComputeMatrixInverse(inverse), gridGeom, flipNormal,
                                   vertices.data(), vertices.size(), firstNumber, hits, found, maxDetect);
        }
    };
    if (found < maxDetect) {
        testVertices(*geometryA, *geometryB, false);
    }
    if (found < maxDetect) {
        testVertices(*geometryB, *geometryA, true);
    }
    return found;
}

bool TArbiter::TakeContacts(const THit* hits, int count)
{
    TPhysicsSimulator& simulator = *_physicsSimulator;
    TContactPool& pool = *simulator._contactPool;
    const int maxResolve = simulator.GetMaxContactsToResolve();
    TGeom& geomA = *geometryA;
    TGeom& geomB = *geometryB;
    if (count <= kQuietRoom && geomA.GetCollisionEventListenerCount() == 0 &&
        geomB.GetCollisionEventListenerCount() == 0) {
        _TakeContactsQuietly(hits, count, maxResolve, pool);
        return false;
    }
    TContactList& contactList = _newContactList;
    contactList.Clear();
    for (int i = 0; i < count; ++i) {
        const THit& hit = hits[i];
        TContact* contact = pool.Fetch();
        _contactIdTemp._geometryAVertex = hit.vertexNumber;
        contact->Init(hit.vertex, hit.normal, hit.distance, _contactIdTemp);
        contactList.Add(contact);
    }

    contactList.Sort();
    if (contactList.Count() > maxResolve) {
        contactList.RemoveRange(maxResolve, contactList.Count() - maxResolve, pool);
    }
    // A listener that answers nothing rejects the collision for this step: the contacts go back
    // to the pool and the pair gets no impulses.
    bool told = false;
    if (contactList.Count() > 0) {
        told = told || geomA.GetCollisionEventListenerCount() != 0;
        if (!geomA.OnCollision(&geomA, &geomB, &contactList)) {
            contactList.FreeAll(pool);
        }
    }
    if (contactList.Count() > 0) {
        told = told || geomB.GetCollisionEventListenerCount() != 0;
        if (!geomB.OnCollision(&geomB, &geomA, &contactList)) {
            contactList.FreeAll(pool);
        }
    }

    // Warm start: a contact found again keeps the impulses it had built up.
    for (TContact* contact : _newContactList) {
        const int old = _contactlist.IndexOfSafe(*contact);
        if (old >= 0) {
            contact->_normalImpulse = _contactlist[old].GetNormalImpulse();
            contact->_tangentImpulse = _contactlist[old].GetTangentImpulse();
        }
    }
    // The new contacts become the pair's: the lists trade storage (both have the room).
    _contactlist.FreeAll(pool);
    _contactlist.Swap(_newContactList);
    return told;
}

void TArbiter::_TakeContactsQuietly(const THit* hits, int count, int maxResolve, TContactPool& pool)
{
    // What TakeContacts's list ends with when no listener can look: the hits sorted by depth (the
    // list's stable insertion sort, on their places), cut to the limit, with the impulses of the
    // same ids in the last step's list. The last step's contact objects are filled again in
    // place, and only the difference in number goes to or comes from the pool (any idle contact
    // serves as well as another: Init sets everything the solvers read).
    // Which of two is the deeper changes from step to step: a pair is ordered without a branch.
    int order[kQuietRoom];
    if (count == 2) {
        const int swap = hits[0].distance > hits[1].distance ? 1 : 0;
        order[0] = swap;
        order[1] = 1 - swap;
    } else {
        for (int i = 0; i < count; ++i) {
            int j = i;
            while (j > 0 && hits[order[j - 1]].distance > hits[i].distance) {
                order[j] = order[j - 1];
                --j;
            }
            order[j] = i;
        }
    }
    const int keep = count < maxResolve ? count : maxResolve;
    float normalImpulse[kQuietRoom];
    float tangentImpulse[kQuietRoom];
    const int old = _contactlist.Count();
    for (int k = 0; k < keep; ++k) {
        // The first contact of the last step with the same id (the ids differ in the vertex
        // only), found without a branch on where it is: the walk goes backwards.
        const int vertex = hits[order[k]].vertexNumber;
        float normal = 0.0f;
        float tangent = 0.0f;
        for (int j = old - 1; j >= 0; --j) {
            const TContact& previous = _contactlist[j];
            const TContactId& id = previous.GetContactId();
            const bool same = (id._geometryAIndex == _contactIdTemp._geometryAIndex) &
                              (id._geometryAVertex == vertex) &
                              (id._geometryBIndex == _contactIdTemp._geometryBIndex);
            normal = same ? previous.GetNormalImpulse() : normal;
            tangent = same ? previous.GetTangentImpulse() : tangent;
        }
        normalImpulse[k] = normal;
        tangentImpulse[k] = tangent;
    }
    if (keep < old) {
        _contactlist.RemoveRange(keep, old - keep, pool);
    }
    for (int k = old; k < keep; ++k) {
        _contactlist.Add(pool.Fetch());
    }
    for (int k = 0; k < keep; ++k) {
        const THit& hit = hits[order[k]];
        _contactIdTemp._geometryAVertex = hit.vertexNumber;
        TContact& contact = _contactlist[k];
        contact.Init(hit.vertex, hit.normal, hit.distance, _contactIdTemp);
        contact._normalImpulse = normalImpulse[k];
        contact._tangentImpulse = tangentImpulse[k];
    }
    if (count > 0) {
        _contactIdTemp._geometryAVertex = hits[count - 1].vertexNumber;  // as the loop above leaves it
    }
    _newContactList.Clear();
}

// Tells equal from different and gives no order: -1 does not mean smaller. Any object that is not
// an arbiter throws.
int TArbiter::Compare(const TObject& other) const
{
    const auto* arbiter = dynamic_cast<const TArbiter*>(&other);
    if (arbiter == nullptr) {
        throw TEngineError("The object being compared must be of type 'TArbiter'");
    }
    return arbiter->geometryA == geometryA && arbiter->geometryB == geometryB ? 0 : -1;
}

}  // namespace velmoor

// Contacts, contact lists, pools and arbiters: the pair's order and friction, the narrow phase
// (which vertices make contacts, their normals, ids, caps and warm starting), the solver's
// preparation and passes, and the collision and exit events as a real step raises them.
#include "engine/collision/TArbiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/collision/FrictionType.h"
#include "engine/collision/TArbiterList.h"
#include "engine/collision/internal/TArbiterPool.h"
#include "engine/collision/internal/TContactPool.h"
#include "engine/collision/internal/TVertexBoxFilter.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "../support/TestObjects.h"

namespace velmoor {
namespace {

using test::CollisionRecorder;
using test::ExpectEngineError;

// A square box of the given size on its own body of mass 1 (no simulator).
std::shared_ptr<TGeom> Box(float x, float y, float size)
{
    // Creation order matters to callers: a pair takes the geometry with the smaller id as its A,
    // so the box a test makes first becomes A unless the test arranges otherwise.
    auto body = TBodyFactory::CreateRectangleBody(nullptr, size, size, 1);
    body->SetPosition(Vector2(x, y));
    return TGeomFactory::CreateRectangleGeom(nullptr, body, size, size, std::nullopt, 0, -1);
}

class ArbiterTest : public ::testing::Test {
protected:
    // Supplies the limits, friction type and contact pool that an arbiter works with. The boxes
    // made by Box are not added to it and these tests do not step it, so contacts appear when a
    // test calls Collide or adds them by hand. Gravity is zero.
    std::shared_ptr<TPhysicsSimulator> sim = TPhysicsSimulator::Create(Vector2(0, 0));
};

TEST_F(ArbiterTest, PairIsOrderedByIdWhateverOrderItIsGivenIn)
{
    auto first = Box(0, 0, 10);
    auto second = Box(5, 0, 10);
    // The later box is passed first on purpose. If the arbiter kept the argument order, GetGeomA
    // would return second and the checks below would fail.
    auto arbiter = TArbiter::CreateArbiter(second.get(), first.get(), sim.get());
    EXPECT_EQ(arbiter->GetGeomA(), first.get());
    EXPECT_EQ(arbiter->GetGeomB(), second.get());
    EXPECT_EQ(arbiter->GetPhysicsSimulator(), sim.get());
    EXPECT_EQ(arbiter->GetContactCount(), 0);

    // Constructing again (as the pool does) takes the new pair.
    auto third = Box(0, 5, 10);
    // The same arbiter object is reused with a pair that shares one geometry with the old one.
    // Second was B before and must now be A, because its id is smaller than that of third.
    arbiter->ConstructArbiter(third.get(), second.get(), sim.get());
    EXPECT_EQ(arbiter->GetGeomA(), second.get());
    EXPECT_EQ(arbiter->GetGeomB(), third.get());
}

struct FrictionCase {
    const char* name;
    int frictionType;
    float first, second;
    float combined;
    friend void PrintTo(const FrictionCase& c, std::ostream* os) { *os << c.name; }
};

class ArbiterFriction : public ArbiterTest, public ::testing::WithParamInterface<FrictionCase> {};

TEST_P(ArbiterFriction, CombinesTheCoefficientsByTheSimulatorsFrictionType)
{
    const FrictionCase& c = GetParam();
    // The friction type has to be set before CreateArbiter, since the combined coefficient is
    // worked out when the arbiter is constructed.
    sim->SetFrictionType(c.frictionType);
    auto a = Box(0, 0, 10);
    auto b = Box(5, 0, 10);
    a->SetFrictionCoefficient(c.first);
    b->SetFrictionCoefficient(c.second);
    EXPECT_FLOAT_EQ(TArbiter::CreateArbiter(a.get(), b.get(), sim.get())->GetFrictionCoefficientCombined(), c.combined);
    // The swapped call must give the same value. For the average case that is (0.2 + 0.9) / 2 =
    // 0.55 either way round, and for the minimum case 0.2.
    EXPECT_FLOAT_EQ(TArbiter::CreateArbiter(b.get(), a.get(), sim.get())->GetFrictionCoefficientCombined(), c.combined);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArbiterFriction,
                         ::testing::Values(FrictionCase{"Minimum", FrictionType::Minimum, 0.2f, 0.9f, 0.2f},
                                           FrictionCase{"MinimumOfSecond", FrictionType::Minimum, 0.9f, 0.2f, 0.2f},
                                           FrictionCase{"Average", FrictionType::Average, 0.2f, 0.9f, 0.55f},
                                           FrictionCase{"UnknownTypeAverages", 7, 0.2f, 0.9f, 0.55f}),
                         [](const ::testing::TestParamInfo<FrictionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ArbiterTest, CompareFindsTheSamePairAndRefusesOtherClasses)
{
    auto a = Box(0, 0, 10);
    auto b = Box(5, 0, 10);
    auto c = Box(0, 5, 10);
    auto ab = TArbiter::CreateArbiter(a.get(), b.get(), sim.get());
    auto ba = TArbiter::CreateArbiter(b.get(), a.get(), sim.get());
    auto ac = TArbiter::CreateArbiter(a.get(), c.get(), sim.get());
    // ab and ba are separate objects made from swapped arguments, yet they compare as equal
    // because both hold the pair in id order. The result is a match test, not a sort order: 0
    // means the same pair and -1 a different one.
    EXPECT_EQ(ab->Compare(*ba), 0);
    EXPECT_EQ(ab->Compare(*ac), -1);

    TArbiterList list;
    list.Add(ab);
    // The list holds ab and is asked for ba, so Contains must look for the pair and not for the
    // object's address.
    EXPECT_EQ(list.Contains(*ba), 1);
    EXPECT_EQ(list.Contains(*ac), 0);

    TObject other;
    ExpectEngineError([&] { ab->Compare(other); }, "The object being compared must be of type 'TArbiter'");
}

TEST(ContactTest, IdsAndContactsCompareByTheirThreeNumbers)
{
    const TContactId id = TContactId::Create(2, 7, 1);
    TContactId copy;
    id.CopyTo(copy);
    EXPECT_TRUE(copy.Equals(id));
    EXPECT_TRUE(id.Clone().Equals(id));
    EXPECT_FALSE(TContactId::Create(2, 8, 1).Equals(id));
    EXPECT_FALSE(TContactId::Create(3, 7, 1).Equals(id));
    EXPECT_FALSE(TContactId::Create(2, 7, 0).Equals(id));

    TContact contact = TContact::Create(Vector2(1, 2), Vector2(0, 1), -0.5f, id);
    contact.SetNormalImpulse(4);
    // Position, normal, separation and normal impulse all differ from those of contact; the id is
    // shared. The next contact is the reverse, with the same geometry values but vertex 6 instead
    // of 7. Together they show that equality rests on the id alone, which is what lets a contact
    // be recognised after its pair has moved.
    const TContact same = TContact::Create(Vector2(9, 9), Vector2(1, 0), -3, id);
    const TContact other = TContact::Create(Vector2(1, 2), Vector2(0, 1), -0.5f, TContactId::Create(2, 6, 1));
    EXPECT_TRUE(contact.Equals(same));
    EXPECT_FALSE(contact.Equals(other));

    TObject object;
    ExpectEngineError([&] { id.Equals(object); }, "The Object being compared must be of type 'TContactId'");
    ExpectEngineError([&] { contact.Equals(object); }, "The object being compared must be of type 'TContact'");
    ExpectEngineError([&] { contact.Equals(id); }, "The object being compared must be of type 'TContact'");
}

TEST(ContactTest, InitCopiesTheValuesAndClearsTheSolverState)
{
    TContactId id = TContactId::Create(2, 3, 1);
    TContact contact;
    // Non-zero leftovers stand in for a contact that has been used before. Pools hand items back
    // without resetting them, so Init has to clear the solver's values itself.
    contact.SetNormalImpulse(1);
    contact.SetTangentImpulse(2);
    contact.SetMassNormal(3);
    contact.SetMassTangent(4);
    contact.SetBias(5);
    Vector2 position(1, 2), normal(0, -1);
    contact.Init(position, normal, -0.25f, id);
    position.X = 100;  // the contact keeps its own copies
    id = TContactId::Create(2, 100, 1);

    EXPECT_EQ(contact.Position, Vector2(1, 2));
    EXPECT_EQ(contact.Normal, Vector2(0, -1));
    EXPECT_EQ(contact.Seperation, -0.25f);
    EXPECT_EQ(contact.GetContactId().GetGeom1Vertex(), 3);
    for (float value : {contact.GetNormalImpulse(), contact.GetTangentImpulse(), contact.GetMassNormal(), contact.GetMassTangent(),
                        contact.GetBias(), contact.GetNormalImpulseBias(), contact.GetBounceVelocity()}) {
        EXPECT_EQ(value, 0.0f);
    }
}

TEST(ContactTest, ListSortsDeepestFirstStablyAndCutsIntoThePool)
{
    // The pool starts empty, so the five fetches below make new contacts. The pool must outlive
    // the list, which holds plain pointers to them.
    auto pool = TContactPool::Create(0);
    std::vector<TContact*> made;
    TContactList list;
    const float separations[] = {-1, -3, -2, -3, -0.5f};
    for (int i = 0; i < 5; ++i) {
        TContact* c = pool->Fetch();
        c->Init(Vector2(0, 0), Vector2(1, 0), separations[i], TContactId::Create(2, i, 1));
        made.push_back(c);
        list.Add(c);
    }
    // Read after the fetches and compared by difference later, so the test does not depend on how
    // many items an empty pool makes at a time.
    const int idleBefore = pool->IdleCount();
    // Deepest first means the most negative separation first: -1, -3, -2, -3, -0.5 becomes -3, -3,
    // -2, -1, -0.5, which is creation order 1, 3, 2, 0, 4.
    list.Sort();
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.AtIndex(0), made[1]);  // equal separations keep their order
    EXPECT_EQ(list.AtIndex(1), made[3]);
    EXPECT_EQ(list.AtIndex(2), made[2]);
    EXPECT_EQ(list.AtIndex(3), made[0]);
    EXPECT_EQ(list.AtIndex(4), made[4]);
    EXPECT_EQ(list.IndexOfSafe(*made[2]), 2);
    TContact stranger = TContact::Create(Vector2(0, 0), Vector2(1, 0), -1, TContactId::Create(2, 99, 1));
    EXPECT_EQ(list.IndexOfSafe(stranger), -1);

    // Starts at index 2 and drops three entries, leaving the two at -3. The dropped contacts
    // return to the pool with their values intact, which is why made[0] can still be read in the
    // comparisons below.
    list.RemoveRange(2, 3, *pool);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(pool->IdleCount(), idleBefore + 3);
    EXPECT_EQ(TContactList::CompareSeparation(*made[1], *made[0]), -1);
    EXPECT_EQ(TContactList::CompareSeparation(*made[0], *made[1]), 1);
    EXPECT_EQ(TContactList::CompareSeparation(*made[1], *made[3]), 0);
}

TEST(ContactTest, PoolHandsBackTheLastFreedItemUnchangedAndGrowsWhenEmpty)
{
    auto pool = TContactPool::Create(2);
    EXPECT_EQ(pool->IdleCount(), 2);
    TContact* a = pool->Fetch();
    TContact* b = pool->Fetch();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->IdleCount(), 0);
    TContact* c = pool->Fetch();  // an empty pool makes new items
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);

    a->SetNormalImpulse(42);
    pool->Free(b);
    // b is freed before a, so a is on top and must come out first. The 42 that is still in it
    // shows that whoever fetches an item has to initialise it before use.
    pool->Free(a);
    EXPECT_EQ(pool->Fetch(), a);  // last in, first out
    EXPECT_EQ(a->GetNormalImpulse(), 42.0f);  // not reset
    EXPECT_EQ(pool->Fetch(), b);

    auto arbiters = TArbiterPool::Create(1);
    auto first = arbiters->Fetch();
    // The pool was created with one arbiter, so this second fetch has to make another, distinct
    // from the one already handed out.
    auto grown = arbiters->Fetch();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(grown, nullptr);
    EXPECT_NE(first, grown);
}

// A 40 x 40 box A at the origin and a 20 x 20 box B overlapping it by 1 pixel on one side.
struct OverlapCase {
    const char* name;
    Vector2 offsetOfB;
    bool bornFirst;  // B is created before A, so it has the smaller id
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class ArbiterNarrowPhase : public ArbiterTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ArbiterNarrowPhase, ContactsAreInsideSortedCappedAndPointFromAToB)
{
    const OverlapCase& c = GetParam();
    std::shared_ptr<TGeom> big, small;
    // Both branches build the same two boxes and differ just in which gets the smaller id. When
    // the small box is born first it becomes the arbiter's A, and the expected normals turn round
    // with it.
    if (c.bornFirst) {
        small = Box(c.offsetOfB.X, c.offsetOfB.Y, 20);
        big = Box(0, 0, 40);
    } else {
        big = Box(0, 0, 40);
        small = Box(c.offsetOfB.X, c.offsetOfB.Y, 20);
    }
    auto arbiter = TArbiter::CreateArbiter(big.get(), small.get(), sim.get());
    arbiter->Collide();

    const TContactList& contacts = arbiter->GetContactList();
    ASSERT_GT(contacts.Count(), 0);
    EXPECT_LE(contacts.Count(), 4);
    // Taken from the arbiter's own A and B, not from big and small, so one check serves both birth
    // orders. With the small box at (29, 0) and born first, A is the small box and the direction
    // is (-1, 0).
    const Vector2 aToB =
        Vector2::SubtractVectors(arbiter->GetGeomB()->GetPosition(), arbiter->GetGeomA()->GetPosition());
    const Vector2 direction(aToB.X / aToB.Length(), aToB.Y / aToB.Length());
    for (int i = 0; i < contacts.Count(); ++i) {
        const TContact& contact = contacts[i];
        SCOPED_TRACE(contact.ToString());
        EXPECT_LT(contact.Seperation, 0.0f);
        // The boxes overlap by 1: half sizes 20 and 10 add up to 30 and the centres are 29 apart.
        // The bound of 1.5 leaves room for depths that are interpolated from a grid.
        EXPECT_GT(contact.Seperation, -1.5f);
        EXPECT_NEAR(contact.Normal.Length(), 1.0f, 1e-5f);
        // Both vectors have length 1, so the dot product is the cosine of the angle between them.
        // More than 0.9 keeps the normal within about 26 degrees of the line from A to B and
        // rejects one that points back.
        EXPECT_GT(Vector2::Dot(contact.Normal, direction), 0.9f);
        // Every contact is a vertex of one box inside the other.
        EXPECT_TRUE(big->Collide(contact.Position) || small->Collide(contact.Position));
        if (i > 0) {
            EXPECT_LE(contacts[i - 1].Seperation, contact.Seperation);
        }
        EXPECT_EQ(contact.GetContactId().GetGeom1Index(), 2);
        EXPECT_EQ(contact.GetContactId().GetGeom2Index(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, ArbiterNarrowPhase,
                         ::testing::Values(OverlapCase{"Right", {29, 0}, false}, OverlapCase{"Left", {-29, 0}, false},
                                           OverlapCase{"Below", {0, 29}, false}, OverlapCase{"Above", {0, -29}, false},
                                           OverlapCase{"RightBornFirst", {29, 0}, true},
                                           OverlapCase{"AboveBornFirst", {0, -29}, true}),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) {
                             return std::string(info.param.name);
                         });

// The members are initialised in the order they are declared, and that order is needed: a gets the
// smaller id and so is the arbiter's A, and the arbiter needs both boxes and the base class's
// simulator to exist already.
class ArbiterSideBySide : public ArbiterTest {
protected:
    // B's left side (x = 19) lies 1 pixel inside A, whose right side (x = 20) crosses B at its
    // middle vertex (20, 0): five of B's vertices are inside A, one of A's inside B.
    std::shared_ptr<TGeom> a = Box(0, 0, 40);
    std::shared_ptr<TGeom> b = Box(29, 0, 20);
    std::shared_ptr<TArbiter> arbiter = TArbiter::CreateArbiter(a.get(), b.get(), sim.get());

    // Sorted here because the contact list is ordered by depth. The tests can then compare which
    // vertices were found without depending on how nearly equal depths fall.
    std::vector<int> VertexNumbers() const
    {
        std::vector<int> numbers;
        for (const TContact* contact : arbiter->GetContactList()) {
            numbers.push_back(contact->GetContactId().GetGeom1Vertex());
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
};

TEST_F(ArbiterSideBySide, VertexNumbersCountThroughBothPasses)
{
    // The default resolve limit is 4 and would cut this list. Ten leaves room for all six
    // contacts.
    sim->SetMaxContactsToResolve(10);
    arbiter->Collide();
    // B's vertices 0 to 4 (its left side) in the first pass; A's vertex 10, (20, 0), in the
    // second, numbered after all 16 of B's.
    EXPECT_EQ(VertexNumbers(), (std::vector<int>{0, 1, 2, 3, 4, 26}));
    for (const TContact* contact : arbiter->GetContactList()) {
        // 26 is 16 + 10: the offset for B's 16 vertices plus A's own vertex 10. Without the
        // offset, A's vertices could share an id with B's and take over each other's impulses.
        if (contact->GetContactId().GetGeom1Vertex() == 26) {
            EXPECT_EQ(contact->Position, Vector2(20, 0));
            // B's outward normal there is (-1, 0); turned round it points from A to B.
            EXPECT_NEAR(contact->Normal.X, 1, 1e-5f);
            EXPECT_NEAR(contact->Normal.Y, 0, 1e-5f);
        }
    }
}

TEST_F(ArbiterSideBySide, DetectionStopsWhenTheListIsFull)
{
    sim->SetMaxContactsToResolve(10);
    // The first pass fills the three places with B's vertices 0, 1 and 2 and detection ends there.
    // B's vertices 3 and 4 and A's vertex, number 26, are not added, so the limit keeps the first
    // contacts found and not the deepest.
    sim->SetMaxContactsToDetect(3);
    arbiter->Collide();
    EXPECT_EQ(VertexNumbers(), (std::vector<int>{0, 1, 2}));

    // A limit of zero must also get rid of the three contacts left from the previous call, so the
    // count drops to 0 instead of staying at 3.
    sim->SetMaxContactsToDetect(0);
    arbiter->Collide();
    EXPECT_EQ(arbiter->GetContactCount(), 0);
}

TEST_F(ArbiterSideBySide, ShallowestContactsBeyondTheResolveLimitGoBackToThePool)
{
    sim->SetMaxContactsToResolve(2);
    // Measured before the first Collide, so it is the level with no contact in use. Two kept
    // contacts must lower it by exactly two, although six were found.
    const int idle = sim->GetContactPool().IdleCount();
    arbiter->Collide();
    ASSERT_EQ(arbiter->GetContactCount(), 2);
    EXPECT_EQ(sim->GetContactPool().IdleCount(), idle - 2);

    // Finding the same contacts again recycles the old ones: the pool does not drain.
    for (int i = 0; i < 10; ++i) {
        arbiter->Collide();
    }
    EXPECT_EQ(arbiter->GetContactCount(), 2);
    EXPECT_EQ(sim->GetContactPool().IdleCount(), idle - 2);
    // The simulator's pool holds 100 contacts from the start. A total still at 100 after eleven
    // calls shows that recycling met the demand and the pool did not have to grow.
    EXPECT_EQ(sim->GetContactPool().CreatedCount(), 100);
}

TEST_F(ArbiterSideBySide, ContactsFoundAgainKeepOnlyTheirAccumulatedImpulses)
{
    sim->SetMaxContactsToResolve(10);
    arbiter->Collide();
    ASSERT_EQ(arbiter->GetContactCount(), 6);
    std::map<int, float> normalImpulses;
    for (TContact* contact : arbiter->GetContactList()) {
        const int vertex = contact->GetContactId().GetGeom1Vertex();
        // Every contact gets a value that names its vertex, so an impulse carried over to the
        // wrong contact would show. The added 1 gives vertex 0 a non-zero impulse, which matters
        // because vertex 0 is the one that survives the move.
        contact->SetNormalImpulse(static_cast<float>(vertex) + 1);
        contact->SetTangentImpulse(-static_cast<float>(vertex));
        // The 9s are marks for values that depend on the old positions. They must come back as
        // zero after the next Collide, while the two impulses are carried over for the warm start.
        contact->SetMassNormal(9);
        contact->SetMassTangent(9);
        contact->SetBias(9);
        normalImpulses[vertex] = static_cast<float>(vertex) + 1;
    }

    // B moves down: only its first vertex, (19, 15), stays inside A, and A's corner (20, 20)
    // comes inside B.
    b->GetBody()->SetPosition(Vector2(29, 25));
    arbiter->Collide();
    // 24 is 16 + 8, A's corner (20, 20). B's next vertex is at (19, 20), on A's lower edge and not
    // inside it, so it makes no contact. Number 24 was not in the first list and must start with
    // zero impulses.
    EXPECT_EQ(VertexNumbers(), (std::vector<int>{0, 24}));
    for (const TContact* contact : arbiter->GetContactList()) {
        const int vertex = contact->GetContactId().GetGeom1Vertex();
        SCOPED_TRACE(vertex);
        const bool foundAgain = normalImpulses.count(vertex) != 0;
        EXPECT_EQ(contact->GetNormalImpulse(), foundAgain ? normalImpulses[vertex] : 0.0f);
        EXPECT_EQ(contact->GetTangentImpulse(), foundAgain ? -static_cast<float>(vertex) : 0.0f);
        EXPECT_EQ(contact->GetMassNormal(), 0.0f);
        EXPECT_EQ(contact->GetMassTangent(), 0.0f);
        EXPECT_EQ(contact->GetBias(), 0.0f);
        EXPECT_NEAR(contact->Seperation, -1.0f, 0.01f);
    }
    // The four contacts that ended went back to the pool.
    EXPECT_EQ(sim->GetContactPool().IdleCount(), 100 - 2);
}

TEST(VertexBoxFilterTest, SetsTheBitsOfExactlyTheVerticesTheBoxContains)
{
    // The lookups after the filter no longer test the box: a bit set for a point Contains refuses
    // would look up a cell off the lattice, a bit missing would lose a contact. The points lie on
    // and beside Contains's bounds, some not finite, taken there by a plain translation and by a
    // turn (where only the transformed point counts).
    const TAABB box = TAABB::Create(Vector2(-10, -5), Vector2(30, 7));
    // The bounds sit this far inside the box. It is still several float steps at these sizes,
    // about ten near 10 and five near 30, so lowX and highX really differ from the corners, and
    // nextafter then gives the closest floats on either side of them.
    const float e = 1e-5f;
    const float lowX = -10 + e, highX = 30 - e, lowY = -5 + e, highY = 7 - e;
    const float up = INFINITY, down = -INFINITY;
    std::vector<Vector2> points = {
        {lowX, 0}, {std::nextafter(lowX, up), 0}, {std::nextafter(lowX, down), 0}, {-10, 0},
        {highX, 1}, {std::nextafter(highX, down), 1}, {std::nextafter(highX, up), 1}, {30, 1},
        {5, lowY}, {5, std::nextafter(lowY, up)}, {5, highY}, {5, std::nextafter(highY, down)},
        {NAN, 0}, {0, NAN}, {INFINITY, 0}, {0, -INFINITY}, {0, 0}, {29.9f, 6.9f},
    };
    TMatrix turn = TMatrix::CreateRotationZ(0.7f);
    turn.M41 = 3.5f;
    turn.M42 = -2.25f;
    // Under the shift of 0.5 the answers change for the same points: x = -10 lies outside the
    // bounds as it stands but becomes -9.5, which is inside, while x = 30 becomes 30.5. A filter
    // that tested the untransformed point would fail here.
    TMatrix shift = TMatrix::Identity();
    shift.M41 = 0.5f;
    for (const TMatrix& toLocal : {TMatrix::Identity(), shift, turn}) {
        SCOPED_TRACE(toLocal.ToString());
        const TVertexBoxFilter filter(toLocal, box);
        // Groups of four advance by two, so the 18 points give eight overlapping groups. Points in
        // the middle are tested twice, once in the first half of a group and once in the second,
        // which catches a mistake that affects one half.
        for (size_t i = 0; i + 4 <= points.size(); i += 2) {
            Vector2 local[4];
            const uint32_t mask = filter.FourInBox(&points[i], toLocal, local);
            uint32_t expected = 0;
            for (uint32_t k = 0; k < 4; ++k) {
                Vector2 reference;
                Vector2::TransformRef(points[i + k], toLocal, reference);
                expected |= box.Contains(reference) ? 1u << k : 0u;
                // The local point is compared for set bits, since those are the points whose
                // results get used. The comparison is of bytes, so the filter has to round exactly
                // as TransformRef does; being close is not enough.
                if (mask & (1u << k)) {
                    EXPECT_EQ(std::memcmp(&local[k], &reference, sizeof reference), 0) << k;
                }
            }
            // Where kExact is false the mask must be 0xf whatever the points are, so code using
            // the filter cannot take a set bit as proof that the point is in the box unless kExact
            // is true.
            EXPECT_EQ(mask, TVertexBoxFilter::kExact ? expected : 0xfu) << "points from " << i;
        }
    }
}

TEST(ArbiterQuietContactsTest, PairsWithoutListenersKeepWhatAListenerWouldSee)
{
    // A pair whose geometries have no listener refills its contacts in place; one with a
    // listener goes through the pool. Two copies of a tumbling pile, one with an accepting
    // listener on every geometry, must keep the same contacts (order, values, ids, warm-started
    // impulses) and pool, step by step, with limits that cut the lists and that do not.
    const struct {
        // The four rows cut in different places. With detect 2 the list is full before the resolve
        // limit of 4 matters; with detect 40 and resolve 3 it is the sort and the cut that decide
        // which contacts survive.
        int detect, resolve;
    } limits[] = {{2, 4}, {6, 2}, {10, 4}, {40, 3}};
    for (const auto& limit : limits) {
        SCOPED_TRACE(::testing::Message() << "detect " << limit.detect << ", resolve " << limit.resolve);
        auto recorder = std::make_shared<CollisionRecorder>(true);
        std::shared_ptr<TPhysicsSimulator> worlds[2];
        int firstId[2] = {0, 0};  // ids count on through both worlds
        for (int w = 0; w < 2; ++w) {
            auto sim = TPhysicsSimulator::Create(Vector2(0, 300));
            sim->SetMaxContactsToDetect(limit.detect);
            sim->SetMaxContactsToResolve(limit.resolve);
            auto floor = TBodyFactory::CreateRectangleBody(sim.get(), 400, 20, 1);
            floor->SetStatic(1);
            floor->SetPosition(Vector2(200, 300));
            std::vector<std::shared_ptr<TGeom>> geoms = {
                TGeomFactory::CreateRectangleGeom(sim.get(), floor, 400, 20, std::nullopt, 0, -1)};
            // The floor is the first geometry made in each world, so subtracting its id gives
            // numbers that can be compared: the floor is 0 and the boxes are 1 to 6 in both
            // worlds.
            firstId[w] = geoms[0]->GetId();
            for (int i = 0; i < 6; ++i) {
                auto body = TBodyFactory::CreateRectangleBody(sim.get(), 40, 30, 1);
                // Gravity points towards larger y, so the boxes go up from the floor, whose top is
                // at 290. They are 30 high and placed 28 apart, stepping sideways through x = 150,
                // 167 and 184 with growing rotation, so the pile is crowded from the start and
                // topples.
                body->SetPosition(Vector2(150 + 17.0f * static_cast<float>(i % 3), 270 - 28.0f * static_cast<float>(i)));
                body->SetRotation(0.3f * static_cast<float>(i));
                geoms.push_back(TGeomFactory::CreateRectangleGeom(sim.get(), body, 40, 30, std::nullopt, 0, -1));
                geoms.back()->SetFrictionCoefficient(0.5f);
            }
            // This is the one difference between the two worlds. The recorder was made to accept
            // collisions, so it should observe the second world without changing it.
            if (w == 1) {
                for (auto& geom : geoms) {
                    geom->AddCollisionEventListener(recorder);
                }
            }
            worlds[w] = sim;
        }
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE(::testing::Message() << "step " << step);
            worlds[0]->Update(0.01f);
            worlds[1]->Update(0.01f);
            const TArbiterList& quiet = worlds[0]->GetArbiterList();
            const TArbiterList& heard = worlds[1]->GetArbiterList();
            // The counts are asserted, not just expected, because the loops below index both
            // worlds with the same i and k. Going on after a mismatch could read past the end of
            // the shorter list.
            ASSERT_EQ(quiet.Count(), heard.Count());
            // Equal idle counts show that refilling contacts in place takes and returns as many
            // pool items as fetching and freeing them does.
            ASSERT_EQ(worlds[0]->GetContactPool().IdleCount(), worlds[1]->GetContactPool().IdleCount());
            for (int i = 0; i < quiet.Count(); ++i) {
                ASSERT_EQ(quiet[i].geometryA->GetId() - firstId[0], heard[i].geometryA->GetId() - firstId[1]);
                ASSERT_EQ(quiet[i].geometryB->GetId() - firstId[0], heard[i].geometryB->GetId() - firstId[1]);
                ASSERT_EQ(quiet[i].GetContactCount(), heard[i].GetContactCount());
                for (int k = 0; k < quiet[i].GetContactCount(); ++k) {
                    const TContact& q = quiet[i].GetContactList()[k];
                    const TContact& h = heard[i].GetContactList()[k];
                    EXPECT_EQ(q.GetContactId(), h.GetContactId());
                    const float qs[] = {q.Position.X, q.Position.Y, q.Normal.X, q.Normal.Y, q.Seperation,
                                        q.GetNormalImpulse(), q.GetTangentImpulse()};
                    const float hs[] = {h.Position.X, h.Position.Y, h.Normal.X, h.Normal.Y, h.Seperation,
                                        h.GetNormalImpulse(), h.GetTangentImpulse()};
                    // Compares the bits of all seven floats. The smallest difference in rounding
                    // would feed into the next step and grow over the 200 steps, so a tolerance
                    // would hide the point where the two paths part.
                    ASSERT_EQ(std::memcmp(qs, hs, sizeof qs), 0) << "arbiter " << i << ", contact " << k;
                }
            }
            for (int b = 0; b < worlds[0]->GetBodyList().Count(); ++b) {
                const TBody& q = *worlds[0]->GetBodyList()[b];
                const TBody& h = *worlds[1]->GetBodyList()[b];
                ASSERT_EQ(q.GetPosition(), h.GetPosition()) << "body " << b;
                ASSERT_EQ(q.GetRotation(), h.GetRotation()) << "body " << b;
            }
        }
        // Guards against a pass with nothing tested: two worlds without contacts would agree as
        // well. Over 200 steps this asks for more than five calls a step, and a touching pair
        // makes two, one for each of its geometries.
        EXPECT_GT(recorder->Collisions(), 1000);  // the listener's world did collide all along
    }
}

TEST_F(ArbiterTest, TouchingBoxesMakeNoContact)
{
    auto a = Box(0, 0, 40);
    auto b = Box(30, 0, 20);  // B's left side lies on A's right side
    // B's left side is at 30 - 10 = 20, exactly A's right side. The separation is 0, and a contact
    // needs a separation below 0.
    auto arbiter = TArbiter::CreateArbiter(a.get(), b.get(), sim.get());
    arbiter->Collide();
    EXPECT_EQ(arbiter->GetContactCount(), 0);
}

TEST_F(ArbiterTest, VertexExactlyOnTheInterpolatedOutlineMakesNoContact)
{
    // A's grid is replaced by one whose distance is x - 19 throughout, so A's outline lies at
    // x = 19 for the narrow phase; B has no grid, so only B's vertices are tested.
    auto a = Box(0, 0, 40);
    auto b = Box(29, 0, 20);
    std::vector<float> nodes;
    for (int i = 0; i < 41; ++i) {
        for (int j = 0; j < 41; ++j) {
            // The value depends on i alone, so i has to be the index that runs along x in the
            // grid's node order. Node i lies at x = -20 + i; at i = 39 that is 19 and the stored
            // distance is 0.
            nodes.push_back(-20.0f + static_cast<float>(i) - 19);
        }
    }
    // Bounds from -20 to 20 at a spacing of 1 need 41 nodes in each direction, the size of the
    // array filled above.
    a->SetGrid(TGrid::CreateFromNodes(TAABB::Create(Vector2(-20, -20), Vector2(20, 20)), 1, 41, 41, nodes));
    b->SetGrid(nullptr);
    auto arbiter = TArbiter::CreateArbiter(a.get(), b.get(), sim.get());

    arbiter->Collide();  // B's left side lies at x = 19: distance 0 exactly
    EXPECT_EQ(arbiter->GetContactCount(), 0);

    b->GetBody()->SetPosition(Vector2(28.5f, 0));
    arbiter->Collide();
    ASSERT_EQ(arbiter->GetContactCount(), 4);  // five vertices inside, the first four kept
    for (const TContact* contact : arbiter->GetContactList()) {
        // B's left side is now at 28.5 - 10 = 18.5, and 18.5 - 19 = -0.5. The numbers are exact in
        // binary and the field is linear, so interpolation gives them without error and EXPECT_EQ
        // can be used.
        EXPECT_EQ(contact->Seperation, -0.5f);
        EXPECT_EQ(contact->Normal, Vector2(1, 0));
        EXPECT_EQ(contact->Position.X, 18.5f);
        EXPECT_LT(contact->GetContactId().GetGeom1Vertex(), 4);  // equal depths keep the vertex order
    }
}

// Two unit-mass bodies 10 apart on the x axis, one contact half way with normal (1, 0): every
// offset lies along the normal, so a normal impulse does not turn them.
class ArbiterSolver : public ArbiterTest {
protected:
    void SetUp() override
    {
        // The very large moment of inertia keeps friction impulses, which do act across the
        // offsets, from turning the bodies noticeably. The effective mass is then close to 0.5
        // along both directions, and the expected values can be worked out by hand.
        for (const auto& geom : {a, b}) {
            geom->GetBody()->SetMomentOfInertia(1.0e6f);
        }
        b->GetBody()->SetPosition(Vector2(10, 0));
    }
    // Adds a contact by hand, so the solver is tested without the narrow phase; boxes of size 4
    // that are 10 apart would not touch. The id is the same on every call, so a test that adds
    // another contact frees the earlier one first. The pool keeps ownership and, being declared
    // before the arbiter, outlives it.
    TContact& AddContact(float separation)
    {
        TContact* contact = contacts->Fetch();
        contact->Init(Vector2(5, 0), Vector2(1, 0), separation, TContactId::Create(2, 0, 1));
        arbiter->GetContactList().Add(contact);
        return *contact;
    }
    // The contacts these tests hand the arbiter come from a pool of their own.
    std::unique_ptr<TContactPool> contacts = TContactPool::Create(4);
    // Positive while the bodies move apart and negative while they approach, since B lies on the
    // positive side of A.
    float RelativeVelocityX() const
    {
        return b->GetBody()->GetLinearVelocity().X - a->GetBody()->GetLinearVelocity().X;
    }

    std::shared_ptr<TGeom> a = Box(0, 0, 4);
    std::shared_ptr<TGeom> b = Box(0, 0, 4);
    std::shared_ptr<TArbiter> arbiter = TArbiter::CreateArbiter(a.get(), b.get(), sim.get());
};

TEST_F(ArbiterSolver, PreparationComputesEffectiveMassesBiasBounceAndWarmStarts)
{
    // Brings the moment of inertia back to 1 so that the angular terms count. Across the normal,
    // the offset of 5 on either side adds 5 * 5 / 1 = 25.
    a->GetBody()->SetMomentOfInertia(1);
    b->GetBody()->SetMomentOfInertia(1);
    a->SetRestitutionCoefficient(1);
    a->GetBody()->SetLinearVelocity(Vector2(5, 0));
    b->GetBody()->SetLinearVelocity(Vector2(-5, 0));
    TContact& contact = AddContact(-0.15f);
    contact.SetNormalImpulse(2);
    contact.SetTangentImpulse(1);

    // The argument multiplies the bias as one over the step length: 100 corresponds to the steps
    // of 0.01 used elsewhere in these tests.
    arbiter->PreStepImpulse(100);
    EXPECT_FLOAT_EQ(contact.GetMassNormal(), 0.5f);          // 1 + 1, the offsets along the normal
    EXPECT_FLOAT_EQ(contact.GetMassTangent(), 1.0f / 52);    // 1 + 1 + 25 + 25
    EXPECT_FLOAT_EQ(contact.GetBias(), 8.0f);  // 0.8 * 100 * (0.15 - 0.05)
    // The approach speed is -5 - 5 = -10 and the restitutions average to 0.5. The speed has to be
    // read before the warm start is applied: afterwards the bodies approach at just 6, and the
    // result would be -3.
    EXPECT_FLOAT_EQ(contact.GetBounceVelocity(), -10 * 0.5f);
    EXPECT_EQ(contact.GetNormalImpulseBias(), 0.0f);
    // Warm start: P = n * 2 + t * 1 = (2, -1) on B, minus that on A.
    EXPECT_EQ(b->GetBody()->GetLinearVelocity(), Vector2(-3, -1));
    EXPECT_EQ(a->GetBody()->GetLinearVelocity(), Vector2(3, 1));
    // The offset from B is (-5, 0), and its cross product with (2, -1) is (-5)(-1) - 0 * 2 = 5. A
    // has the opposite offset and the opposite impulse, so it turns the same way by the same
    // amount.
    EXPECT_FLOAT_EQ(b->GetBody()->GetAngularVelocity(), 5);
    EXPECT_FLOAT_EQ(a->GetBody()->GetAngularVelocity(), 5);
}

TEST_F(ArbiterSolver, ShallowContactsAskForNoBias)
{
    // The allowed penetration is 0.05, so the first value lies exactly on the limit and still asks
    // for nothing. Leaving a small overlap uncorrected keeps resting contacts from ending and
    // starting again.
    for (float separation : {-0.05f, -0.03f, -0.0001f}) {
        TContact& contact = AddContact(separation);
        arbiter->PreStepImpulse(100);
        EXPECT_EQ(contact.GetBias(), 0.0f) << separation;
        arbiter->GetContactList().FreeAll(*contacts);
    }
    // These settings are changed after the arbiter was constructed and still take effect, so the
    // preparation reads them from the simulator on every call, unlike the combined friction. The
    // result is 0.5 * 50 * 0.2 = 5.
    sim->SetAllowedPenetration(0);
    sim->SetBiasFactor(0.5f);
    TContact& contact = AddContact(-0.2f);
    arbiter->PreStepImpulse(50);
    EXPECT_FLOAT_EQ(contact.GetBias(), 0.5f * 50 * 0.2f);
}

struct RestitutionCase {
    float first, second;
    float leaving;  // relative speed after an approach at 10
    friend void PrintTo(const RestitutionCase& c, std::ostream* os)
    {
        *os << "restitution " << c.first << " and " << c.second;
    }
};

class ArbiterRestitution : public ArbiterSolver, public ::testing::WithParamInterface<RestitutionCase> {};

TEST_P(ArbiterRestitution, PairsLeaveWithTheAverageRestitutionOfTheApproachSpeed)
{
    const RestitutionCase& c = GetParam();
    // Restitution is set after the arbiter was built and still counts, because the preparation
    // reads it. For 1 and 0 the average is 0.5, so an approach at 10 becomes a separation at 5.
    a->SetRestitutionCoefficient(c.first);
    b->SetRestitutionCoefficient(c.second);
    a->GetBody()->SetLinearVelocity(Vector2(5, 0));
    b->GetBody()->SetLinearVelocity(Vector2(-5, 0));
    // A depth of 0.01 is under the allowed penetration, so no bias is asked for and the leaving
    // speed comes from restitution alone.
    TContact& contact = AddContact(-0.01f);
    arbiter->PreStepImpulse(100);
    // Several passes must settle on the answer and not add to it. The impulse is accumulated, so
    // once the target speed is reached the remaining passes contribute nothing.
    for (int i = 0; i < 5; ++i) {
        arbiter->ApplyImpulse();
    }
    EXPECT_NEAR(RelativeVelocityX(), c.leaving, 1e-4f);
    // The masses are equal and the velocities started at 5 and -5, so their sum must stay 0. A
    // different sum would mean that the impulses on A and B were not equal and opposite.
    EXPECT_NEAR(a->GetBody()->GetLinearVelocity().X + b->GetBody()->GetLinearVelocity().X, 0, 1e-5f);
    EXPECT_GE(contact.GetNormalImpulse(), 0.0f);
    EXPECT_EQ(contact.GetR1(), Vector2(5, 0));
    EXPECT_EQ(contact.GetR2(), Vector2(-5, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, ArbiterRestitution,
                         ::testing::Values(RestitutionCase{1, 1, 10}, RestitutionCase{0, 0, 0},
                                           RestitutionCase{1, 0, 5}, RestitutionCase{0.5f, 0.5f, 5}));

TEST_F(ArbiterSolver, SeparatingPairGetsNoNormalImpulse)
{
    // The bodies already move apart at 2. Reaching a relative speed of zero would take a negative
    // impulse, pulling them together, and the clamp at zero rejects it.
    a->GetBody()->SetLinearVelocity(Vector2(-1, 0));
    b->GetBody()->SetLinearVelocity(Vector2(1, 0));
    TContact& contact = AddContact(-0.01f);
    arbiter->PreStepImpulse(100);
    arbiter->ApplyImpulse();
    EXPECT_EQ(contact.GetNormalImpulse(), 0.0f);  // clamped: contacts only push
    EXPECT_EQ(RelativeVelocityX(), 2.0f);
}

TEST_F(ArbiterSolver, BiasImpulsesSeparateThroughTheBiasVelocitiesOnly)
{
    TContact& contact = AddContact(-1.05f);  // asks for 0.8 * 100 * 1 = 80 of separating speed
    arbiter->PreStepImpulse(100);
    arbiter->ApplyImpulse();
    // The impulse is 80 times the effective mass 0.5, which is 40. Applied to unit masses in
    // opposite directions it gives 40 and -40, a difference of 80. The ordinary velocities stay at
    // zero, so correcting the overlap adds no lasting speed.
    EXPECT_FLOAT_EQ(b->GetBody()->GetLinearVelocityBias().X - a->GetBody()->GetLinearVelocityBias().X, 80);
    EXPECT_FLOAT_EQ(contact.GetNormalImpulseBias(), 40);
    EXPECT_EQ(a->GetBody()->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(b->GetBody()->GetLinearVelocity(), Vector2(0, 0));
}

struct SlidingCase {
    const char* name;
    int frictionType;
    float tangentImpulse;  // of a pair whose friction would need 1.5 to stop the sliding
    float slidingAfter;
    friend void PrintTo(const SlidingCase& c, std::ostream* os) { *os << c.name; }
};

class ArbiterSliding : public ArbiterSolver, public ::testing::WithParamInterface<SlidingCase> {};

TEST_P(ArbiterSliding, FrictionIsBoundedByTheCombinedCoefficientTimesTheNormalImpulse)
{
    const SlidingCase& c = GetParam();
    sim->SetFrictionType(c.frictionType);
    a->SetFrictionCoefficient(0.1f);
    b->SetFrictionCoefficient(0.9f);
    // The fixture built the arbiter before the friction type and coefficients were set. The
    // combined coefficient is computed at construction, so without this call the arbiter would go
    // on using the old one.
    arbiter->ConstructArbiter(a.get(), b.get(), sim.get());
    // Approach at 10 (normal impulse 5 to stop it) while sliding past each other at 3.
    a->GetBody()->SetLinearVelocity(Vector2(5, 0));
    b->GetBody()->SetLinearVelocity(Vector2(-5, 3));
    TContact& contact = AddContact(-0.01f);
    arbiter->PreStepImpulse(100);
    for (int i = 0; i < 5; ++i) {
        arbiter->ApplyImpulse();
    }
    EXPECT_NEAR(contact.GetNormalImpulse(), 5, 1e-4f);
    // Positive because the tangent for the normal (1, 0) is (0, -1) and B slides towards positive
    // y. Stopping a sliding speed of 3 takes 3 * 0.5 = 1.5; a bound of 0.5 removes 2 * 0.5 = 1 and
    // leaves 2.
    EXPECT_NEAR(contact.GetTangentImpulse(), c.tangentImpulse, 1e-4f);
    EXPECT_NEAR(b->GetBody()->GetLinearVelocity().Y - a->GetBody()->GetLinearVelocity().Y, c.slidingAfter, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArbiterSliding,
                         ::testing::Values(
                             // Minimum: 0.1 * 5 = 0.5 of friction slows the sliding by 1.
                             SlidingCase{"MinimumSlides", FrictionType::Minimum, 0.5f, 2},
                             // Average: 0.5 * 5 = 2.5 is enough to stop it.
                             SlidingCase{"AverageSticks", FrictionType::Average, 1.5f, 0}),
                         [](const ::testing::TestParamInfo<SlidingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ArbiterSolver, DisabledResponseOnEitherSideAppliesNothing)
{
    for (int side = 0; side < 2; ++side) {
        a->SetCollisionResponseEnabled(side == 0 ? 0 : 1);
        b->SetCollisionResponseEnabled(side == 1 ? 0 : 1);
        a->GetBody()->SetLinearVelocity(Vector2(5, 0));
        b->GetBody()->SetLinearVelocity(Vector2(-5, 0));
        TContact& contact = AddContact(-1);
        // The stored impulse of 3 would change both velocities if a warm start took place, and the
        // depth of 1 would ask for a bias. The contact is loaded this way so that anything applied
        // by mistake becomes visible.
        contact.SetNormalImpulse(3);
        arbiter->PreStepImpulse(100);  // no warm start
        EXPECT_EQ(contact.GetMassNormal(), 0.0f);
        // Even a contact prepared as if for a response gets no impulse.
        contact.SetMassNormal(0.5f);
        contact.SetMassTangent(0.5f);
        contact.SetBias(80);
        arbiter->ApplyImpulse();
        EXPECT_EQ(a->GetBody()->GetLinearVelocity(), Vector2(5, 0));
        EXPECT_EQ(b->GetBody()->GetLinearVelocity(), Vector2(-5, 0));
        EXPECT_EQ(a->GetBody()->GetLinearVelocityBias(), Vector2(0, 0));
        EXPECT_EQ(b->GetBody()->GetLinearVelocityBias(), Vector2(0, 0));
        EXPECT_EQ(contact.GetNormalImpulse(), 3.0f);
        // Empties the list so that the second round tests a single new contact and not the one
        // altered above.
        arbiter->GetContactList().FreeAll(*contacts);
    }
}

// Two boxes on bodies in a simulator without gravity: a 40 x 40 box A and a 20 x 20 box B whose
// left side lies 1 pixel inside A. Both have listeners.
class ArbiterEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loops over the addresses of a and b so that the members themselves are assigned. a comes
        // first and therefore has the smaller id, which the tests rely on wherever they expect A
        // to be told first and to receive the exits.
        for (auto* geom : {&a, &b}) {
            const bool isA = geom == &a;
            auto body = TBodyFactory::CreateRectangleBody(sim.get(), isA ? 40 : 20, isA ? 40 : 20, 1);
            *geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, isA ? 40 : 20, isA ? 40 : 20, std::nullopt,
                                                      0, -1);
            body->SetPosition(isA ? Vector2(100, 100) : Vector2(129, 100));
        }
        a->AddCollisionEventListener(listenerA);
        b->AddCollisionEventListener(listenerB);
    }
    TBody& BodyA() { return *a->GetBody(); }
    TBody& BodyB() { return *b->GetBody(); }

    std::shared_ptr<TPhysicsSimulator> sim = TPhysicsSimulator::Create(Vector2(0, 0));
    std::shared_ptr<TGeom> a, b;
    std::shared_ptr<CollisionRecorder> listenerA = std::make_shared<CollisionRecorder>(true);
    std::shared_ptr<CollisionRecorder> listenerB = std::make_shared<CollisionRecorder>(true);
};

TEST_F(ArbiterEvents, BothGeometriesHearEveryStepOfContactAFirst)
{
    std::vector<char> order;
    listenerA->hook = [&](TCollisionEventArgs&) { order.push_back('A'); };
    listenerB->hook = [&](TCollisionEventArgs&) { order.push_back('B'); };
    sim->Update(0.01f);
    sim->Update(0.01f);
    // Two steps give two notices for each geometry. A lasting contact is reported at every step,
    // not just when it begins, and A's listener runs before B's within a step.
    EXPECT_EQ(order, (std::vector<char>{'A', 'B', 'A', 'B'}));
    ASSERT_EQ(listenerA->events.size(), 2u);
    const auto& ea = listenerA->events[0];
    EXPECT_EQ(ea.message, a.get());
    EXPECT_EQ(ea.geom1, a.get());
    EXPECT_EQ(ea.geom2, b.get());
    EXPECT_GT(ea.contactCount, 0);
    EXPECT_LE(ea.contactCount, 4);
    const auto& eb = listenerB->events[0];
    // Each listener sees the pair from its own side: geom1 is the geometry it was added to and
    // geom2 is the other one. B's event therefore names the two in the reverse of the arbiter's
    // order.
    EXPECT_EQ(eb.message, b.get());
    EXPECT_EQ(eb.geom1, b.get());
    EXPECT_EQ(eb.geom2, a.get());
    EXPECT_EQ(eb.contactCount, ea.contactCount);
    EXPECT_EQ(sim->GetArbiterList().Count(), 1);
}

TEST_F(ArbiterEvents, RejectionByAStopsBAndTheImpulsesAndIsFollowedByAnExit)
{
    listenerA->accept = false;
    sim->Update(0.01f);
    EXPECT_EQ(listenerA->Collisions(), 1);
    EXPECT_EQ(listenerA->Exits(), 1);  // the emptied arbiter is released the same step
    // B is not asked once A has refused. Refusal empties the contact list before the solver runs,
    // so the overlapping bodies keep their positions and velocities.
    EXPECT_TRUE(listenerB->events.empty());
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);
    EXPECT_EQ(BodyA().GetPosition(), Vector2(100, 100));
    EXPECT_EQ(BodyB().GetPosition(), Vector2(129, 100));
    EXPECT_EQ(BodyB().GetLinearVelocity(), Vector2(0, 0));

    // It repeats every step; the rejected contacts are recycled, not lost.
    for (int i = 0; i < 20; ++i) {
        sim->Update(0.01f);
    }
    // One step above and twenty in the loop make 21. The arbiter is released at the end of every
    // step, so the next step finds the pair as if it were new, and a refusal does not last beyond
    // its step.
    EXPECT_EQ(listenerA->Collisions(), 21);
    EXPECT_EQ(listenerA->Exits(), 21);
    EXPECT_EQ(sim->GetContactPool().CreatedCount(), 100);
    EXPECT_EQ(sim->GetContactPool().IdleCount(), 100);
}

TEST_F(ArbiterEvents, RejectionByBAlsoEmptiesThePair)
{
    listenerB->accept = false;
    sim->Update(0.01f);
    // A had already accepted and been told of the collision by the time B refused. A listener on A
    // therefore cannot take its call as a sign that the pair will be pushed apart.
    EXPECT_EQ(listenerA->Collisions(), 1);
    EXPECT_EQ(listenerB->Collisions(), 1);
    EXPECT_EQ(listenerA->Exits(), 1);
    EXPECT_EQ(listenerB->Exits(), 0);  // exits go to A only
    EXPECT_EQ(BodyB().GetPosition(), Vector2(129, 100));
}

TEST_F(ArbiterEvents, AcceptedContactPushesThePairApart)
{
    sim->Update(0.01f);
    // The bodies start at rest without gravity, so nothing but the accepted contact can move them.
    // A goes left and B goes right, as the normal from A to B requires.
    EXPECT_LT(BodyA().GetPosition().X, 100);
    EXPECT_GT(BodyB().GetPosition().X, 129);
    EXPECT_EQ(listenerA->Exits(), 0);
}

TEST_F(ArbiterEvents, OverlappingBoxesWithoutContactExitEveryStepAndOnlyAHearsIt)
{
    // B's box overlaps A's on a corner region that holds no vertex of either inside the other.
    BodyB().SetPosition(Vector2(100 + 20 + 10 - 1, 100 + 20 + 10 - 1));
    // Turned by 45 degrees, B reaches 10 * sqrt(2), about 14.1, along each axis, so its bounding
    // box starts at 114.9 and overlaps A's, which ends at 120. B's upper left edge lies on x + y =
    // 243.9, beyond A's corner (120, 120) with its sum of 240, so the shapes themselves stay
    // apart.
    BodyB().SetRotation(MathHelper::PiOver4);
    sim->Update(0.01f);
    ASSERT_EQ(listenerA->Collisions(), 0) << "the test needs boxes that overlap without contact";
    ASSERT_TRUE(TAABB::Intersect(a->GetAABB(), b->GetAABB()));
    sim->Update(0.01f);
    sim->Update(0.01f);
    // One exit for each of the three steps, without any collision before it. Overlapping bounding
    // boxes are enough to create an arbiter, and one that ends the step without contacts is
    // released with an exit.
    EXPECT_EQ(listenerA->Exits(), 3);
    EXPECT_TRUE(listenerB->events.empty());
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);
    EXPECT_EQ(sim->GetArbiterPool().IdleCount(), 10);  // created from the pool and returned to it
    for (const auto& e : listenerA->events) {
        EXPECT_EQ(e.geom1, a.get());
        EXPECT_EQ(e.geom2, b.get());
        EXPECT_FALSE(e.hasContactList);
    }
}

TEST_F(ArbiterEvents, ResponseDisabledPairStillHasContactsAndEventsButNoImpulses)
{
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        (side == 0 ? a : b)->SetCollisionResponseEnabled(0);
        (side == 0 ? b : a)->SetCollisionResponseEnabled(1);
        // The count is taken anew in each round because the listener goes on recording. Exactly
        // one more event means a collision was reported and no exit followed it.
        const size_t before = listenerA->events.size();
        sim->Update(0.01f);
        ASSERT_EQ(sim->GetArbiterList().Count(), 1);
        EXPECT_GT(sim->GetArbiterList()[0].GetContactCount(), 0);
        EXPECT_EQ(listenerA->events.size(), before + 1);
        EXPECT_EQ(BodyA().GetPosition(), Vector2(100, 100));
        EXPECT_EQ(BodyB().GetPosition(), Vector2(129, 100));
        EXPECT_EQ(BodyA().GetLinearVelocity(), Vector2(0, 0));
        EXPECT_EQ(BodyB().GetAngularVelocity(), 0.0f);
    }
}

// Calls a hook when the step prepares the joints, which happens before the arbiters prepare.
class PreStepHook : public TJoint {
public:
    // The hook has to be set before the first step, because calling an empty std::function throws.
    // Update does nothing, so the joint observes the simulation without acting on it.
    void PreStep(float) override { hook(); }
    void Update() override {}
    std::function<void()> hook;
};

TEST(ArbiterWarmStartTest, BoxRestingOnAStaticFloorStartsEachStepWithItsContactsImpulses)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto floorBody = TBodyFactory::CreateRectangleBody(sim.get(), 400, 40, 1);
    floorBody->SetStatic(1);
    floorBody->SetPosition(Vector2(200, 300));
    TGeomFactory::CreateRectangleGeom(sim.get(), floorBody, 400, 40, std::nullopt, 0, -1);
    auto boxBody = TBodyFactory::CreateRectangleBody(sim.get(), 20, 20, 1);
    // The floor's top is at 300 - 20 = 280 and the box reaches down to 270 + 10 = 280, so they
    // begin just touching. Gravity presses the box in within the first steps, and the contact then
    // lasts for the rest of the run.
    boxBody->SetPosition(Vector2(200, 270));
    TGeomFactory::CreateRectangleGeom(sim.get(), boxBody, 20, 20, std::nullopt, 0, -1);

    int warmStarted = 0;
    int steps = 0;
    auto joint = std::make_shared<PreStepHook>();
    // Captures by reference. The simulator owns the joint and the joint owns this hook, so a
    // copied shared pointer to the simulator would form a cycle and keep all three alive.
    joint->hook = [&] {
        ++steps;
        if (sim->GetArbiterList().Count() != 1) return;
        const TContactList& contacts = sim->GetArbiterList()[0].GetContactList();
        ASSERT_LE(contacts.Count(), 4);
        bool carried = false;
        for (int i = 0; i < contacts.Count(); ++i) {
            if (i > 0) {
                EXPECT_LE(contacts[i - 1].Seperation, contacts[i].Seperation);
            }
            // Zero shows when the hook runs: the narrow phase has rebuilt the contacts, but the
            // arbiters have not yet computed their masses. Whatever impulse is found now was
            // carried over from the step before.
            EXPECT_EQ(contacts[i].GetMassNormal(), 0.0f);  // everything but the impulses is new
            carried = carried || contacts[i].GetNormalImpulse() > 0;
        }
        warmStarted += carried ? 1 : 0;
    };
    sim->AddJoint(joint);
    for (int i = 0; i < 300; ++i) {
        sim->Update(0.01f);
    }
    // Confirms that the hook ran once in every step. Otherwise its checks might have been skipped
    // without notice.
    EXPECT_EQ(steps, 300);
    EXPECT_GT(warmStarted, 200);  // once resting, almost every step starts from the last impulses
    EXPECT_NEAR(boxBody->GetPosition().Y, 270, 1.0f);
}

TEST_F(ArbiterEvents, ExitListenerMayLookAtTheArbiterList)
{
    // A third box overlaps B's box without touching it, so every step releases that pair while
    // the A-B pair stays; the exit listener reads the list the simulator hands out.
    auto body = TBodyFactory::CreateRectangleBody(sim.get(), 20, 20, 1);
    auto c = TGeomFactory::CreateRectangleGeom(sim.get(), body, 20, 20, std::nullopt, 0, -1);
    // B's upper right corner is (139, 90). The turned box C has its centre near (152.1, 76.9) and
    // reaches 14.1 along each axis, so its bounding box extends to x = 138 and y = 91 and overlaps
    // B's by 1 each way. B's corner lies well outside the slanted shape, so no contact forms.
    body->SetPosition(Vector2(129 + 10 + 10 * std::sqrt(2.0f) - 1, 100 - 10 - 10 * std::sqrt(2.0f) + 1));
    body->SetRotation(MathHelper::PiOver4);
    std::vector<int> seen;
    listenerB->hook = [&](TCollisionEventArgs& args) {
        // B's listener also hears its collisions with A, and those are passed over. C was made
        // last and has the largest id, so B is the first geometry of the B-C pair and receives its
        // exits.
        if (args.isExiting == 0) return;
        int count = 0;
        for (const auto& arbiter : sim->GetArbiterList()) {
            ASSERT_NE(arbiter, nullptr);
            // The pair being reported must already be out of the list when the listener runs, and
            // the list must hold no empty entries. A listener can then walk it during the release
            // without meeting a half-removed arbiter.
            EXPECT_FALSE(arbiter->GetGeomA() == b.get() && arbiter->GetGeomB() == c.get());
            count += arbiter->GetContactCount() > 0 ? 1 : 0;
        }
        seen.push_back(count);
    };
    for (int i = 0; i < 3; ++i) {
        sim->Update(0.01f);
    }
    ASSERT_EQ(seen.size(), 3u) << "the test needs B and C to overlap without contact";
    for (int count : seen) {
        EXPECT_EQ(count, 1);  // the A-B pair, still in force
    }
}

}  // namespace
}  // namespace velmoor

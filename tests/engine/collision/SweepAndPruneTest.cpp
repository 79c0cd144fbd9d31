// The sweep-and-prune broad phase, driven through a real simulator: which pairs it keeps as boxes
// move, are added and are removed, its full rebuild, and a stacked scene against the default
// broad phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/HeapCounter.h"
#include "../support/Scenes.h"
#include "engine/collision/TSweepAndPruneCollider.h"
#include "engine/collision/internal/TCollisionPairDictionary.h"
#include "engine/collision/internal/TExtentInfoList.h"
#include "engine/collision/internal/TExtentList.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {
namespace {

constexpr float kMargin = 0.01f;

struct World {
    std::shared_ptr<TPhysicsSimulator> sim;
    std::shared_ptr<TSweepAndPruneCollider> sap;
};

World MakeWorld()
{
    World world;
    world.sim = TPhysicsSimulator::Create(Vector2(0, 0));
    world.sap = TSweepAndPruneCollider::Create(world.sim.get());
    world.sim->SetBroadPhaseCollider(world.sap);
    return world;
}

// A rectangle on a body of its own. Collision response is off, so the solver never moves it: the
// box stays wherever the test puts it, and the broad phase sees exactly that box.
std::shared_ptr<TGeom> AddBox(TPhysicsSimulator& sim, const Vector2& position, float width, float height)
{
    auto body = TBodyFactory::CreateRectangleBody(&sim, width, height, 1);
    auto geom = TGeomFactory::CreateRectangleGeom(&sim, body, width, height, std::nullopt, 0, -1);
    geom->SetCollisionResponseEnabled(0);
    body->SetPosition(position);
    return geom;
}

void MoveTo(const std::shared_ptr<TGeom>& geom, const Vector2& position) { geom->GetBody()->SetPosition(position); }

bool WidenedBoxesOverlap(const TGeom& a, const TGeom& b)
{
    const TAABB& p = a.GetAABB();
    const TAABB& q = b.GetAABB();
    return !(p.GetMin().X - kMargin > q.GetMax().X + kMargin || q.GetMin().X - kMargin > p.GetMax().X + kMargin ||
             p.GetMin().Y - kMargin > q.GetMax().Y + kMargin || q.GetMin().Y - kMargin > p.GetMax().Y + kMargin);
}

// The pairs the collider should hold, found by testing every pair of the simulator's geometries.
std::vector<uint64_t> ExpectedPairKeys(const TPhysicsSimulator& sim)
{
    std::vector<uint64_t> keys;
    const TGeomList& geoms = sim.GetGeomList();
    for (int i = 0; i < geoms.Count(); ++i) {
        for (int j = i + 1; j < geoms.Count(); ++j) {
            const TGeom& a = *geoms[i];
            const TGeom& b = *geoms[j];
            if (IBroadPhaseCollider::PassesPairFilter(a, b, true) && WidenedBoxesOverlap(a, b)) {
                keys.push_back(TPairIndex::Key(a.GetId(), b.GetId()));
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The collider's pairs, in the order it walks them.
std::vector<uint64_t> PairKeys(const TSweepAndPruneCollider& sap)
{
    std::vector<uint64_t> keys;
    for (const TCollisionPair& pair : sap.GetCollisionPairs().Keys()) {
        keys.push_back(pair.GetHashCode());
    }
    return keys;
}

bool HasArbiter(const TPhysicsSimulator& sim, const TGeom& a, const TGeom& b)
{
    for (const auto& arbiter : sim.GetArbiterList()) {
        if ((arbiter->geometryA == &a && arbiter->geometryB == &b) ||
            (arbiter->geometryA == &b && arbiter->geometryB == &a)) {
            return true;
        }
    }
    return false;
}

// On each axis, every two intervals whose ends interleave or nest in the extent list are recorded
// exactly once: in the info of the interval whose low end comes later, in one of its two lists.
// Nothing else is recorded. Returns a description of the first difference, or an empty text.
std::string RecordsDifferFromListOrder(const TSweepAndPruneCollider& sap)
{
    const std::pair<const TExtentList*, const TExtentInfoList*> axes[] = {{&sap.GetXExtentList(), &sap.GetXInfoList()},
                                                                          {&sap.GetYExtentList(), &sap.GetYInfoList()}};
    for (const auto& [extents, infos] : axes) {
        const std::string axis = extents == &sap.GetXExtentList() ? "x" : "y";
        std::vector<int> lo(static_cast<size_t>(infos->Count()), -1), hi(lo);
        for (int i = 0; i < extents->Count(); ++i) {
            const TExtent& e = (*extents)[i];
            (e.IsMin() ? lo : hi)[static_cast<size_t>(e.GetInfo())] = i;
        }
        std::vector<std::pair<int, int>> expected, recorded;  // (holder id, other id)
        for (int a = 0; a < infos->Count(); ++a) {
            for (int b = 0; b < infos->Count(); ++b) {
                const size_t p = static_cast<size_t>(a), q = static_cast<size_t>(b);
                if (lo[p] > lo[q] && lo[p] < hi[q]) {
                    expected.emplace_back((*infos)[a].GetGeom()->GetId(), (*infos)[b].GetGeom()->GetId());
                }
            }
            const TExtentInfo& info = (*infos)[a];
            for (const TOverlapList* list : {&info.GetOverlaps(), &info.GetUnderConsideration()}) {
                EXPECT_EQ(list->Count(), static_cast<int>(infos->GetStore().ToVector(*list).size()));
                for (const TGeom* other : infos->GetStore().ToVector(*list)) {
                    recorded.emplace_back(info.GetGeom()->GetId(), other->GetId());
                }
            }
        }
        std::sort(expected.begin(), expected.end());
        std::sort(recorded.begin(), recorded.end());
        if (recorded != expected) {
            std::string text = axis + " axis records differ:";
            for (const auto& [holder, other] : recorded) {
                if (!std::binary_search(expected.begin(), expected.end(), std::make_pair(holder, other))) {
                    text += " extra " + std::to_string(holder) + "<-" + std::to_string(other);
                }
            }
            for (const auto& [holder, other] : expected) {
                if (std::count(recorded.begin(), recorded.end(), std::make_pair(holder, other)) != 1) {
                    text += " wanted once " + std::to_string(holder) + "<-" + std::to_string(other);
                }
            }
            return text;
        }
    }
    return "";
}

class SweepAndPruneTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }
};

// --- Two boxes that overlap from the start --------------------------------------------------

struct SeparationCase {
    const char* name;
    Vector2 direction;  // the way box B is pushed out of box A, 2 px per step
};

void PrintTo(const SeparationCase& c, std::ostream* os) { *os << c.name; }

class SweepAndPruneSeparation : public SweepAndPruneTest, public ::testing::WithParamInterface<SeparationCase> {};

TEST_P(SweepAndPruneSeparation, PairFromFirstUpdateWithAnArbiterEveryStepUntilApart)
{
    World w = MakeWorld();
    auto a = AddBox(*w.sim, Vector2(100, 100), 40, 40);
    auto b = AddBox(*w.sim, Vector2(120, 110), 40, 40);  // B's corners lie inside A
    EXPECT_EQ(w.sap->GetCollisionPairs().Count(), 0);

    w.sim->Update(0.01f);
    ASSERT_TRUE(w.sap->GetCollisionPairs().ContainsPair(*a, *b));
    ASSERT_EQ(w.sap->GetCollisionPairs().Count(), 1);
    EXPECT_EQ(w.sim->GetArbiterList().Count(), 1);
    EXPECT_TRUE(HasArbiter(*w.sim, *a, *b));

    const Vector2 d = GetParam().direction;
    Vector2 position(120, 110);
    bool separated = false;
    for (int step = 0; step < 40 && !separated; ++step) {
        position = Vector2(position.X + 2 * d.X, position.Y + 2 * d.Y);
        MoveTo(b, position);
        w.sim->Update(0.01f);
        const bool widenedOverlap = WidenedBoxesOverlap(*a, *b);
        ASSERT_EQ(w.sap->GetCollisionPairs().ContainsPair(*a, *b), widenedOverlap) << "step " << step;
        // While the boxes truly overlap by more than a hair, the narrow phase keeps the arbiter
        // the broad phase hands it.
        const float overlapX = 40 - std::fabs(position.X - 100);
        const float overlapY = 40 - std::fabs(position.Y - 100);
        if (overlapX > 0.5f && overlapY > 0.5f) {
            ASSERT_TRUE(HasArbiter(*w.sim, *a, *b)) << "step " << step;
        }
        separated = !widenedOverlap;
    }
    ASSERT_TRUE(separated);
    EXPECT_EQ(w.sap->GetCollisionPairs().Count(), 0);
    w.sim->Update(0.01f);
    EXPECT_EQ(w.sim->GetArbiterList().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(SweepAndPrune, SweepAndPruneSeparation,
                         ::testing::Values(SeparationCase{"AlongX", Vector2(1, 0)},
                                           SeparationCase{"AlongY", Vector2(0, 1)},
                                           SeparationCase{"BackwardsAlongX", Vector2(-1, 0)},
                                           SeparationCase{"BackwardsAlongY", Vector2(0, -1)}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The margin -------------------------------------------------------------------------------

// Box B is moved next to box A along one axis with the given gap between the bare boxes. The
// widened boxes overlap while the gap is at most twice the margin; every change of the gap is
// found by the incremental sort of that axis, since on the other axis the boxes always overlap.
class SweepAndPruneMargin : public SweepAndPruneTest, public ::testing::WithParamInterface<int> {};

TEST_P(SweepAndPruneMargin, GapsUpToTwiceTheMarginArePairs)
{
    const bool alongX = GetParam() == 0;
    World w = MakeWorld();
    auto a = AddBox(*w.sim, Vector2(100, 100), 20, 20);
    auto b = AddBox(*w.sim, Vector2(300, 300), 20, 20);
    auto place = [&](float gap) {
        const float offset = 20 + gap;  // centre distance of two 20 px boxes with that gap
        MoveTo(b, alongX ? Vector2(100 + offset, 103) : Vector2(97, 100 + offset));
    };

    const struct {
        float gap;
        bool paired;
    } sequence[] = {
        {200.0f, false}, {0.015f, true}, {0.025f, false}, {0.019f, true},  {0.0f, true},  {-5.0f, true},
        {0.021f, false}, {0.005f, true}, {3.0f, false},   {-30.0f, true}, {0.03f, false}, {0.015f, true},
    };
    for (const auto& s : sequence) {
        place(s.gap);
        w.sim->Update(0.01f);
        EXPECT_EQ(w.sap->GetCollisionPairs().ContainsPair(*a, *b), s.paired) << "gap " << s.gap;
    }
}

INSTANTIATE_TEST_SUITE_P(SweepAndPrune, SweepAndPruneMargin, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(info.param == 0 ? "AlongX" : "AlongY"); });

TEST_F(SweepAndPruneTest, BoxesAFractionOfTheMarginApartPairOnTheirFirstUpdate)
{
    // Apart on x (0.015) and on y (0.018) when they are added; only the widened boxes overlap.
    World w = MakeWorld();
    auto a = AddBox(*w.sim, Vector2(100, 100), 20, 20);
    auto b = AddBox(*w.sim, Vector2(120.015f, 120.018f), 20, 20);
    auto c = AddBox(*w.sim, Vector2(79.975f, 100), 20, 20);  // 0.025 left of A: too far
    w.sim->Update(0.01f);
    EXPECT_TRUE(w.sap->GetCollisionPairs().ContainsPair(*a, *b));
    EXPECT_FALSE(w.sap->GetCollisionPairs().ContainsPair(*a, *c));
    EXPECT_EQ(w.sap->GetCollisionPairs().Count(), 1);
}

// --- One interval passing over another ------------------------------------------------------

TEST_F(SweepAndPruneTest, IntervalPassingOverAnotherDropsAndRestoresThePair)
{
    World w = MakeWorld();
    auto a = AddBox(*w.sim, Vector2(200, 200), 30, 30);
    auto b = AddBox(*w.sim, Vector2(160, 200), 10, 10);  // centre distance 20 is where the boxes touch
    // B's x offset from A, step by step: gliding over A and off again, jumping clean across A in
    // one step (both of its ends pass both of A's), jumping into A and out again.
    const float offsets[] = {-40, -25, -21, -19, -10, 0,   10, 19,  21, 25, 40, -40,
                             0,   40,  -40, 12,  35,  -12, 30, -30, 5,  -5, -19, -40};
    for (float dx : offsets) {
        MoveTo(b, Vector2(200 + dx, 200));
        w.sim->Update(0.01f);
        const bool expected = std::fabs(dx) <= 20;
        ASSERT_EQ(w.sap->GetCollisionPairs().ContainsPair(*a, *b), expected) << "offset " << dx;
        ASSERT_EQ(HasArbiter(*w.sim, *a, *b), expected) << "offset " << dx;
    }
}

// --- Geometries of one body -----------------------------------------------------------------

TEST_F(SweepAndPruneTest, GeometriesOfOneBodyNeverPair)
{
    World w = MakeWorld();
    auto body = TBodyFactory::CreateRectangleBody(w.sim.get(), 40, 20, 1);
    auto left = TGeomFactory::CreateRectangleGeom(w.sim.get(), body, 30, 20, Vector2(-5, 0), 0, -1);
    auto right = TGeomFactory::CreateRectangleGeom(w.sim.get(), body, 30, 20, Vector2(5, 0), 0, -1);
    left->SetCollisionResponseEnabled(0);
    right->SetCollisionResponseEnabled(0);
    body->SetPosition(Vector2(100, 100));
    auto other = AddBox(*w.sim, Vector2(300, 100), 20, 20);

    EXPECT_FALSE(TSweepAndPruneCollider::DoCollision(*left, *right));
    // The body's two overlapping geometries glide, together, into the other box, over it and
    // out again: every change of order among the ends happens on the way, the same-body pair
    // never appears, and each of them pairs with the other box.
    for (int step = 0; step <= 60; ++step) {
        const float x = 100 + 7.0f * static_cast<float>(step);
        body->SetPosition(Vector2(x, 100 + (step % 3)));
        w.sim->Update(0.01f);
        ASSERT_FALSE(w.sap->GetCollisionPairs().ContainsPair(*left, *right)) << "step " << step;
        ASSERT_FALSE(HasArbiter(*w.sim, *left, *right)) << "step " << step;
        ASSERT_EQ(PairKeys(*w.sap), ExpectedPairKeys(*w.sim)) << "step " << step;
    }
}

// --- Pair keys --------------------------------------------------------------------------------

TEST_F(SweepAndPruneTest, PairsOfGeometriesWithLargeIdsStayDistinct)
{
    // Geometry ids are never reset. Ids p, p + 1, p + 2 and p + 10002 give the pairs
    // (p, p + 10002) and (p + 1, p + 2), whose keys would be one and the same if the key were
    // first id x 10000 + second id.
    World w = MakeWorld();
    auto p = AddBox(*w.sim, Vector2(100, 100), 20, 20);
    auto r = AddBox(*w.sim, Vector2(400, 100), 20, 20);
    auto s = AddBox(*w.sim, Vector2(410, 105), 20, 20);
    while (TGeom::GetNextId() < s->GetId() + 10000 - 1) {
    }
    auto q = AddBox(*w.sim, Vector2(110, 105), 20, 20);
    ASSERT_EQ(q->GetId(), p->GetId() + 10002);
    ASSERT_EQ(p->GetId() * 10000 + q->GetId(), r->GetId() * 10000 + s->GetId());

    w.sim->Update(0.01f);
    EXPECT_TRUE(w.sap->GetCollisionPairs().ContainsPair(*p, *q));
    EXPECT_TRUE(w.sap->GetCollisionPairs().ContainsPair(*r, *s));
    EXPECT_EQ(w.sap->GetCollisionPairs().Count(), 2);
    EXPECT_TRUE(HasArbiter(*w.sim, *p, *q));
    EXPECT_TRUE(HasArbiter(*w.sim, *r, *s));

    // Ordered by (smaller id, larger id): p's pair before r's.
    const auto& keys = w.sap->GetCollisionPairs().Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].geom1, p.get());
    EXPECT_EQ(keys[0].geom2, q.get());
    EXPECT_EQ(keys[1].geom1, r.get());
    EXPECT_EQ(keys[1].geom2, s.get());
    EXPECT_LT(keys[0].Compare(keys[1]), 0);
    EXPECT_GT(keys[1].Compare(keys[0]), 0);
    EXPECT_EQ(keys[0].Compare(TCollisionPair::Create(q.get(), p.get())), 0);
}

// --- Adding and removing ----------------------------------------------------------------------

TEST_F(SweepAndPruneTest, GeometryAddedLaterPairsWithABoxThatContainsIt)
{
    // The new box starts inside the big one, after the small box nested in the big one has
    // ended, on both axes: the intervals open where it starts are found from what the small
    // box knows about the big one.
    World w = MakeWorld();
    auto big = AddBox(*w.sim, Vector2(50, 50), 100, 100);
    auto small = AddBox(*w.sim, Vector2(15, 15), 10, 10);
    w.sim->Update(0.01f);
    ASSERT_TRUE(w.sap->GetCollisionPairs().ContainsPair(*big, *small));

    auto late = AddBox(*w.sim, Vector2(35, 35), 10, 10);
    w.sim->Update(0.01f);
    EXPECT_TRUE(w.sap->GetCollisionPairs().ContainsPair(*big, *late));
    EXPECT_TRUE(HasArbiter(*w.sim, *big, *late));
    EXPECT_EQ(PairKeys(*w.sap), ExpectedPairKeys(*w.sim));
}

TEST_F(SweepAndPruneTest, RemovedGeometryLeavesNoTrace)
{
    World w = MakeWorld();
    std::vector<std::shared_ptr<TGeom>> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(AddBox(*w.sim, Vector2(100 + 8.0f * i, 100 + 3.0f * i), 20, 20));
    }
    w.sim->Update(0.01f);
    ASSERT_EQ(w.sap->GetCollisionPairs().Count(), 5);  // neighbours and second neighbours

    std::shared_ptr<TGeom> removed = boxes[1];
    w.sim->RemoveGeom(removed);
    w.sim->Update(0.01f);

    EXPECT_EQ(removed->isRemoved, 1);
    for (const TExtentInfoList* infos : {&w.sap->GetXInfoList(), &w.sap->GetYInfoList()}) {
        ASSERT_EQ(infos->Count(), 3);
        for (int i = 0; i < infos->Count(); ++i) {
            const TExtentInfo& info = (*infos)[i];
            EXPECT_NE(info.GetGeom(), removed.get());
            EXPECT_FALSE(infos->GetStore().Contains(info.GetOverlaps(), removed.get()));
            EXPECT_FALSE(infos->GetStore().Contains(info.GetUnderConsideration(), removed.get()));
        }
    }
    // The infos keep the order the geometries were added in; element i of both belongs to one geometry.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.sap->GetXInfoList()[i].GetGeom(), boxes[i == 0 ? 0 : i + 1].get());
        EXPECT_EQ(w.sap->GetYInfoList()[i].GetGeom(), w.sap->GetXInfoList()[i].GetGeom());
    }
    for (const TExtentList* extents : {&w.sap->GetXExtentList(), &w.sap->GetYExtentList()}) {
        ASSERT_EQ(extents->Count(), 6);
        int lows = 0;
        for (const TExtent& e : *extents) {
            ASSERT_GE(e.GetInfo(), 0);
            ASSERT_LT(e.GetInfo(), 3);
            lows += e.IsMin();
        }
        EXPECT_EQ(lows, 3);
    }
    EXPECT_EQ(PairKeys(*w.sap), ExpectedPairKeys(*w.sim));
    EXPECT_EQ(w.sap->GetCollisionPairs().Count(), 2);  // 0-2 and 2-3 remain; 0 and 3 are too far apart
    for (const auto& arbiter : w.sim->GetArbiterList()) {
        EXPECT_NE(arbiter->geometryA, removed.get());
        EXPECT_NE(arbiter->geometryB, removed.get());
    }

    // The collider goes on working with the remaining and with new geometries.
    auto added = AddBox(*w.sim, Vector2(115, 105), 20, 20);
    MoveTo(boxes[3], Vector2(400, 400));
    w.sim->Update(0.01f);
    EXPECT_TRUE(w.sap->GetCollisionPairs().ContainsPair(*boxes[0], *added));
    EXPECT_EQ(PairKeys(*w.sap), ExpectedPairKeys(*w.sim));
}

// --- A world of boxes moving at random --------------------------------------------------------

// A small deterministic generator, so that the world is the same on every run and platform.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : _state(seed) {}
    float Next(float lo, float hi)
    {
        _state = _state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(_state >> 8) / 16777216.0f;
    }

private:
    uint32_t _state;
};

struct RandomWorld {
    World world;
    std::vector<std::shared_ptr<TBody>> bodies;
};

// Boxes of many sizes scattered over a 300 px square, with some pairs the filter rejects: bodies
// carrying two geometries, a collision group, and two static boxes.
RandomWorld MakeRandomWorld(Lcg& random, int boxes)
{
    RandomWorld r;
    r.world = MakeWorld();
    TPhysicsSimulator& sim = *r.world.sim;
    for (int i = 0; i < boxes; ++i) {
        auto geom = AddBox(sim, Vector2(random.Next(0, 300), random.Next(0, 300)), random.Next(2, 60),
                           random.Next(2, 60));
        r.bodies.push_back(geom->GetBody());
        if (i % 9 == 4) {
            geom->SetCollisionGroup(5);
        }
    }
    for (int i = 0; i < 3; ++i) {
        auto body = TBodyFactory::CreateRectangleBody(&sim, 30, 30, 1);
        for (float offset : {-6.0f, 6.0f}) {
            auto geom = TGeomFactory::CreateRectangleGeom(&sim, body, 24, 18, Vector2(offset, offset), 0, -1);
            geom->SetCollisionResponseEnabled(0);
        }
        body->SetPosition(Vector2(random.Next(0, 300), random.Next(0, 300)));
        r.bodies.push_back(body);
    }
    for (int i = 0; i < 2; ++i) {
        auto geom = AddBox(sim, Vector2(140 + 10.0f * i, 150), 200, 20);
        geom->GetBody()->SetStatic(1);
    }
    return r;
}

// Most bodies drift a little, some jump to a new place.
void Shake(RandomWorld& r, Lcg& random)
{
    for (const auto& body : r.bodies) {
        if (body->IsStatic()) {
            continue;
        }
        const float roll = random.Next(0, 1);
        Vector2 p = body->GetPosition();
        if (roll < 0.1f) {
            p = Vector2(random.Next(0, 300), random.Next(0, 300));
        } else if (roll < 0.8f) {
            p = Vector2(p.X + random.Next(-3, 3), p.Y + random.Next(-3, 3));
        }
        body->SetPosition(p);
    }
}

TEST_F(SweepAndPruneTest, PairsAreExactlyTheOverlappingWidenedBoxesThroughMovesAddsAndRemovals)
{
    Lcg random(12345);
    RandomWorld r = MakeRandomWorld(random, 50);
    TPhysicsSimulator& sim = *r.world.sim;
    const TSweepAndPruneCollider& sap = *r.world.sap;
    size_t mostPairs = 0;
    for (int step = 0; step < 80; ++step) {
        if (step == 20 || step == 50) {
            for (int i = 0; i < 10; ++i) {
                auto geom = AddBox(sim, Vector2(random.Next(0, 300), random.Next(0, 300)), random.Next(2, 40),
                                   random.Next(2, 40));
                r.bodies.push_back(geom->GetBody());
            }
        }
        if (step == 35 || step == 60) {
            const TGeomList& geoms = sim.GetGeomList();
            for (int i = 3; i < geoms.Count(); i += 7) {
                sim.RemoveGeom(geoms[i]);
            }
        }
        if (step > 0) {
            Shake(r, random);
        }
        sim.Update(0.01f);
        ASSERT_EQ(sap.GetXInfoList().Count(), sim.GetGeomList().Count()) << "step " << step;
        ASSERT_EQ(sap.GetXExtentList().Count(), 2 * sap.GetXInfoList().Count()) << "step " << step;
        ASSERT_EQ(sap.GetYExtentList().Count(), 2 * sap.GetYInfoList().Count()) << "step " << step;
        const std::vector<uint64_t> expected = ExpectedPairKeys(sim);
        ASSERT_EQ(PairKeys(sap), expected) << "step " << step;
        ASSERT_EQ(RecordsDifferFromListOrder(sap), "") << "step " << step;
        mostPairs = std::max(mostPairs, expected.size());
        // Every pair of the dictionary got an arbiter; the narrow phase has since dropped those
        // without contacts, and the broad phase makes no arbiter beyond its pairs.
        ASSERT_LE(sim.GetArbiterList().Count(), static_cast<int>(expected.size()));
    }
    EXPECT_GT(mostPairs, 30u);  // a crowded world, not an empty one
}

// --- The full rebuild -------------------------------------------------------------------------

TEST_F(SweepAndPruneTest, FullRebuildHoldsOnlyTestedPairsAndEveryClearOverlap)
{
    Lcg random(777);
    RandomWorld r = MakeRandomWorld(random, 60);
    TPhysicsSimulator& sim = *r.world.sim;
    TSweepAndPruneCollider& sap = *r.world.sap;
    for (int step = 0; step < 10; ++step) {
        Shake(r, random);
        sim.Update(0.01f);
    }
    Shake(r, random);
    sap.ForceNonIncrementalUpdate();

    // Both axes are sorted, up to ends less than 1 apart, and the overlap lists match that order.
    for (const TExtentList* extents : {&sap.GetXExtentList(), &sap.GetYExtentList()}) {
        for (int i = 0; i + 1 < extents->Count(); ++i) {
            ASSERT_LE(TExtentList::CompareExtents((*extents)[i], (*extents)[i + 1]), 0) << "position " << i;
        }
    }
    EXPECT_EQ(RecordsDifferFromListOrder(sap), "");

    for (const TCollisionPair& pair : sap.GetCollisionPairs().Keys()) {
        EXPECT_TRUE(TSweepAndPruneCollider::DoCollision(*pair.geom1, *pair.geom2));
    }
    // A pair whose widened boxes overlap with every two of their ends at least 1 apart, on both
    // axes, cannot be misjudged by the truncating comparison: it must be there.
    auto clearlyApart = [](float a, float b) { return std::fabs(a - b) >= 1.0f; };
    const TGeomList& geoms = sim.GetGeomList();
    int clearOverlaps = 0;
    for (int i = 0; i < geoms.Count(); ++i) {
        for (int j = i + 1; j < geoms.Count(); ++j) {
            const TGeom& a = *geoms[i];
            const TGeom& b = *geoms[j];
            if (!TSweepAndPruneCollider::DoCollision(a, b)) {
                continue;
            }
            const float ax[] = {a.GetAABB().GetMin().X, a.GetAABB().GetMax().X}, bx[] = {b.GetAABB().GetMin().X, b.GetAABB().GetMax().X};
            const float ay[] = {a.GetAABB().GetMin().Y, a.GetAABB().GetMax().Y}, by[] = {b.GetAABB().GetMin().Y, b.GetAABB().GetMax().Y};
            bool clear = true;
            for (int k = 0; k < 2; ++k) {
                for (int l = 0; l < 2; ++l) {
                    clear = clear && clearlyApart(ax[k], bx[l]) && clearlyApart(ay[k], by[l]);
                }
            }
            if (clear) {
                ++clearOverlaps;
                EXPECT_TRUE(sap.GetCollisionPairs().ContainsPair(a, b)) << a.GetId() << "-" << b.GetId();
            }
        }
    }
    EXPECT_GT(clearOverlaps, 10);
    // The rebuild hands out the arbiters of its pairs at once.
    for (const TCollisionPair& pair : sap.GetCollisionPairs().Keys()) {
        EXPECT_TRUE(HasArbiter(sim, *pair.geom1, *pair.geom2));
    }
    // The next incremental step repairs whatever the truncation left out of order.
    sim.Update(0.01f);
    EXPECT_EQ(PairKeys(sap), ExpectedPairKeys(sim));
}

TEST_F(SweepAndPruneTest, IncrementalRunKeepsAStalePairAndARebuildDropsIt)
{
    Lcg random(99);
    RandomWorld r = MakeRandomWorld(random, 30);
    TPhysicsSimulator& sim = *r.world.sim;
    TSweepAndPruneCollider& sap = *r.world.sap;
    sim.Update(0.01f);
    // A pair in the dictionary whose filter starts rejecting it while the boxes stay put: the
    // incremental step only looks at intervals whose ends cross, so it keeps the pair; a rebuild
    // drops it.
    const TGeomList& geoms = sim.GetGeomList();
    TGeom* a = nullptr;
    TGeom* b = nullptr;
    for (int i = 0; i < geoms.Count() && a == nullptr; ++i) {
        for (int j = i + 1; j < geoms.Count(); ++j) {
            if (TSweepAndPruneCollider::DoCollision(*geoms[i], *geoms[j])) {
                a = geoms[i].get();
                b = geoms[j].get();
                break;
            }
        }
    }
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(sap.GetCollisionPairs().ContainsPair(*a, *b));
    a->SetCollisionGroup(77);  // a group of their own: the two no longer pair
    b->SetCollisionGroup(77);
    sap.Run();
    EXPECT_TRUE(sap.GetCollisionPairs().ContainsPair(*a, *b));
    sap.ForceNonIncrementalUpdate();
    EXPECT_FALSE(sap.GetCollisionPairs().ContainsPair(*a, *b));
    EXPECT_EQ(PairKeys(sap), ExpectedPairKeys(sim));
}

// --- Ordering of extents ------------------------------------------------------------------------

TEST(SweepAndPruneExtents, CompareExtentsTruncatesTheDifferenceTowardZero)
{
    const struct {
        float a, b;
        int expected;
    } cases[] = {
        {2.9f, 2.1f, 0}, {2.1f, 2.9f, 0},   {3.5f, 1.2f, 2},         {1.2f, 3.5f, -2},
        {-0.5f, 0.4f, 0}, {7.0f, 7.0f, 0}, {1e12f, -1e12f, INT_MAX}, {-1e12f, 1e12f, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TExtentList::CompareExtents(TExtent::Create(0, c.a, 1), TExtent::Create(1, c.b, 0)), c.expected)
            << c.a << " vs " << c.b;
    }
}

TEST(SweepAndPruneExtents, SortIsStableAndLeavesEndsLessThanOneApartInTheirOrder)
{
    TExtentList list = TExtentList::Create(nullptr, nullptr);
    const float values[] = {2.9f, 2.1f, 0.5f, 5.0f, 4.2f, 4.5f, 1.6f};
    for (int i = 0; i < 7; ++i) {
        list.Add(TExtent::Create(i, values[i], 1));
    }
    list.Sort();
    // An end moves only past ends that compare greater (at least 1 above it): 0.5 moves in front
    // of 2.9 and 2.1, which keep their order; 5.0 stays in front of 4.2 and 4.5; 1.6 passes 4.5,
    // 4.2 and 5.0 but stops behind 2.1, which it compares equal to (though 2.9 is 1.3 above it).
    std::vector<int> order;
    for (const TExtent& e : list) {
        order.push_back(e.GetInfo());
    }
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 6, 3, 4, 5}));
}

TEST(SweepAndPruneExtents, InsertionPlacesLowEndsBeforeHighEndsOfTheSameValue)
{
    TExtentList list = TExtentList::Create(nullptr, nullptr);
    EXPECT_EQ(list.InsertIntoSortedList(TExtent::Create(0, 5.0f, 1)), 0);  // into an empty list
    EXPECT_EQ(list.InsertIntoSortedList(TExtent::Create(0, 9.0f, 0)), 1);
    EXPECT_EQ(list.InsertIntoSortedList(TExtent::Create(1, 9.0f, 1)), 1);  // a low end: before the 9 high end
    EXPECT_EQ(list.InsertIntoSortedList(TExtent::Create(1, 12.0f, 0)), 3);
    EXPECT_EQ(list.InsertIntoSortedList(TExtent::Create(2, 5.0f, 0)), 1);  // a high end: after the 5 low end
    EXPECT_EQ(list.InsertIntoSortedList(TExtent::Create(2, 1.0f, 1)), 0);  // at the front
    std::vector<std::pair<float, int>> got;
    for (const TExtent& e : list) {
        got.emplace_back(e.GetValue(), e.IsMin());
    }
    const std::vector<std::pair<float, int>> expected = {{1.0f, 1}, {5.0f, 1}, {5.0f, 0},
                                                         {9.0f, 1}, {9.0f, 0}, {12.0f, 0}};
    EXPECT_EQ(got, expected);
}

// --- Scenes -------------------------------------------------------------------------------------

// The arbiters of a world, each as the positions of its two geometries in the geometry list (ids
// differ between two worlds built alike; positions do not).
std::vector<std::pair<int, int>> ArbiterPairs(const TPhysicsSimulator& sim)
{
    const TGeomList& geoms = sim.GetGeomList();
    auto indexOf = [&](const TGeom* geom) {
        for (int i = 0; i < geoms.Count(); ++i) {
            if (geoms[i].get() == geom) return i;
        }
        return -1;
    };
    std::vector<std::pair<int, int>> pairs;
    for (const auto& arbiter : sim.GetArbiterList()) {
        pairs.emplace_back(indexOf(arbiter->geometryA), indexOf(arbiter->geometryB));
    }
    return pairs;
}

// Towers of boxes on a floor, each box created above the one below it and the floor last.
std::shared_ptr<TPhysicsSimulator> MakeTowers(bool sweepAndPrune, std::vector<std::shared_ptr<TBody>>& boxes)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    if (sweepAndPrune) {
        sim->SetBroadPhaseCollider(TSweepAndPruneCollider::Create(sim.get()));
    }
    for (int tower = 0; tower < 3; ++tower) {
        for (int level = 5; level >= 0; --level) {
            const float x = 300 + 150.0f * tower + 2.0f * (level % 2);
            const float y = 668 - 16 - 32.0f * level - 0.5f * level;
            boxes.push_back(test::AddBox(*sim, Vector2(x, y))->GetBody());
        }
    }
    test::AddFloor(*sim);
    return sim;
}

TEST_F(SweepAndPruneTest, StackedBoxesGetTheSameArbitersAsWithTheSelectiveSweep)
{
    std::vector<std::shared_ptr<TBody>> sweptBoxes, prunedBoxes;
    auto swept = MakeTowers(false, sweptBoxes);
    auto pruned = MakeTowers(true, prunedBoxes);
    size_t mostArbiters = 0;
    for (int step = 0; step < 400; ++step) {
        swept->Update(0.01f);
        pruned->Update(0.01f);
        // The two broad phases hand out new arbiters in different orders (along the swept axis,
        // by pair key), so the lists are compared as sets.
        auto expected = ArbiterPairs(*swept);
        auto got = ArbiterPairs(*pruned);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, expected) << "step " << step;
        mostArbiters = std::max(mostArbiters, expected.size());
    }
    EXPECT_EQ(mostArbiters, 18u);  // every box on the one below it, the bottom ones on the floor
    // The towers stand.
    for (size_t i = 0; i < prunedBoxes.size(); ++i) {
        EXPECT_NEAR(prunedBoxes[i]->GetPosition().X, sweptBoxes[i]->GetPosition().X, 1.0f) << "box " << i;
        EXPECT_NEAR(prunedBoxes[i]->GetPosition().Y, sweptBoxes[i]->GetPosition().Y, 1.0f) << "box " << i;
    }
}

TEST_F(SweepAndPruneTest, StepAllocatesNothingOnceWarm)
{
    auto scene = test::MakePyramidScene();
    auto sim = scene.sim;
    auto sap = TSweepAndPruneCollider::Create(sim.get());
    sim->SetBroadPhaseCollider(sap);
    test::AddBox(*sim, Vector2(100, 300));  // falls onto the floor beside the pyramid
    // The overlap lists and the pairs grow to their working size while the pyramid settles (its
    // rows close their gaps over the first seconds, so more intervals come to overlap).
    test::Step(*sim, 1000);
    ASSERT_EQ(RecordsDifferFromListOrder(*sap), "");

    const long long before = velmoor::test::AllocationCount();
    test::Step(*sim, 300);
    EXPECT_EQ(velmoor::test::AllocationCount() - before, 0);
    EXPECT_GT(sim->GetArbiterList().Count(), 100);
}

}  // namespace
}  // namespace velmoor

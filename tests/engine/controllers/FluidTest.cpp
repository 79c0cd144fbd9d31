// Fluid containers, the fluid drag controller (buoyancy, drag, entry and exit notices) and the
// wave controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/controllers/TAABBFluidContainer.h"
#include "engine/controllers/TFluidDragController.h"
#include "engine/controllers/TWaveController.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/math/TConvertUnits.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {
namespace {

// Checks the forces and notices that a fluid drag controller derives from a liquid volume, then a
// wave surface that is stepped node by node. Most force tests place a body by hand and call the
// controller's Update directly, so the accumulated force can be read before a simulator integrates
// it; tests that need motion register the controller with a simulator instead. Y grows downward:
// gravity is positive, a smaller Y is higher, and lift is therefore negative. Both fixtures start
// the engine before creating engine objects, and the wave fixture also calls Initialize so that
// its node arrays exist before the first Update.
const Vector2 kGravity(0, 200);
// Y of the undisturbed liquid's top, shared by the pool and the wave fixture. A point counts as in
// the liquid when its Y is equal or larger.
constexpr float kSurface = 400.0f;

// Records the notices it receives.
class EntryRecorder : public TObject {
public:
    // The pointers are kept for identity checks and own nothing, so they must not be followed
    // after the sender or geometry is gone.
    struct Notice {
        TObject* sender;
        TGeom* geom;
        int isEntry;
        int isExit;
    };
    TObject* SendMessage(TObject* message, TObject* context) override
    {
        // A context of another type gives null here. The notice is still stored, but with -1 in
        // both flags, so it raises the total without being counted as an entry or an exit.
        auto* args = dynamic_cast<TFluidEntryEventArgs*>(context);
        notices.push_back(Notice{message, args ? args->geom : nullptr, args ? args->isEntry : -1,
                                 args ? args->isExit : -1});
        return nullptr;
    }
    // Pass 1 to count entries and 0 to count exits.
    int Count(int isEntry) const
    {
        return static_cast<int>(
            std::count_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.isEntry == isEntry; }));
    }
    std::vector<Notice> notices;
};

class FluidTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the factories and Create calls below and in the tests.
        InitializeEngine();
        pool = TAABBFluidContainer::Create(
            std::make_shared<TAABB>(TAABB::Create(Vector2(0, kSurface), Vector2(1000, 800))));
    }

    // A box geometry on a body of the given mass, not in any simulator.
    static std::shared_ptr<TGeom> Box(float w, float h, float mass, const Vector2& at)
    {
        // The null simulator leaves the body unregistered, so nothing moves it or clears its force
        // between updates; a test that updates twice has to do that itself.
        auto body = TBodyFactory::CreateRectangleBody(nullptr, w, h, mass);
        auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, w, h, std::nullopt, 0, -1);
        // The geometry is created first and follows its body, so moving the body is enough to
        // place both.
        body->SetPosition(at);
        return geom;
    }

    std::shared_ptr<TAABBFluidContainer> pool;
};

TEST_F(FluidTest, FullySubmergedBoxGetsBuoyancyAtItsCentroidWhateverTheDepth)
{
    // At the shallowest depth the box spans Y 430 to 470, already wholly below 400. A new box and
    // controller for each depth keep earlier forces out of the sum.
    for (float depth : {50.0f, 150.0f, 300.0f}) {
        SCOPED_TRACE(depth);
        auto box = Box(40, 40, 2, Vector2(500, kSurface + depth));
        auto controller = TFluidDragController::Create(pool, 0.01f, 1.0f, 1.0f, kGravity);
        controller->AddGeom(box);
        controller->Update(0.01f);
        const TBody& body = *box->GetBody();
        EXPECT_NEAR(body.GetForce().X, 0.0f, 1e-3f);
        // The product is -3200 at each of the three depths, because the displaced area stays 1600.
        EXPECT_NEAR(body.GetForce().Y, -200.0f * 1600.0f * 0.01f, 1e-2f);  // up, -gravity * area * density
        EXPECT_NEAR(body.GetTorque(), 0.0f, 1e-2f);  // at rest: no drag, and it acts at the centre
        EXPECT_NEAR(controller->GetCentroid().X, 500.0f, 1e-3f);
        EXPECT_NEAR(controller->GetCentroid().Y, kSurface + depth, 1e-3f);
    }
}

TEST_F(FluidTest, DragOpposesTheMotionAcrossTheWidthOfTheSubmergedPart)
{
    // At Y 600 the box is fully submerged, so buoyancy is a constant -1600 and the rest of the
    // vertical force must be drag.
    auto box = Box(40, 20, 2, Vector2(500, 600));
    auto controller = TFluidDragController::Create(pool, 0.01f, 1.5f, 0.5f, kGravity);
    controller->AddGeom(box);
    TBody& body = *box->GetBody();
    // The drag width is measured across the direction of motion, so falling straight down presents
    // the 40 px side.
    body.SetLinearVelocity(Vector2(0, 50));  // straight down
    body.SetAngularVelocity(2.0f);
    controller->Update(0.01f);
    EXPECT_NEAR(controller->GetDragArea(), 40.0f, 1e-3f);  // the horizontal extent
    // The centroid moves with the body only (it is the centre), so v = (0, 50).
    const float drag = -0.5f * 0.01f * 40.0f * 1.5f * 2.0f * 50.0f;
    // Drag comes to -30 here, which gives -1630 in total: both parts point up because the body is
    // sinking.
    EXPECT_NEAR(body.GetForce().Y, -200.0f * 800.0f * 0.01f + drag, 1e-2f);
    // The product is -2, opposite in sign to the positive spin.
    EXPECT_NEAR(body.GetTorque(), -2.0f * 0.5f * 2.0f, 1e-3f);

    // Moving sideways the drag width is the height instead.
    body.ClearForce();
    // The force was cleared just before, so the X component read below comes from this second
    // update alone: -9, against the motion.
    body.SetLinearVelocity(Vector2(30, 0));
    body.SetAngularVelocity(0.0f);
    controller->Update(0.01f);
    EXPECT_NEAR(controller->GetDragArea(), 20.0f, 1e-3f);
    EXPECT_NEAR(body.GetForce().X, -0.5f * 0.01f * 20.0f * 1.5f * 2.0f * 30.0f, 1e-3f);
}

TEST_F(FluidTest, PartlySubmergedBoxUsesOnlyItsVerticesInTheLiquid)
{
    // The 16-vertex rectangle has rows at -10, -5, 0, 5 and 10 from its centre; with the centre
    // 2 px under the surface the rows at 0, 5 and 10 are in: 40 x 10 of the 40 x 20 box.
    auto box = Box(40, 20, 2, Vector2(500, kSurface + 2));
    // With both drag coefficients at zero, buoyancy is the only force left to compare.
    auto controller = TFluidDragController::Create(pool, 0.01f, 0.0f, 0.0f, kGravity);
    controller->AddGeom(box);
    controller->Update(0.01f);
    // The box really reaches 12 px below the surface, but the area is built from submerged
    // vertices without cutting the edges at the surface, so it starts at the row through the
    // centre, 2 px lower.
    EXPECT_NEAR(controller->GetArea(), 400.0f, 1e-2f);
    EXPECT_NEAR(controller->GetTotalArea(), 800.0f, 1e-2f);
    // Halfway between the rows at 0 and 10, hence 5 below the box's centre, at Y 407.
    EXPECT_NEAR(controller->GetCentroid().Y, kSurface + 2 + 5, 1e-3f);
    EXPECT_NEAR(box->GetBody()->GetForce().Y, -200.0f * 400.0f * 0.01f, 1e-2f);
}

// Two points enclose no area, so there is no polygon from which to compute a force. The controller
// must then leave the in-fluid state as it was instead of reporting an exit.
TEST_F(FluidTest, TwoVerticesInTheLiquidGiveNoForceAndKeepTheReportedState)
{
    auto body = TBodyFactory::CreateRectangleBody(nullptr, 40, 40, 2);
    // The corners are given explicitly because the factory's rectangle has extra vertices along
    // its sides, which would put more than two points in the liquid.
    auto square = TVertices::Create({Vector2(-20, -20), Vector2(-20, 20), Vector2(20, 20), Vector2(20, -20)});
    auto geom = TGeomFactory::CreatePolygonGeom(nullptr, body, *square, std::nullopt, 0, -1);
    auto recorder = std::make_shared<EntryRecorder>();
    auto controller = TFluidDragController::Create(pool, 0.01f, 1.0f, 1.0f, kGravity);
    controller->AddGeom(geom);
    controller->AddOnEntryListener(recorder);

    body->SetPosition(Vector2(500, 600));  // all in
    controller->Update(0.01f);
    ASSERT_EQ(recorder->Count(1), 1);
    ASSERT_TRUE(controller->IsInFluid(geom.get()));

    // No simulator consumes the force from the first update, so it has to be removed before
    // checking that the second adds none.
    body->ClearForce();
    // The corners lie 20 px from the centre: the upper pair is at Y 390, outside, and the lower
    // pair at 430, inside.
    body->SetPosition(Vector2(500, kSurface + 10));  // only the two bottom corners are in
    controller->Update(0.01f);
    EXPECT_EQ(body->GetForce(), Vector2(0, 0));
    EXPECT_TRUE(controller->IsInFluid(geom.get()));
    EXPECT_EQ(recorder->notices.size(), 1u);  // neither an exit nor a second entry
}

TEST_F(FluidTest, EnteringAndLeavingSendOneNoticeEach)
{
    auto sim = TPhysicsSimulator::Create(kGravity);
    auto body = TBodyFactory::CreateRectangleBody(sim.get(), 70, 20, 10);
    auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, 70, 20, std::nullopt, 0, -1);
    // The plank's bottom starts at Y 350, so the run begins outside the liquid and the entry
    // happens during the simulation.
    body->SetPosition(Vector2(500, kSurface - 60));
    auto controller = TFluidDragController::Create(pool, 0.01f, 4.0f, 1.0f, kGravity);
    controller->AddGeom(geom);
    auto recorder = std::make_shared<EntryRecorder>();
    controller->AddOnEntryListener(recorder);
    controller->AddOnEntryListener(nullptr);  // an empty listener is skipped
    sim->AddController(controller);

    for (int i = 0; i < 300; ++i) {  // falls in and bobs at the surface
        sim->Update(0.01f);
    }
    ASSERT_EQ(recorder->notices.size(), 1u);
    // Copied because a later push_back may reallocate the vector, which would leave a reference
    // dangling.
    const EntryRecorder::Notice entry = recorder->notices[0];
    EXPECT_EQ(entry.sender, controller.get());
    EXPECT_EQ(entry.geom, geom.get());
    EXPECT_EQ(entry.isEntry, 1);
    EXPECT_EQ(entry.isExit, 0);

    body->SetPosition(Vector2(500, 100));  // lifted out
    // Without this the plank would keep its old velocity. From rest at Y 100 two steps of gravity
    // move it far less than the 300 px back to the surface.
    body->SetLinearVelocity(Vector2(0, 0));
    sim->Update(0.01f);
    // The second step also shows that staying outside does not repeat the exit notice.
    sim->Update(0.01f);
    ASSERT_EQ(recorder->notices.size(), 2u);
    EXPECT_EQ(recorder->notices[1].isEntry, 0);
    EXPECT_EQ(recorder->notices[1].isExit, 1);
    EXPECT_EQ(recorder->notices[1].geom, geom.get());

    // A completed exit re-arms the entry notice, so this return must be reported as a second
    // entry.
    body->SetPosition(Vector2(500, 600));  // dropped back in
    sim->Update(0.01f);
    sim->Update(0.01f);
    EXPECT_EQ(recorder->Count(1), 2);
    EXPECT_EQ(recorder->Count(0), 1);
}

TEST_F(FluidTest, ListenersAreNotOwnedAndAGoneListenerIsSkipped)
{
    auto box = Box(40, 40, 2, Vector2(500, 600));
    auto controller = TFluidDragController::Create(pool, 0.01f, 1.0f, 1.0f, kGravity);
    controller->AddGeom(box);
    auto kept = std::make_shared<EntryRecorder>();
    {
        // The test holds the sole owning reference, so this recorder is destroyed at the end of
        // the block. It is registered ahead of the other one to show that a dead listener does not
        // stop delivery to those after it.
        auto gone = std::make_shared<EntryRecorder>();
        controller->AddOnEntryListener(gone);
        controller->AddOnEntryListener(kept);
    }
    controller->Update(0.01f);
    EXPECT_EQ(kept->notices.size(), 1u);
}

TEST_F(FluidTest, FloatingPlankSettlesWhereBuoyancyBalancesItsWeight)
{
    auto sim = TPhysicsSimulator::Create(kGravity);
    const float w = 70, h = 20, mass = 10, density = 0.01f;
    auto body = TBodyFactory::CreateRectangleBody(sim.get(), w, h, mass);
    // Sides with a vertex every pixel, so that the submerged polygon follows the surface closely.
    auto outline = TVertices::CreateRectangle(w, h);
    // With widely spaced vertices the submerged area would change in coarse jumps as rows cross
    // the surface, and the resting depth would not match the formula.
    outline->SubDivideEdges(1.0f);
    auto plank = TGeomFactory::CreatePolygonGeom(sim.get(), body, *outline, std::nullopt, 0, -1);
    body->SetPosition(Vector2(500, kSurface - 30));
    auto controller = TFluidDragController::Create(pool, density, 4.0f, 1.0f, kGravity);
    controller->AddGeom(plank);
    sim->AddController(controller);

    for (int i = 0; i < 1000; ++i) {
        sim->Update(0.01f);
    }
    // Buoyancy density * area * g balances mass * g: the submerged area is mass / density.
    const float expectedDepth = mass / density / w;  // of the plank's bottom under the surface
    // The plank may still bob a little after the settling loop, so the mean over 200 steps is
    // compared instead of one position.
    double depthSum = 0.0;
    const int samples = 200;
    for (int i = 0; i < samples; ++i) {
        sim->Update(0.01f);
        depthSum += body->GetPosition().Y + h / 2 - kSurface;
    }
    const double depth = depthSum / samples;
    EXPECT_NEAR(depth, expectedDepth, 0.05 * expectedDepth);
    EXPECT_NEAR(body->GetTotalRotation(), 0.0f, 0.05f);  // still flat
    EXPECT_LT(std::fabs(body->GetLinearVelocity().Y), 5.0f);
}

TEST_F(FluidTest, AABBContainerKeepsTheGivenBoxAndIsEmptyWithoutOne)
{
    EXPECT_TRUE(pool->Contains(Vector2(500, 500)));
    EXPECT_FALSE(pool->Contains(Vector2(500, 300)));
    // Raises the top from Y 400 to 200 and leaves the left edge alone.
    pool->GetAABB()->SetMin(Vector2(pool->GetAABB()->GetMin().X, 200));  // the container sees the change: it holds the same box
    EXPECT_TRUE(pool->Contains(Vector2(500, 300)));
    // This box ends exactly at Y 200, so merely touching the container's edge counts as an
    // intersection.
    EXPECT_TRUE(pool->Intersect(TAABB::Create(Vector2(0, 0), Vector2(10, 200))));

    // Default construction supplies no box, and both queries must answer false instead of
    // dereferencing it.
    TAABBFluidContainer empty;
    EXPECT_FALSE(empty.Contains(Vector2(0, 0)));
    EXPECT_FALSE(empty.Intersect(TAABB::Create(Vector2(-1, -1), Vector2(1, 1))));
}

TEST(FluidEntryEventArgsTest, ExitIsTheNegationOfEntry)
{
    auto entry = TFluidEntryEventArgs::Create(nullptr, 1);
    EXPECT_EQ(entry->isEntry, 1);
    EXPECT_EQ(entry->isExit, 0);
    auto exit = TFluidEntryEventArgs::Create(nullptr, 0);
    EXPECT_EQ(exit->isExit, 1);
}

class WaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeEngine();
        // 21 nodes over a width of 200 leave 20 gaps of 10, so node i rests at X = 10 * i.
        wave = TWaveController::Create(Vector2(0, kSurface), Vector2(200, 100), 21);
        wave->SetFrequency(0.0f);  // a wave step on every update
        wave->Initialize();
    }
    // Uses absolute values, so a deep trough counts as much as a high crest.
    float MaxHeight() const
    {
        float m = 0.0f;
        for (float h : wave->GetCurrentWave()) {
            m = std::max(m, std::fabs(h));
        }
        return m;
    }
    std::shared_ptr<TWaveController> wave;
};

TEST_F(WaveTest, InitializeSpacesTheNodesAndBoxesTheLiquid)
{
    ASSERT_EQ(wave->GetXPosition().size(), 21u);
    EXPECT_EQ(wave->GetXPosition()[0], 0.0f);
    EXPECT_FLOAT_EQ(wave->GetXPosition()[10], 100.0f);
    EXPECT_FLOAT_EQ(wave->GetXPosition()[20], 200.0f);
    EXPECT_FLOAT_EQ(wave->GetSingleWaveWidth(), 10.0f);
    EXPECT_EQ(wave->GetAABB()->GetMin(), Vector2(0, kSurface));
    EXPECT_EQ(wave->GetAABB()->GetMax(), Vector2(200, kSurface + 100));
}

TEST_F(WaveTest, ADisturbanceSpreadsToTheNeighboursAndDecays)
{
    // Changes the current heights but not the previous ones; the zero expected at node 10 after
    // the first step depends on that.
    wave->Disturb(10, -100);  // raises node 10 by 100
    EXPECT_EQ(wave->GetCurrentWave()[10], -100.0f);
    wave->Update(0.01f);
    const float d = wave->GetDampningCoefficient();
    // Each inner node becomes (left + right - its previous height) * d. Node 9 sees -100 on its
    // right and zeros elsewhere.
    EXPECT_FLOAT_EQ(wave->GetCurrentWave()[9], -100.0f * d);
    EXPECT_FLOAT_EQ(wave->GetCurrentWave()[11], -100.0f * d);
    EXPECT_EQ(wave->GetCurrentWave()[10], 0.0f);
    EXPECT_EQ(wave->GetPreviousWave()[10], -100.0f);
    EXPECT_FLOAT_EQ(wave->GetAABB()->GetMin().Y, kSurface - 100.0f * d);  // the box's top follows the crest

    wave->Update(0.01f);
    EXPECT_FLOAT_EQ(wave->GetCurrentWave()[8], -100.0f * d * d);
    // Both neighbours are at -100 * d and the previous height is -100, so the same rule gives
    // (-200 * d + 100) * d.
    EXPECT_FLOAT_EQ(wave->GetCurrentWave()[10], (-200.0f * d + 100.0f) * d);

    // The wave runs to the fixed ends and back; the highest crest of every stretch of 25 wave
    // steps is lower than that of the stretch before.
    float previousPeak = 100.0f;
    for (int stretch = 0; stretch < 8; ++stretch) {
        float peak = 0.0f;
        for (int i = 0; i < 25; ++i) {
            wave->Update(0.01f);
            peak = std::max(peak, MaxHeight());
        }
        EXPECT_LT(peak, previousPeak) << "stretch " << stretch;
        previousPeak = peak;
    }
    EXPECT_LT(previousPeak, 2.0f);
}

TEST_F(WaveTest, ContainsPointsOnOrBelowTheSurfaceLine)
{
    EXPECT_TRUE(wave->Contains(Vector2(55, kSurface + 1)));
    EXPECT_TRUE(wave->Contains(Vector2(55, kSurface)));
    EXPECT_FALSE(wave->Contains(Vector2(55, kSurface - 1)));
    EXPECT_TRUE(wave->Contains(Vector2(-500, kSurface + 1)));  // beyond the ends: the end segments
    // An X this large divided by the node spacing exceeds any integer index, so it must be bounded
    // before a segment is chosen.
    EXPECT_FALSE(wave->Contains(Vector2(1e30f, kSurface - 1)));
    // The line runs from (40, 400) to (50, 380), so at X 45 the surface is at Y 390: 395 is inside
    // and 385 outside.
    wave->Disturb(5, -20);  // node 5 (x = 50) raised by 20: the slope up to it from node 4
    EXPECT_TRUE(wave->Contains(Vector2(45, kSurface - 5)));
    EXPECT_FALSE(wave->Contains(Vector2(45, kSurface - 15)));
    EXPECT_TRUE(wave->Intersect(TAABB::Create(Vector2(10, kSurface + 10), Vector2(20, kSurface + 20))));
    // Intersect goes by the bounding box, which ends at X 200, whereas Contains extends the end
    // segments beyond it.
    EXPECT_FALSE(wave->Intersect(TAABB::Create(Vector2(300, kSurface + 10), Vector2(320, kSurface + 20))));
}

TEST_F(WaveTest, GeneratorSwingsBetweenItsLimitsAndDrivesTheLastNode)
{
    wave->SetWaveGeneratorMin(-1.0f);
    wave->SetWaveGeneratorMax(1.0f);
    wave->SetWaveGeneratorStep(0.5f);
    // The direction turns only after a limit has been passed, so the count overshoots by one step
    // to 1.5. The update that turns it does not move it, which is why each extreme appears twice.
    const float expected[] = {0.5f, 1.0f, 1.5f, 1.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -1.5f, -1.5f, -1.0f};
    for (float value : expected) {
        wave->Update(0.01f);
        EXPECT_FLOAT_EQ(wave->GetWaveGeneratorCount(), value);
        EXPECT_FLOAT_EQ(wave->GetCurrentWave()[20], TConvertUnits::ToSimUnits(value));
    }
}

TEST_F(WaveTest, GeneratorWithItsMinimumAboveItsMaximumNeverMoves)
{
    // Zero is beyond both limits at once here, so the generator has no direction in which to move.
    wave->SetWaveGeneratorMax(-500.0f);
    wave->SetWaveGeneratorMin(500.0f);
    wave->SetWaveGeneratorStep(0.001f);
    for (int i = 0; i < 100; ++i) {
        wave->Update(0.01f);
        ASSERT_EQ(wave->GetWaveGeneratorCount(), 0.0f);
        ASSERT_EQ(wave->GetCurrentWave()[20], 0.0f);
    }
}

TEST_F(WaveTest, StepsOnceTheFrequencysWorthOfTimeHasPassed)
{
    wave->SetFrequency(1.0f);
    int steps = 0;
    for (int call = 1; call <= 60; ++call) {
        // 0.25 and its sums are exact in binary, so the fourth call reaches exactly 1.0 without
        // rounding.
        wave->Update(0.25f);
        const bool stepped = wave->GetTimePassed() == 0.0f;
        // Four calls add up the 1.0; the fifth steps, and its own dt is not counted.
        EXPECT_EQ(stepped, call % 5 == 0) << "call " << call;
        steps += stepped ? 1 : 0;
    }
    EXPECT_EQ(steps, 12);
}

TEST(WaveEdgeTest, TooFewNodesOrNoInitializeNeverReadOutsideTheArrays)
{
    InitializeEngine();
    auto uninitialised = TWaveController::Create(Vector2(0, 0), Vector2(100, 100), 10);
    uninitialised->SetFrequency(0.0f);
    // No node arrays have been filled yet, so both the step and the queries below must cope with
    // having no nodes.
    uninitialised->Update(0.01f);
    EXPECT_FALSE(uninitialised->Contains(Vector2(5, 5)));
    EXPECT_FALSE(uninitialised->Intersect(TAABB::Create(Vector2(0, 0), Vector2(10, 10))));

    for (int count : {-3, 0, 1, 2}) {
        SCOPED_TRACE(count);
        auto wave = TWaveController::Create(Vector2(0, 0), Vector2(100, 100), count);
        wave->SetFrequency(0.0f);
        wave->Initialize();
        // For the counts -3 and 0 there is no node 0, so the call must be ignored.
        wave->Disturb(0, -5);
        wave->Update(0.01f);
        // A single node leaves zero gaps to divide the width by, which would otherwise give
        // infinity.
        EXPECT_TRUE(std::isfinite(wave->GetSingleWaveWidth()));
        for (float x : wave->GetXPosition()) {
            EXPECT_TRUE(std::isfinite(x));
        }
        // Two nodes are the fewest that form a segment, and without one no point can be below the
        // surface.
        EXPECT_EQ(wave->Contains(Vector2(50, 50)), count == 2);
        // Without inner nodes the box's top stays far below: nothing reaches the liquid.
        EXPECT_EQ(wave->GetAABB()->GetMin().Y, MathHelper::MaxValueF);
    }

    auto shrunk = TWaveController::Create(Vector2(0, 0), Vector2(100, 100), 10);
    shrunk->SetFrequency(0.0f);
    shrunk->Initialize();
    // The arrays still hold 10 nodes, so loops and lookups have to follow their real size and not
    // the new count.
    shrunk->SetNodeCount(50);  // changed without a new Initialize
    shrunk->Update(0.01f);
    EXPECT_TRUE(shrunk->Contains(Vector2(99, 50)));
}

}  // namespace
}  // namespace velmoor

// One world with every joint kind, every spring and a wave-driven fluid controller: it stays
// finite, allocates nothing once warm, and two copies of it stay bit-identical.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/HeapCounter.h"
#include "../support/Scenes.h"
#include "engine/controllers/TControllerFactory.h"
#include "engine/controllers/TFluidDragController.h"
#include "engine/controllers/TWaveController.h"
#include "engine/joints/TJointFactory.h"
#include "engine/simulator/EngineStartup.h"

namespace velmoor {
namespace {

// Makes a wave where a geometry enters or leaves the liquid.
class Splasher : public TObject {
public:
    // Reacts only when the message is a fluid controller and the context carries entry arguments.
    // A failed cast or an unset wave returns early without counting a notice.
    TObject* SendMessage(TObject* message, TObject* context) override
    {
        auto* args = dynamic_cast<TFluidEntryEventArgs*>(context);
        if (dynamic_cast<TFluidDragController*>(message) == nullptr || args == nullptr || !wave) {
            return nullptr;
        }
        const float x = args->geom->GetPosition().X - wave->GetXPosition()[0];
        // Turns the distance from the first node into a segment index: with segments 8 wide, an
        // offset of 20 gives floor(2.5) = 2. Left of the pool the index is negative.
        const int node = static_cast<int>(std::floor(x / wave->GetSingleWaveWidth()));
        // A geometry can overlap the pool's edge while its centre lies outside, so the index is
        // clamped. The upper bound is the start of the last segment, 118 for 120 nodes.
        wave->Disturb(std::max(0, std::min(node, wave->GetNodeCount() - 2)), args->isEntry ? 10.0f : -5.0f);
        ++notices;
        return nullptr;
    }
    // Has to be set before the first step, or entries are dropped and notices stays 0.
    std::shared_ptr<TWaveController> wave;
    int notices = 0;
};

// Holds the parts that the tests steer or inspect later. The members are shared pointers, so
// copying a World gives a second handle to the same simulation; an independent one needs another
// MakeWorld call.
struct World {
    std::shared_ptr<TPhysicsSimulator> sim;
    std::shared_ptr<TWaveController> wave;
    std::shared_ptr<Splasher> splasher;
    std::shared_ptr<TInteractiveAngleJoint> interactive;
    // Only the joints made one by one; the two inside the interactive joint are not in here.
    std::vector<std::shared_ptr<TJoint>> joints;
};

std::shared_ptr<TBody> Box(TPhysicsSimulator& sim, float w, float h, const Vector2& at)
{
    auto body = TBodyFactory::CreateRectangleBody(&sim, w, h, 1);
    TGeomFactory::CreateRectangleGeom(&sim, body, w, h, std::nullopt, 0, -1);
    body->SetPosition(at);
    return body;
}

// Uses fixed numbers and a fixed creation order, with no clock or random source. SameBits pairs
// bodies by index, so two calls must create them in the same order.
World MakeWorld()
{
    World world;
    world.sim = TPhysicsSimulator::Create(Vector2(0, 200));
    TPhysicsSimulator& sim = *world.sim;
    test::AddFloor(sim);  // top at y = 668
    auto add = [&](std::shared_ptr<TJoint> joint) { world.joints.push_back(std::move(joint)); };

    // A pendulum and a chain of three under it, the links limited and driven against each other.
    auto pendulum = Box(sim, 60, 10, Vector2(130, 100));
    add(TJointFactory::CreateFixedRevoluteJoint(&sim, pendulum, Vector2(100, 100)));
    auto link1 = Box(sim, 40, 8, Vector2(180, 100));
    auto link2 = Box(sim, 40, 8, Vector2(220, 100));
    // The parts meet end to end: the pendulum spans 100 to 160, link1 160 to 200 and link2 200 to
    // 240, so the anchors start without error.
    add(TJointFactory::CreateRevoluteJoint(&sim, pendulum, link1, Vector2(160, 100)));
    add(TJointFactory::CreateRevoluteJoint(&sim, link1, link2, Vector2(200, 100)));
    add(TJointFactory::CreateAngleLimitJoint(&sim, pendulum, link1, -0.4f, 0.4f));
    add(TJointFactory::CreateAngleJoint(&sim, link1, link2, 0.3f));

    // A bar held at an angle on an axle, and a wheel whose turn is limited.
    auto bar = Box(sim, 80, 10, Vector2(340, 100));
    add(TJointFactory::CreateFixedRevoluteJoint(&sim, bar, Vector2(300, 100)));
    add(TJointFactory::CreateFixedAngleJoint(&sim, bar, 0.7f));
    auto wheel = Box(sim, 30, 30, Vector2(450, 100));
    add(TJointFactory::CreateFixedRevoluteJoint(&sim, wheel, Vector2(450, 100)));
    add(TJointFactory::CreateFixedAngleLimitJoint(&sim, wheel, -0.5f, 0.5f));
    // At 3 rad/s the wheel reaches its limit of 0.5 after about 17 steps, so the limit joint
    // really gets to work.
    wheel->SetAngularVelocity(3.0f);

    // A rod and a telescope between bodies hung from the world.
    auto anchorBody = Box(sim, 20, 20, Vector2(560, 100));
    add(TJointFactory::CreateFixedRevoluteJoint(&sim, anchorBody, Vector2(560, 90)));
    auto rodEnd = Box(sim, 20, 20, Vector2(640, 100));
    add(TJointFactory::CreatePinJoint(&sim, anchorBody, Vector2(0, 0), rodEnd, Vector2(0, 0)));
    auto slideEnd = Box(sim, 20, 20, Vector2(560, 180));
    // The centres start 80 apart, in the middle of the range from 40 to 120, so the slider begins
    // free.
    add(TJointFactory::CreateSliderJoint(&sim, anchorBody, Vector2(0, 0), slideEnd, Vector2(0, 0), 40, 120));

    // A limb steered by the interactive joint, its torso hung on a spring.
    auto torso = Box(sim, 40, 40, Vector2(760, 120));
    auto limb = Box(sim, 40, 10, Vector2(800, 120));
    world.interactive = TJointFactory::CreateInteractiveAngleJoint(&sim, 0.5f, 1.0f, -0.5f, -1.0f, -3.14159f,
                                                                   6.28318f, 0.1f, Vector2(780, 120), torso, limb);
    // The direction blends the four values: a = atan2(0.8, 0.6) * 2/pi = 0.59 gives 0.795 and
    // -0.795 on the two sides, and weight (1 - 0.2) / 2 = 0.4 makes the target about 0.16.
    world.interactive->CalculateJoint(0.6f, 0.8f);

    // Every spring.
    TControllerFactory::CreateFixedLinearSpring(&sim, torso, Vector2(0, -20), Vector2(760, 60), 50, 5);
    auto swing1 = Box(sim, 20, 20, Vector2(900, 100));
    auto swing2 = Box(sim, 20, 20, Vector2(960, 100));
    TControllerFactory::CreateFixedLinearSpring(&sim, swing1, Vector2(0, 0), Vector2(900, 50), 40, 2);
    TControllerFactory::CreateLinearSpring(&sim, swing1, Vector2(10, 0), swing2, Vector2(-10, 0), 30, 1);
    TControllerFactory::CreateFixedAngleSpring(&sim, swing1, 200, 20);
    TControllerFactory::CreateAngleSpring(&sim, swing1, swing2, 100, 10);

    // A pool with a running wave and three bodies dropping into it.
    world.wave = TWaveController::Create(Vector2(40, 560), Vector2(940, 108), 120);
    world.wave->SetDampningCoefficient(0.96f);
    world.wave->SetFrequency(0.01f);
    world.wave->SetWaveGeneratorMin(-2);
    world.wave->SetWaveGeneratorMax(2);
    world.wave->SetWaveGeneratorStep(0.05f);
    world.wave->Initialize();
    world.wave->Disturb(10, -40);
    // Repeats the gravity given to the simulator; the two values should be changed together.
    auto fluid = TFluidDragController::Create(world.wave, 0.01f, 0.5f, 0.5f, Vector2(0, 200));
    sim.AddController(world.wave);
    sim.AddController(fluid);
    world.splasher = std::make_shared<Splasher>();
    world.splasher->wave = world.wave;
    // Registered before the world is first stepped, so the first entry is already reported.
    fluid->AddOnEntryListener(world.splasher);
    for (int i = 0; i < 3; ++i) {
        auto body = TBodyFactory::CreateRectangleBody(&sim, 60, 20, 8);
        auto geom = TGeomFactory::CreateRectangleGeom(&sim, body, 60, 20, std::nullopt, 0, -1);
        // The lower edges start at y = 490, 460 and 430, all above the surface at 560 and 30
        // apart, so the bodies reach the water one after another.
        body->SetPosition(Vector2(200.0f + 250.0f * i, 480.0f - 30.0f * i));
        fluid->AddGeom(geom);
    }
    return world;
}

bool AllFinite(const TPhysicsSimulator& sim)
{
    for (const auto& body : sim.GetBodyList()) {
        const float values[] = {body->GetPosition().X, body->GetPosition().Y, body->GetRotation(), body->GetLinearVelocity().X,
                                body->GetLinearVelocity().Y, body->GetAngularVelocity()};
        for (float v : values) {
            // Catches infinities as well as NaN, which a comparison with a bound could miss.
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

// Every pose and velocity of the bodies and every node of the waves, as raw bits.
bool SameBits(const World& a, const World& b)
{
    const auto& x = a.sim->GetBodyList();
    const auto& y = b.sim->GetBodyList();
    // Checked first because the loop indexes both lists by the count of the first.
    if (x.Count() != y.Count()) return false;
    for (int i = 0; i < x.Count(); ++i) {
        const TBody& p = *x[i];
        const TBody& q = *y[i];
        const float ps[] = {p.GetPosition().X, p.GetPosition().Y, p.GetRotation(), p.GetLinearVelocity().X, p.GetLinearVelocity().Y,
                            p.GetAngularVelocity()};
        const float qs[] = {q.GetPosition().X, q.GetPosition().Y, q.GetRotation(), q.GetLinearVelocity().X, q.GetLinearVelocity().Y,
                            q.GetAngularVelocity()};
        // Comparing bytes is stricter than ==, as it tells 0.0 from -0.0. The revolutions are
        // compared too, because bodies a whole turn apart can have the same rotation.
        if (std::memcmp(ps, qs, sizeof ps) != 0 || p.GetRevolutions() != q.GetRevolutions()) return false;
    }
    const auto& u = a.wave->GetCurrentWave();
    const auto& v = b.wave->GetCurrentWave();
    // Equal sizes are required before memcmp, which would otherwise read past the shorter wave.
    return u.size() == v.size() && std::memcmp(u.data(), v.data(), u.size() * sizeof(float)) == 0;
}

class JointsAndControllersSceneTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }
};

TEST_F(JointsAndControllersSceneTest, StepAllocatesNothingOnceWarm)
{
    World world = MakeWorld();
    test::Step(*world.sim, 300);  // pools, arbiters and the fluid's vertex list reach their working size
    // Without an entry during warm-up, the splash path could run for the first time inside the
    // measured steps.
    ASSERT_GT(world.splasher->notices, 0);  // the bodies reached the water

    // Taken after the world is built and warmed up, so only the 200 steps below are counted.
    const long long before = velmoor::test::AllocationCount();
    for (int i = 0; i < 200; ++i) {
        // The input runs through 10 radians, more than one and a half circles, so all four
        // quadrants of the interpolator are used while allocations are counted.
        world.interactive->CalculateJoint(std::cos(0.05f * i), std::sin(0.05f * i));  // steered every step
        world.sim->Update(0.01f);
    }
    EXPECT_EQ(velmoor::test::AllocationCount() - before, 0);
    EXPECT_TRUE(AllFinite(*world.sim));
    // The extra two are the revolute and angle joints that the interactive joint registers itself.
    EXPECT_EQ(world.sim->GetJointList().Count(), static_cast<int>(world.joints.size()) + 2);
}

TEST_F(JointsAndControllersSceneTest, TwoIdenticalWorldsStayBitIdentical)
{
    World a = MakeWorld();
    World b = MakeWorld();
    // The worlds are stepped in turn, so state leaking from one to the other would show up, and
    // comparing after each step names the first one that differs.
    for (int i = 0; i < 500; ++i) {
        a.sim->Update(0.01f);
        b.sim->Update(0.01f);
        ASSERT_TRUE(SameBits(a, b)) << "step " << i;
    }
    // Two worlds could match bit for bit and both hold NaN, so equality alone is not enough.
    EXPECT_TRUE(AllFinite(*a.sim));
    EXPECT_EQ(a.splasher->notices, b.splasher->notices);
}

}  // namespace
}  // namespace velmoor

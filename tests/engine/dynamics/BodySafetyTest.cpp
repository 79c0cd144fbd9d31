// Bodies and geometries under extreme input: rotation wrapping that always ends, drag that never
// overshoots, listener lists changed while they are told, local vertices changed in place.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::test {
namespace {

// The wrapping loops the body runs for ordinary angles.
void WrapByLoops(float rotation, int revolutions, float& outRotation, int& outRevolutions)
{
    constexpr float twoPi = MathHelper::TwoPi;
    while (rotation > twoPi) {
        rotation -= twoPi;
        revolutions += 1;
    }
    while (rotation <= 0.0f) {
        rotation += twoPi;
        revolutions -= 1;
    }
    outRotation = rotation;
    outRevolutions = revolutions;
}

// Fault: for very large finite angles the wrapping loops never ended (2 pi taken off a float that
// large changes nothing), and the turn counter overflowed from about 1.35e10 rad.
TEST(RotationWrapTest, EndsForEveryFiniteAngleAndTheTurnCountSaturates)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const struct {
        float angle;
        int revolutionsAtLeast;  // the count, or a bound on it for the saturated ones
        int revolutionsAtMost;
    } cases[] = {
        {4.2e33f, most, most},
        {-4.2e33f, least, least},
        {std::numeric_limits<float>::max(), most, most},
        {1.35e10f, most, most},
        {-1.0e10f, -1591549387, -1591549387},  // turns of the float 2 pi, 6.2831855
        {1.0e9f, 159154938, 159154938},
        {7000.0f, 1114, 1114},
        {-7000.0f, -1115, -1115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        TBody body;
        body.SetRotation(c.angle);
        EXPECT_GT(body.GetRotation(), 0.0f);
        EXPECT_LE(body.GetRotation(), MathHelper::TwoPi);
        EXPECT_GE(body.GetRevolutions(), c.revolutionsAtLeast);
        EXPECT_LE(body.GetRevolutions(), c.revolutionsAtMost);
        EXPECT_TRUE(std::isfinite(body.GetTotalRotation()));
    }
}

TEST(RotationWrapTest, OrdinaryAnglesGiveTheLoopsBits)
{
    const float angles[] = {0.0f, 1e-7f, 3.0f, 6.2831855f, 6.2831860f, 7.0f, -0.5f, -13.0f, 100.0f, 6000.0f, -6000.0f};
    for (float angle : angles) {
        SCOPED_TRACE(angle);
        TBody body;
        body.SetRotation(angle);
        float rotation = 0;
        int revolutions = 0;
        WrapByLoops(angle, 0, rotation, revolutions);
        EXPECT_EQ(body.GetRotation(), rotation);
        EXPECT_EQ(body.GetRevolutions(), revolutions);
    }
}

TEST(RotationWrapTest, ABodySpinningAtAHundredMillionRadiansASecondKeepsStepping)
{
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    body->SetRotationalDragCoefficient(0);
    body->SetAngularVelocity(1e8f);
    for (int i = 0; i < 100; ++i) {
        body->IntegratePosition(0.01f);
    }
    EXPECT_GT(body->GetRotation(), 0.0f);
    EXPECT_LE(body->GetRotation(), MathHelper::TwoPi);
    EXPECT_EQ(body->GetAngularVelocity(), 1e8f);
}

// Fault: explicit drag with drag x dt / mass above 1 reversed and amplified the motion (mass 1e-6
// went NaN in 40 steps, a spin of 1e8 rad/s diverged). And the force bringing a motion of about
// 1e35 to rest overflowed, so drag made the velocity infinite.
TEST(DragTest, AtMostBringsABodyToRestInAStep)
{
    const struct {
        const char* name;
        float mass;
        float momentOfInertia;
        Vector2 velocity;
        float angularVelocity;
    } cases[] = {
        {"mass 1e-6", 1e-6f, 1.0f, Vector2(100, -50), 0.0f},
        {"spin 1e8 rad/s", 1.0f, 1.0f, Vector2(0, 0), 1e8f},
        {"spin -1e8 rad/s, inertia 1e-3", 1.0f, 1e-3f, Vector2(0, 0), -1e8f},
        {"both", 1e-6f, 1e-6f, Vector2(-3e4f, 2e4f), 5e5f},
        // The force that would bring these to rest is beyond a float (it was applied as infinite).
        {"spin 1.7e35 rad/s, inertia 66.7", 1.0f, 66.666664f, Vector2(0, 0), 1.7e35f},
        {"speed 1e37 px/s", 1.0f, 1.0f, Vector2(1e37f, -1e37f), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = TBodyFactory::CreateBody(nullptr, c.mass, c.momentOfInertia);
        body->SetLinearVelocity(c.velocity);
        body->SetAngularVelocity(c.angularVelocity);
        for (int step = 0; step < 40; ++step) {
            const Vector2 before = body->GetLinearVelocity();
            const float spinBefore = body->GetAngularVelocity();
            body->IntegrateVelocity(0.01f);
            body->ClearForce();
            body->ClearTorque();
            const Vector2 after = body->GetLinearVelocity();
            const float spin = body->GetAngularVelocity();
            ASSERT_TRUE(std::isfinite(after.X) && std::isfinite(after.Y) && std::isfinite(spin)) << "step " << step;
            // Never amplified, never reversed beyond rounding.
            EXPECT_LE(std::fabs(after.X), std::fabs(before.X) + 1e-3f) << "step " << step;
            EXPECT_LE(std::fabs(after.Y), std::fabs(before.Y) + 1e-3f) << "step " << step;
            EXPECT_LE(std::fabs(spin), std::fabs(spinBefore) + 1e-3f) << "step " << step;
            EXPECT_GE(after.X * c.velocity.X, -1e-3f);
            EXPECT_GE(spin * c.angularVelocity, -1e-3f);
        }
    }
}

TEST(DragTest, OrdinaryDragIsTheExplicitFormulaBitForBit)
{
    auto body = TBodyFactory::CreateBody(nullptr, 2, 3);
    body->SetLinearVelocity(Vector2(100, -40));
    body->SetAngularVelocity(5);
    const float dt = 0.01f;
    const float c = 0.001f;
    const float vx = 100.0f + (-100.0f * c) * 0.5f * dt;
    const float vy = -40.0f + (40.0f * c) * 0.5f * dt;
    const float w = 5.0f + dt * ((-c * (5.0f * 5.0f) * 1.0f) * (1.0f / 3.0f));
    body->IntegrateVelocity(dt);
    EXPECT_EQ(body->GetLinearVelocity().X, vx);
    EXPECT_EQ(body->GetLinearVelocity().Y, vy);
    EXPECT_EQ(body->GetAngularVelocity(), w);
}

// A body listener that runs a piece of code when it is told.
class HookListener : public TBodyEventListener {
public:
    explicit HookListener(std::function<void()> hook) : hook(std::move(hook)) {}
    void BodyChanged(const Vector2&, float) override
    {
        ++calls;
        if (hook) hook();
    }
    std::function<void()> hook;
    int calls = 0;
};

// Fault: a listener that added a listener while it was told (creating a geometry on its body does)
// invalidated the notification's iterator.
TEST(BodyListenerTest, ListenersAddedOrRemovedDuringANotificationAreSafe)
{
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    std::vector<std::shared_ptr<TGeom>> geoms;
    // Enough listeners that the list has no spare room left.
    for (int i = 0; i < 3; ++i) {
        geoms.push_back(TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1));
    }
    auto late = std::make_shared<HookListener>(nullptr);
    std::shared_ptr<HookListener> removed = std::make_shared<HookListener>(nullptr);
    auto adder = std::make_shared<HookListener>(nullptr);
    HookListener* self = adder.get();
    std::shared_ptr<TBodyEventListener> adderHandle = adder;
    adder->hook = [&, self] {
        if (self->calls == 1) {
            for (int i = 0; i < 20; ++i) {
                geoms.push_back(TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1));
            }
            body->updateHandler.Add(late);
            body->updateHandler.Remove(removed);
            body->updateHandler.Remove(adderHandle);  // itself, while it runs
            adderHandle.reset();
            removed.reset();
        }
    };
    std::weak_ptr<HookListener> removedWatch = removed;
    body->updateHandler.Add(adder);
    body->updateHandler.Add(removed);
    adder.reset();  // the handler (and the handle the hook drops) hold the only references now

    body->SetPosition(Vector2(50, 60));
    EXPECT_EQ(late->calls, 0) << "a listener added during a notification is first told at the next change";
    EXPECT_TRUE(removedWatch.expired());
    EXPECT_EQ(body->updateHandler.Count(), 3 + 20 + 1);

    body->SetPosition(Vector2(70, 80));
    EXPECT_EQ(late->calls, 1);
    for (const auto& geom : geoms) {
        EXPECT_EQ(geom->GetPosition(), Vector2(70, 80));
    }
}

TEST(BodyListenerTest, ClearDuringANotificationStopsTheRest)
{
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    auto second = std::make_shared<HookListener>(nullptr);
    auto first = std::make_shared<HookListener>([&] { body->updateHandler.Clear(); });
    body->updateHandler.Add(first);
    body->updateHandler.Add(second);
    body->SetPosition(Vector2(1, 2));
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0);
    EXPECT_EQ(body->updateHandler.Count(), 0);
}

// Fault: with an unchanged body pose the geometry skipped refreshing its world vertices, so a
// local vertex list changed in place (GetLocalVertices hands it out) was never seen.
TEST(GeomPoseTest, LocalVerticesChangedInPlaceReachTheWorldVertices)
{
    const struct {
        const char* name;
        bool step;  // seen through a step of the simulator rather than SetPosition
    } cases[] = {{"SetPosition with the same position", false}, {"a step of a resting body", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
        auto body = TBodyFactory::CreateRectangleBody(sim.get(), 10, 10, 1);
        auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, 10, 10, std::nullopt, 0, -1);
        body->SetPosition(Vector2(100, 100));
        sim->Update(0.01f);
        (*geom->GetLocalVertices())[0] = Vector2(-20, -20);
        if (c.step) {
            sim->Update(0.01f);
        } else {
            body->SetPosition(body->GetPosition());
        }
        const Vector2 world = (*geom->GetWorldVertices())[0];
        EXPECT_NEAR(world.X, body->GetPosition().X - 20, 1e-3f);
        EXPECT_NEAR(world.Y, body->GetPosition().Y - 20, 1e-3f);
        EXPECT_LE(geom->GetAABB().GetMin().X, world.X);
    }
}

}  // namespace
}  // namespace velmoor::test

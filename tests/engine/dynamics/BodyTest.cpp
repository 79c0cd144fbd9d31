// The rigid body on its own: mass and inertia with their inverses, rotation wrapping, the
// integration steps, drag, forces and impulses, frames, and the update events geometries follow.
#include "engine/dynamics/TBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/math/MathHelper.h"
#include "../support/TestObjects.h"

namespace velmoor {
namespace {

constexpr float kTwoPi = MathHelper::TwoPi;

// Records every update event a body raises.
class RecordingListener : public TBodyEventListener {
public:
    struct Event {
        Vector2 position;
        float rotation;
    };
    void BodyChanged(const Vector2& position, float rotation) override
    {
        // The position is copied into the event, so it keeps the value reported at that moment
        // even when the body moves later.
        events.push_back({position, rotation});
    }
    std::vector<Event> events;
};

// Appends its name to a shared log, to show the order listeners are called in.
class OrderListener : public TBodyEventListener {
public:
    OrderListener(std::vector<int>& log, int name) : _log(log), _name(name) {}
    void BodyChanged(const Vector2&, float) override { _log.push_back(_name); }

private:
    // Held by reference so that several listeners write into one sequence; the log must outlive
    // any notification sent to them.
    std::vector<int>& _log;
    int _name;
};

using test::ExpectEngineError;

// A refused setter must leave both the stored value and its inverse untouched, so after three
// refusals the body still has mass 4 with inverse 1/4 and inertia 8 with inverse 1/8.
TEST(BodyTest, ZeroMassOrInertiaIsRefusedAndKeepsThePreviousValues)
{
    TBody body;
    body.SetMass(4);
    body.SetMomentOfInertia(8);

    ExpectEngineError([&] { body.SetMass(0); }, "Mass cannot be 0");
    ExpectEngineError([&] { body.SetMomentOfInertia(0); }, "Moment of Inertia cannot be 0");
    // Negative zero compares equal to zero, so it is refused as well, although other negative
    // values are accepted below.
    ExpectEngineError([&] { body.SetMass(-0.0f); }, "Mass cannot be 0");
    EXPECT_EQ(body.GetMass(), 4.0f);
    EXPECT_EQ(body.GetInverseMass(), 0.25f);
    EXPECT_EQ(body.GetMomentOfInertia(), 8.0f);
    EXPECT_EQ(body.GetInverseMomentOfInertia(), 0.125f);

    // Negative values are accepted as they are.
    body.SetMass(-2);
    body.SetMomentOfInertia(-4);
    EXPECT_EQ(body.GetInverseMass(), -0.5f);
    EXPECT_EQ(body.GetInverseMomentOfInertia(), -0.25f);
}

// A static body acts as if infinitely heavy: its inverses are 0 while the real mass and inertia
// stay stored. Clearing the flag must recompute from the latest stored values, so 4 and 20 give
// 0.25 and 0.05, not the 0.5 and 0.1 of the values set before the body became static.
TEST(BodyTest, StaticFlagZeroesTheInversesAndClearingItRestoresThemFromTheStoredValues)
{
    TBody body;
    body.SetMass(2);
    body.SetMomentOfInertia(10);
    body.SetStatic(1);
    EXPECT_EQ(body.GetInverseMass(), 0.0f);
    EXPECT_EQ(body.GetInverseMomentOfInertia(), 0.0f);

    // Values set while static are stored, but their inverses stay 0 ...
    body.SetMass(4);
    body.SetMomentOfInertia(20);
    EXPECT_EQ(body.GetInverseMass(), 0.0f);
    EXPECT_EQ(body.GetInverseMomentOfInertia(), 0.0f);

    // ... until the flag is cleared.
    body.SetStatic(0);
    EXPECT_EQ(body.GetInverseMass(), 0.25f);
    EXPECT_EQ(body.GetInverseMomentOfInertia(), 0.05f);
    EXPECT_EQ(body.GetMass() * body.GetInverseMass(), 1.0f);
}

// expectedRevolutions is the total count after both rotations are set, not the change made by the
// second one.
struct WrapCase {
    const char* name;
    float startRotation;  // set first, to give the body its revolutions
    float rotation;
    float expectedRotation;
    int expectedRevolutions;
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class BodyRotationWrap : public ::testing::TestWithParam<WrapCase> {};

// The allowed range leaves out 0 and includes 2 pi. Setting a rotation replaces the angle but
// adjusts the existing turn count, which is why the body is first given startRotation.
TEST_P(BodyRotationWrap, KeepsRotationInTheHalfOpenTurnAndCountsRevolutions)
{
    const WrapCase c = GetParam();
    TBody body;
    body.SetRotation(c.startRotation);
    body.SetRotation(c.rotation);
    EXPECT_NEAR(body.GetRotation(), c.expectedRotation, 2e-6f);
    EXPECT_GT(body.GetRotation(), 0.0f);
    EXPECT_LE(body.GetRotation(), kTwoPi);
    EXPECT_EQ(body.GetRevolutions(), c.expectedRevolutions);
    // Total rotation is derived from the wrapped angle and the turn count, so the same float
    // expression must match it exactly.
    EXPECT_EQ(body.GetTotalRotation(),
              body.GetRotation() + static_cast<float>(body.GetRevolutions()) * kTwoPi);
}

// Each turn taken off adds a revolution and each turn added removes one. 13 loses two turns and
// ends near 0.434 with count 2. Minus one turn first becomes 0, which is still outside the range,
// so a second turn is added: 2 pi with count -2. A start of two turns plus 0.5 leaves count 2;
// setting 0.5 then needs no wrapping, while setting 0 adds a turn and drops the count to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyRotationWrap,
    ::testing::Values(
        // 0 is stored as a full turn, one revolution less.
        WrapCase{"Zero", 1, 0, kTwoPi, -1},
        WrapCase{"FullTurnStays", 1, kTwoPi, kTwoPi, 0},
        WrapCase{"JustOverAFullTurn", 1, kTwoPi + 1, (kTwoPi + 1) - kTwoPi, 1},
        WrapCase{"SeveralTurns", 1, 13, 13 - kTwoPi - kTwoPi, 2},
        WrapCase{"Negative", 1, -1, -1 + kTwoPi, -1},
        WrapCase{"MinusOneTurn", 1, -kTwoPi, kTwoPi, -2},
        // Revolutions change from the count the body already has, so setting a small angle on
        // a body that has turned twice keeps its two turns.
        WrapCase{"KeepsEarlierRevolutions", 2 * kTwoPi + 0.5f, 0.5f, 0.5f, 2},
        WrapCase{"ZeroAfterEarlierRevolutions", 2 * kTwoPi + 0.5f, 0, kTwoPi, 1}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// About 159 million turns are counted here. Neighbouring floats near 1e9 are 64 apart, so the
// total can only be compared within a relative tolerance, here 1000 rad.
TEST(BodyTest, HugeRotationStillWrapsWithoutLosingTheTurns)
{
    TBody body;
    body.SetRotation(1.0e9f);
    EXPECT_GT(body.GetRotation(), 0.0f);
    EXPECT_LE(body.GetRotation(), kTwoPi);
    EXPECT_NEAR(body.GetTotalRotation(), 1.0e9f, 1.0e9f * 1e-6f);
}

// A new body starts at plain 0, which lies outside the wrapped range. Even an integration without
// any motion therefore stores 2 pi with count -1, and the two cancel to a total of 0.
TEST(BodyTest, FirstPositionIntegrationOfABodyAtRestWrapsZeroToAFullTurn)
{
    TBody body;
    auto listener = std::make_shared<RecordingListener>();
    body.updateHandler.Add(listener);

    body.IntegratePosition(0.01f);
    EXPECT_EQ(body.GetRotation(), kTwoPi);
    EXPECT_EQ(body.GetRevolutions(), -1);
    EXPECT_EQ(body.GetTotalRotation(), 0.0f);
    EXPECT_EQ(body.GetPreviousRotation(), 0.0f);  // before wrapping
    ASSERT_EQ(listener->events.size(), 1u);
    // The event carries the angle after wrapping, so listeners see the same value as GetRotation.
    EXPECT_EQ(listener->events[0].rotation, kTwoPi);
}

// 700 steps of 0.01 s at 1 rad/s turn the body by 7 rad, one full turn plus about 0.717. The first
// step already moves the angle above 0, so the count does not begin at -1 as it does for a body at
// rest.
TEST(BodyTest, SpinningForSevenSecondsCountsOneRevolution)
{
    TBody body;
    body.SetLinearDragCoefficient(0);
    // With both drags off the spin stays exactly 1, which the last check compares without
    // tolerance.
    body.SetRotationalDragCoefficient(0);
    body.SetAngularVelocity(1);
    for (int i = 0; i < 700; ++i) {
        body.IntegrateVelocity(0.01f);
        body.IntegratePosition(0.01f);
    }
    EXPECT_NEAR(body.GetRotation(), 7 - kTwoPi, 1e-3f);
    EXPECT_EQ(body.GetRevolutions(), 1);
    EXPECT_NEAR(body.GetTotalRotation(), 7.0f, 1e-3f);
    EXPECT_EQ(body.GetAngularVelocity(), 1.0f);
}

TEST(BodyTest, IntegrateVelocityAddsDragAndKeepsTheAccumulatedForce)
{
    TBody body;
    body.SetMass(2);
    body.SetMomentOfInertia(4);
    body.SetLinearVelocity(Vector2(100, 0));
    body.SetAngularVelocity(-2);
    body.ApplyForce(Vector2(10, 4));
    body.ApplyTorque(1);

    body.IntegrateVelocity(0.5f);

    // Drag: -0.001 * v on the force, -0.001 * w * |w| on the torque.
    const Vector2 force = body.GetForce();
    EXPECT_FLOAT_EQ(force.X, 10 - 0.1f);
    EXPECT_FLOAT_EQ(force.Y, 4);
    EXPECT_FLOAT_EQ(body.GetTorque(), 1 + 0.004f);
    EXPECT_FLOAT_EQ(body.GetLinearVelocity().X, 100 + 0.5f * (10 - 0.1f) / 2);
    EXPECT_FLOAT_EQ(body.GetLinearVelocity().Y, 0.5f * 4 / 2);
    EXPECT_FLOAT_EQ(body.GetAngularVelocity(), -2 + 0.5f * (1.004f / 4));
    // The previous velocities hold what the body had on entry to the step, before force and drag.
    EXPECT_EQ(body.GetPreviousLinearVelocity(), Vector2(100, 0));
    EXPECT_EQ(body.GetPreviousAngularVelocity(), -2.0f);
}

// The default drag coefficient of 0.001 gives a force of 0.1 at speed 100. On the default unit
// mass that removes 0.1 · 0.01 = 0.001, leaving 99.999, and the axis without speed stays exactly
// 0.
TEST(BodyTest, DragTakesATenthOfDtOffAHundredPixelsPerSecond)
{
    TBody body;
    body.SetLinearVelocity(Vector2(0, 100));
    const float dt = 0.01f;
    body.IntegrateVelocity(dt);
    EXPECT_FLOAT_EQ(body.GetLinearVelocity().Y, 100 - 0.1f * dt);
    EXPECT_EQ(body.GetLinearVelocity().X, 0.0f);
}

// Bias velocities are added to the real ones for one position step and then zeroed, which moves a
// body without giving it lasting speed.
TEST(BodyTest, IntegratePositionUsesTheBiasOnceAndTellsListeners)
{
    TBody body;
    auto listener = std::make_shared<RecordingListener>();
    body.updateHandler.Add(listener);
    body.SetPosition(Vector2(10, 20));
    body.SetRotation(1);
    // SetPosition and SetRotation raise events too; dropping them leaves just the one from the
    // integration to count.
    listener->events.clear();

    body.SetLinearVelocity(Vector2(3, 4));
    body.SetAngularVelocity(0.5f);
    // A unit body at rest: this bias impulse leaves bias velocities (1, -2) and 0.25.
    body.ApplyBiasImpulseAtWorldOffset(Vector2(1, -2), Vector2(0, -0.25f));
    // Position moves by 2 · (3 + 1, 4 - 2) = (8, 4) to (18, 24), and rotation by 2 · (0.5 + 0.25)
    // to 2.5, which needs no wrapping.
    body.IntegratePosition(2);

    EXPECT_EQ(body.GetPosition(), Vector2(10 + 2 * 4, 20 + 2 * 2));
    EXPECT_EQ(body.GetPreviousPosition(), Vector2(10, 20));
    EXPECT_FLOAT_EQ(body.GetRotation(), 1 + 2 * 0.75f);
    EXPECT_EQ(body.GetPreviousRotation(), 1.0f);
    EXPECT_EQ(body.GetLinearVelocityBias(), Vector2(0, 0));
    EXPECT_EQ(body.GetAngularVelocityBias(), 0.0f);
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(3, 4));  // the bias leaves no momentum

    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0].position, body.GetPosition());
    EXPECT_EQ(listener->events[0].rotation, body.GetRotation());

    // The next integration runs on velocity alone.
    body.IntegratePosition(1);
    EXPECT_EQ(body.GetPosition(), Vector2(18 + 3, 24 + 4));
}

// The velocity is set before the body becomes static and must survive unchanged, yet
// IntegratePosition must not move the body with it.
TEST(BodyTest, StaticBodyIgnoresForcesImpulsesAndIntegrationAndRaisesNoEvent)
{
    TBody body;
    auto listener = std::make_shared<RecordingListener>();
    body.SetPosition(Vector2(5, 6));
    body.SetLinearVelocity(Vector2(1, 2));
    body.SetStatic(1);
    // Added after SetPosition, so an event in the list could come only from the loop.
    body.updateHandler.Add(listener);

    for (int i = 0; i < 50; ++i) {
        body.ApplyForce(Vector2(1000, 1000));
        body.ApplyTorque(1000);
        body.ApplyImpulse(Vector2(500, 500));
        body.ApplyImpulses();
        body.ApplyImmediateImpulse(Vector2(500, 0));
        body.ApplyAngularImpulse(100);
        body.ApplyImpulseAtWorldOffset(Vector2(100, 100), Vector2(3, 0));
        body.IntegrateVelocity(0.01f);
        body.IntegratePosition(0.01f);
        body.ClearForce();
        body.ClearTorque();
    }
    EXPECT_EQ(body.GetPosition(), Vector2(5, 6));
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(1, 2));
    EXPECT_EQ(body.GetAngularVelocity(), 0.0f);
    EXPECT_TRUE(listener->events.empty());
}

// ApplyImpulse only queues. The two impulses add up to (4, 2), and ApplyImpulses divides by mass 2
// to get (2, 1) and empties the queue, so a second call changes nothing.
TEST(BodyTest, QueuedImpulseTurnsIntoVelocityOnceAndClearImpulseDropsIt)
{
    TBody body;
    body.SetMass(2);
    body.ApplyImpulse(Vector2(4, 0));
    body.ApplyImpulse(Vector2(0, 2));
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(0, 0));  // nothing until the step applies it

    body.ApplyImpulses();
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(2, 1));
    body.ApplyImpulses();
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(2, 1));  // consumed

    body.ApplyImpulse(Vector2(8, 8));
    body.ClearImpulse();
    body.ApplyImpulses();
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(2, 1));
}

// An impulse at an offset changes linear velocity by i / mass and spin by (r x i) / inertia, at
// once and without the queue: (0, 2) / 2 = (0, 1) and 6 / 4 = 1.5.
TEST(BodyTest, OffsetImpulsesTurnTheBodyAndBiasImpulsesOnlyTouchTheBias)
{
    TBody body;
    body.SetMass(2);
    body.SetMomentOfInertia(4);
    // r x i = 3 * 2 - 1 * 0 = 6
    body.ApplyImpulseAtWorldOffset(Vector2(0, 2), Vector2(3, 1));
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(0, 1));
    EXPECT_EQ(body.GetAngularVelocity(), 1.5f);

    // The same division goes to the bias pair here: (2, 0) / 2 = (1, 0) and -2 / 4 = -0.5, with
    // the real velocities left alone.
    body.ApplyBiasImpulseAtWorldOffset(Vector2(2, 0), Vector2(0, 1));  // r x i = -2
    EXPECT_EQ(body.GetLinearVelocityBias(), Vector2(1, 0));
    EXPECT_EQ(body.GetAngularVelocityBias(), -0.5f);
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(0, 1));
    EXPECT_EQ(body.GetAngularVelocity(), 1.5f);

    // A pure angular impulse has no offset or linear part and adds 2 / 4 = 0.5 to the spin of 1.5.
    body.ApplyAngularImpulse(2);
    EXPECT_EQ(body.GetAngularVelocity(), 2.0f);
}

// Torque is r x F with r measured from the body's position: 2 · 5 - 0 · 0 = 10. The force itself
// is added whole, wherever it acts.
TEST(BodyTest, ForceAtAPointAddsTorqueAboutTheCentre)
{
    TBody body;
    body.SetPosition(Vector2(10, 10));
    body.ApplyForceAtWorldPoint(Vector2(0, 5), Vector2(12, 10));  // r = (2, 0)
    EXPECT_EQ(body.GetTorque(), 10.0f);
    EXPECT_EQ(body.GetForce(), Vector2(0, 5));

    // A local point of a turned body: local (2, 0) lies at world offset (0, 2) after a quarter turn.
    body.ClearForce();
    body.ClearTorque();
    body.SetRotation(MathHelper::PiOver2);
    // Only the point is local; the force is in world axes and is stored unrotated. With r = (0, 2)
    // the torque is 0 · 0 - 2 · 5 = -10.
    body.ApplyForceAtLocalPoint(Vector2(5, 0), Vector2(2, 0));
    EXPECT_NEAR(body.GetTorque(), -10.0f, 1e-5f);
    EXPECT_EQ(body.GetForce(), Vector2(5, 0));
}

// A quarter turn carries local X onto world Y and local Y onto world -X. Local (10, 0) becomes the
// offset (0, 10), which lands at (100, 60), and GetLocalPosition undoes the same transform.
TEST(BodyTest, FramesFollowPositionAndRotation)
{
    TBody body;
    body.SetPosition(Vector2(100, 50));
    body.SetRotation(MathHelper::PiOver2);

    const Vector2 world = body.GetWorldPosition(Vector2(10, 0));
    EXPECT_NEAR(world.X, 100, 1e-4f);
    EXPECT_NEAR(world.Y, 60, 1e-4f);
    const Vector2 local = body.GetLocalPosition(world);
    EXPECT_NEAR(local.X, 10, 1e-4f);
    EXPECT_NEAR(local.Y, 0, 1e-4f);

    const Vector2 x = body.GetXVectorInWorldCoordinates();
    const Vector2 y = body.GetYVectorInWorldCoordinates();
    EXPECT_NEAR(x.X, 0, 1e-6f);
    EXPECT_NEAR(x.Y, 1, 1e-6f);
    EXPECT_NEAR(y.X, -1, 1e-6f);
    EXPECT_NEAR(y.Y, 0, 1e-6f);

    // GetBodyMatrix gives a new matrix each time; an earlier one keeps its values.
    const TMatrix first = body.GetBodyMatrix();
    body.SetPosition(Vector2(1, 2));
    const TMatrix second = body.GetBodyMatrix();
    // M41 and M42 hold the translation. The first matrix was taken at X = 100, so seeing 1 here
    // would mean it had followed the body's move.
    EXPECT_NE(first.M41, 1.0f);
    EXPECT_EQ(second.M41, 1.0f);
    EXPECT_EQ(second.M42, 2.0f);
    TMatrix copy;
    body.GetBodyMatrixRef(copy);
    EXPECT_EQ(copy.M41, 1.0f);
    EXPECT_EQ(copy.M12, second.M12);
}

// The velocity at offset r is v + w x r, that is (vx - w · ry, vy + w · rx). For offset (0, 3)
// with spin 2 this gives (1 - 6, 0) = (-5, 0).
TEST(BodyTest, VelocityOfAPointAddsTheSpin)
{
    TBody body;
    body.SetPosition(Vector2(10, 0));
    body.SetLinearVelocity(Vector2(1, 0));
    body.SetAngularVelocity(2);

    Vector2 out;
    body.GetVelocityAtWorldOffset(Vector2(0, 3), out);
    EXPECT_EQ(out, Vector2(1 - 2 * 3, 0));

    // Filled with values the result cannot have, to show that the out parameter is overwritten as
    // well as the result returned.
    Vector2 written(99, 99);
    const Vector2 copy = body.GetVelocityAtWorldPoint(Vector2(13, 0), written);  // offset (3, 0)
    EXPECT_EQ(written, Vector2(1, 6));
    EXPECT_EQ(copy, written);

    // Local (0, 3) of a body turned a quarter turn sits at world offset (-3, 0).
    body.SetRotation(MathHelper::PiOver2);
    // The local point is rotated before the spin term is added: offset (-3, 0) gives (1, 2 · -3) =
    // (1, -6).
    const Vector2 v = body.GetVelocityAtLocalPoint(Vector2(0, 3));
    EXPECT_NEAR(v.X, 1, 1e-5f);
    EXPECT_NEAR(v.Y, -6, 1e-5f);

    body.ApplyBiasImpulseAtWorldOffset(Vector2(0, 1), Vector2(1, 0));  // bias velocities (0, 1) and 1
    // This reads the bias pair alone: (0, 1) plus bias spin 1 at offset (2, 0) gives (0, 1 + 2).
    // The real velocity (1, 0) and spin 2 do not enter.
    body.GetVelocityBiasAtWorldOffset(Vector2(2, 0), out);
    EXPECT_EQ(out, Vector2(0, 3));
}

// The setup puts something non-zero in the pose, velocities, accumulators, impulse queue and turn
// count; 20 rad alone is three turns and about 1.15. A reset that forgot one of them would then
// show.
TEST(BodyTest, ResetDynamicsZeroesTheMotionWithoutTellingListeners)
{
    TBody body;
    body.SetPosition(Vector2(3, 4));
    body.SetRotation(20);
    body.SetLinearVelocity(Vector2(1, 1));
    body.SetAngularVelocity(3);
    body.ApplyForce(Vector2(5, 5));
    body.ApplyTorque(2);
    body.ApplyImpulse(Vector2(7, 7));
    body.IntegrateVelocity(0.1f);
    body.IntegratePosition(0.1f);
    auto listener = std::make_shared<RecordingListener>();
    // Added after the motion, so the list stays empty unless ResetDynamics itself raises an event.
    body.updateHandler.Add(listener);

    body.ResetDynamics();
    EXPECT_EQ(body.GetPosition(), Vector2(0, 0));
    EXPECT_EQ(body.GetPreviousPosition(), Vector2(0, 0));
    EXPECT_EQ(body.GetRotation(), 0.0f);  // plain zero: no wrapping here
    EXPECT_EQ(body.GetRevolutions(), 0);
    EXPECT_EQ(body.GetTotalRotation(), 0.0f);
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(body.GetPreviousLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(body.GetAngularVelocity(), 0.0f);
    EXPECT_EQ(body.GetPreviousAngularVelocity(), 0.0f);
    EXPECT_EQ(body.GetForce(), Vector2(0, 0));
    EXPECT_EQ(body.GetTorque(), 0.0f);
    // The impulse queue is checked through its effect: a leftover (7, 7) would become velocity
    // here.
    body.ApplyImpulses();
    EXPECT_EQ(body.GetLinearVelocity(), Vector2(0, 0));  // the queued impulse is gone too
    EXPECT_TRUE(listener->events.empty());
}

// The clone takes over the drag coefficients, mass, inertia and the enabled, gravity and static
// flags. It starts at the origin, at rest, without a tag and with an empty listener list, so
// changes to it are not reported to the source's listeners.
TEST(BodyTest, CloneCopiesMaterialAndFlagsButNotMotionTagOrListeners)
{
    TBody source;
    source.SetMass(5);
    source.SetMomentOfInertia(7);
    source.SetLinearDragCoefficient(0.3f);
    source.SetRotationalDragCoefficient(0.4f);
    source.SetEnabled(0);
    source.SetIgnoreGravity(1);
    source.SetStatic(1);
    source.SetPosition(Vector2(9, 9));
    source.SetRotation(2);
    source.SetLinearVelocity(Vector2(1, 2));
    source.SetAngularVelocity(3);
    source.SetTag(std::make_shared<TObject>());
    source.updateHandler.Add(std::make_shared<RecordingListener>());

    auto clone = TBody::CloneBody(source);
    EXPECT_EQ(clone->GetMass(), 5.0f);
    EXPECT_EQ(clone->GetMomentOfInertia(), 7.0f);
    EXPECT_EQ(clone->GetLinearDragCoefficient(), 0.3f);
    EXPECT_EQ(clone->GetRotationalDragCoefficient(), 0.4f);
    EXPECT_EQ(clone->IsStatic(), 1);
    EXPECT_EQ(clone->IsEnabled(), 0);
    EXPECT_EQ(clone->GetIgnorGravity(), 1);
    // The static flag is copied along with mass 5, so the inverse must be 0 and not 1/5.
    EXPECT_EQ(clone->GetInverseMass(), 0.0f);
    EXPECT_EQ(clone->GetPosition(), Vector2(0, 0));
    EXPECT_EQ(clone->GetRotation(), 0.0f);
    EXPECT_EQ(clone->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(clone->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(clone->GetTag(), nullptr);
    EXPECT_EQ(clone->updateHandler.Count(), 0);

    // The stored mass and inertia come back when the clone stops being static.
    clone->SetStatic(0);
    // 1/5 and 1/7 can only come from the stored mass and inertia, which shows the clone received
    // the values themselves and not just the zeroed inverses.
    EXPECT_EQ(clone->GetInverseMass(), 0.2f);
    EXPECT_FLOAT_EQ(clone->GetInverseMomentOfInertia(), 1.0f / 7);
}

// Position and rotation changes each notify once, so two changes log the pair 1, 2 twice. Had the
// second Add of first been accepted, each change would log 1, 2, 1.
TEST(BodyTest, UpdateHandlerCallsEachListenerOnceInTheOrderAdded)
{
    TBody body;
    std::vector<int> log;
    auto first = std::make_shared<OrderListener>(log, 1);
    auto second = std::make_shared<OrderListener>(log, 2);
    body.updateHandler.Add(first);
    body.updateHandler.Add(second);
    body.updateHandler.Add(first);  // already there: ignored
    EXPECT_EQ(body.updateHandler.Count(), 2);

    body.SetPosition(Vector2(1, 1));
    body.SetRotation(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2}));

    body.updateHandler.Clear();
    body.SetPosition(Vector2(2, 2));
    // Still the four entries from before: after Clear a change reaches no listener.
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
}  // namespace velmoor

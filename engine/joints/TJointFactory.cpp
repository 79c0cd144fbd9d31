/*
 * Builds each kind of joint through the joint class's own Create and, when a simulator is given,
 * hands the result to it before returning it to the caller. The single joints share one path:
 * Create takes over the moved body pointers, then Register adds the new object. The interactive
 * angle joint is a pair of joints rather than a joint itself, so it goes through its own Load
 * instead. Only the fixed revolute joint has its body checked here; the other arguments go on as
 * they came.
 */
#include "engine/joints/TJointFactory.h"

#include "engine/math/TEngineError.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

namespace {
// Keeps the concrete joint type through registration, so a caller gets for example a TPinJoint
// pointer back and not a TJoint one.
template <typename Joint>
std::shared_ptr<Joint> Register(TPhysicsSimulator* simulator, std::shared_ptr<Joint> joint)
{
    if (simulator != nullptr) {
        // Not moved into the call: the same pointer is still needed for the return below, which
        // could otherwise hand back an empty one.
        simulator->AddJoint(joint);
    }
    return joint;
}
}  // namespace

std::shared_ptr<TFixedRevoluteJoint> TJointFactory::CreateFixedRevoluteJoint(TPhysicsSimulator* simulator,
                                                                             std::shared_ptr<TBody> body,
                                                                             const Vector2& anchor)
{
    // The check runs before the body is moved and before anything is registered, so a refused call
    // leaves the simulator untouched. A null body skips the test and goes on to Create.
    if (body && body->IsStatic()) {
        throw TEngineError("Fixed joints cannot be created on static bodies");
    }
    return Register(simulator, TFixedRevoluteJoint::Create(std::move(body), anchor));
}

std::shared_ptr<TRevoluteJoint> TJointFactory::CreateRevoluteJoint(TPhysicsSimulator* simulator,
                                                                   std::shared_ptr<TBody> body1,
                                                                   std::shared_ptr<TBody> body2, const Vector2& anchor)
{
    return Register(simulator, TRevoluteJoint::Create(std::move(body1), std::move(body2), anchor));
}

std::shared_ptr<TAngleJoint> TJointFactory::CreateAngleJoint(TPhysicsSimulator* simulator,
                                                             std::shared_ptr<TBody> body1,
                                                             std::shared_ptr<TBody> body2, float targetAngle)
{
    return Register(simulator, TAngleJoint::Create(std::move(body1), std::move(body2), targetAngle));
}

std::shared_ptr<TFixedAngleJoint> TJointFactory::CreateFixedAngleJoint(TPhysicsSimulator* simulator,
                                                                       std::shared_ptr<TBody> body, float targetAngle)
{
    return Register(simulator, TFixedAngleJoint::Create(std::move(body), targetAngle));
}

std::shared_ptr<TAngleLimitJoint> TJointFactory::CreateAngleLimitJoint(TPhysicsSimulator* simulator,
                                                                       std::shared_ptr<TBody> body1,
                                                                       std::shared_ptr<TBody> body2, float lowerLimit,
                                                                       float upperLimit)
{
    return Register(simulator, TAngleLimitJoint::Create(std::move(body1), std::move(body2), lowerLimit, upperLimit));
}

std::shared_ptr<TFixedAngleLimitJoint> TJointFactory::CreateFixedAngleLimitJoint(TPhysicsSimulator* simulator,
                                                                                 std::shared_ptr<TBody> body,
                                                                                 float lowerLimit, float upperLimit)
{
    return Register(simulator, TFixedAngleLimitJoint::Create(std::move(body), lowerLimit, upperLimit));
}

std::shared_ptr<TPinJoint> TJointFactory::CreatePinJoint(TPhysicsSimulator* simulator, std::shared_ptr<TBody> body1,
                                                         const Vector2& anchor1, std::shared_ptr<TBody> body2,
                                                         const Vector2& anchor2)
{
    // Each anchor belongs to the body before it, so swapping the bodies means swapping the anchors
    // too.
    return Register(simulator, TPinJoint::Create(std::move(body1), anchor1, std::move(body2), anchor2));
}

std::shared_ptr<TSliderJoint> TJointFactory::CreateSliderJoint(TPhysicsSimulator* simulator,
                                                               std::shared_ptr<TBody> body1, const Vector2& anchor1,
                                                               std::shared_ptr<TBody> body2, const Vector2& anchor2,
                                                               float min, float max)
{
    return Register(simulator, TSliderJoint::Create(std::move(body1), anchor1, std::move(body2), anchor2, min, max));
}

std::shared_ptr<TInteractiveAngleJoint> TJointFactory::CreateInteractiveAngleJoint(
    TPhysicsSimulator* simulator, float angle1, float angle2, float angle3, float angle4, float angleMin,
    float angleMax, float softness, const Vector2& anchor, std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2)
{
    auto joint = TInteractiveAngleJoint::Create(angle1, angle2, angle3, angle4, angleMin, angleMax, softness, anchor,
                                                std::move(body1), std::move(body2));
    // TInteractiveAngleJoint derives from TObject, not TJoint, and holds a revolute and an angle
    // joint, so it cannot go through Register. Without a simulator it is returned unloaded, and
    // Load has to be called for the pair to act.
    if (simulator != nullptr) {
        joint->Load(simulator);
    }
    return joint;
}

}  // namespace velmoor

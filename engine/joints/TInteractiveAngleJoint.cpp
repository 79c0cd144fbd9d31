/*
 * Combines a revolute joint, which holds two bodies together at an anchor, with an angle joint
 * whose target follows a two-axis input. Create builds both joints and the interpolator, Load and
 * Unload hand the joints to a simulator or take them out, and CalculateJoint converts the input to
 * a target angle. The simulator works on the two inner joints directly, so a new target needs no
 * reloading.
 */
#include "engine/joints/TInteractiveAngleJoint.h"

#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

std::shared_ptr<TInteractiveAngleJoint> TInteractiveAngleJoint::Create(float angle1, float angle2, float angle3,
                                                                       float angle4, float angleMin, float angleMax,
                                                                       float softness, const Vector2& anchor,
                                                                       std::shared_ptr<TBody> body1,
                                                                       std::shared_ptr<TBody> body2)
{
    auto joint = std::make_shared<TInteractiveAngleJoint>();
    joint->_angle1 = angle1;
    joint->_angle2 = angle2;
    joint->_angle3 = angle3;
    joint->_angle4 = angle4;
    joint->_angleMin = angleMin;
    joint->_angleMax = angleMax;
    joint->_softness = softness;
    joint->_anchor.Set(anchor);
    joint->_body1 = std::move(body1);
    joint->_body2 = std::move(body2);
    // The body parameters have been moved from by now, so both inner joints must be built from the
    // members; the parameters would pass empty pointers.
    joint->_revoluteJoint = TRevoluteJoint::Create(joint->_body1, joint->_body2, anchor);
    joint->_revoluteJoint->SetSoftness(softness);
    // The softness goes to the revolute joint alone. The target stays 0 until CalculateJoint is
    // first called.
    joint->_angleJoint = TAngleJoint::Create(joint->_body1, joint->_body2, 0.0f);
    joint->_circularInterpolator = TCircularInterpolator::Create(angle1, angle2, angle3, angle4, angleMin, angleMax);
    return joint;
}

void TInteractiveAngleJoint::Load(TPhysicsSimulator* simulator)
{
    if (simulator == nullptr) {
        return;
    }
    if (_revoluteJoint) {
        simulator->AddJoint(_revoluteJoint);
    }
    if (_angleJoint) {
        simulator->AddJoint(_angleJoint);
    }
}

void TInteractiveAngleJoint::Unload(TPhysicsSimulator* simulator)
{
    if (simulator == nullptr) {
        return;
    }
    if (_revoluteJoint) {
        simulator->RemoveJoint(_revoluteJoint);
    }
    if (_angleJoint) {
        simulator->RemoveJoint(_angleJoint);
    }
}

void TInteractiveAngleJoint::CalculateJoint(float x, float y)
{
    if (_angleJoint && _circularInterpolator) {
        // This changes only the target; the angle joint uses it from its next PreStep. An input of
        // (1, 0) selects the first angle, limited to the minimum and maximum given to Create.
        _angleJoint->SetTargetAngle(_circularInterpolator->GetValue(x, y));
    }
}

}  // namespace velmoor

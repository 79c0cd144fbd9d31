#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TAngleJoint.h"
#include "engine/joints/TAngleLimitJoint.h"
#include "engine/joints/TFixedAngleJoint.h"
#include "engine/joints/TFixedAngleLimitJoint.h"
#include "engine/joints/TFixedRevoluteJoint.h"
#include "engine/joints/TInteractiveAngleJoint.h"
#include "engine/joints/TPinJoint.h"
#include "engine/joints/TRevoluteJoint.h"
#include "engine/joints/TSliderJoint.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// A forward declaration is enough because the simulator appears here only as a pointer; its
// definition is needed where AddJoint is called.
class TPhysicsSimulator;

/// Creates joints and registers them with a simulator when one is given (they join it at its
/// next step); with a null simulator the joint is only created.
class TJointFactory {
public:
    /// Refuses a static body with TEngineError("Fixed joints cannot be created on static bodies").
    static std::shared_ptr<TFixedRevoluteJoint> CreateFixedRevoluteJoint(TPhysicsSimulator* simulator,
                                                                         std::shared_ptr<TBody> body,
                                                                         const Vector2& anchor);
    /// A TRevoluteJoint::Create, registered with the simulator when one is given.
    static std::shared_ptr<TRevoluteJoint> CreateRevoluteJoint(TPhysicsSimulator* simulator,
                                                               std::shared_ptr<TBody> body1,
                                                               std::shared_ptr<TBody> body2, const Vector2& anchor);
    /// A TAngleJoint::Create, registered with the simulator when one is given.
    static std::shared_ptr<TAngleJoint> CreateAngleJoint(TPhysicsSimulator* simulator, std::shared_ptr<TBody> body1,
                                                         std::shared_ptr<TBody> body2, float targetAngle);
    /// A TFixedAngleJoint::Create, registered with the simulator when one is given.
    static std::shared_ptr<TFixedAngleJoint> CreateFixedAngleJoint(TPhysicsSimulator* simulator,
                                                                   std::shared_ptr<TBody> body, float targetAngle);
    /// A TAngleLimitJoint::Create (lower limit first, radians), registered when a simulator is given.
    static std::shared_ptr<TAngleLimitJoint> CreateAngleLimitJoint(TPhysicsSimulator* simulator,
                                                                   std::shared_ptr<TBody> body1,
                                                                   std::shared_ptr<TBody> body2, float lowerLimit,
                                                                   float upperLimit);
    /// A TFixedAngleLimitJoint::Create (lower limit first, radians), registered with the simulator when one is given.
    static std::shared_ptr<TFixedAngleLimitJoint> CreateFixedAngleLimitJoint(TPhysicsSimulator* simulator,
                                                                             std::shared_ptr<TBody> body,
                                                                             float lowerLimit, float upperLimit);
    /// A TPinJoint::Create, registered with the simulator when one is given.
    static std::shared_ptr<TPinJoint> CreatePinJoint(TPhysicsSimulator* simulator, std::shared_ptr<TBody> body1,
                                                     const Vector2& anchor1, std::shared_ptr<TBody> body2,
                                                     const Vector2& anchor2);
    /// A TSliderJoint::Create, registered with the simulator when one is given.
    static std::shared_ptr<TSliderJoint> CreateSliderJoint(TPhysicsSimulator* simulator, std::shared_ptr<TBody> body1,
                                                           const Vector2& anchor1, std::shared_ptr<TBody> body2,
                                                           const Vector2& anchor2, float min, float max);
    /// Registers through the composite's Load.
    static std::shared_ptr<TInteractiveAngleJoint> CreateInteractiveAngleJoint(
        TPhysicsSimulator* simulator, float angle1, float angle2, float angle3, float angle4, float angleMin,
        float angleMax, float softness, const Vector2& anchor, std::shared_ptr<TBody> body1,
        std::shared_ptr<TBody> body2);
};

}  // namespace velmoor

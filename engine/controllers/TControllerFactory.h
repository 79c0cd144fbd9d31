#pragma once

#include <memory>

#include "engine/controllers/TAngleSpring.h"
#include "engine/controllers/TFixedAngleSpring.h"
#include "engine/controllers/TFixedLinearSpring.h"
#include "engine/controllers/TLinearSpring.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// A forward declaration is enough because only pointers to the simulator appear here; the full
// type is needed where AddController is called.
class TPhysicsSimulator;

/// Creates springs and registers them with a simulator when one is given (they join it at its
/// next step); with a null simulator the spring is only created.
class TControllerFactory {
public:
    /// A TFixedAngleSpring::Create, registered with the simulator when one is given.
    static std::shared_ptr<TFixedAngleSpring> CreateFixedAngleSpring(TPhysicsSimulator* simulator,
                                                                     std::shared_ptr<TBody> body,
                                                                     float springConstant, float dampningConstant);
    /// A TFixedLinearSpring::Create, registered with the simulator when one is given.
    static std::shared_ptr<TFixedLinearSpring> CreateFixedLinearSpring(TPhysicsSimulator* simulator,
                                                                       std::shared_ptr<TBody> body,
                                                                       const Vector2& bodyAttachPoint,
                                                                       const Vector2& worldAttachPoint,
                                                                       float springConstant, float dampningConstant);
    /// A TLinearSpring::Create, registered with the simulator when one is given.
    static std::shared_ptr<TLinearSpring> CreateLinearSpring(TPhysicsSimulator* simulator,
                                                             std::shared_ptr<TBody> body1, const Vector2& attachPoint1,
                                                             std::shared_ptr<TBody> body2, const Vector2& attachPoint2,
                                                             float springConstant, float dampningConstant);
    /// A TAngleSpring::Create, registered with the simulator when one is given.
    static std::shared_ptr<TAngleSpring> CreateAngleSpring(TPhysicsSimulator* simulator, std::shared_ptr<TBody> body1,
                                                           std::shared_ptr<TBody> body2, float springConstant,
                                                           float dampningConstant);
};

}  // namespace velmoor

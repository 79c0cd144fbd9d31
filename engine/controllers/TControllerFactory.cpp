/*
 * Builds springs through their own Create functions and hands each result to a simulator when
 * there is one. The four factory methods differ in the arguments they forward; all of them end in
 * Register, which makes the one null check and returns the same pointer to the caller. Rest
 * lengths and target angles are taken from the bodies' current pose inside Create, so the bodies
 * must be placed before these calls.
 */
#include "engine/controllers/TControllerFactory.h"

#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

namespace {
// Being a template, it returns the concrete spring type, so callers can use its setters without a
// cast.
template <typename Controller>
std::shared_ptr<Controller> Register(TPhysicsSimulator* simulator, std::shared_ptr<Controller> controller)
{
    // With a null simulator the returned pointer is the spring's sole owner, so dropping it
    // destroys the spring.
    if (simulator != nullptr) {
        simulator->AddController(controller);
    }
    return controller;
}
}  // namespace

std::shared_ptr<TFixedAngleSpring> TControllerFactory::CreateFixedAngleSpring(TPhysicsSimulator* simulator,
                                                                             std::shared_ptr<TBody> body,
                                                                             float springConstant,
                                                                             float dampningConstant)
{
    // The body is moved on into the spring; a caller that passed a copy of its shared_ptr keeps
    // its own share.
    return Register(simulator, TFixedAngleSpring::Create(std::move(body), springConstant, dampningConstant));
}

std::shared_ptr<TFixedLinearSpring> TControllerFactory::CreateFixedLinearSpring(
    TPhysicsSimulator* simulator, std::shared_ptr<TBody> body, const Vector2& bodyAttachPoint,
    const Vector2& worldAttachPoint, float springConstant, float dampningConstant)
{
    return Register(simulator, TFixedLinearSpring::Create(std::move(body), bodyAttachPoint, worldAttachPoint,
                                                          springConstant, dampningConstant));
}

std::shared_ptr<TLinearSpring> TControllerFactory::CreateLinearSpring(TPhysicsSimulator* simulator,
                                                                     std::shared_ptr<TBody> body1,
                                                                     const Vector2& attachPoint1,
                                                                     std::shared_ptr<TBody> body2,
                                                                     const Vector2& attachPoint2, float springConstant,
                                                                     float dampningConstant)
{
    return Register(simulator, TLinearSpring::Create(std::move(body1), attachPoint1, std::move(body2), attachPoint2,
                                                     springConstant, dampningConstant));
}

std::shared_ptr<TAngleSpring> TControllerFactory::CreateAngleSpring(TPhysicsSimulator* simulator,
                                                                   std::shared_ptr<TBody> body1,
                                                                   std::shared_ptr<TBody> body2, float springConstant,
                                                                   float dampningConstant)
{
    return Register(simulator,
                    TAngleSpring::Create(std::move(body1), std::move(body2), springConstant, dampningConstant));
}

}  // namespace velmoor

/*
 * Builds bodies whose moment of inertia is given or computed from a shape, and adds them to a
 * simulator if one is passed. No geometry is created. The TBody setters check mass and inertia
 * before registration, so a rejected value throws before the simulator sees the body.
 */
#include "engine/dynamics/TBodyFactory.h"

#include <cmath>

#include "engine/math/TEngineError.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

std::shared_ptr<TBody> TBodyFactory::_Create(TPhysicsSimulator* simulator, float mass, float momentOfInertia)
{
    auto body = std::make_shared<TBody>();
    body->SetMass(mass);
    body->SetMomentOfInertia(momentOfInertia);
    _Register(simulator, body);
    return body;
}

void TBodyFactory::_Register(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body)
{
    if (simulator != nullptr) {
        simulator->AddBody(body);
    }
}

std::shared_ptr<TBody> TBodyFactory::CreateRectangleBody(TPhysicsSimulator* simulator, float width, float height,
                                                         float mass)
{
    return _Create(simulator, mass, MOIForRectangle(width, height, mass));
}

std::shared_ptr<TBody> TBodyFactory::CreateCircleBody(TPhysicsSimulator* simulator, float radius, float mass)
{
    // A solid disc, m r^2 / 2: mass 3 and radius 2 give 6.
    const float moment = static_cast<float>(0.5 * mass * std::pow(static_cast<double>(radius), 2.0));
    return _Create(simulator, mass, moment);
}

std::shared_ptr<TBody> TBodyFactory::CreatePolygonBody(TPhysicsSimulator* simulator, TVertices& vertices, float mass)
{
    auto body = std::make_shared<TBody>();
    body->SetMass(mass);
    const float momentOfInertia = vertices.GetMomentOfInertia();  // an empty list fails here
    // Checked before the inertia is set, so a degenerate outline is reported as such and not as a
    // bad moment.
    if (!vertices.EnclosesArea()) {
        throw TEngineError::BadArgument("TBodyFactory::CreatePolygonBody", "the polygon encloses no area",
                                        vertices.GetArea());
    }
    // The vertices' moment is per unit of mass, hence the scaling.
    body->SetMomentOfInertia(mass * momentOfInertia);
    body->SetPosition(vertices.GetCentroid());
    _Register(simulator, body);
    return body;
}

std::shared_ptr<TBody> TBodyFactory::CreateBody(TPhysicsSimulator* simulator, float mass, float momentOfInertia)
{
    return _Create(simulator, mass, momentOfInertia);
}

std::shared_ptr<TBody> TBodyFactory::CloneBody(TPhysicsSimulator* simulator, const TBody& body)
{
    auto clone = TBody::CloneBody(body);
    _Register(simulator, clone);
    return clone;
}

// A solid rectangle about its centre: 3 by 4 with mass 12 gives 12 x 25 / 12 = 25.
float TBodyFactory::MOIForRectangle(float width, float height, float mass)
{
    return mass * (width * width + height * height) / 12.0f;
}

}  // namespace velmoor

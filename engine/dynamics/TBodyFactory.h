#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/geometry/TVertices.h"

namespace velmoor {

class TPhysicsSimulator;

/// Creates bodies with the moment of inertia of common shapes and registers them with a
/// simulator when one is given (they join it at its next step).
class TBodyFactory {
public:
    /// A body of a width × height rectangle's inertia, mass·(w² + h²)/12.
    static std::shared_ptr<TBody> CreateRectangleBody(TPhysicsSimulator* simulator, float width, float height,
                                                      float mass);
    /// A body of a disc's inertia, mass·radius²/2.
    static std::shared_ptr<TBody> CreateCircleBody(TPhysicsSimulator* simulator, float radius, float mass);
    /// Places the body at the centroid of the vertices; the list itself is not changed.
    static std::shared_ptr<TBody> CreatePolygonBody(TPhysicsSimulator* simulator, TVertices& vertices, float mass);
    /// A body with the given mass and moment of inertia (the errors of TBody::SetMass and SetMomentOfInertia apply).
    static std::shared_ptr<TBody> CreateBody(TPhysicsSimulator* simulator, float mass, float momentOfInertia);
    /// A TBody::CloneBody of the body, registered with the simulator when one is given.
    static std::shared_ptr<TBody> CloneBody(TPhysicsSimulator* simulator, const TBody& body);
    /// mass·(width² + height²)/12.
    static float MOIForRectangle(float width, float height, float mass);

private:
    static std::shared_ptr<TBody> _Create(TPhysicsSimulator* simulator, float mass, float momentOfInertia);
    static void _Register(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body);
};

}  // namespace velmoor

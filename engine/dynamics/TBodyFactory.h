#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/geometry/TVertices.h"

namespace velmoor {

class TPhysicsSimulator;

// Creates bodies with the moment of inertia of common shapes and registers them with a
// simulator when one is given (they join it at its next step).
class TBodyFactory {
public:
    static std::shared_ptr<TBody> CreateRectangleBody(TPhysicsSimulator* simulator, float width, float height,
                                                      float mass);
    static std::shared_ptr<TBody> CreateCircleBody(TPhysicsSimulator* simulator, float radius, float mass);
    // Places the body at the centroid of the vertices; the list itself is not changed.
    static std::shared_ptr<TBody> CreatePolygonBody(TPhysicsSimulator* simulator, TVertices& vertices, float mass);
    static std::shared_ptr<TBody> CreateBody(TPhysicsSimulator* simulator, float mass, float momentOfInertia);
    static std::shared_ptr<TBody> CloneBody(TPhysicsSimulator* simulator, const TBody& body);
    static float MOIForRectangle(float width, float height, float mass);

private:
    static std::shared_ptr<TBody> _Create(TPhysicsSimulator* simulator, float mass, float momentOfInertia);
    static void _Register(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body);
};

}  // namespace velmoor

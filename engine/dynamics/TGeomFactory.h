#pragma once

#include <memory>
#include <optional>

#include "engine/dynamics/TGeom.h"

namespace velmoor {

class TPhysicsSimulator;

/// Class functions that build geometries and register them with a simulator (when one is given).
class TGeomFactory {
public:
    /// Sets the class-wide factor of the default cell size; refuses a factor not positive and finite.
    static void SetGridCellSizeAABBFactor(float factor);
    /// The cell-size factor (the name is spelt as it always was).
    static float GetGridCelLSizeAABBFactor() { return s_gridCellSizeAABBFactor; }
    /// A cell size below 0 means: derive it from the vertices' bounding box.
    static std::shared_ptr<TGeom> CreateRectangleGeom(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                                      float width, float height, std::optional<Vector2> offset,
                                                      float rotationOffset, float collisionGridCellSize);
    /// A regular polygon of numberOfEdges around the body's origin (radius in pixels), as CreateRectangleGeom otherwise.
    static std::shared_ptr<TGeom> CreateCircleGeom(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                                   float radius, int numberOfEdges, std::optional<Vector2> offset,
                                                   float rotationOffset, float collisionGridCellSize);
    /// Translates the caller's list so that its centroid is at the origin.
    static std::shared_ptr<TGeom> CreatePolygonGeom(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                                    TVertices& vertices, std::optional<Vector2> offset,
                                                    float rotationOffset, float collisionGridCellSize);
    /// A clone of geom on body (TGeom::CreateFromClone), added to the simulator when one is given.
    static std::shared_ptr<TGeom> CloneGeom(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                            const TGeom& geom, std::optional<Vector2> offset, float rotationOffset);
    /// The shorter side of the vertices' box times the cell-size factor.
    static float CalculateGridCellSizeFromAABB(const TVertices& vertices);

private:
    static std::shared_ptr<TGeom> _CreateShape(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                               TVertices& vertices, std::optional<Vector2> offset,
                                               float rotationOffset, float collisionGridCellSize);
    static float s_gridCellSizeAABBFactor;
};

}  // namespace velmoor

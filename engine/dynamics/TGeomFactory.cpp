/*
 * Builds collision geometries for a body from a rectangle, a circle, a caller's polygon or an
 * existing geometry, and adds them to a simulator when one is given. The three outline-based
 * creators meet in _CreateShape, which settles the grid cell size before TGeom::Create; cloning
 * bypasses it. The cell size factor is static, so a change affects later creations everywhere but
 * leaves existing geometries alone.
 */
#include "engine/dynamics/TGeomFactory.h"

#include <cmath>

#include "engine/math/TEngineError.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

float TGeomFactory::s_gridCellSizeAABBFactor = 0.1f;

void TGeomFactory::SetGridCellSizeAABBFactor(float factor)
{
    if (!(std::isfinite(factor) && factor > 0.0f)) {
        throw TEngineError::BadArgument("TGeomFactory::SetGridCellSizeAABBFactor",
                                        "the factor must be positive and finite", factor);
    }
    s_gridCellSizeAABBFactor = factor;
}

std::shared_ptr<TGeom> TGeomFactory::_CreateShape(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                                  TVertices& vertices, std::optional<Vector2> offset,
                                                  float rotationOffset, float collisionGridCellSize)
{
    // A negative size asks for one derived from the outline. NaN fails this comparison and reaches
    // TGeom::Create, which throws.
    if (collisionGridCellSize < 0.0f) {
        collisionGridCellSize = CalculateGridCellSizeFromAABB(vertices);
    }
    auto geom = TGeom::Create(body, vertices, collisionGridCellSize, offset, rotationOffset);
    // With a null simulator the caller gets a finished geometry that no simulator has been told
    // about.
    if (simulator != nullptr) {
        simulator->AddGeom(geom);
    }
    return geom;
}

std::shared_ptr<TGeom> TGeomFactory::CreateRectangleGeom(TPhysicsSimulator* simulator,
                                                         const std::shared_ptr<TBody>& body, float width, float height,
                                                         std::optional<Vector2> offset, float rotationOffset,
                                                         float collisionGridCellSize)
{
    // This list is only a temporary: TGeom copies the vertices in.
    auto vertices = TVertices::CreateRectangle(width, height);
    return _CreateShape(simulator, body, *vertices, offset, rotationOffset, collisionGridCellSize);
}

std::shared_ptr<TGeom> TGeomFactory::CreateCircleGeom(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                                      float radius, int numberOfEdges, std::optional<Vector2> offset,
                                                      float rotationOffset, float collisionGridCellSize)
{
    auto vertices = TVertices::CreateCircle(radius, numberOfEdges);
    return _CreateShape(simulator, body, *vertices, offset, rotationOffset, collisionGridCellSize);
}

std::shared_ptr<TGeom> TGeomFactory::CreatePolygonGeom(TPhysicsSimulator* simulator,
                                                       const std::shared_ptr<TBody>& body, TVertices& vertices,
                                                       std::optional<Vector2> offset, float rotationOffset,
                                                       float collisionGridCellSize)
{
    // Checked before the centroid is taken and the list is moved, so a refused polygon stays
    // untouched.
    if (!vertices.EnclosesArea()) {
        throw TEngineError::BadArgument("TGeomFactory::CreatePolygonGeom", "the polygon encloses no area",
                                        vertices.GetArea());
    }
    Vector2 centroid = vertices.GetCentroid();
    // Moves the caller's own list, putting the centroid at the geometry's origin; offset and
    // rotationOffset therefore act about the centroid.
    vertices.Translate(Vector2(-centroid.X, -centroid.Y));
    return _CreateShape(simulator, body, vertices, offset, rotationOffset, collisionGridCellSize);
}

std::shared_ptr<TGeom> TGeomFactory::CloneGeom(TPhysicsSimulator* simulator, const std::shared_ptr<TBody>& body,
                                               const TGeom& geom, std::optional<Vector2> offset, float rotationOffset)
{
    // The clone takes the source's cell size and shares its grid, but not its offset or rotation,
    // which come from the arguments here.
    auto clone = TGeom::CreateFromClone(body, geom, offset, rotationOffset);
    if (simulator != nullptr) {
        simulator->AddGeom(clone);
    }
    return clone;
}

float TGeomFactory::CalculateGridCellSizeFromAABB(const TVertices& vertices)
{
    // At the default factor of 0.1, a 200 by 50 box gives cells of about 5.
    return TAABB::CreateFromVertices(vertices).GetShortestSide() * s_gridCellSizeAABBFactor;
}

}  // namespace velmoor

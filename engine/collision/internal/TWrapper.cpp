/*
 * Wraps a geometry and re-reads its box and filtering data into local copies, reporting what
 * differs. The copies are the only record of the previous state, so they are compared first and
 * overwritten afterwards.
 */
#include "engine/collision/internal/TWrapper.h"

#include "engine/dynamics/TGeom.h"

namespace velmoor {

TWrapper TWrapper::Create(const std::shared_ptr<TGeom>& geom)
{
    TWrapper wrapper;
    wrapper.geom = geom;
    wrapper.geomPtr = geom.get();
    return wrapper;
}

TWrapper::Changes TWrapper::Refresh()
{
    const TGeom& g = *geomPtr;  // const: reading the box is no change
    const TAABB& box = g.GetAABB();
    // Both extents must be exactly zero: a box from (2, 3) to (2, 3) gives 0, while a flat one
    // from (2, 3) to (5, 3) gives 1.
    const int addNode = (box.GetMax().X - box.GetMin().X == 0.0f && box.GetMax().Y - box.GetMin().Y == 0.0f) ? 0 : 1;
    const bool enabled = g.GetCollisionEnabled() != 0;
    // The body is dereferenced unchecked, so the geometry must have one by now.
    const bool bodyOn = g.GetBody()->IsEnabled() != 0;
    const bool bodyFixed = g.GetBody()->IsStatic() != 0;
    // != is false for equal values and true for NaN, so a NaN box always counts as changed.
    Changes changes;
    changes.box = box.GetMin().X != _xBegin || box.GetMax().X != _xEnd || box.GetMin().Y != _yBegin ||
                  box.GetMax().Y != _yEnd || addNode != shouldAddNode;
    changes.filter = g.GetCollisionGroup() != collisionGroup || g.GetCollisionCategory() != collisionCategories ||
                     g.GetCollidesWith() != collidesWith || enabled != collisionEnabled || bodyOn != bodyEnabled ||
                     bodyFixed != bodyStatic;
    shouldAddNode = addNode;
    _xBegin = box.GetMin().X;
    _xEnd = box.GetMax().X;
    _yBegin = box.GetMin().Y;
    _yEnd = box.GetMax().Y;
    collisionGroup = g.GetCollisionGroup();
    collisionCategories = g.GetCollisionCategory();
    collidesWith = g.GetCollidesWith();
    collisionEnabled = enabled;
    bodyEnabled = bodyOn;
    bodyStatic = bodyFixed;
    return changes;
}

}  // namespace velmoor

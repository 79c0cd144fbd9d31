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

bool TWrapper::Update()
{
    const TAABB& box = geomPtr->_aabb;
    const TGeom& g = *geomPtr;
    const int addNode = (box._max.X - box._min.X == 0.0f && box._max.Y - box._min.Y == 0.0f) ? 0 : 1;
    const bool enabled = g._collisionEnabled != 0;
    const bool bodyOn = g._body->_enabled != 0;
    const bool bodyFixed = g._body->_isStatic != 0;
    // != is false for equal values and true for NaN, so a NaN box always counts as changed.
    const bool changed = box._min.X != _xBegin || box._max.X != _xEnd || box._min.Y != _yBegin ||
                         box._max.Y != _yEnd || addNode != shouldAddNode || g._collisionGroup != collisionGroup ||
                         g._collisionCategories != collisionCategories || g._collidesWith != collidesWith ||
                         enabled != collisionEnabled || bodyOn != bodyEnabled || bodyFixed != bodyStatic;
    shouldAddNode = addNode;
    _xBegin = box._min.X;
    _xEnd = box._max.X;
    _yBegin = box._min.Y;
    _yEnd = box._max.Y;
    collisionGroup = g._collisionGroup;
    collisionCategories = g._collisionCategories;
    collidesWith = g._collidesWith;
    collisionEnabled = enabled;
    bodyEnabled = bodyOn;
    bodyStatic = bodyFixed;
    return changed;
}

}  // namespace velmoor

/*
 * Passes a body's movement and flag changes on to the one geometry each listener points at.
 */
#include "engine/dynamics/internal/TGeomBodyListener.h"

#include "engine/dynamics/TGeom.h"

namespace velmoor {

std::shared_ptr<TGeomBodyListener> TGeomBodyListener::Create(TGeom* geom)
{
    auto listener = std::make_shared<TGeomBodyListener>();
    listener->_geom = geom;
    return listener;
}

void TGeomBodyListener::BodyChanged(const Vector2& position, float rotation)
{
    // The pointer is null until Create fills it in; a notification then does nothing.
    if (_geom != nullptr) {
        _geom->_Update2(position, rotation);
    }
}

void TGeomBodyListener::BodyFlagsChanged()
{
    if (_geom != nullptr) {
        _geom->_MarkBroadPhaseChanged();
    }
}

}  // namespace velmoor

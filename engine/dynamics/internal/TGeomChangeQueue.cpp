/*
 * Links geometries to a queue and slot by writing both into the geometry itself.
 */
#include "engine/dynamics/internal/TGeomChangeQueue.h"

#include "engine/dynamics/TGeom.h"

namespace velmoor {

void TGeomChangeQueue::Attach(TGeom& geom, int slot)
{
    geom._changeQueue = this;
    geom._changeSlot = slot;
}

void TGeomChangeQueue::Detach(TGeom& geom) const
{
    // A geometry that has since joined another queue keeps that link.
    if (geom._changeQueue == this) {
        geom._changeQueue = nullptr;
    }
}

void TGeomChangeQueue::SetSlot(TGeom& geom, int slot) const
{
    if (geom._changeQueue == this) {
        geom._changeSlot = slot;
    }
}

}  // namespace velmoor

#include "engine/dynamics/internal/TGeomChangeQueue.h"

#include "engine/dynamics/TGeom.h"

namespace velmoor {

void TGeomChangeQueue::Attach(TGeom& geom, int slot)
{
    geom._changeQueue = this;
    geom._changeSlot = slot;
    geom._changeQueued = false;
}

void TGeomChangeQueue::Detach(TGeom& geom) const
{
    if (geom._changeQueue == this) {
        geom._changeQueue = nullptr;
        geom._changeQueued = false;
    }
}

void TGeomChangeQueue::SetSlot(TGeom& geom, int slot) const
{
    if (geom._changeQueue == this) {
        geom._changeSlot = slot;
    }
}

void TGeomChangeQueue::Unmark(TGeom& geom) { geom._changeQueued = false; }

}  // namespace velmoor

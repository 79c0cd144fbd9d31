#pragma once

#include <memory>

#include "engine/math/Vector2.h"

namespace velmoor {

class TGeom;

/// One geometry a ray cast met: where the segment enters it, in world pixels.
struct TRayHit {
    /// The geometry the segment enters.
    std::shared_ptr<TGeom> geom;
    /// The first point of the segment inside the geometry's outline (the start when it starts inside).
    Vector2 point;
    /// The unit outward normal of the edge entered there; (0, 0) when the segment starts inside.
    Vector2 normal;
    /// Where along the segment the point lies: 0 at the start, 1 at the end.
    float fraction = 0.0f;
};

}  // namespace velmoor

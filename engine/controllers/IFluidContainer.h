#pragma once

#include "engine/controllers/TController.h"
#include "engine/geometry/TAABB.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Where a liquid is: a box test for the broad question and a point test for the vertices.
/// As a controller it does nothing unless a subclass moves its liquid.
class IFluidContainer : public TController {
public:
    /// Does nothing: a still liquid.
    void Update(float /*dt*/) override {}
    /// Whether the box reaches the liquid.
    virtual bool Intersect(const TAABB& aabb) = 0;
    /// Whether the point is in the liquid.
    virtual bool Contains(const Vector2& point) = 0;
};

}  // namespace velmoor

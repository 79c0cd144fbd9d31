#pragma once

#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Told after every change of a body's position or rotation, and after its enabled or static
/// flag is set.
class TBodyEventListener : public TObject {
public:
    /// Told the body's new position (pixels) and rotation (radians) after it moved or turned.
    virtual void BodyChanged(const Vector2& position, float rotation) = 0;
    /// Told after the body's enabled or static flag was set; does nothing unless overridden.
    virtual void BodyFlagsChanged() {}
    /// Whether this listener only keeps one geometry of the body on the body (the engine's own):
    /// a step may then move bodies in parallel. Any other listener is told in list order.
    virtual bool KeepsOnlyItsGeometry() const { return false; }
};

}  // namespace velmoor

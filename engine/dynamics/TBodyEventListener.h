#pragma once

#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// Told after every change of a body's position or rotation, and after its enabled or static
// flag is set.
class TBodyEventListener : public TObject {
public:
    virtual void BodyChanged(const Vector2& position, float rotation) = 0;
    virtual void BodyFlagsChanged() {}
};

}  // namespace velmoor

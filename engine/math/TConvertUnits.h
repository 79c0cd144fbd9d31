#pragma once

#include "engine/math/Vector2.h"

namespace velmoor {

/// Display-units-per-simulation-unit ratio (50 at start) and its reciprocal.
class TConvertUnits {
public:
    /// Sets the display units per simulation unit (and its reciprocal); r must not be 0.
    static void SetDisplayUnitsToSimUnitsRatio(float r)
    {
        s_ratio = r;
        s_reciprocal = 1.0f / r;
    }
    /// x simulation units in display units (x times the ratio).
    static float ToDisplayUnits(float x) { return x * s_ratio; }
    /// x display units in simulation units (x divided by the ratio).
    static float ToSimUnits(float x) { return x * s_reciprocal; }
    /// ToDisplayUnits for both components.
    static Vector2 ToDisplayUnitsVector(const Vector2& v) { return Vector2::ScaleVector(v, s_ratio); }
    /// ToSimUnits for both components.
    static Vector2 ToSimUnitsVector(const Vector2& v) { return Vector2::ScaleVector(v, s_reciprocal); }
    /// Engine start-up: recomputes the reciprocal of the current ratio.
    static void InitReciprocal() { s_reciprocal = 1.0f / s_ratio; }

private:
    static float s_ratio;
    static float s_reciprocal;
};

}  // namespace velmoor

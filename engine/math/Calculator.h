#pragma once

#include "engine/math/Vector2.h"

namespace velmoor {

// 2-D cross products; a scalar stands for a vector along Z.
class Calculator {
public:
    static float CrossVV(const Vector2& a, const Vector2& b) { return a.X * b.Y - a.Y * b.X; }
    static Vector2 CrossVF(const Vector2& v, float s) { return Vector2(s * v.Y, -s * v.X); }
    // out must not be v: X is written before v.X is read.
    static void CrossVFRef(const Vector2& v, float s, Vector2& out)
    {
        out.X = s * v.Y;
        out.Y = -s * v.X;
    }
    static Vector2 CrossFV(float s, const Vector2& v) { return Vector2(-s * v.Y, s * v.X); }
    // out must not be v: X is written before v.X is read.
    static void CrossFVRef(float s, const Vector2& v, Vector2& out)
    {
        out.X = -s * v.Y;
        out.Y = s * v.X;
    }
    // Caps v's length at max; v itself is normalised in place when its length is above 0.
    static void TruncateRef(Vector2& v, float max, Vector2& out);
};

// Display-units-per-simulation-unit ratio (50 at start) and its reciprocal.
class TConvertUnits {
public:
    static void SetDisplayUnitsToSimUnitsRatio(float r)
    {
        s_ratio = r;
        s_reciprocal = 1.0f / r;
    }
    static float ToDisplayUnits(float x) { return x * s_ratio; }
    static float ToSimUnits(float x) { return x * s_reciprocal; }
    static Vector2 ToDisplayUnitsVector(const Vector2& v) { return Vector2::ScaleVector(v, s_ratio); }
    static Vector2 ToSimUnitsVector(const Vector2& v) { return Vector2::ScaleVector(v, s_reciprocal); }
    // Engine start-up: recomputes the reciprocal of the current ratio.
    static void InitReciprocal() { s_reciprocal = 1.0f / s_ratio; }

private:
    static float s_ratio;
    static float s_reciprocal;
};

}  // namespace velmoor

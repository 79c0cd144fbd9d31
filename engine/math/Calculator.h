#pragma once

#include "engine/math/Vector2.h"

namespace velmoor {

/// 2-D cross products; a scalar stands for a vector along Z.
class Calculator {
public:
    /// The cross product a × b, a scalar: a.X·b.Y − a.Y·b.X.
    static float CrossVV(const Vector2& a, const Vector2& b) { return a.X * b.Y - a.Y * b.X; }
    /// v × s (s along Z): (s·v.Y, −s·v.X).
    static Vector2 CrossVF(const Vector2& v, float s) { return Vector2(s * v.Y, -s * v.X); }
    /// CrossVF written into out.
    /// out must not be v: X is written before v.X is read.
    static void CrossVFRef(const Vector2& v, float s, Vector2& out)
    {
        out.X = s * v.Y;
        out.Y = -s * v.X;
    }
    /// s × v (s along Z): (−s·v.Y, s·v.X).
    static Vector2 CrossFV(float s, const Vector2& v) { return Vector2(-s * v.Y, s * v.X); }
    /// CrossFV written into out.
    /// out must not be v: X is written before v.X is read.
    static void CrossFVRef(float s, const Vector2& v, Vector2& out)
    {
        out.X = -s * v.Y;
        out.Y = s * v.X;
    }
    /// Caps v's length at max; v itself is normalised in place when its length is above 0.
    static void TruncateRef(Vector2& v, float max, Vector2& out);
};

}  // namespace velmoor

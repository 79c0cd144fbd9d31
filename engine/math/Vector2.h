#pragma once

#include <cmath>
#include <string>

#include "engine/math/TMatrix.h"

namespace velmoor {

/// Two-component float vector, a value type. In-place methods return *this; the ...Ref
/// functions write into `out` and read all their inputs first, so `out` may alias an input.
struct Vector2 {
    /// The x component (pixels, y down the screen for positions).
    float X = 0.0f;
    /// The y component; y grows down the screen.
    float Y = 0.0f;

    /// The zero vector.
    Vector2() = default;
    /// The vector (x, y).
    Vector2(float x, float y) : X(x), Y(y) {}

    /// A copy of the shared (0, 0).
    static Vector2 Zero() { return s_zero; }
    /// A copy of the shared (1, 1).
    static Vector2 One() { return s_one; }
    /// A copy of the shared (1, 0).
    static Vector2 UnitX() { return s_unitX; }
    /// A copy of the shared (0, 1).
    static Vector2 UnitY() { return s_unitY; }
    /// The vector (x, y).
    static Vector2 Create(float x, float y) { return Vector2(x, y); }
    /// Creates the four shared vectors anew.
    static void InitVector2();

    /// The length, √(X² + Y²).
    float Length() const { return std::sqrt(X * X + Y * Y); }
    /// The squared length, X² + Y².
    float LengthSquared() const { return X * X + Y * Y; }
    /// Scales this vector to length 1 (a zero vector becomes NaN).
    /// Inline: the narrow phase normalises a grid normal for every contact it finds.
    void Normalize()
    {
        const float f = 1.0f / std::sqrt(X * X + Y * Y);
        X *= f;
        Y *= f;
    }
    /// Multiplies both components by s; returns this vector.
    Vector2& Scale(float s) { X *= s; Y *= s; return *this; }
    /// Subtracts v; returns this vector.
    Vector2& Subtract(const Vector2& v) { X -= v.X; Y -= v.Y; return *this; }
    /// Adds v; returns this vector.
    Vector2& Add(const Vector2& v) { X += v.X; Y += v.Y; return *this; }
    /// Multiplies componentwise by v; returns this vector.
    Vector2& Multiply(const Vector2& v) { X *= v.X; Y *= v.Y; return *this; }
    /// Divides componentwise by v; returns this vector.
    Vector2& Divide(const Vector2& v) { X /= v.X; Y /= v.Y; return *this; }
    /// Copies v's components into this vector.
    void Set(const Vector2& v) { X = v.X; Y = v.Y; }
    /// Sets the components to (x, y).
    void SetParts(float x, float y) { X = x; Y = y; }
    /// A copy of this vector.
    Vector2 Copy() const { return *this; }

    /// a + t·(b − a).
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    /// Lerp written into out.
    static void LerpRef(const Vector2& a, const Vector2& b, float t, Vector2& out);
    /// v scaled to length 1, written into out.
    static void NormalizeRef(const Vector2& v, Vector2& out);
    /// a + b, written into out.
    static void AddVectorsRef(const Vector2& a, const Vector2& b, Vector2& out)
    {
        out.X = a.X + b.X;
        out.Y = a.Y + b.Y;
    }
    /// The distance between the points a and b.
    static float Distance(const Vector2& a, const Vector2& b);
    /// The squared distance between the points a and b.
    static float DistanceSquared(const Vector2& a, const Vector2& b)
    {
        const float dx = a.X - b.X;
        const float dy = a.Y - b.Y;
        return dx * dx + dy * dy;
    }
    /// The dot product a · b.
    static float Dot(const Vector2& a, const Vector2& b) { return a.X * b.X + a.Y * b.Y; }
    /// a + b.
    static Vector2 AddVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X + b.X, a.Y + b.Y); }
    /// a − b.
    static Vector2 SubtractVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X - b.X, a.Y - b.Y); }
    /// a − b, written into out.
    static void SubtractVectorsRef(const Vector2& a, const Vector2& b, Vector2& out)
    {
        out.X = a.X - b.X;
        out.Y = a.Y - b.Y;
    }
    /// The componentwise quotient a / b (the name is kept as it has always been spelt).
    static Vector2 DividVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X / b.X, a.Y / b.Y); }
    /// Componentwise product; callable on any vector, which it does not use.
    static Vector2 MultiplyVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X * b.X, a.Y * b.Y); }
    /// v times s.
    static Vector2 ScaleVector(const Vector2& v, float s) { return Vector2(v.X * s, v.Y * s); }
    /// The point v transformed by m (rotation and translation), written into out.
    static void TransformRef(const Vector2& v, const TMatrix& m, Vector2& out)
    {
        const float x = v.X * m.M11 + v.Y * m.M21 + m.M41;
        const float y = v.X * m.M12 + v.Y * m.M22 + m.M42;
        out.X = x;
        out.Y = y;
    }
    /// The direction v rotated by m (no translation), written into out.
    static void TransformNormalRef(const Vector2& v, const TMatrix& m, Vector2& out)
    {
        const float x = v.X * m.M11 + v.Y * m.M21;
        const float y = v.X * m.M12 + v.Y * m.M22;
        out.X = x;
        out.Y = y;
    }
    /// v times s, written into out.
    static void ScaleRef(const Vector2& v, float s, Vector2& out)
    {
        out.X = v.X * s;
        out.Y = v.Y * s;
    }
    /// The text form "{X: x Y: y}".
    std::string ToString() const;
    /// 1 when both components are equal, else 0.
    int Equals(const Vector2& v) const { return X == v.X && Y == v.Y ? 1 : 0; }

    /// True when both components are equal.
    bool operator==(const Vector2& v) const = default;

private:
    static Vector2 s_zero;
    static Vector2 s_one;
    static Vector2 s_unitX;
    static Vector2 s_unitY;
};


/// Formats a float the way the engine's text forms do (shortest round-trip text).
std::string FloatToString(float value);

}  // namespace velmoor

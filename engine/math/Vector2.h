#pragma once

#include <cmath>
#include <string>

#include "engine/math/TMatrix.h"

namespace velmoor {

// Two-component float vector, a value type. In-place methods return *this; the ...Ref
// functions write into `out` and read all their inputs first, so `out` may alias an input.
struct Vector2 {
    float X = 0.0f;
    float Y = 0.0f;

    Vector2() = default;
    Vector2(float x, float y) : X(x), Y(y) {}

    static Vector2 Zero() { return s_zero; }
    static Vector2 One() { return s_one; }
    static Vector2 UnitX() { return s_unitX; }
    static Vector2 UnitY() { return s_unitY; }
    static Vector2 Create(float x, float y) { return Vector2(x, y); }
    // Creates the four shared vectors anew.
    static void InitVector2();

    float Length() const { return std::sqrt(X * X + Y * Y); }
    float LengthSquared() const { return X * X + Y * Y; }
    // Inline: the narrow phase normalises a grid normal for every contact it finds.
    void Normalize()
    {
        const float f = 1.0f / std::sqrt(X * X + Y * Y);
        X *= f;
        Y *= f;
    }
    Vector2& Scale(float s) { X *= s; Y *= s; return *this; }
    Vector2& Subtract(const Vector2& v) { X -= v.X; Y -= v.Y; return *this; }
    Vector2& Add(const Vector2& v) { X += v.X; Y += v.Y; return *this; }
    Vector2& Multiply(const Vector2& v) { X *= v.X; Y *= v.Y; return *this; }
    Vector2& Divide(const Vector2& v) { X /= v.X; Y /= v.Y; return *this; }
    void Set(const Vector2& v) { X = v.X; Y = v.Y; }
    void SetParts(float x, float y) { X = x; Y = y; }
    Vector2 Copy() const { return *this; }

    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static void LerpRef(const Vector2& a, const Vector2& b, float t, Vector2& out);
    static void NormalizeRef(const Vector2& v, Vector2& out);
    static void AddVectorsRef(const Vector2& a, const Vector2& b, Vector2& out)
    {
        out.X = a.X + b.X;
        out.Y = a.Y + b.Y;
    }
    static float Distance(const Vector2& a, const Vector2& b);
    static float DistanceSquared(const Vector2& a, const Vector2& b)
    {
        const float dx = a.X - b.X;
        const float dy = a.Y - b.Y;
        return dx * dx + dy * dy;
    }
    static float Dot(const Vector2& a, const Vector2& b) { return a.X * b.X + a.Y * b.Y; }
    static Vector2 AddVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X + b.X, a.Y + b.Y); }
    static Vector2 SubtractVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X - b.X, a.Y - b.Y); }
    static void SubtractVectorsRef(const Vector2& a, const Vector2& b, Vector2& out)
    {
        out.X = a.X - b.X;
        out.Y = a.Y - b.Y;
    }
    static Vector2 DividVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X / b.X, a.Y / b.Y); }
    // Componentwise product; callable on any vector, which it does not use.
    static Vector2 MultiplyVectors(const Vector2& a, const Vector2& b) { return Vector2(a.X * b.X, a.Y * b.Y); }
    static Vector2 ScaleVector(const Vector2& v, float s) { return Vector2(v.X * s, v.Y * s); }
    static void TransformRef(const Vector2& v, const TMatrix& m, Vector2& out)
    {
        const float x = v.X * m.M11 + v.Y * m.M21 + m.M41;
        const float y = v.X * m.M12 + v.Y * m.M22 + m.M42;
        out.X = x;
        out.Y = y;
    }
    static void TransformNormalRef(const Vector2& v, const TMatrix& m, Vector2& out)
    {
        const float x = v.X * m.M11 + v.Y * m.M21;
        const float y = v.X * m.M12 + v.Y * m.M22;
        out.X = x;
        out.Y = y;
    }
    static void ScaleRef(const Vector2& v, float s, Vector2& out)
    {
        out.X = v.X * s;
        out.Y = v.Y * s;
    }
    std::string ToString() const;
    int Equals(const Vector2& v) const { return X == v.X && Y == v.Y ? 1 : 0; }

    bool operator==(const Vector2& v) const = default;

private:
    static Vector2 s_zero;
    static Vector2 s_one;
    static Vector2 s_unitX;
    static Vector2 s_unitY;
};


// Formats a float the way the engine's text forms do (shortest round-trip text).
std::string FloatToString(float value);

}  // namespace velmoor

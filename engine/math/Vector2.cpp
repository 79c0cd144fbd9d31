/*
 * Holds the shared constant vectors and the vector operations that are not inline, plus the float
 * formatting used by the text forms of vectors and matrices.
 */
#include "engine/math/Vector2.h"

#include <charconv>
#include <cmath>


namespace velmoor {

Vector2 Vector2::s_zero(0.0f, 0.0f);
Vector2 Vector2::s_one(1.0f, 1.0f);
Vector2 Vector2::s_unitX(1.0f, 0.0f);
Vector2 Vector2::s_unitY(0.0f, 1.0f);

void Vector2::InitVector2()
{
    s_zero = Vector2(0.0f, 0.0f);
    s_one = Vector2(1.0f, 1.0f);
    s_unitX = Vector2(1.0f, 0.0f);
    s_unitY = Vector2(0.0f, 1.0f);
}

// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t)
{
    return Vector2(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y));
}

void Vector2::LerpRef(const Vector2& a, const Vector2& b, float t, Vector2& out)
{
    const float x = a.X + t * (b.X - a.X);
    const float y = a.Y + t * (b.Y - a.Y);
    out.X = x;
    out.Y = y;
}

void Vector2::NormalizeRef(const Vector2& v, Vector2& out)
{
    // A zero vector makes f infinite and both results NaN, so callers must rule out length 0
    // first.
    const float f = 1.0f / std::sqrt(v.X * v.X + v.Y * v.Y);
    out.X = v.X * f;
    out.Y = v.Y * f;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return std::sqrt(DistanceSquared(a, b)); }

std::string Vector2::ToString() const { return "{X: " + FloatToString(X) + " Y: " + FloatToString(Y) + "}"; }

std::string FloatToString(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the end of the text must come from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace velmoor

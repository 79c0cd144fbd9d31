#include "engine/math/Vector2.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>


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

namespace {

// The decimal digits of a float that read back as the same float, as few as possible, with the
// decimal exponent of the first digit. Built on printf's and strtof's exact conversions (no
// float to_chars everywhere the engine is built): for each count of digits, the correctly
// rounded decimal of that length; and, where the float is a power of two (whose lower neighbour
// is nearer than its upper one, so the nearest decimal can fall outside while the next one up
// still reads back), the decimal one unit above it.
struct ShortestDecimal {
    char digits[16];
    int count;
    int exponent;
};

bool ReadsBack(const char* digits, int count, int exponent, float value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c.%.*se%d", digits[0], count - 1, digits + 1, exponent);
    return std::strtof(text, nullptr) == value;
}

ShortestDecimal FindShortestDecimal(float value)
{
    ShortestDecimal result{};
    for (int count = 1; count <= 9; ++count) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
        // text is D[.DDD]e(+|-)XX
        int n = 0;
        const char* p = text;
        for (; *p != 'e'; ++p) {
            if (*p != '.') {
                result.digits[n++] = *p;
            }
        }
        result.digits[n] = '\0';
        result.count = n;
        result.exponent = std::atoi(p + 1);
        if (ReadsBack(result.digits, result.count, result.exponent, value)) {
            return result;
        }
        ShortestDecimal up = result;
        int i = up.count - 1;
        while (i >= 0 && up.digits[i] == '9') {
            up.digits[i--] = '0';
        }
        if (i < 0) {
            up.digits[0] = '1';  // 9.99 up is 10.0: one digit longer, so 1.00 at the next exponent
            ++up.exponent;
        } else {
            ++up.digits[i];
        }
        if (ReadsBack(up.digits, up.count, up.exponent, value)) {
            return up;
        }
    }
    return result;  // nine digits always read back
}

}  // namespace

std::string FloatToString(float value)
{
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) {
        return text + "inf";
    }
    // The shortest digits, written in fixed or scientific notation, whichever is shorter (fixed
    // when both are as long), as std::to_chars writes a float without a format.
    const ShortestDecimal decimal = FindShortestDecimal(std::fabs(value));
    const std::string digits(decimal.digits, decimal.count);
    const int e = decimal.exponent;
    std::string scientific = digits.substr(0, 1);
    if (decimal.count > 1) {
        scientific += "." + digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    scientific += exponent;
    std::string fixed;
    if (e >= decimal.count - 1) {
        // A whole number: its exact digits (as long as the shortest digits padded with zeros).
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (e >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(e + 1)) + "." + digits.substr(static_cast<size_t>(e + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
    }
    return text + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace velmoor

#pragma once

#include <algorithm>
#include <cmath>

// Signed distances (negative inside) of the shapes the pictures are built from, and the
// anti-aliased coverage that follows from them.
namespace velmoor::imagegen {

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Coverage of a pixel centre at signed distance d from an edge: a one-pixel-wide ramp.
inline float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Coverage with a soft edge `blur` pixels wide on each side (shadows and glows).
inline float Soft(float d, float blur)
{
    const float t = std::clamp((d + blur) / (2.0f * blur), 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

inline float Circle(float px, float py, float cx, float cy, float radius)
{
    return Length(px - cx, py - cy) - radius;
}

// A box of half sizes (hw, hh) centred on (cx, cy), turned by `degrees` (clockwise on screen),
// with corners rounded by `radius`.
inline float RoundBox(float px, float py, float cx, float cy, float hw, float hh, float degrees, float radius)
{
    const float t = degrees * 3.14159265f / 180.0f;
    const float dx = px - cx;
    const float dy = py - cy;
    const float lx = dx * std::cos(t) + dy * std::sin(t);
    const float ly = -dx * std::sin(t) + dy * std::cos(t);
    const float qx = std::fabs(lx) - (hw - radius);
    const float qy = std::fabs(ly) - (hh - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A segment from (ax, ay) to (bx, by) with round caps, `radius` thick on each side.
inline float Capsule(float px, float py, float ax, float ay, float bx, float by, float radius)
{
    const float abx = bx - ax;
    const float aby = by - ay;
    const float h = std::clamp(((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
    return Length(px - ax - abx * h, py - ay - aby * h) - radius;
}

// A triangle (any winding).
inline float Triangle(float px, float py, float x0, float y0, float x1, float y1, float x2, float y2)
{
    const float d0 = Capsule(px, py, x0, y0, x1, y1, 0.0f);
    const float d1 = Capsule(px, py, x1, y1, x2, y2, 0.0f);
    const float d2 = Capsule(px, py, x2, y2, x0, y0, 0.0f);
    const float d = std::min({d0, d1, d2});
    auto side = [&](float ax, float ay, float bx, float by) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); };
    const float s0 = side(x0, y0, x1, y1);
    const float s1 = side(x1, y1, x2, y2);
    const float s2 = side(x2, y2, x0, y0);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

}  // namespace velmoor::imagegen

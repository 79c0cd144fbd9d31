/*
 * Cuts corners off an outline until three vertices are left. The signed area gives the winding,
 * and _remaining lists the vertices not yet cut off, in outline order. The loop walks round this
 * list: it drops straight vertices, writes out ears and stops with a fan when a whole round finds
 * neither. As _remaining is a member, one object can serve only one call at a time.
 */
#include "platform/PolygonTriangulator.h"

#include <cstddef>

namespace velmoor::platform {

namespace {

struct Point {
    double x, y;
};

Point At(std::span<const float> xy, int i) { return {xy[2 * i], xy[2 * i + 1]}; }

double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside or on the border of the triangle a, b, c, whose orientation has the sign `orientation`.
bool InTriangle(Point p, Point a, Point b, Point c, double orientation)
{
    // A cross product of 0 means that the point lies on the line of an edge. It passes the test,
    // so a vertex touching the border also blocks an ear.
    return Cross(a, b, p) * orientation >= 0.0 && Cross(b, c, p) * orientation >= 0.0 &&
           Cross(c, a, p) * orientation >= 0.0;
}

}  // namespace

bool PolygonTriangulator::Triangulate(std::span<const float> xy, std::vector<int>& triangles)
{
    triangles.clear();
    const int n = static_cast<int>(xy.size() / 2);
    if (n < 3) {
        return true;
    }
    double area2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const Point a = At(xy, i);
        const Point b = At(xy, (i + 1) % n);
        // The shoelace sum gives twice the signed area: the square (0,0), (4,0), (4,4), (0,4)
        // gives 32.
        area2 += a.x * b.y - b.x * a.y;
    }
    if (area2 == 0.0) {
        return true;  // nothing to fill
    }
    // Multiplying a cross product by this sign makes convex corners positive in either winding, so
    // one test serves both.
    const double orientation = area2 > 0.0 ? 1.0 : -1.0;

    _remaining.clear();
    for (int i = 0; i < n; ++i) {
        _remaining.push_back(i);
    }

    size_t current = 0;
    size_t sinceLastEar = 0;
    while (_remaining.size() > 3) {
        const size_t count = _remaining.size();
        // Adding count before subtracting 1 keeps the unsigned index from wrapping below zero. In
        // the square above, the first round tries vertices 3, 0, 1 and finds an ear, which leaves
        // 1, 2, 3 as the last triangle.
        const int prev = _remaining[(current + count - 1) % count];
        const int cur = _remaining[current % count];
        const int next = _remaining[(current + 1) % count];
        const Point a = At(xy, prev);
        const Point b = At(xy, cur);
        const Point c = At(xy, next);
        const double turn = Cross(a, b, c) * orientation;

        bool ear = false;
        if (turn == 0.0) {
            // A vertex on the straight line between its neighbours adds no area: drop it.
            _remaining.erase(_remaining.begin() + static_cast<std::ptrdiff_t>(current % count));
            sinceLastEar = 0;
            continue;
        }
        if (turn > 0.0) {
            ear = true;
            for (const int other : _remaining) {
                if (other == prev || other == cur || other == next) {
                    continue;
                }
                const Point p = At(xy, other);
                // An outline may visit the same point twice. Such a twin of a corner would count
                // as on the border and block the ear, so it is passed over.
                const bool sharesCorner = (p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) ||
                                          (p.x == c.x && p.y == c.y);
                if (!sharesCorner && InTriangle(p, a, b, c, orientation)) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear) {
            triangles.push_back(prev);
            triangles.push_back(cur);
            triangles.push_back(next);
            _remaining.erase(_remaining.begin() + static_cast<std::ptrdiff_t>(current % count));
            sinceLastEar = 0;
            // The next vertex has moved into the freed place, so current stays put, except when
            // the last entry was removed.
            if (current >= _remaining.size()) {
                current = 0;
            }
        } else {
            current = (current + 1) % count;
            // Each removal resets the counter, so passing count means that every remaining vertex
            // has been refused. This also guarantees that the loop ends.
            if (++sinceLastEar > count) {
                // No ear left: the outline crosses itself. Fill what remains as a fan.
                for (size_t i = 1; i + 1 < _remaining.size(); ++i) {
                    triangles.push_back(_remaining[0]);
                    triangles.push_back(_remaining[i]);
                    triangles.push_back(_remaining[i + 1]);
                }
                return false;
            }
        }
    }
    if (_remaining.size() == 3) {
        const Point a = At(xy, _remaining[0]);
        const Point b = At(xy, _remaining[1]);
        const Point c = At(xy, _remaining[2]);
        // The last three may lie on one line, and then they add no triangle.
        if (Cross(a, b, c) != 0.0) {
            triangles.push_back(_remaining[0]);
            triangles.push_back(_remaining[1]);
            triangles.push_back(_remaining[2]);
        }
    }
    return true;
}

}  // namespace velmoor::platform

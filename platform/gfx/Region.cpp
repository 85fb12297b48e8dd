/*
 * Builds areas from polygons and answers hit tests and bounds on them. FromRect goes through
 * FromPolygon, the one place a polygon is made, so each stored polygon has at least three points.
 * Combine only appends, and Contains gives the union by asking each polygon in turn.
 */
#include "platform/gfx/Region.h"

#include <algorithm>
#include <climits>

namespace platform {

Region Region::FromRect(const Rect& r) {
    const Rect n = r.Normalized();
    // Without this a rectangle of no width would store a polygon and IsEmpty would be false.
    if (n.IsEmpty()) {
        return {};
    }
    return FromPolygon(
        {{n.left, n.top}, {n.right, n.top}, {n.right, n.bottom}, {n.left, n.bottom}});
}

Region Region::FromPolygon(std::vector<Point> points, int fillMode) {
    Region r;
    if (points.size() >= 3) {
        // Any mode but WINDING is stored as ALTERNATE.
        r.polygons_.push_back({std::move(points), fillMode == WINDING ? WINDING : ALTERNATE});
    }
    return r;
}

void Region::Combine(const Region& other) {
    polygons_.insert(polygons_.end(), other.polygons_.begin(), other.polygons_.end());
}

namespace {

// Sample at the pixel centre, so that a rectangle's right and bottom edges
// lie outside it as they do for the framework's regions.
bool PolygonContains(const Region::Polygon& poly, Point p) {
    const double px = p.x + 0.5;
    const double py = p.y + 0.5;
    int winding = 0;
    int crossings = 0;
    const size_t n = poly.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point a = poly.points[i];
        const Point b = poly.points[(i + 1) % n];
        const bool up = a.y <= py && b.y > py;
        const bool down = b.y <= py && a.y > py;
        // Level edges are neither up nor down, which also keeps the division below from having a
        // zero divisor.
        if (!up && !down) {
            continue;
        }
        const double t = (py - a.y) / static_cast<double>(b.y - a.y);
        const double x = a.x + t * (b.x - a.x);
        // Counts edges to the right of the sample: for a rectangle 0..10, pixel 9 (9.5) has one
        // and is inside, pixel 10 (10.5) has none.
        if (x > px) {
            ++crossings;
            winding += up ? 1 : -1;
        }
    }
    // Where an outline runs round twice the same way, winding is 2 and crossings 2: inside for
    // WINDING, outside for ALTERNATE.
    return poly.fillMode == WINDING ? winding != 0 : (crossings % 2) == 1;
}

}  // namespace

bool Region::Contains(Point p) const {
    return std::any_of(polygons_.begin(), polygons_.end(),
                       [&](const Polygon& poly) { return PolygonContains(poly, p); });
}

Rect Region::Bounds() const {
    if (polygons_.empty()) {
        return {};
    }
    // Starts inside out, so the first point sets all four edges.
    Rect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Polygon& poly : polygons_) {
        for (Point p : poly.points) {
            b.left = std::min(b.left, p.x);
            b.top = std::min(b.top, p.y);
            b.right = std::max(b.right, p.x);
            b.bottom = std::max(b.bottom, p.y);
        }
    }
    return b;
}

Region Region::Offset(int dx, int dy) const {
    Region r = *this;
    for (Polygon& poly : r.polygons_) {
        for (Point& p : poly.points) {
            p.x += dx;
            p.y += dy;
        }
    }
    return r;
}

}  // namespace platform

#pragma once

#include <vector>

#include "platform/gfx/Geometry.h"

namespace platform {

inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// An area made of polygons (a rectangle is a polygon of four corners),
// united. Used to fill and frame shapes and to hit-test them.
class Region {
public:
    struct Polygon {
        std::vector<Point> points;
        int fillMode = ALTERNATE;
    };

    Region() = default;
    static Region FromRect(const Rect& r);
    static Region FromPolygon(std::vector<Point> points, int fillMode = ALTERNATE);

    // Adds the other region's area to this one.
    void Combine(const Region& other);
    bool IsEmpty() const { return polygons_.empty(); }
    bool Contains(Point p) const;
    Rect Bounds() const;
    Region Offset(int dx, int dy) const;
    const std::vector<Polygon>& Polygons() const { return polygons_; }

private:
    std::vector<Polygon> polygons_;
};

}  // namespace platform

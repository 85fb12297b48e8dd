/*
 * Plain integer points, sizes and rectangles. A Rect may hold its edges in any order; nothing
 * checks them until IsEmpty or Normalized is called. Inflate, Deflate and Offset change the
 * rectangle in place and return it for chaining, while Normalized and Intersect leave it alone and
 * return a new one.
 */
#pragma once

#include <algorithm>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    int cx = 0;
    int cy = 0;

    bool operator==(const Size&) const = default;
};

// A rectangle as the framework keeps it: right and bottom lie just outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    Point TopLeft() const { return {left, top}; }
    Point BottomRight() const { return {right, bottom}; }
    // Reversed edges count as empty too: left 10 and right 5 must go through Normalized first to
    // keep the area.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    Rect& Inflate(int dx, int dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
        return *this;
    }
    Rect& Inflate(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
        return *this;
    }
    // Each side moves in, so a width of 6 deflated by 4 becomes -2, which IsEmpty reports as
    // empty.
    Rect& Deflate(int dx, int dy) { return Inflate(-dx, -dy); }
    Rect& Offset(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Right and bottom no smaller than left and top.
    Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    // The common part; empty (all zero) when there is none.
    Rect Intersect(const Rect& o) const {
        // Rectangles apart give crossed edges: 0..10 and 20..30 make left 20, right 10.
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
};

inline Rect RectFromPointSize(Point p, Size s) {
    return {p.x, p.y, p.x + s.cx, p.y + s.cy};
}

}  // namespace platform

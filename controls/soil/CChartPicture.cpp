#include "controls/soil/CChartPicture.h"

#include <algorithm>
#include <utility>

namespace {

using platform::Primitive;
using platform::Rect;

// What a drawing can touch, in device pixels, inside its clip.
Rect Bounds(const Primitive& p) {
    Rect r;
    if (p.kind == Primitive::Kind::Polyline || p.kind == Primitive::Kind::Polygon) {
        if (p.points.empty()) {
            return {};
        }
        r = {p.points[0].x, p.points[0].y, p.points[0].x + 1, p.points[0].y + 1};
        for (const platform::Point& q : p.points) {
            r.left = std::min(r.left, q.x);
            r.top = std::min(r.top, q.y);
            r.right = std::max(r.right, q.x + 1);
            r.bottom = std::max(r.bottom, q.y + 1);
        }
        const int half = p.pen.EffectiveWidth() / 2 + 1;
        r.Inflate(half, half);
    } else {
        r = p.rect.Normalized();
    }
    return p.clip ? r.Intersect(*p.clip) : r;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void CChartPicture::Emit(Primitive primitive) {
    const Rect bounds = Bounds(primitive);
    if (bounds.IsEmpty()) {
        return;
    }
    if (primitive.IsFill()) {
        Forget([&](const Primitive& q) { return Inside(Bounds(q), bounds); });
    }
    OffscreenSurface::Emit(std::move(primitive));
}

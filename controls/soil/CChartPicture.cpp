/*
 * Keeps the picture's list of drawings short by dropping those that a new fill covers. Emit
 * measures each drawing with Bounds, discards it if nothing is visible, and for a fill removes the
 * earlier drawings that lie wholly inside it. The rectangles in m_bounds must stay in step with
 * the base class's drawings, one for one and in the same order.
 */
#include "controls/soil/CChartPicture.h"

#include <algorithm>
#include <utility>
#include <vector>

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
        // Half the pen plus one pixel of margin: an effective width of 3 gives 3 / 2 + 1 = 2
        // pixels on every side.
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
    if (m_bounds.size() != Primitives().size()) {
        // Cleared or resized through the base: measure again.
        m_bounds.clear();
        for (const Primitive& q : Primitives()) {
            m_bounds.push_back(Bounds(q));
        }
    }
    if (primitive.IsFill()) {
        // Forget visits the drawings once each, in order: their bounds are
        // compacted alongside.
        size_t next = 0;
        // With three drawings of which the second is covered, the third rectangle moves to slot 1
        // and the list shrinks to 2. Since kept never passes next, no unread rectangle is
        // overwritten.
        size_t kept = 0;
        Forget([&](const Primitive&) {
            const Rect r = m_bounds[next++];
            if (Inside(r, bounds)) {
                return true;
            }
            m_bounds[kept++] = r;
            return false;
        });
        m_bounds.resize(kept);
    }
    m_bounds.push_back(bounds);
    OffscreenSurface::Emit(std::move(primitive));
}

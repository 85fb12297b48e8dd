/*
 * Turns drawing calls in logical coordinates into device-coordinate primitives that carry their
 * own copies of the pen, brush, font or colours they need, so later state changes leave them
 * alone. The drawing methods shift their geometry by the viewport origin and pass it to Send,
 * which applies the overlay mark and the clip, drops what the clip hides and calls Emit. Text is
 * first split, wrapped and placed by the font's metrics. BitBlt replays another surface's
 * primitives through the same path, and Save and Restore keep copies of the whole state on a
 * stack.
 */
#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/OffscreenSurface.h"

namespace platform {

namespace {

// Gives Send a box to test against the clip. It is generous on purpose: one that is too small
// would drop primitives that still show.
Rect BoundsOf(const Primitive& p) {
    Rect b;
    if (p.kind == Primitive::Kind::Polyline || p.kind == Primitive::Kind::Polygon) {
        if (p.points.empty()) {
            return {};
        }
        b = {p.points[0].x, p.points[0].y, p.points[0].x, p.points[0].y};
        for (Point pt : p.points) {
            b.left = std::min(b.left, pt.x);
            b.top = std::min(b.top, pt.y);
            b.right = std::max(b.right, pt.x);
            b.bottom = std::max(b.bottom, pt.y);
        }
    } else {
        b = p.rect.Normalized();
    }
    const int grow = p.pen.IsNull() ? 0 : p.pen.EffectiveWidth();
    // The extra 1 on the right and bottom covers the pixel at the largest coordinate, since right
    // and bottom are exclusive. A line from (0, 5) to (10, 5) with an effective width of 1 gives
    // (-1, 4, 12, 7); without growth its box would have no height and count as empty.
    return b.Inflate(grow, grow, grow + 1, grow + 1);
}

// Points, rectangle and clip must move together, or the primitive would be cut at its old place.
void OffsetPrimitive(Primitive& p, int dx, int dy) {
    for (Point& pt : p.points) {
        pt.x += dx;
        pt.y += dy;
    }
    p.rect.Offset(dx, dy);
    if (p.clip) {
        p.clip->Offset(dx, dy);
    }
}

// Removes the framework's mnemonic markers: "&x" shows x, "&&" shows "&".
std::string StripPrefix(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping to the next character and copying it unseen is what lets "&&" yield one "&". A
        // lone "&" at the end of the text has nothing to mark and is dropped.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        } else if (text[i] == '&') {
            continue;
        }
        out += text[i];
    }
    return out;
}

// Accepts both "\n" and "\r\n". The result has at least one line: empty text gives one empty line,
// and "a\n" gives "a" and an empty line, which still takes up height in DrawText.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? nl : nl - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    return lines;
}

// Fills lines greedily, breaking at spaces only. A word wider than the width is kept whole on its
// own line, and an empty line comes back as one empty string so that its height is kept.
std::vector<std::string> WrapLine(const std::string& line, const Font& font, int width) {
    std::vector<std::string> out;
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = line.find(' ', i);
        if (end == std::string::npos) {
            end = line.size();
        }
        const std::string word = line.substr(i, end - i);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // The joined text is measured afresh because Font rounds once per call, so adding up the
        // widths of words could differ from the width of the line.
        if (!current.empty() && font.Width(candidate) > width) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        i = end + 1;
    }
    out.push_back(current);
    return out;
}

}  // namespace

Pen Canvas::SelectPen(const Pen& pen) {
    return std::exchange(state_.pen, pen);
}
Brush Canvas::SelectBrush(const Brush& brush) {
    return std::exchange(state_.brush, brush);
}
Font Canvas::SelectFont(const Font& font) {
    return std::exchange(state_.font, font);
}
Color Canvas::SetTextColor(Color color) {
    return std::exchange(state_.textColor, color);
}
Color Canvas::SetBkColor(Color color) {
    return std::exchange(state_.bkColor, color);
}
int Canvas::SetBkMode(int mode) {
    // Any value other than TRANSPARENT is stored as OPAQUE, so the state holds just these two
    // modes.
    return std::exchange(state_.bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}
unsigned Canvas::SetTextAlign(unsigned align) {
    return std::exchange(state_.textAlign, align);
}
bool Canvas::SetOverlay(bool overlay) {
    return std::exchange(state_.overlay, overlay);
}

// The returned id is the depth of the stack after the push, so the first save is 1.
int Canvas::Save() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

// After three saves, -1 gives index 3 and -2 gives index 2. Restoring 2 brings back the second
// state and leaves only the first on the stack. An id of 0 or one beyond the stack returns false
// and changes nothing.
bool Canvas::Restore(int id) {
    // -1 is the latest save, as with the framework.
    const int index = id < 0 ? static_cast<int>(saved_.size()) + id + 1 : id;
    if (index < 1 || index > static_cast<int>(saved_.size())) {
        return false;
    }
    // The state must be copied out before the resize destroys its entry.
    state_ = saved_[index - 1];
    saved_.resize(index - 1);
    return true;
}

Point Canvas::SetViewportOrg(Point origin) {
    return std::exchange(state_.viewport, origin);
}

Rect Canvas::ToDevice(const Rect& r) const {
    Rect d = r;
    return d.Offset(state_.viewport.x, state_.viewport.y);
}

// The clip is stored in device coordinates, so moving the viewport origin later does not move it.
// With no clip set, the rectangle itself becomes the clip; otherwise the clip can only shrink.
void Canvas::IntersectClipRect(const Rect& r) {
    const Rect d = ToDevice(r.Normalized());
    state_.clip = state_.clip ? state_.clip->Intersect(d) : d;
}

void Canvas::SelectClipRect(const Rect& r) {
    state_.clip = ToDevice(r.Normalized());
}

void Canvas::ResetClip() {
    state_.clip.reset();
}

// Converts with the present origin: a clip set at 0 to 5 under origin 10 is 10 to 15 on the
// device, and reads as -10 to -5 once the origin is 20.
std::optional<Rect> Canvas::GetClipBox() const {
    if (!state_.clip) {
        return std::nullopt;
    }
    Rect r = *state_.clip;
    return r.Offset(-state_.viewport.x, -state_.viewport.y);
}

// Every drawing method ends here, so the overlay and clip rules hold for all of them. The
// primitive must already be in device coordinates.
void Canvas::Send(Primitive p) {
    p.overlay = p.overlay || state_.overlay;
    if (state_.clip) {
        // A primitive may bring its own clip, as text and copied primitives do; the canvas clip
        // narrows it and never widens it.
        p.clip = p.clip ? p.clip->Intersect(*state_.clip) : *state_.clip;
    }
    if (p.clip && (p.clip->IsEmpty() || BoundsOf(p).Intersect(*p.clip).IsEmpty())) {
        return;  // nothing of it would show
    }
    Emit(std::move(p));
}

Point Canvas::MoveTo(int x, int y) {
    return std::exchange(state_.position, Point{x, y});
}

// The position is kept in logical coordinates and moves even when a null pen draws nothing, so a
// chain of calls stays connected.
void Canvas::LineTo(int x, int y) {
    const Point line[] = {state_.position, {x, y}};
    state_.position = {x, y};
    Polyline(line);
}

void Canvas::Polyline(std::span<const Point> points) {
    if (points.size() < 2 || state_.pen.IsNull()) {
        return;
    }
    Primitive p;
    p.kind = Primitive::Kind::Polyline;
    for (Point pt : points) {
        p.points.push_back(ToDevice(pt));
    }
    p.pen = state_.pen;
    Send(std::move(p));
}

void Canvas::Polygon(std::span<const Point> points, int fillMode) {
    if (points.size() < 3) {
        return;
    }
    Primitive p;
    p.kind = Primitive::Kind::Polygon;
    for (Point pt : points) {
        p.points.push_back(ToDevice(pt));
    }
    p.pen = state_.pen;
    p.brush = state_.brush;
    p.fillMode = fillMode;
    Send(std::move(p));
}

void Canvas::Rectangle(const Rect& r) {
    Primitive p;
    p.kind = Primitive::Kind::Rectangle;
    p.rect = ToDevice(r.Normalized());
    p.pen = state_.pen;
    p.brush = state_.brush;
    Send(std::move(p));
}

void Canvas::Ellipse(const Rect& r) {
    Primitive p;
    p.kind = Primitive::Kind::Ellipse;
    p.rect = ToDevice(r.Normalized());
    p.pen = state_.pen;
    p.brush = state_.brush;
    Send(std::move(p));
}

// Takes device coordinates, so callers convert exactly once. The null pen keeps the fill to the
// rectangle itself, and empty rectangles are dropped, which lets the edge methods pass strips of
// no width.
void Canvas::FillDevice(const Rect& deviceRect, Color color) {
    const Rect n = deviceRect.Normalized();
    if (n.IsEmpty()) {
        return;
    }
    Primitive p;
    p.kind = Primitive::Kind::Rectangle;
    p.rect = n;
    p.pen = Pen::Null();
    p.brush = Brush::Solid(color);
    Send(std::move(p));
}

void Canvas::FillRect(const Rect& r, const Brush& brush) {
    if (!brush.hollow) {
        FillDevice(ToDevice(r), brush.color);
    }
}

void Canvas::FillSolidRect(const Rect& r, Color color) {
    // The framework fills through the background colour and leaves it set.
    state_.bkColor = color;
    FillDevice(ToDevice(r), color);
}

void Canvas::FrameRect(const Rect& r, const Brush& brush) {
    const Rect n = r.Normalized();
    if (brush.hollow || n.IsEmpty()) {
        return;
    }
    Primitive p;
    p.kind = Primitive::Kind::Rectangle;
    p.rect = ToDevice(n);
    // The pen is built for this call, so the selected pen neither shows nor changes.
    p.pen = Pen::Solid(1, brush.color);
    p.brush = Brush::Hollow();
    Send(std::move(p));
}

void Canvas::FillRgn(const Region& region, const Brush& brush) {
    if (brush.hollow) {
        return;
    }
    // Each polygon becomes a primitive of its own because each carries its own fill mode.
    for (const Region::Polygon& poly : region.Polygons()) {
        Primitive p;
        p.kind = Primitive::Kind::Polygon;
        for (Point pt : poly.points) {
            p.points.push_back(ToDevice(pt));
        }
        p.brush = brush;
        p.fillMode = poly.fillMode;
        Send(std::move(p));
    }
}

void Canvas::FrameRgn(const Region& region, const Brush& brush) {
    if (brush.hollow) {
        return;
    }
    for (const Region::Polygon& poly : region.Polygons()) {
        Primitive p;
        p.kind = Primitive::Kind::Polygon;
        for (Point pt : poly.points) {
            p.points.push_back(ToDevice(pt));
        }
        p.pen = Pen::Solid(1, brush.color);
        p.fillMode = poly.fillMode;
        Send(std::move(p));
    }
}

// The top and left strips stop one pixel short, and the right and bottom strips run the full
// length, so the top-right and bottom-left corners take the bottomRight colour.
void Canvas::Draw3dRect(const Rect& r, Color topLeft, Color bottomRight) {
    const Rect d = ToDevice(r.Normalized());
    const int x = d.left, y = d.top, cx = d.Width(), cy = d.Height();
    FillDevice({x, y, x + cx - 1, y + 1}, topLeft);
    FillDevice({x, y, x + 1, y + cy - 1}, topLeft);
    FillDevice({x + cx - 1, y, x + cx, y + cy}, bottomRight);
    FillDevice({x, y + cy - 1, x + cx, y + cy}, bottomRight);
}

// Draws up to two one-pixel rings, outer then inner. For EDGE_RAISED with BF_RECT and BF_ADJUST, r
// goes from (0, 0, 20, 10) to (2, 2, 18, 8).
void Canvas::DrawEdge(Rect& r, unsigned edge, unsigned flags) {
    Rect d = ToDevice(r.Normalized());
    auto border = [&](Color tl, Color br) {
        if (flags & BF_LEFT) {
            FillDevice({d.left, d.top, d.left + 1, d.bottom}, tl);
        }
        if (flags & BF_TOP) {
            FillDevice({d.left, d.top, d.right, d.top + 1}, tl);
        }
        if (flags & BF_RIGHT) {
            FillDevice({d.right - 1, d.top, d.right, d.bottom}, br);
        }
        if (flags & BF_BOTTOM) {
            FillDevice({d.left, d.bottom - 1, d.right, d.bottom}, br);
        }
        // Only the sides that were drawn move in, so the next ring and the middle fill start right
        // inside them and reach the rim on the other sides.
        d.Inflate(flags & BF_LEFT ? -1 : 0, flags & BF_TOP ? -1 : 0, flags & BF_RIGHT ? -1 : 0,
                  flags & BF_BOTTOM ? -1 : 0);
    };
    if (edge & BDR_RAISEDOUTER) {
        border(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    } else if (edge & BDR_SUNKENOUTER) {
        border(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    }
    if (edge & BDR_RAISEDINNER) {
        border(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    } else if (edge & BDR_SUNKENINNER) {
        border(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
    if (flags & BF_MIDDLE) {
        FillDevice(d, GetSysColor(COLOR_3DFACE));
    }
    if (flags & BF_ADJUST) {
        r = d.Offset(-state_.viewport.x, -state_.viewport.y);
    }
}

void Canvas::DrawFocusRect(const Rect& r) {
    Primitive p;
    p.kind = Primitive::Kind::FocusRect;
    p.rect = ToDevice(r.Normalized());
    p.pen = {PS_DOT, 1, 0};
    Send(std::move(p));
}

// Expects topLeft in logical but clip in device coordinates. The box and the font come from the
// same state, so they agree.
void Canvas::EmitText(std::string_view text, Point topLeft, std::optional<Rect> clip) {
    if (text.empty()) {
        return;
    }
    const Size ext = state_.font.Extent(text);
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.rect = ToDevice(RectFromPointSize(topLeft, ext));
    p.text = std::string(text);
    p.font = state_.font;
    p.textColor = state_.textColor;
    p.bkColor = state_.bkColor;
    p.opaque = state_.bkMode == OPAQUE;
    p.clip = clip;
    Send(std::move(p));
}

void Canvas::TextOut(int x, int y, std::string_view text) {
    const Size ext = state_.font.Extent(text);
    // TA_RIGHT (2) is one of the bits of TA_CENTER (6), so the whole field is masked and compared;
    // testing single bits would take centred text for right-aligned. TA_BOTTOM (8) and TA_BASELINE
    // (24) overlap in the same way.
    const unsigned h = state_.textAlign & TA_CENTER;
    if (h == TA_CENTER) {
        x -= ext.cx / 2;
    } else if (h == TA_RIGHT) {
        x -= ext.cx;
    }
    const unsigned v = state_.textAlign & TA_BASELINE;
    if (v == TA_BASELINE) {
        y -= state_.font.Metrics().ascent;
    } else if (v == TA_BOTTOM) {
        y -= ext.cy;
    }
    EmitText(text, {x, y}, std::nullopt);
}

int Canvas::DrawText(std::string_view text, Rect& r, unsigned format) {
    // Markers go before anything is measured, so they take no room in wrapping or alignment.
    std::string shown = (format & DT_NOPREFIX) ? std::string(text) : StripPrefix(text);
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        // Line breaks are deleted, not turned into spaces: "a\nb" becomes "ab". DT_WORDBREAK has
        // no effect on this path.
        std::erase_if(shown, [](char c) { return c == '\r' || c == '\n'; });
        lines.push_back(shown);
    } else {
        for (const std::string& line : SplitLines(shown)) {
            if (format & DT_WORDBREAK) {
                for (std::string& part : WrapLine(line, state_.font, r.Width())) {
                    lines.push_back(std::move(part));
                }
            } else {
                lines.push_back(line);
            }
        }
    }
    const int lineHeight = state_.font.Metrics().height;
    const int total = lineHeight * static_cast<int>(lines.size());
    // Wrapping has already used the width that came in, so r can be overwritten now. Its left and
    // top stay fixed.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& line : lines) {
            widest = std::max(widest, state_.font.Width(line));
        }
        r.right = r.left + widest;
        r.bottom = r.top + total;
        return total;
    }
    int y = r.top;
    // Vertical placement applies to single lines only; other text starts at the top. A 13-pixel
    // line centred in a height of 21 starts 4 pixels down.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            y = r.top + (r.Height() - lineHeight) / 2;
        } else if (format & DT_BOTTOM) {
            y = r.bottom - lineHeight;
        }
    }
    const std::optional<Rect> clip =
        (format & DT_NOCLIP) ? std::nullopt : std::optional<Rect>(ToDevice(r.Normalized()));
    for (const std::string& line : lines) {
        const int w = state_.font.Width(line);
        int x = r.left;
        if (format & DT_CENTER) {
            x = r.left + (r.Width() - w) / 2;
        } else if (format & DT_RIGHT) {
            x = r.right - w;
        }
        // An empty line emits nothing, but y still advances past it.
        EmitText(line, {x, y}, clip);
        y += lineHeight;
    }
    return total;
}

void Canvas::BitBlt(int x, int y, int width, int height, const OffscreenSurface& source, int srcX,
                    int srcY) {
    const Point dest = ToDevice(Point{x, y});
    // Source primitives are in the source's device coordinates, so one offset maps them here:
    // copying from (5, 5) to device point (100, 50) shifts everything by (95, 45).
    const int dx = dest.x - srcX;
    const int dy = dest.y - srcY;
    // Only what lies on the source surface and inside the copied block shows.
    Rect area = Rect{srcX, srcY, srcX + width, srcY + height}.Intersect(
        Rect{0, 0, source.GetSize().cx, source.GetSize().cy});
    area.Offset(dx, dy);
    if (area.IsEmpty()) {
        return;
    }
    // Each primitive is taken by value, because shifting and clipping it must not alter the
    // source.
    for (Primitive p : source.Primitives()) {
        OffsetPrimitive(p, dx, dy);
        p.clip = p.clip ? p.clip->Intersect(area) : area;
        Send(std::move(p));
    }
}

}  // namespace platform

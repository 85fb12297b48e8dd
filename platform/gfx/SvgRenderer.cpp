#include "platform/gfx/SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/Text.h"

namespace platform {

namespace {

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // XML allows no control characters but tab.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
                    out += c;
                }
        }
    }
    return out;
}

// The face the metric model measures with first (Font.h), so that a machine
// that has it draws the text as it was measured; the font's own face next.
std::string FontFamily(const Font& font) {
    return font.IsFixedPitch() ? "Liberation Mono, " + Escape(font.face) + ", monospace"
                               : "Liberation Sans, " + Escape(font.face) + ", sans-serif";
}

std::string Num(double v) {
    // Whole and half pixels, nearly every number of a picture, without the
    // formatter: a long trace has tens of thousands.
    const double twice = v * 2.0;
    if (twice == std::trunc(twice) && std::fabs(v) < 1e9 && !(v == 0.0 && std::signbit(v))) {
        const auto whole = static_cast<long long>(std::trunc(v));
        std::string s = (v < 0.0 && whole == 0) ? "-0" : std::to_string(whole);
        if (twice != 2.0 * static_cast<double>(whole)) {
            s += ".5";
        }
        return s;
    }
    std::string s = Format("%.1f", v);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) {
        s.resize(s.size() - 2);
    }
    return s;
}

std::string Stroke(const Pen& pen) {
    if (pen.IsNull()) {
        return " stroke=\"none\"";
    }
    std::string s = " stroke=\"" + HexColor(pen.color) + "\" stroke-width=\"" +
                    std::to_string(pen.EffectiveWidth()) + "\"";
    if (pen.style == PS_DASH) {
        s += " stroke-dasharray=\"6,2\"";
    } else if (pen.style == PS_DOT) {
        s += " stroke-dasharray=\"1,1\"";
    }
    return s;
}

std::string Fill(const Brush& brush) {
    return brush.hollow ? " fill=\"none\"" : " fill=\"" + HexColor(brush.color) + "\"";
}

std::string PointList(const std::vector<Point>& points, double shift) {
    std::string s;
    for (Point p : points) {
        if (!s.empty()) {
            s += ' ';
        }
        s += Num(p.x + shift) + "," + Num(p.y + shift);
    }
    return s;
}

// Odd pen widths are centred on pixel centres.
double ShiftFor(const Pen& pen) {
    return (!pen.IsNull() && pen.EffectiveWidth() % 2 == 1) ? 0.5 : 0.0;
}

// Solid lines that follow on from one another with one pen and one clip (a
// trace drawn with LineTo) become one polyline, joined round as the
// framework's wide pens join: a trace of hundreds of samples takes a few
// kilobytes, not a hundred, and the page is sent few bytes when it moves.
struct Joined {
    Primitive primitive;
    bool joined = false;
    // Where a dashed line's pattern starts: a piece of a longer line goes on
    // with the pattern of the whole.
    double dashOffset = 0.0;
    // An ellipse of a run of one look, drawn as a marker on a line.
    bool marker = false;
};
std::vector<Joined> JoinLines(std::span<const Primitive> primitives) {
    std::vector<Joined> out;
    out.reserve(primitives.size());
    for (const Primitive& p : primitives) {
        if (!out.empty()) {
            Primitive& last = out.back().primitive;
            if (p.kind == Primitive::Kind::Polyline && last.kind == Primitive::Kind::Polyline &&
                p.pen.style == PS_SOLID && p.pen == last.pen && p.clip == last.clip &&
                p.overlay == last.overlay && !p.points.empty() && !last.points.empty() &&
                p.points.front() == last.points.back()) {
                last.points.insert(last.points.end(), p.points.begin() + 1, p.points.end());
                out.back().joined = true;
                continue;
            }
        }
        out.push_back({p, false});
    }
    return out;
}

std::string Shape(const Primitive& p, bool joined, double dashOffset) {
    switch (p.kind) {
        case Primitive::Kind::Polyline:
            return "<polyline points=\"" + PointList(p.points, ShiftFor(p.pen)) +
                   "\" fill=\"none\"" + Stroke(p.pen) +
                   (joined ? " stroke-linejoin=\"round\"" : "") +
                   (dashOffset != 0.0 ? Format(" stroke-dashoffset=\"%.4f\"", dashOffset) : "") +
                   "/>";
        case Primitive::Kind::Polygon:
            return "<polygon points=\"" + PointList(p.points, ShiftFor(p.pen)) + "\"" +
                   Fill(p.brush) + Stroke(p.pen) + " fill-rule=\"" +
                   (p.fillMode == 2 ? "nonzero" : "evenodd") + "\"/>";
        case Primitive::Kind::Rectangle:
        case Primitive::Kind::FocusRect: {
            const Rect& r = p.rect;
            if (p.pen.IsNull()) {
                return "<rect x=\"" + Num(r.left) + "\" y=\"" + Num(r.top) + "\" width=\"" +
                       Num(r.Width()) + "\" height=\"" + Num(r.Height()) + "\"" + Fill(p.brush) +
                       "/>";
            }
            // The outline lies inside the rectangle, as the framework draws it.
            const double w = p.pen.EffectiveWidth();
            const double inset = w / 2.0;
            return "<rect x=\"" + Num(r.left + inset) + "\" y=\"" + Num(r.top + inset) +
                   "\" width=\"" + Num(r.Width() - w) + "\" height=\"" + Num(r.Height() - w) +
                   "\"" +
                   (p.kind == Primitive::Kind::FocusRect ? " fill=\"none\"" : Fill(p.brush)) +
                   Stroke(p.pen) + "/>";
        }
        case Primitive::Kind::Ellipse: {
            const Rect& r = p.rect;
            return "<ellipse cx=\"" + Num((r.left + r.right) / 2.0) + "\" cy=\"" +
                   Num((r.top + r.bottom) / 2.0) + "\" rx=\"" + Num(r.Width() / 2.0) + "\" ry=\"" +
                   Num(r.Height() / 2.0) + "\"" + Fill(p.brush) + Stroke(p.pen) + "/>";
        }
        case Primitive::Kind::Text: {
            std::string s;
            const Rect& r = p.rect;
            if (p.opaque) {
                s += "<rect x=\"" + Num(r.left) + "\" y=\"" + Num(r.top) + "\" width=\"" +
                     Num(r.Width()) + "\" height=\"" + Num(r.Height()) + "\" fill=\"" +
                     HexColor(p.bkColor) + "\"/>";
            }
            s += "<text x=\"" + Num(r.left) + "\" y=\"" + Num(r.top + p.font.Metrics().ascent) +
                 "\" font-family=\"" + FontFamily(p.font) + "\" font-size=\"" +
                 std::to_string(p.font.height) + "px\" fill=\"" + HexColor(p.textColor) + "\"";
            if (p.font.weight >= 600) {
                s += " font-weight=\"bold\"";
            }
            if (p.font.italic) {
                s += " font-style=\"italic\"";
            }
            if (p.font.underline) {
                s += " text-decoration=\"underline\"";
            }
            // The browser's fonts differ from the metric model the layout was
            // made with: the text takes the width the model gave it.
            if (const int width = p.font.Width(p.text); width > 0) {
                s += " textLength=\"" + std::to_string(width) +
                     "\" lengthAdjust=\"spacingAndGlyphs\"";
            }
            s += " xml:space=\"preserve\">" + Escape(p.text) + "</text>";
            return s;
        }
    }
    return {};
}

// Markers of one size and look one after another (a trace's points) draw
// as one line with a marker at each vertex, in the same order: a few bytes
// a point instead of an element each.
bool SameMarker(const Primitive& a, const Primitive& b) {
    return a.kind == Primitive::Kind::Ellipse && b.kind == Primitive::Kind::Ellipse &&
           a.rect.Width() == b.rect.Width() && a.rect.Height() == b.rect.Height() &&
           a.pen == b.pen && a.brush == b.brush && a.clip == b.clip;
}

// Fills of one colour one after another cover the same pixels in any order:
// one path.
bool SameFill(const Primitive& a, const Primitive& b) {
    return a.IsFill() && b.IsFill() && a.brush == b.brush && a.clip == b.clip;
}

// Ellipses of one look one after another (a trace's points) are drawn as
// the markers of one line; decided on the whole picture, so that an overlay
// draws each as the picture does.
std::vector<Joined> MarkRuns(std::vector<Joined> joined) {
    for (size_t i = 0; i < joined.size();) {
        size_t end = i + 1;
        while (end < joined.size() && SameMarker(joined[i].primitive, joined[end].primitive)) {
            ++end;
        }
        for (size_t k = i; end - i >= 2 && k < end; ++k) {
            joined[k].marker = true;
        }
        i = end;
    }
    return joined;
}

// A name that stays while the look stays, so that a picture that changes
// elsewhere keeps it.
std::string MarkerId(const std::string& look) {
    uint32_t h = 2166136261u;
    for (char c : look) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return Format("m%08x", h);
}

// Writes the elements of one picture, with the clips and marker looks they
// use, each defined once.
class Writer {
public:
    std::string out;

    // The name of a clip to the rectangle, defined the first time.
    std::string Clip(const Rect& r) {
        const auto key = std::make_tuple(r.left, r.top, r.right, r.bottom);
        auto it = clips_.find(key);
        if (it == clips_.end()) {
            const int id = static_cast<int>(clips_.size()) + 1;
            it = clips_.emplace(key, id).first;
            out += "<clipPath id=\"c" + std::to_string(id) + "\"><rect x=\"" + Num(r.left) +
                   "\" y=\"" + Num(r.top) + "\" width=\"" + Num(r.Width()) + "\" height=\"" +
                   Num(r.Height()) + "\"/></clipPath>\n";
        }
        return "c" + std::to_string(it->second);
    }
    void Elements(const std::vector<Joined>& joined);

private:
    std::map<std::tuple<int, int, int, int>, int> clips_;
    std::set<std::string> markers_;
};

void Writer::Elements(const std::vector<Joined>& joined) {
    std::set<std::string>& markers = markers_;
    for (size_t i = 0; i < joined.size();) {
        const Primitive& p = joined[i].primitive;
        size_t end = i + 1;
        while (end < joined.size() &&
               ((joined[i].marker && joined[end].marker && SameMarker(p, joined[end].primitive)) ||
                SameFill(p, joined[end].primitive))) {
            ++end;
        }
        std::string shape;
        if (joined[i].marker) {
            const std::string look =
                "<ellipse cx=\"0\" cy=\"0\" rx=\"" + Num(p.rect.Width() / 2.0) + "\" ry=\"" +
                Num(p.rect.Height() / 2.0) + "\"" + Fill(p.brush) + Stroke(p.pen) + "/>";
            const std::string id = MarkerId(look);
            if (markers.insert(id).second) {
                out += "<marker id=\"" + id +
                       "\" markerUnits=\"userSpaceOnUse\" markerWidth=\"1\" markerHeight=\"1\" "
                       "overflow=\"visible\">" +
                       look + "</marker>\n";
            }
            std::string points;
            for (size_t k = i; k < end; ++k) {
                const Rect& r = joined[k].primitive.rect;
                points += (k == i ? "" : " ") + Num((r.left + r.right) / 2.0) + "," +
                          Num((r.top + r.bottom) / 2.0);
            }
            if (end - i == 1) {
                // One marker of a run cut out (an overlay): drawn as the run
                // draws it, not as an ellipse, whose edge the browser smooths
                // a little differently.
                shape = "<polyline fill=\"none\" stroke=\"none\" marker-start=\"url(#" + id +
                        ")\" points=\"" + points + " " + points + "\"/>";
            } else {
                shape = "<polyline fill=\"none\" stroke=\"none\" marker-start=\"url(#" + id +
                        ")\" marker-mid=\"url(#" + id + ")\" marker-end=\"url(#" + id +
                        ")\" points=\"" + points + "\"/>";
            }
        } else if (end - i >= 2) {
            shape = "<path d=\"";
            for (size_t k = i; k < end; ++k) {
                const Rect& r = joined[k].primitive.rect;
                shape += "M" + Num(r.left) + "," + Num(r.top) + "h" + Num(r.Width()) + "v" +
                         Num(r.Height()) + "h" + Num(-r.Width()) + "z";
            }
            shape += "\"" + Fill(p.brush) + "/>";
        } else {
            shape = Shape(p, joined[i].joined, joined[i].dashOffset);
            end = i + 1;
        }
        if (p.clip) {
            shape = "<g clip-path=\"url(#" + Clip(*p.clip) + ")\">" + shape + "</g>";
        }
        out += shape + "\n";
        i = end;
    }
}

std::string Elements(const std::vector<Joined>& joined) {
    Writer writer;
    writer.Elements(joined);
    return std::move(writer.out);
}

std::string Document(Rect view, const std::string& elements) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(view.Width()) +
           "\" height=\"" + std::to_string(view.Height()) + "\" viewBox=\"" +
           std::to_string(view.left) + " " + std::to_string(view.top) + " " +
           std::to_string(view.Width()) + " " + std::to_string(view.Height()) + "\">\n" + elements +
           "</svg>\n";
}

// Length of one round of a pen's dash pattern; 0 for a solid pen.
double DashPeriod(const Pen& pen) {
    return pen.style == PS_DASH ? 8.0 : pen.style == PS_DOT ? 2.0 : 0.0;
}

// How far the pixels of a line may lie from the line's points: half the pen
// either way, a mitred corner up to twice the width (the limit of 4), and
// the half-pixel shift.
int LineReach(const Pen& pen) {
    return pen.IsNull() ? 0 : 2 * pen.EffectiveWidth() + 1;
}

Rect BoundsOfPoints(std::span<const Point> points, int reach) {
    Rect b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (Point pt : points) {
        b.left = std::min(b.left, pt.x);
        b.top = std::min(b.top, pt.y);
        b.right = std::max(b.right, pt.x);
        b.bottom = std::max(b.bottom, pt.y);
    }
    return b.Inflate(reach, reach, reach + 1, reach + 1);
}

// The parts of `piece` that may set pixels in `area`, clipped to it: whole
// shapes, and of a line the segments that reach the area with one more on
// either side, so that its corners there are drawn as in the whole line.
void AddCut(const Joined& piece, const Rect& area, std::vector<Joined>& out) {
    const Primitive& p = piece.primitive;
    const Rect clip = p.clip ? p.clip->Intersect(area) : area;
    if (clip.IsEmpty() || SvgRenderer::Bounds(p).Intersect(clip).IsEmpty()) {
        return;
    }
    if (p.kind != Primitive::Kind::Polyline || p.points.size() <= 3) {
        out.push_back(piece);
        return;
    }
    const Joined& cut = piece;
    const int reach = LineReach(p.pen);
    const size_t segments = p.points.size() - 1;
    const auto reaches = [&](size_t k) {
        return !BoundsOfPoints(std::span(p.points).subspan(k, 2), reach).Intersect(clip).IsEmpty();
    };
    const double period = DashPeriod(p.pen);
    double travelled = piece.dashOffset;
    size_t walked = 0;  // segments measured into travelled
    for (size_t k = 0; k < segments;) {
        if (!reaches(k)) {
            ++k;
            continue;
        }
        size_t last = k;
        while (last + 1 < segments && reaches(last + 1)) {
            ++last;
        }
        const size_t first = k > 0 ? k - 1 : 0;
        last = std::min(last + 1, segments - 1);
        Joined run = cut;
        run.primitive.points.assign(p.points.begin() + static_cast<std::ptrdiff_t>(first),
                                    p.points.begin() + static_cast<std::ptrdiff_t>(last) + 2);
        if (period > 0.0) {
            for (; walked < first; ++walked) {
                travelled += std::hypot(p.points[walked + 1].x - p.points[walked].x,
                                        p.points[walked + 1].y - p.points[walked].y);
            }
            run.dashOffset = std::fmod(travelled, period);
        }
        out.push_back(std::move(run));
        k = last + 1;
    }
}

}  // namespace

Rect SvgRenderer::Bounds(const Primitive& p) {
    Rect b;
    switch (p.kind) {
        case Primitive::Kind::Polyline:
        case Primitive::Kind::Polygon:
            if (p.points.empty()) {
                return {};
            }
            if (p.kind == Primitive::Kind::Polyline && p.points.size() == 2 && !p.pen.IsNull()) {
                // No corner: half the pen either way of the shifted line.
                const double half = p.pen.EffectiveWidth() / 2.0;
                const double shift = ShiftFor(p.pen);
                const auto [x0, x1] = std::minmax(p.points[0].x, p.points[1].x);
                const auto [y0, y1] = std::minmax(p.points[0].y, p.points[1].y);
                b = {static_cast<int>(std::floor(x0 + shift - half)),
                     static_cast<int>(std::floor(y0 + shift - half)),
                     static_cast<int>(std::ceil(x1 + shift + half)),
                     static_cast<int>(std::ceil(y1 + shift + half))};
                break;
            }
            b = BoundsOfPoints(p.points, LineReach(p.pen));
            break;
        case Primitive::Kind::Rectangle:
        case Primitive::Kind::FocusRect:
            // The outline lies inside.
            b = p.rect.Normalized();
            break;
        case Primitive::Kind::Ellipse: {
            const int reach = p.pen.IsNull() ? 1 : p.pen.EffectiveWidth() / 2 + 1;
            b = p.rect.Normalized().Inflate(reach, reach);
            break;
        }
        case Primitive::Kind::Text:
            // The browser's glyphs may stand out of the cell the model gave.
            b = p.rect.Normalized().Inflate(p.font.height, p.font.height);
            break;
    }
    return p.clip ? b.Intersect(*p.clip) : b;
}

std::string SvgRenderer::Render(std::span<const Primitive> primitives, Size size) {
    return Document({0, 0, size.cx, size.cy}, Elements(MarkRuns(JoinLines(primitives))));
}

SvgRenderer::Layers SvgRenderer::RenderLayers(std::span<const Primitive> primitives, Size size,
                                              bool withPicture) {
    Layers layers;
    const std::vector<Joined> all = MarkRuns(JoinLines(primitives));
    // The overlay's areas, apart from one another: where two met, a pixel on
    // both would be drawn twice.
    std::vector<Rect> areas;
    const Rect whole{0, 0, size.cx, size.cy};
    for (const Joined& j : all) {
        if (!j.primitive.overlay) {
            continue;
        }
        Rect area = Bounds(j.primitive).Intersect(whole);
        if (area.IsEmpty()) {
            continue;
        }
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = areas.begin(); it != areas.end(); ++it) {
                if (!it->Intersect(area).IsEmpty()) {
                    area = {std::min(area.left, it->left), std::min(area.top, it->top),
                            std::max(area.right, it->right), std::max(area.bottom, it->bottom)};
                    areas.erase(it);
                    merged = true;
                    break;
                }
            }
        }
        areas.push_back(area);
    }
    if (withPicture) {
        std::vector<Joined> picture;
        picture.reserve(all.size());
        for (const Joined& j : all) {
            if (!j.primitive.overlay) {
                picture.push_back(j);
            }
        }
        layers.picture = Document(whole, Elements(picture));
    }
    if (areas.empty()) {
        return layers;
    }
    // Each area drawn again whole, the overlay among the rest in its order:
    // as the picture fills its background, the area's pixels are those of
    // the whole picture, whatever lies under them.
    Writer overlay;
    Rect box = areas.front();
    for (const Rect& area : areas) {
        box = {std::min(box.left, area.left), std::min(box.top, area.top),
               std::max(box.right, area.right), std::max(box.bottom, area.bottom)};
        std::vector<Joined> pieces;
        for (const Joined& j : all) {
            AddCut(j, area, pieces);
        }
        const std::string clip = overlay.Clip(area);
        overlay.out += "<g clip-path=\"url(#" + clip + ")\">\n";
        overlay.Elements(pieces);
        overlay.out += "</g>\n";
    }
    layers.overlay = Document(box, overlay.out);
    layers.overlayBox = box;
    return layers;
}

void SvgRenderer::Save(const std::string& path, std::span<const Primitive> primitives, Size size) {
    WriteFileAtomically(path, Render(primitives, size));
}

}  // namespace platform

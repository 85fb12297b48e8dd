#include "platform/gfx/SvgRenderer.h"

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
};
std::vector<Joined> JoinLines(std::span<const Primitive> primitives) {
    std::vector<Joined> out;
    out.reserve(primitives.size());
    for (const Primitive& p : primitives) {
        if (!out.empty()) {
            Primitive& last = out.back().primitive;
            if (p.kind == Primitive::Kind::Polyline && last.kind == Primitive::Kind::Polyline &&
                p.pen.style == PS_SOLID && p.pen == last.pen && p.clip == last.clip &&
                !p.points.empty() && !last.points.empty() &&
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

std::string Shape(const Primitive& p, bool joined) {
    switch (p.kind) {
        case Primitive::Kind::Polyline:
            return "<polyline points=\"" + PointList(p.points, ShiftFor(p.pen)) +
                   "\" fill=\"none\"" + Stroke(p.pen) +
                   (joined ? " stroke-linejoin=\"round\"" : "") + "/>";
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

// A name that stays while the look stays, so that a picture that changes
// elsewhere keeps it.
std::string MarkerId(const std::string& look) {
    uint32_t h = 2166136261u;
    for (char c : look) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return Format("m%08x", h);
}

}  // namespace

std::string SvgRenderer::Render(std::span<const Primitive> primitives, Size size) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(size.cx) + "\" height=\"" + std::to_string(size.cy) +
                      "\" viewBox=\"0 0 " + std::to_string(size.cx) + " " +
                      std::to_string(size.cy) + "\">\n";
    std::map<std::tuple<int, int, int, int>, int> clips;
    std::set<std::string> markers;
    const std::vector<Joined> joined = JoinLines(primitives);
    for (size_t i = 0; i < joined.size();) {
        const Primitive& p = joined[i].primitive;
        size_t end = i + 1;
        while (end < joined.size() &&
               (SameMarker(p, joined[end].primitive) || SameFill(p, joined[end].primitive))) {
            ++end;
        }
        std::string shape;
        if (end - i >= 2 && p.kind == Primitive::Kind::Ellipse) {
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
            shape = "<polyline fill=\"none\" stroke=\"none\" marker-start=\"url(#" + id +
                    ")\" marker-mid=\"url(#" + id + ")\" marker-end=\"url(#" + id + ")\" points=\"";
            for (size_t k = i; k < end; ++k) {
                const Rect& r = joined[k].primitive.rect;
                shape += (k == i ? "" : " ") + Num((r.left + r.right) / 2.0) + "," +
                         Num((r.top + r.bottom) / 2.0);
            }
            shape += "\"/>";
        } else if (end - i >= 2) {
            shape = "<path d=\"";
            for (size_t k = i; k < end; ++k) {
                const Rect& r = joined[k].primitive.rect;
                shape += "M" + Num(r.left) + "," + Num(r.top) + "h" + Num(r.Width()) + "v" +
                         Num(r.Height()) + "h" + Num(-r.Width()) + "z";
            }
            shape += "\"" + Fill(p.brush) + "/>";
        } else {
            shape = Shape(p, joined[i].joined);
            end = i + 1;
        }
        if (p.clip) {
            const auto key =
                std::make_tuple(p.clip->left, p.clip->top, p.clip->right, p.clip->bottom);
            auto it = clips.find(key);
            if (it == clips.end()) {
                const int id = static_cast<int>(clips.size()) + 1;
                it = clips.emplace(key, id).first;
                out += "<clipPath id=\"c" + std::to_string(id) + "\"><rect x=\"" +
                       Num(p.clip->left) + "\" y=\"" + Num(p.clip->top) + "\" width=\"" +
                       Num(p.clip->Width()) + "\" height=\"" + Num(p.clip->Height()) +
                       "\"/></clipPath>\n";
            }
            shape = "<g clip-path=\"url(#c" + std::to_string(it->second) + ")\">" + shape + "</g>";
        }
        out += shape + "\n";
        i = end;
    }
    out += "</svg>\n";
    return out;
}

void SvgRenderer::Save(const std::string& path, std::span<const Primitive> primitives, Size size) {
    WriteFileAtomically(path, Render(primitives, size));
}

}  // namespace platform

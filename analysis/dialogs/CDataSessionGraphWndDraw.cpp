// Painting of the session graph: the time view's traces with the
// recalculated overlay and the cursor line, the X-Y view's points, the
// frames, labels, legends and the colour strips of the buttons.
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "analysis/dialogs/TraceColumns.h"
#include "platform/core/Text.h"
#include "platform/gfx/Canvas.h"

using platform::Brush;
using platform::Canvas;
using platform::Color;
using platform::Pen;
using platform::Point;
using platform::Rect;
using platform::Rgb;

namespace {

constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);
// Start value of the previous point in DrawScatter, far from where a plot normally lies, so the
// first point is not taken for a repeat.
constexpr Point kNoPoint{-99999, -99999};
// Far beyond any plot, and far from overflowing when added to one.
constexpr double kFarPixels = 1 << 24;

// A scaled distance in whole pixels, truncated toward zero.
int Pixels(double v) {
    // Clamping before the conversion matters, because converting a double that does not fit an int
    // is undefined. An infinite product ends at the limit, but NaN would pass through clamp, so
    // the point loops skip values that are not finite before they scale them. Truncation works
    // toward zero on both sides: 3.7 gives 3 and -3.7 gives -3.
    return static_cast<int>(std::clamp(std::trunc(v), -kFarPixels, kFarPixels));
}

// Pixels per unit of a range, in single precision; 0 for an empty range.
float ScaleOf(int pixels, const ViewLimitRow& range) {
    // The difference is taken in 64 bits since two int32 limits of opposite sign can lie further
    // apart than an int32 holds. With 200 pixels and a range of -50 to 150 the span is 200 and the
    // scale 1. An empty or reversed range gives 0, which puts every point on the plot's left or
    // bottom edge instead of dividing by zero.
    const int64_t span = static_cast<int64_t>(range.maximum) - range.minimum;
    return span > 0 ? static_cast<float>(pixels) / static_cast<float>(span) : 0.0f;
}

void Frame(Canvas& dc, const Rect& r) {
    dc.FrameRect(r, Brush::Solid(kBlack));
}

std::string IntText(int32_t v) {
    return platform::Format("%d", v);
}

// The pixels of a plot that already carry a marker of one trace's pass:
// another marker there would draw the same circle again. Beyond consecutive
// points, a long session's points fall many times on one pixel.
class MarkedPixels {
public:
    explicit MarkedPixels(const Rect& plot) : m_plot(plot) {
        if (!plot.IsEmpty()) {
            try {
                // One bit for each pixel of the plot, row after row. If there is no memory the
                // list stays empty and Mark answers true to everything: more circles are drawn,
                // but the picture is the same.
                m_bits.assign(
                    static_cast<size_t>(plot.Width()) * static_cast<size_t>(plot.Height()), false);
            } catch (const std::bad_alloc&) {
                m_bits.clear();
            }
        }
    }
    // True the first time a point inside the plot is offered, and for every
    // point outside it.
    bool Mark(Point p) {
        if (m_bits.empty() || !m_plot.Contains(p)) {
            return true;
        }
        // Row times width plus column: in a plot 100 wide with its corner at (10, 10), the point
        // (12, 11) has index 1 * 100 + 2 = 102. This needs Contains to leave out the right and
        // bottom edges; a point on the bottom edge would index past the end.
        const size_t i =
            static_cast<size_t>(p.y - m_plot.top) * static_cast<size_t>(m_plot.Width()) +
            static_cast<size_t>(p.x - m_plot.left);
        if (m_bits[i]) {
            return false;
        }
        m_bits[i] = true;
        return true;
    }

private:
    Rect m_plot;
    std::vector<bool> m_bits;
};

}  // namespace

// Paints the whole client area from the current state. Traces or scatter points come first and the
// frame with its labels afterwards, so the frame lies on top. With no stored points the frame is
// still drawn, with a message in the plot, and the drawing methods that divide by the point count
// are not reached.
void CDataSessionGraphWnd::OnDraw(Canvas& dc) {
    const int saved = dc.Save();
    dc.FillSolidRect(GetClientRect(), platform::GetSysColor(platform::COLOR_WINDOW));
    // The font must be selected before the frames are drawn, since they measure text with it to
    // place labels and the title box.
    dc.SelectFont(ParentFont());
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kBlack);
    const std::span<const GraphPoint> points = Points();
    if (points.empty()) {
        if (m_view == kXYView) {
            DrawScatterFrame(dc);
        } else {
            DrawTimeFrame(dc);
        }
        // A thinning step of 1 means the list is simply empty; with any other step the message
        // blames memory.
        const char* text = m_points.GetStep() == 1 ? "No Data" : "No Data [Insufficient Memory]";
        dc.DrawText(text, m_plot,
                    platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
        Frame(dc, m_plot);
    } else if (m_view == kXYView) {
        DrawScatter(dc, 0, points);
        if (HasRecalculatedPoints()) {
            DrawScatter(dc, 1, RecalculatedPoints());
        }
        DrawScatterFrame(dc);
    } else {
        // Stored points are drawn in the first pass and recalculated ones in the second, so the
        // overlay covers the stored traces. Within a pass the current trace is left out of the
        // loop and drawn last, which keeps it above the other traces of that pass.
        for (int overlay = 0; overlay <= 1; ++overlay) {
            const std::span<const GraphPoint> pass = overlay == 0 ? points : RecalculatedPoints();
            if (pass.empty()) {
                continue;
            }
            for (int trace = 0; trace < kTraceCount; ++trace) {
                if (trace != m_currentTrace) {
                    DrawTrace(dc, trace, false, overlay, pass);
                }
            }
            DrawTrace(dc, m_currentTrace, true, overlay, pass);
        }
        DrawTimeFrame(dc);
    }
    dc.Restore(saved);
}

// Returns the cached picture of one trace in one pass, building it again when anything it was
// computed from has changed. The result points into m_shapes, so it holds only until the same slot
// is rebuilt. The points themselves are not compared: m_generation stands for them and has to
// change whenever a list is replaced. Any new input to the geometry must join this comparison, or
// old pictures would be drawn.
const CDataSessionGraphWnd::TraceShape* CDataSessionGraphWnd::ShapeOf(
    int trace, int overlay, std::span<const GraphPoint> points, const ViewLimitRow& range) const {
    // Stored traces take slots 0 to 10 and the overlay 11 to 21: trace 3 of the overlay is in slot
    // 1 * 11 + 3 = 14.
    TraceShape& shape = m_shapes[static_cast<size_t>(overlay * kTraceCount + trace)];
    if (shape.valid && shape.generation == m_generation && shape.plot == m_plot &&
        shape.minimum == range.minimum && shape.maximum == range.maximum &&
        shape.fileType == m_fileType) {
        return &shape;
    }
    // Emptied before the rebuild, and marked valid only at the end, so a half-built shape is never
    // reused.
    shape = TraceShape{};
    try {
        const float yScale = ScaleOf(m_plot.Height(), range);
        // The main count sets the step for both passes: point j of the
        // overlay lies over point j of the stored points.
        const int mainCount = GetPointCount();
        // N points span N - 1 intervals: 5 points in a plot 400 wide lie 100 pixels apart, and the
        // last falls on the right edge. A single point divides by 1 instead of 0. The main count
        // must not be 0 here, which OnDraw ensures by drawing traces only when there are stored
        // points.
        const int m = mainCount > 1 ? mainCount - 1 : mainCount;
        const float xStep = static_cast<float>(m_plot.Width()) / static_cast<float>(m);
        // The same 3 and 2 as the small marker radii in DrawMarker.
        TraceColumns columns(overlay == 0 ? 3 : 2);
        for (size_t j = 0; j < points.size(); ++j) {
            const float value = GetTraceValue(points[j], m_fileType, trace);
            // The point is dropped, but j still advances, so later points keep their place along
            // the axis. The columns are not told of the gap.
            if (!std::isfinite(value)) {
                continue;
            }
            // Screen y grows downward, hence the subtraction from the bottom. With a plot 200 high
            // and a range of 0 to 400 the scale is 0.5, so a value of 100 lies 50 pixels above the
            // bottom edge. Values outside the range are not held back here and land outside the
            // plot.
            columns.Add(
                {m_plot.left + Pixels(static_cast<float>(j) * xStep),
                 m_plot.bottom - Pixels((value - static_cast<float>(range.minimum)) * yScale)});
        }
        columns.Finish();
        shape.vertices = columns.Vertices();
        shape.bands = columns.Bands();
        // A marker on a pixel that has one would draw the same circle again.
        MarkedPixels marked(m_plot);
        for (const Point& p : columns.Markers()) {
            if (marked.Mark(p)) {
                shape.markers.push_back(p);
            }
        }
    } catch (const std::bad_alloc&) {
        // Drops whatever was built so far, which leaves the slot invalid, so the next paint tries
        // again. DrawTrace skips the trace for this paint.
        shape = TraceShape{};
        return nullptr;
    }
    shape.valid = true;
    shape.generation = m_generation;
    shape.plot = m_plot;
    shape.minimum = range.minimum;
    shape.maximum = range.maximum;
    shape.fileType = m_fileType;
    return &shape;
}

// Draws one trace of one pass from its cached shape, with the cursor line. A trace that is
// unavailable, switched off in its range row or without memory for its shape draws nothing, not
// even the cursor line. If all of them are skipped, the view has no cursor line.
void CDataSessionGraphWnd::DrawTrace(Canvas& dc, int trace, bool selected, int overlay,
                                     std::span<const GraphPoint> points) const {
    if (!IsValidTrace(trace) || points.empty() || !IsTraceAvailable(m_fileType, trace, overlay)) {
        return;
    }
    const ViewLimitRow range = GetRange(trace);
    if (range.enabled == 0) {
        return;
    }
    const TraceShape* shape = ShapeOf(trace, overlay, points, range);
    if (shape == nullptr) {
        return;
    }
    const Color colour = GetTraceColour(trace);
    // The current trace is solid and the others dotted. The same pen draws the cursor line, so the
    // current trace, drawn last in its pass, decides how that line finally looks.
    const Pen pen = selected ? Pen::Solid(1, colour) : Pen{platform::PS_DOT, 1, colour};
    const int mainCount = GetPointCount();
    const int m = mainCount > 1 ? mainCount - 1 : mainCount;
    const float xStep = static_cast<float>(m_plot.Width()) / static_cast<float>(m);
    const Pen oldPen = dc.SelectPen(pen);
    // Repeats the step calculation of ShapeOf, so that the line passes through the point at the
    // cursor's index. The two must change together.
    const int cursorX = m_plot.left + Pixels(static_cast<float>(m_cursor) * xStep);
    // The cursor moves with every click: the page keeps the rest.
    const bool wasOverlay = dc.SetOverlay(true);
    dc.MoveTo(cursorX, m_plot.top);
    dc.LineTo(cursorX, m_plot.bottom + 40);
    dc.SetOverlay(wasOverlay);
    dc.Polyline(shape->vertices);
    // Only the current trace's stored points are filled with its colour. Other traces and all
    // recalculated points have white markers, outlined by the trace's pen.
    const Brush brush = Brush::Solid(selected && overlay == 0 ? colour : kWhite);
    for (const Rect& band : shape->bands) {
        dc.FillRect(band, brush);
    }
    // Markers come after the line and the bands so that they cover them.
    const Brush oldBrush = dc.SelectBrush(brush);
    for (const Point& v : shape->markers) {
        DrawMarker(dc, v.x, v.y, overlay, false, false);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Draws a circle around a point: radius 3 for stored points (kind 0) and 2 for recalculated ones,
// doubled when large. Without ring it uses the pen and brush the caller has selected. With ring it
// selects its own thick pen, red or green by kind, and a hollow brush so the point beneath stays
// visible, then puts the caller's back.
void CDataSessionGraphWnd::DrawMarker(Canvas& dc, int x, int y, int kind, bool large, bool ring) {
    int r = kind == 0 ? 3 : 2;
    if (large) {
        r = kind == 0 ? 6 : 4;
    }
    const Rect box{x - r, y - r, x + r, y + r};
    if (!ring) {
        dc.Ellipse(box);
        return;
    }
    const Brush oldBrush = dc.SelectBrush(Brush::Hollow());
    const Pen oldPen = dc.SelectPen(Pen::Solid(3, kind == 0 ? kRed : kGreen));
    dc.Ellipse(box);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// Draws one pass of the X-Y view: black for stored points, red for recalculated ones, with a ring
// around the cursor's point. Nothing is drawn when both axes have the same variable or one is not
// a valid trace.
void CDataSessionGraphWnd::DrawScatter(Canvas& dc, int kind,
                                       std::span<const GraphPoint> points) const {
    const int x = m_xVariable;
    const int y = m_yVariable;
    if (points.empty() || x == y || !IsValidTrace(x) || !IsValidTrace(y)) {
        return;
    }
    const Color colour = kind == 0 ? kBlack : kRed;
    const Pen oldPen = dc.SelectPen(Pen::Solid(1, colour));
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(colour));
    const ViewLimitRow xRange = GetRange(x);
    const ViewLimitRow yRange = GetRange(y);
    const float xScale = ScaleOf(m_plot.Width(), xRange);
    const float yScale = ScaleOf(m_plot.Height(), yRange);
    Point previous = kNoPoint;
    MarkedPixels marked(m_plot);
    std::optional<Point> cursorPoint;
    for (size_t j = 0; j < points.size(); ++j) {
        const float xv = GetTraceValue(points[j], m_fileType, x);
        const float yv = GetTraceValue(points[j], m_fileType, y);
        // A point needs both values. If the cursor's point lacks one, this pass has no ring.
        if (!std::isfinite(xv) || !std::isfinite(yv)) {
            continue;
        }
        const Point p{m_plot.left + Pixels((xv - static_cast<float>(xRange.minimum)) * xScale),
                      m_plot.bottom - Pixels((yv - static_cast<float>(yRange.minimum)) * yScale)};
        // Tested before the duplicate check, so the cursor's point is found even when its pixel
        // already carries a marker.
        if (static_cast<int>(j) == m_cursor) {
            cursorPoint = p;
        }
        // The comparison with the previous point also stops repeats where Mark cannot: outside the
        // plot, and when its bitmap had no memory.
        if (p != previous && marked.Mark(p)) {
            DrawMarker(dc, p.x, p.y, kind, false, false);
        }
        previous = p;
    }
    // Drawn after the loop so that later points do not cover the ring. Both passes use the same
    // index, so the stored point and its recalculated partner are each ringed.
    if (cursorPoint) {
        const bool wasOverlay = dc.SetOverlay(true);
        DrawMarker(dc, cursorPoint->x, cursorPoint->y, kind, true, true);
        dc.SetOverlay(wasOverlay);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void CDataSessionGraphWnd::DrawTimeFrame(Canvas& dc) const {
    const Color colour = GetTraceColour(m_currentTrace);
    const Pen oldPen = dc.SelectPen(Pen::Solid(1, colour));
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(colour));
    if (m_traceNameButton) {
        const Rect button = m_traceNameButton->GetWindowRect();
        Rect legend = button;
        // The legend box has the button's size and ends 3 pixels left of it: for a button from 300
        // to 380 it runs from 217 to 297.
        legend.Offset(-(button.Width() + 3), 0);
        auto drawLegend = [&](const Rect& box, int kind) {
            const int middle = box.top + box.Height() / 2;
            dc.MoveTo(box.left, middle);
            dc.LineTo(box.right, middle);
            DrawMarker(dc, box.left + box.Width() / 2, middle, kind, true, false);
        };
        drawLegend(legend, 0);
        Frame(dc, legend);
        // A second sample for the overlay, with a white fill like the overlay's markers. For the
        // legend at 217 to 297 and a button 80 wide, this box runs from 131 to 214.
        if (HasRecalculatedPoints() && IsTraceOnByDefault(m_currentTrace)) {
            const Rect recalculated{legend.left - (button.Width() + 6), legend.top, legend.left - 3,
                                    legend.bottom};
            dc.SelectBrush(Brush::Solid(kWhite));
            drawLegend(recalculated, 1);
            Frame(dc, recalculated);
        }
    }
    Frame(dc, m_plot);
    // Undoes both brush selections above, as oldBrush was taken before the first.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);

    if (GetPointCount() > 0 && IsValidTrace(m_currentTrace)) {
        using namespace platform;
        const int h = dc.GetTextExtent("0").cy;
        const ViewLimitRow& range = m_main[static_cast<size_t>(m_currentTrace)];
        dc.DrawText(IntText(range.maximum), Rect{3, m_plot.top, m_plot.left - 6, m_plot.top + h},
                    DT_RIGHT | DT_SINGLELINE);
        dc.DrawText(IntText(range.minimum),
                    Rect{3, m_plot.bottom - h, m_plot.left - 6, m_plot.bottom},
                    DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
        // Zero gets its own line only when the range goes below it. The minimum is negative, so
        // adding the scaled value moves up from the bottom: with -50 to 150 over 200 pixels the
        // line is 50 pixels above the bottom edge.
        if (range.minimum < 0) {
            const int y0 = m_plot.bottom + Pixels(ScaleOf(m_plot.Height(), range) *
                                                  static_cast<float>(range.minimum));
            const Pen zeroPen = dc.SelectPen(Pen::Solid(1, kBlack));
            dc.MoveTo(m_plot.left - 3, y0);
            dc.LineTo(m_plot.right, y0);
            dc.SelectPen(zeroPen);
            dc.DrawText("0", Rect{3, y0 - h / 2, m_plot.left - 6, y0 - h / 2 + h},
                        DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        // The first number is the session's record count, not the number of points drawn. When the
        // points are thinned, the suffix below says so.
        std::string records = HasRecalculatedPoints()
                                  ? Format("%d records [%d recalculated]",
                                           m_points.GetRecordCount(), GetRecalculatedPointCount())
                                  : Format("%d records", m_points.GetRecordCount());
        if (m_points.GetStep() > 1) {
            records += Format(" [1 in %d shown]", m_points.GetStep());
        }
        dc.DrawText(records,
                    Rect{m_plot.left, m_plot.bottom + 3, m_plot.right, m_plot.bottom + 3 + h},
                    DT_CENTER | DT_SINGLELINE);
    }
    DrawButtonSwatches(dc);
}

void CDataSessionGraphWnd::DrawScatterFrame(Canvas& dc) const {
    using namespace platform;
    Frame(dc, m_plot);
    const std::string title =
        GetTraceLabel(m_fileType, m_yVariable) + "/" + GetTraceLabel(m_fileType, m_xVariable);
    const int w = dc.GetTextExtent(title).cx;
    // The box grows leftward from the plot's right edge with the text: a title 60 wide and a right
    // edge at 400 give a left edge at 328.
    const Rect titleBox{m_plot.right - w - 12, 3, m_plot.right, 29};
    Frame(dc, titleBox);
    dc.DrawText(title, Rect{titleBox.left + 3, titleBox.top, titleBox.right, titleBox.bottom - 3},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    if (GetPointCount() > 0 && IsValidTrace(m_xVariable) && IsValidTrace(m_yVariable)) {
        const int h = dc.GetTextExtent("0").cy;
        const Size zero = dc.GetTextExtent("0");
        const ViewLimitRow& x = m_main[static_cast<size_t>(m_xVariable)];
        const ViewLimitRow& y = m_main[static_cast<size_t>(m_yVariable)];
        dc.DrawText(IntText(y.maximum), Rect{35, m_plot.top, m_plot.left - 6, m_plot.top + h},
                    DT_RIGHT | DT_SINGLELINE);
        dc.DrawText(IntText(y.minimum), Rect{35, m_plot.bottom - h, m_plot.left - 6, m_plot.bottom},
                    DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
        const std::string xMin = IntText(x.minimum);
        const std::string xMax = IntText(x.maximum);
        dc.DrawText(xMin,
                    Rect{m_plot.left, m_plot.bottom + 3, m_plot.left + dc.GetTextExtent(xMin).cx,
                         m_plot.bottom + 3 + h},
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.DrawText(xMax,
                    Rect{m_plot.right - dc.GetTextExtent(xMax).cx, m_plot.bottom + 3, m_plot.right,
                         m_plot.bottom + 3 + h},
                    DT_RIGHT | DT_SINGLELINE);
        const Pen oldPen = dc.SelectPen(Pen::Solid(1, kBlack));
        if (y.minimum < 0) {
            const int y0 =
                m_plot.bottom + Pixels(ScaleOf(m_plot.Height(), y) * static_cast<float>(y.minimum));
            dc.MoveTo(m_plot.left - 3, y0);
            dc.LineTo(m_plot.right, y0);
            dc.DrawText("0",
                        Rect{35, y0 - zero.cy / 2, m_plot.left - 6, y0 - zero.cy / 2 + zero.cy},
                        DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        // The vertical counterpart, where subtracting the negative value moves right: with -100 to
        // 200 over 300 pixels the line is 100 pixels from the left edge.
        if (x.minimum < 0) {
            const int x0 =
                m_plot.left - Pixels(ScaleOf(m_plot.Width(), x) * static_cast<float>(x.minimum));
            dc.MoveTo(x0, m_plot.top);
            dc.LineTo(x0, m_plot.bottom + 3);
            dc.DrawText("0",
                        Rect{x0 - zero.cx / 2, m_plot.bottom + 3, x0 - zero.cx / 2 + zero.cx,
                             m_plot.bottom + 3 + zero.cy},
                        DT_SINGLELINE);
        }
        if (HasRecalculatedPoints()) {
            const Rect legend{titleBox.left - 43, 3, titleBox.left - 3, 29};
            Frame(dc, legend);
            const int middle = legend.top + legend.Height() / 2;
            const Brush oldBrush = dc.SelectBrush(Brush::Solid(kWhite));
            // This circle has the black pen selected above and the next one a red pen, the colours
            // DrawScatter gives stored and recalculated points.
            DrawMarker(dc, legend.right - 10, middle, 1, true, false);
            // The pen returned here is not needed: oldPen, taken before the black one, is what
            // gets restored.
            dc.SelectPen(Pen::Solid(1, kRed));
            DrawMarker(dc, legend.right - 30, middle, 1, true, false);
            dc.SelectBrush(oldBrush);
        }
        dc.SelectPen(oldPen);
    }
    DrawButtonSwatches(dc);
}

// Paints the colour strips beside the trace buttons. In the time view a strip in the first column
// marks each trace that is available and on. In the X-Y view the first column marks the X variable
// and the second the Y variable, each with a white strip in the other column. Missing or hidden
// buttons get none.
void CDataSessionGraphWnd::DrawButtonSwatches(Canvas& dc) const {
    for (int i = 0; i < kTraceCount; ++i) {
        const CGraphCommandButton* first = First(i);
        const CGraphCommandButton* second = Second(i);
        std::optional<Color> firstFill;
        std::optional<Color> secondFill;
        if (m_view == kTimeView) {
            if (IsTraceAvailable(m_fileType, i, 0) && IsOn(i)) {
                firstFill = GetTraceColour(i);
            }
        } else if (i == m_xVariable) {
            firstFill = GetTraceColour(i);
            secondFill = kWhite;
        } else if (i == m_yVariable) {
            firstFill = kWhite;
            secondFill = GetTraceColour(i);
        }
        if (first && first->IsWindowVisible() && firstFill) {
            const Rect b = first->GetWindowRect();
            // The strip starts 20 pixels below the button's top and reaches 6 below its bottom:
            // for a button from 10 to 34 it runs from 30 to 40. In the second column it extends 6
            // pixels past the right edge instead.
            const Rect strip{b.left, b.top + 20, b.right, b.bottom + 6};
            dc.FillSolidRect(strip, *firstFill);
            Frame(dc, strip);
        }
        if (second && second->IsWindowVisible() && secondFill) {
            const Rect b = second->GetWindowRect();
            const Rect strip{b.left + 29, b.top, b.right + 6, b.bottom};
            dc.FillSolidRect(strip, *secondFill);
            Frame(dc, strip);
        }
    }
}

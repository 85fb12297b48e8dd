// The session graph's painting, on a recording canvas; the pictures of both
// views are written beside the test for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "analysis/dialogs/tests/SessionGraphFixture.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Text.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/ui/UserInput.h"

namespace {

using graphtest::GraphRig;
using graphtest::Point;
using graphtest::SessionPoints;
using platform::Primitive;
using platform::Rect;
using Kind = Primitive::Kind;
using Wnd = CDataSessionGraphWnd;

constexpr platform::Color kBlack = platform::Rgb(0, 0, 0);
constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);

// Each call paints onto a fresh canvas, handed over as a pointer in the first message parameter,
// so pictures from before and after a change can be compared. The caller must hold the returned
// canvas for as long as it uses primitives found on it, since those are pointers or references
// into it.
std::unique_ptr<platform::RecordingCanvas> Paint(GraphRig& rig) {
    auto canvas = std::make_unique<platform::RecordingCanvas>();
    rig.graph.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(canvas.get()), 0);
    return canvas;
}

// The rectangle has to match exactly, and the hollow brush tells a frame from a filled area of the
// same size.
bool HasFrame(const platform::RecordingCanvas& c, const Rect& r) {
    return std::any_of(c.Primitives().begin(), c.Primitives().end(), [&](const Primitive& p) {
        return p.kind == Kind::Rectangle && p.brush.hollow && p.pen.color == kBlack && p.rect == r;
    });
}

// Horizontal black lines starting left of the plot: the zero lines.
std::vector<int> ZeroLines(const platform::RecordingCanvas& c, const Rect& plot) {
    std::vector<int> ys;
    for (const Primitive& p : c.Primitives()) {
        // The first point is compared with its own y, so only its x is tested there; the second
        // point must share that y, which makes the line horizontal. The start three pixels left of
        // the plot sets a zero line apart from other black lines.
        if (p.kind == Kind::Polyline && p.pen.color == kBlack && p.points.size() == 2 &&
            p.points[0] == platform::Point{plot.left - 3, p.points[0].y} &&
            p.points[1] == platform::Point{plot.right, p.points[0].y}) {
            ys.push_back(p.points[0].y);
        }
    }
    return ys;
}

// Size and pen colour tell the kinds of circle apart: 6 pixels for a measured point, 4 for a
// recalculated one in the time view. The result keeps the drawing order, so an index here is the
// index of the point when no two share a pixel.
std::vector<const Primitive*> Markers(const platform::RecordingCanvas& c, int diameter,
                                      platform::Color pen) {
    std::vector<const Primitive*> found;
    for (const Primitive& p : c.Primitives()) {
        if (p.kind == Kind::Ellipse && p.rect.Width() == diameter && p.pen.color == pen) {
            found.push_back(&p);
        }
    }
    return found;
}

// Integer division drops half a pixel for an odd width, which is why centres of texts are compared
// with a tolerance of 1.
int CentreX(const Rect& r) {
    return r.left + r.Width() / 2;
}

// A session worth looking at: a light response with its recalculation.
void AddLightResponse(SessionPoints& s, int n, int recalculated) {
    for (int i = 0; i < n; ++i) {
        // Light falls from 2000 at the first record to 0 at the last, so n must be at least 2 or
        // the division is by zero.
        const float par = 2000.0f * static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        // A saturating curve with an offset: at 2000 it gives 18 * 2000 / 2300 - 1.5, about 14.15,
        // and at 0 it gives -1.5. The trace therefore crosses zero near its end.
        const float pn = 18.0f * par / (par + 300.0f) - 1.5f;
        const float t = static_cast<float>(i);
        // The position of a value in this list is its trace number, counted from 0: par is trace
        // 4, pn is trace 9 and the last value is trace 10. The tests select traces and press
        // buttons by these numbers.
        const GraphPoint p = Point({380 + 4 * std::sin(t / 3), -pn * 1.1f, 17, 3 + t / 20, par,
                                    25 + t / 30, 2 + pn / 10, 150 + 4 * pn, 26, pn, 300 - 6 * pn},
                                   i % 60);
        s.Add(p);
        // Only the leading records get a recalculated partner, so the overlay ends before the
        // measured trace when recalculated is less than n.
        if (i < recalculated) {
            GraphPoint r = p;
            r.netPhotosynthesis = pn * 1.15f;
            r.transpiration = p.transpiration * 1.1f;
            s.AddRecalculated(r);
        }
    }
}

TEST(SessionGraphDrawing, WithoutPointsTheViewSaysNoData) {
    struct Case {
        const char* name;
        // -1 shows no session at all, 0 shows one without points, and a positive number adds one
        // point and thins it that many times.
        int thinnings;
        bool xy;
        const char* text;
    };
    const Case cases[] = {
        {"no session yet", -1, false, "No Data"},
        {"an empty session", 0, true, "No Data"},
        {"points given up for memory", 9, false, "No Data [Insufficient Memory]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphRig rig;
        SessionPoints s;
        if (c.thinnings > 0) {
            s.Add(Point({1, 2}));
            // Nine thinnings of a single point leave no measured point. The session is then as
            // empty as a new one, but the text must give lack of memory as the reason.
            for (int i = 0; i < c.thinnings; ++i) {
                s.Thin();
            }
            ASSERT_EQ(s.points.GetMeasuredCount(), 0);
        }
        if (c.thinnings >= 0) {
            rig.Show(s);
        }
        if (c.xy) {
            rig.graph.ToggleView();
        }
        const auto canvasPainted = Paint(rig);
        const platform::RecordingCanvas& canvas = *canvasPainted;
        const Rect plot = rig.graph.GetPlotRect();
        const Primitive* text = canvas.FindText(c.text);
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(CentreX(text->rect), CentreX(plot), 1);
        EXPECT_NEAR(text->rect.top + text->rect.Height() / 2, plot.top + plot.Height() / 2, 1);
        EXPECT_TRUE(HasFrame(canvas, plot));
        // The second text in the XY view is its title, which is drawn even without data.
        EXPECT_EQ(canvas.Texts().size(), c.xy ? 2u : 1u) << "no scale labels, no record line";
    }
}

TEST(SessionGraphDrawing, TheRecordLineCountsRecordsRecalculatedAndThinning) {
    GraphRig rig;
    SessionPoints s;
    s.Add(Point({380, -10, 18, 2, 1000}));
    // Two thinnings take the step from 1 to 4. Records added from here on are kept one in four,
    // while the record line still has to count all of them.
    s.Thin();
    s.Thin();
    // Starts at 1 because one record was added before the thinning; together they make 1000.
    for (int i = 1; i < 1000; ++i) {
        s.Add(Point({380, -10, 18, 2, 1000.0f + static_cast<float>(i % 7)}));
    }
    // At a step of 4, 480 recalculated records leave 120. The line shows this kept number for the
    // recalculated ones, but the full 1000 for the measured ones.
    for (int i = 0; i < 480; ++i) {
        s.AddRecalculated(Point({380, -10, 18, 2, 1000}));
    }
    ASSERT_EQ(s.points.GetStep(), 4);
    ASSERT_EQ(s.points.GetRecalculatedCount(), 120);
    rig.Show(s);
    const auto canvasPainted = Paint(rig);
    const platform::RecordingCanvas& canvas = *canvasPainted;
    const Primitive* line = canvas.FindText("1000 records [120 recalculated] [1 in 4 shown]");
    ASSERT_NE(line, nullptr);
    const Rect plot = rig.graph.GetPlotRect();
    EXPECT_EQ(line->rect.top, plot.bottom + 3);
    EXPECT_NEAR(CentreX(line->rect), CentreX(plot), 1);

    // With nothing recalculated and nothing thinned, both bracketed parts are left out. The plural
    // stays even for one record.
    SessionPoints plain;
    plain.Add(Point({380}));
    rig.Show(plain);
    EXPECT_NE(Paint(rig)->FindText("1 records"), nullptr);
}

TEST(SessionGraphDrawing, AZeroLineWhereTheRangeCrossesZero) {
    struct Case {
        float low, high;
        int32_t minimum, maximum;
        bool zeroLine;
    };
    // The axis limits are rounded outwards from the data: -3.5 to 1.2 becomes -4 to 4, and 3.2 to
    // 7.9 becomes 2 to 10. Only the first range contains zero, and as it is symmetric its zero
    // line must lie at half the plot's height.
    const Case cases[] = {{-3.5f, 1.2f, -4, 4, true}, {3.2f, 7.9f, 2, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        GraphRig rig;
        SessionPoints s;
        s.Add(Point({c.low}));
        s.Add(Point({c.high}));
        rig.Show(s);
        ASSERT_EQ(rig.graph.GetCurrentTrace(), 0);
        ASSERT_EQ(rig.graph.GetMainRanges()[0].minimum, c.minimum);
        ASSERT_EQ(rig.graph.GetMainRanges()[0].maximum, c.maximum);
        const auto canvasPainted = Paint(rig);
        const platform::RecordingCanvas& canvas = *canvasPainted;
        const Rect plot = rig.graph.GetPlotRect();
        const std::vector<int> lines = ZeroLines(canvas, plot);
        const std::vector<std::string> texts = canvas.Texts();
        // Whole texts are compared, so the 0 within "10" is not counted as a zero label.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), c.zeroLine ? 1 : 0);
        EXPECT_NE(canvas.FindText(std::to_string(c.maximum)), nullptr);
        EXPECT_NE(canvas.FindText(std::to_string(c.minimum)), nullptr);
        if (c.zeroLine) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NEAR(lines[0], plot.top + plot.Height() / 2, 1) << "at mid-height";
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST(SessionGraphDrawing, AShorterOverlayLiesOverTheFirstPoints) {
    GraphRig rig;
    SessionPoints s;
    for (int i = 0; i < 5; ++i) {
        // Only the fifth value varies, which is trace 4, the one selected below.
        s.Add(Point({380, 0, 18, 0, 1000.0f + 100.0f * static_cast<float>(i)}));
    }
    s.AddRecalculated(Point({380, 0, 18, 0, 900}));
    s.AddRecalculated(Point({380, 0, 18, 0, 1500}));
    rig.Show(s);
    rig.graph.SelectTrace(4);
    const auto canvasPainted = Paint(rig);
    const platform::RecordingCanvas& canvas = *canvasPainted;
    const Rect plot = rig.graph.GetPlotRect();
    const platform::Color par = Wnd::GetTraceColour(4);
    const std::vector<const Primitive*> main = Markers(canvas, 6, par);
    const std::vector<const Primitive*> overlay = Markers(canvas, 4, par);
    ASSERT_EQ(main.size(), 5u);
    ASSERT_EQ(overlay.size(), 2u);
    // Five points have four gaps between them. The overlay must use this spacing of the measured
    // points; spread over the plot by its own count, its second point would land on the right edge
    // instead of one step in.
    const float step = static_cast<float>(plot.Width()) / 4.0f;
    for (size_t j = 0; j < 2; ++j) {
        EXPECT_EQ(CentreX(overlay[j]->rect), plot.left + static_cast<int>(j * step));
        EXPECT_EQ(CentreX(overlay[j]->rect), CentreX(main[j]->rect));
        EXPECT_EQ(overlay[j]->brush.color, kWhite);
    }
    EXPECT_EQ(main[0]->brush.color, par) << "the current trace's markers are filled";
    // The overlay widened the range: 900 lies inside it.
    EXPECT_LE(rig.graph.GetMainRanges()[4].minimum, 900);
    // The cursor line runs from the top of the plot to below the record line.
    const bool cursorLine = std::any_of(
        canvas.Primitives().begin(), canvas.Primitives().end(), [&](const Primitive& p) {
            return p.kind == Kind::Polyline && p.pen.color == par && p.points.size() == 2 &&
                   p.points[0] == platform::Point{plot.left, plot.top} &&
                   p.points[1] == platform::Point{plot.left, plot.bottom + 40};
        });
    EXPECT_TRUE(cursorLine);
}

// More points than pixels, alternating between two values: the line goes
// through every one, but each pixel gets one marker.
TEST(SessionGraphDrawing, PointsOnAMarkedPixelAreMarkedOnce) {
    GraphRig rig;
    SessionPoints s;
    const int n = 2001;
    // Even records are 1000 and odd ones 1200, so neighbouring points differ and a column holding
    // several of them has vertices at two heights.
    for (int i = 0; i < n; ++i) {
        s.Add(Point({380, 0, 18, 0, i % 2 == 0 ? 1000.0f : 1200.0f}));
    }
    rig.Show(s);
    rig.graph.SelectTrace(4);
    const auto canvasPainted = Paint(rig);
    const platform::RecordingCanvas& canvas = *canvasPainted;
    const platform::Color par = Wnd::GetTraceColour(4);
    std::set<std::pair<int, int>> pixels;
    std::set<int> columns;
    size_t vertices = 0;
    for (const Primitive& p : canvas.Primitives()) {
        // More than two points means a trace; the cursor line has the same colour but only two.
        if (p.kind == Kind::Polyline && p.pen.color == par && p.points.size() > 2) {
            vertices = p.points.size();
            for (const platform::Point& v : p.points) {
                pixels.insert({v.x, v.y});
                columns.insert(v.x);
            }
        }
    }
    // Both values in every column the points reach, a screen's worth of
    // vertices: at most the first, lowest, highest and last of a column.
    const Rect plot = rig.graph.GetPlotRect();
    EXPECT_GE(columns.size(), static_cast<size_t>(plot.Width()));
    // One less than two per column, because the last column may hold a single point and so a
    // single value.
    EXPECT_GE(pixels.size(), 2 * columns.size() - 1);
    EXPECT_LE(vertices, 4 * columns.size());
    const std::vector<const Primitive*> markers = Markers(canvas, 6, par);
    // A set holds each pixel once, however often the line returns to it, so equal counts mean one
    // marker for each distinct vertex.
    EXPECT_EQ(markers.size(), pixels.size());
}

// A long, noisy session: the picture is that of its columns, and moving the
// cursor changes nothing but the cursor lines, so the page is sent those.
TEST(SessionGraphDrawing, ACursorMoveRedrawsOnlyTheCursorLines) {
    GraphRig rig;
    SessionPoints s;
    unsigned seed = 3;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
        // each run. It lies between 0.0 and 9.9 in steps of 0.1: the first round yields 50515
        // after the shift, hence 15 and a noise of 1.5, which makes the light value 1030.
        seed = seed * 1103515245u + 12345u;
        const float noise = static_cast<float>((seed >> 16) % 100) / 10.0f;
        s.Add(Point({380 + noise, 0, 18, 0, 1000 + 20 * noise, 25 + noise, 2, 200, 26, 5 + noise,
                     250 + noise}));
    }
    rig.Show(s);
    ASSERT_EQ(rig.graph.GetCursor(), 0);
    const Rect plot = rig.graph.GetPlotRect();
    const auto before = Paint(rig);

    size_t traces = 0;
    for (const Primitive& p : before->Primitives()) {
        if (p.kind == Kind::Polyline && p.points.size() > 2) {
            ++traces;
            std::set<int> columns;
            for (const platform::Point& v : p.points) {
                columns.insert(v.x);
            }
            // Up to 20000 points have to shrink to the first, lowest, highest and last of each
            // column, so the size of the picture depends on the plot's width and not on the length
            // of the session.
            EXPECT_LE(p.points.size(), 4 * columns.size());
            EXPECT_GE(columns.size(), static_cast<size_t>(plot.Width()));
        }
    }
    EXPECT_EQ(traces, 9u) << "every trace of the file is on";

    rig.graph.MoveCursorTo({plot.left + plot.Width() / 2, plot.top + 10});
    ASSERT_GT(rig.graph.GetCursor(), 0);
    const auto after = Paint(rig);
    // The loop below pairs primitives by index, which works only if a cursor move neither adds,
    // drops nor reorders any.
    ASSERT_EQ(before->Primitives().size(), after->Primitives().size());
    size_t moved = 0;
    for (size_t i = 0; i < before->Primitives().size(); ++i) {
        const Primitive& a = before->Primitives()[i];
        const Primitive& b = after->Primitives()[i];
        // Compares shape, place and text; whatever differs must prove to be a cursor line that
        // moved to the right from the first record.
        if (a.kind == b.kind && a.points == b.points && a.rect == b.rect && a.text == b.text) {
            continue;
        }
        SCOPED_TRACE(i);
        // A cursor line: from the plot's top to 40 pixels below it.
        ASSERT_EQ(b.kind, Kind::Polyline);
        ASSERT_EQ(b.points.size(), 2u);
        EXPECT_EQ(b.points[0].y, plot.top);
        EXPECT_EQ(b.points[1].y, plot.bottom + 40);
        EXPECT_GT(b.points[0].x, a.points[0].x);
        ++moved;
    }
    EXPECT_EQ(moved, traces) << "each trace's line";

    // In the picture as the page gets it: the same lines, but those.
    const auto lines = [&](const platform::RecordingCanvas& c) {
        // The rendered text is compared line by line, relying on one element to a line. Text after
        // the last line break would be left out.
        const std::string svg = platform::SvgRenderer::Render(c.Primitives(), {480, 320});
        std::vector<std::string> out;
        size_t at = 0;
        for (size_t next; (next = svg.find('\n', at)) != std::string::npos; at = next + 1) {
            out.push_back(svg.substr(at, next - at));
        }
        return out;
    };
    const std::vector<std::string> a = lines(*before);
    const std::vector<std::string> b = lines(*after);
    ASSERT_EQ(a.size(), b.size());
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            EXPECT_EQ(b[i].find("<polyline points="), 0u) << b[i];
            // A trace would also begin with a polyline tag, but it has far too many points to fit
            // in 200 characters.
            EXPECT_LT(b[i].size(), 200u) << b[i];
            ++changed;
        }
    }
    EXPECT_EQ(changed, moved);

    // As the page gets it: the cursor lines lie apart over a picture that a
    // click leaves as it was; the overlay is a thin strip around them.
    const platform::Size size{480, 320};
    const auto layersBefore = platform::SvgRenderer::RenderLayers(before->Primitives(), size);
    const auto layersAfter = platform::SvgRenderer::RenderLayers(after->Primitives(), size);
    EXPECT_EQ(layersBefore.picture, layersAfter.picture);
    for (const auto* layers : {&layersBefore, &layersAfter}) {
        // The cursor lines of all nine traces lie on the same column, so the box around them is
        // one pixel wide. Its bottom is 41 below the plot because the lines end at 40 and the edge
        // of the box lies one past that.
        EXPECT_EQ(layers->overlayBox.Width(), 1);
        EXPECT_EQ(layers->overlayBox.top, plot.top);
        EXPECT_EQ(layers->overlayBox.bottom, plot.bottom + 41);
        EXPECT_LT(layers->overlay.size(), 20000u);
        // The overlay must stay below a twentieth of the picture, since it is the part that
        // changes with a cursor move.
        EXPECT_LT(layers->overlay.size() * 20, layers->picture.size());
    }
    EXPECT_NE(layersBefore.overlayBox, layersAfter.overlayBox);
    for (const Primitive& p : after->Primitives()) {
        if (p.kind == Kind::Polyline && p.points.size() == 2 && p.points[1].y == plot.bottom + 40) {
            EXPECT_TRUE(p.overlay);
            // Lines are written through the middle of their pixels, so a point at 100,8 appears as
            // 100.5,8.5. Each cursor line must be found in the overlay and be absent from the
            // picture, or a click would leave the old line standing there.
            const std::string line =
                platform::Format("<polyline points=\"%d.5,%d.5 %d.5,%d.5\"", p.points[0].x,
                                 p.points[0].y, p.points[1].x, p.points[1].y);
            EXPECT_NE(layersAfter.overlay.find(line), std::string::npos) << line;
            EXPECT_EQ(layersAfter.picture.find(line), std::string::npos) << line;
        } else {
            EXPECT_FALSE(p.overlay);
        }
    }
}

TEST(SessionGraphDrawing, TheXYViewHasItsTitleAndACursorRing) {
    GraphRig rig;
    SessionPoints s;
    for (int i = 0; i < 4; ++i) {
        const float f = static_cast<float>(i);
        s.Add(Point({380, 0, 18, 0, 1000, 25, 2, 200, 26, 5 + 3 * f, 200 + 40 * f}));
    }
    // Two recalculated records for four measured ones: cursor 1 has a partner and gets the green
    // ring as well, cursor 2 has none and gets the red one alone.
    s.AddRecalculated(Point({380, 0, 18, 0, 1000, 25, 2, 200, 26, 6, 210}));
    s.AddRecalculated(Point({380, 0, 18, 0, 1000, 25, 2, 200, 26, 9, 250}));
    rig.Show(s);
    rig.Press(Wnd::kModeButtonId);

    struct Case {
        int cursor;
        bool greenRing;
    };
    for (const Case& c : {Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.cursor);
        rig.graph.GetSlider().Drag(c.cursor);
        ASSERT_EQ(rig.graph.GetCursor(), c.cursor);
        const auto canvasPainted = Paint(rig);
        const platform::RecordingCanvas& canvas = *canvasPainted;
        const Primitive* title = canvas.FindText("Ci/Pn");
        ASSERT_NE(title, nullptr);
        const Rect plot = rig.graph.GetPlotRect();
        const int w = rig.parent.font.Width("Ci/Pn");
        // The title's box ends at the right edge of the plot and is 12 pixels wider than the text,
        // so its left edge follows from the font.
        EXPECT_TRUE(HasFrame(canvas, {plot.right - w - 12, 3, plot.right, 29}));
        EXPECT_TRUE(HasFrame(canvas, plot));

        std::vector<const Primitive*> rings;
        for (const Primitive& p : canvas.Primitives()) {
            // The pen width of 3 is what tells a ring from a marker, here and in the overlay check
            // below.
            if (p.kind == Kind::Ellipse && p.pen.width == 3) {
                rings.push_back(&p);
            }
        }
        ASSERT_EQ(rings.size(), c.greenRing ? 2u : 1u);
        EXPECT_EQ(rings[0]->pen.color, platform::Rgb(255, 0, 0));
        EXPECT_TRUE(rings[0]->brush.hollow);
        EXPECT_EQ(rings[0]->rect.Width(), 12);
        const std::vector<const Primitive*> points = Markers(canvas, 6, kBlack);
        ASSERT_EQ(points.size(), 4u);
        // Compares centres: a ring 12 pixels across has its centre 6 in from the corner, a marker
        // 6 across has it 3 in.
        EXPECT_EQ(rings[0]->rect.left + 6, points[static_cast<size_t>(c.cursor)]->rect.left + 3);
        EXPECT_EQ(rings[0]->rect.top + 6, points[static_cast<size_t>(c.cursor)]->rect.top + 3);
        if (c.greenRing) {
            EXPECT_EQ(rings[1]->pen.color, platform::Rgb(0, 255, 0));
            EXPECT_EQ(rings[1]->rect.Width(), 8);
        }
        // The rings move with the cursor: the page lays them over the points.
        for (const Primitive& p : canvas.Primitives()) {
            EXPECT_EQ(p.overlay, p.kind == Kind::Ellipse && p.pen.width == 3);
        }
    }
}

// The colour strips of the buttons: strips under the first column, beside
// the second; which depends on the view.
TEST(SessionGraphDrawing, ButtonSwatchesInBothViews) {
    GraphRig rig;
    SessionPoints s;
    s.Add(Point({380, -10, 18, 2, 1000, 25, 2, 200, 26, 9, 250}));
    rig.Show(s);
    rig.Press(Wnd::kFirstColumnId + 5);  // Tc off
    // Gives the colour of a button's strip, or nothing if the fill is missing, has another
    // rectangle or lacks its black frame. The rectangle is derived from the button: from 20 below
    // its top to 6 past its bottom, or from 29 right of its left edge to 6 past its right.
    auto strip = [&](const platform::RecordingCanvas& c, uint32_t id, bool below) {
        const Rect b = rig.graph.GetDlgItem(id)->GetWindowRect();
        const Rect r = below ? Rect{b.left, b.top + 20, b.right, b.bottom + 6}
                             : Rect{b.left + 29, b.top, b.right + 6, b.bottom};
        // Probes one pixel inside the corner, clear of the frame line.
        const Primitive* fill = c.FillAt({r.left + 1, r.top + 1});
        return fill && fill->rect == r && HasFrame(c, r) ? std::optional(fill->brush.color)
                                                         : std::nullopt;
    };
    const auto timePainted = Paint(rig);
    const platform::RecordingCanvas& time = *timePainted;
    EXPECT_EQ(strip(time, Wnd::kFirstColumnId + 4, true), Wnd::GetTraceColour(4));
    EXPECT_EQ(strip(time, Wnd::kFirstColumnId + 0, true), Wnd::GetTraceColour(0));
    EXPECT_EQ(strip(time, Wnd::kFirstColumnId + 5, true), std::nullopt) << "switched off";
    EXPECT_EQ(strip(time, Wnd::kFirstColumnId + 1, true), std::nullopt) << "no DC here";

    rig.Press(Wnd::kModeButtonId);
    const auto xyPainted = Paint(rig);
    const platform::RecordingCanvas& xy = *xyPainted;
    // The first column chooses the horizontal variable and the second the vertical one, here 9 and
    // 10. Both variables have a strip in both columns, coloured where the variable is chosen for
    // that axis and white where it belongs to the other. A variable on neither axis, such as 4,
    // has no strip.
    EXPECT_EQ(strip(xy, Wnd::kFirstColumnId + 9, true), Wnd::GetTraceColour(9));
    EXPECT_EQ(strip(xy, Wnd::kFirstColumnId + 10, true), kWhite);
    EXPECT_EQ(strip(xy, Wnd::kSecondColumnId + 10, false), Wnd::GetTraceColour(10));
    EXPECT_EQ(strip(xy, Wnd::kSecondColumnId + 9, false), kWhite);
    EXPECT_EQ(strip(xy, Wnd::kFirstColumnId + 4, true), std::nullopt);
    EXPECT_EQ(strip(xy, Wnd::kSecondColumnId + 4, false), std::nullopt);
}

TEST(SessionGraphDrawing, EveryTraceOffLeavesTheFrameLegendAndLabels) {
    GraphRig rig;
    SessionPoints s;
    s.Add(Point({380, -10, 18, 2, 1000}));
    s.Add(Point({381, -10, 18, 2, 1100}));
    rig.Show(s);
    ViewLimitRecord off;
    // Saving the limits first and changing only the enabled fields keeps the rest of the record as
    // the graph had it when it is loaded back.
    rig.graph.SaveLimits(off);
    for (ViewLimitRow& row : off.rows) {
        row.enabled = 0;
    }
    rig.graph.LoadLimits(&off);
    // With no trace enabled, the current trace still is a valid number, 0, and it supplies the
    // legend and the two scale labels counted below.
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 0);
    const auto canvasPainted = Paint(rig);
    const platform::RecordingCanvas& canvas = *canvasPainted;
    int markers = 0;
    for (const Primitive& p : canvas.Primitives()) {
        markers += p.kind == Kind::Ellipse ? 1 : 0;
        EXPECT_NE(p.pen.style, platform::PS_DOT) << "no trace drawn";
    }
    EXPECT_EQ(markers, 1) << "the legend's marker only";
    EXPECT_TRUE(HasFrame(canvas, rig.graph.GetPlotRect()));
    EXPECT_NE(canvas.FindText("2 records"), nullptr);
    EXPECT_EQ(canvas.Texts().size(), 3u) << "maximum, minimum, record line";
}

TEST(SessionGraphDrawing, PicturesOfBothViews) {
    // The graph has the same size as the saved pictures, so the drawing fills them.
    GraphRig rig({0, 0, 560, 360});
    SessionPoints s;
    AddLightResponse(s, 40, 30);
    rig.Show(s);
    rig.graph.SelectTrace(9);
    // Record 12 is among the 30 recalculated ones, so the cursor stands where both the measured
    // trace and the overlay are drawn.
    rig.graph.GetSlider().Drag(12);
    const platform::Size size{560, 360};
    const auto time = Paint(rig);
    platform::SvgRenderer::Save("session-graph-time-view.svg", time->Primitives(), size);
    // And as the page gets it: the picture and the cursor's overlay.
    const auto layers = platform::SvgRenderer::RenderLayers(time->Primitives(), size);
    // The pictures go to the working directory under fixed names, so a later run replaces them.
    // Their content is not compared here; the checks cover the chosen variables and the title.
    platform::WriteFileAtomically("session-graph-time-view.picture.svg", layers.picture);
    platform::WriteFileAtomically("session-graph-time-view.overlay.svg", layers.overlay);
    rig.Press(Wnd::kModeButtonId);
    // The mode button has to come first: in the time view a first-column button switches its trace
    // on or off, while in the XY view it chooses the horizontal variable. The title names the
    // vertical variable first, hence "Pn/PAR".
    rig.Press(Wnd::kFirstColumnId + 4);  // Pn against PAR
    rig.Press(Wnd::kSecondColumnId + 9);
    EXPECT_EQ(rig.graph.GetXVariable(), 4);
    EXPECT_EQ(rig.graph.GetYVariable(), 9);
    const auto xyPainted = Paint(rig);
    const platform::RecordingCanvas& xy = *xyPainted;
    EXPECT_NE(xy.FindText("Pn/PAR"), nullptr);
    platform::SvgRenderer::Save("session-graph-xy-view.svg", xy.Primitives(), size);
}

}  // namespace

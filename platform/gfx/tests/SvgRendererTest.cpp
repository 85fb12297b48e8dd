/*
 * Checks the SVG text written for recorded primitives, both as one picture and as a picture with
 * an overlay laid over it. Each test draws on a RecordingCanvas, renders its primitives and
 * searches the result for exact fragments, so a change in attribute order or number format fails
 * here even when the picture looks the same. Where several fragments are listed, each search
 * starts where the last one was found, which checks the drawing order too. The first tests cover
 * single shapes and the joining of like ones; the later ones cover what an overlay repeats, where
 * it lies and how its areas merge.
 */
#include "platform/gfx/SvgRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "platform/gfx/RecordingCanvas.h"

namespace platform {
namespace {

TEST(SvgRenderer, WritesEachKindPixelExact) {
    RecordingCanvas canvas;
    canvas.FillSolidRect({0, 0, 20, 10}, Rgb(255, 0, 0));
    // SVG centres a stroke on its path, so the outline runs through pixel centres: from 0.5 with a
    // width of 19, the one-pixel stroke covers exactly 0 to 20. Whole coordinates would spread it
    // over two pixels at half strength. The lines below are shifted by 0.5 for the same reason.
    canvas.FrameRect({0, 0, 20, 10}, Brush::Solid(0));
    canvas.SelectPen(Pen::Dashed(Rgb(0, 0, 255)));
    canvas.MoveTo(0, 5);
    canvas.LineTo(20, 5);
    canvas.SelectPen(Pen::Solid(2, 0));
    canvas.SelectBrush(Brush::Hollow());
    // An ellipse gets no half-pixel shift: the box {0, 0, 10, 6} gives the centre (5, 3) and the
    // radii 5 and 3.
    canvas.Ellipse({0, 0, 10, 6});
    canvas.SetTextColor(Rgb(0, 128, 0));
    canvas.SetBkColor(Rgb(255, 255, 255));
    // The byte 1 at the end is left out of the SVG, as XML 1.0 cannot hold it, but its advance
    // still counts in textLength: 4129 for the visible characters and 600 for this one make 4729,
    // and 4729 * 11 / 1000 = 52.
    canvas.DrawText("a<b & \"c\"\x01", Rect{0, 0, 100, 13}, DT_SINGLELINE | DT_NOPREFIX);

    const std::string svg = SvgRenderer::Render(canvas.Primitives(), {100, 20});
    const char* expected[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"20\" "
        "viewBox=\"0 0 100 20\">\n",
        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"#ff0000\"/>\n",
        "<rect x=\"0.5\" y=\"0.5\" width=\"19\" height=\"9\" fill=\"none\" stroke=\"#000000\" "
        "stroke-width=\"1\"/>\n",
        "<polyline points=\"0.5,5.5 20.5,5.5\" fill=\"none\" stroke=\"#0000ff\" "
        "stroke-width=\"1\" stroke-dasharray=\"6,2\"/>\n",
        "<ellipse cx=\"5\" cy=\"3\" rx=\"5\" ry=\"3\" fill=\"none\" stroke=\"#000000\" "
        "stroke-width=\"2\"/>\n",
        "<clipPath id=\"c1\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"13\"/></clipPath>\n",
        "<g clip-path=\"url(#c1)\"><rect x=\"0\" y=\"0\"",
        "fill=\"#ffffff\"/><text x=\"0\" y=\"11\" font-family=\"Liberation Sans, Sans Serif, "
        "sans-serif\" "
        "font-size=\"11px\" fill=\"#008000\" textLength=\"52\" "
        "lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">a&lt;b &amp; "
        "&quot;c&quot;</text></g>\n",
    };
    size_t at = 0;
    for (const char* part : expected) {
        SCOPED_TRACE(part);
        const size_t found = svg.find(part, at);
        ASSERT_NE(found, std::string::npos) << svg;
        // The next search starts at this match and not behind it, so a later fragment can never be
        // found before an earlier one.
        at = found;
    }
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// A trace drawn a segment at a time is one polyline; what is not one line
// (another pen, a dashed pen, a gap, another clip) stays apart.
TEST(SvgRenderer, JoinsTheSegmentsOfALineDrawnOnFromOneAnother) {
    RecordingCanvas canvas;
    canvas.SelectPen(Pen::Solid(3, Rgb(255, 0, 0)));
    canvas.MoveTo(0, 10);
    // Each LineTo is recorded as a segment of its own that starts where the last one ended; three
    // of them have to come out as one polyline with four points.
    for (const Point p : {Point{5, 12}, Point{10, 8}, Point{15, 9}}) {
        canvas.LineTo(p.x, p.y);
    }
    canvas.SelectPen(Pen::Solid(3, Rgb(0, 160, 0)));  // another colour
    // It goes on from (15, 9), so only the pen keeps it from joining the red trace. The point
    // 15.5,9.5 therefore appears in both polylines.
    canvas.LineTo(20, 9);
    canvas.MoveTo(30, 1);  // a gap
    canvas.LineTo(35, 2);
    canvas.SelectPen(Pen::Dashed(0));
    canvas.MoveTo(0, 20);
    canvas.LineTo(10, 20);
    canvas.LineTo(20, 20);

    const std::string svg = SvgRenderer::Render(canvas.Primitives(), {40, 30});
    // The round line join is written only for a polyline put together from segments; the single
    // green segment below has to end right after its stroke width.
    EXPECT_NE(svg.find("<polyline points=\"0.5,10.5 5.5,12.5 10.5,8.5 15.5,9.5\" fill=\"none\" "
                       "stroke=\"#ff0000\" stroke-width=\"3\" stroke-linejoin=\"round\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<polyline points=\"15.5,9.5 20.5,9.5\" fill=\"none\" stroke=\"#00a000\" "
                       "stroke-width=\"3\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("points=\"30.5,1.5 35.5,2.5\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("points=\"0.5,20.5 10.5,20.5\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("points=\"10.5,20.5 20.5,20.5\""), std::string::npos) << svg;
    size_t lines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1)) {
        ++lines;
    }
    // One joined red trace, the green segment, the one after the gap and the two dashed ones make
    // 5.
    EXPECT_EQ(lines, 5u);
}

// A trace's markers are one line with a marker at each vertex, drawn in
// their order; fills of one colour are one path. A single one stays itself,
// and so does what differs in size, look or clip.
TEST(SvgRenderer, MarkersOfOneLookAreOneLineAndFillsOfOneColourOnePath) {
    // Kept as a lambda so that the same shapes can be drawn on a second canvas after something
    // else, to compare the marker's name.
    const auto draw = [](RecordingCanvas& canvas) {
        canvas.SelectPen(Pen{PS_DOT, 1, Rgb(255, 0, 0)});
        canvas.SelectBrush(Brush::Solid(Rgb(255, 255, 255)));
        canvas.FillRect({7, 10, 13, 20}, Brush::Solid(Rgb(255, 255, 255)));
        // The two fills overlap. In one path both run the same way round, so under SVG's default
        // nonzero rule the shared part stays filled. "M7,10h6v10h-6z" is {7, 10, 13, 20} written
        // as a start, a width of 6 and a height of 10.
        canvas.FillRect({8, 12, 14, 22}, Brush::Solid(Rgb(255, 255, 255)));
        for (const Point p : {Point{10, 10}, Point{11, 20}, Point{12, 15}}) {
            // Boxes 6 wide around each point give the radius 3, and the points themselves become
            // the vertices of the marker line.
            canvas.Ellipse({p.x - 3, p.y - 3, p.x + 3, p.y + 3});
        }
        // This circle has the same pen and brush but the radius 2, and the next one has the same
        // size but another brush, so neither may join the markers.
        canvas.Ellipse({0, 0, 4, 4});
        canvas.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
        canvas.Ellipse({20, 20, 26, 26});
        canvas.FillSolidRect({0, 0, 5, 5}, Rgb(0, 0, 255));
    };
    RecordingCanvas canvas;
    draw(canvas);
    const std::string svg = SvgRenderer::Render(canvas.Primitives(), {40, 40});
    const char* expected[] = {
        "<path d=\"M7,10h6v10h-6zM8,12h6v10h-6z\" fill=\"#ffffff\"/>\n",
        "<marker id=\"m",
        "\" markerUnits=\"userSpaceOnUse\" markerWidth=\"1\" markerHeight=\"1\" "
        "overflow=\"visible\"><ellipse cx=\"0\" cy=\"0\" rx=\"3\" ry=\"3\" fill=\"#ffffff\" "
        "stroke=\"#ff0000\" stroke-width=\"1\" stroke-dasharray=\"1,1\"/></marker>\n",
        "<polyline fill=\"none\" stroke=\"none\" marker-start=\"url(#m",
        "points=\"10,10 11,20 12,15\"/>\n",
        "<ellipse cx=\"2\" cy=\"2\" rx=\"2\" ry=\"2\"",
        "<ellipse cx=\"23\" cy=\"23\" rx=\"3\" ry=\"3\" fill=\"#ff0000\"",
        "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"#0000ff\"/>\n",
    };
    size_t at = 0;
    for (const char* part : expected) {
        SCOPED_TRACE(part);
        const size_t found = svg.find(part, at);
        ASSERT_NE(found, std::string::npos) << svg;
        at = found;
    }
    // The marker's name stays with its look, whatever comes before it.
    RecordingCanvas other;
    // The extra line shifts the place of all that follows, so a name made from a running number or
    // a position would differ here.
    other.MoveTo(0, 0);
    other.LineTo(9, 9);
    draw(other);
    // Twenty characters from the start of the tag take in the opening quote and up to eight
    // characters of the name.
    const auto id = [](const std::string& s) { return s.substr(s.find("<marker id="), 20); };
    EXPECT_EQ(id(svg), id(SvgRenderer::Render(other.Primitives(), {40, 40})));
}

// A cursor over a picture that stays: the picture without it, and a small
// overlay that draws again, in the same order, everything in the cursor's
// reach, clipped to it; of a long line only the segments near it.
TEST(SvgRenderer, TheOverlayDrawsAgainWhatLiesInItsReach) {
    const auto draw = [](RecordingCanvas& canvas, bool cursor) {
        canvas.FillSolidRect({0, 0, 200, 50}, Rgb(255, 255, 255));
        std::vector<Point> trace;
        for (int x = 0; x < 200; x += 2) {
            // The trace has a point at each even x from 0 to 198, which lets the checks below name
            // single vertices by their x.
            trace.push_back({x, 20 + (x / 2) % 7});
        }
        canvas.SelectPen(Pen::Solid(1, Rgb(0, 0, 255)));
        canvas.Polyline(trace);
        if (cursor) {
            // The cursor is drawn between the trace and the frame, so the overlay has to repeat
            // the trace below it and the frame above it to show the same pixels.
            canvas.SetOverlay(true);
            canvas.SelectPen(Pen::Solid(1, Rgb(255, 0, 0)));
            canvas.MoveTo(40, 5);
            canvas.LineTo(40, 45);
            canvas.SetOverlay(false);
        }
        canvas.FrameRect({30, 0, 200, 50}, Brush::Solid(0));
        canvas.FillSolidRect({150, 0, 160, 50}, Rgb(0, 255, 0));  // out of reach
    };
    RecordingCanvas with;
    draw(with, true);
    RecordingCanvas without;
    draw(without, false);
    const Size size{200, 50};
    const SvgRenderer::Layers layers = SvgRenderer::RenderLayers(with.Primitives(), size);
    EXPECT_EQ(layers.picture, SvgRenderer::Render(without.Primitives(), size));
    // The line's end pixel counts as well: a pen of one pixel from (40, 5) to (40, 45) covers one
    // column and 41 rows, hence right 41 and bottom 46.
    EXPECT_EQ(layers.overlayBox, (Rect{40, 5, 41, 46}));

    // The viewBox starts at 40 5, so the repeated shapes keep the coordinates of the whole
    // picture. Of the trace, only the vertices from x 34 to 46 are left around the column at 40.
    // The frame is repeated because its box covers the column, though its outline does not touch
    // it.
    const char* expected[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"41\" "
        "viewBox=\"40 5 1 41\">\n",
        "<clipPath id=\"c1\"><rect x=\"40\" y=\"5\" width=\"1\" height=\"41\"/></clipPath>\n",
        "<g clip-path=\"url(#c1)\">\n",
        "<rect x=\"0\" y=\"0\" width=\"200\" height=\"50\" fill=\"#ffffff\"/>\n",
        "<polyline points=\"34.5,",
        " 46.5,",
        "\" fill=\"none\" stroke=\"#0000ff\"",
        "<polyline points=\"40.5,5.5 40.5,45.5\" fill=\"none\" stroke=\"#ff0000\"",
        "<rect x=\"30.5\" y=\"0.5\" width=\"169\" height=\"49\" fill=\"none\" "
        "stroke=\"#000000\"",
        "</g>\n</svg>\n",
    };
    size_t at = 0;
    for (const char* part : expected) {
        SCOPED_TRACE(part);
        const size_t found = layers.overlay.find(part, at);
        ASSERT_NE(found, std::string::npos) << layers.overlay;
        at = found;
    }
    EXPECT_EQ(layers.overlay.find(" 32.5,"), std::string::npos) << "segments out of reach";
    EXPECT_EQ(layers.overlay.find(" 48.5,"), std::string::npos) << "segments out of reach";
    EXPECT_EQ(layers.overlay.find("#00ff00"), std::string::npos) << "a fill out of reach";

    // Nothing drawn as overlay: one picture, as ever.
    const SvgRenderer::Layers plain = SvgRenderer::RenderLayers(without.Primitives(), size);
    EXPECT_EQ(plain.picture, SvgRenderer::Render(without.Primitives(), size));
    EXPECT_TRUE(plain.overlay.empty());
}

// A piece of a dotted or dashed line goes on with the pattern of the whole
// line where it starts.
TEST(SvgRenderer, APieceOfADottedLineKeepsThePatternsPlace) {
    struct Case {
        Pen pen;
        double period;
    };
    // The periods are the sums of the dash patterns, 1 + 1 for the dotted pen and 6 + 2 for the
    // dashed one.
    for (const Case& c : {Case{Pen{PS_DOT, 1, 0}, 2.0}, Case{Pen::Dashed(0), 8.0}}) {
        SCOPED_TRACE(c.period);
        RecordingCanvas canvas;
        canvas.FillSolidRect({0, 0, 300, 50}, Rgb(255, 255, 255));
        std::vector<Point> line;
        for (int i = 0; i <= 40; ++i) {
            // Neighbouring points lie 7 across and 3 up or down from each other, so each segment
            // is hypot(7, 3) = 7.6158 long. As that is no multiple of either period, a piece that
            // began its pattern afresh would show a wrong offset.
            line.push_back({7 * i, 10 + (i % 2) * 3});
        }
        canvas.SelectPen(c.pen);
        canvas.Polyline(line);
        canvas.SetOverlay(true);
        canvas.SelectPen(Pen::Solid(1, 0));
        canvas.MoveTo(150, 0);
        canvas.LineTo(150, 40);
        const SvgRenderer::Layers layers =
            SvgRenderer::RenderLayers(canvas.Primitives(), {300, 50});
        // The dotted or dashed line was drawn before the cursor, so the first polyline in the
        // overlay is its piece.
        const size_t piece = layers.overlay.find("<polyline points=\"");
        ASSERT_NE(piece, std::string::npos) << layers.overlay;
        // The 18 skips the text searched for, up to the first x. stoi stops at the point of "N.5",
        // and since the points lie 7 apart, N / 7 is the index of the vertex where the piece
        // starts.
        const int first = std::stoi(layers.overlay.substr(piece + 18)) / 7;
        // An index above 0 proves that the line was really cut. One below 20 keeps the start to
        // the left of the cursor, which crosses the segment from vertex 21 to 22 at x 150.
        ASSERT_GT(first, 0);
        ASSERT_LT(first, 20);
        double length = 0;
        for (int i = 0; i < first; ++i) {
            length += std::hypot(7.0, 3.0);
        }
        // The offset is the length of the line before the piece, less the whole periods in it. A
        // piece starting at vertex 10 would have 76.1577 before it, which leaves 4.1577 for the
        // period 8 and 0.1577 for the period 2.
        const std::string offset =
            Format("stroke-dashoffset=\"%.4f\"", std::fmod(length, c.period));
        EXPECT_NE(layers.overlay.find(offset, piece), std::string::npos) << layers.overlay;
    }
}

// Areas of the overlay that meet become one, so that no pixel is drawn twice;
// areas apart stay apart, and the overlay's box holds them all.
TEST(SvgRenderer, OverlayAreasThatMeetBecomeOne) {
    struct Case {
        Point second;
        int clips;
        Rect box;
    };
    // A circle of radius 5 with a pen 3 wide reaches 2 pixels beyond its box, so the first area is
    // {5, 5, 19, 19}. A circle around (30, 20) takes {23, 13, 37, 27}, clear of the first; one
    // around (18, 12) takes {11, 5, 25, 19}, which overlaps it, and the two merge into {5, 5, 25,
    // 19}.
    const Case cases[] = {
        {{30, 20}, 2, {5, 5, 37, 27}},
        {{18, 12}, 1, {5, 5, 25, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clips);
        RecordingCanvas canvas;
        canvas.FillSolidRect({0, 0, 60, 60}, Rgb(255, 255, 255));
        canvas.SetOverlay(true);
        canvas.SelectPen(Pen::Solid(3, Rgb(255, 0, 0)));
        canvas.SelectBrush(Brush::Hollow());
        for (const Point p : {Point{12, 12}, c.second}) {
            canvas.Ellipse({p.x - 5, p.y - 5, p.x + 5, p.y + 5});
        }
        const SvgRenderer::Layers layers = SvgRenderer::RenderLayers(canvas.Primitives(), {60, 60});
        EXPECT_EQ(layers.overlayBox, c.box);
        int clips = 0;
        // Each area of the overlay has one clipPath, so counting the tags counts the areas. The
        // step by one moves past the tag just found; without it the search would stay there for
        // ever.
        for (size_t at = 0; (at = layers.overlay.find("<clipPath", at)) != std::string::npos;
             ++at) {
            ++clips;
        }
        EXPECT_EQ(clips, c.clips) << layers.overlay;
    }
}

}  // namespace
}  // namespace platform

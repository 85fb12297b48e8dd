#include "platform/gfx/Canvas.h"

#include <gtest/gtest.h>

#include "platform/gfx/OffscreenSurface.h"
#include "platform/gfx/RecordingCanvas.h"

namespace platform {
namespace {

using Kind = Primitive::Kind;

TEST(Canvas, DrawTextPlacesTextByItsFlags) {
    // Font 11 px: a line is 13 high; "OK" is (778 + 667) * 11 / 1000 = 16 wide.
    struct Case {
        unsigned flags;
        Point origin;
    };
    // With text of 16 x 13, centring gives 10 + (100 - 16) / 2 = 52 and 20 + (40 - 13) / 2 = 33,
    // the half pixel dropped. Right and bottom give 110 - 16 = 94 and 60 - 13 = 47.
    const Rect box{10, 20, 110, 60};  // 100 x 40
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, {10, 20}},
        {DT_CENTER | DT_SINGLELINE, {52, 20}},
        {DT_RIGHT | DT_SINGLELINE, {94, 20}},
        {DT_LEFT | DT_VCENTER | DT_SINGLELINE, {10, 33}},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {52, 33}},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, {94, 47}},
        {DT_VCENTER, {10, 20}},  // centring needs a single line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        RecordingCanvas canvas;
        EXPECT_EQ(canvas.DrawText("OK", box, c.flags), 13);
        ASSERT_EQ(canvas.Primitives().size(), 1u);
        const Primitive& p = canvas.Primitives()[0];
        EXPECT_EQ(p.kind, Kind::Text);
        EXPECT_EQ(p.rect.TopLeft(), c.origin);
        EXPECT_EQ(p.rect.Width(), 16);
        ASSERT_TRUE(p.clip.has_value());
        EXPECT_EQ(*p.clip, box);
    }
}

TEST(Canvas, DrawTextLinesPrefixesAndCalcRect) {
    RecordingCanvas canvas;
    // A single & is a prefix mark and vanishes, while && stands for one & in the text. "\r\n"
    // counts as one line end, so the second line starts at 13 and not at 26.
    canvas.DrawText("&Save Log\r\nA&&B", Rect{0, 0, 200, 100}, DT_LEFT);
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"Save Log", "A&B"}));
    EXPECT_EQ(canvas.Primitives()[1].rect.top, 13);

    canvas.Clear();
    canvas.DrawText("one two three", Rect{0, 0, 40, 100}, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"one two", "three"}));
    EXPECT_FALSE(canvas.Primitives()[0].clip.has_value());

    // The rectangle starts empty, and measuring moves only its right and bottom: 5 + 16 = 21 and 5
    // + 2 * 13 = 31. The return value is the height alone, 26.
    Rect calc{5, 5, 5, 5};
    EXPECT_EQ(canvas.DrawText("UU\nU", calc, DT_CALCRECT), 26);
    EXPECT_EQ(calc, (Rect{5, 5, 21, 31}));  // "UU": 2 * 722 * 11 / 1000 = 16
    EXPECT_EQ(canvas.Primitives().size(), 2u);  // measuring draws nothing
}

TEST(Canvas, TextCarriesColoursAndBackgroundMode) {
    RecordingCanvas canvas;
    canvas.SetTextColor(Rgb(255, 0, 0));
    canvas.FillSolidRect({0, 0, 10, 10}, Rgb(0, 255, 0));  // leaves the background set
    canvas.TextOut(3, 4, "A");
    canvas.SetBkMode(TRANSPARENT);
    // The point now names the right end of the baseline. "AB" is 2 * 667 * 11 / 1000 = 14.7, so 15
    // wide, and the ascent is 11, which puts the top left corner at (35, 39).
    canvas.SetTextAlign(TA_RIGHT | TA_BASELINE);
    canvas.TextOut(50, 50, "AB");
    const auto& ps = canvas.Primitives();
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_TRUE(ps[0].IsFill());
    EXPECT_EQ(ps[1].textColor, Rgb(255, 0, 0));
    EXPECT_EQ(ps[1].bkColor, Rgb(0, 255, 0));
    EXPECT_TRUE(ps[1].opaque);
    EXPECT_EQ(ps[1].rect, (Rect{3, 4, 10, 17}));
    EXPECT_FALSE(ps[2].opaque);
    EXPECT_EQ(ps[2].rect.TopLeft(), (Point{50 - 15, 50 - 11}));
}

TEST(Canvas, StateSaveRestoreViewportAndClip) {
    RecordingCanvas canvas;
    const int saved = canvas.Save();
    canvas.SelectPen(Pen::Solid(3, Rgb(1, 2, 3)));
    canvas.SetViewportOrg({100, 10});
    canvas.IntersectClipRect({0, 0, 50, 20});
    canvas.IntersectClipRect({10, 5, 80, 80});
    // The clip box is given in logical coordinates, but a primitive holds device ones. With the
    // origin at (100, 10), {10, 5, 50, 20} is recorded as {110, 15, 150, 30}, and the line's
    // points move by the same amount. The current position stays logical.
    EXPECT_EQ(canvas.GetClipBox(), (Rect{10, 5, 50, 20}));
    canvas.MoveTo(0, 0);
    canvas.LineTo(20, 10);
    canvas.Rectangle({60, 30, 70, 40});  // wholly outside the clip: dropped
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    const Primitive& line = canvas.Primitives()[0];
    EXPECT_EQ(line.kind, Kind::Polyline);
    EXPECT_EQ(line.points, (std::vector<Point>{{100, 10}, {120, 20}}));
    EXPECT_EQ(line.pen.width, 3);
    EXPECT_EQ(*line.clip, (Rect{110, 15, 150, 30}));
    EXPECT_EQ(canvas.GetCurrentPosition(), (Point{20, 10}));

    EXPECT_TRUE(canvas.Restore(saved));
    EXPECT_EQ(canvas.GetViewportOrg(), (Point{0, 0}));
    EXPECT_FALSE(canvas.GetClipBox().has_value());
    EXPECT_EQ(canvas.GetPen(), Pen::Solid(1, 0));
    // The first Restore used up the saved state, so the same number is refused the second time.
    EXPECT_FALSE(canvas.Restore(saved));
}

TEST(Canvas, PensAndShapes) {
    RecordingCanvas canvas;
    struct Case {
        Pen pen;
        int width;
    };
    // A width of 0 still draws one pixel, and the dashed pen that asks for 4 counts as one pixel
    // wide.
    const Case pens[] = {{Pen::Solid(0, 0), 1}, {Pen::Solid(1, 0), 1}, {Pen::Solid(3, 0), 3},
                         {Pen::Solid(5, 0), 5}, {Pen::Dashed(0), 1},   {{PS_DASH, 4, 0}, 1}};
    for (const Case& c : pens) {
        EXPECT_EQ(c.pen.EffectiveWidth(), c.width);
    }
    canvas.SelectPen(Pen::Null());
    canvas.LineTo(5, 5);  // a null pen draws no line
    EXPECT_TRUE(canvas.Primitives().empty());

    canvas.SelectPen(Pen::Dashed(Rgb(0, 0, 255)));
    canvas.SelectBrush(Brush::SysColor(COLOR_BTNFACE));
    // The corners come in reverse order and are put right before recording, so the primitive holds
    // {0, 0, 10, 10}.
    canvas.Ellipse({10, 10, 0, 0});
    const Point tri[] = {{0, 0}, {10, 0}, {5, 8}};
    canvas.Polygon(tri, WINDING);
    canvas.FrameRect({0, 0, 4, 4}, Brush::Solid(0));
    canvas.FillRect({0, 0, 4, 4}, Brush::Hollow());  // fills nothing
    const auto& ps = canvas.Primitives();
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(ps[0].kind, Kind::Ellipse);
    EXPECT_EQ(ps[0].rect, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(ps[0].brush.color, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ps[1].kind, Kind::Polygon);
    EXPECT_EQ(ps[1].fillMode, WINDING);
    // FrameRect is recorded as an outline: the brush's colour goes into a pen one pixel wide, and
    // the primitive's own brush is hollow.
    EXPECT_EQ(ps[2].pen, Pen::Solid(1, 0));
    EXPECT_TRUE(ps[2].brush.hollow);
}

TEST(Canvas, EdgesAndFocusRect) {
    RecordingCanvas canvas;
    Rect r{0, 0, 10, 10};
    // A sunken edge is two borders of one pixel each, so BF_ADJUST brings each side of r in by 2.
    // Entry 0 is the left side of the outer border and entry 4 that of the inner one, which lies
    // one pixel further in.
    canvas.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, (Rect{2, 2, 8, 8}));
    // Outer then inner border, four sides each.
    ASSERT_EQ(canvas.Primitives().size(), 8u);
    EXPECT_EQ(canvas.Primitives()[0].brush.color, GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.Primitives()[0].rect, (Rect{0, 0, 1, 10}));
    EXPECT_EQ(canvas.Primitives()[4].brush.color, GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.Primitives()[4].rect, (Rect{1, 1, 2, 9}));

    canvas.Clear();
    canvas.Draw3dRect({0, 0, 5, 5}, Rgb(255, 255, 255), Rgb(0, 0, 0));
    ASSERT_EQ(canvas.Primitives().size(), 4u);
    // The second colour belongs to the right and bottom sides. {4, 4} is the last pixel inside,
    // since right and bottom 5 lie outside the rectangle.
    EXPECT_EQ(canvas.FillAt({4, 4})->brush.color, Rgb(0, 0, 0));
    EXPECT_EQ(canvas.FillAt({0, 0})->brush.color, Rgb(255, 255, 255));

    canvas.Clear();
    canvas.DrawFocusRect({1, 1, 9, 9});
    EXPECT_EQ(canvas.Primitives()[0].kind, Kind::FocusRect);
}

TEST(Canvas, RegionsFillAndHitTest) {
    Region diamond = Region::FromPolygon({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    EXPECT_TRUE(diamond.Contains({5, 5}));
    EXPECT_FALSE(diamond.Contains({0, 0}));
    Region both = Region::FromRect({20, 20, 30, 30});
    both.Combine(diamond);
    EXPECT_TRUE(both.Contains({20, 20}));
    EXPECT_FALSE(both.Contains({30, 30}));  // right and bottom lie outside
    // The bounds span both parts, from the diamond's 0 to the rectangle's 30, though the space
    // between them belongs to neither.
    EXPECT_EQ(both.Bounds(), (Rect{0, 0, 30, 30}));
    EXPECT_TRUE(Region::FromRect({5, 5, 5, 9}).IsEmpty());

    RecordingCanvas canvas;
    canvas.FillRgn(both, Brush::Solid(Rgb(9, 9, 9)));
    canvas.FrameRgn(diamond, Brush::Solid(0));
    // FillRgn records each of the region's two parts without an outline, and FrameRgn adds one
    // hollow outline: 2 + 1 = 3.
    ASSERT_EQ(canvas.Primitives().size(), 3u);
    EXPECT_TRUE(canvas.Primitives()[0].pen.IsNull());
    EXPECT_EQ(canvas.Primitives()[2].pen.width, 1);
    EXPECT_TRUE(canvas.Primitives()[2].brush.hollow);
}

TEST(Canvas, OffscreenSurfaceKeepsContentAndIsCopiedClipped) {
    OffscreenSurface surface({40, 20});
    surface.FillSolidRect({0, 0, 40, 20}, Rgb(1, 1, 1));
    surface.TextOut(2, 2, "Hi");
    surface.FillSolidRect({30, 0, 60, 20}, Rgb(2, 2, 2));  // partly off the bitmap

    RecordingCanvas window;
    for (int paint = 0; paint < 2; ++paint) {  // the same content at every paint
        window.Clear();
        window.SetViewportOrg({5, 5});
        // The block's corner lands at 10 + 5 = 15, so the text at 2 goes to 17 and the fill {30,
        // 0, 60, 20} to {45, 15, 75, 35}. That fill keeps its full size; only the clip {15, 15,
        // 55, 35} stops it at the block's edge.
        window.BitBlt(10, 10, 40, 20, surface, 0, 0);
        ASSERT_EQ(window.Primitives().size(), 3u);
        EXPECT_EQ(window.FindText("Hi")->rect.TopLeft(), (Point{17, 17}));
        const Primitive& spill = window.Primitives()[2];
        EXPECT_EQ(spill.rect, (Rect{45, 15, 75, 35}));
        EXPECT_EQ(*spill.clip, (Rect{15, 15, 55, 35}));
    }
    // A part of the surface only.
    window.Clear();
    window.SetViewportOrg({0, 0});
    // Surface point (30, 10) maps to (0, 0). Both fills reach into this block of 10 x 10, while
    // "Hi" starts at x 2 and ends well before 30.
    window.BitBlt(0, 0, 10, 10, surface, 30, 10);
    ASSERT_EQ(window.Primitives().size(), 2u);  // the text lies outside the block
    EXPECT_EQ(*window.Primitives()[0].clip, (Rect{0, 0, 10, 10}));

    // A new size drops what was recorded, so the owner has to draw the surface again.
    surface.Resize({10, 10});
    EXPECT_TRUE(surface.Primitives().empty());
}

}  // namespace
}  // namespace platform

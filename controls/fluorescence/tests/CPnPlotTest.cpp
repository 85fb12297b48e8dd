// The Pn plot: its points up to the capacity, its axes from the definition
// and where points beyond an axis are drawn.
#include "controls/fluorescence/CPnPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/fluorescence/FluorAxisScale.h"
#include "lib/settings/CKflFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace {

using platform::Primitive;

// Members are built in the order written: the loop needs the clock, the ui needs the loop and the
// host, and the window needs the ui. Moving one above what it is built from would use an object
// that does not exist yet.
struct PnPlotTest : ::testing::Test {
    platform::ManualClock clock{0};
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window window{ui, "plot"};
    CPnPlot plot;

    static KflDefinition Options(int plotType, int pnMin, int pnMax, float phiMin, float phiMax,
                                 int etrMin = 0, int etrMax = 100) {
        KflDefinition d;
        d.DataPlotType = plotType;
        d.PnMin = pnMin;
        d.PnMax = pnMax;
        d.PhiPsiiMin = phiMin;
        d.PhiPsiiMax = phiMax;
        d.EtrMin = etrMin;
        d.EtrMax = etrMax;
        return d;
    }
    std::vector<std::string> Texts() const { return plot.Image().Texts(); }
    // Grid lines are told from other strokes by their pen colour, so the count depends on the plot
    // drawing its grid with kGrid.
    int GridLines() const {
        const auto& all = plot.Image().Primitives();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Primitive& p) {
            return p.kind == Primitive::Kind::Polyline && p.pen.color == fluoraxis::kGrid;
        }));
    }
};

TEST_F(PnPlotTest, AFullPlotDropsItsTenOldestPoints) {
    // Pn doubles as the index, so the values show afterwards which points were dropped.
    for (int i = 0; i < CPnPlot::kCapacity; ++i) {
        ASSERT_EQ(plot.AddPoint(static_cast<float>(i), 0.5f, 50.0f, 0), 1);
    }
    EXPECT_EQ(plot.GetCount(), 1000);
    plot.Draw(window, {0, 0, 400, 300});
    EXPECT_EQ(plot.GetPointsDrawn(), 1000);

    ASSERT_EQ(plot.AddPoint(1000.0f, 0.5f, 50.0f, 3), 1);
    // The point that finds the plot full first pushes out ten: 1000 - 10 + 1 = 991. The others
    // move down by ten, so index 0 now holds Pn 10 and the new point sits last, at 990.
    EXPECT_EQ(plot.GetCount(), 991);
    EXPECT_EQ(plot.GetPoint(0).pn, 10.0f);
    EXPECT_EQ(plot.GetPoint(989).pn, 999.0f);
    EXPECT_EQ(plot.GetPoint(990).pn, 1000.0f);
    EXPECT_EQ(plot.GetPoint(990).status, 3);
    // The drawing starts again with the points that are left.
    EXPECT_FALSE(plot.HasImage());
    EXPECT_EQ(plot.GetPointsDrawn(), 0);

    plot.FreePoints();
    EXPECT_EQ(plot.GetCount(), 0);
}

TEST_F(PnPlotTest, TheDefinitionChoosesTheAxes) {
    const struct {
        const char* name;
        KflDefinition options;
        int axis;
        const char* title;
        const char* other;
        std::vector<std::string> endLabels;
    } cases[] = {
        {"phiPSII",
         Options(0, -20, 40, 0.0f, 0.8f),
         0,
         "Pn/PSII",
         "Pn/ETR",
         {"0.00", "0.80", "40", "-20"}},
        {"ETR",
         Options(1, 0, 30, 0.0f, 0.8f, 10, 250),
         1,
         "Pn/ETR",
         "Pn/PSII",
         {"10", "250", "30", "0"}},
        {"an unknown choice plots phiPSII",
         Options(7, 0, 30, 0.1f, 0.7f),
         0,
         "Pn/PSII",
         "Pn/ETR",
         {"0.10", "0.70"}},
        // Equal ends would divide by zero: the axis keeps its default range.
        {"equal Pn ends", Options(0, 5, 5, 0.0f, 0.85f), 0, "Pn/PSII", "Pn/ETR", {"100", "-100"}},
        {"equal phiPSII ends",
         Options(0, 0, 30, 0.5f, 0.5f),
         0,
         "Pn/PSII",
         "Pn/ETR",
         {"0.00", "0.85"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plot is reused for all rows, so the new end labels can show up only if changed
        // options make Draw lay out the axes again instead of keeping the image.
        plot.SetOptions(c.options);
        EXPECT_EQ(plot.GetAxisChoice(), c.axis);
        EXPECT_EQ(plot.Title(0), c.title);
        EXPECT_EQ(plot.Title(1), c.other);
        plot.Draw(window, {0, 0, 400, 300});
        const std::vector<std::string> texts = Texts();
        // A plot of this size may also carry labels between the ends, so the row's labels are
        // looked for anywhere in the drawing instead of comparing the whole list.
        for (const std::string& label : c.endLabels) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end())
                << label << " in " << ::testing::PrintToString(texts);
        }
    }
}

TEST_F(PnPlotTest, EqualPnEndsPlaceAPointWithinThePlot) {
    plot.SetOptions(Options(0, 5, 5, 0.0f, 1.0f));
    plot.AddPoint(0.0f, 0.5f, 0.0f, 0);
    plot.Draw(window, {0, 0, 400, 300});
    const platform::Rect& r = plot.GetPlotRect();
    const platform::Point p = plot.PlacePoint(plot.GetPoint(0));
    // Pn 0 in -100 to 100: the middle.
    EXPECT_NEAR(p.y, (r.top + r.bottom) / 2, 1);
    EXPECT_NEAR(p.x, (r.left + r.right) / 2, 1);
}

TEST_F(PnPlotTest, PointsBeyondAnAxisStayAtItsEdge) {
    plot.SetOptions(Options(0, 0, 100, 0.0f, 1.0f));
    plot.Draw(window, {0, 0, 400, 300});
    // A copy, because the plot is drawn again further down while these edges are still needed.
    const platform::Rect r = plot.GetPlotRect();
    // Values are held at the ends of the axis. Otherwise Pn 250 on a range of 0 to 100 would land
    // one and a half heights above the top edge, and phiPSII 1.6 on 0 to 1 would land 0.6 of the
    // width past the right one. The coordinate on the other axis is not affected. As y grows
    // downwards, the minimum of Pn lies at the bottom.
    const struct {
        const char* name;
        PnPoint point;
        platform::Point at;
    } cases[] = {
        {"inside", {50.0f, 0.5f, 0.0f, 0}, {r.left + r.Width() / 2, r.bottom - r.Height() / 2}},
        {"Pn below the minimum", {-30.0f, 0.5f, 0.0f, 0}, {r.left + r.Width() / 2, r.bottom}},
        {"Pn above the maximum", {250.0f, 0.5f, 0.0f, 0}, {r.left + r.Width() / 2, r.top}},
        {"phiPSII below", {50.0f, -0.4f, 0.0f, 0}, {r.left, r.bottom - r.Height() / 2}},
        {"phiPSII above", {50.0f, 1.6f, 0.0f, 0}, {r.right, r.bottom - r.Height() / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Point p = plot.PlacePoint(c.point);
        EXPECT_NEAR(p.x, c.at.x, 1);
        EXPECT_NEAR(p.y, c.at.y, 1);
    }
    // Drawn as red squares at those places.
    plot.AddPoint(-30.0f, 0.5f, 0.0f, 0);
    plot.Draw(window, {0, 0, 400, 300});
    // Points are drawn after the axes, so the last primitive is the mark. It is 6 wide and centred
    // on its place, hence top + 3 falls on the bottom edge and the lower half hangs over the axis.
    const Primitive& mark = plot.Image().Primitives().back();
    EXPECT_EQ(mark.kind, Primitive::Kind::Rectangle);
    EXPECT_EQ(mark.rect.Width(), 6);
    EXPECT_EQ(mark.rect.top + 3, r.bottom);
}

TEST_F(PnPlotTest, ATinyPlotShowsOnlyItsEndLabelsAndOneMiddleLine) {
    plot.SetOptions(Options(0, 0, 100, 0.0f, 0.85f));
    plot.Draw(window, {0, 0, 100, 50});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0.00", "0.85", "100", "0"}));
    // One line halfway along each of the two axes.
    EXPECT_EQ(GridLines(), 2);
    // A larger plot has labels between its ends.
    plot.Draw(window, {0, 0, 600, 400});
    // No point was added and no option changed, so the new size alone must cause the axes to be
    // laid out again.
    EXPECT_GT(Texts().size(), 4u);
    EXPECT_GT(GridLines(), 2);
}

TEST_F(PnPlotTest, OnlyNewPointsAreDrawnOntoTheCachedImage) {
    plot.Draw(window, {0, 0, 300, 200});
    const size_t axes = plot.Image().Primitives().size();
    plot.AddPoint(10.0f, 0.3f, 20.0f, 0);
    plot.AddPoint(20.0f, 0.4f, 30.0f, 0);
    plot.Draw(window, {0, 0, 300, 200});
    plot.Draw(window, {0, 0, 300, 200});
    // A point is one primitive. The first draw after adding puts down two, and the next finds
    // nothing new; drawing the points again would give axes + 4.
    EXPECT_EQ(plot.Image().Primitives().size(), axes + 2);
    // Toggling the axis draws afresh.
    plot.ToggleAxis();
    EXPECT_EQ(plot.Title(0), "Pn/ETR");
    EXPECT_FALSE(plot.HasImage());
}

}  // namespace

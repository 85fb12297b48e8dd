// The live fluorescence trace: its buffer by mode, the block average, the
// pre-trace copy, and the chart drawn incrementally with its labels.
#include "controls/fluorescence/CFluorTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/fluorescence/results/CFluorTraceSet.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace {

using platform::Primitive;

constexpr uint16_t kMarker = CFluorTrace::kMarker;

// A window to draw for, and the trace with a buffer of the mode.
struct TraceTest : ::testing::Test {
    platform::ManualClock clock{0};
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window window{ui, "trace"};
    CFluorTrace trace;
    const platform::Rect chart{0, 0, 600, 200};

    // Samples first .. first + n - 1, unmarked.
    void AppendRamp(int first, int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(trace.Append(static_cast<uint16_t>(first + i), 100, 100), 1);
        }
    }
    int Count(const std::string& text) const {
        const std::vector<std::string> texts = trace.Image().Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    const Primitive* LastPolyline() const {
        const auto& all = trace.Image().Primitives();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->kind == Primitive::Kind::Polyline && it->pen.color == 0) {
                return &*it;
            }
        }
        return nullptr;
    }
};

TEST_F(TraceTest, AFullBufferDropsTheOldestMinuteAndTheTimeLabelsMoveOn) {
    ASSERT_EQ(trace.Init(0, 4000, 0, 1), 1);
    AppendRamp(1, 1200);
    trace.Draw(window, chart);
    EXPECT_EQ(Count("0:00"), 1);
    EXPECT_EQ(Count("0:02"), 1);
    ASSERT_TRUE(trace.HasImage());

    AppendRamp(1201, 1);
    EXPECT_EQ(trace.GetCount(), 601);
    EXPECT_EQ(trace.GetItem(0).word, 601);
    EXPECT_EQ(trace.GetItem(600).word, 1201);
    EXPECT_EQ(trace.GetOriginMinutes(), 1);
    EXPECT_FALSE(trace.HasImage()) << "the shifted chart is drawn afresh";
    trace.Draw(window, chart);
    EXPECT_EQ(Count("0:00"), 0);
    EXPECT_EQ(Count("0:01"), 1);
    EXPECT_EQ(Count("0:03"), 1);
}

TEST_F(TraceTest, ASmallerModeKeepsWholeMinutesOfTheNewestSamples) {
    const struct {
        int held;
        int kept;
        int minutesOn;
    } cases[] = {{2400, 1200, 2}, {1300, 700, 1}, {1200, 1200, 0}, {900, 900, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        ASSERT_EQ(trace.Init(2, 4000, 0, 1), 1);
        AppendRamp(1, c.held);
        ASSERT_EQ(trace.SetDisplay(0, 3000, 100, 0), 1);
        EXPECT_EQ(trace.GetCount(), c.kept);
        EXPECT_EQ(trace.GetCapacity(), 1200);
        EXPECT_EQ(trace.GetOriginMinutes(), c.minutesOn);
        EXPECT_EQ(trace.GetItem(c.kept - 1).word, c.held) << "the newest sample stays";
        EXPECT_EQ(trace.GetItem(0).word, c.held - c.kept + 1);
        EXPECT_EQ(trace.GetTopValue(), 3000);
        EXPECT_EQ(trace.GetBottomValue(), 100);
        EXPECT_EQ(trace.GetShowAverage(), 0);
        EXPECT_EQ(trace.GetDrawPosition(), -1);
    }
    // A mode outside 0 to 2 changes nothing.
    EXPECT_EQ(trace.SetDisplay(3, 10, 0, 1), 0);
    EXPECT_EQ(trace.GetMode(), 0);
    EXPECT_EQ(trace.GetTopValue(), 3000);
}

TEST_F(TraceTest, TheBlockAverageFirstChangesWithTheSeventeenthSample) {
    // Samples 1 to 16 average 8 (136 / 16); the marker bit is not counted.
    for (int i = 1; i <= 16; ++i) {
        trace.Append(static_cast<uint16_t>(i | (i == 5 ? kMarker : 0)), 2, 100);
        EXPECT_EQ(trace.GetBlockAverage(), 0) << i;
    }
    EXPECT_EQ(trace.GetLastValue(), 16);
    trace.Append(1000, 100, 100);
    EXPECT_EQ(trace.GetBlockAverage(), 8);
    EXPECT_EQ(trace.GetLastValue(), 1000);
}

TEST_F(TraceTest, CopyPreTraceTakesTheNewestThirtyOrAllButTheOldest) {
    const struct {
        int held;
        int result;
        int first;  // value of the first copied sample
        int copied;
    } cases[] = {{31, 1, 2, 30}, {100, 1, 71, 30}, {10, 1, 2, 9},
                 {2, 1, 2, 1},   {1, 0, 0, 0},     {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        trace.Reset();
        AppendRamp(1, c.held);
        CFluorTraceSet set;
        set.AllocSamples(CFluorTraceSet::kPre, 35, 1);
        set.FillTrace(CFluorTraceSet::kPre, std::vector<int16_t>{7, 7});
        EXPECT_EQ(trace.CopyPreTrace(set, 5), c.result) << "n is always taken as 30";
        const FluorTrace& pre = set.GetTrace(CFluorTraceSet::kPre);
        ASSERT_EQ(pre.Count(), c.copied);
        if (c.copied > 0) {
            EXPECT_EQ(pre.samples.front(), c.first);
            EXPECT_EQ(pre.samples.back(), c.held);
        }
    }
    // Without room for the samples the copy fails.
    AppendRamp(1, 40);
    CFluorTraceSet small;
    small.AllocSamples(CFluorTraceSet::kPre, 20, 1);
    EXPECT_EQ(trace.CopyPreTrace(small, 30), 0);
}

TEST_F(TraceTest, OnlyNewSamplesAreDrawnBetweenFullRedraws) {
    trace.Init(0, 4000, 0, 0);
    AppendRamp(100, 50);
    trace.Draw(window, chart);
    const size_t first = trace.Image().Primitives().size();
    const Primitive* line = LastPolyline();
    ASSERT_NE(line, nullptr);
    const platform::Point lastDrawn = line->points.back();

    // Nothing new: nothing drawn.
    trace.Draw(window, chart);
    EXPECT_EQ(trace.Image().Primitives().size(), first);

    AppendRamp(1000, 4);
    trace.Draw(window, chart);
    EXPECT_EQ(trace.Image().Primitives().size(), first + 1);
    line = LastPolyline();
    ASSERT_NE(line, nullptr);
    // The new piece joins the last sample drawn to the new ones (those that
    // fall on the same pixel as the one before are left out, the newest not).
    EXPECT_EQ(line->points.front(), lastDrawn);
    EXPECT_LE(line->points.size(), 5u);
    EXPECT_GE(line->points.size(), 2u);
    EXPECT_GT(line->points.back().x, lastDrawn.x);
    EXPECT_LT(line->points.back().y, lastDrawn.y);
    EXPECT_EQ(trace.GetDrawPosition(), 53);
}

TEST_F(TraceTest, TheAverageLineStepsOnceABlockIsFull) {
    trace.Init(0, 4000, 0, 1);
    for (int i = 1; i <= 40; ++i) {
        trace.Append(static_cast<uint16_t>(50 * i), 100, 100);
    }
    trace.Draw(window, chart);
    std::vector<const Primitive*> green;
    for (const Primitive& p : trace.Image().Primitives()) {
        if (p.kind == Primitive::Kind::Polyline && p.pen.color == platform::Rgb(0, 255, 0)) {
            green.push_back(&p);
        }
    }
    // Samples 1 to 16 close the first block at the 17th, 18 to 33 the second
    // at the 34th (the sample that closes a block is not counted).
    ASSERT_EQ(green.size(), 1u);
    ASSERT_EQ(green[0]->points.size(), 5u);
    EXPECT_EQ(green[0]->points[0].y, green[0]->points[1].y);
    EXPECT_LT(green[0]->points[3].y, green[0]->points[1].y) << "the second average is higher";
}

TEST_F(TraceTest, LabelsMarkWhereTheMarkerBitChangesAlsoAcrossARedraw) {
    trace.Init(0, 4000, 0, 1);
    AppendRamp(500, 20);
    trace.Draw(window, chart);
    EXPECT_EQ(Count("Fv/Fm"), 0);
    // The measurement's first sample arrives after the last draw.
    for (int i = 0; i < 10; ++i) {
        trace.Append(static_cast<uint16_t>(600 | kMarker), 2, 100);
    }
    trace.Draw(window, chart);
    EXPECT_EQ(Count("Fv/Fm"), 1) << "the start label";
    trace.Append(520, 100, 100);
    trace.Draw(window, chart);
    EXPECT_EQ(Count("Fv/Fm"), 2) << "and the end label";
    EXPECT_EQ(Count("Error!"), 0);

    // A marker on the measurement draws the chart afresh with the error label.
    EXPECT_EQ(trace.MarkLastMeasurement(0x05), 1);
    EXPECT_FALSE(trace.HasImage());
    trace.Draw(window, chart);
    EXPECT_EQ(Count("Fv/Fm"), 2);
    EXPECT_EQ(Count("Error!"), 1);
    EXPECT_EQ(trace.GetItem(29).marker, 0x05);

    // Without a measurement sample there is nothing to mark.
    trace.Reset();
    AppendRamp(1, 5);
    EXPECT_EQ(trace.MarkLastMeasurement(1), 0);
}

TEST_F(TraceTest, APairedMeasurementStacksItsLabels) {
    CFluorMarkerPainter painter;
    platform::OffscreenSurface dc({600, 200});
    painter.DrawStart(dc, 300, 5, 3, 180);
    const platform::Rect first = painter.GetLastRect();
    EXPECT_EQ(first.top, CFluorMarkerPainter::kTopRow + CFluorMarkerPainter::kRowStep);
    EXPECT_EQ(first.right, 300) << "a start label ends at its sample";
    const std::vector<std::string> texts = dc.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\xCE\xA6PSR"), texts.end());
    painter.DrawEnd(dc, 310, 5, 4, 1, 180);
    // Fo' end, the error label and the pair's own end label, a row apart.
    EXPECT_EQ(painter.GetLastRect().left, 310) << "an end label starts at its sample";
    EXPECT_EQ(painter.GetLastRect().top,
              CFluorMarkerPainter::kTopRow + 3 * CFluorMarkerPainter::kRowStep);
    // A type without a bitmap draws nothing.
    const size_t before = dc.Primitives().size();
    painter.DrawStart(dc, 400, 50, 100, 180);
    EXPECT_EQ(dc.Primitives().size(), before);
}

TEST_F(TraceTest, AnEmptyOrTinyRangeStillDraws) {
    const struct {
        int top;
        int bottom;
        platform::Rect rect;
    } cases[] = {
        {500, 500, {0, 0, 600, 200}}, {4000, 0, {0, 0, 30, 12}}, {0, 4000, {0, 0, 600, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        trace.Init(1, c.top, c.bottom, 1);
        AppendRamp(480, 40);
        trace.Append(static_cast<uint16_t>(510 | kMarker), 0, 100);
        trace.Draw(window, c.rect);
        EXPECT_TRUE(trace.HasImage());
        EXPECT_EQ(trace.Image().GetSize(), (platform::Size{c.rect.Width(), c.rect.Height()}));
    }
    // With an empty range every sample lies on the plot's bottom line.
    trace.Init(0, 500, 500, 0);
    AppendRamp(400, 30);
    trace.Draw(window, chart);
    const Primitive* line = LastPolyline();
    ASSERT_NE(line, nullptr);
    for (const platform::Point& p : line->points) {
        EXPECT_EQ(p.y, line->points.front().y);
    }
}

TEST_F(TraceTest, TheStatusLineShowsTheLastValueAndTheAverage) {
    AppendRamp(10, 17);
    platform::OffscreenSurface dc({200, 25});
    trace.DrawStatus(dc, {0, 0, 200, 25});
    const std::vector<std::string> texts = dc.Texts();
    EXPECT_EQ(texts, (std::vector<std::string>{"Fl ", "26", "Fa ", "17"}));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/graph/CDataPlotStore.h"
#include "controls/graph/CGraphSampleRing.h"
#include "controls/graph/tests/PlotwickTestRig.h"

using gr1test::Rig;

namespace {

bool HasText(const platform::RecordingCanvas& canvas, const std::string& text) {
    return canvas.FindText(text) != nullptr;
}

TEST(SampleRing, CapacityFollowsTimeScaleAndInterval) {
    struct Case {
        int index;
        float interval;
        int capacity;
    };
    const Case cases[] = {{0, 1.6f, 375}, {1, 1.6f, 750}, {2, 1.6f, 1125}, {0, 3.2f, 187},
                          {1, 3.2f, 375}, {2, 3.2f, 562}, {3, 1.6f, 375},  {-1, 3.2f, 187}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " @ " << c.interval);
        EXPECT_EQ(CGraphSampleRing::CapacityFor(c.index, c.interval), c.capacity);
    }
}

// At 1.6 s in a 10-minute window, the 375th sample drops the oldest 75: 300
// remain, the newest at the end, and the time axis starts at 0:02.
TEST(SampleRing, The375thSampleShiftsTheWindowByTwoMinutes) {
    Rig rig;
    for (int i = 0; i < 374; ++i) {
        rig.Line(static_cast<float>(i));
    }
    ASSERT_EQ(rig.ctrl->GetRing().Capacity(), 375);
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 374);
    EXPECT_TRUE(HasText(*rig.ctrl->GetTimeBackground(), "0:00"));
    EXPECT_TRUE(HasText(*rig.ctrl->GetTimeBackground(), "0:10"));

    // The 375th line: its calculated value is written before the shift.
    rig.Line(374, 0, 12.5f);
    const CGraphSampleRing& ring = rig.ctrl->GetRing();
    EXPECT_EQ(ring.WritePos(), 300);
    EXPECT_DOUBLE_EQ(rig.ctrl->GetTimeOriginSeconds(), 75 * static_cast<double>(1.6f));
    EXPECT_EQ(ring.At(0).Value[0], 75.0f);
    EXPECT_EQ(ring.At(298).Value[0], 373.0f);
    EXPECT_EQ(ring.At(299).Value[0], 374.0f);
    EXPECT_EQ(ring.At(299).Value[6], 12.5f);

    const platform::RecordingCanvas& bg = *rig.ctrl->GetTimeBackground();
    EXPECT_TRUE(HasText(bg, "0:02"));
    EXPECT_TRUE(HasText(bg, "0:12"));
    EXPECT_FALSE(HasText(bg, "0:00"));
    // The newest sample is drawn where the 300th slot lies.
    const auto& l = rig.ctrl->GetLayout();
    const int xNewest = l.plot.left + static_cast<int>(299 * l.pixelsPerSample);
    const bool drawnThere =
        std::any_of(bg.Primitives().begin(), bg.Primitives().end(), [&](const auto& p) {
            return p.kind == platform::Primitive::Kind::Polyline && p.points.size() == 2 &&
                   p.points[1].x == xNewest;
        });
    EXPECT_TRUE(drawnThere);
}

TEST(SampleRing, AThreeSecondIntervalShiftsByFourMinutes) {
    Rig rig;
    rig.ctrl->DataFrequency(3.2f);
    ASSERT_EQ(rig.ctrl->GetRing().Capacity(), 187);
    for (int i = 0; i < 187; ++i) {
        rig.Line(1);
    }
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 112);
    EXPECT_TRUE(HasText(*rig.ctrl->GetTimeBackground(), "0:04"));
}

TEST(SampleRing, ShrinkingDropsWholeBlocksFromTheStart) {
    struct Case {
        int writePos;
        int newCapacity;
        int expectedPos;
        int64_t dropped;
    };
    const Case cases[] = {
        {1000, 375, 325, 675},  // ceil(1000/75) - 5 = 9 blocks
        {374, 375, 374, 0},     // fits already
        {375, 375, 375, 0},     // ceil(5) - 5 = 0: kept at the end, outside the ring
        {376, 375, 301, 75},   {100, 187, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writePos);
        CGraphSampleRing ring;
        ring.Allocate(1125, 40);
        for (int i = 0; i < c.writePos; ++i) {
            ring.Current()->Value[0] = static_cast<float>(i);
            ring.Advance(40);
        }
        ring.Resize(c.newCapacity, 40);
        EXPECT_EQ(ring.Capacity(), c.newCapacity);
        EXPECT_EQ(ring.WritePos(), c.expectedPos);
        EXPECT_EQ(ring.DroppedSamples(), c.dropped);
        EXPECT_EQ(ring.At(0).Value[0], static_cast<float>(c.dropped));
    }
    // Growing keeps everything.
    CGraphSampleRing ring;
    ring.Allocate(375, 40);
    for (int i = 0; i < 300; ++i) {
        ring.Advance(40);
    }
    ring.Resize(1125, 40);
    EXPECT_EQ(ring.WritePos(), 300);
    EXPECT_EQ(ring.DroppedSamples(), 0);
}

// The data plot never holds more than 99 points: the 100th addition drops
// the oldest 9 and leaves 91.
TEST(DataPlot, NeverHoldsMoreThan99Points) {
    Rig rig;
    for (int i = 0; i < 99; ++i) {
        rig.Line(static_cast<float>(i));
    }
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 99);
    rig.Line(99);
    const CDataPlotStore& store = rig.ctrl->GetDataPlot();
    EXPECT_EQ(store.Count(), 91);
    EXPECT_EQ(store.At(0).Value[0], 9.0f);
    EXPECT_EQ(store.At(90).Value[0], 99.0f);
}

TEST(DataPlot, TakesMeasureModeSamplesAndRecordsOnlyWhenAsked) {
    Rig rig;
    rig.Line(1);
    rig.Line(2, 0, 0, 5);  // zeroing: not a measurement
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 1);

    rig.ctrl->RecordingMode(1);
    rig.Line(3);
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 1);
    // A record on the last sample marks it and adds it.
    rig.ctrl->RecordTaken(0);
    EXPECT_EQ(rig.ctrl->GetRing().At(2).Marker, 0);
    ASSERT_EQ(rig.ctrl->GetDataPlot().Count(), 2);
    EXPECT_EQ(rig.ctrl->GetDataPlot().At(1).Value[0], 3.0f);

    // A record of the recording's own type marks the slot being built; it is
    // held provisionally and counted once the line is complete.
    rig.ctrl->RecordTaken(2);
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 2);
    EXPECT_EQ(rig.ctrl->GetDataPlot().At(2).Marker, 2);
    rig.Line(4);
    ASSERT_EQ(rig.ctrl->GetDataPlot().Count(), 3);
    EXPECT_EQ(rig.ctrl->GetDataPlot().At(2).Value[0], 4.0f);
    EXPECT_EQ(rig.ctrl->GetRing().At(3).Marker, 2);
    // The next slot starts without marks.
    rig.Line(5);
    EXPECT_EQ(rig.ctrl->GetRing().At(4).Marker, -1);
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 3);
}

TEST(SampleRing, BlockEndsAndSlotWritersGoIntoTheSlotBeingBuilt) {
    Rig rig;
    rig.ctrl->DrawRecordBlockEnd(16);  // not a block end
    EXPECT_EQ(rig.ctrl->GetRing().At(0).BlockEnd, -1);
    rig.ctrl->DrawRecordBlockEnd(64);
    EXPECT_EQ(rig.ctrl->GetRing().At(0).BlockEnd, 64 | 32);
    rig.ctrl->DrawRecordBlockEnd(128);
    EXPECT_EQ(rig.ctrl->GetRing().At(0).BlockEnd, 128 | 64 | 32);
    rig.ctrl->CalculatedVariables(1, 2, 3, 4, 5, 6);
    rig.ctrl->PluginVariables(1, 7, 8);
    rig.ctrl->MeasuredVariables(10, 20, 30, 40, 50);
    const GraphSample& s = rig.ctrl->GetRing().At(0);
    const float expected[] = {10, 20, 30, 40, 50, 2, 1, 3, 5, 4, 6, 30, 70, 7, 8};
    for (int i = 0; i < GraphSample::kValueCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.Value[static_cast<size_t>(i)], expected[i]);
    }
    // Another add-on type gives zeros.
    rig.ctrl->PluginVariables(2, 7, 8);
    rig.ctrl->MeasuredVariables(0, 0, 0, 0, 0);
    EXPECT_EQ(rig.ctrl->GetRing().At(1).Value[13], 0.0f);
    EXPECT_EQ(rig.ctrl->GetRing().At(1).Value[14], 0.0f);
    EXPECT_EQ(rig.ctrl->GetRing().At(1).BlockEnd, -1);
}

// During a dump the ring holds the expected records and never shifts; a
// sample beyond it is dropped and writing starts again at the first slot.
TEST(SampleRing, DumpRingNeverShifts) {
    Rig rig;
    rig.Line(1);
    rig.ctrl->ToggleGraphMode();
    rig.ctrl->GraphToDump(3);
    EXPECT_TRUE(rig.ctrl->IsDumpMode());
    EXPECT_EQ(rig.ctrl->GetRing().Capacity(), 5);
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 0);
    EXPECT_EQ(rig.ctrl->GetGraphMode(), 0);  // back on the time plot, without an event
    EXPECT_TRUE(rig.events.fired.empty());
    EXPECT_FALSE(rig.ctrl->GetModeButton()->IsWindowEnabled());
    for (int i = 0; i < 5; ++i) {
        rig.Line(static_cast<float>(i));
    }
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 5);
    EXPECT_TRUE(rig.ctrl->GetTimeBackground()->FindText("50%") ||
                rig.ctrl->GetTimeBackground()->FindText("100%"));
    rig.Line(9);  // dropped
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 0);
    rig.Line(10);
    EXPECT_EQ(rig.ctrl->GetRing().At(0).Value[0], 10.0f);
    EXPECT_EQ(rig.ctrl->GetRing().At(0).Marker, -1);

    rig.ctrl->ResetGraph();  // nothing during a dump
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 1);
    rig.ctrl->DumpComplete();
    EXPECT_FALSE(rig.ctrl->IsDumpMode());
    EXPECT_EQ(rig.ctrl->GetRing().Capacity(), 375);
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 0);
    EXPECT_TRUE(rig.ctrl->GetModeButton()->IsWindowEnabled());

    rig.ctrl->GraphToDump(-5);
    EXPECT_EQ(rig.ctrl->GetDumpSize(), 2);
}

}  // namespace

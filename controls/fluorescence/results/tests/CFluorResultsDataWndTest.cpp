// The results window: its arrow button and phases, the slider and the
// sample under the pointer, the two layouts and the host's results list.
#include "controls/fluorescence/results/CFluorResultsDataWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserInput.h"

namespace {

// Members are constructed from top to bottom: the Ui needs the loop and the host, and both windows
// need the Ui. The results window gets a visible parent of 800 by 600, since IsWindowVisible is
// among the things checked.
struct ResultsWndTest : ::testing::Test {
    platform::ManualClock clock{0};
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window parent{ui, "host"};
    CFluorResultsDataWnd wnd;
    CFluorMeasurement measurement;

    ResultsWndTest() {
        parent.MoveWindow(0, 0, 800, 600);
        wnd.Create(parent, 275, {0, 0, 500, 400}, platform::WS_CHILD | platform::WS_VISIBLE);
    }
    // Replaces one phase of the shared measurement with a data trace of 100, 101, 102 and so on.
    // Clear comes first so that results and traces of an earlier Fill do not remain. The window
    // sees the change only as of the next SetMeasurement, so the tests call that after filling.
    void Fill(int set, int16_t type, int16_t phase, int samples) {
        CFluorTraceSet& s = measurement.m_sets[set];
        s.Clear();
        s.m_params.type = type;
        s.m_params.phase = phase;
        std::vector<int16_t> values;
        for (int i = 0; i < samples; ++i) {
            values.push_back(static_cast<int16_t>(100 + i));
        }
        s.SetTrace(CFluorTraceSet::kData, values);
    }
    // The canvas travels as the message's parameter and is dropped afterwards; callers want the
    // state that painting leaves in the window, not the picture.
    void Paint() {
        platform::RecordingCanvas canvas;
        wnd.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas));
    }
};

TEST_F(ResultsWndTest, OnlyAPairedMeasurementHasTheArrowButton) {
    Fill(0, kFluorTypeFvFm, 100, 40);
    wnd.SetMeasurement(&measurement);
    EXPECT_FALSE(wnd.ArrowButton().IsWindowVisible());
    EXPECT_FALSE(wnd.ArrowButton().IsWindowEnabled());

    // Both sets carry the paired type; their phase field tells them apart and reuses the type
    // constants for phiPSII (3) and Fo' (4). The lengths differ, 40 and 25 samples, so the
    // slider's last position, 39 or 24, shows which phase it serves.
    Fill(0, kFluorTypePaired, kFluorTypePsii, 40);
    Fill(1, kFluorTypePaired, kFluorTypeFoPrime, 25);
    wnd.SetMeasurement(&measurement);
    ASSERT_TRUE(wnd.ArrowButton().IsWindowVisible());
    EXPECT_EQ(wnd.ArrowButton().GetWindowText(), "->");
    EXPECT_EQ(wnd.Slider().GetRangeMax(), 39);
    const struct {
        int phase;
        const char* text;
        int last;
    } steps[] = {{1, "<-", 24}, {0, "->", 39}};
    for (const auto& step : steps) {
        platform::UserInput::Click(wnd.ArrowButton());
        // Runs what the click may have queued before the state is read.
        loop.RunUntilIdle();
        EXPECT_EQ(wnd.GetShownPhase(), step.phase);
        EXPECT_EQ(wnd.ArrowButton().GetWindowText(), step.text);
        EXPECT_EQ(wnd.Slider().GetRangeMax(), step.last);
        EXPECT_EQ(wnd.Slider().GetPos(), 0);
    }
}

TEST_F(ResultsWndTest, TheSliderFollowsTheSamples) {
    const struct {
        int samples;
        bool enabled;
        int last;
    } cases[] = {{1, false, 0}, {2, true, 1}, {0, false, 0}};
    // One sample leaves nothing to choose, so the slider is enabled from two samples on. The empty
    // case stands after the others, so a range of 0..1 must shrink back to 0..0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        Fill(0, kFluorTypeFs, 100, c.samples);
        wnd.SetMeasurement(&measurement);
        EXPECT_EQ(wnd.Slider().IsWindowEnabled(), c.enabled);
        EXPECT_EQ(wnd.Slider().GetRangeMin(), 0);
        EXPECT_EQ(wnd.Slider().GetRangeMax(), c.last);
    }
    // Moving the slider moves the cursor.
    Fill(0, kFluorTypeFs, 100, 30);
    wnd.SetMeasurement(&measurement);
    wnd.Slider().Drag(12);
    EXPECT_EQ(measurement.m_sets[0].GetCursor(), 12);
}

TEST_F(ResultsWndTest, APointHalfwayBetweenTwoSamplesSelectsTheLeftOne) {
    Fill(0, kFluorTypeFs, 100, 3);
    wnd.SetMeasurement(&measurement);
    Paint();
    const platform::Rect graph = wnd.GetGraphRect();
    // Stops here if there is no graph: a width of 0 would give n = 1 and a division by n - 1 = 0
    // below.
    ASSERT_FALSE(graph.IsEmpty());
    // With the graph's width spread over two steps, a quarter of it is
    // halfway between the first two samples.
    const int n = graph.Width() % 2 == 0 ? graph.Width() / 2 + 1 : graph.Width() + 1;
    Fill(0, kFluorTypeFs, 100, n);
    wnd.SetMeasurement(&measurement);
    // The sample count is chosen so that a step is a whole number of pixels. A width of 400 gives
    // n = 201 and a step of 2, so offset 6 is sample 3, offset 1 lies halfway between samples 0
    // and 1, and offset 3 halfway between 1 and 2. An odd width of 401 gives n = 402 and a step of
    // 1; then step / 2 is 0 and the points fall on the samples themselves.
    const int step = graph.Width() / (n - 1);
    const struct {
        int offset;  // pixels right of the graph's left edge
        int cursor;
    } cases[] = {{3 * step, 3}, {step / 2, 0}, {step + step / 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        wnd.SelectSampleAt(graph.left + c.offset);
        EXPECT_EQ(measurement.m_sets[0].GetCursor(), c.cursor);
        EXPECT_EQ(wnd.Slider().GetPos(), c.cursor);
    }
}

TEST_F(ResultsWndTest, ToggleLayoutNeedsAModeAndTwoRectangles) {
    const struct {
        const char* name;
        int mode;
        platform::Rect alternate;
        int alternateAfter;
    } cases[] = {
        {"mode 0", 0, {0, 0, 300, 200}, 0},
        {"equal rectangles", 1, {10, 10, 400, 300}, 0},
        {"two rectangles", 1, {0, 0, 300, 200}, 1},
    };
    // The cases share one window, and the only one that switches comes last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wnd.SetResultsMode(c.mode);
        wnd.SetLayoutRects(10, 10, 400, 300, c.alternate.left, c.alternate.top, c.alternate.right,
                           c.alternate.bottom);
        wnd.ToggleLayout();
        EXPECT_EQ(wnd.IsAlternateLayout(), c.alternateAfter);
        const platform::Rect active = wnd.GetLayoutRect();
        // The view keeps the size of the active rectangle but starts at 0, 0: the rectangle 10,
        // 10, 400, 300 gives a view of 390 by 290.
        EXPECT_EQ(wnd.GetViewRect(), (platform::Rect{0, 0, active.Width(), active.Height()}));
    }
}

TEST_F(ResultsWndTest, TheHostsListReceivesThePhasesResults) {
    platform::ListView list;
    ASSERT_TRUE(
        list.Create(parent, 300, {0, 0, 200, 200}, platform::WS_CHILD | platform::LVS_REPORT));
    wnd.SetResultsList(&list);
    Fill(0, kFluorTypeLaPsii, 100, 10);
    FluorParamBlock& b = measurement.m_sets[0].m_params;
    // Fs is read from resultA, Fm' from resultB and phiPSII from resultD. An absent NPQ is listed
    // as -9999.0000 rather than left out, and the status byte as a plain number.
    b.resultA = 812;
    b.resultB = 1490;
    b.resultD = 0.455f;
    b.etr = 120.25f;
    b.npq = kFluorAbsentFloat;
    b.status = 4;
    wnd.SetMeasurement(&measurement);
    EXPECT_EQ(list.GetColumnText(0), "KFL");
    EXPECT_EQ(list.GetColumnText(1), "phiPSII[LA]");
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        rows.push_back(list.GetItemText(i, 0) + "=" + list.GetItemText(i, 1));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"PS2=0.4550", "ETR=120.2500", "NPQ=-9999.0000",
                                              "Fs=812", "Fm'=1490", "Error=4"}));

    // The second phase of a pair is named after its phase.
    Fill(0, kFluorTypePaired, kFluorTypePsii, 10);
    Fill(1, kFluorTypePaired, kFluorTypeFoPrime, 10);
    wnd.SetMeasurement(&measurement);
    EXPECT_EQ(list.GetColumnText(1), "PSR@phiPSII");
    wnd.SwitchPhase();
    EXPECT_EQ(list.GetColumnText(1), "PSR@FoPrime");
    // The error row is the last one; Fill left the status at 0, which reads "None".
    EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 1), "None");
}

TEST_F(ResultsWndTest, WithoutAMeasurementThePanelShowsNoData) {
    wnd.SetMeasurement(nullptr);
    platform::RecordingCanvas canvas;
    // Painted here and not through Paint, because the canvas is needed afterwards: even without a
    // measurement something has to be drawn.
    wnd.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas));
    EXPECT_FALSE(wnd.Slider().IsWindowEnabled());
    EXPECT_FALSE(canvas.Primitives().empty());
}

}  // namespace

// The session graph window: its buttons and views, the graph limits record,
// the cursor from the mouse, the slider and the keys, the value list and the
// fluorescence measurement under the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/dialogs/tests/SessionGraphFixture.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/UserInput.h"

namespace {

using graphtest::GraphRig;
using graphtest::Point;
using graphtest::SessionPoints;
using platform::Button;
using platform::UserInput;
using Wnd = CDataSessionGraphWnd;

// Button ids run on from kFirstColumnId in trace order. A trace the file type lacks has a button
// too, only hidden, so the tests can use the pointer for any index from 0 to 10.
Button* FirstButton(GraphRig& rig, int trace) {
    return rig.graph.GetDlgItemAs<Button>(Wnd::kFirstColumnId + static_cast<uint32_t>(trace));
}
Button* SecondButton(GraphRig& rig, int trace) {
    return rig.graph.GetDlgItemAs<Button>(Wnd::kSecondColumnId + static_cast<uint32_t>(trace));
}

std::vector<std::string> VisibleFirstColumn(GraphRig& rig) {
    std::vector<std::string> labels;
    for (int i = 0; i < Wnd::kTraceCount; ++i) {
        if (FirstButton(rig, i)->IsWindowVisible()) {
            labels.push_back(FirstButton(rig, i)->GetWindowText());
        }
    }
    return labels;
}

// n points whose values rise with their index.
void AddRising(SessionPoints& s, int n, int year = 2024) {
    // The index can pass 59, so i % 60 keeps the seconds valid. CO2D falls as fast as CO2R rises,
    // which holds Ca of type 8000 at 370; Pn, 9 + i, tells the points apart.
    for (int i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        s.Add(Point({380 + f, -10 - f, 18, 2, 1000 + 10 * f, 25, 2 + f / 10, 200, 26, 9 + f, 250},
                    i % 60, year));
    }
}

// A graph without points already shows the buttons of type 8000. Points of type 11000 replace
// type, labels and visibility, while type 12000, which has no traces, leaves the graph as it was.
TEST(SessionGraphWindow, ButtonsFollowTheFileType) {
    GraphRig rig;
    EXPECT_EQ(VisibleFirstColumn(rig),
              (std::vector<std::string>{"Ca", "Ha", "PAR", "Tc", "E", "GS", "Tl", "Pn", "Ci"}));
    const platform::Rect plot = rig.graph.GetPlotRect();
    EXPECT_EQ(FirstButton(rig, 0)->GetWindowRect(),
              (platform::Rect{plot.left, 3, plot.left + 29, 23}));
    // Buttons are 29 wide and start 32 apart. Slots go to the visible ones only, so trace 2 takes
    // the second slot while trace 1 is hidden.
    EXPECT_EQ(FirstButton(rig, 2)->GetWindowRect().left, plot.left + 32) << "no slot for DC";
    EXPECT_EQ(rig.graph.GetDlgItem(Wnd::kModeButtonId)->GetWindowText(), "&Plot");
    EXPECT_EQ(rig.graph.GetDlgItem(Wnd::kTraceNameButtonId)->GetWindowText(), "Ca");
    EXPECT_EQ(rig.graph.GetDlgItem(Wnd::kTraceNameButtonId)->GetWindowRect().right, plot.right);
    for (int i = 0; i < Wnd::kTraceCount; ++i) {
        EXPECT_FALSE(SecondButton(rig, i)->IsWindowVisible()) << "no Y column in the time view";
    }

    SessionPoints closed(11000);
    closed.Add(Point({400, 3, 20, 1, 800, 24, 1.5f, 0, 0, 2.5f, 30}));
    rig.Show(closed);
    EXPECT_EQ(VisibleFirstColumn(rig),
              (std::vector<std::string>{"Cr", "DC", "Hr", "DH", "PAR", "Tc", "E", "Sr", "ET"}));
    EXPECT_EQ(rig.graph.GetDlgItem(Wnd::kTraceNameButtonId)->GetWindowText(), "Cr");

    // Another file type than the graph's own is refused.
    SessionPoints unknown(8000);
    AddRising(unknown, 3);
    rig.graph.SetGraphPoints(12000, unknown.points);
    EXPECT_EQ(rig.graph.GetFileType(), 11000);
    EXPECT_EQ(rig.graph.GetPointCount(), 1);
    rig.graph.SetRecalculatedPoints(8000, unknown.points);
    EXPECT_EQ(rig.graph.GetRecalculatedPointCount(), 0) << "not the graph's file type";

    // The return value tells whether the id was handled: 0 for one that is no button of the graph,
    // 1 for the trace name button.
    EXPECT_EQ(rig.graph.SendMessage(Wnd::UM_GRAPH_COMMAND, 12345, 0), 0);
    EXPECT_EQ(rig.graph.SendMessage(Wnd::UM_GRAPH_COMMAND, Wnd::kTraceNameButtonId, 0), 1);
}

TEST(SessionGraphWindow, TheOnlyTraceSwitchedOnStaysOnAndNextTraceWraps) {
    GraphRig rig;
    // Every available trace starts on; switching off the current one moves
    // the current trace to the next one that is on.
    for (int trace : {0, 2, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(trace);
        EXPECT_EQ(rig.graph.GetCurrentTrace(), trace);
        // Press runs the message loop until it is idle because a button posts its command; without
        // that the checks below would see the old state. Traces 1 and 3 are not in the list since
        // type 8000 does not offer them.
        rig.Press(Wnd::kFirstColumnId + static_cast<uint32_t>(trace));
        EXPECT_EQ(FirstButton(rig, trace)->GetCheck(), platform::BST_UNCHECKED);
        EXPECT_EQ(rig.graph.GetMainRanges()[static_cast<size_t>(trace)].enabled, 0);
    }
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 10);
    EXPECT_EQ(rig.graph.GetOverlayRanges()[9].enabled, 0) << "the overlay follows";

    // Trace 10 is the last one on and no other could become current, so the press has to leave its
    // check mark, its switch and the current trace as they were.
    rig.Press(Wnd::kFirstColumnId + 10);
    EXPECT_EQ(FirstButton(rig, 10)->GetCheck(), platform::BST_CHECKED) << "checked again";
    EXPECT_EQ(rig.graph.GetMainRanges()[10].enabled, 1);
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 10);

    // Now traces 2 and 10 are on, so the name button goes from 2 to 10 and back to 2.
    rig.Press(Wnd::kFirstColumnId + 2);  // on again, and current
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 2);
    EXPECT_EQ(rig.graph.GetDlgItem(Wnd::kTraceNameButtonId)->GetWindowText(), "Ha");
    rig.Press(Wnd::kTraceNameButtonId);
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 10);
    rig.Press(Wnd::kTraceNameButtonId);
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 2) << "past 10 the search starts again at 0";
    EXPECT_EQ(rig.graph.GetDlgItem(Wnd::kTraceNameButtonId)->GetWindowText(), "Ha");
}

TEST(SessionGraphWindow, TheXYViewChoosesAndSwapsItsAxes) {
    GraphRig rig;
    const int left = rig.graph.GetPlotRect().left;
    rig.Press(Wnd::kModeButtonId);
    ASSERT_EQ(rig.graph.GetView(), Wnd::kXYView);
    EXPECT_EQ(rig.graph.GetPlotRect().left, left + 32);
    EXPECT_EQ(rig.graph.GetDlgItem(Wnd::kModeButtonId)->GetWindowText(), "&Data");
    EXPECT_FALSE(rig.graph.GetDlgItem(Wnd::kTraceNameButtonId)->IsWindowVisible());
    EXPECT_TRUE(SecondButton(rig, 4)->IsWindowVisible());
    EXPECT_FALSE(SecondButton(rig, 1)->IsWindowVisible()) << "DC is no trace of a data file";

    struct State {
        int x, y;
    };
    // Holds the rule of the X-Y view: x is the one button checked in the first column and y the
    // one in the second, and each is disabled in the other's column. A click can therefore not put
    // one variable on both axes. The hidden buttons are checked as well.
    auto expectAxes = [&](State s) {
        EXPECT_EQ(rig.graph.GetXVariable(), s.x);
        EXPECT_EQ(rig.graph.GetYVariable(), s.y);
        for (int i = 0; i < Wnd::kTraceCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(FirstButton(rig, i)->GetCheck() == platform::BST_CHECKED, i == s.x);
            EXPECT_EQ(SecondButton(rig, i)->GetCheck() == platform::BST_CHECKED, i == s.y);
            EXPECT_EQ(FirstButton(rig, i)->IsWindowEnabled(), i != s.y) << "Y is no X";
            EXPECT_EQ(SecondButton(rig, i)->IsWindowEnabled(), i != s.x) << "X is no Y";
        }
    };
    expectAxes({9, 10});

    // The X variable's own button exchanges the axes.
    rig.Press(Wnd::kFirstColumnId + 9);
    expectAxes({10, 9});
    // The Y variable's first-column button is disabled: nothing happens.
    EXPECT_FALSE(UserInput::Click(*FirstButton(rig, 9)));
    rig.loop.RunUntilIdle();
    expectAxes({10, 9});
    rig.Press(Wnd::kFirstColumnId + 4);
    expectAxes({4, 9});
    rig.Press(Wnd::kSecondColumnId + 6);
    expectAxes({4, 6});
    rig.Press(Wnd::kSecondColumnId + 6);  // Y's own: exchanged
    expectAxes({6, 4});

    // Back in the time view the same buttons stand for the trace switches again: all are enabled,
    // and the check marks follow the traces that are on, not the axes.
    rig.Press(Wnd::kModeButtonId);
    EXPECT_EQ(rig.graph.GetView(), Wnd::kTimeView);
    EXPECT_EQ(rig.graph.GetPlotRect().left, left);
    for (int i = 0; i < Wnd::kTraceCount; ++i) {
        EXPECT_FALSE(SecondButton(rig, i)->IsWindowVisible());
        EXPECT_TRUE(FirstButton(rig, i)->IsWindowEnabled());
        EXPECT_EQ(FirstButton(rig, i)->GetCheck(), Wnd::IsTraceAvailable(8000, i, 0)
                                                       ? platform::BST_CHECKED
                                                       : platform::BST_UNCHECKED);
    }
}

// The rows have their maximum below their minimum, which is an empty range, and their switch on,
// even for traces the file type lacks. A test then changes just the rows it is about.
ViewLimitRecord Limits(int x, int y, int view) {
    ViewLimitRecord r;
    for (int i = 0; i < ViewLimitRecord::kRows; ++i) {
        r.rows[static_cast<size_t>(i)] = {-999999, 999999, 1, 0};
        r.rows2[static_cast<size_t>(i)] = {-999999, 999999, 1, 0};
    }
    r.xVariable = x;
    r.yVariable = y;
    r.view = view;
    return r;
}

TEST(SessionGraphWindow, LoadLimitsTakesTheRecordsViewSwitchesAndAxes) {
    GraphRig rig;
    ViewLimitRecord xy = Limits(4, 6, 1);
    rig.graph.LoadLimits(&xy);
    EXPECT_EQ(rig.graph.GetView(), Wnd::kXYView);
    EXPECT_EQ(rig.graph.GetXVariable(), 4);
    EXPECT_EQ(rig.graph.GetYVariable(), 6);
    EXPECT_EQ(FirstButton(rig, 4)->GetCheck(), platform::BST_CHECKED);
    EXPECT_FALSE(FirstButton(rig, 6)->IsWindowEnabled());

    // Other axes in the same view: the buttons follow them.
    ViewLimitRecord other = Limits(9, 10, 1);
    // The view stays the same, so the buttons cannot rely on a change of view: the load itself has
    // to move the check marks and the disabled state from axes 4 and 6 to 9 and 10.
    rig.graph.LoadLimits(&other);
    EXPECT_EQ(FirstButton(rig, 4)->GetCheck(), platform::BST_UNCHECKED);
    EXPECT_TRUE(FirstButton(rig, 6)->IsWindowEnabled());
    EXPECT_FALSE(FirstButton(rig, 10)->IsWindowEnabled());
    EXPECT_FALSE(SecondButton(rig, 9)->IsWindowEnabled());

    // A record whose current trace is off moves the current trace on.
    ViewLimitRecord caOff = Limits(9, 10, 0);
    // The current trace must be both on and available. 0 and 2 are off here, 1 and 3 are on in the
    // record but not offered by type 8000, so the search ends at 4.
    caOff.rows[0].enabled = 0;
    caOff.rows[2].enabled = 0;
    rig.graph.LoadLimits(&caOff);
    EXPECT_EQ(rig.graph.GetView(), Wnd::kTimeView);
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 4);
    EXPECT_EQ(FirstButton(rig, 0)->GetCheck(), platform::BST_UNCHECKED);
    EXPECT_EQ(FirstButton(rig, 4)->GetCheck(), platform::BST_CHECKED);
}

TEST(SessionGraphWindow, ACorruptRecordTakesTheDefaults) {
    struct Case {
        const char* name;
        int x, y, view, enabled;
        int expectX, expectY, expectView;
    };
    // Fields fall back separately. Axes 57 and -3, or 4 twice, bring back the pair 9 and 10; an
    // unknown view becomes 0 and leaves axes 4 and 6 alone; a switch of 5 becomes that trace's
    // default and leaves axes and view alone.
    const Case cases[] = {
        {"axes beyond the traces", 57, -3, 0, 1, 9, 10, 0},
        {"one variable on both axes", 4, 4, 0, 1, 9, 10, 0},
        {"an unknown view", 4, 6, 9, 1, 4, 6, 0},
        {"switches neither 0 nor 1", 4, 6, 1, 5, 4, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphRig rig;
        ViewLimitRecord bad = Limits(c.x, c.y, c.view);
        for (ViewLimitRow& row : bad.rows) {
            row.enabled = c.enabled;
        }
        rig.graph.LoadLimits(&bad);
        EXPECT_EQ(rig.graph.GetXVariable(), c.expectX);
        EXPECT_EQ(rig.graph.GetYVariable(), c.expectY);
        EXPECT_EQ(rig.graph.GetView(), c.expectView);
        for (int i = 0; i < Wnd::kTraceCount; ++i) {
            const int32_t enabled = rig.graph.GetMainRanges()[static_cast<size_t>(i)].enabled;
            EXPECT_EQ(enabled, c.enabled == 1 ? 1 : Wnd::IsTraceOnByDefault(i)) << i;
        }
        // The buttons of what was loaded are there to press.
        rig.Press(Wnd::kModeButtonId);
        rig.Press(Wnd::kModeButtonId);
        EXPECT_EQ(rig.graph.GetView(), c.expectView);
    }
}

// Puts the low byte first whatever the host's byte order. The cast to uint32_t lets negative
// values shift as plain bits: -40 is 0xFFFFFFD8 and gives D8 FF FF FF.
std::string Le32(int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[static_cast<size_t>(i)] =
            static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    return out;
}

TEST(SessionGraphWindow, SaveLimitsGivesTheRecordByteForByte) {
    GraphRig rig;
    ViewLimitRecord in = Limits(4, 6, 1);
    // One row in each table gets values of its own, so exchanged tables, rows or fields would show
    // in the bytes. No points are set, so no computed range replaces the loaded ones.
    in.rows[3] = {1200, -40, 0, 0};
    in.rows2[10] = {430, 340, 1, 0};
    rig.graph.LoadLimits(&in);
    ViewLimitRecord out;
    rig.graph.SaveLimits(out);
    std::string bytes(ViewLimitRecord::kSize, '\0');
    out.Write(reinterpret_cast<uint8_t*>(bytes.data()));

    std::string expected;
    // The expected bytes are built without the record's own code, so an error shared by Read and
    // Write cannot cancel out. Two tables of 11 rows with four 4-byte values make 352 bytes; x, y
    // and view add 12, which gives 364.
    for (int table = 0; table < 2; ++table) {
        for (int i = 0; i < 11; ++i) {
            int32_t maximum = -999999;
            int32_t minimum = 999999;
            int32_t enabled = 1;
            if (table == 0 && i == 3) {
                maximum = 1200;
                minimum = -40;
                enabled = 0;
            } else if (table == 1 && i == 10) {
                maximum = 430;
                minimum = 340;
            }
            expected += Le32(maximum) + Le32(minimum) + Le32(enabled) + Le32(0);
        }
    }
    expected += Le32(4) + Le32(6) + Le32(1);
    ASSERT_EQ(expected.size(), 364u);
    EXPECT_EQ(bytes, expected);

    ViewLimitRecord back;
    back.Read(reinterpret_cast<const uint8_t*>(expected.data()));
    EXPECT_EQ(back, out);
}

TEST(SessionGraphWindow, AClickMovesTheCursorToThePointUnderIt) {
    GraphRig rig;
    SessionPoints s;
    AddRising(s, 5);
    rig.Show(s);
    const platform::Rect p = rig.graph.GetPlotRect();
    const double step = p.Width() / 4.0;
    auto click = [&](int x) {
        UserInput::Click(rig.graph, {x, p.top + 10});
        return rig.graph.GetCursor();
    };
    // Three quarters of the way to the next point or less: the left one.
    EXPECT_EQ(click(p.left + static_cast<int>(std::floor(1.75 * step))), 1);
    EXPECT_EQ(click(p.left + static_cast<int>(std::ceil(1.75 * step)) + 1), 2);
    EXPECT_EQ(rig.graph.GetSlider().GetPos(), 2) << "the slider follows";
    // One pixel before the right edge is still inside the plot and rounds up to the last point.
    // The click outside it then leaves the cursor where it was.
    EXPECT_EQ(click(p.right - 1), 4);
    EXPECT_EQ(click(p.left - 1), 4) << "outside the plot";
    EXPECT_EQ(click(p.left), 0);

    // Dragging with the button held moves it; without, nothing does.
    UserInput::MouseMove(rig.graph, {p.left + static_cast<int>(3 * step), p.top + 5}, false);
    EXPECT_EQ(rig.graph.GetCursor(), 0);
    UserInput::MouseMove(rig.graph, {p.left + static_cast<int>(3 * step), p.top + 5}, true);
    EXPECT_EQ(rig.graph.GetCursor(), 3);

    // A single point: a click past it would round beyond the last point.
    SessionPoints one;
    AddRising(one, 1);
    rig.Show(one);
    EXPECT_EQ(click(p.left + p.Width() * 9 / 10), 0);

    // More points than pixels: the step is below one pixel.
    SessionPoints many;
    AddRising(many, 3001);
    rig.Show(many);
    const int x = p.left + p.Width() / 2;
    // With 3000 gaps across the plot, several points share a pixel. f is the fractional index
    // under the mouse, rounded up only when its fraction is above 0.75: 1500.8 gives 1501, 1500.7
    // gives 1500.
    const double f = static_cast<double>(x - p.left) * 3000 / p.Width();
    const int expected = static_cast<int>(f) + (f - std::trunc(f) > 0.75 ? 1 : 0);
    EXPECT_EQ(click(x), expected);

    // Without points there is nothing to point at.
    SessionPoints none;
    rig.Show(none);
    EXPECT_EQ(click(p.left + 20), 0);
    EXPECT_EQ(rig.list.GetItemCount(), 0);
    EXPECT_FALSE(rig.list.IsWindowEnabled());
    EXPECT_FALSE(rig.graph.GetSlider().IsWindowEnabled());
}

TEST(SessionGraphWindow, KeysMoveTheSliderAndSwitchTheView) {
    GraphRig rig;
    SessionPoints s;
    AddRising(s, 30);
    rig.Show(s);
    const platform::Rect p = rig.graph.GetPlotRect();
    UserInput::Click(rig.graph, {p.left + 1, p.top + 1});
    ASSERT_TRUE(rig.graph.HasFocus());
    struct Case {
        uint32_t vk;
        uint32_t mods;
        int cursor;
        int view;
    };
    // The rows form a chain: each starts from the cursor and view the one before it left, so their
    // order matters. D goes from view 0 to 1 and P back, but the Alt+P further down goes from 0 to
    // 1, so P is not tied to one view.
    const Case cases[] = {
        {platform::VK_END, 0, 29, 0},
        {platform::VK_HOME, 0, 0, 0},
        {platform::VK_DOWN, 0, 1, 0},
        {platform::VK_DOWN, 0, 2, 0},
        {platform::VK_UP, 0, 1, 0},
        {'D', 0, 1, 1},
        {'P', 0, 1, 0},
        {'D', platform::kModAlt, 1, 1},
        {'P', platform::kModAlt, 1, 0},
        {'X', 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        UserInput::Key(rig.ui, c.vk, c.mods);
        EXPECT_EQ(rig.graph.GetCursor(), c.cursor);
        EXPECT_EQ(rig.graph.GetSlider().GetPos(), c.cursor);
        EXPECT_EQ(rig.graph.GetView(), c.view);
    }
    // From one of its buttons too.
    FirstButton(rig, 4)->SetFocus();
    UserInput::Key(rig.ui, platform::VK_END);
    EXPECT_EQ(rig.graph.GetCursor(), 29);
    EXPECT_TRUE(FirstButton(rig, 4)->HasFocus());
    EXPECT_EQ(rig.list.GetColumnText(1), "29");
    // The system character of Alt and a letter, as the window system sends it.
    platform::Msg sysChar{FirstButton(rig, 4), platform::WM_SYSCHAR, 'p', 0};
    EXPECT_TRUE(UserInput::PreTranslate(sysChar));
    EXPECT_EQ(rig.graph.GetView(), Wnd::kXYView);
    // WM_SYSCHAR carries a character, but WM_SYSKEYDOWN carries a virtual key code, where 'd' is
    // 0x64, the code of numpad 4. Taking it for the letter would switch the view on the wrong key.
    platform::Msg numpad{FirstButton(rig, 4), platform::WM_SYSKEYDOWN, 'd', 0};  // Alt+Numpad 4
    EXPECT_FALSE(UserInput::PreTranslate(numpad));
    EXPECT_EQ(rig.graph.GetView(), Wnd::kXYView);
}

TEST(SessionGraphWindow, TheValueListShowsTheCursorPoint) {
    GraphRig rig;
    SessionPoints s;
    s.Add(Point({380, -12.5f, 18, 4.25f, 1200, 25.1f, 2.1f, 180.5f, 26.4f, 9.8f, 250.1f}, 5, 2003));
    s.Add(Point({381, -12, 18, 4, 1210, 25, 2, 180, 26, 9.5f, 251}, 6, 2000));
    s.Add(Point({382, -12, 18, 4, 1220, 25, 2, 180, 26, 9.5f, 252}, 7, 2000));
    s.AddRecalculated(
        Point({380, -12.5f, 18, 4.25f, 1200, 25.1f, 2.5f, 190, 26, 11.25f, 240}, 5, 2003));
    s.AddRecalculated(Point({381, -12, 18, 4, 1210, 25, 2, 180, 26, 10, 245}, 6, 2000));
    rig.Show(s);

    const std::vector<std::string> pointRows = {"Time", "Ca", "Ha", "PAR", "Tc",
                                                "E",    "GS", "Tl", "Pn",  "Ci"};
    std::vector<std::string> labels = pointRows;
    // Ten point rows, an empty row, the "Recal." row and ten more point rows make 22. A trace's
    // recalculated value sits 12 rows below its measured one: GS at 6 and 18, Pn at 8 and 20.
    labels.insert(labels.end(), {"", ""});
    labels.insert(labels.end(), pointRows.begin(), pointRows.end());
    EXPECT_EQ(rig.Column(0), labels);
    const std::vector<std::string> values = rig.Column(1);
    ASSERT_EQ(values.size(), 22u);
    EXPECT_EQ(values[0], "14:09:05 4/3/3") << "2003 shows as 3";
    EXPECT_EQ(values[1], "367.50") << "Ca is CO2R plus CO2D";
    EXPECT_EQ(values[2], "22.25");
    EXPECT_EQ(values[8], "9.80");
    EXPECT_EQ(values[10], "");
    EXPECT_EQ(values[11], "Recal.");
    EXPECT_EQ(values[18], "190.00") << "the recalculated GS";
    EXPECT_EQ(values[20], "11.25") << "the recalculated Pn";
    EXPECT_EQ(rig.list.GetColumnText(1), "0");
    EXPECT_TRUE(rig.list.IsWindowEnabled());
    EXPECT_EQ(rig.list.GetImageList(platform::LVSIL_SMALL)->GetImageCount(), Wnd::kImageCount);
    EXPECT_NE(rig.list.GetExtendedStyle() & platform::LVS_EX_SUBITEMIMAGES, 0u);

    struct Row {
        int row;
        int labelImage;
        int valueImage;
        intptr_t data;
    };
    // Value image and item data both hold the trace index: row 3 is PAR, trace 4, as traces 1 and
    // 3 have no row. Data of -1 marks a row without a trace. The label image is 12 on the current
    // trace, in both blocks, and 11 on the other rows.
    const Row timeView[] = {
        {0, 11, 11, -1},  {1, 12, 0, 0},    {3, 11, 4, 4},    {9, 11, 10, 10},
        {10, 11, 11, -1}, {11, 11, 11, -1}, {12, 11, 11, -1}, {13, 12, 0, 0},
    };
    for (const Row& r : timeView) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(rig.list.GetItemImage(r.row, 0), r.labelImage);
        EXPECT_EQ(rig.list.GetItemImage(r.row, 1), r.valueImage);
        EXPECT_EQ(rig.list.GetItemData(r.row), r.data);
    }

    // Choosing a trace from the list: the point's own rows only.
    rig.graph.SelectTrace(static_cast<int>(rig.list.GetItemData(3)));
    EXPECT_EQ(rig.graph.GetCurrentTrace(), 4);
    EXPECT_EQ(rig.Column(0), pointRows);
    EXPECT_EQ(rig.list.GetItemImage(3, 0), Wnd::kImageCurrentTrace);

    // The last point has no recalculated one; 2000 shows as 2000.
    rig.graph.GetSlider().Drag(2);
    EXPECT_EQ(rig.graph.GetCursor(), 2);
    EXPECT_EQ(rig.Column(0), pointRows);
    EXPECT_EQ(rig.Column(1)[0], "14:09:07 4/3/2000");
    EXPECT_EQ(rig.list.GetColumnText(1), "2");

    // In the X-Y view the X and Y variables are marked and carry no trace.
    rig.Press(Wnd::kModeButtonId);
    // The axes are still the defaults: x is 9, Pn in row 8, and y is 10, Ci in row 9. The value
    // image keeps the trace index while the item data becomes -1, so the row offers no trace to
    // select.
    EXPECT_EQ(rig.list.GetItemImage(8, 0), Wnd::kImageXVariable);
    EXPECT_EQ(rig.list.GetItemImage(9, 0), Wnd::kImageYVariable);
    EXPECT_EQ(rig.list.GetItemImage(8, 1), 9);
    EXPECT_EQ(rig.list.GetItemImage(4, 1), Wnd::kImageBlank);
    EXPECT_EQ(rig.list.GetItemData(8), -1);
}

TEST(SessionGraphWindow, ASessionReplacedUnderTheWindowIsNeverRead) {
    GraphRig rig;
    // Held by pointer so that the session can be destroyed while the window lives on. Painting and
    // filling the list must then work from the window's own copies of the points.
    auto s = std::make_unique<SessionPoints>();
    AddRising(*s, 40);
    s->AddRecalculated(Point({1, 2, 3}));
    rig.Show(*s);
    s->points.Reset();  // the session gives its points up ...
    s.reset();          // ... and goes
    platform::RecordingCanvas canvas;
    rig.graph.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
    EXPECT_NE(canvas.FindText("40 records [1 recalculated]"), nullptr);
    rig.graph.GetSlider().Drag(39);
    // AddRising gives Pn as 9 + i, so point 39 has 48, and Pn is row 8 of the list.
    EXPECT_EQ(rig.Column(1)[8], "48.00") << "Pn of the last point, still the window's";
}

TEST(SessionGraphWindow, TheCursorPointsMeasurementGoesToTheResultsWindow) {
    GraphRig rig;
    int shown = 0;
    rig.graph.SetResultsWindow([&](CFluorMeasurement&) { ++shown; });
    EXPECT_EQ(shown, 0) << "nothing to show yet";
    SessionPoints s;
    AddRising(s, 3);
    // Pairs belong to points by index, so two pairs for three points leave index 2 without one.
    s.points.AddPair(CKflMeasurementPair());
    s.points.AddPair(CKflMeasurementPair());
    rig.graph.SetKflMeasurements(11000, s.points);  // not the graph's file type
    EXPECT_EQ(shown, 0);
    // Show hands over the measurements last; with the cursor on point 0 that makes a single call.
    rig.Show(s);
    EXPECT_EQ(shown, 1);
    rig.graph.GetSlider().Drag(1);
    EXPECT_EQ(shown, 2);
    rig.graph.GetSlider().Drag(2);  // no pair for the third point
    EXPECT_EQ(shown, 2);
}

}  // namespace

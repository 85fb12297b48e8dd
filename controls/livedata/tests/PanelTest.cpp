/*
 * Drives the panel through its calls and through scripted clicks and keys, then checks what it
 * draws, where the focus goes and what it reports to the main window. Drawing goes to a recording
 * canvas that is searched by text, so the layout is checked by comparing the rectangles of the
 * texts found. A drawing test first connects and loads values, then sets mode and size, and calls
 * OnDraw last, because the canvas shows the state at that moment. The remaining tests read the
 * status text, focus, width and counters directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "controls/livedata/tests/NimbrelFixture.h"
#include "lib/records/CModeTexts.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/ui/UserInput.h"

namespace {

using nimbreltest::NimbrelFixture;

using Panel = NimbrelFixture;

// The panel as a person sees it: the panel, then its visible buttons.
void SaveSvg(CNimbrelCtrl& ctrl, const std::string& name) {
    platform::RecordingCanvas dc;
    ctrl.OnDraw(dc);
    // The buttons are child windows, so each visible one is drawn here over the panel: a raised
    // box with its text centred, grey when disabled.
    for (const platform::Window* child : ctrl.Children()) {
        if (!child->IsWindowVisible()) {
            continue;
        }
        platform::Rect r = child->GetWindowRect();
        dc.FillSolidRect(r, platform::GetSysColor(platform::COLOR_BTNFACE));
        dc.DrawEdge(r, platform::EDGE_RAISED, platform::BF_RECT);
        dc.SetBkMode(platform::TRANSPARENT);
        dc.SetTextColor(child->IsWindowEnabled() ? 0 : 0x808080);
        dc.DrawText(child->GetWindowText(), r,
                    platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
    }
    const platform::Rect w = ctrl.GetWindowRect();
    // Next to the test program, for looking; never part of the sources.
    platform::SvgRenderer::Save((std::filesystem::current_path() / name).string(), dc.Primitives(),
                                {w.Width(), w.Height()});
}

void LoadLiveValues(CNimbrelCtrl& ctrl) {
    // LoadTime takes the day before the month, so 14, 3 is drawn as 03/14.
    ctrl.LoadTime(14, 3, 9, 5, 7);
    ctrl.LoadCalculated(1.25f, 0.5f, 26.75f, 12.34f, 280.5f, 1013.0f);
    ctrl.LoadVarious(4, 1, 25.5f, 0.5f, 850, 300.0f);
    ctrl.LoadOthers(4, 1, 1013, 0);
    ctrl.LoadGases(402.5f, -12.25f, 18.5f, 1.75f);
}

TEST_F(Panel, NormalPanelShowsClockAndStatus) {
    platform::RecordingCanvas dc;
    ctrl->SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&dc));
    ASSERT_NE(dc.FindText("OFFLINE"), nullptr);

    GoLiveWithCuvette();
    LoadLiveValues(*ctrl);
    // The canvas still holds the first drawing; without this the searches below could find old
    // text.
    dc.Clear();
    ctrl->OnDraw(dc);
    const platform::Primitive* clockText = dc.FindText("03/14 09:05:07");
    ASSERT_NE(clockText, nullptr);
    const platform::Primitive* status = dc.FindText(CModeTexts().GetModeText(40));
    EXPECT_EQ(status, nullptr) << "data mode keeps the connection text";
    const platform::Primitive* online = dc.FindText("ON LINE");
    ASSERT_NE(online, nullptr);
    // Size button, clock, status from left to right on one row.
    const platform::Rect size = ctrl->Button(CNimbrelCtrl::IDC_SIZE).GetWindowRect();
    EXPECT_EQ(ctrl->Button(CNimbrelCtrl::IDC_SIZE).GetWindowText(), "+");
    EXPECT_GT(clockText->rect.left, size.right);
    EXPECT_GT(online->rect.left, clockText->rect.left);
    EXPECT_EQ(online->rect.top, clockText->rect.top);
    EXPECT_EQ(dc.FindText("Cr"), nullptr) << "the values belong to the maximised panel";
    EXPECT_FALSE(ctrl->Button(CNimbrelCtrl::IDC_CO2).IsWindowVisible());
    SaveSvg(*ctrl, "nimbrel_panel_normal.svg");
}

TEST_F(Panel, MaximisedPanelShowsValuesAndControlSettings) {
    // PAR type 1 is what makes the PAR setting read "1    [E]" further down.
    GoLiveWithCuvette(1);
    LoadLiveValues(*ctrl);
    ctrl->DoMaxMin(1);
    EXPECT_TRUE(events.calls.empty()) << "DoMaxMin fires nothing";
    platform::RecordingCanvas dc;
    ctrl->OnDraw(dc);

    // The value is the text as drawn, with its padding and decimals: 850 is followed by a blank,
    // -12.25 becomes -12.2, and 1.25 becomes 1.2 behind a blank.
    struct Cell {
        const char* label;
        const char* value;
    };
    // Each value stands right of its label on the same row.
    const Cell cells[] = {
        {"Cr", "402.5"}, {"Hr", "18.50"}, {"Q", "850 "},  {"Tl", "26.75"},
        {"Ap", "1013"},  {"Cd", "-12.2"}, {"Hd", "1.75"}, {"Tc", "25.50"},
        {"Ci", "280.5"}, {"E", " 1.2"},   {"gs", " 0.5"}, {"Pn", "12.3"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.label);
        const platform::Primitive* label = dc.FindText(c.label);
        const platform::Primitive* value = dc.FindText(c.value);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(label->font.weight, platform::FW_BOLD);
        EXPECT_EQ(label->rect.top, value->rect.top);
        EXPECT_GT(value->rect.left, label->rect.left);
        EXPECT_EQ(value->textColor, 0u) << "data mode shows values in black";
    }
    // Relative humidity of a present manual cuvette.
    const double saturation = 6.1121 * std::exp((18.564 - 25.5 / 254.4) * 25.5 / (25.5 + 255.57));
    char rh[32];
    std::snprintf(rh, sizeof rh, "%.2f", (18.5 + 1.75) / saturation * 100.0);
    EXPECT_NE(dc.FindText(rh), nullptr);

    // Control settings: CO2, H2O, PAR (PAR type 1 entered), temperature not
    // available for a manual cuvette, flow, leaf area.
    for (const char* text : {"400", "20", "1    [E]", "300", "10.5"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(dc.FindText(text), nullptr);
    }
    EXPECT_EQ(dc.FindText("TA"), nullptr);
    // The button shows what the next press does: "-" while maximised, "+" while normal.
    EXPECT_EQ(ctrl->Button(CNimbrelCtrl::IDC_SIZE).GetWindowText(), "-");
    EXPECT_TRUE(ctrl->Button(CNimbrelCtrl::IDC_CO2).IsWindowVisible());
    EXPECT_EQ(ctrl->GetWidth(), ctrl->GetMaximizedRect().Width());
    SaveSvg(*ctrl, "nimbrel_panel_maximised.svg");

    // Outside data mode the values grey; without a block-2 probe the probe
    // cells are blank.
    ctrl->NimbrelMode(10);
    // The leaf temperature and Pn are still loaded, but with class 0 in place of 4 their cells go
    // blank; Cr does not depend on the probe and stays.
    ctrl->LoadBLine2Values(0, 0, 0, 0, 0, 0, 0, 0);
    dc.Clear();
    ctrl->OnDraw(dc);
    ASSERT_NE(dc.FindText("402.5"), nullptr);
    EXPECT_NE(dc.FindText("402.5")->textColor, 0u);
    EXPECT_EQ(dc.FindText("26.75"), nullptr);
    EXPECT_EQ(dc.FindText("12.3"), nullptr);
}

TEST_F(Panel, SizeButtonTogglesAndReportsTheNewSize) {
    // A position away from the origin shows that the event carries the panel's real left and top,
    // and that growing does not move it.
    ctrl->MoveWindow(40, 19, 10, 10);
    const int normal = ctrl->GetWidth();
    platform::UserInput::Click(ctrl->Button(CNimbrelCtrl::IDC_SIZE));
    loop.RunUntilIdle();
    ASSERT_EQ(events.maxMins.size(), 1u);
    const platform::Rect max = ctrl->GetMaximizedRect();
    // The fifth number is the maximised flag, 1 after growing and 0 after going back.
    EXPECT_EQ(events.maxMins[0], (std::vector<int>{40, 19, max.Width(), max.Height(), 1}));
    EXPECT_EQ(ctrl->GetMaxMinState(), 1);
    EXPECT_GT(ctrl->GetWidth(), normal);

    // "-" typed on the panel goes back; the focus lands on the size button.
    platform::UserInput::Type(ui, "-");
    loop.RunUntilIdle();
    ASSERT_EQ(events.maxMins.size(), 2u);
    EXPECT_EQ(events.maxMins[1][4], 0);
    EXPECT_EQ(ctrl->GetWidth(), normal);
    EXPECT_EQ(ctrl->GetFocus(), &ctrl->Button(CNimbrelCtrl::IDC_SIZE));
}

TEST_F(Panel, ArrowsMoveTheFocusAndSpacePresses) {
    GoLiveWithCuvette();
    ctrl->DoMaxMin(1);
    CPanelButton& size = ctrl->Button(CNimbrelCtrl::IDC_SIZE);
    // The arrows move on from the focused button, so the walk needs a known start. Each step
    // begins where the one before ended, and one wrong step can make the following ones fail too.
    size.SetFocus();
    struct Step {
        uint32_t key;
        const platform::Window* focus;
    };
    // Temperature is not available for a manual cuvette and is skipped.
    const Step steps[] = {
        {platform::VK_RIGHT, &ctrl->Button(CNimbrelCtrl::IDC_CO2)},
        {platform::VK_UP, &ctrl->Button(CNimbrelCtrl::IDC_H2O)},
        {platform::VK_UP, &ctrl->Button(CNimbrelCtrl::IDC_LEAF_AREA)},
        {platform::VK_DOWN, &ctrl->Button(CNimbrelCtrl::IDC_H2O)},
        {platform::VK_LEFT, &ctrl->Button(CNimbrelCtrl::IDC_CO2)},
        {platform::VK_LEFT, &size},
    };
    for (const Step& s : steps) {
        platform::UserInput::Key(ui, s.key);
        EXPECT_EQ(ctrl->GetFocus(), s.focus);
    }
    // The walk has come back to the size button, so the space bar presses it and the panel,
    // maximised above, returns to normal size.
    platform::UserInput::Key(ui, platform::VK_SPACE);
    loop.RunUntilIdle();
    EXPECT_EQ(ctrl->GetMaxMinState(), 0);
}

TEST_F(Panel, FontSizesGiveRowHeightsAndWiderPanels) {
    // Zero lets the first font pass; after that a width may equal the one before but not fall
    // below it.
    int lastWidth = 0;
    for (int16_t index = 0; index <= 3; ++index) {
        SCOPED_TRACE(index);
        ctrl->NewFontSize(index);
        const platform::Rect size = ctrl->Button(CNimbrelCtrl::IDC_SIZE).GetWindowRect();
        EXPECT_GE(size.Height(), 23);
        EXPECT_GE(ctrl->GetWidth(), lastWidth);
        lastWidth = ctrl->GetWidth();
    }
}

TEST_F(Panel, InstrumentModeAndConnection) {
    ctrl->SetPelnoConnected(1);
    EXPECT_EQ(ctrl->GetStatusText(), "ON LINE");
    // Gives the mode changes something to keep or lose: the received flag stays 1 through data
    // mode and is cleared by mode 10 below.
    ctrl->LoadControlValues(1, 2, 3, 4, 5, 6, 1, 1);

    // Two calls with the same mode must redraw once, so the second, which changes nothing, leaves
    // the count alone.
    const int before = ctrl->GetRedrawCount();
    ctrl->NimbrelMode(40);
    ctrl->NimbrelMode(40);
    EXPECT_EQ(ctrl->GetRedrawCount(), before + 1);
    EXPECT_EQ(ctrl->GetControlValuesReceived(), 1) << "data mode keeps the control values";

    ctrl->NimbrelMode(10);
    EXPECT_EQ(ctrl->GetStatusText(), CModeTexts().GetModeText(10));
    EXPECT_EQ(ctrl->GetControlValuesReceived(), 0);
    ctrl->NimbrelMode(100);
    EXPECT_EQ(ctrl->GetStatusText(), CModeTexts().GetModeText(10)) << "mode 100 keeps the text";

    ctrl->SetPelnoConnected(0);
    EXPECT_EQ(ctrl->GetStatusText(), "OFFLINE");
}

// Data mode keeps "ON LINE" and a mode's name ("Zero"); the name of a run
// that has ended (diagnostics, a tuning, a dump's progress) gives way to
// "Data Mode", as the status strip says.
TEST_F(Panel, DataModeEndsTheNameOfARunBeforeIt) {
    ctrl->SetPelnoConnected(1);
    ctrl->NimbrelMode(40);
    EXPECT_EQ(ctrl->GetStatusText(), "ON LINE");
    // Mode 5 puts up "Zero", and going back to data mode leaves it there; the cases below put up
    // names that data mode replaces.
    ctrl->NimbrelMode(5);
    ctrl->NimbrelMode(40);
    EXPECT_EQ(ctrl->GetStatusText(), "Zero");
    const struct {
        const char* name;
        void (*before)(CNimbrelCtrl&);
    } cases[] = {
        {"diagnostics", [](CNimbrelCtrl& c) { c.NimbrelMode(95); }},
        {"LED tuning", [](CNimbrelCtrl& c) { c.NimbrelMode(101); }},
        {"data dump",
         [](CNimbrelCtrl& c) {
             c.NimbrelMode(30);
             // No dump was started, so this call has no file to keep the record in and its result
             // is not looked at; the status text is what counts.
             c.DataDumpProgress(2, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*ctrl);
        // The text must have changed first; otherwise the "Data Mode" left by the case before
        // would satisfy the check that follows the mode change.
        EXPECT_NE(ctrl->GetStatusText(), "Data Mode");
        ctrl->NimbrelMode(40);
        EXPECT_EQ(ctrl->GetStatusText(), "Data Mode");
        platform::RecordingCanvas dc;
        ctrl->OnDraw(dc);
        EXPECT_NE(dc.FindText("Data Mode"), nullptr) << "the panel draws it";
    }
}

TEST_F(Panel, ParameterValuesAndRealTimeValues) {
    struct Case {
        int16_t id;
        int result;
    };
    // 11 and 38 are refused right next to 12 and 37, which are accepted; -1 covers a negative id,
    // and the rest are samples from between.
    const Case cases[] = {{11, 0}, {12, 1}, {13, 1}, {25, 1}, {32, 1},
                          {36, 1}, {37, 1}, {38, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ctrl->ParameterValues(c.id, 1.0f), c.result);
    }

    ctrl->LoadCalculated(0, 0, 20.0f, 0, 0, 990.0f);
    ctrl->LoadGases(400, 0, 10.0f, 1.5f);
    // The saturation pressure at the leaf temperature of 20.0 is about 23.38; less the two water
    // readings, 10.0 + 1.5 = 11.5, this leaves a deficit of about 11.88.
    const double vpd = 6.1121 * std::exp((18.564 - 20.0 / 254.4) * 20.0 / (20.0 + 255.57)) - 11.5;
    EXPECT_NEAR(ctrl->GetRealTimeValues(4), vpd, 1e-4);
    EXPECT_EQ(ctrl->GetRealTimeValues(0), -99.0);
    EXPECT_EQ(ctrl->GetRealTimeCount(), 0);
    ctrl->SetRealTimeCount(13);
    EXPECT_EQ(ctrl->GetRealTimeCount(), 0);

    // The click on OK is scripted first, because the dialog needs its answer while AboutBox is
    // running.
    host.ExpectDialog(1, [](platform::ScriptedHost::DialogScript& s) { s.Click(platform::IDOK); });
    ctrl->AboutBox();
}

}  // namespace

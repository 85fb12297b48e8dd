#include "controls/status/CVardleCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/status/tests/VardleTestSupport.h"
#include "platform/ui/TabCtrl.h"

namespace {

using vardle_test::VardleRig;
using Strings = std::vector<std::string>;

TEST(CVardleCtrl, GetBatteryStatusShowsVoltagesColoursAndJudgesThem) {
    struct Case {
        const char* name;
        int16_t mode;
        int16_t current;
        float left, right;
        int result;
        const char* source;
        const char* leftText;
        const char* rightText;
        int leftColour, rightColour;
    };
    const Case cases[] = {
        {"both low on batteries", 40, 1, 10.1f, 10.2f, 0, "L", "L[10.10]", "R[10.20]", 1, 1},
        {"both low on external power", 40, 3, 10.1f, 10.2f, 1, "E", "L[10.10]", "R[10.20]", 1, 1},
        {"one good battery", 50, 2, 10.5f, 11.0f, 1, "R", "L[10.50]", "R[11.00]", 3, 2},
        {"below one volt is none", 101, 7, 12.0f, 0.5f, 1, "?", "L[12.00]", "R[0.00]", 2, 0},
        {"none at all", 98, -1, 0.0f, 0.0f, 0, "?", "L[0.00]", "R[0.00]", 0, 0},
        {"a mode without batteries", 1, 1, 12.0f, 12.0f, 1, "?", "?", "?", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VardleRig rig;
        rig.ctrl->Mode(c.mode);
        EXPECT_EQ(rig.ctrl->GetBatteryStatus(c.current, c.left, c.right, 0), c.result);
        EXPECT_EQ(rig.ctrl->GetSourceText(), c.source);
        EXPECT_EQ(rig.ctrl->GetLeftText(), c.leftText);
        EXPECT_EQ(rig.ctrl->GetRightText(), c.rightText);
        EXPECT_EQ(rig.ctrl->GetLeftColour(), c.leftColour);
        EXPECT_EQ(rig.ctrl->GetRightColour(), c.rightColour);
    }
}

TEST(CVardleCtrl, StaleBatteryTextsAreRefreshedByTheNextReading) {
    VardleRig rig;
    rig.ctrl->Mode(40);
    rig.ctrl->GetBatteryStatus(1, 12.0f, 12.5f, 0);
    rig.ctrl->Mode(5);  // another mode makes the texts stale
    EXPECT_EQ(rig.ctrl->GetLeftText(), "?");
    EXPECT_EQ(rig.ctrl->GetBatteryStatusValues().lastKnown, true);
    rig.ctrl->Mode(40);
    rig.ctrl->GetBatteryStatus(1, 12.0f, 12.5f, 0);  // the same values still refresh
    EXPECT_EQ(rig.ctrl->GetLeftText(), "L[12.00]");
    EXPECT_EQ(rig.ctrl->GetSourceText(), "L");
}

TEST(CVardleCtrl, ProgressDotsGrowToEightThenStartAgain) {
    VardleRig rig;
    const std::string t = "Checking Conection";
    const Strings expected = {t,           t + ".",      t + "..",      t + "...",      t + "....",
                              t + ".....", t + "......", t + ".......", t + "........", t + "."};
    Strings shown;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rig.ctrl->StatusMode(0), 1);
        shown.push_back(rig.ctrl->GetMessage());
    }
    EXPECT_EQ(shown, expected);
    // A new text starts without dots; the warm-up uses the same rule.
    rig.ctrl->WarmUp(45.5f);
    EXPECT_EQ(rig.ctrl->GetMessage(),
              "Cell Temperature [45.50\xc2\xb0"
              "C]");
    rig.ctrl->WarmUp(45.5f);
    EXPECT_EQ(rig.ctrl->GetMessage(),
              "Cell Temperature [45.50\xc2\xb0"
              "C].");
    EXPECT_EQ(rig.ctrl->GetModeName(), "Warm Up");
}

TEST(CVardleCtrl, StatusModeTexts) {
    struct Case {
        int16_t code;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, "Checking Conection"},
        {1, 1, "Waiting for PELNO to connect"},
        {6, 1, "PELNO is in idle mode. Turn PELNO off."},
        {10, 1, "Temperatures && HQV State"},
        {13, 1, "Power Status"},
        {51, 1, "Strored Diff Bal Confirmation"},
        {71, 1, "KFL Tuning"},
        {75, 1, "MaxC Determintation"},
        {91, 1, "Changing Diagnostics Mode"},
        {14, 0, " "},  // unknown: nothing new shown
        {-1, 0, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VardleRig rig;
        EXPECT_EQ(rig.ctrl->StatusMode(c.code), c.result);
        EXPECT_EQ(rig.ctrl->GetMessage(), c.text);
    }
}

TEST(CVardleCtrl, DoMessageBoxShowsItsTextOnceTheLoopRuns) {
    struct Case {
        int16_t id;
        const char* text;
    };
    const Case cases[] = {
        {0, "Dropped out of Diff Bal"},
        {9, "PELNO Memory is Corrupt."},
        {77,
         "Attempt to Calibrate or Calculate Stored Diff Bal before PELNO was ready\r\n"
         "Returned to Measure Mode."},
        {78, "Settings Editor unavailable while recording Response Curves"},
        {79, "Parameters Editor unavailable while recording Response Curves"},
        {80, "Trying to connect.\r\nPlease select this function when connected"},
        {81, "Settings Editor unavailable whilst Recording."},
        {100,
         "PELNO Batteries Have gone Critical.\r\nConnection Closed.\r\nRecharge PELNO "
         "Batteries"},
        {101,
         "PELNO Board voltage < 10.2 V and both Pelno Batteries too low to continue.\r\n"
         "Connection has been closed.\r\nRecharge batteries."},
        {55, "55 Unknown Prompt\r\n"},
        {-3, "-3 Unknown Prompt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        VardleRig rig;
        rig.ctrl->DoMessageBox(c.id);
        EXPECT_TRUE(rig.host.Log().empty());  // posted, not shown inside the call
        rig.host.ExpectMessageBox(c.text, platform::MB_OK, platform::IDOK);
        rig.loop.RunUntilIdle();
        rig.host.Verify();
    }
}

TEST(CVardleCtrl, ErrorsAndStatusesCarryOutTheirActions) {
    VardleRig rig;
    // 1000: shut down, then the warning with the advice.
    rig.host.ExpectMessageBox("ERROR - Divide By Zero (PELNO) [20]\r\n\r\nSwitch off.",
                              platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
    EXPECT_EQ(rig.ctrl->ErrorMode(20), 1);
    EXPECT_EQ(rig.events.fired, (Strings{"ShutDown"}));
    EXPECT_EQ(rig.ctrl->GetMessageColour(), 1);
    EXPECT_EQ(rig.ctrl->GetLastError(), 20);
    EXPECT_EQ(rig.ctrl->GetLastStatus(), -99);
    EXPECT_EQ(rig.ctrl->GetErrorsList().GetEntryCount(), 1);

    // 1004 fires the battery check; a status acts once for the same code.
    rig.events.fired.clear();
    EXPECT_EQ(rig.ctrl->StatusCode(93), 1);
    EXPECT_EQ(rig.ctrl->StatusCode(93), 1);
    EXPECT_EQ(rig.events.fired, (Strings{"CheckBatteryShutDown"}));
    EXPECT_EQ(rig.ctrl->GetErrorsList().GetEntryCount(), 1);  // statuses are not listed

    // 1001: stop, warning listed, the dialog opens on the warnings tab.
    rig.events.fired.clear();
    rig.ctrl->SetPelnoConnected(1);
    rig.ctrl->ErrorMode(92);
    EXPECT_EQ(rig.events.fired, (Strings{"Stop"}));
    EXPECT_EQ(rig.ctrl->GetWarningsList().GetEntryCount(), 1);
    CLastErrorsDlg* dlg = rig.ctrl->GetLastErrorsDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->IsWindow());  // posted: it runs once the loop does
    using platform::Dialog;
    const auto enabled = [](Dialog& d, uint32_t id) { return d.GetDlgItem(id)->IsWindowEnabled(); };
    rig.host.ExpectDialog(CLastErrorsDlg::IDD, [&](auto& s) {
        s.Do([&](Dialog& d) {
             EXPECT_EQ(dlg->GetSelectedTab(), 1);
             EXPECT_EQ(d.GetWindowText(), "Last Warning");
             EXPECT_EQ(d.GetDlgItemText(CLastErrorsDlg::IDC_GROUP), "Last Warning");
             EXPECT_TRUE(enabled(d, CLastErrorsDlg::IDC_CLOSE_CONNECTION));
             EXPECT_NE(d.GetDlgItemText(CLastErrorsDlg::IDC_LIST).find("Zero too Low [92]"),
                       std::string::npos);
             EXPECT_EQ(d.GetDlgItemText(CLastErrorsDlg::IDC_CURRENT), "");
             // While it is open, a new error refreshes it in place.
             rig.ctrl->SetPelnoConnected(0);
             rig.ctrl->ErrorMode(1005);
             EXPECT_EQ(dlg->GetSelectedTab(), 0);
             EXPECT_EQ(d.GetDlgItemText(CLastErrorsDlg::IDC_CURRENT),
                       "Pelno Memory has been Reset [1005]\r\n\r\nRestart.");
             EXPECT_EQ(d.GetDlgItemAs<platform::TabCtrl>(CLastErrorsDlg::IDC_TAB)->GetCurSel(), 0);
             EXPECT_FALSE(enabled(d, CLastErrorsDlg::IDC_CLOSE_CONNECTION));
         }).Click(CLastErrorsDlg::IDOK_BUTTON);
    });
    rig.loop.RunUntilIdle();
    rig.host.Verify();
    EXPECT_EQ(rig.ctrl->GetLastErrorsDlg(), nullptr);  // deleted after its run
}

TEST(CVardleCtrl, PelnoStatusShowsWithoutActingAndToOffResets) {
    VardleRig rig;
    rig.ctrl->Mode(40);
    EXPECT_EQ(rig.ctrl->PelnoStatus(-99, -99, 100), 1);
    EXPECT_EQ(rig.ctrl->GetMessage(), " ");
    EXPECT_EQ(rig.ctrl->GetModeName(), "Data Mode");  // mode 100 keeps the name

    EXPECT_EQ(rig.ctrl->PelnoStatus(0, 20, 40), 1);  // the error overrides the status
    EXPECT_EQ(rig.ctrl->GetMessage(), "ERROR - Divide By Zero (PELNO) [20]");
    EXPECT_TRUE(rig.events.fired.empty());
    EXPECT_EQ(rig.ctrl->GetErrorsList().GetEntryCount(), 0);

    rig.ctrl->ZeroDiffBal(5, 3);
    EXPECT_EQ(rig.ctrl->GetMessage(), "Zero [3]");
    EXPECT_EQ(rig.ctrl->GetModeName(), "Zero");
    rig.ctrl->ZeroDiffBal(9, 3);
    EXPECT_EQ(rig.ctrl->GetMessage(), "Display Error");
    EXPECT_EQ(rig.ctrl->GetMessageColour(), 4);

    rig.ctrl->DisplayUserName("smith");
    EXPECT_EQ(rig.ctrl->GetMessage(), "smith logged in.");

    rig.ctrl->ToOff(0);
    EXPECT_EQ(rig.ctrl->GetMessage(), " ");
    EXPECT_EQ(rig.ctrl->GetModeName(), "OFFLINE");
    EXPECT_EQ(rig.ctrl->GetMode(), -1);
    EXPECT_EQ(rig.ctrl->GetErrorsList().GetListText(), "No Errors");
    EXPECT_EQ(rig.ctrl->GetReadResult(), -2);
    EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(6, -1), 140);
    EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(3, -1), -1);
}

TEST(CVardleCtrl, PowerFlagsMapToTheRecordTheIndicatorAndTheResult) {
    struct Case {
        const char* name;
        platform::PowerStatus pc;
        int read;  // ReadPCPowerStatus
        float charging, percent, state, mains, period;
        int colour;  // after StartBatteryTimeOutDisable
        bool stops;
    };
    const Case cases[] = {
        {"high on battery", {0, 1, 80, 3600, 7200}, 1, 0, 80, 1, 0, 20, 2, false},
        {"high charging", {1, 9, 90, -1, -1}, 1, 1, 90, 1, 1, 40, 2, false},
        {"low", {0, 2, 20, 600, 7200}, 1, 0, 20, 2, 0, 10, 3, false},
        {"low charging", {1, 10, 20, -1, -1}, 1, 1, 20, 2, 1, 20, 3, false},
        {"charging", {1, 8, 50, -1, -1}, 1, 1, 50, 8, 1, 40, 2, false},
        {"critical on battery", {0, 4, 3, 60, 7200}, 1, 0, 3, 4, 0, 1, 1, true},
        {"critical charging", {1, 12, 3, -1, -1}, 1, 1, 3, 4, 1, 1, 1, false},
        {"flag 11 is no state", {1, 11, 50, -1, -1}, 0, 1, 50, 3, 1, 1, 2, false},
        // On mains without a battery the read stops early: the rest keeps the reset values.
        {"desktop on mains", {1, 128, 255, -1, -1}, 0, 0, 0, 128, 1, 140, 0, false},
        {"no status", {255, 255, 255, -1, -1}, 0, 0, -1, 255, 255, 1, 0, false},
        {"mid charge flag 0", {0, 0, 50, -1, -1}, 0, 0, 50, -1, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VardleRig rig(c.pc);
        EXPECT_EQ(rig.ctrl->ReadPCPowerStatus(), c.read);
        EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(0, -1), 1.0f);
        EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(1, -1), c.charging);
        EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(2, -1), c.percent);
        EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(4, -1), c.state);
        EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(5, -1), c.mains);
        EXPECT_EQ(rig.ctrl->GetPCBatteryProperties(6, -1), c.period);
        rig.ctrl->StartBatteryTimeOutDisable();
        EXPECT_EQ(rig.ctrl->GetPCColour(), c.colour);
        EXPECT_EQ(rig.events.fired == Strings{"Stop"}, c.stops);
    }
    VardleRig failing;
    failing.power.fail = true;
    EXPECT_EQ(failing.ctrl->ReadPCPowerStatus(), 0);
    EXPECT_EQ(failing.ctrl->GetReadResult(), -4);
    EXPECT_EQ(failing.ctrl->StartBatteryTimeOutDisable(), 0);
    EXPECT_EQ(failing.ctrl->GetPCColour(), 0);
}

TEST(CVardleCtrl, IdleTimeOutsAreSavedReplacedAndRestored) {
    using Call = platform::FakeIdleTimeOuts::Call;
    VardleRig rig;  // the PC's own values: 600, 900, 300
    EXPECT_EQ(
        rig.idle.calls,
        (std::vector<Call>{{252, 600, -1, true}, {254, 900, -1, true}, {256, 300, -1, true}}));
    rig.idle.calls.clear();
    EXPECT_EQ(rig.ctrl->StartBatteryTimeOutDisable(), 1);
    EXPECT_EQ(rig.idle.calls,
              (std::vector<Call>{{251, 140, 0, true}, {253, 140, 0, true}, {255, 200, 0, true}}));
    rig.idle.calls.clear();
    EXPECT_EQ(rig.ctrl->EndBatteryTimeOutDisable(), 1);
    EXPECT_EQ(rig.idle.calls, (std::vector<Call>{{251, 600, 1, true},
                                                 {253, 900, 1, true},
                                                 {255, 300, 1, true},
                                                 {252, 600, -1, true},
                                                 {254, 900, -1, true},
                                                 {256, 300, -1, true}}));
    // Restored: every read succeeding does not make the time-outs disabled.
    EXPECT_EQ(rig.ctrl->GetDisabledFlag(), 0);

    // A failed write is reported, not retried.
    rig.idle.failing = {253};
    rig.idle.calls.clear();
    EXPECT_EQ(rig.ctrl->StartBatteryTimeOutDisable(), 0);
    EXPECT_EQ(std::count_if(rig.idle.calls.begin(), rig.idle.calls.end(),
                            [](const Call& call) { return call.flag != -1; }),
              3);
    EXPECT_EQ(rig.ctrl->GetWarningsList().GetEntryCount(), 1);

    // A 140 left over from an earlier run is never saved: the default stays.
    VardleRig leftover(platform::PowerStatus{0, 1, 80, 3600, 7200}, 140, 140, 200);
    leftover.ctrl->StartBatteryTimeOutDisable();
    leftover.idle.calls.clear();
    leftover.ctrl->EndBatteryTimeOutDisable();
    EXPECT_EQ(leftover.idle.calls[0], (Call{251, 180, 1, true}));
    EXPECT_EQ(leftover.idle.calls[1], (Call{253, 300, 1, true}));
    EXPECT_EQ(leftover.idle.calls[2], (Call{255, 200, 1, true}));

    // A desktop on mains: nothing replaced, indicator blank.
    VardleRig desktop(platform::PowerStatus{1, 128, 255, -1, -1});
    desktop.idle.calls.clear();
    EXPECT_EQ(desktop.ctrl->StartBatteryTimeOutDisable(), 0);
    EXPECT_TRUE(desktop.idle.calls.empty());
    EXPECT_EQ(desktop.ctrl->GetPCColour(), 0);

    // A critical battery on battery power gives the PC its values back at once.
    VardleRig critical(platform::PowerStatus{0, 4, 3, 60, 7200});
    critical.idle.calls.clear();
    EXPECT_EQ(critical.ctrl->StartBatteryTimeOutDisable(), 1);
    EXPECT_EQ(critical.idle.calls[0], (Call{251, 600, 1, true}));
    EXPECT_EQ(critical.events.fired, (Strings{"Stop"}));
}

}  // namespace

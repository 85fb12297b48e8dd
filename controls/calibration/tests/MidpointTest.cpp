/*
 * Covers the CO2 midpoint and the MaxC determination, two functions that begin with the same
 * dialog 209 but use the steady button differently: the midpoint takes a reading with it, MaxC
 * opens a settings dialog. The helpers register the start dialog and its help before calling the
 * control, and they leave the start event for the caller to take. From there the tests play the
 * analyser by sending modes and data, then check status text, fired events and the texts drawn on
 * a recording canvas. The last test cancels both starts on top of a running calibration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/calibration/CMaxCSettingsDlg.h"
#include "controls/calibration/CMidpointDlg.h"
#include "controls/calibration/CMidpointResultsDlg.h"
#include "controls/calibration/tests/ZerovaTestRig.h"
#include "platform/gfx/RecordingCanvas.h"

namespace zerovatest {
namespace {

using platform::Dialog;
using Script = platform::ScriptedHost::DialogScript;

// Texts the control shows on the screen.
std::vector<std::string> Texts(CZerovaCtrl& ctrl) {
    // The control is drawn afresh on each call, so the texts reflect its state at that moment, in
    // drawing order.
    platform::RecordingCanvas screen;
    ctrl.OnDraw(screen);
    std::vector<std::string> texts;
    for (const platform::Primitive& p : screen.Primitives()) {
        if (p.kind == platform::Primitive::Kind::Text) {
            texts.push_back(p.text);
        }
    }
    return texts;
}

bool Shows(CZerovaCtrl& ctrl, const std::string& text) {
    const std::vector<std::string> texts = Texts(ctrl);
    // The match is on a whole text: "50%" is not found inside a longer string.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The dialog runs inside ctrl->StartMidpoint, so both expectations must stand before that call.
// Pressing Help first also shows that it does not close the dialog.
void StartMidpoint(Rig& rig) {
    rig.host.ExpectDialog(209, [](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "CO2 Midpoint Functions");
            // The title item stays empty for the midpoint, whereas MaxC fills it in the same
            // dialog.
            EXPECT_EQ(d.GetDlgItemText(CMidpointDlg::kIdTitle), "");
            // The cast is unchecked and relies on dialog 209 being a CMidpointDlg.
            EXPECT_TRUE(static_cast<CMidpointDlg&>(d).Picture().HasPicture());
        });
        s.Click(CMidpointDlg::kIdHelp).Click(platform::IDOK);
    });
    rig.host.ExpectHelp(Rig::kHelpFile, 35510);
    rig.ctrl->StartMidpoint();
}

// MaxC is started through StartDebug, and its event carries that name too.
void StartMaxC(Rig& rig) {
    rig.host.ExpectDialog(209, [](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "MaxC Determination");
            EXPECT_EQ(d.GetDlgItemText(CMidpointDlg::kIdTitle), "MaxC Determination");
        });
        s.Click(CMidpointDlg::kIdHelp).Click(platform::IDOK);
    });
    rig.host.ExpectHelp(Rig::kHelpFile, 35610);
    rig.ctrl->StartDebug();
}

// The midpoint runs as a calibration of the CO2 channel: its steady sends
// "1", and its result is offered like the calibration's factors.
TEST(Midpoint, RunsToItsResult) {
    Rig rig;
    StartMidpoint(rig);
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"StartMidpoint()"});
    EXPECT_EQ(rig.ctrl->GetCalibFunction(), CZerovaCtrl::kMidpoint);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Starting CO2 Midpoint function");
    EXPECT_EQ(rig.Steady().GetWindowText(), "&Steady");
    EXPECT_FALSE(Rig::Enabled(rig.Steady()));
    EXPECT_EQ(rig.ctrl->GetCO2AxisMax(), 2100);
    EXPECT_FALSE(rig.ctrl->GetLayout().h2oShown);

    // The mode is sent before the report that belongs to it. The first argument of ZeroDiffBal
    // selects the wording, 0 for Zero and 1 for Diff Bal, and the second is the number in
    // brackets.
    rig.ctrl->PelnoMode(5);
    rig.ctrl->ZeroDiffBal(0, 1);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "[CO2 Midpoint] Zero [1]");
    rig.ctrl->PelnoMode(6);
    rig.ctrl->ZeroDiffBal(1, 2);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "[CO2 Midpoint] Diff Bal [2]");
    rig.ctrl->PelnoMode(10);
    // A CO2 calibration would show its set gas, as the "1500 ppm" in the last test does; here the
    // 1000 must not appear.
    rig.ctrl->CalibGases(1000, 998, 1003, 15, 12, 12);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "CO2 Midpoint");
    EXPECT_TRUE(Shows(*rig.ctrl, "CO2 Midpoint"));
    EXPECT_FALSE(Shows(*rig.ctrl, "1000 ppm")) << "the midpoint shows no set value";
    // The button was disabled after the start; by mode 10 it can be pressed.
    rig.Click(rig.Steady());
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"SteadyCalib(1)"});
    // "?" opens the midpoint's help.
    rig.host.ExpectHelp(Rig::kHelpFile, 35510);
    rig.Click(rig.Info());
}

// The result shows the new, old and default midpoints; each choice is sent.
// A failed midpoint (any status but 0) only closes, and the function quits:
// the analyser is never told to use what failed.
TEST(Midpoint, ResultsAndWhatEachButtonFires) {
    struct Case {
        const char* name;
        int16_t status;
        uint32_t button;
        const char* verdict;
        const char* fired;
    };
    // Two different non-zero statuses are tried, so the failure does not hang on one code. Both
    // press kIdUseNew, which then serves as the close button.
    const Case cases[] = {
        {"use new", 0, CMidpointResultsDlg::kIdUseNew, "CO2 Midpoint OK.", "CalibConfirmed(4)"},
        {"use previous", 0, CMidpointResultsDlg::kIdUsePrevious, "CO2 Midpoint OK.",
         "CalibConfirmed(5)"},
        {"restore default", 0, CMidpointResultsDlg::kIdRestoreDefault, "CO2 Midpoint OK.",
         "CalibConfirmed(6)"},
        {"failed (3)", 3, CMidpointResultsDlg::kIdUseNew, "CO2 Midpoint Failed.", "Quit(0)"},
        {"failed (1)", 1, CMidpointResultsDlg::kIdUseNew, "CO2 Midpoint Failed.", "Quit(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        StartMidpoint(rig);
        rig.ctrl->PelnoMode(10);
        rig.Click(rig.Steady());
        // Drops the start and steady events so that the check before Settle sees only what the
        // result causes.
        rig.TakeEvents();
        // The dialog cuts the fraction off instead of rounding: 1500.7 is shown as 1500, not 1501,
        // and 1480.2 as 1480. The fourth value does not appear in its text.
        rig.ctrl->CalibConfirmation(c.status, 1500.7f, 1480.2f, 1500.0f, 0);
        rig.host.ExpectDialog(210, [&c](Script& s) {
            s.Do([&c](Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(CMidpointResultsDlg::kIdText),
                          std::string("CO2 Midpoint Values\r\nNew\t= 1500\r\nOld\t= 1480\r\n"
                                      "Default\t= 1500\r\n") +
                              c.verdict);
                const bool failed = c.status != 0;
                EXPECT_EQ(d.GetDlgItemText(CMidpointResultsDlg::kIdUseNew),
                          failed ? "&Close" : "Use &New");
                // After a failure the other two choices are disabled, so the old or default
                // midpoint cannot be confirmed either.
                for (uint32_t id : {CMidpointResultsDlg::kIdUsePrevious,
                                    CMidpointResultsDlg::kIdRestoreDefault}) {
                    EXPECT_EQ(Rig::Enabled(*d.GetDlgItem(id)), !failed);
                }
            });
            // Enter and Escape choose nothing.
            s.Key(platform::VK_RETURN).Key(platform::VK_ESCAPE);
            // The click needs a dialog that is still open, so a key that closed it would show up
            // here.
            s.Click(c.button);
        });
        EXPECT_TRUE(rig.events.fired.empty()) << "the dialog waits for the call to return";
        rig.Settle();
        EXPECT_EQ(rig.ctrl->GetStatusText(), "Calibration Completed.");
        // One event and no more: a failed result must not send a confirmation before it quits.
        EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{c.fired});
    }
}

// The MaxC determination: the valve button switches the CO2 valves, once to
// 50 % and in the next run back to 100 %; a forced zero leaves them as they
// are; Cancel does nothing.
TEST(MaxC, SettingsSwitchTheValvesOrForceAZero) {
    Rig rig;
    StartMaxC(rig);
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"StartDebug()"});
    EXPECT_EQ(rig.ctrl->GetCalibFunction(), CZerovaCtrl::kMaxC);
    EXPECT_EQ(rig.Steady().GetWindowText(), "Change/Zero");
    EXPECT_EQ(rig.ctrl->GetCO2AxisMax(), 2500);
    rig.ctrl->PelnoMode(105);
    // The 385 is drawn as 38.5, a tenth of the value sent, and 2342.1 gains a second decimal.
    rig.ctrl->DebugData(2351.5f, 1.2f, 2342.1f, 2335, 2.4f, 1.05f, 0.35f, 1013, 385, 300);
    EXPECT_TRUE(Shows(*rig.ctrl, "100%"));
    EXPECT_TRUE(Shows(*rig.ctrl, "38.5"));
    EXPECT_TRUE(Shows(*rig.ctrl, "2342.10"));

    // The steps share one control and run in order, each starting from the valve state the one
    // before it left; reordering them changes the expected captions.
    struct Step {
        const char* name;
        const char* valveButton;
        uint32_t press;
        const char* fired;  // nullptr: nothing
        int valves;
        const char* shown;
    };
    // The caption names the state a press leads to, so with the valves at 100 % it offers 50 %.
    // Both directions fire the same DebugChange(64,@), so the event cannot tell them apart; the
    // valve state and the drawn percentage do.
    const Step steps[] = {
        {"to 50 %", "&Set CO2 Valves to 50%", CMaxCSettingsDlg::kIdValves, "DebugChange(64,@)",
         CZerovaCtrl::kValvesHalf, "50%"},
        {"forced zero", "&Set CO2 Valves to 100%", CMaxCSettingsDlg::kIdForceZero,
         "DebugChange(51,3)", CZerovaCtrl::kValvesHalf, "50%"},
        {"cancel", "&Set CO2 Valves to 100%", CMaxCSettingsDlg::kIdCancel, nullptr,
         CZerovaCtrl::kValvesHalf, "50%"},
        {"back to 100 %", "&Set CO2 Valves to 100%", CMaxCSettingsDlg::kIdValves,
         "DebugChange(64,@)", CZerovaCtrl::kValvesFull, "100%"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Each step must leave the button usable for the next one, or there is no way to open the
        // settings again.
        ASSERT_TRUE(Rig::Enabled(rig.Steady()));
        rig.host.ExpectDialog(215, [&step](Script& s) {
            s.Do([&step](Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(CMaxCSettingsDlg::kIdValves), step.valveButton);
            });
            s.Key(platform::VK_ESCAPE).Click(step.press);
        });
        rig.Click(rig.Steady());
        // A std::string must not be built from a null pointer, so the step without an event is
        // turned into an empty list first.
        const std::vector<std::string> fired =
            step.fired ? std::vector<std::string>{step.fired} : std::vector<std::string>{};
        EXPECT_EQ(rig.TakeEvents(), fired);
        EXPECT_EQ(rig.ctrl->GetValveState(), step.valves);
        EXPECT_TRUE(Shows(*rig.ctrl, step.shown));
    }
    rig.host.ExpectDialog(215, [](Script& s) {
        s.Click(CMaxCSettingsDlg::kIdHelp).Click(CMaxCSettingsDlg::kIdCancel);
    });
    rig.host.ExpectHelp(Rig::kHelpFile, 35610);
    rig.Click(rig.Steady());
    // A new MaxC determination starts with the valves fully open.
    rig.host.ExpectDialog(215, [](Script& s) { s.Click(CMaxCSettingsDlg::kIdValves); });
    // The loop ended with the valves at 100 %. They are switched to half here so that the restart
    // has something to reset.
    rig.Click(rig.Steady());
    EXPECT_EQ(rig.ctrl->GetValveState(), CZerovaCtrl::kValvesHalf);
    StartMaxC(rig);
    EXPECT_EQ(rig.ctrl->GetValveState(), CZerovaCtrl::kValvesFull);
}

// Cancel in either start dialog leaves the function that ran, its status and
// its display as they were, and fires nothing.
TEST(Midpoint, CancelledStartsChangeNothing) {
    Rig rig;
    rig.StartCO2();
    // Brings the calibration to where it has a gas on display, giving the cancelled starts
    // something they could spoil.
    rig.ctrl->PelnoMode(10);
    rig.ctrl->CalibGases(1500, 1498, 1503, 20, 19.9f, 20.1f);
    rig.TakeEvents();
    // Status and point index are taken before the first cancel and compared after both, so a
    // change that builds up over the two is caught as well.
    const std::string status = rig.ctrl->GetStatusText();
    const int index = rig.ctrl->GetPointIndex();
    for (const bool maxC : {false, true}) {
        SCOPED_TRACE(maxC);
        rig.host.ExpectDialog(209, [](Script& s) { s.Click(platform::IDCANCEL); });
        if (maxC) {
            rig.ctrl->StartDebug();
        } else {
            rig.ctrl->StartMidpoint();
        }
        EXPECT_TRUE(rig.TakeEvents().empty());
        EXPECT_EQ(rig.ctrl->GetCalibFunction(), CZerovaCtrl::kCO2Calibration);
        EXPECT_EQ(rig.ctrl->GetStatusText(), status);
        EXPECT_EQ(rig.ctrl->GetPointIndex(), index);
        // The running calibration has an axis up to 3000, the midpoint would set 2100 and MaxC
        // 2500, so a start that took effect before its dialog was confirmed shows here.
        EXPECT_EQ(rig.ctrl->GetCO2AxisMax(), 3000);
        EXPECT_TRUE(Shows(*rig.ctrl, "1500 ppm"));
    }
}

}  // namespace
}  // namespace zerovatest

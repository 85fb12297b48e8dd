/*
 * Drives the calibration control through its public calls and a scripted host, and checks what the
 * person sees and which events fire. Each test builds a Rig, starts a function and queues the
 * answer to a dialog, message box, menu or help call before the step that opens it. TakeEvents
 * returns the recorded events and empties the record, so calling it after a start leaves only the
 * events of the step under test. Table-driven tests build a new Rig for each row, so no row
 * depends on the one before.
 */
#include <gtest/gtest.h>

#include "controls/calibration/CalibCheckDlg.h"
#include "controls/calibration/tests/ZerovaTestRig.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"

namespace zerovatest {
namespace {

using platform::Dialog;
using Script = platform::ScriptedHost::DialogScript;

// The check judges each gas against its expected value: CO2 within 20 ppm,
// H2O within 0.5 mb; without an H2O calibrator (99.9) only the CO2.
TEST(CZerovaCtrl, CalibrationCheckJudgesEachGas) {
    struct Case {
        const char* name;
        float expectCO2, co2R, co2A, expectH2O, h2oR, h2oA;
        std::array<std::string, 4> status;  // Cr, Ca, Hr, Ha
    };
    // The figures lie on the limits and just past them: 1480 is 20 ppm from 1500 and passes, 1525
    // is 25 away and fails; 19.5 is 0.5 mb from 20 and passes, 20.75 is 0.75 away and fails. Both
    // H2O readings are exact in binary, so rounding can't tip the edge case. With an H2O
    // calibrator the CO2 cells show a fixed text instead of a verdict, so two rows are needed to
    // cover both gases.
    const Case cases[] = {
        {"no H2O calibrator, 20 ppm is OK",
         1500,
         1480,
         1525,
         99.9f,
         12,
         12,
         {"[OK] \xc2\xb1"
          "20 ppm",
          "Out by \xc2\xb1"
          "25 ppm",
          "No H2O Calibrator", "No H2O Calibrator"}},
        {"H2O check, 0.5 mb is OK",
         1500,
         1500,
         1500,
         20,
         19.5f,
         20.75f,
         {"H2O Calibration", "H2O Calibration", "[OK] 0.50 mB",
          "Out by \xc2\xb1"
          "0.75 mB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.StartCheck();
        EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"StartCalibCheck()"});
        EXPECT_FALSE(Rig::Shown(rig.Steady())) << "the check has no steady";
        rig.ctrl->ZeroDiffBal(0, 1);
        EXPECT_EQ(rig.ctrl->GetStatusText(), "[Calibration Check] Zero [1]");
        // No gas readings have arrived yet, so none of the four cells may show a verdict.
        for (const std::string& s : rig.ctrl->GetCheckStatus()) {
            EXPECT_EQ(s, "Please Wait...");
        }
        // Leaves the zero phase. Steady must stay off here, since a check has nothing for the
        // person to confirm.
        rig.ctrl->PelnoMode(27);
        EXPECT_EQ(rig.ctrl->GetStatusText(), "Calibration Checking");
        EXPECT_FALSE(Rig::Enabled(rig.Steady()));
        rig.ctrl->CalibCheckGases(c.expectCO2, c.co2R, c.co2A, c.expectH2O, c.h2oR, c.h2oA);
        EXPECT_EQ(rig.ctrl->GetCheckStatus(), c.status);
        EXPECT_EQ(rig.ctrl->GetCO2Set(), c.expectCO2);
    }
}

// The status line and the steady button through a calibration: the
// analyser's zero and differential balance, then its gases, Steady, and
// the calculation of the factors.
TEST(CZerovaCtrl, CalibrationStatusAndSteady) {
    // A gas value of 0 selects the internal CO2 or the H2O calibrator instead of a bottle value;
    // h2o says which gas is calibrated, and the three texts are the expected status lines and
    // event.
    struct Case {
        const char* name;
        float co2Gas;
        float h2oGas;
        bool h2o;
        const char* zero;
        const char* running;
        const char* steady;
    };
    const Case cases[] = {
        {"CO2", 1500, 20.0f, false, "[CO2 Calibration] Diff Bal [3]", "CO2 Calibration [1500 ppm]",
         "SteadyCalib(1)"},
        {"internal CO2", 0, 20.0f, false, "[CO2 Calibration] Diff Bal [3]",
         "Internal CO2 Calibration", "SteadyCalib(1)"},
        {"H2O", 1500, 20.0f, true, "[H2O Calibration] Diff Bal [3]", "H2O Calibration [20.00 mB]",
         "SteadyCalib(2)"},
        {"H2O with the calibrator", 1500, 0, true, "[H2O Calibration] Diff Bal [3]",
         "H2O FeSO4 Calibration", "SteadyCalib(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Answers the start dialog. CO2 is what it starts with, so only the H2O rows click 205
        // before OK.
        rig.StartCalibration(c.co2Gas, c.h2oGas, [&c](Script& s) {
            if (c.h2o) {
                s.Click(205);
            }
            s.Click(platform::IDOK);
        });
        rig.TakeEvents();
        // Puts the focus on Quit first, so the later checks prove that the control itself moves
        // it: to Steady when that is enabled, and back to Quit when it is disabled.
        rig.Quit().SetFocus();
        rig.ctrl->PelnoMode(6);
        rig.ctrl->ZeroDiffBal(1, 3);
        EXPECT_EQ(rig.ctrl->GetStatusText(), c.zero);
        EXPECT_FALSE(Rig::Enabled(rig.Steady()));
        rig.ctrl->PelnoMode(10);
        // Every row sends the same readings, so the differences in the status line come from the
        // gases entered at the start and not from these figures.
        rig.ctrl->CalibGases(1500, 1498, 1503, 20, 19.9f, 20.1f);
        EXPECT_EQ(rig.ctrl->GetStatusText(), c.running);
        EXPECT_TRUE(Rig::Enabled(rig.Steady()));
        EXPECT_TRUE(rig.Steady().HasFocus());

        // One press fires one event and turns the button off, which keeps the same steady from
        // being sent twice.
        rig.Click(rig.Steady());
        EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{c.steady});
        EXPECT_FALSE(Rig::Enabled(rig.Steady()));
        EXPECT_TRUE(rig.Quit().HasFocus());
        // The same mode again changes nothing: Steady stays off.
        rig.ctrl->PelnoMode(10);
        EXPECT_FALSE(Rig::Enabled(rig.Steady()));
        // Each call raises the count in the status line, so two calls end at 2.
        rig.ctrl->PelnoInitialising();
        rig.ctrl->PelnoInitialising();
        EXPECT_EQ(rig.ctrl->GetStatusText(), "Calculating Factors 2");
        // Alt+S presses Steady only while it is enabled.
        EXPECT_FALSE(rig.Deliver(platform::WM_SYSKEYDOWN, 'S'));
        // The refused key must not have fired anything either.
        EXPECT_TRUE(rig.TakeEvents().empty());
    }
}

// A reset reuses the steady button under another caption and puts a question in front of its
// event. Answering No must leave the button enabled, so that the second attempt, by keyboard, can
// still succeed.
TEST(CZerovaCtrl, ResetAsksBeforeItFires) {
    Rig rig;
    rig.StartReset();
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"StartCalibReset()"});
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Starting Calibration Reset");
    // The ampersand marks R as the access key, which is why Alt+R is the key sent further down.
    EXPECT_EQ(rig.Steady().GetWindowText(), "&Reset");
    rig.ctrl->PelnoMode(5);
    rig.ctrl->ZeroDiffBal(0, 2);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "[Calibration Reset] Zero [2]");
    rig.ctrl->PelnoMode(10);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Calibration Reset");
    // Stops the test here if the button is off, because the click below would then never open the
    // expected question.
    ASSERT_TRUE(Rig::Enabled(rig.Steady()));
    constexpr const char* kQuestion = "Reset PELNO Calibration to Factory Default?";
    // Queued before the click, since the question is asked and answered while the click is being
    // handled. This form also checks the box's buttons and icon; the later one gives just the
    // answer.
    rig.host.ExpectMessageBox(kQuestion, platform::MB_YESNO | platform::MB_ICONQUESTION,
                              platform::IDNO);
    rig.Click(rig.Steady());
    EXPECT_TRUE(rig.TakeEvents().empty());
    EXPECT_TRUE(Rig::Enabled(rig.Steady()));
    rig.host.ExpectMessageBox(kQuestion, platform::IDYES);
    // The keyboard takes the same path as the click, question included, and reports the key as
    // handled.
    EXPECT_TRUE(rig.Deliver(platform::WM_SYSKEYDOWN, 'R'));
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"CalibReset(0)"});
}

// Quit asks the running function's question; only OK fires Quit. The menu's
// Stop asks the same (ConfirmQuit).
TEST(CZerovaCtrl, QuitAsksByFunction) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> start;
        const char* question;
    };
    // The last row starts nothing and still gets the stored balance question, so that is the
    // function the control has before any start.
    const Case cases[] = {
        {"CO2", [](Rig& r) { r.StartCO2(); }, "Quit CO2 Calibration?"},
        {"H2O", [](Rig& r) { r.StartH2O(); }, "Quit H2O Calibration?"},
        {"check", [](Rig& r) { r.StartCheck(); }, "Quit Calibration Checking?"},
        {"reset", [](Rig& r) { r.StartReset(); }, "Quit Calibration Reset?"},
        {"before any start", [](Rig&) {}, "Quit Stored Diff Bal Setup?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.start(rig);
        rig.TakeEvents();
        rig.host.ExpectMessageBox(c.question, platform::MB_OKCANCEL | platform::MB_ICONQUESTION,
                                  platform::IDCANCEL);
        // Cancel fires nothing and leaves the function running, which is why the same question can
        // be asked again through ConfirmQuit.
        rig.Click(rig.Quit());
        EXPECT_TRUE(rig.TakeEvents().empty());
        rig.host.ExpectMessageBox(c.question, platform::IDOK);
        rig.ctrl->ConfirmQuit();
        EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"Quit(0)"});
    }
}

// A CO2 calibration is already running when the check and the reset are requested. Cancelling
// their dialogs must leave its function, status line and event record as they were.
TEST(CZerovaCtrl, StartDialogsCancelledStartNothing) {
    Rig rig;
    rig.StartCO2();
    rig.TakeEvents();
    rig.ctrl->PelnoMode(10);
    // The script runs inside StartCalibCheck, so it has to be queued first. The cast in it holds
    // only because dialog 206 is a CalibCheckDlg.
    rig.host.ExpectDialog(206, [](Script& s) {
        s.Do([](Dialog& d) {
            auto& dlg = static_cast<CalibCheckDlg&>(d);
            EXPECT_EQ(d.GetDlgItemText(CalibStartDlg::kIdText),
                      "A Dravik Water Vapour Calibrator may be Connected\\Disconnected at any "
                      "time.\r\nInitially, only make the electrical connection.");
            // Both pictures are drawn (and saved beside the test for a person).
            const char* names[] = {"zerova-co2-piping.svg", "zerova-h2o-connections.svg"};
            // Steps through the file names in the same order as the pictures in the loop.
            int n = 0;
            for (const platform::PictureStatic* picture : {&dlg.CO2Picture(), &dlg.H2OPicture()}) {
                platform::RecordingCanvas canvas;
                // The paint message carries the canvas in wParam, so the picture draws into the
                // recording instead of a window. The pictures are held as pointers to const, hence
                // the cast.
                const_cast<platform::PictureStatic*>(picture)->SendMessage(
                    platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
                // A loose lower bound: it shows that the picture is not blank without fixing its
                // exact drawing.
                EXPECT_GT(canvas.Primitives().size(), 5u);
                const platform::Rect r = picture->GetClientRect();
                platform::SvgRenderer::Save(names[n++], canvas.Primitives(),
                                            {r.Width(), r.Height()});
            }
        });
        s.Click(platform::IDCANCEL);
    });
    rig.ctrl->StartCalibCheck();
    rig.host.ExpectDialog(207, [](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(CalibStartDlg::kIdText),
                      "After completion of Zero, Pelno calibration may be reset to factory "
                      "default.");
        });
        s.Click(platform::IDCANCEL);
    });
    rig.ctrl->StartCalibReset();
    // The record was emptied after the CO2 start, so an empty one here means that neither
    // cancelled dialog fired its start event.
    EXPECT_TRUE(rig.TakeEvents().empty());
    EXPECT_EQ(rig.ctrl->GetCalibFunction(), CZerovaCtrl::kCO2Calibration);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "CO2 Calibration [1500 ppm]");
}

// The context menu offers Steady under its current caption, greyed while it
// is off and gone while it is hidden; Help opens the function's context.
TEST(CZerovaCtrl, ContextMenuFollowsTheSteadyButton) {
    using Item = MenuHost::Item;
    Rig rig;
    rig.StartCO2();
    rig.TakeEvents();
    // An answer of 0 closes the menu without a choice, so this popup is only recorded for the
    // comparison below.
    rig.host.ExpectPopupMenu(0);
    rig.ctrl->SendMessage(platform::WM_CONTEXTMENU, 0, 0);
    rig.ctrl->PelnoMode(10);
    // Mode 10 has enabled Steady, so choosing its menu entry must fire the same event as pressing
    // the button.
    rig.host.ExpectPopupMenu(CZerovaCtrl::ID_VARIOUS);
    rig.ctrl->SendMessage(platform::WM_CONTEXTMENU, 0, 0);
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"SteadyCalib(1)"});
    rig.host.ExpectPopupMenu(CZerovaCtrl::ID_HELP);
    // Chosen from the menu, Help follows the running function: 35110 for a CO2 calibration.
    rig.host.ExpectHelp(Rig::kHelpFile, 35110);
    rig.ctrl->SendMessage(platform::WM_CONTEXTMENU, 0, 0);
    // The check hides Steady, so the fourth menu must leave the entry out rather than grey it.
    rig.StartCheck();
    rig.host.ExpectPopupMenu(0);
    rig.ctrl->SendMessage(platform::WM_CONTEXTMENU, 0, 0);

    // Guards the indexing below, which reads menus 0 to 3.
    ASSERT_EQ(rig.host.menus.size(), 4u);
    // Each entry is id, caption and greyed flag; comparing the list as a whole checks the order as
    // well.
    const std::vector<Item> greyed = {{CZerovaCtrl::ID_VARIOUS, "&Steady", true},
                                      {CZerovaCtrl::ID_QUIT, "&Quit", false},
                                      {0, "", false},
                                      {CZerovaCtrl::ID_HELP, "&Help", false},
                                      {CZerovaCtrl::ID_INFO, "&Info", false}};
    EXPECT_EQ(rig.host.menus[0], greyed);
    EXPECT_FALSE(rig.host.menus[1][0].grayed);
    EXPECT_EQ(rig.host.menus[3].front().id, CZerovaCtrl::ID_QUIT);
    // The command without the menu opens the general help.
    rig.host.ExpectHelp(Rig::kHelpFile, 35000);
    rig.ctrl->SendMessage(platform::WM_COMMAND, platform::MakeWParam(CZerovaCtrl::ID_HELP, 0), 0);
}

TEST(CZerovaCtrl, HelpContextsOutsideTheListOpenTheFirst) {
    Rig rig;
    rig.host.ExpectHelp(Rig::kHelpFile, 35000);
    // 35111 does not fit in int16_t and arrives as -30425. The control must turn it back into an
    // unsigned number before the lookup; the listed 37600 below, sent as -27936, proves that it
    // does.
    rig.ctrl->DoZerovaHelp(static_cast<int16_t>(35111));
    rig.host.ExpectHelp(Rig::kHelpFile, 37600);
    rig.ctrl->DoZerovaHelp(static_cast<int16_t>(37600));
    rig.host.ExpectHelp(Rig::kHelpFile, 35000);
    rig.ctrl->DoZerovaHelp(0);
}

// The stored differential balance's points and its errors: the line of each
// point, and what a point out of turn or a steady without one does.
TEST(CZerovaCtrl, StoredDiffBalPointsAndErrors) {
    Rig rig;
    rig.Click(rig.Steady());  // disabled: nothing
    // Sends the button's command directly, past its disabled state, so the handler itself must
    // refuse a steady when no point has been requested.
    rig.ctrl->SendMessage(platform::WM_COMMAND,
                          platform::MakeWParam(CZerovaCtrl::IDC_STEADY, platform::BN_CLICKED), 0);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "");
    // Index 1 is valid but comes before index 0, while 6 lies beyond the last index, 5. Each gets
    // its own status text, and neither spoils the proper start at 0 that follows.
    EXPECT_EQ(rig.ctrl->GetNextStoredDiffBal(1, 2.5f, 300, 25, 1500, 1, 1), "");
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Unexpected Stored DiffBal index");
    EXPECT_EQ(rig.ctrl->GetNextStoredDiffBal(6, 2.5f, 300, 25, 1500, 1, 1), "");
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Invalid Stored DiffBal index");
    // The fourth and fifth numbers are the point's set points, 0 and 0.00 here and 580 and 20.00
    // for index 1. After the leading 4, the rest repeat the arguments.
    EXPECT_EQ(rig.ctrl->GetNextStoredDiffBal(0, 2.5f, 300, 25, 1500, 1, 1),
              "4,2.50,300.00,0,0.00,25.00,1500.00,1,1\r");
    EXPECT_EQ(rig.ctrl->GetNextStoredDiffBal(1, 2.5f, 300, 25, 1500, 1, 1),
              "4,2.50,300.00,580,20.00,25.00,1500.00,1,1\r");
    // The status line and the point count start from 1, so index 1 is shown as 2.
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Setting Stored DiffBal 2");
    EXPECT_EQ(rig.ctrl->GetPointCount(), 2);
    rig.ctrl->SDBGases(580, 2, 20, 0.5f);
    rig.Click(rig.Steady());
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"SteadyDB()"});
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Sending Steady for Stored Diff Bal 2");

    rig.host.ExpectMessageBox(
        "Cannot do a Stored Diff Bal until Pelno has warmed up for 20 minutes.", platform::MB_OK,
        platform::IDOK);
    rig.ctrl->StoredDBError('M');
    EXPECT_EQ(rig.ctrl->GetStatusText(), "Cannot enter Stored Diff Bal Mode");
    // Reads the record without emptying it. Nothing may have fired yet, because Quit follows the
    // message box and the box waits until Settle runs the pending work.
    EXPECT_TRUE(rig.events.fired.empty()) << "the message waits for the call to return";
    rig.Settle();
    EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{"Quit(0)"});
    // Unlike 'M', this code must not end the function: no Quit follows even once the pending work
    // has run.
    rig.ctrl->StoredDBError('Z');
    rig.Settle();
    EXPECT_TRUE(rig.TakeEvents().empty());
}

}  // namespace
}  // namespace zerovatest

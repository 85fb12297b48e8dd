/*
 * Runs the dialog that starts a CO2 or H2O calibration and follows its values into the block-5
 * line the control fires. Each test hands the analyser's two gases to the rig, and a script then
 * edits the dialog and closes it. OK yields one SetBLine5 event and a new running function, while
 * Cancel leaves both alone. Warnings and help calls are registered in the order in which the
 * script provokes them, so moving a script step means moving its expectation too.
 */
#include <gtest/gtest.h>

#include "controls/calibration/CalibrationDlg.h"
#include "controls/calibration/tests/ZerovaTestRig.h"
#include "platform/ui/Edit.h"

namespace zerovatest {
namespace {

using platform::Dialog;
using Script = platform::ScriptedHost::DialogScript;

// Both limits belong to the range: 2500 is accepted below, while 2501 and 99 bring up this
// warning.
constexpr const char* kCO2Range =
    "CO2 Calibration Value Error\r\nValue must be between 100 and 2500";
constexpr const char* kH2ORange =
    "Callibration H2O Value Error\r\nValue must be between 10.00 and 75.00";

bool ItemEnabled(Dialog& d, uint32_t id) {
    return d.GetDlgItem(id)->IsWindowEnabled();
}

// The analyser's block 5 with its CO2 and H2O calibration gases becomes the
// block-5 line of the calibration chosen.
TEST(CalibrationDlg, OkSendsBlock5WithTheGasesAsChosen) {
    // The two gases are what the analyser reports, and they end up as the last two fields of the
    // line. The fields before them are the same in all cases, so a difference there means the
    // dialog disturbed the rest of the block.
    struct Case {
        const char* name;
        float co2Gas;
        float h2oGas;
        std::function<void(Script&)> script;
        const char* line;
        int function;
    };
    const Case cases[] = {
        {"CO2 with the analyser's gases", 1500, 20.0f, [](Script& s) { s.Click(platform::IDOK); },
         "5,0,0,2000,75,100,10,1500,20.00\r", CZerovaCtrl::kCO2Calibration},
        {"both gases from the analyser itself", 0, 0,
         [](Script& s) {
             // Both boxes are checked and both edits disabled, whichever gas.
             s.Do([](Dialog& d) {
                 // A gas of 0 stands for the analyser's own source, so it opens as a checked box
                 // with its edit disabled and goes back out as 0 or 0.00.
                 EXPECT_EQ(d.IsDlgButtonChecked(CalibrationDlg::kIdInternal),
                           platform::BST_CHECKED);
                 EXPECT_EQ(d.IsDlgButtonChecked(CalibrationDlg::kIdVapourCalibrator),
                           platform::BST_CHECKED);
                 EXPECT_FALSE(ItemEnabled(d, CalibrationDlg::kIdCO2Value));
                 EXPECT_FALSE(ItemEnabled(d, CalibrationDlg::kIdH2OValue));
             });
             s.Click(CalibrationDlg::kIdH2O);
             s.Do([](Dialog& d) {
                 // Switching to H2O must not enable its edit while the vapour calibrator box is
                 // checked.
                 EXPECT_FALSE(ItemEnabled(d, CalibrationDlg::kIdCO2Value));
                 EXPECT_FALSE(ItemEnabled(d, CalibrationDlg::kIdH2OValue));
             });
             s.Click(platform::IDOK);
         },
         "5,0,0,2000,75,100,10,0,0.00\r", CZerovaCtrl::kH2OCalibration},
        {"CO2 at its upper limit", 1500, 20.0f,
         [](Script& s) { s.Type(CalibrationDlg::kIdCO2Value, "2500").Click(platform::IDOK); },
         "5,0,0,2000,75,100,10,2500,20.00\r", CZerovaCtrl::kCO2Calibration},
        {"H2O typed", 1500, 20.0f,
         [](Script& s) {
             // The line carries H2O with two decimals, so 33.333 is sent as 33.33; the CO2 gas
             // that was not chosen still goes along as 1500. Enter confirms here just as OK does.
             s.Click(CalibrationDlg::kIdH2O)
                 .Type(CalibrationDlg::kIdH2OValue, "33.333")
                 .Key(platform::VK_RETURN);
         },
         "5,0,0,2000,75,100,10,1500,33.33\r", CZerovaCtrl::kH2OCalibration},
        {"internal CO2 chosen in the dialog", 1500, 20.0f,
         [](Script& s) {
             // Checking the box replaces the 1500 with 0 in the line, and the H2O gas stays 20.00.
             s.Click(CalibrationDlg::kIdInternal);
             s.Do([](Dialog& d) { EXPECT_FALSE(ItemEnabled(d, CalibrationDlg::kIdCO2Value)); });
             s.Click(platform::IDOK);
         },
         "5,0,0,2000,75,100,10,0,20.00\r", CZerovaCtrl::kCO2Calibration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.StartCalibration(c.co2Gas, c.h2oGas, c.script);
        EXPECT_EQ(rig.TakeEvents(),
                  std::vector<std::string>{"SetBLine5(" + std::string(c.line) + ")"});
        EXPECT_EQ(rig.ctrl->GetCalibFunction(), c.function);
        EXPECT_EQ(rig.ctrl->GetStatusText(), c.function == CZerovaCtrl::kCO2Calibration
                                                 ? "Starting CO2 Calibration"
                                                 : "Starting H2O Calibration");
        // The button is already on view but cannot be pressed yet, as the calibration has only
        // just been requested.
        EXPECT_TRUE(Rig::Shown(rig.Steady()));
        EXPECT_FALSE(Rig::Enabled(rig.Steady()));
    }
}

// Out-of-range values keep the dialog open: OK in the warning goes back to
// the edit, Cancel puts the kept value back. Cancel starts nothing.
TEST(CalibrationDlg, OutOfRangeValuesCannotBeConfirmed) {
    Rig rig;
    rig.host.ExpectDialog(203, [](Script& s) {
        // Enter checks the value like OK. The first warning is answered with Cancel, which brings
        // back 1500 and keeps the dialog open.
        s.Type(CalibrationDlg::kIdCO2Value, "2501").Key(platform::VK_RETURN);
        s.Do([](Dialog& d) {
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(d.GetDlgItemText(CalibrationDlg::kIdCO2Value), "1500");
        });
        // H2O with 80 from the analyser's block 5.
        s.Click(CalibrationDlg::kIdH2O).Click(platform::IDOK);
        // The 80 was never typed, so OK has to check values that came from the analyser as well.
        // The warning's OK moves the focus to the faulty edit.
        s.Do([](Dialog& d) {
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(d.GetFocus(), d.GetDlgItem(CalibrationDlg::kIdH2OValue));
        });
        // Corrected; leaving the CO2 edit with a value too small warns at once.
        s.Type(CalibrationDlg::kIdH2OValue, "20").Click(CalibrationDlg::kIdCO2);
        s.Type(CalibrationDlg::kIdCO2Value, "99");
        // Moving to the check box takes the focus from the edit, which triggers the third warning;
        // its OK returns the focus to the edit.
        s.Click(CalibrationDlg::kIdInternal);
        s.Do([](Dialog& d) { EXPECT_EQ(d.GetFocus(), d.GetDlgItem(CalibrationDlg::kIdCO2Value)); });
        // The 99 is still in the edit, yet Cancel closes without a fourth warning.
        s.Click(platform::IDCANCEL);
    });
    rig.host.ExpectMessageBox(kCO2Range, platform::IDCANCEL);
    rig.host.ExpectMessageBox(kH2ORange, platform::IDOK);
    rig.host.ExpectMessageBox(kCO2Range, platform::IDOK);
    rig.Calibrate(1500, 80.0f);
    EXPECT_TRUE(rig.TakeEvents().empty());
    // This is what a control reports before a calibration has been started, so the cancelled
    // dialog left it untouched.
    EXPECT_EQ(rig.ctrl->GetCalibFunction(), CZerovaCtrl::kStoredDiffBal);
}

// The dialog opens with CO2 selected, so the first Help asks for topic 35110 and the second, after
// the switch to H2O, for 35210.
TEST(CalibrationDlg, HelpFollowsTheGasSelected) {
    Rig rig;
    rig.host.ExpectDialog(203, [](Script& s) {
        s.Click(CalibrationDlg::kIdHelp)
            .Click(CalibrationDlg::kIdH2O)
            .Click(CalibrationDlg::kIdHelp)
            .Click(platform::IDCANCEL);
    });
    rig.host.ExpectHelp(Rig::kHelpFile, 35110);
    rig.host.ExpectHelp(Rig::kHelpFile, 35210);
    rig.Calibrate(1500, 20.0f);
}

}  // namespace
}  // namespace zerovatest

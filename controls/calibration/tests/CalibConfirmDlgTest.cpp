/*
 * Plays a calibration through to its confirmation dialog and checks what the dialog lists, which
 * buttons it offers and what the control fires when it closes. A script for dialog 204 has to be
 * registered before the step that opens it: Settle after a result, or the click on the info button
 * while a calibration runs. Factors reach the control as numbers and come back as list rows of
 * text, and fired events come back as strings, so the expectations are plain text comparisons.
 * TakeEvents empties the record, which lets each later check see just what its own step caused.
 */
#include <gtest/gtest.h>

#include "controls/calibration/CalibConfirmDlg.h"
#include "controls/calibration/tests/ZerovaTestRig.h"
#include "platform/ui/ListView.h"

namespace zerovatest {
namespace {

using platform::Dialog;
using Script = platform::ScriptedHost::DialogScript;

// Visible buttons, by caption.
std::vector<std::string> Buttons(Dialog& d) {
    std::vector<std::string> shown;
    for (uint32_t id : {CalibConfirmDlg::kIdUseNew, CalibConfirmDlg::kIdUsePrevious,
                        CalibConfirmDlg::kIdRestoreDefaults, CalibConfirmDlg::kIdHelp}) {
        // A hidden or disabled button is left out, so comparing the result with a caption list
        // checks presence, absence and order at once.
        const platform::Window* w = d.GetDlgItem(id);
        if (Rig::Shown(*w) && Rig::Enabled(*w)) {
            shown.push_back(w->GetWindowText());
        }
    }
    return shown;
}

// A CO2 calibration's result reaches the control; the dialog opens once the
// main window's call has returned.
void CalibrationEndsWith(Rig& rig, int16_t status) {
    rig.StartCO2();
    // These become the current factors. The list shows the first and third arguments before the
    // second and fourth, so 1.021, 0.987, 1.015, 0.992 reads 1.0210, 1.0150, 0.9870, 0.9920.
    rig.ctrl->BLine7(1.021f, 0.987f, 1.015f, 0.992f, 1, 1, 1, 1);
    rig.ctrl->CalibConfirmation(status, 1.0336f, 0.987f, 1.0238f, 0.992f);
    rig.TakeEvents();
}

// The factors the analyser reports beside the current and the factory ones;
// each way of closing and what the control fires for it. A result that is
// neither a CO2 (1) nor an H2O (2) calibration only closes, and the function
// quits: its factors are never offered for use.
TEST(CalibConfirmDlg, ResultsAndWhatEachButtonFires) {
    const std::vector<std::string> current = {"Current Values", "1.0210", "1.0150", "0.9870",
                                              "0.9920"};
    const std::vector<std::string> factory = {"Factory Defaults", "1.0000", "1.0000", "1.0000",
                                              "1.0000"};
    const std::vector<std::string> fresh = {"New Values", "1.0336", "1.0238", "0.9870", "0.9920"};
    const std::vector<std::string> all = {"Use &New", "Use &Previous", "Restore Defaults", "&Help"};
    // "&Close" is the kIdUseNew button under another caption, which is why the failing cases below
    // still press kIdUseNew yet expect Quit(0).
    const std::vector<std::string> close = {"&Close", "&Help"};
    struct Case {
        int16_t status;
        const char* statusText;
        std::vector<std::string> buttons;
        uint32_t press;
        const char* fired;
    };
    const Case cases[] = {
        {1, "CO2 Calibration OK", all, CalibConfirmDlg::kIdUseNew, "CalibConfirmed(4)"},
        {2, "H2O Calibration OK", all, CalibConfirmDlg::kIdUsePrevious, "CalibConfirmed(5)"},
        {2, "H2O Calibration OK", all, CalibConfirmDlg::kIdRestoreDefaults, "CalibConfirmed(6)"},
        {3, "Calibration Failed", close, CalibConfirmDlg::kIdUseNew, "Quit(0)"},
        {7, "Unknown Calibration Status", close, CalibConfirmDlg::kIdUseNew, "Quit(0)"},
        {0, "Unknown Calibration Status", close, CalibConfirmDlg::kIdUseNew, "Quit(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.fired);
        Rig rig;
        CalibrationEndsWith(rig, c.status);
        EXPECT_TRUE(rig.events.fired.empty()) << "the dialog waits for the call to return";
        // The lambda holds references to the case and the rows; they stay valid because Settle
        // runs the script within the same pass of the loop.
        rig.host.ExpectDialog(204, [&](Script& s) {
            s.Do([&](Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Calibration Confirmation");
                EXPECT_EQ(d.GetDlgItemText(CalibConfirmDlg::kIdStatus), c.statusText);
                EXPECT_EQ(Buttons(d), c.buttons);
                const auto rows = ListRows(d, CalibConfirmDlg::kIdList);
                // A failed ASSERT leaves just this lambda, before the rows are indexed; the keys
                // and the click that follow are separate script steps.
                ASSERT_EQ(rows.size(), 3u);
                EXPECT_EQ(rows[0], fresh);
                EXPECT_EQ(rows[1], current);
                EXPECT_EQ(rows[2], factory);
                auto* list = d.GetDlgItemAs<platform::ListView>(CalibConfirmDlg::kIdList);
                EXPECT_EQ(list->GetColumnText(0), "Calibration Values");
                EXPECT_EQ(list->GetColumnText(4), "H2O An");
            });
            // Enter and Escape leave it open.
            s.Key(platform::VK_ESCAPE).Key(platform::VK_RETURN);
            s.Do([](Dialog& d) { EXPECT_FALSE(d.HasEnded()); });
            s.Click(c.press);
        });
        rig.Settle();
        EXPECT_EQ(rig.ctrl->GetStatusText(), "Calibration Completed.");
        // Comparing the whole list also rules out a second event, such as a confirmation fired
        // along with the quit.
        EXPECT_EQ(rig.TakeEvents(), std::vector<std::string>{c.fired});
    }
}

// "?" while a calibration runs: the stored factors, two rows, "&Close" and
// "&Help" (with the running function's help).
TEST(CalibConfirmDlg, InfoShowsTheStoredFactors) {
    Rig rig;
    rig.StartH2O();
    rig.TakeEvents();
    // No CalibConfirmation follows, so there is no "New Values" row and the list has two rows
    // instead of three.
    rig.ctrl->BLine7(1.021f, 0.987f, 1.015f, 0.992f, 1, 1, 1, 1);
    rig.host.ExpectDialog(204, [](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Stored Calibration Factors");
            EXPECT_EQ(d.GetDlgItemText(CalibConfirmDlg::kIdStatus), "Stored Calibration Factors");
            EXPECT_EQ(Buttons(d), (std::vector<std::string>{"&Close", "&Help"}));
            const auto rows = ListRows(d, CalibConfirmDlg::kIdList);
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0][0], "Current Values");
            EXPECT_EQ(rows[1][0], "Factory Defaults");
        });
        // Help must leave the dialog open, since the next click still needs its close button.
        s.Click(CalibConfirmDlg::kIdHelp).Click(CalibConfirmDlg::kIdUseNew);
    });
    rig.host.ExpectHelp(Rig::kHelpFile, 35210);
    rig.Click(rig.Info());
    // Closing the stored factors is no answer to a calibration: nothing is fired and the H2O
    // function goes on.
    EXPECT_TRUE(rig.TakeEvents().empty());
    EXPECT_EQ(rig.ctrl->GetCalibFunction(), CZerovaCtrl::kH2OCalibration);
}

}  // namespace
}  // namespace zerovatest

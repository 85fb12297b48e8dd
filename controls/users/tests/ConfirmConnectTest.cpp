/*
 * Drives the connection-error dialog (id 226) through the control's DoConnectionConfirmation and
 * checks the code it returns, the texts shown and the buttons visible. The call is modal, so the
 * dialogs, scripts and message boxes it will meet have to be queued on the host first; Verify
 * afterwards checks that they were used. The add-on type is set on the control beforehand, while
 * error codes and ports go in as arguments. The tables of cases build a new fixture per row, so
 * nothing is carried from one run to the next.
 */
#include "controls/users/ConfirmConnectDlg.h"

#include <gtest/gtest.h>

#include "controls/users/tests/LoginTestSupport.h"
#include "platform/ui/UserInput.h"

namespace {

using mendratest::MendraFixture;
using platform::ScriptedHost;

constexpr uint32_t kTitle = 389;
constexpr uint32_t kProblem = 280;
constexpr uint32_t kSolution = 281;
constexpr uint32_t kRetry = 282;
constexpr uint32_t kComPort = 283;
constexpr uint32_t kOffline = 284;
// Shown in the place of kOffline when the error belongs to a known add-on; in the cases below the
// two are not visible together.
constexpr uint32_t kWithout = 390;

TEST(ConfirmConnect, EachButtonGivesItsCode) {
    struct Case {
        const char* name;
        int16_t addOnType;
        int16_t bPluginError;
        std::function<void(ScriptedHost::DialogScript&)> press;
        int16_t result;
    };
    // The plug-in error flag alone turns a retry from 200 into 250: the last row has add-on type 0
    // and still gets 250. Escape counts as working offline and Enter as a retry.
    const Case cases[] = {
        {"analyser retry", 0, 0, [](auto& s) { s.Click(kRetry); }, 200},
        {"work offline", 0, 0, [](auto& s) { s.Click(kOffline); }, 100},
        {"escape", 0, 0, [](auto& s) { s.Key(platform::VK_ESCAPE); }, 100},
        {"enter is retry", 0, 0, [](auto& s) { s.Key(platform::VK_RETURN); }, 200},
        {"add-on retry", 1, 1, [](auto& s) { s.Click(kRetry); }, 250},
        {"continue without", 1, 1, [](auto& s) { s.Click(kWithout); }, 600},
        {"unknown add-on retry", 0, 1, [](auto& s) { s.Click(kRetry); }, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MendraFixture f;
        f.ctrl.SetIPluginType(c.addOnType);
        // Capturing c by reference is sound because the script is played inside the call below,
        // within the same turn of the loop.
        f.host.ExpectDialog(226, [&](ScriptedHost::DialogScript& s) { c.press(s); });
        EXPECT_EQ(f.ctrl.DoConnectionConfirmation(3, 0, c.bPluginError, 4, 0), c.result);
        EXPECT_EQ(f.ctrl.GetConfirmDialog(), nullptr) << "deleted after its run";
        f.host.Verify();
    }
}

TEST(ConfirmConnect, TextsFollowTheErrorCode) {
    struct Case {
        int16_t bPluginError;
        int16_t addOnType;
        int16_t error;
        const char* title;
        const char* problem;
        const char* solutionStart;
    };
    // COM 3 in the texts comes from the first argument of the call and COM 4 from the fourth.
    // Codes without a text of their own, here 77 and 9, are shown in brackets. The last row has an
    // add-on error with type 0, which gives the "unknown" title.
    const Case cases[] = {
        {0, 0, 0, "PELNO Communications Error", "Unable to Connect to PELNO on COM 3",
         "\t\t- Is the PELNO switched on?"},
        {0, 0, 1, "PELNO Communications Error", "Error opening COM 3 (Is the port in use?)",
         "\t\t- Is the PELNO switched on?"},
        {0, 0, 2, "PELNO Communications Error", "PELNO Connection has Timed Out.", "\t\t- Is"},
        {0, 0, 55, "PELNO Communications Error", "COM 3 is in use.",
         "\r\n\t- Close the application"},
        {0, 0, 56, "PELNO Communications Error", "Unable to open Com 3",
         "Please select another ComPort."},
        {0, 0, 102, "PELNO Communications Error", "Power has been restored to the system.",
         "Please ensure"},
        {0, 0, 77, "PELNO Communications Error", "Unknown Connection Error [77]", "\t\t- Is"},
        {1, 1, 6, "KFL Communications Error",
         "The KFL is 'connected' to the same ComPort (COM4) as PELNO.",
         "\r\n\t- Close the application"},
        {1, 1, 0, "KFL Communications Error", "Unable to Connect to KFL on COM 4",
         "\t\t- Is the Cuvette connected to the PELNO?"},
        {1, 0, 9, "Unknown Communications error state", "Unknown 'Unknown Add-On' Error [9]",
         "\t\t- Is the Cuvette connected to the PELNO?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        MendraFixture f;
        f.ctrl.SetIPluginType(c.addOnType);
        // Both conditions are needed: in the last row the error flag is 1 but the type is 0, so
        // the offline button is expected and clicked there.
        const bool addOn = c.bPluginError != 0 && c.addOnType != 0;
        f.host.ExpectDialog(226, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(kTitle), c.title);
                 EXPECT_EQ(d.GetDlgItemText(kProblem), c.problem);
                 // Searching backwards from position 0 can match only at the very start, so a
                 // result of 0 means that the text begins with solutionStart.
                 EXPECT_EQ(d.GetDlgItemText(kSolution).rfind(c.solutionStart, 0), 0u)
                     << d.GetDlgItemText(kSolution);
                 EXPECT_EQ(d.GetDlgItem(kWithout)->IsWindowVisible(), addOn);
                 EXPECT_EQ(d.GetDlgItem(kOffline)->IsWindowVisible(), !addOn);
                 if (addOn) {
                     EXPECT_EQ(d.GetDlgItemText(kWithout), "Continue without KFL");
                 }
             }).Click(addOn ? kWithout : kOffline);
        });
        // The code goes in as the second and as the fifth argument, so that one table column
        // serves analyser and add-on rows alike.
        f.ctrl.DoConnectionConfirmation(3, c.error, c.bPluginError, 4, c.error);
        f.host.Verify();
    }
}

TEST(ConfirmConnect, ASecondErrorRefreshesTheOpenDialogAndGets500) {
    MendraFixture f;
    int16_t second = 0;
    f.host.ExpectDialog(226, [&](ScriptedHost::DialogScript& s) {
        // This call comes while the first one is still inside its modal run. It opens no second
        // dialog, so none is queued; it returns 500 at once and leaves its new text in the open
        // one.
        s.Do([&](platform::Dialog&) { second = f.ctrl.DoConnectionConfirmation(3, 56, 0, 0, 0); })
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(kProblem), "Unable to open Com 3");
            })
            .Click(kRetry);
    });
    EXPECT_EQ(f.ctrl.DoConnectionConfirmation(3, 0, 0, 0, 0), 200) << "the first caller";
    EXPECT_EQ(second, 500);
    f.host.Verify();
}

TEST(ConfirmConnect, TheAnalyserConnectingEndsTheDialogWithMinus1) {
    for (int16_t bPluginError : {0, 1}) {
        SCOPED_TRACE(bPluginError);
        MendraFixture f;
        f.ctrl.SetIPluginType(1);
        f.host.ExpectDialog(226, [&](ScriptedHost::DialogScript& s) {
            // Nothing is clicked: the connection itself closes the dialog, and the script waits
            // for that. The outcome is -1 with the plug-in error flag clear or set.
            s.Do([&](platform::Dialog&) { f.ctrl.SetPelnoConnected(1); }).WaitUntilClosed();
        });
        EXPECT_EQ(f.ctrl.DoConnectionConfirmation(1, 2, bPluginError, 2, 2), -1);
        f.host.Verify();
    }
}

TEST(ConfirmConnect, ComPortRunsThePreferencesAndSaysWhichPortChanged) {
    struct Case {
        const char* name;
        int16_t addOnType;
        int16_t bPluginError;
        std::function<void(ScriptedHost::DialogScript&)> prefs;
        bool save;
        int16_t result;
    };
    // Spin 394 changes the analyser's port and 398 the add-on's. 350 is returned when the add-on's
    // port alone changed; a changed analyser port gives 300 even if both moved, and so does OK
    // without a change. Cancelling the preferences gives 500.
    const Case cases[] = {
        {"nothing changed", 0, 0, [](auto& s) { s.Click(platform::IDOK); }, false, 300},
        {"cancelled", 0, 0, [](auto& s) { s.Click(platform::IDCANCEL); }, false, 500},
        {"only the add-on port", 1, 1, [](auto& s) { s.Spin(398, 1).Click(platform::IDOK); }, true,
         350},
        {"both ports", 1, 1, [](auto& s) { s.Spin(398, 1).Spin(394, 1).Click(platform::IDOK); },
         true, 300},
        {"analyser port, no add-on", 0, 0, [](auto& s) { s.Spin(394, 1).Click(platform::IDOK); },
         true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logintest::TempFolder dir;
        MendraFixture f;
        // The file is made with the same 5 and 6 that the control is given below, so a spin in the
        // script is the one difference the preferences can find.
        const std::string usr =
            logintest::MakeUserFile(dir / "Anna/Anna.usr", "Anna", 5, 6, f.host, f.clock);
        f.ctrl.SetSzUserFileName(usr);
        f.ctrl.SetIComPort(5);
        f.ctrl.SetIPluginPort(6);
        f.ctrl.SetIPluginType(c.addOnType);
        f.host.ExpectDialog(226, [](ScriptedHost::DialogScript& s) { s.Click(kComPort); });
        f.host.ExpectDialog(205, c.prefs);
        // The question about saving belongs to the rows that changed a port; for the others no
        // message box is queued.
        if (c.save) {
            f.host.ExpectMessageBox("Save Changes to Preferences?", platform::IDYES);
        }
        EXPECT_EQ(f.ctrl.DoConnectionConfirmation(5, 0, c.bPluginError, 6, 0), c.result);
        f.host.Verify();
    }
}

}  // namespace

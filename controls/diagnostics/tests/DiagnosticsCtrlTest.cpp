/*
 * Drives the diagnostics control through its public calls and judges it by the events it fires,
 * the dialogs and boxes it opens and the text it formats. Where Run plays a dialog, the script is
 * registered first, then the control is started and the event loop turned until the dialog has
 * closed. Events pile up in one list until events.Take() empties it, so a Take inside a script
 * decides what a later check still sees. Block 8 must be sent before the Run that is to show it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/diagnostics/tests/DiagnosticsRig.h"

namespace {

using Strings = std::vector<std::string>;

class DiagnosticsCtrlTest : public DiagnosticsRig {};

// The start page's screen is asked for at once; modes outside 1 to 5 open
// page 1.
TEST_F(DiagnosticsCtrlTest, StartOpensTheDialogOnItsPage) {
    const struct {
        int16_t mode;
        int page;
    } cases[] = {{0, 1}, {6, 1}, {2, 2}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ctrl.StartDiagnostics(c.mode), 0) << "returns before the dialog opens";
        // StartDiagnostics returns with the dialog not yet open; it opens when the loop turns,
        // which is why the script can still be registered after the call.
        EXPECT_EQ(ctrl.GetDiagDlg(), nullptr);
        host.ExpectDialog(CDiagDlg::IDD, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(Tab(d).GetCurrentIndex(), c.page - 1);
                EXPECT_EQ(Tab(d).GetCurSel(), c.page - 1);
                EXPECT_TRUE(Tab(d).Page(c.page - 1)->IsWindowVisible());
                // This Take empties the list, so the check after the loop sees QuitDiagnostics
                // alone. Page 5, for example, is tab index 4 and asks for screen 5.
                EXPECT_EQ(events.Take(), Strings{"GetDiagScreen(" + std::to_string(c.page) + ")"});
            });
            s.Click(platform::IDOK);
        });
        loop.RunUntilIdle();
        EXPECT_EQ(events.Take(), Strings{"QuitDiagnostics()"});
    }
}

// A negative mode, the stop request and -100 alike end an open dialog; with
// none open they open nothing.
TEST_F(DiagnosticsCtrlTest, NegativeModesAndStopEndAnOpenDialog) {
    // 0 stands here for the stop request: as a mode it would open page 1, so StopDiagnostics is
    // called for it instead.
    for (const int16_t stop : {int16_t{-1}, int16_t{-100}, int16_t{0}}) {
        SCOPED_TRACE(stop);
        Run(0, [&](Script& s) {
            s.Do([&](platform::Dialog&) {
                if (stop == 0) {
                    ctrl.StopDiagnostics();
                } else {
                    ctrl.StartDiagnostics(stop);
                }
            });
            s.WaitUntilClosed();
        });
        EXPECT_EQ(events.Take(), (Strings{"GetDiagScreen(1)", "QuitDiagnostics()"}));
    }
    // No dialog is announced to the host, and the loop is turned so that a start merely put off
    // would show up here too.
    ctrl.StartDiagnostics(-1);
    ctrl.StopDiagnostics();
    loop.RunUntilIdle();
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(DiagnosticsCtrlTest, ReviewWithoutAFileSaysSoAndEnds) {
    host.ExpectFileDialog(std::nullopt, [](const platform::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(r.title, "Select extended diagnostic report file...");
        EXPECT_EQ(r.filter, "Extended Diagnostics Files (*.dia)|*.dia||");
    });
    host.ExpectMessageBox("No file selected. No data to display.", platform::IDOK);
    // Unlike a start, this call has run to its end when it returns, so the loop need not be turned
    // before the checks.
    ctrl.ReadDiagnosticsFile(7);
    EXPECT_EQ(ctrl.GetDiagDlg(), nullptr);
    EXPECT_EQ(events.Take(), (Strings{"GetDiagScreen(1)", "QuitDiagnostics()"}));
}

// Lines without an open dialog change nothing and fire nothing.
TEST_F(DiagnosticsCtrlTest, LinesWithoutTheDialogAreIgnored) {
    Line1();
    ctrl.DLine1ZeroSet(1, 1, 2, 3, 4, 5, 6, 7);
    ctrl.DLine2(1, 2, 3, 4, 5, 0, 4);
    ctrl.DLine3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    ctrl.DLine4(1, 2, 3, 4, 5, 0);
    ctrl.DLine5(1, 2, 3, 4, 1);
    loop.RunUntilIdle();
    EXPECT_TRUE(events.Take().empty());
}

// The reset of the stored zeros needs firmware 1.72; below it the person is
// told which version, and nothing is sent.
TEST_F(DiagnosticsCtrlTest, StoredZeroResetNeedsFirmware172) {
    const char* kRefusal =
        "PELNO-2 Eprom Versions prior to V1.72 do not implement Resetting Stored Zeros.\r\nTo "
        "reset, the PELNO-2 must be re-initialised.";
    const char* kQuestion =
        "Resetting Stored Zeros will exit Diagnostics.\r\nPlease return to Diagnostics after "
        "completion of Zero.";
    const struct {
        float firmware;
        int answer;
        Strings fired;
    } cases[] = {
        {1.71f, platform::IDOK, {}},
        {1.72f, platform::IDCANCEL, {}},
        {1.72f, platform::IDOK, {"ResetStoredZeros(R)", "QuitDiagnostics()"}},
        {1.81f, platform::IDOK, {"ResetStoredZeros(R)", "QuitDiagnostics()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firmware << " " << c.answer);
        // Sent before Run, because a run already open keeps the block 8 it had.
        ctrl.BLine8(123456, 544, 1006, c.firmware, 212, 2, 0);
        // The limit itself passes: 1.72 is asked, 1.71 refused. Only a question answered with OK
        // ends the dialog, so 1.72 with Cancel gives asked true and ends false.
        const bool asked = c.firmware >= 1.72f;
        const bool ends = asked && c.answer == platform::IDOK;
        Run(1, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                Line1();
                // Drops GetDiagScreen(1), so that what remains comes from the click and the
                // closing.
                events.Take();
                if (asked) {
                    host.ExpectMessageBox(
                        kQuestion, platform::MB_OKCANCEL | platform::MB_ICONINFORMATION, c.answer);
                } else {
                    host.ExpectMessageBox(kRefusal, platform::MB_OK, platform::IDOK);
                }
                ClickOn(*Tab(d).PageOne(), CDiagDlgOne::IDC_RESET_ZEROS);
            });
            if (ends) {
                // An accepted reset closes the dialog by itself; otherwise the script must press
                // OK, or Run would find the dialog still open.
                s.WaitUntilClosed();
            } else {
                s.Click(platform::IDOK);
            }
        });
        Strings fired = c.fired;
        if (!ends) {
            // Closing with OK fires the quit event too, which the table leaves out for these
            // cases.
            fired.push_back("QuitDiagnostics()");
        }
        EXPECT_EQ(events.Take(), fired);
    }
}

// Each command goes out as its event with the texts the main window sends.
TEST_F(DiagnosticsCtrlTest, CommandsBecomeEventsWithTheirTexts) {
    ctrl.BLine8(123456, 544, 1006, 1.71f, 212, 2, 0);
    ctrl.FireSetD1Valves(2);
    ctrl.FireGetDiagScreen(0);
    ctrl.FireSetD2Probe(5);
    // Values go out as text with a line end: flows with two decimals, 470 as 470.00, and D4 values
    // rounded to whole numbers, 12.6 as 13.
    ctrl.FireSetD3Flows(2, 470);
    ctrl.FireSetD4Values(4, 255);
    ctrl.FireSetD4Values(1, 12.6f);
    ctrl.FireResetStoredZeros();  // refused below 1.72
    ctrl.BLine8(123456, 544, 1006, 1.72f, 212, 2, 0);
    ctrl.FireResetStoredZeros();
    EXPECT_EQ(events.Take(), (Strings{"SetD1Valves(2)", "GetDiagScreen(0)", "SetD2Probe(5)",
                                      "SetD3Flows(2,470.00\n)", "SetD4Values(4,255\n)",
                                      "SetD4Values(1,13\n)", "ResetStoredZeros(R)"}));
}

TEST_F(DiagnosticsCtrlTest, HelpOpensTheDiagnosticsHelpFile) {
    ctrl.SetSzAppPath("/opt/orvane");
    const std::string file = "/opt/orvane/Help/Diagnostics.hlp";
    host.ExpectHelp(file, 30000);
    // The help topic depends on where help is asked for: 30000 from the control itself, even with
    // 5 passed, 30007 from the dialog's own button and 30003 from a control on page three.
    ctrl.DoDiagnosticsHelp(5);
    Run(3, [&](Script& s) {
        s.Do([&](platform::Dialog&) { host.ExpectHelp(file, 30007); });
        s.Click(CDiagDlg::IDC_HELP);
        s.Do([&](platform::Dialog& d) {
            host.ExpectHelp(file, 30003);
            ClickOn(*Tab(d).PageThree(), 277);
        });
        s.Click(platform::IDOK);
    });
}

// Block 8 serves the next run: a run already open keeps what it had.
TEST_F(DiagnosticsCtrlTest, TheHardwareSectionComesFromTheLastBlock8) {
    ctrl.BLine8(123456, 544, 1006, 1.81f, 7, 2, 0);
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            // The serial number is padded to three digits, so 7 reads 007.
            EXPECT_EQ(Dlg(d).GetHardwareSection(),
                      "\r\nPelno Hardware\r\nSN\tType\tVersion\r\n007\t2\t1.81\r\n");
            ctrl.BLine8(1, 2, 3, 1.90f, 212, 3, 0);
            // The two heading lines take 35 characters, 18 for the title with its line ends and 17
            // for the columns, so substr(35) is the data row alone.
            EXPECT_EQ(Dlg(d).GetHardwareSection().substr(35), "007\t2\t1.81\r\n");
        });
        s.Click(platform::IDOK);
    });
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Dlg(d).GetHardwareSection().substr(35), "212\t3\t1.90\r\n");
            // Item 1 is the same data with the type padded to two digits, 3 as 03; item 0 gives
            // question marks.
            EXPECT_EQ(Dlg(d).FormatHardwareInfo(1), "212\t03\t1.90");
            EXPECT_EQ(Dlg(d).FormatHardwareInfo(0), "????");
        });
        s.Click(platform::IDOK);
    });
    ctrl.BLine7(1.01f, 1.02f, 1.03f, 1.04f, 1, 1, 1, 1);
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Dlg(d).FormatCalibrationFactors(),
                      "1.0100\t1.0200\t1.0300\t1.0400\t1.0000\t1.0000\t1.0000\t1.0000");
        });
        s.Click(platform::IDOK);
    });
}

// Choosing a page asks for its screen; the report has none, neither by a
// choice nor by a double click.
TEST_F(DiagnosticsCtrlTest, PagesAskForTheirScreenAndTheReportTabForNone) {
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog&) { events.Take(); });
        s.Select(CDiagDlg::IDC_TAB, 2);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(events.Take(), Strings{"GetDiagScreen(3)"});
            EXPECT_TRUE(Tab(d).PageThree()->IsWindowVisible());
            EXPECT_FALSE(Tab(d).PageOne()->IsWindowVisible());
            Tab(d).DoubleClickTab(2);
            // A double click on the tab already shown asks for its screen again.
            EXPECT_EQ(events.Take(), Strings{"GetDiagScreen(3)"});
            Tab(d).DoubleClickTab(5);
            EXPECT_TRUE(Tab(d).ReportPage()->IsWindowVisible());
            // By the rule of index plus one, the report tab at index 5 would have asked for screen
            // 6.
            EXPECT_TRUE(events.Take().empty()) << "no screen 6";
            Tab(d).DoubleClickTab(5);
            EXPECT_TRUE(events.Take().empty());
        });
        s.Click(platform::IDOK);
    });
}

TEST_F(DiagnosticsCtrlTest, EscapeEndsTheDialogToo) {
    Run(1, [&](Script& s) { s.Key(platform::VK_ESCAPE); });
    EXPECT_EQ(events.Take(), (Strings{"GetDiagScreen(1)", "QuitDiagnostics()"}));
}

}  // namespace

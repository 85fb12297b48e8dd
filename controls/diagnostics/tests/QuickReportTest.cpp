/*
 * Runs the quick report of the diagnostics dialog from its button to the saved file. Start opens
 * the report page and presses the button, PlayReport then supplies the lines a real analyser would
 * send, and the last of them, a D5 line, completes the text. The tests look at the progress, the
 * commands sent on the way, the exact bytes shown and saved, failed saves, and changes of page
 * before and after the end. Answers to file dialogs and message boxes have to be queued on host
 * before the click that opens them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/diagnostics/tests/DiagnosticsRig.h"
#include "platform/testing/ScopedTimeZone.h"
#include "platform/testing/TestFiles.h"

namespace {

using Strings = std::vector<std::string>;

// This line stands only in the saved file; the text on the page starts right after it.
constexpr const char* kHead = ";[FILEHEAD]=1\t7\t1\t0\r\n";

class QuickReportTest : public DiagnosticsRig {
protected:
    // folder is a member, so it already exists when this body runs. Its path becomes the user
    // folder, which is where the save dialog is expected to open.
    QuickReportTest() {
        ctrl.BLine8(123456, 544, 1006, 1.81f, 212, 2, 0);
        ctrl.SetSzUserDir(folder.Path());
    }
    // On the report page, the quick report started.
    static CDiagnosticsReport& Start(platform::Dialog& d) {
        // The tests go on using the returned reference after changing tabs, so the page object has
        // to live on while it is hidden.
        ChooseTab(d, CDiagTabCtrl::kReportPage);
        CDiagnosticsReport& page = *Tab(d).ReportPage();
        ClickOn(page, CDiagnosticsReport::IDC_QUICK);
        return page;
    }
    // The status says where the report went and fits its line: a path too
    // long keeps its start and its file name, "..." between.
    static void ExpectSavedAs(CDiagnosticsReport& page, const std::string& path) {
        const std::string status = page.GetStatus();
        // rfind with position 0 tests for a prefix. The prefix has 9 characters, which is the
        // number cut off below.
        ASSERT_EQ(status.rfind("Saved as ", 0), 0u) << status;
        const platform::Font& font = page.Template().font;
        const platform::Window* line = page.GetDlgItem(CDiagnosticsReport::IDC_STATUS);
        ASSERT_NE(line, nullptr);
        // The width is measured in the page's own font against the status line itself, so the
        // check follows any change of the template.
        EXPECT_LE(font.Width(status), line->GetClientRect().Width()) << status;
        const std::string shown = status.substr(9);
        const size_t dots = shown.find("...");
        if (dots == std::string::npos) {
            EXPECT_EQ(shown, path);
            return;
        }
        // What stands before the dots must be the beginning of the real path.
        EXPECT_EQ(path.rfind(shown.substr(0, dots), 0), 0u) << shown;
        // The name is taken with its slash: for a path ending in /leaf7.txt the shown text has to
        // end in .../leaf7.txt, with nothing after it.
        const std::string name = path.substr(path.find_last_of('/'));
        EXPECT_EQ(shown.substr(dots + 3), name);
    }
    // The analyser through the report: the stored zeros, forty D1 lines in
    // each valve position, then one line of each screen.
    void PlayReport(CDiagnosticsReport& page, std::vector<std::string>* progress = nullptr) {
        // One entry is added after each line, so an index into progress is the number of lines
        // sent before it.
        const auto note = [&] {
            if (progress) {
                progress->push_back(page.GetProgressText());
            }
        };
        // Each value contains the set's number, for example 1203, 1213, 3003 and 3013 at 11
        // o'clock for set 3. A swapped row or column would show in the exact comparison.
        for (int idx = 1; idx <= 7; ++idx) {
            ctrl.DLine1ZeroSet(static_cast<int16_t>(idx), 1200.0f + idx, 1210.0f + idx,
                               3000.0f + idx, 3010.0f + idx, static_cast<int16_t>(idx), 6,
                               static_cast<int16_t>(8 + idx));
            note();
        }
        // The readings wander by a count or two, as the simulated analyser's.
        int line = 0;
        // Zero, diff/bal and measure, in the order in which the report asks for them. line runs on
        // through the three phases, and as 40 leaves 1 when divided by 3, they begin at w = 0, 1
        // and 2.
        for (int valves : {3, 2, 1}) {
            for (int i = 1; i <= CDiagDlg::kPhaseLines; ++i, ++line) {
                const auto w = static_cast<float>(line % 3);
                ctrl.DLine1Std(static_cast<int16_t>(valves), 1234 + w, 1240 - w, 3050 + w,
                               3045 + 2 * w, 550, 1013, 2500, 100, 99);
                note();
            }
        }
        // The measure phase is full by now, so this D1 line counts as the first of the five
        // screens.
        Line1(1);
        note();
        ctrl.DLine2(235, 240, 245, 250, 513, 0, 4);
        note();
        ctrl.DLine3(100, 99, 128, 200, 300, 300, 300, 60, 0, 0);
        note();
        ctrl.DLine4(1000, 250, 0, 0, 0, 1);
        note();
        // The D5 line has to come last, because it finishes the report with whatever has arrived
        // until then.
        ctrl.DLine5(125, 124, 126, 125, 1);
        note();
    }

    // The report prints the time of its making; a fixed zone keeps that text the same on machines
    // in other zones.
    testfiles::ScopedTimeZone utc{"UTC0"};
    testfiles::ScratchFolder folder;
};

// The report's progress through its tasks, and the commands that move the
// analyser's valves and screens on the way.
TEST_F(QuickReportTest, RunsThroughItsFiveTasks) {
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            // Drops the commands sent while the dialog opened, so that the next Take shows only
            // what starting the report sends.
            events.Take();
            CDiagnosticsReport& page = Start(d);
            EXPECT_EQ(events.Take(), Strings{"GetDiagScreen(1)"});
            EXPECT_EQ(page.GetDlgItemText(CDiagnosticsReport::IDC_REPORT),
                      "'Quick' Report Started.\r\n\tPlease wait...");
            EXPECT_FALSE(Enabled(page, CDiagnosticsReport::IDC_QUICK));
            EXPECT_FALSE(Enabled(page, CDiagnosticsReport::IDC_EXTENDED));
            std::vector<std::string> progress;
            PlayReport(page, &progress);
            const Strings expected = {
                "Stored Zeros [1 of 7]",    "Stored Zeros [6 of 7]", "Stored Zeros Received",
                "Zero Mode [01 of 40]",     "Zero Mode [39 of 40]",  "Zero Completed",
                "Diff Bal Mode [ 1 of 40]", "Diff-Bal Completed",    "Measure Mode [01 of 40]",
                "Measure Mode Completed",   "Diagnostics [1 of 5]",  "Diagnostics [4 of 5]",
                "Report Generated"};
            // The stored zeros fill the indices 0 to 6, the three phases 7 to 46, 47 to 86 and 87
            // to 126, and the screens 127 to 131. Index 45 is thus the 39th zero line, and 46 the
            // one that completes the phase.
            const Strings seen = {progress[0],  progress[5],   progress[6],   progress[7],
                                  progress[45], progress[46],  progress[47],  progress[86],
                                  progress[87], progress[126], progress[127], progress[130],
                                  progress[131]};
            EXPECT_EQ(seen, expected);
            // PlayReport changes the position by itself and does not wait for these commands, so
            // this checks their order: diff/bal after zero, measure after that, and at the end the
            // remaining screens.
            EXPECT_EQ(events.Take(),
                      (Strings{"SetD1Valves(2)", "SetD1Valves(1)", "GetDiagScreen(0)"}));
            // The five tasks are the stored zeros, the three valve phases and the screens.
            EXPECT_EQ(page.GetTasksDone(), 5);
            EXPECT_EQ(page.GetStatus(), "Completed Task 5 of 5");
            EXPECT_TRUE(Enabled(page, CDiagnosticsReport::IDC_SAVE));
            EXPECT_FALSE(Enabled(page, CDiagnosticsReport::IDC_QUICK))
                << "until the page is shown again";
        });
        s.Click(platform::IDOK);
    });
}

// The report as shown and as saved: the head line with the time of its
// making, then the sections in their order.
TEST_F(QuickReportTest, TheReportAndItsFileAreExact) {
    // Read as raw bytes, so the line ends are part of the comparison.
    const std::string golden =
        testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/QuickReport.txt");
    // Ends the test before the dialog is opened if the fixture yields nothing to compare with.
    ASSERT_FALSE(golden.empty());
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagnosticsReport& page = Start(d);
            PlayReport(page);
            EXPECT_TRUE(testfiles::SameBytes(golden, page.GetReportText()));
            EXPECT_EQ(page.GetDlgItemText(CDiagnosticsReport::IDC_REPORT), page.GetReportText());

            // The answer has no extension; the page has to arrive at leaf7.txt by itself, and the
            // last check makes sure that no plain leaf7 was created as well.
            host.ExpectFileDialog(folder.File("leaf7"), [&](const platform::FileDialogRequest& r) {
                EXPECT_FALSE(r.open);
                EXPECT_EQ(r.title, "Save Diagnostics File...");
                EXPECT_EQ(r.filter, "Diagnostics Files (*.txt)|*.txt||");
                EXPECT_EQ(r.defaultExt, "txt");
                EXPECT_EQ(r.initialFolder, folder.Path());
            });
            ClickOn(page, CDiagnosticsReport::IDC_SAVE);
            const std::string saved = folder.File("leaf7.txt");
            // The file is the head line followed by the very bytes shown on the page.
            EXPECT_TRUE(testfiles::SameBytes(kHead + golden, testfiles::ReadBytes(saved)));
            ExpectSavedAs(page, saved);
            EXPECT_FALSE(std::filesystem::exists(folder.File("leaf7")));
        });
        s.Click(platform::IDOK);
    });
}

// A file that cannot be written is reported, never as saved, and an older
// report of that name stays as it was; the report can be saved again.
TEST_F(QuickReportTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
    const std::string old = folder.Write("old.txt", "an older report\r\n");
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagnosticsReport& page = Start(d);
            PlayReport(page);
            {
                // The report is longer than 64 bytes, so writing fails partway. The limit ends
                // with this block, which the successful save further down depends on.
                testfiles::FileSizeLimit full(64);
                host.ExpectFileDialog(old);
                host.ExpectMessageBox(
                    "Error saving Diagnostics Report\r\n'" + old + "'\r\nFile Error [Disk is Full]",
                    platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
                ClickOn(page, CDiagnosticsReport::IDC_SAVE);
            }
            // The old text survives only if the new one is not written straight over it.
            EXPECT_EQ(testfiles::ReadBytes(old), "an older report\r\n");
            // The failed save leaves the status at the report's own message.
            EXPECT_EQ(page.GetStatus(), "Completed Task 5 of 5");

            // Here the folder does not exist, so the file cannot even be created; this case has
            // its own wording, "Unable to save" instead of "Error saving".
            host.ExpectFileDialog(folder.File("no/such/folder/r.txt"));
            host.ExpectMessageBox("Unable to save Diagnostics Report\r\n'" +
                                      folder.File("no/such/folder/r.txt") +
                                      "'\r\nFile Error [Path Error]",
                                  platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
            ClickOn(page, CDiagnosticsReport::IDC_SAVE);

            // No file name stands for a cancelled dialog; no message box is queued, as none should
            // come.
            host.ExpectFileDialog(std::nullopt);
            ClickOn(page, CDiagnosticsReport::IDC_SAVE);

            host.ExpectFileDialog(old);
            ClickOn(page, CDiagnosticsReport::IDC_SAVE);
            EXPECT_EQ(testfiles::ReadBytes(old), kHead + page.GetReportText());
            ExpectSavedAs(page, old);
        });
        s.Click(platform::IDOK);
    });
    std::vector<std::string> left;
    // The whole folder is listed after the run, so leftovers of any of the four attempts would
    // show up.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, Strings{"old.txt"}) << "no temporary file left behind";
}

// Going to another page and back keeps a finished report and its Save; a new
// report starts afresh.
TEST_F(QuickReportTest, AFinishedReportStaysWhenThePageIsShownAgain) {
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagnosticsReport& page = Start(d);
            PlayReport(page);
            const std::string report = page.GetReportText();
            ChooseTab(d, 0);
            ChooseTab(d, CDiagTabCtrl::kReportPage);
            EXPECT_EQ(page.GetReportText(), report);
            EXPECT_EQ(page.GetDlgItemText(CDiagnosticsReport::IDC_REPORT), report);
            EXPECT_TRUE(Enabled(page, CDiagnosticsReport::IDC_SAVE));
            // In the first test the button was still disabled at the end of the report; showing
            // the page again is what enables it.
            EXPECT_TRUE(Enabled(page, CDiagnosticsReport::IDC_QUICK)) << "a new one can start";
            EXPECT_EQ(page.GetTasksDone(), 5);

            // Starting again clears the text and disables Save at once, so the previous report
            // cannot be saved in the name of the new one.
            ClickOn(page, CDiagnosticsReport::IDC_QUICK);
            EXPECT_TRUE(page.GetReportText().empty());
            EXPECT_FALSE(Enabled(page, CDiagnosticsReport::IDC_SAVE));
            EXPECT_EQ(page.GetTasksDone(), 0);
        });
        s.Click(platform::IDOK);
    });
}

// A report still running is shown afresh on the page, and fills it when it
// has finished.
TEST_F(QuickReportTest, ARunningReportGoesOnWhileAnotherPageIsShown) {
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagnosticsReport& page = Start(d);
            // The page is left before the first line arrives, so the whole report is collected
            // while it is hidden.
            ChooseTab(d, 0);
            events.Take();
            PlayReport(page);
            // The same commands in the same order as with the page in view.
            EXPECT_EQ(events.Take(),
                      (Strings{"SetD1Valves(2)", "SetD1Valves(1)", "GetDiagScreen(0)"}));
            EXPECT_FALSE(page.GetReportText().empty());
            EXPECT_EQ(page.GetTasksDone(), 5);
        });
        s.Click(platform::IDOK);
    });
}

// Stored-zero set 0 shows as progress but is no task; a D5 line before the
// other screens gives their sections empty.
TEST_F(QuickReportTest, EarlyLinesLeaveTheirSectionsEmpty) {
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagnosticsReport& page = Start(d);
            ctrl.DLine1ZeroSet(0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_EQ(page.GetProgressText(), "Stored Zeros [0 of 7]");
            EXPECT_EQ(page.GetTasksDone(), 0);
            // 3 times 40 lines, as many as the three phases take, all with the valves at zero.
            for (int i = 0; i < 3 * CDiagDlg::kPhaseLines; ++i) {
                Line1(3);
            }
            // The D2, D3 and D4 lines were never sent, so the report closes without their
            // sections.
            ctrl.DLine5(125, 124, 126, 125, 1);
            const std::string& report = page.GetReportText();
            EXPECT_EQ(report.find("Temperatures"), std::string::npos);
            EXPECT_EQ(report.find("Flows"), std::string::npos);
            EXPECT_EQ(report.find("Auto Cuvette"), std::string::npos);
            // The line ends on both sides make sure that this is the heading and not a word within
            // a line.
            EXPECT_NE(report.find("\r\nVoltages\r\n"), std::string::npos);
            // The 57 characters are the head line with its time (48), two line ends (4) and the
            // first word of the next section (5).
            EXPECT_EQ(report.substr(0, 57),
                      "Diagnostics Report Generated 06/15/2024 10:30:00\r\n\r\n"
                      "Pelno");
        });
        s.Click(platform::IDOK);
    });
}

}  // namespace

/*
 * Tests the two dialogs that page 1 opens on top of the diagnostics dialog: the log of readings
 * and the list of stored zeros. Both are modal, so their scripts are queued on host before the
 * button is pressed and run inside that click, while ctrl goes on delivering lines to the page
 * below. The log keeps one row per interval and rewrites a live row under the kept ones in
 * between; its valve choice goes back to the analyser through the page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/diagnostics/tests/DiagnosticsRig.h"
#include "platform/testing/ScopedTimeZone.h"

namespace {

using Strings = std::vector<std::string>;

class DiagnosticsReadLogTest : public DiagnosticsRig {
protected:
    // Page 1 connected with the valves at zero; the log opens on it and the
    // script acts on the log.
    void WithLog(const std::function<void(Script&)>& script) {
        // ClickOn returns only when the log has closed, so a script handed in here must end by
        // closing it.
        Run(1, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                Line1(3);
                // Leaves the record empty, so a test sees only the commands that the log causes.
                events.Take();
                host.ExpectDialog(CLogAnRefDlg::IDD, script);
                ClickOn(*Tab(d).PageOne(), CDiagDlgOne::IDC_LOG);
                EXPECT_EQ(Tab(d).PageOne()->GetLogDlg(), nullptr) << "closed again";
            });
            s.Click(platform::IDOK);
        });
    }
    // The cast is unchecked and holds only for the dialog passed to a script of the log.
    static CLogAnRefDlg& Log(platform::Dialog& d) { return static_cast<CLogAnRefDlg&>(d); }
    // Readings of the analyser with the valves at mode; returns the kept
    // rows after each.
    std::vector<int> Readings(CLogAnRefDlg& log, int count, int mode = 3) {
        // The live row is not among the counted rows, so the number grows only when a reading is
        // kept.
        std::vector<int> rows;
        for (int i = 0; i < count; ++i) {
            Line1(mode);
            rows.push_back(log.GetList().GetRowCount());
        }
        return rows;
    }
    // The readings (1-based) that made a kept row.
    static std::vector<int> KeptAt(const std::vector<int>& rows) {
        // The count before the first reading is taken as 0, so the log has to be new. For example
        // the rows 1, 1, 2 give the readings 1 and 3.
        std::vector<int> kept;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] != (i == 0 ? 0 : rows[i - 1])) {
                kept.push_back(static_cast<int>(i) + 1);
            }
        }
        return kept;
    }

    // The rows show the time of day, which would otherwise depend on the machine's zone.
    testfiles::ScopedTimeZone utc{"UTC0"};
};

// The first reading is kept with its time; the next 37 only rewrite the live
// row below it; the 39th is kept.
TEST_F(DiagnosticsReadLogTest, OneKeptRowAMinute) {
    WithLog([&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CAnRefListCtrl& list = Log(d).GetList();
            EXPECT_EQ(list.GetColumnCount(), 6);
            EXPECT_EQ(list.GetColumnText(5), "Mode");
            EXPECT_EQ(d.GetDlgItemText(CLogAnRefDlg::IDC_MODE_TEXT), "Zero Mode");
            const std::vector<int> rows = Readings(Log(d), 80);
            // A row is kept at each 38th reading after the first: 1, 39, 77. The next would be
            // 115, beyond the 80 sent.
            EXPECT_EQ(KeptAt(rows), (std::vector<int>{1, 39, 77}));
            EXPECT_EQ(list.GetItemCount(), 4) << "three kept rows and the live row";
            EXPECT_EQ(list.GetItemText(0, 0), "10:30:00");
            // Kept rows fill the indices 0 to 2, so the live row is at 3; dashes around its time
            // mark it.
            EXPECT_EQ(list.GetItemText(3, 0), "- 10:30:00 -");
            // The columns hold the C pair first, then the H pair, then the letter of the valve
            // position.
            const Strings row = {list.GetItemText(0, 1), list.GetItemText(0, 2),
                                 list.GetItemText(0, 3), list.GetItemText(0, 4),
                                 list.GetItemText(0, 5)};
            EXPECT_EQ(row, (Strings{"3050", "3045", "1234", "1240", "Z"}));
            EXPECT_EQ(list.GetItemData(0), 3);
        });
        s.Click(platform::IDOK);
    });
}

TEST_F(DiagnosticsReadLogTest, TwoMinutesKeepEvery76thReading) {
    WithLog([&](Script& s) {
        s.Select(CLogAnRefDlg::IDC_INTERVAL, 1);
        s.Do([&](platform::Dialog& d) {
            // 75 is the number of readings between two kept ones, so the period is 76: 1, 77 and
            // 153.
            EXPECT_EQ(Log(d).GetLinesPerRow(), 75);
            EXPECT_EQ(KeptAt(Readings(Log(d), 160)), (std::vector<int>{1, 77, 153}));
        });
        s.Click(platform::IDOK);
    });
}

// The log's valve choice goes through page 1, which sends it; the choice
// waits until the analyser reports another position.
TEST_F(DiagnosticsReadLogTest, TheValveChoiceSendsThroughPageOne) {
    WithLog([&](Script& s) {
        s.SelectText(CLogAnRefDlg::IDC_VALVES, "Valves to DB");
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(events.Take(), Strings{"SetD1Valves(2)"});
            EXPECT_FALSE(d.GetDlgItem(CLogAnRefDlg::IDC_VALVES)->IsWindowEnabled());
            // The analyser still reports the old position, so the choice must stay locked; only
            // the change to 2 releases it.
            Line1(3);
            EXPECT_FALSE(d.GetDlgItem(CLogAnRefDlg::IDC_VALVES)->IsWindowEnabled());
            Line1(2);
            EXPECT_TRUE(d.GetDlgItem(CLogAnRefDlg::IDC_VALVES)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(CLogAnRefDlg::IDC_MODE_TEXT), "Diff/Bal Mode");
            // Counting from 0, the number of kept rows is the index of the live row just below
            // them.
            EXPECT_EQ(Log(d).GetList().GetItemText(Log(d).GetList().GetRowCount(), 5), "DB");
        });
        s.Click(platform::IDOK);
    });
}

// Sets that arrive while the stored zeros are shown appear at once, in the
// row of their number.
TEST_F(DiagnosticsReadLogTest, StoredZerosShowInTheRowOfTheirSet) {
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            // Set 1 arrives before the list opens. The reading after it is needed because
            // stored-zero lines disable the page's buttons until the next one.
            ctrl.DLine1ZeroSet(1, 1201, 1211, 3001, 3011, 14, 6, 9);
            Line1(3);
            host.ExpectDialog(CStoredZeroDlg::IDD, [&](Script& z) {
                z.Do([&](platform::Dialog& zd) {
                    auto& list = static_cast<CStoredZeroDlg&>(zd).GetList();
                    // There is a row for each of the seven sets from the start; those not yet
                    // received show 0, as set 3 does below.
                    ASSERT_EQ(list.GetItemCount(), 7);
                    EXPECT_EQ(list.GetColumnText(5), "Date       ");
                    EXPECT_EQ(list.GetItemText(0, 1), "3001");
                    EXPECT_EQ(list.GetItemText(0, 5), "14:06 09 o'clock");
                    EXPECT_EQ(list.GetItemText(2, 1), "0");
                    // Sent while the list is open. Set 3 belongs in row 2, as rows count from 0.
                    ctrl.DLine1ZeroSet(3, 1203, 1213, 3003, 3013, 15, 6, 11);
                    EXPECT_EQ(list.GetItemText(2, 0), "3");
                    EXPECT_EQ((Strings{list.GetItemText(2, 1), list.GetItemText(2, 2),
                                       list.GetItemText(2, 3), list.GetItemText(2, 4),
                                       list.GetItemText(2, 5)}),
                              (Strings{"3003", "3013", "1203", "1213", "15:06 11 o'clock"}));
                });
                z.Click(platform::IDOK);
            });
            ClickOn(*Tab(d).PageOne(), CDiagDlgOne::IDC_STORED_ZEROS);
            // The page stored the set as well, so it is still there after the list has closed.
            EXPECT_EQ(Tab(d).PageOne()->GetZeroSet(3).fRZC, 3003);
        });
        s.Click(platform::IDOK);
    });
}

// Stopping the run closes the log on top of the dialog too.
TEST_F(DiagnosticsReadLogTest, StoppingClosesTheLog) {
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            Line1(3);
            host.ExpectDialog(CLogAnRefDlg::IDD, [&](Script& log) {
                // The stop comes from within the log's own script, while both dialogs are open.
                log.Do([&](platform::Dialog&) { ctrl.StopDiagnostics(); });
                // Nothing clicks OK here or in the outer script: both dialogs have to be closed by
                // the stop itself.
                log.WaitUntilClosed();
            });
            ClickOn(*Tab(d).PageOne(), CDiagDlgOne::IDC_LOG);
        });
        s.WaitUntilClosed();
    });
    // The record was not emptied before, so it begins with the command from opening page 1. A
    // single quit follows, although two dialogs were closed.
    EXPECT_EQ(events.Take(), (Strings{"GetDiagScreen(1)", "QuitDiagnostics()"}));
}

}  // namespace

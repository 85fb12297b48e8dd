/*
 * Runs CFileActionDlg on the scripted host and checks how it shows a file with its session report,
 * and how it ends. The caller sets the texts and the button states before Run, which takes the
 * file and its report, shows the dialog and returns the closing code. The tests look at the
 * controls from inside the running dialog and at the code afterwards.
 */
#include "analysis/dialogs/CFileActionDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/UiFixture.h"
#include "platform/ui/ListView.h"

namespace {

using platform::Dialog;
using platform::ListView;

using FileAction = platform::UiTest;

// Reads as many cells as the list has columns, so a cell that a short line left unfilled shows up
// as an empty string in the comparison.
std::vector<std::string> Row(const ListView& list, int item) {
    std::vector<std::string> cells;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        cells.push_back(list.GetItemText(item, c));
    }
    return cells;
}

// The count's report becomes the table: a session's line three cells, the
// closing line a row whose first cell is empty.
TEST_F(FileAction, ShowsTheFileAndItsReportAsATable) {
    const std::string report =
        "Session  1\t03/14/2024 09:01:00\tRecords = 2\r\n"
        "Session  2\t03/14/2024 09:02:00\tRecords = 0\r\n"
        "----------------\t----------------\t----------------\r\n"
        "\t2 Sessions [1 Empty]\r\n";
    host.ExpectDialog(CFileActionDlg::IDD, [](auto& s) {
        s.Do([](Dialog& d) {
             const auto* list = d.GetDlgItemAs<ListView>(CFileActionDlg::kIdList);
             ASSERT_NE(list, nullptr);
             ASSERT_EQ(list->GetColumnCount(), 3);
             EXPECT_EQ(list->GetColumnWidth(0), 100);
             EXPECT_EQ(list->GetColumnWidth(2), 150);
             EXPECT_EQ(list->GetColumnText(1), " ");
             // Four report lines give five rows: each line ends in a line break, and the empty
             // text after the last one becomes a row of its own.
             ASSERT_EQ(list->GetItemCount(), 5);
             EXPECT_EQ(Row(*list, 0), (std::vector<std::string>{"Session  1", "03/14/2024 09:01:00",
                                                                "Records = 2"}));
             EXPECT_EQ(Row(*list, 3), (std::vector<std::string>{"", "2 Sessions [1 Empty]", ""}));
             EXPECT_EQ(Row(*list, 4), (std::vector<std::string>{"", "", ""}));
             // The numbers match the session count 2 and the empty count 1 passed to Run.
             EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdFileText),
                       "GKQ File : '/data/soil.csc'\r\n\r\n\t2 Session(s) [1 Empty]");
             EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdQuestion), "Delete them?");
             EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdCancelText), "Nothing changes.");
         })
            .Click(CFileActionDlg::kIdHelp)
            .Click(CFileActionDlg::kIdOk);
    });
    host.ExpectHelp("/app/Help/Recording.hlp", CFileActionDlg::kHelpContext);
    CFileActionDlg dlg(ui);
    dlg.m_szQuestion = "Delete them?";
    dlg.m_szCancelText = "Nothing changes.";
    // The button states have to be set before Run, which does not return until the dialog has
    // closed.
    dlg.SetButtons(1, 1);
    EXPECT_EQ(dlg.Run("/app/Help/Recording.hlp", 11000, "/data/soil.csc", 2, 1, report),
              platform::IDOK);
}

// OK ends as OK only while it may be pressed; Enter is OK, also then.
TEST_F(FileAction, EndsAsCancelWhenOkMayNotBePressed) {
    struct Case {
        const char* what;
        int ok;
        int cancel;
        uint32_t key;
        int result;
    };
    // Enter closes the dialog even with OK disabled, but the result is then IDCANCEL, so a caller
    // cannot take it for consent. Escape still works when the Cancel button is disabled.
    const Case cases[] = {
        {"Enter, OK enabled", 1, 1, platform::VK_RETURN, platform::IDOK},
        {"Enter, OK disabled", 0, 1, platform::VK_RETURN, platform::IDCANCEL},
        {"Escape, Cancel disabled", 1, 0, platform::VK_ESCAPE, platform::IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.ExpectDialog(CFileActionDlg::IDD, [&](auto& s) {
            s.Do([&](Dialog& d) {
                 EXPECT_EQ(d.GetDlgItem(CFileActionDlg::kIdOk)->IsWindowEnabled(), c.ok == 1);
                 EXPECT_EQ(d.GetDlgItem(CFileActionDlg::kIdCancel)->IsWindowEnabled(),
                           c.cancel == 1);
             }).Key(c.key);
        });
        CFileActionDlg dlg(ui);
        dlg.SetButtons(c.ok, c.cancel);
        EXPECT_EQ(dlg.Run({}, 8000, "/data/leaf.dat", 1, 0, "Session  1\t-\tRecords = 1\r\n"),
                  c.result);
    }
}

// No dialog is queued: for type 9000 Run returns IDCANCEL without showing one, although both
// buttons are enabled.
TEST_F(FileAction, OtherFileTypesEndAtOnce) {
    CFileActionDlg dlg(ui);
    dlg.SetButtons(1, 1);
    EXPECT_EQ(dlg.Run({}, 9000, "/data/dump.dmp", 1, 0, {}), platform::IDCANCEL);
}

}  // namespace

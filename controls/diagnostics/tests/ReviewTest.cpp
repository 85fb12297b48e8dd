/*
 * Puts the review and export of a diagnostics file through scripted dialogs and compares the chart
 * texts, the table rows and the files on disk with fixed expectations. The tests queue their file
 * prompts, dialog scripts and message boxes on host first and then call
 * ctrl.ReadDiagnosticsFile(7), because the dialogs open and close inside that call. Review bundles
 * that sequence for tests that only look at the dialog, while the export tests write it out so
 * that they can add the export dialog or a message box. Lookups in the tree, chart and table go
 * through the small static helpers of the fixture class. Files that a test writes go into its
 * scratch folder, except when the goldens are being updated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/diagnostics/CExtDiagDlg.h"
#include "controls/diagnostics/CExtDiagExportDlg.h"
#include "controls/diagnostics/tests/DiagnosticsRig.h"
#include "platform/core/File.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/ListView.h"

namespace {

using Strings = std::vector<std::string>;
using platform::HTREEITEM;

// The name is joined with a plain slash and must be relative to the fixture folder. The export
// test also writes to this path when it updates the goldens.
std::string FixturePath(const std::string& name) {
    return std::string(ORVANE_FIXTURES) + "/" + name;
}

// The person reviews a diagnostics file: "View Diagnostics Report...", the
// file chosen, then the script on the extended diagnostics dialog.
class ReviewTest : public DiagnosticsRig {
protected:
    using Dlg = CExtDiagDlg;

    // Both expectations are queued before the read, since ReadDiagnosticsFile runs the prompt and
    // the dialog before it returns. The last check wants the controller to have let go of its
    // dialog by then, so a script has to end by closing it, as those here do with a click on
    // IDC_START.
    void Review(const std::string& path, const std::function<void(Script&)>& script) {
        host.ExpectFileDialog(path, [](const platform::FileDialogRequest& r) {
            EXPECT_TRUE(r.open);
            EXPECT_EQ(r.defaultExt, "dia");
        });
        host.ExpectDialog(CExtDiagDlg::IDD, script);
        ctrl.ReadDiagnosticsFile(7);
        EXPECT_EQ(ctrl.GetDiagDlg(), nullptr);
    }

    // The cast is unchecked: d has to be the dialog opened under CExtDiagDlg::IDD, so this does
    // not belong in a script for the export dialog.
    static Dlg& Ext(platform::Dialog& d) { return static_cast<Dlg&>(d); }

    // The tree item at a path of texts ("Cuvette Diagnostics|Flows").
    static HTREEITEM Item(platform::TreeView& tree, const std::string& path) {
        // Walks down one level for each part of the path. For "Cuvette Diagnostics|Flows" the
        // first bar is at 19, so the first part is matched among the roots; then level becomes the
        // first child, start becomes 20, no further bar is found and "Flows" is matched among the
        // children.
        HTREEITEM item = 0;
        HTREEITEM level = tree.GetRootItem();
        size_t start = 0;
        for (;;) {
            const size_t slash = path.find('|', start);
            // Without a further bar, slash is npos and the count is far longer than the text.
            // substr stops at the end of the string, so the last part needs no case of its own.
            const std::string text = path.substr(start, slash - start);
            // Cleared on each level, so that a missing child gives 0 and not the parent found one
            // level up.
            item = 0;
            // The last root of a name is the one the file added.
            for (HTREEITEM i = level; i != 0; i = tree.GetNextSiblingItem(i)) {
                // There is no break on a match: a later sibling with the same text replaces an
                // earlier one, and this holds on the lower levels as well as among the roots.
                if (tree.GetItemText(i) == text) {
                    item = i;
                }
            }
            if (item == 0 || slash == std::string::npos) {
                return item;
            }
            level = tree.GetChildItem(item);
            start = slash + 1;
        }
    }

    // ASSERT_NE needs a function that returns void, and it leaves just this helper: after a failed
    // lookup the script goes on with the old selection. Callers make the selection the last thing
    // in their step and look at the chart in the next one.
    static void Select(platform::Dialog& d, const std::string& path) {
        const HTREEITEM item = Item(Ext(d).GetTree(), path);
        ASSERT_NE(item, 0) << path;
        Ext(d).GetTree().ClickItem(item);
    }

    // False both when there is no bitmap and when the text is not on it. A check that a text is
    // absent therefore says little unless another text is shown to be present.
    static bool Shows(platform::Dialog& d, const std::string& text) {
        const auto* bitmap = Ext(d).GetChart().GetBitmap();
        return bitmap != nullptr && bitmap->FindText(text) != nullptr;
    }

    // An empty list gives an empty vector, so a caller that picks out one element must know that
    // the row is there.
    static Strings Column(CAnRefListCtrl& list, int column) {
        Strings out;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            out.push_back(list.GetItemText(i, column));
        }
        return out;
    }

    // gtest builds a new fixture object for each test, so files written here are not carried over
    // through it. The tests that count the folder's entries depend on it starting out empty.
    testfiles::ScratchFolder folder;
};

}  // namespace

// Runs through the tree in one dialog session: each step starts from the selection that the steps
// before it left, so they cannot be reordered freely.
TEST_F(ReviewTest, EachSelectionShowsItsChartAndTable) {
    Review(FixturePath("2007_03032010_.dia"), [](Script& s) {
        s.Do([](platform::Dialog& d) {
            // The ids and the captions differ: IDC_START is the exit button and IDC_CANCEL starts
            // the export. This is why the scripts close the dialog with IDC_START and open the
            // export with IDC_CANCEL.
            EXPECT_EQ(d.GetDlgItem(Dlg::IDC_START)->GetWindowText(), "E&xit");
            EXPECT_EQ(d.GetDlgItem(Dlg::IDC_CANCEL)->GetWindowText(), "Ex&port");
            // The summary first, with the typed comment.
            EXPECT_EQ(Ext(d).GetTree().GetItemText(Ext(d).GetTree().GetSelectedItem()),
                      "Extended Diagnostics");
            EXPECT_TRUE(Shows(d, "Comments:-"));
            // The backslash is doubled in the source, so the chart has to show a backslash and an
            // n as two characters, not a line break.
            EXPECT_TRUE(Shows(d, "second line \\n typed    Tab end"));
            EXPECT_EQ(Column(Ext(d).GetList(), 1), (Strings{"1.0012", "1.0000"}));
            // A whole run is not taken for one that ended early.
            EXPECT_FALSE(Ext(d).IsEndedEarly());
            // The flag and the tree have to agree: a whole run has no kEndedEarly root, while
            // ARunThatEndedEarlyIsShownAsSuch checks that an unfinished one has it.
            EXPECT_EQ(Item(Ext(d).GetTree(), CExtDiagDlg::kEndedEarly), 0);
        });
        s.Do([](platform::Dialog& d) { Select(d, "Cuvette Diagnostics|Flows"); });
        s.Do([](platform::Dialog& d) {
            // The file's blocks are two readings: the first flow's minute
            // fills the plot, and the other two steps have no room on it.
            for (const char* text :
                 {"Flows", "450mls/min", "3 minute(s) (38 records/min) (6 total)"}) {
                EXPECT_TRUE(Shows(d, text)) << text;
            }
            CAnRefListCtrl& list = Ext(d).GetList();
            EXPECT_EQ(list.GetColumnText(1), "AF");
            // Three flow steps of two readings each give six rows, the same six as in the chart's
            // total. Selecting a single step below cuts the table to its two.
            EXPECT_EQ(list.GetItemCount(), 6);
        });
        s.Do([](platform::Dialog& d) { Select(d, "Cuvette Diagnostics|Flows|150mls/min"); });
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "Flows - 150mls/min"));
            // This text was on the chart of the parent item, so its absence shows that the chart
            // was drawn anew for the single step.
            EXPECT_FALSE(Shows(d, "450mls/min"));
            EXPECT_EQ(Ext(d).GetList().GetItemCount(), 2);
        });
        s.Do([](platform::Dialog& d) { Select(d, "Analyser Diagnostics|Analyser"); });
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "CO2 Reference"));
            EXPECT_TRUE(Shows(d, "H2O Analysis"));
            CAnRefListCtrl& list = Ext(d).GetList();
            // The warm-up is skipped; each later minute row tells the time
            // since the one before.
            ASSERT_EQ(list.GetRowCount(), 9);
            const Strings times = Column(list, 0);
            EXPECT_EQ(times[0], "09:02:12");
            // From 09:02:12 to 09:03:18 is 1 minute and 6 seconds, written 1.06: minutes, a point
            // and two digits of seconds. As a decimal fraction of minutes it would be 1.10.
            EXPECT_EQ(times[1], "09:03:18 (1.06)");
            EXPECT_EQ(times[8], "09:11:00 (1.06)");
        });
        s.Do([](platform::Dialog& d) {
            Select(d, "Analyser Diagnostics|Analyser|Measure Mode [AN EXT Zero]");
        });
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "Analyser [Measure Mode [AN EXT Zero]]"));
            EXPECT_EQ(Ext(d).GetList().GetRowCount(), 3);
        });
        s.Do([](platform::Dialog& d) { Select(d, "Analyser Diagnostics|Analyser|Stored Zeros"); });
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "2/3 12am"));
            EXPECT_EQ(Column(Ext(d).GetList(), 1)[2], "2/3 12:00");
        });
        // The PELNO path has to stay last, because the step after the loop checks its chart
        // without selecting it again. The path is captured by value, so a step does not depend on
        // the loop variable when it runs.
        for (const char* path :
             {"Cuvette Diagnostics|HQV Test", "Cuvette Diagnostics|Light Unit",
              "Cuvette Diagnostics|Temperature Control|Heating", "PELNO Diagnostics|PELNO"}) {
            s.Do([path](platform::Dialog& d) { Select(d, path); });
            s.Do([path](platform::Dialog& d) {
                EXPECT_GT(Ext(d).GetList().GetItemCount(), 1) << path;
            });
        }
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "PELNO Voltages"));
            EXPECT_TRUE(Shows(d, "RB (1.0)"));
        });
        s.Do([](platform::Dialog& d) { Select(d, "PELNO Diagnostics"); });
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "PELNO Voltages/Cuvette Voltage"));
            // A size change shows the selection again.
            d.MoveWindow(0, 0, 900, 500);
            EXPECT_TRUE(Shows(d, "PELNO Voltages/Cuvette Voltage"));
        });
        // The click on IDC_START still follows, so Escape is expected to leave the dialog open.
        s.Key(platform::VK_ESCAPE);
        s.Click(Dlg::IDC_START);
    });
}

// Five stored zero sets are too few to chart: the review says how many
// there are and why, instead of an empty window.
TEST_F(ReviewTest, ACancelledRunWithFiveStoredZerosSaysSo) {
    Review(FixturePath("2007_cancelled.dia"), [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "No comments made"));
            Select(d, "Analyser Diagnostics|Analyser|Stored Zeros");
        });
        s.Do([](platform::Dialog& d) {
            // Texts() is compared as a whole, so no axis label or title may stand beside the two
            // lines.
            EXPECT_EQ(Ext(d).GetChart().GetBitmap()->Texts(),
                      (Strings{"5 of the 7 stored zero sets are in this file:",
                               "the run ended before the rest were read."}));
            // The table stays empty along with the chart, although the file does hold five sets.
            EXPECT_EQ(Ext(d).GetList().GetItemCount(), 0);
        });
        s.Click(Dlg::IDC_START);
    });
}

// A run cancelled at 150 ml/min left a file whose last line is that test's
// section line: the review says the run ended early and where, and shows
// the empty test in words, not as a chart with empty axes.
TEST_F(ReviewTest, ARunThatEndedEarlyIsShownAsSuch) {
    Review(FixturePath("2007_cancelled_flows.dia"), [](Script& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Ext(d).IsEndedEarly());
            // The script has selected nothing yet: the notice has to be what the dialog opens
            // with.
            for (const char* line : {"The run ended early, during", "'Flows - 150mls/min':",
                                     "the file holds the readings taken until then."}) {
                EXPECT_TRUE(Shows(d, line)) << line;
            }
            platform::TreeView& tree = Ext(d).GetTree();
            Strings roots;
            for (HTREEITEM i = tree.GetRootItem(); i != 0; i = tree.GetNextSiblingItem(i)) {
                roots.push_back(tree.GetItemText(i));
            }
            // The full list is compared, so it checks the order and what is absent too:
            // kEndedEarly comes last, and no "Analyser Diagnostics" root appears for a run that
            // did not get that far.
            EXPECT_EQ(roots, (Strings{"PELNO Diagnostics", "Extended Diagnostics",
                                      "Cuvette Diagnostics", CExtDiagDlg::kEndedEarly}));
            Select(d, "Cuvette Diagnostics|Flows|150mls/min");
        });
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(Ext(d).GetChart().GetBitmap()->Texts(),
                      (Strings{"No readings of", "'Flows - 150mls/min'",
                               "are in this file:", "the run ended before they were taken."}));
            // The column headings do not depend on readings: column 1 is still titled "AF" while
            // the table has no rows.
            EXPECT_EQ(Ext(d).GetList().GetColumnText(1), "AF");
            EXPECT_EQ(Ext(d).GetList().GetItemCount(), 0);
            Select(d, "Cuvette Diagnostics|Flows|450mls/min");
        });
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, "Flows - 450mls/min"));
            // Only the step in which the run ended is empty. The 450 ml/min step keeps both of its
            // readings and its normal chart.
            EXPECT_EQ(Ext(d).GetList().GetItemCount(), 2);
            Select(d, CExtDiagDlg::kEndedEarly);
        });
        s.Do([](platform::Dialog& d) {
            EXPECT_TRUE(Shows(d, CExtDiagDlg::kEndedEarly));
            EXPECT_TRUE(Shows(d, "'Flows - 150mls/min':"));
        });
        s.Click(Dlg::IDC_START);
    });
}

TEST_F(ReviewTest, ADamagedFileIsNamedWithItsLine) {
    // Three section lines and one D1 reading come first, so the D6 line is the fifth, which is the
    // number the message has to give. The D1 line before it has the same fields and passes, so it
    // is the section name that makes the difference.
    const std::string path =
        folder.Write("damaged.dia",
                     ";Extended Diagnostics\r\n;Analyser Diagnostics\r\n;D1\tAnalyser\tX\r\n"
                     "D1\t0\tt\r\nD6\t0\tt\r\n");
    host.ExpectFileDialog(path);
    host.ExpectMessageBox("The file '" + path + "' is damaged at line 5.\r\nNo data to display.",
                          platform::IDOK);
    // The dialog may open here but does not have to. If it does, the script clicks nothing and
    // waits, so the read has to close it by itself.
    host.AllowDialog(CExtDiagDlg::IDD, [](Script& s) { s.WaitUntilClosed(); });
    ctrl.ReadDiagnosticsFile(7);
    EXPECT_EQ(ctrl.GetDiagDlg(), nullptr);
}

TEST_F(ReviewTest, ExportWritesTheTickedScreens) {
    // The fixture is copied into the scratch folder because the outputs are written beside the
    // file under review; reading it in place would put them among the fixtures.
    const std::string dia = folder.Write(
        "2007_03032010_.dia", platform::File::ReadAll(FixturePath("2007_03032010_.dia")));
    // An existing output is marked, and overwritten.
    folder.Write("2007_03032010__D2.tab", "old");
    host.ExpectFileDialog(dia);
    host.ExpectDialog(CExtDiagDlg::IDD, [](Script& s) {
        s.Click(Dlg::IDC_CANCEL);
        s.Do([](platform::Dialog& d) {
            // The selection is shown again after the export.
            EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_CANCEL)->IsWindowEnabled());
            EXPECT_TRUE(Shows(d, "Comments:-"));
        });
        s.Click(Dlg::IDC_START);
    });
    // The click on IDC_CANCEL in the script above opens this dialog. It is queued here all the
    // same, since that click happens inside ReadDiagnosticsFile.
    host.ExpectDialog(CExtDiagExportDlg::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            auto& list =
                static_cast<platform::ListView&>(*d.GetDlgItem(CExtDiagExportDlg::IDC_LIST));
            ASSERT_EQ(list.GetItemCount(), 5);
            EXPECT_EQ(list.GetItemText(0, 0), "Analyser A/D Reads");
            // Row n stands for section D(n+1): row 1 is D2, whose output was written above, so it
            // reads "Overwrite" while row 0 stays blank, and row 4 names the D5 file.
            EXPECT_EQ(list.GetItemText(1, 0), "Temperature and HQV State");
            EXPECT_EQ(list.GetItemText(1, 1), "Overwrite");
            EXPECT_EQ(list.GetItemText(0, 1), "");
            EXPECT_EQ(list.GetItemText(4, 2), "2007_03032010__D5.tab");
            for (int i = 0; i < 5; ++i) {
                EXPECT_TRUE(list.GetCheck(i)) << "the voltages too";
            }
            EXPECT_EQ(d.GetDlgItemText(CExtDiagExportDlg::IDC_LOCATION),
                      "Save Location : '" + folder.Path() + "/'");
        });
        s.Click(platform::IDOK);
    });
    ctrl.ReadDiagnosticsFile(7);
    for (int n = 1; n <= 5; ++n) {
        // The file's stem already ends in an underscore and the export adds "_D" and the number,
        // so 2007_03032010_ gives 2007_03032010__D1.tab with two underscores in a row.
        const std::string name = "2007_03032010__D" + std::to_string(n) + ".tab";
        SCOPED_TRACE(name);
        const std::string written = platform::File::ReadAll(folder.File(name));
        // With this variable set, the output becomes the golden just before the two are compared,
        // so the comparison passes whatever was written. Set it only after a wanted change of the
        // export, and look through the changed fixtures afterwards.
        if (std::getenv("ORVANE_UPDATE_GOLDENS") != nullptr) {
            testfiles::WriteBytes(FixturePath(name), written);
        }
        EXPECT_TRUE(testfiles::SameBytes(platform::File::ReadAll(FixturePath(name)), written));
    }
}

// The export offers, and ticks, exactly the screens the file holds readings
// of: a run that ended early has fewer; no output is written empty.
TEST_F(ReviewTest, ExportOffersAndTicksTheScreensWithReadings) {
    const std::string whole = platform::File::ReadAll(FixturePath("2007_03032010_.dia"));
    // The numbers in screens are those of the sections, 1 for D1. The second case cuts the file
    // just before a later D5 reading, so the earlier ones remain and screen 5 is still expected.
    // Five stored zeros are too few for a chart, yet they are readings, so D1 is offered in the
    // third case.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> screens;
    } cases[] = {
        {"a whole run", whole, {1, 2, 3, 4, 5}},
        {"ended in the voltages' block", whole.substr(0, whole.find("D5\t100\t")), {1, 2, 3, 4, 5}},
        {"cancelled after five stored zeros",
         platform::File::ReadAll(FixturePath("2007_cancelled.dia")),
         {1}},
        {"cancelled at 150 ml/min",
         platform::File::ReadAll(FixturePath("2007_cancelled_flows.dia")),
         {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case names its file run.dia, so each needs a folder of its own: outputs left by
        // the case before would upset the checks for files that must not exist.
        testfiles::ScratchFolder scratch;
        const std::string dia = scratch.Write("run.dia", c.bytes);
        host.ExpectFileDialog(dia);
        host.ExpectDialog(CExtDiagDlg::IDD, [](Script& s) {
            s.Click(Dlg::IDC_CANCEL);
            s.Click(Dlg::IDC_START);
        });
        host.ExpectDialog(CExtDiagExportDlg::IDD, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                auto& list =
                    static_cast<platform::ListView&>(*d.GetDlgItem(CExtDiagExportDlg::IDC_LIST));
                std::vector<int> offered;
                for (int i = 0; i < list.GetItemCount(); ++i) {
                    // The item data carries the section number, which need not follow from the
                    // row: in the case cancelled at 150 ml/min, row 0 holds 2 and row 1 holds 3.
                    offered.push_back(static_cast<int>(list.GetItemData(i)));
                    EXPECT_TRUE(list.GetCheck(i)) << i;
                }
                EXPECT_EQ(offered, c.screens);
            });
            s.Click(platform::IDOK);
        });
        ctrl.ReadDiagnosticsFile(7);
        // Goes through all five numbers and not just the wanted ones, so an output that should not
        // have been written is noticed as well.
        for (int n = 1; n <= 5; ++n) {
            const std::string out = scratch.File("run_D" + std::to_string(n) + ".tab");
            const bool wanted = std::count(c.screens.begin(), c.screens.end(), n) != 0;
            EXPECT_EQ(std::filesystem::exists(out), wanted) << n;
            if (wanted) {
                EXPECT_GT(std::filesystem::file_size(out), 0u) << n;
            }
        }
    }
    // The voltages of a run that ended inside their block are exported.
    testfiles::ScratchFolder scratch;
    // cases[1] is the file cut inside the D5 block, so this index depends on the order of the
    // table above.
    const std::string dia = scratch.Write("run.dia", cases[1].bytes);
    ASSERT_EQ(CExtDiagDlg::ExportSection(scratch.File("v.tab"), "D5", dia), 1);
    // Two readings come before the cut and give two rows. Just the first names its section; the
    // second begins with a tab, which leaves that column empty.
    EXPECT_EQ(platform::File::ReadAll(scratch.File("v.tab")),
              "\tTime\tBOARDV\tHQVV\tLBAT\tRBAT\tGKQBAT\r\n"
              "PELNO-Voltages\t03/03/2010 09:23:39\t121\t118\t124\t125\t1\r\n"
              "\t03/03/2010 09:24:12\t122\t118\t123\t125\t3\r\n");
}

// A file without a reading offers nothing to export and says so.
TEST_F(ReviewTest, AFileWithoutReadingsIsNotExported) {
    // All four lines begin with a semicolon: the file announces the D1 section and its columns but
    // has no reading under them.
    const std::string dia =
        folder.Write("run.dia",
                     ";Extended Diagnostics\r\n;Analyser Diagnostics\r\n;D1\tAnalyser\tStored "
                     "Zeros\r\n;D1\tID\tPELNO Time\tRZH\tAZH\tRZC\tAZC\r\n");
    host.ExpectFileDialog(dia);
    host.ExpectDialog(CExtDiagDlg::IDD, [](Script& s) {
        s.Click(Dlg::IDC_CANCEL);
        s.Click(Dlg::IDC_START);
    });
    host.ExpectMessageBox(
        "The file '" + dia + "' holds no readings.\r\nThere is nothing to export.",
        platform::MB_OK | platform::MB_ICONINFORMATION, platform::IDOK);
    ctrl.ReadDiagnosticsFile(7);
    // The one entry is run.dia itself, so not even an empty output may have been created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ReviewTest, NothingTickedWritesNothing) {
    const std::string dia =
        folder.Write("run.dia", platform::File::ReadAll(FixturePath("2007_03032010_.dia")));
    host.ExpectFileDialog(dia);
    host.ExpectDialog(CExtDiagDlg::IDD, [](Script& s) {
        s.Click(Dlg::IDC_CANCEL);
        s.Click(Dlg::IDC_START);
    });
    host.ExpectDialog(CExtDiagExportDlg::IDD, [](Script& s) {
        // The export dialog opens with all its rows ticked, as ExportWritesTheTickedScreens
        // checks, so one ListCheck on each of the five rows clears them all.
        for (int i = 0; i < 5; ++i) {
            s.ListCheck(CExtDiagExportDlg::IDC_LIST, i);
        }
        s.Click(platform::IDOK);
    });
    ctrl.ReadDiagnosticsFile(7);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ReviewTest, AMissingFileIsNotExported) {
    const std::string dia = folder.Write("run.dia", ";Extended Diagnostics\r\n");
    host.ExpectFileDialog(dia);
    host.ExpectDialog(CExtDiagDlg::IDD, [&](Script& s) {
        // The file goes only once the dialog is open and before the export is clicked, so the
        // reading succeeds and the export is the first to miss it. The file has no readings
        // either, so the message also shows that a missing file is not reported as an empty one.
        s.Do([&](platform::Dialog&) { std::filesystem::remove(dia); });
        s.Click(Dlg::IDC_CANCEL);
        s.Click(Dlg::IDC_START);
    });
    host.ExpectMessageBox("File '" + dia + "' does not exist.\r\nUnable to Export.",
                          platform::MB_ICONWARNING | platform::MB_OKCANCEL, platform::IDCANCEL);
    ctrl.ReadDiagnosticsFile(7);
}

// An output is replaced only when it was written whole; every output that
// could not be written is named, and the export then reports failure.
TEST_F(ReviewTest, AnOutputIsReplacedOnlyWhenComplete) {
    // The text "old" serves as the witness: after each failed export to this path the file must
    // still read the same.
    const std::string out = folder.Write("out.tab", "old");
    EXPECT_EQ(CExtDiagDlg::ExportSection(out, "D1", folder.Path()), 0);  // a folder: unreadable
    EXPECT_EQ(platform::File::ReadAll(out), "old");
    EXPECT_EQ(CExtDiagDlg::ExportSection(out, "D1", folder.File("none.dia")), 0);
    EXPECT_EQ(platform::File::ReadAll(out), "old");

    // A screen without a reading writes no output, and an old one stays.
    const std::string cancelled = FixturePath("2007_cancelled_flows.dia");
    std::string why;
    // This file has readings of screens 2 and 3 alone, so D4 and D1 both fail: D4 with an older
    // output in place that has to stay, D1 with a new name that must not appear.
    EXPECT_EQ(CExtDiagDlg::ExportSection(out, "D4", cancelled, &why), 0);
    EXPECT_EQ(why, "The file holds no readings of this screen.");
    EXPECT_EQ(platform::File::ReadAll(out), "old");
    EXPECT_EQ(CExtDiagDlg::ExportSection(folder.File("new.tab"), "D1", cancelled), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.tab")));

    const std::string dia =
        folder.Write("run.dia", platform::File::ReadAll(FixturePath("2007_cancelled.dia")));
    // An output that cannot be replaced: a folder that holds a file.
    std::filesystem::create_directory(folder.File("run_D1.tab"));
    // The file inside matters: std::filesystem::remove can delete an empty folder just as it does
    // a file, but not one that has something in it.
    folder.Write("run_D1.tab/keep", "x");
    host.ExpectFileDialog(dia);
    host.ExpectDialog(CExtDiagDlg::IDD, [](Script& s) {
        s.Click(Dlg::IDC_CANCEL);
        s.Click(Dlg::IDC_START);
    });
    host.ExpectDialog(CExtDiagExportDlg::IDD, [](Script& s) { s.Click(platform::IDOK); });
    // One output is named because the cancelled file has readings of D1 only. Its path comes
    // twice, first in the list of failures and then in the reason.
    host.ExpectMessageBox("Unable to write:\r\n'" + folder.File("run_D1.tab") + "'\r\n'" +
                              folder.File("run_D1.tab") + "' is not a regular file.",
                          platform::IDOK);
    ctrl.ReadDiagnosticsFile(7);
}

/*
 * Drives the batch level options dialog and the batch test dialog through a scripted host and
 * compares texts, list rows and results. A test writes its response, treatment and batch files
 * first, because a batch file refers to the others by path, slot and id. It then registers the
 * dialog it expects, with the steps to play, and only afterwards makes the call that opens it.
 * Message boxes are announced the same way, in a step just before the one that raises them. The
 * fixture supplies the control, the host and the folder used throughout.
 */
#include <gtest/gtest.h>

#include "controls/recording/CBatchLevelOptionsDlg.h"
#include "controls/recording/CBatchTestDlg.h"
#include "controls/recording/CRecordingDialogs.h"
#include "controls/recording/tests/BatchEditorFixture.h"

namespace {

using batchtest::BatchEditorTest;
using batchtest::RsbFile;
using batchtest::RsbHead;
using batchtest::RsbLevel;
using batchtest::RunsResponse;
using batchtest::TrtFile;
using batchtest::TrtSlot;
using platform::ScriptedHost;
using rsptest::RspFile;
using rsptest::RspRecord;
using rsptest::Slot;
using O = CBatchLevelOptionsDlg;
using T = CBatchTestDlg;
using Texts = std::vector<std::string>;

// Shared by each warning of the repeat test, so a count too high, too low or missing must give
// exactly the same text.
const char* const kRepeatError = "Batch Response Repeat Error.\r\nRepeat must be between 2 and 10.";

using BatchLevelOptionsTest = BatchEditorTest;

// While "Enable Repeat" is ticked the count must lie within 2 to 10: a count
// out of range or left empty gets the same warning; unticked, no count.
TEST_F(BatchLevelOptionsTest, RepeatOutOfRangeOrLeftEmptyWarnsWhileRepeatIsOn) {
    // The prompt has a text but ShowPrompt is not set, so the dialog must open with the field
    // empty and disabled while the level keeps the text.
    CBatchLevelOptionsDlg dialog(&control);
    dialog.level.RepeatCount = 3;
    dialog.level.Prompt.Set("Change the leaf");
    host.ExpectDialog(229, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Batch Response Level Options");
            EXPECT_EQ(d.IsDlgButtonChecked(O::kIdShowPrompt), platform::BST_UNCHECKED);
            EXPECT_EQ(d.GetDlgItemText(O::kIdPrompt), "");
            EXPECT_FALSE(d.GetDlgItem(O::kIdPrompt)->IsWindowEnabled());
            EXPECT_EQ(d.IsDlgButtonChecked(O::kIdForceZero), platform::BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(O::kIdEnableRepeat), platform::BST_CHECKED);
            EXPECT_EQ(d.GetDlgItemText(O::kIdRepeat), "3");
        });
        // Ticking the box fetches the stored prompt from the level.
        s.Click(O::kIdShowPrompt);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(O::kIdPrompt), "Change the leaf");
            EXPECT_TRUE(d.GetDlgItem(O::kIdPrompt)->IsWindowEnabled());
            // Announced before the typing, since the check can run when the field is left or on
            // OK. One box is expected for both steps together, so 11 must be warned about once,
            // not twice.
            host.ExpectMessageBox(kRepeatError, platform::IDCANCEL);
        });
        s.Type(O::kIdRepeat, "11");
        s.Click(O::kIdOK);
        s.Do([&](platform::Dialog& d) {
            // Cancel in the warning brings the count back.
            EXPECT_EQ(d.GetDlgItemText(O::kIdRepeat), "3");
            host.ExpectMessageBox(kRepeatError, platform::IDOK);
        });
        s.Type(O::kIdRepeat, "1");
        s.Click(O::kIdOK);
        s.Do([&](platform::Dialog& d) {
            // OK in the warning leaves the text to be corrected.
            EXPECT_EQ(d.GetDlgItemText(O::kIdRepeat), "1");
        });
        // Escape does not close the dialog.
        s.Key(platform::VK_ESCAPE);
        // Emptied, on leaving and on OK: the warning of a wrong count, never
        // the repeat switched off without a word.
        s.Do([&](platform::Dialog&) { host.ExpectMessageBox(kRepeatError, platform::IDOK); });
        // Leaving the emptied field must bring the focus back to it, and the level must still hold
        // 3: a refused count is not written.
        s.Type(O::kIdRepeat, "");
        s.Focus(O::kIdForceZero);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), O::kIdRepeat);
            EXPECT_EQ(dynamic_cast<O&>(d).level.RepeatCount, 3);
            host.ExpectMessageBox(kRepeatError, platform::IDCANCEL);
        });
        s.Click(O::kIdOK);
        s.Do([&](platform::Dialog& d) {
            EXPECT_FALSE(d.HasEnded());
            EXPECT_EQ(d.GetDlgItemText(O::kIdRepeat), "3");
        });
        // Unticked: no count, nothing to warn about.
        s.Click(O::kIdEnableRepeat);
        // With repeat off no box is announced, so this OK must close the dialog without a warning.
        s.Click(O::kIdOK);
    });
    EXPECT_EQ(dialog.RunModal(4), platform::IDOK);
    EXPECT_EQ(dialog.bModified, 1);
    // Zero is how the level stores "no repeat"; the earlier 3 must not survive the unticking.
    EXPECT_EQ(dialog.level.RepeatCount, 0);
    EXPECT_EQ(dialog.level.ShowPrompt, 1);
}

// Checks the way from the options dialog back into the editor: the level's row, the [Modified]
// mark in the title, and the question about saving that follows from it on Cancel.
TEST_F(BatchLevelOptionsTest, TheEditorTakesTheOptionsBackIntoTheLevel) {
    const std::string rsp = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string file =
        Write("one.rsb", RsbFile(RsbHead{}, {RunsResponse(rsp, 0, 101, "Curve 1")}));
    CBatchResponseEditor editor(&control);
    RunEditor(editor, file, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog&) {
            host.ExpectDialog(229, [](ScriptedHost::DialogScript& o) {
                o.Click(O::kIdEnableRepeat);
                o.Click(O::kIdAutoSettle);
                o.Click(O::kIdOK);
            });
        });
        s.Click(CBatchResponseEditor::kIdOptions);
        s.Do([&](platform::Dialog& d) {
            // Z comes from the zero option, which is ticked by default, AS from the auto settle
            // click, and *2 from ticking repeat without typing a count: it starts at the lowest
            // allowed value.
            EXPECT_EQ(Row(d, 0), (Texts{"1", "ON", "Z, AS, *2", "OK"}));
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [one.rsb] [Modified]");
            host.ExpectMessageBox("Save changes to Batch Response?", platform::IDNO);
        });
        s.Click(CBatchResponseEditor::kIdCancel);
    });
}

// The batch test, from the editor: what it finds, row by row.
class BatchTestDialogTest : public BatchEditorTest {
protected:
    // The result starts at -1, which no case expects, so an unset result cannot pass for a real
    // one.
    struct Outcome {
        int result = -1;
        Texts rows;
    };
    // Opens the dialog as the editor does, presses Test, then Close. The list must be empty before
    // Test, which shows that nothing is tested on opening. The rows are copied while the dialog is
    // still open; the result is known only after it has closed.
    Outcome RunTest(const std::string& file, int pluginType) {
        Outcome out;
        CBatchTestDlg dialog(&control);
        host.ExpectDialog(231, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Test Batch Response File");
                EXPECT_EQ(List(d, T::kIdList).GetItemCount(), 0);
                EXPECT_EQ(List(d, T::kIdList).GetColumnText(2), "Result");
            });
            s.Click(T::kIdTest);
            s.Do([&](platform::Dialog& d) { out.rows = Rows(d, T::kIdList); });
            s.Click(T::kIdClose);
        });
        out.result = dialog.RunForEditor(file, pluginType);
        return out;
    }
};

TEST_F(BatchTestDialogTest, ListsWhatEachLevelLacks) {
    RspRecord ambient = Slot(0);
    ambient.lightType = 0;
    const std::string good = Write("good.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string dark = Write("ambient.rsp", RspFile(0, 101, {ambient}));
    // Only the path is made; no file is written there, so loading it must fail.
    const std::string missing = folder.File("missing.rsp");
    const std::string trt = Write("plots.trt", TrtFile(0, 201, {TrtSlot(0)}));
    RsbLevel off = RunsResponse(good, 0, 101, "Curve 1");
    off.enabled = 0;
    RsbLevel lostGroup = RunsResponse(good, 0, 101, "Curve 1");
    // The response of this level is good and only the group is wrong: the file holds slot 0 with
    // id 201, the level asks for slot 4 with id 205. Findings can therefore come only from the
    // treatment.
    lostGroup.useTreatment = 1;
    lostGroup.trtPath = trt;
    lostGroup.trtIndex = 4;
    lostGroup.trtId = 205;
    const std::string broken = Write("broken.rsb", std::string(100, 'x'));
    // A level that is off or absent still gets a row, with its name and nothing else, so each
    // readable file yields at least ten rows.
    const Texts empty = {"Level 1||", "Level 2||", "Level 3||", "Level 4||", "Level 5||",
                         "Level 6||", "Level 7||", "Level 8||", "Level 9||", "Level 10||"};
    // Appends the bare rows of the levels a case does not use. The number counts levels, not rows:
    // one level with two findings and from 1 gives 2 + 9 = 11 rows.
    const auto withRest = [&](Texts rows, int from) {
        rows.insert(rows.end(), empty.begin() + from, empty.end());
        return rows;
    };
    struct Case {
        const char* name;
        std::vector<RsbLevel> levels;
        int pluginType;
        int result;
        Texts rows;
        // Last and defaulted, so that cases built from levels can leave it out; a path here
        // replaces the written file.
        std::string file = {};
    };
    Texts allOff = empty;
    allOff.push_back("|Batch Response|OK");
    // Result 0 means nothing was found, 2 that the light type was the only finding, and 1 that
    // something failed to load or was not found. Slot and id fail differently: slot 3 does not
    // exist in the file and gives "Index not found", while slot 0 exists but holds id 101, not
    // 999, and gives the message about the differing ID.
    const Case cases[] = {
        {"all levels off", {off}, 0, 0, allOff},
        {"a missing response file",
         {RunsResponse(missing, 0, 101, "Curve 1")},
         0,
         1,
         withRest({"Level 1|Response|Errors loading File", "Level 1|Enabled|Errors"}, 1)},
        {"only a light type finding",
         {RunsResponse(dark, 0, 101, "Curve 1"), RunsResponse(good, 0, 101, "Curve 1")},
         1,
         2,
         withRest({"Level 1|KFL|Light Type Error", "Level 1|Enabled|Errors", "Level 2|Enabled|OK"},
                  2)},
        // A response that does not load is not checked against the values
        // it left behind (here those of the record with another id).
        {"a failed load of an ambient light response",
         {RunsResponse(good, 0, 101, "Curve 1"), RunsResponse(dark, 0, 999, "Curve 1")},
         1,
         1,
         withRest({"Level 1|Enabled|OK",
                   "Level 2|Response|The ID of the definition differs from when last used",
                   "||Default Response has been selected", "Level 2|Enabled|Errors"},
                  2)},
        {"a lost slot of a response file",
         {RunsResponse(good, 3, 104, "Curve 4")},
         0,
         1,
         withRest({"Level 1|Response|Index not found", "||Default Response has been selected",
                   "Level 1|Enabled|Errors"},
                  1)},
        {"a lost treatment group",
         {lostGroup},
         0,
         1,
         withRest({"Level 1|Treatment|Index not found", "||Default Treatment has been selected",
                   "Level 1|Enabled|Errors"},
                  1)},
        {"a file that does not load", {}, 0, 1, {"File||Unable to load '" + broken + "'"}, broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file =
            c.file.empty() ? Write("test.rsb", RsbFile(RsbHead{}, c.levels)) : c.file;
        const Outcome out = RunTest(file, c.pluginType);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.rows, c.rows);
        // Checked inside the loop, so that a leftover expectation is reported under the case that
        // caused it.
        host.Verify();
    }
}

TEST_F(BatchTestDialogTest, AtARecordingStartItShowsItselfOnlyWhenItFindsSomething) {
    const std::string good = Write("good.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string file = Write(
        "two.rsb",
        RsbFile(RsbHead{}, {RunsResponse(good, 0, 101, "A"), RunsResponse(good, 0, 101, "B")}));
    CRecordingDialogs dialogs(control);
    int levels = 0;
    // No dialog has been announced for this call, so a batch without findings must run through
    // silently.
    EXPECT_EQ(dialogs.RunBatchTestForRecording(file, 1, 2, 1, 0, 25, 0, levels), 0);
    EXPECT_EQ(levels, 2);

    const std::string missing = Write(
        "missing.rsb", RsbFile(RsbHead{}, {RunsResponse(folder.File("none.rsp"), 0, 1, "A")}));
    host.ExpectDialog(231, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            // Tested as it opens; testing again is for the editor.
            EXPECT_FALSE(d.GetDlgItem(T::kIdTest)->IsWindowEnabled());
            EXPECT_EQ(Rows(d, T::kIdList)[0], "Level 1|Response|Errors loading File");
        });
        s.Click(T::kIdClose);
    });
    EXPECT_EQ(dialogs.RunBatchTestForRecording(missing, 1, 2, 1, 0, 25, 0, levels), 1);
    // The variable held 2 from the first call, so the count is set anew, not added up. The level
    // counts although its response cannot be loaded.
    EXPECT_EQ(levels, 1);
}

}  // namespace

/*
 * Runs the batch response editor under a scripted host and compares what it shows, holds and
 * writes with files built byte by byte. Each test writes its input files, then gives RunEditor a
 * script whose steps run in order while the modal dialog is open. An expected message box, file
 * dialog or nested dialog must be queued before the step that raises it, so many Do steps end with
 * host.Expect calls for the next click. Later checks look at the closed editor, the disk or the
 * calls the repair fake recorded.
 */
#include <gtest/gtest.h>

#include "controls/recording/TreatmentEditor.h"
#include "controls/recording/tests/BatchEditorFixture.h"

namespace {

using batchtest::BatchEditorTest;
using batchtest::RsbBlocks;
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
using E = CBatchResponseEditor;
using Texts = std::vector<std::string>;

// Starts with no path, picks a response through the nested response editor, names the batch and
// saves it. The result is compared with bytes built from the layout, so a shifted field shows up
// even if the editor could read its own output back.
TEST_F(BatchEditorTest, ANewFileTakesItsFirstResponseAndIsSavedWhole) {
    const std::string rsp = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string saved = SettingsFolder() + "/leaf.rsb";
    CBatchResponseEditor editor(&control);
    const int result = RunEditor(editor, "", [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [UnNamed File] ");
            EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Default Rsb Name");
            // The first level always runs.
            EXPECT_EQ(d.IsDlgButtonChecked(E::kIdEnable), platform::BST_CHECKED);
            EXPECT_FALSE(d.GetDlgItem(E::kIdEnable)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(E::kIdPlugin)->IsWindowVisible());
            // The options text follows the level's flags: Z goes with forceZero, and MS gives way
            // to AS once autoSettle is set. In the next test showPrompt, repeat and useTreatment
            // add P, *3 and TRT. The status is Err because the level is on but has no response
            // yet.
            EXPECT_EQ(Row(d, 0), (Texts{"1", "ON", "Z, MS", "Err"}));
            EXPECT_EQ(Row(d, 9), (Texts{"10", "", "", ""}));
        });
        s.Type(E::kIdName, "Leaf batch");
        s.Do([&](platform::Dialog&) {
            // Queued here because the click on the response button runs the response editor
            // modally; its own script answers the open dialog with curve.rsp and ends with OK.
            host.ExpectDialog(204, [&](ScriptedHost::DialogScript& r) {
                r.Do([&](platform::Dialog&) { host.ExpectFileDialog(rsp); });
                r.Menu(ResponseEditor::kCmdOpen);
                r.Click(ResponseEditor::kIdOK);
            });
        });
        s.Click(E::kIdResponse);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [UnNamed File] [Modified]");
            EXPECT_EQ(d.GetDlgItemText(E::kIdRspFile), "curve.rsp");
            EXPECT_EQ(d.GetDlgItemText(E::kIdRspName), "Curve 1");
            EXPECT_EQ(Row(d, 0), (Texts{"1", "ON", "Z, MS", "OK"}));
            // The answer has no extension, yet the file is expected at leaf.rsb, so the default
            // extension has to be appended. The callback checks the request itself; open is false
            // for a save dialog.
            host.ExpectFileDialog(folder.File("user/Settings/leaf"),
                                  [&](const platform::FileDialogRequest& r) {
                                      EXPECT_FALSE(r.open);
                                      EXPECT_EQ(r.title, "Save Response Batch File as...");
                                      EXPECT_EQ(r.filter, "Batch Resp. Files (*.rsb)|*.rsb||");
                                      EXPECT_EQ(r.defaultExt, "rsb");
                                      EXPECT_EQ(r.initialFolder, folder.File("user/Settings"));
                                  });
        });
        s.Menu(E::kCmdSave);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [leaf.rsb] ");
            EXPECT_EQ(Editor(d).IsModified(), 0);
        });
        s.Click(E::kIdOK);
    });
    ASSERT_EQ(result, platform::IDOK);
    EXPECT_EQ(editor.szRsbFile, saved);
    RsbHead head;
    // The id of a new file is taken from the editor, as the test cannot know it beforehand.
    head.id = editor.GetFile().head.Id;
    head.name = "Leaf batch";
    head.description = "Default Description For Rsb";
    const std::string bytes = rectest::ReadBytes(saved);
    // 16 bytes of header, 292 of head and ten levels of 1580 make 16,108. Nine levels are padding
    // from RsbBlocks, so the editor must write unused levels with the same defaults, such as index
    // 100.
    EXPECT_EQ(bytes.size(), 16108u);
    EXPECT_EQ(bytes, RsbFile(head, {RunsResponse(rsp, 0, 101, "Curve 1")}));
}

// Selecting a level that is on but has no response raises a question: Yes copies the current
// level, No moves without copying, Cancel stays. The first level has many options set, so that a
// copy is easy to tell from an empty level.
TEST_F(BatchEditorTest, AnEmptyLevelMayBeBasedOnTheCurrentOne) {
    const std::string rsp = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string trt = Write("plots.trt", TrtFile(0, 201, {TrtSlot(0)}));
    RsbLevel first = RunsResponse(rsp, 0, 101, "Curve 1");
    first.showPrompt = 1;
    first.prompt = "Change the leaf";
    first.autoSettle = 1;
    first.repeat = 3;
    first.useTreatment = 1;
    first.trtIndex = 0;
    first.trtId = 201;
    first.trtPath = trt;
    first.trtName = "Group 1";
    first.itemName = "Wet";
    first.itemDescription = "About item 1";
    RsbLevel second;
    // On but without a response is what brings up the question; a level that is off is selected
    // without one, as the last test relies on.
    second.enabled = 1;
    const std::string file = Write("two.rsb", RsbFile(RsbHead{}, {first, second}));
    struct Case {
        const char* name;
        int answer;
        int levelAfter;
        Texts secondRow;
        int modified;
    };
    const Case cases[] = {
        {"Yes copies the level", platform::IDYES, 1, {"2", "ON", "P, Z, AS, *3, TRT", "OK"}, 1},
        {"No keeps it empty", platform::IDNO, 1, {"2", "ON", "Z, MS", "Err"}, 0},
        {"Cancel stays", platform::IDCANCEL, 0, {"2", "ON", "Z, MS", "Err"}, 0},
    };
    // No case saves, so each one opens two.rsb in the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBatchResponseEditor editor(&control);
        RunEditor(editor, file, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [two.rsb] ");
                EXPECT_EQ(Row(d, 0), (Texts{"1", "ON", "P, Z, AS, *3, TRT", "OK"}));
                EXPECT_EQ(d.GetDlgItemText(E::kIdTrtFile), "plots.trt");
                EXPECT_EQ(d.GetDlgItemText(E::kIdTrtName), "Group 1");
                EXPECT_EQ(d.GetDlgItemText(E::kIdTrtItem), "Wet [Item 1]\r\nAbout item 1");
                host.ExpectMessageBox("Base new Batch level [2] on current level [1]?",
                                      platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION,
                                      c.answer);
            });
            s.ListItem(E::kIdLevels, 1);
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(Editor(d).GetCurrentLevel(), c.levelAfter);
                EXPECT_EQ(List(d, E::kIdLevels).GetItemState(c.levelAfter, platform::LVIS_SELECTED),
                          platform::LVIS_SELECTED);
                EXPECT_EQ(Row(d, 1), c.secondRow);
                EXPECT_EQ(Editor(d).IsModified(), c.modified);
                if (c.answer == platform::IDYES) {
                    // Comparing whole levels covers what the row leaves out, such as paths, ids
                    // and the prompt text.
                    EXPECT_EQ(Editor(d).GetFile().levels[1], Editor(d).GetFile().levels[0]);
                }
            });
            // Only Yes leaves unsaved changes, so the question on closing is queued for that case
            // alone; in the others Cancel closes at once.
            if (c.modified == 1) {
                s.Do([&](platform::Dialog&) {
                    host.ExpectMessageBox("Save changes to Batch Response?", platform::IDNO);
                });
            }
            s.Click(E::kIdCancel);
        });
    }
}

// The first and third levels point at index 5, id 105, but curve.rsp holds just slots 0 and 2,
// with 2 as its current one. Leaving the first level opens the response editor, which falls back
// to slot 2, and that choice is carried into both lost levels.
TEST_F(BatchEditorTest, ALostResponseSlotIsMendedThroughTheResponseEditorInEveryLevel) {
    const std::string rsp = Write("curve.rsp", RspFile(2, 103, {Slot(0), Slot(2)}));
    const RsbLevel lost = RunsResponse(rsp, 5, 105, "Curve 6");
    // The level in between uses the same file with a valid slot, so a replacement that matched by
    // path alone would count three instead of two.
    const std::string file =
        Write("lost.rsb", RsbFile(RsbHead{}, {lost, RunsResponse(rsp, 0, 101, "Curve 1"), lost}));
    CBatchResponseEditor editor(&control);
    RunEditor(editor, file, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Row(d, 0)[3], "Err");
            EXPECT_EQ(Row(d, 2)[3], "Err");
            // The response editor says so as it opens on the file's own
            // current response.
            host.ExpectMessageBox("Index not found\r\nDefault Response has been selected",
                                  platform::IDOK);
            host.ExpectDialog(204, [&](ScriptedHost::DialogScript& r) {
                r.Do([&](platform::Dialog& rd) {
                    EXPECT_EQ(rd.GetDlgItemText(ResponseEditor::kIdName), "Curve 3");
                });
                r.Click(ResponseEditor::kIdOK);
            });
            // These answers follow the nested dialog in this order: the response file is left
            // unsaved, the replacement is confirmed, and its count is reported. The count of 2
            // includes the current level.
            host.ExpectMessageBox("Save Changes to Response?", platform::IDNO);
            host.ExpectMessageBox("Replace all occurences of old Response Details with new?",
                                  platform::MB_OKCANCEL, platform::IDOK);
            host.ExpectMessageBox("2 occurences replaced", platform::IDOK);
        });
        // Leaving the first level finds its response gone.
        s.ListItem(E::kIdLevels, 1);
        s.Do([&](platform::Dialog& d) {
            // The mended level stays current; the move to the second level that started the check
            // is not carried out.
            EXPECT_EQ(Editor(d).GetCurrentLevel(), 0);
            for (int level : {0, 2}) {
                const BatchLevel& l = Editor(d).GetFile().levels[static_cast<size_t>(level)];
                EXPECT_EQ(l.RspIndex, 2) << level;
                EXPECT_EQ(l.RspId, 103) << level;
                EXPECT_EQ(l.RspName.Get(), "Curve 3") << level;
                EXPECT_EQ(Row(d, level)[3], "OK") << level;
            }
            EXPECT_EQ(d.GetDlgItemText(E::kIdRspName), "Curve 3");
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [lost.rsb] [Modified]");
            host.ExpectMessageBox("Save changes to Batch Response?", platform::IDNO);
        });
        s.Click(E::kIdCancel);
    });
}

// Plug-in type 1 adds a rule of its own: a response with light type 0 is refused on saving,
// although its slot and id match.
TEST_F(BatchEditorTest, WithTheKflAnAmbientLightResponseCannotBeSaved) {
    RspRecord ambient = Slot(0);
    ambient.lightType = 0;
    const std::string rsp = Write("ambient.rsp", RspFile(0, 101, {ambient}));
    const std::string bytes = RsbFile(RsbHead{}, {RunsResponse(rsp, 0, 101, "Curve 1")});
    const std::string file = Write("kfl.rsb", bytes);
    CBatchResponseEditor editor(&control);
    RunEditor(
        editor, file,
        [&](ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                // KFL Err. stands apart from Err: the response is found, but its settings do not
                // suit the plug-in. The button is visible here, while the first test, with plug-in
                // type 0, expects it hidden.
                EXPECT_EQ(Row(d, 0), (Texts{"1", "ON", "Z, MS", "KFL Err."}));
                EXPECT_TRUE(d.GetDlgItem(E::kIdPlugin)->IsWindowVisible());
                EXPECT_EQ(d.GetDlgItemText(E::kIdPlugin), "KFL Options");
            });
            s.Click(E::kIdPlugin);
            s.Do([&](platform::Dialog&) {
                EXPECT_EQ(sink.Take(), std::vector<std::string>{"EditPluginRecordingOpts"});
                host.ExpectMessageBox(
                    "Please review the settings in the Response Files.\r\nWhen using the KFL, "
                    "Light Type must be LED and 'Use Sensor' must be enabled.",
                    platform::IDOK);
            });
            s.Menu(E::kCmdSave);
            // The refused save has edited nothing, so Cancel closes without asking about changes.
            s.Click(E::kIdCancel);
        },
        1);
    EXPECT_EQ(rectest::ReadBytes(file), bytes);
}

// The check reads the disk and not the edits in memory, so it first asks about unsaved changes.
// After No the disk still has the first level off and the error is reported; after Yes the
// corrected level is saved and the same check passes.
TEST_F(BatchEditorTest, CheckFileChecksTheFileOnDiskWhoseFirstLevelIsOff) {
    const std::string rsp = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    RsbLevel off = RunsResponse(rsp, 0, 101, "Curve 1");
    off.enabled = 0;
    const std::string bytes = RsbFile(RsbHead{}, {off, RunsResponse(rsp, 0, 101, "Curve 1")});
    const std::string file = Write("off.rsb", bytes);
    CBatchResponseEditor editor(&control);
    RunEditor(editor, file, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            // Shown, the first level is on again: a change to the file.
            EXPECT_EQ(d.IsDlgButtonChecked(E::kIdEnable), platform::BST_CHECKED);
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [off.rsb] [Modified]");
            host.ExpectMessageBox("Save changes to Batch Response?", platform::IDNO);
            host.ExpectMessageBox(
                "Batch Resonse File\r\nError in Batch Level Section\r\nFirst Level must be "
                "enabled.",
                platform::IDOK);
        });
        s.Menu(E::kCmdCheckFile);
        // Answering No left the editor modified, so the second check asks again. Yes writes the
        // file, and the later Cancel has nothing to ask about.
        s.Do([&](platform::Dialog&) {
            host.ExpectMessageBox("Save changes to Batch Response?", platform::IDYES);
            host.ExpectMessageBox("Batch Response File contains no errors", platform::IDOK);
        });
        s.Menu(E::kCmdCheckFile);
        s.Click(E::kIdCancel);
    });
    // A separate object loads the file, so the value comes from the disk and not from the editor's
    // memory.
    CBatchResponseFile after(host, clock);
    after.path = file;
    ASSERT_EQ(after.Load(1), 1);
    EXPECT_EQ(after.levels[0].Enabled, 1);
}

// Save As moves the editor on to the new file: the title and szRsbFile name second.rsb, the edit
// is written there, and first.rsb keeps its old bytes.
TEST_F(BatchEditorTest, SaveAsWritesTheEditsIntoTheTargetOnly) {
    const std::string rsp = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::vector<RsbLevel> levels = {RunsResponse(rsp, 0, 101, "Curve 1")};
    const std::string original = RsbFile(RsbHead{}, levels);
    const std::string file = Write("first.rsb", original);
    const std::string target = folder.File("second.rsb");
    CBatchResponseEditor editor(&control);
    const int result = RunEditor(editor, file, [&](ScriptedHost::DialogScript& s) {
        s.Type(E::kIdName, "Renamed");
        s.Do([&](platform::Dialog&) { host.ExpectFileDialog(folder.File("second")); });
        s.Menu(E::kCmdSaveAs);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [second.rsb] ");
            EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Renamed");
        });
        s.Click(E::kIdOK);
    });
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(editor.szRsbFile, target);
    EXPECT_EQ(rectest::ReadBytes(file), original);
    // Id 301 and the description are expected unchanged: the copy gets no new identity, just the
    // edited name.
    RsbHead renamed;
    renamed.name = "Renamed";
    EXPECT_EQ(rectest::ReadBytes(target), RsbFile(renamed, levels));
}

// Ticking the treatment box on a level with no treatment runs the treatment editor on no file. The
// file, group and item chosen there are copied into the level.
TEST_F(BatchEditorTest, UseTreatmentOpensTheTreatmentEditorForTheLevelsItem) {
    const std::string rsp = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string trt = Write("plots.trt", TrtFile(0, 201, {TrtSlot(0)}));
    const std::string file =
        Write("one.rsb", RsbFile(RsbHead{}, {RunsResponse(rsp, 0, 101, "Curve 1")}));
    CBatchResponseEditor editor(&control);
    RunEditor(editor, file, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog&) {
            host.ExpectDialog(214, [&](ScriptedHost::DialogScript& t) {
                t.Do([&](platform::Dialog& td) {
                    EXPECT_EQ(td.GetWindowText(), "Treatment Editor [UnNamed File] ");
                    host.ExpectFileDialog(trt);
                });
                t.Menu(TreatmentEditor::kCmdOpen);
                // Items count from zero: 1 picks Dry, which the batch editor then shows as Item 2.
                t.Select(TreatmentEditor::kIdItems, 1);
                t.Click(platform::IDOK);
            });
        });
        s.Click(E::kIdUseTreatment);
        s.Do([&](platform::Dialog& d) {
            const BatchLevel& level = Editor(d).GetFile().levels[0];
            EXPECT_EQ(level.UseTreatment, 1);
            EXPECT_EQ(level.TrtPath.Get(), trt);
            EXPECT_EQ(level.TrtIndex, 0);
            EXPECT_EQ(level.TrtId, 201);
            EXPECT_EQ(level.TrtItemIndex, 1);
            EXPECT_EQ(level.TrtItemState, 1);
            EXPECT_EQ(d.GetDlgItemText(E::kIdTrtFile), "plots.trt");
            EXPECT_EQ(d.GetDlgItemText(E::kIdTrtName), "Group 1");
            EXPECT_EQ(d.GetDlgItemText(E::kIdTrtItem), "Dry [Item 2]\r\nAbout item 2");
            EXPECT_EQ(Row(d, 0), (Texts{"1", "ON", "Z, MS, TRT", "OK"}));
            host.ExpectMessageBox("Save changes to Batch Response?", platform::IDNO);
        });
        s.Click(E::kIdCancel);
    });
}

// The details command hands the batch to the repair library as one memory block. The first level
// needs a valid response here, because leaving it with a lost one would open the response editor
// instead.
TEST_F(BatchEditorTest, DetailsHandOverTheHeadTheLevelsAndTheCurrentLevel) {
    const std::string rsp = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::vector<RsbLevel> levels = {RunsResponse(rsp, 0, 101, "Curve 1")};
    const std::string file = Write("batch.rsb", RsbFile(RsbHead{}, levels));
    CBatchResponseEditor editor(&control);
    RunEditor(editor, file, [&](ScriptedHost::DialogScript& s) {
        // A level that is off is chosen at once.
        s.ListItem(E::kIdLevels, 2);
        s.Menu(E::kCmdDetails);
        s.Click(E::kIdCancel);
    });
    EXPECT_EQ(repair.calls, std::vector<std::string>{"ShowRsbDetails batch.rsb"});
    // 292 bytes of head, ten levels of 1580 and four for the current level give 16,096; the
    // 16-byte file header is left out. The level is zero-based, so 2 means the third one, and it
    // is also passed on its own.
    EXPECT_EQ(repair.rsbBlock.size(), 16096u);
    EXPECT_EQ(repair.rsbBlock, RsbBlocks(RsbHead{}, levels) + s1test::le32(2));
    EXPECT_EQ(repair.rsbLevel, 2);
}

}  // namespace

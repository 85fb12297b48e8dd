/*
 * Runs the response editor dialog against real files in a scratch folder and checks what it shows,
 * which boxes it raises and what bytes it leaves on disk. Each test builds a file from hand-laid
 * records, queues the answers to the boxes it expects, and passes a script whose steps run while
 * the dialog is open. Checks inside the script see the live editor; checks after it see the path,
 * index and id handed back and the file itself. An answer has to be queued before the step that
 * raises its box, so many scripts have a step that does nothing but queue one.
 */
#include <gtest/gtest.h>

#include "controls/recording/CRecordingDialogs.h"
#include "controls/recording/tests/ResponseEditorFixture.h"
#include "platform/ui/ComboBox.h"

namespace {

using platform::ScriptedHost;
using rsptest::ResponseEditorTest;
using rsptest::RspFile;
using rsptest::RspRecord;
using rsptest::Slot;
using E = ResponseEditor;

constexpr const char* kMissingSlot = "Index not found\r\nDefault Response has been selected";
constexpr const char* kSaveQuestion = "Save Changes to Response?";

// With an empty path the index 3 and id 77 passed in have no effect: the editor shows a built-in
// response, and the first save has to ask for a path before it can write. The saved file then
// holds that one response in slot 0.
TEST_F(ResponseEditorTest, WithoutAFileShowsTheDefaultResponseAndSaveAsksForAName) {
    ResponseEditor editor(&control);
    const std::string saved = folder.File("user/Settings/first.rsp");
    // The save dialog is expected to start in Settings under the user folder, so the folder is
    // made first and the new file lands there.
    std::filesystem::create_directories(folder.File("user/Settings"));
    const int result = Run(editor, "", 3, 77, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Response Editor - UnNamed File ");
            // The six rows are CO2, H2O, temperature, PAR, settle time and the enabled flag, each
            // the same over all 30 levels. Cell texts end in a space, while the edit box below
            // shows the bare "388".
            const char* rows[] = {"388 ", "50 ", "25 ", "1000 ", "45 ", "YES"};
            for (int row = 1; row <= 6; ++row) {
                EXPECT_EQ(RowTexts(d, row), std::vector<std::string>(30, rows[row - 1])) << row;
            }
            EXPECT_EQ(Grid(d).GetTextMatrix(0, 0), "All");
            EXPECT_EQ(Grid(d).GetTextMatrix(0, 30), "30 ");
            EXPECT_EQ(Grid(d).GetTextMatrix(5, 0), "Settle");
            EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Default Rsp Name 1");
            EXPECT_EQ(d.GetDlgItemText(E::kIdValue), "388");
            EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "CO2\tLevel 1");
            // No file: nothing to add to or delete from.
            EXPECT_FALSE(Enabled(d, E::kIdAdd));
            EXPECT_FALSE(Enabled(d, E::kIdDelete));
            // The chosen path has no extension, yet the file ends up as first.rsp: the default
            // extension "rsp" is added on the way.
            host.ExpectFileDialog(folder.File("user/Settings/first"),
                                  [&](const platform::FileDialogRequest& r) {
                                      EXPECT_FALSE(r.open);
                                      EXPECT_EQ(r.title, "Save Response File as...");
                                      EXPECT_EQ(r.initialFolder, folder.File("user/Settings"));
                                      EXPECT_EQ(r.filter, "Response Files (*.rsp)|*.rsp||");
                                      EXPECT_EQ(r.defaultExt, "rsp");
                                      EXPECT_EQ(r.fileName, "");
                                  });
        });
        // The save writes at once and clears the modified state, so the OK that follows closes
        // with no question queued for it.
        s.Menu(E::kCmdSave);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Response Editor - first.rsp ");
            EXPECT_EQ(Editor(d).IsModified(), 0);
        });
        s.Click(E::kIdOK);
    });
    ASSERT_EQ(result, platform::IDOK);
    EXPECT_EQ(editor.m_szRspFile, saved);
    EXPECT_EQ(editor.m_iIndex, 0);
    RspRecord expected;
    // The id of a new response isn't fixed by the test, so it is taken from the editor. The check
    // is that the index block, the record and the editor all carry the same one.
    expected.id = editor.m_iId;
    expected.name = "Default Rsp Name 1";
    expected.description = "Default Description For Rsp 1";
    const std::string bytes = rectest::ReadBytes(saved);
    // 24 bytes of header and index block plus one record of 932: 13 four-byte fields (52), 30 and
    // 50 UTF-16 characters (160), and 30 levels of six floats (720).
    EXPECT_EQ(bytes.size(), 956u);
    EXPECT_EQ(bytes, RspFile(0, editor.m_iId, {expected}));
}

// Goes through the ways a load can go wrong, one row each. Where the file can be read, the
// fallback is the response named by its index block; where it can't and isn't repaired, it is the
// built-in default.
TEST_F(ResponseEditorTest, ResponsesThatFailToLoadFallBackAndCountAsModified) {
    RspRecord outOfRange = Slot(0);
    // The bad value sits in the last level, so a check that stopped short of level 30 would miss
    // it.
    outOfRange.levels[29].co2 = 2500;
    // Slot 1 is left out and the index block names slot 2. Each record carries its own index, so
    // the second record in the file is slot 2, and the fallback shows "Curve 3" rather than the
    // first response.
    const std::string twoSlots = Write("two.rsp", RspFile(2, 103, {Slot(0), Slot(2)}));
    const std::string badValues = Write("values.rsp", RspFile(0, 101, {outOfRange}));
    std::string damagedBytes = RspFile(0, 101, {Slot(0)});
    damagedBytes[0] = 9;  // major version 9
    const std::string damaged = Write("damaged.rsp", damagedBytes);
    const std::string missing = folder.File("missing.rsp");
    // The boxes are pairs of text and answer, in the order they come up. fixResult and fixedPath
    // script the repair library, and co2Level30 is read from Levels[29]. Since modified defaults
    // to 1, a row states it only when the load must end unmodified.
    struct Case {
        const char* name;
        std::string file;
        int index;
        int id;
        std::vector<std::pair<std::string, int>> boxes;
        int fixResult;
        std::string fixedPath;
        std::string shownName;
        float co2Level30;
        std::string pathAfter;
        int modified = 1;
    };
    const std::string unfixable =
        "Response File Contains Errors.\r\n\tFile Head Error [Ver MAJ]\r\nUnable to "
        "fix.\r\nUsing Defaults";
    // An id of 0 isn't held against the file: the last row asks for index 0 with id 0 and gets
    // "Curve 1", whose id is 101, with no box queued. Id 999 in the second row does bring up the
    // box about a differing id.
    const Case cases[] = {
        {"missing slot",
         twoSlots,
         5,
         0,
         {{kMissingSlot, platform::IDOK}},
         0,
         "",
         "Curve 3",
         388,
         twoSlots},
        {"other id",
         twoSlots,
         0,
         999,
         {{"The ID of the definition differs from when last used\r\nDefault Response has been "
           "selected",
           platform::IDOK}},
         0,
         "",
         "Curve 3",
         388,
         twoSlots},
        {"values fixed",
         badValues,
         0,
         101,
         {{"Some errors were found in the values of the current response.\r\nAttempt to fix "
           "these errors?",
           platform::IDYES},
          {"Fixed 'fixable' value errors in Response File.", platform::IDOK}},
         0,
         "",
         "Curve 1",
         0,
         badValues},
        {"values kept",
         badValues,
         0,
         101,
         {{"Some errors were found in the values of the current response.\r\nAttempt to fix "
           "these errors?",
           platform::IDNO}},
         0,
         "",
         "Curve 1",
         2500,
         badValues},
        {"repair refused",
         damaged,
         0,
         0,
         {{unfixable, platform::IDOK}},
         0,
         "",
         "Default Rsp Name 1",
         388,
         damaged},
        // A repaired file is taken, with its stored current response.
        {"repaired", damaged, 0, 0, {}, 1, twoSlots, "Curve 3", 388, twoSlots},
        // A missing file that the person points to another one: that file as it is.
        {"missing, repaired", missing, 0, 0, {}, 1, twoSlots, "Curve 1", 388, twoSlots, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The repair library is shared by all rows, so its script and its list of calls are set
        // afresh for each one.
        repair.fixResult = c.fixResult;
        repair.fixedPath = c.fixedPath;
        repair.calls.clear();
        // Queued before the editor runs, because these boxes belong to the load, and the first
        // step of the script already checks its outcome.
        for (const auto& [text, answer] : c.boxes) {
            host.ExpectMessageBox(text, answer);
        }
        ResponseEditor editor(&control);
        Run(editor, c.file, c.index, c.id, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(E::kIdName), c.shownName);
                EXPECT_EQ(Editor(d).GetResponse().Levels[29].CO2, c.co2Level30);
                EXPECT_EQ(Editor(d).IsModified(), c.modified);
                // A load that ends modified leaves the title as it was.
                if (c.modified == 1) {
                    EXPECT_EQ(d.GetWindowText(), "Response Editor - Levels");
                }
            });
            // Cancel drops the modified state with no save question, so none is queued even for
            // the rows that end modified.
            s.Click(E::kIdCancel);
        });
        EXPECT_EQ(editor.m_szRspFile, c.pathAfter);
        // Wrong slots, ids and values are dealt with by the editor itself; the repair library is
        // called, once, just for a file that can't be read or isn't there.
        const bool repairs = c.file == damaged || c.file == missing;
        EXPECT_EQ(repair.calls.size(), repairs ? 1u : 0u);
        // Checked per row, so that an unanswered box is reported under the name of its own case
        // and can't be used up by the next one.
        host.Verify();
    }
}

// Three saves in a row: the first fails outright, the second fails but brings a repaired file, the
// third writes into that file. The edited value has to survive both failures.
TEST_F(ResponseEditorTest, AFailedSaveKeepsTheEditsAndSaysSo) {
    const std::string file = Write("curve.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string repaired = Write("repaired.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string failed = "Failed to save response.\r\nChanges have been kept.";
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Type(E::kIdValue, "600");
        // Tab takes the typed text into the selected cell, which is CO2 of level 1 when the editor
        // opens.
        s.Key(platform::VK_TAB);
        s.Do([&](platform::Dialog&) {
            // Someone damaged the file meanwhile: its header can no longer be read.
            std::string bytes = rectest::ReadBytes(file);
            bytes[0] = 9;
            testfiles::WriteBytes(file, bytes);
            host.ExpectMessageBox(failed, platform::IDOK);
        });
        // The save has to read the existing file before it can put the response in, so the damaged
        // header stops it and the repair library is called.
        s.Menu(E::kCmdSave);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Editor(d).GetResponse().Levels[0].CO2, 600);
            EXPECT_EQ(Editor(d).IsModified(), 1);
            EXPECT_EQ(d.GetWindowText(), "Response Editor - curve.rsp [Modified]");
            EXPECT_EQ(Grid(d).GetTextMatrix(1, 1), "600 ");
            // This time the person repairs the file: the edits wait for the
            // next save, into the repaired file.
            repair.fixResult = 1;
            repair.fixedPath = repaired;
            // The box comes up even though the repair succeeds, because this save still writes
            // nothing. What changes is the path the editor works on.
            host.ExpectMessageBox(failed, platform::IDOK);
        });
        s.Menu(E::kCmdSave);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Editor(d).GetResponse().Levels[0].CO2, 600);
            EXPECT_EQ(Editor(d).IsModified(), 1);
        });
        s.Menu(E::kCmdSave);
        s.Do([&](platform::Dialog& d) { EXPECT_EQ(Editor(d).IsModified(), 0); });
        s.Click(E::kIdOK);
    });
    EXPECT_EQ(editor.m_szRspFile, repaired);
    // Two calls for three saves, both naming curve.rsp: the path moves to the repaired file only
    // after the second one, and the third save needs no repair.
    EXPECT_EQ(repair.calls,
              (std::vector<std::string>{"FixRspFile curve.rsp ", "FixRspFile curve.rsp "}));
    RspRecord expected = Slot(0);
    expected.levels[0].co2 = 600;
    EXPECT_EQ(rectest::ReadBytes(repaired), RspFile(0, 101, {expected}));
}

// The copy takes over the whole source file, with the edited response in its slot, and the editor
// moves on to the copy. The source must stay as it was, byte for byte.
TEST_F(ResponseEditorTest, SaveAsWritesTheEditedResponseIntoTheTargetOnly) {
    const std::string original = RspFile(0, 101, {Slot(0), Slot(1)});
    const std::string file = Write("curve.rsp", original);
    const std::string target = folder.File("copy.rsp");
    ResponseEditor editor(&control);
    Run(editor, file, 1, 102, [&](ScriptedHost::DialogScript& s) {
        s.Type(E::kIdName, "Edited");
        s.Type(E::kIdValue, "1234");
        s.Key(platform::VK_TAB);
        s.Do([&](platform::Dialog&) {
            host.ExpectFileDialog(folder.File("copy"), [](const platform::FileDialogRequest& r) {
                EXPECT_FALSE(r.open);
                EXPECT_EQ(r.title, "Save Response File as...");
            });
        });
        // Like the first save of an unnamed file, this gets a path without extension and ends up
        // with copy.rsp.
        s.Menu(E::kCmdSaveAs);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Response Editor - copy.rsp ");
            EXPECT_EQ(Editor(d).IsModified(), 0);
            EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Edited");
            // Onto its own name: only after the warning, as a save.
            host.ExpectFileDialog(target);
            host.ExpectMessageBox(
                "Cannot copy to the same file name.\nDo you wish to overwrite the file?",
                platform::IDNO);
        });
        s.Menu(E::kCmdSaveAs);
        s.Click(E::kIdCancel);
    });
    EXPECT_EQ(rectest::ReadBytes(file), original);
    RspRecord edited = Slot(1);
    edited.name = "Edited";
    edited.levels[0].co2 = 1234;
    // The source's index block named slot 0 with id 101; the copy names slot 1 with id 102, the
    // response that was being edited.
    EXPECT_EQ(rectest::ReadBytes(target), RspFile(1, 102, {Slot(0), edited}));
}

// Covers both limits, ten responses in a file at most and one at least, and shows that adding and
// deleting write to the file at once rather than at the next save.
TEST_F(ResponseEditorTest, AddAndDeleteFollowTheFile) {
    std::vector<RspRecord> ten;
    for (int slot = 0; slot < 10; ++slot) {
        ten.push_back(Slot(slot));
    }
    const std::string full = Write("full.rsp", RspFile(0, 101, ten));
    const std::string one = Write("one.rsp", RspFile(0, 101, {Slot(0)}));
    const std::string three = Write("three.rsp", RspFile(1, 102, {Slot(0), Slot(1), Slot(2)}));

    ResponseEditor fullEditor(&control);
    Run(fullEditor, full, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            // Queued first, since the box has to be answered while SendMessage is still running.
            host.ExpectMessageBox("Current ResponseFile is Full", platform::IDOK);
            EXPECT_FALSE(Enabled(d, E::kIdAdd));
            EXPECT_TRUE(Enabled(d, E::kIdDelete));
            // A command that comes all the same is refused.
            d.SendMessage(platform::WM_COMMAND, E::kCmdAdd, 0);
        });
        s.Click(E::kIdCancel);
    });

    // Based on the current response: its content in the next free slot,
    // with a name of its own.
    ResponseEditor oneEditor(&control);
    Run(oneEditor, one, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            host.ExpectMessageBox("Add based on Current Response?", platform::IDYES);
            EXPECT_TRUE(Enabled(d, E::kIdAdd));
            EXPECT_FALSE(Enabled(d, E::kIdDelete));
            // Only the grayed bit is compared, because the menu state can carry other flags beside
            // it.
            EXPECT_EQ(d.GetMenu()->GetMenuState(E::kCmdDelete, platform::MF_BYCOMMAND) &
                          platform::MF_GRAYED,
                      platform::MF_GRAYED);
        });
        s.Click(E::kIdAdd);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Editor(d).GetResponse().Index, 1);
            EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Default Rsp Name 2");
            EXPECT_EQ(d.GetDlgItemText(E::kIdDescription), "Leaf curve");
            EXPECT_TRUE(Enabled(d, E::kIdDelete));
            EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(E::kIdNames)->GetCount(), 2);
        });
        s.Click(E::kIdCancel);
    });
    // The editor was closed with Cancel, yet the second record is in the file: 24 + 2 * 932 = 1888
    // bytes.
    EXPECT_EQ(rectest::ReadBytes(one).size(), 24u + 2 * 932u);

    // Deleting the middle response: the others stay as they were, the index
    // block too, and the next one above is shown.
    ResponseEditor threeEditor(&control);
    Run(threeEditor, three, 1, 102, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog&) {
            host.ExpectMessageBox("Delete Response from file?", platform::IDYES);
        });
        s.Click(E::kIdDelete);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Editor(d).GetResponse().Index, 2);
            EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Curve 3");
        });
        s.Click(E::kIdCancel);
    });
    // The index block still names slot 1 with id 102, although that response is gone, and slot 2
    // keeps its index instead of moving down.
    EXPECT_EQ(rectest::ReadBytes(three), RspFile(1, 102, {Slot(0), Slot(2)}));
}

TEST_F(ResponseEditorTest, ChoosingAnotherResponseAsksAboutUnsavedChanges) {
    const std::string file = Write("two.rsp", RspFile(0, 101, {Slot(0), Slot(1)}));
    ResponseEditor editor(&control);
    Run(editor, file, 0, 101, [&](ScriptedHost::DialogScript& s) {
        s.Type(E::kIdDescription, "Changed");
        s.Do([&](platform::Dialog&) {
            // Answers are used in order: Cancel for the first choice in the list, No for the
            // second.
            host.ExpectMessageBox(kSaveQuestion, platform::IDCANCEL);
            host.ExpectMessageBox(kSaveQuestion, platform::IDNO);
        });
        s.Select(E::kIdNames, 1);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Editor(d).GetResponse().Index, 0);
            EXPECT_EQ(Editor(d).GetResponse().Description.Get(), "Changed");
            // After Cancel the list has to go back to the old entry, or it would name a response
            // other than the one being edited.
            EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(E::kIdNames)->GetCurSel(), 0);
            EXPECT_EQ(d.GetWindowText(), "Response Editor - two.rsp [Modified]");
        });
        s.Select(E::kIdNames, 1);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Editor(d).GetResponse().Index, 1);
            EXPECT_EQ(Editor(d).IsModified(), 0);
            EXPECT_EQ(d.GetWindowText(), "Response Editor - two.rsp ");
        });
        s.Click(E::kIdOK);
    });
    // The chosen response goes back to the caller through the editor's fields. The file's index
    // block stays at slot 0 with id 101, as OK had nothing to save.
    EXPECT_EQ(editor.m_iIndex, 1);
    EXPECT_EQ(editor.m_iId, 102);
    EXPECT_EQ(rectest::ReadBytes(file), RspFile(0, 101, {Slot(0), Slot(1)}));
}

// A reset puts back the levels and settings, but index, id, name and description stay. Slot 9 of a
// full file is used so that a reset falling back to slot 0 would show.
TEST_F(ResponseEditorTest, ResettingAllValuesKeepsThePlaceAndTheName) {
    std::vector<RspRecord> ten;
    for (int slot = 0; slot < 10; ++slot) {
        RspRecord r = Slot(slot);
        // Repeats, temperature control, CO2 and the enabled flag are moved off their defaults, so
        // the checks below can tell a reset from values that were right already.
        r.repeats = 5;
        r.tempControl = 50;
        for (rsptest::RspLevel& l : r.levels) {
            l.co2 = 600;
            l.enabled = 0;
        }
        ten.push_back(r);
    }
    const std::string file = Write("full.rsp", RspFile(9, 110, ten));
    ResponseEditor editor(&control);
    Run(editor, file, 9, 110, [&](ScriptedHost::DialogScript& s) {
        // The "All" cell.
        s.Do([&](platform::Dialog& d) {
            host.ExpectMessageBox("Reset all values to default?", platform::IDOK);
            Grid(d).ClickCell(0, 0);
        });
        s.Do([&](platform::Dialog& d) {
            const Response& r = Editor(d).GetResponse();
            EXPECT_EQ(r.Index, 9);
            EXPECT_EQ(r.Id, 110);
            EXPECT_EQ(r.Name.Get(), "Curve 10");
            EXPECT_EQ(r.Description.Get(), "Leaf curve");
            EXPECT_EQ(r.RepeatsPerLevel, 1);
            EXPECT_EQ(r.TempControl, 25);
            EXPECT_EQ(r.Levels[29], (ResponseLevel{388, 50, 25, 1000, 45, 1.0f}));
            EXPECT_EQ(Editor(d).IsModified(), 1);
            EXPECT_EQ(d.GetWindowText(), "Response Editor - full.rsp [Modified]");
            EXPECT_EQ(RowTexts(d, 1), std::vector<std::string>(30, "388 "));
            EXPECT_EQ(d.GetDlgItemText(E::kIdSelectionText), "CO2\tLevel 1");
        });
        s.Click(E::kIdCancel);
    });
}

// Goes in through the control rather than the editor class. The index and id passed in win over
// the file's own current response, slot 0, and OK copies the choice into the control's properties.
TEST_F(ResponseEditorTest, TheControlOpensTheEditorAndTakesTheChosenResponse) {
    const std::string file = Write("two.rsp", RspFile(0, 101, {Slot(0), Slot(1)}));
    host.ExpectDialog(204, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Curve 2"); });
        // The details command is handed to the repair library, which gets the file name and the
        // name of the response shown.
        s.Menu(E::kCmdDetails);
        s.Click(E::kIdOK);
    });
    EXPECT_EQ(control.DoResponseEditor(file, 1, 102, 0, 0, 0, ""), 1);
    EXPECT_EQ(control.GetSzEditorRspFile(), file);
    EXPECT_EQ(control.GetIEditorRspIDX(), 1);
    EXPECT_EQ(control.GetIEditorRspID(), 102);
    EXPECT_EQ(repair.calls, std::vector<std::string>{"ShowRspDetails two.rsp Curve 2"});
}

}  // namespace

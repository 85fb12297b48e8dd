/*
 * Runs the Treatment Editor dialog on small .trt files and checks its texts, the result it returns
 * and the bytes left on disk. TrtFile makes both the input and the expected output from the
 * current slot, its id and the groups, so a comparison covers the whole file, including which
 * group it names as current. Slots count from 0 while names count from 1: slot 0 is "Group 1" with
 * id 201. RunTrt sets the editor's inputs, registers the dialog and runs it, and the script passed
 * in plays the user.
 */
#include <gtest/gtest.h>

#include "controls/recording/TreatmentEditor.h"
#include "controls/recording/tests/BatchEditorFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

namespace {

using batchtest::TrtFile;
using batchtest::TrtGroup;
using batchtest::TrtSlot;
using platform::ScriptedHost;
using E = TreatmentEditor;
using Texts = std::vector<std::string>;

// Adds to the batch editor fixture the start of the dialog and the readers of its controls that
// the tests below share.
class TreatmentEditorTest : public batchtest::BatchEditorTest {
protected:
    // Opens the editor on the given file, slot and id and returns what Run returns, IDOK or
    // IDCANCEL in these tests. The script must close the dialog itself.
    int RunTrt(TreatmentEditor& editor, const std::string& file, int index, int id,
               std::function<void(ScriptedHost::DialogScript&)> script) {
        editor.m_szTrtFile = file;
        editor.m_iIndex = index;
        editor.m_iId = id;
        editor.m_bUseStoredIndex = 0;
        editor.m_szHelpFile = control.GetHelpFilePath();
        editor.m_szUserDir = folder.File("user");
        // Registered ahead of Run, because the dialog opens inside that call and it returns when
        // the script has closed it.
        host.ExpectDialog(214, std::move(script));
        return editor.Run(&repair);
    }
    // Reads the names in the order of the combo box, so the tests check the order of the groups as
    // well.
    static Texts Groups(platform::Dialog& d) {
        auto* combo = d.GetDlgItemAs<platform::ComboBox>(E::kIdGroups);
        Texts out;
        for (int k = 0; k < combo->GetCount(); ++k) {
            out.push_back(combo->GetLBText(k));
        }
        return out;
    }
    static bool Enabled(platform::Dialog& d, uint32_t id) {
        return d.GetDlgItem(id)->IsWindowEnabled();
    }
    // The file's groups of the slots, each as TrtSlot makes it.
    static std::vector<TrtGroup> Slots(std::initializer_list<int> slots) {
        std::vector<TrtGroup> groups;
        for (int slot : slots) {
            groups.push_back(TrtSlot(slot));
        }
        return groups;
    }
};

// With an empty path the slot 3 and id 77 passed in have no effect: the default group of slot 0 is
// shown. Add and Delete are disabled, as there is no file for them to work on.
TEST_F(TreatmentEditorTest, WithoutAFileShowsTheDefaultGroupOfTheFirstSlot) {
    TreatmentEditor editor(&control);
    const int result = RunTrt(editor, "", 3, 77, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Treatment Editor [UnNamed File] ");
            EXPECT_EQ(d.GetDlgItemText(E::kIdGroupName), "Default Trt Name 1");
            EXPECT_EQ(d.GetDlgItemText(E::kIdGroupDescription),
                      "Default Trt Description\r\nFor Trt 1");
            EXPECT_EQ(Groups(d), Texts{"Default Trt Name 1"});
            auto* items = d.GetDlgItemAs<platform::ListBox>(E::kIdItems);
            EXPECT_EQ(items->GetCount(), 10);
            EXPECT_EQ(items->GetText(9), "Default Item 10");
            EXPECT_EQ(d.IsDlgButtonChecked(E::kIdItemEnabled), platform::BST_CHECKED);
            EXPECT_FALSE(Enabled(d, E::kIdAdd));
            EXPECT_FALSE(Enabled(d, E::kIdDelete));
        });
        // List indexes count from 0, so this is the second item, which the default group has
        // disabled.
        s.Select(E::kIdItems, 1);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(E::kIdItemName), "Default Item 2");
            EXPECT_EQ(d.IsDlgButtonChecked(E::kIdItemEnabled), platform::BST_UNCHECKED);
            // The name and description of an item can be edited just while the item is enabled;
            // ticking the box below opens them and marks the group as modified.
            EXPECT_FALSE(Enabled(d, E::kIdItemName));
            EXPECT_FALSE(Enabled(d, E::kIdItemDescription));
        });
        s.Click(E::kIdItemEnabled);
        s.Do([&](platform::Dialog& d) {
            EXPECT_TRUE(Enabled(d, E::kIdItemName));
            EXPECT_EQ(d.GetWindowText(), "Treatment Editor [UnNamed File] [Modified]");
        });
        // Cancel asks nothing.
        s.Click(platform::IDCANCEL);
    });
    EXPECT_EQ(result, platform::IDCANCEL);
}

// Slots 0 and 1 are taken, so the new group goes into slot 2. Answering Yes copies the group
// shown, here slot 0, except for its name, which is the default name of the new slot.
TEST_F(TreatmentEditorTest, AddTakesTheFirstFreeSlotWithTheGroupShown) {
    const std::string file = Write("plots.trt", TrtFile(0, 201, Slots({0, 1})));
    TreatmentEditor editor(&control);
    const int result = RunTrt(editor, file, 0, 201, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Treatment Editor [plots.trt] ");
            EXPECT_TRUE(Enabled(d, E::kIdAdd));
            host.ExpectMessageBox("Add based on Current Treatment?",
                                  platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION,
                                  platform::IDYES);
        });
        s.Click(E::kIdAdd);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(E::kIdGroupName), "Default Trt Name 3");
            // The description and the item text still come from the first group, which shows that
            // the copy was made.
            EXPECT_EQ(d.GetDlgItemText(E::kIdGroupDescription), "About group 1");
            EXPECT_EQ(d.GetDlgItemText(E::kIdItemName), "Wet");
            EXPECT_EQ(Groups(d), (Texts{"Group 1", "Group 2", "Default Trt Name 3"}));
        });
        // No question is registered for this OK, so closing after an Add must not ask about
        // saving.
        s.Click(platform::IDOK);
    });
    ASSERT_EQ(result, platform::IDOK);
    EXPECT_EQ(editor.m_iIndex, 2);
    TrtGroup added = TrtSlot(0);
    added.index = 2;
    // The editor makes up the id of a new group, so the expected record takes it from the editor.
    added.id = editor.m_iId;
    added.name = "Default Trt Name 3";
    // The file must also name the added slot and its id as the current group.
    EXPECT_EQ(rectest::ReadBytes(file), TrtFile(2, editor.m_iId, {TrtSlot(0), TrtSlot(1), added}));
}

// After a deletion the nearest lower slot is shown, or the nearest higher one if there is none
// below. Deleting 3 from 1, 3, 5 shows 1; deleting 0 from 0, 4 shows 4.
TEST_F(TreatmentEditorTest, DeleteShowsTheNearestGroupBelowElseAbove) {
    struct Case {
        const char* name;
        std::vector<TrtGroup> groups;
        // Both are slot numbers, so a deleted 3 means the group called "Group 4".
        int deleted;
        int shown;
        std::vector<TrtGroup> left;
    };
    const Case cases[] = {
        {"slot 3 of 1, 3, 5", Slots({1, 3, 5}), 3, 1, Slots({1, 5})},
        {"slot 0 of 0, 4", Slots({0, 4}), 0, 4, Slots({4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write("del.trt", TrtFile(c.deleted, 201 + c.deleted, c.groups));
        TreatmentEditor editor(&control);
        const int result =
            RunTrt(editor, file, c.deleted, 201 + c.deleted, [&](ScriptedHost::DialogScript& s) {
                s.Do([&](platform::Dialog&) {
                    host.ExpectMessageBox("Delete Treatment from file?",
                                          platform::MB_OKCANCEL | platform::MB_ICONQUESTION,
                                          platform::IDOK);
                });
                s.Click(E::kIdDelete);
                s.Do([&](platform::Dialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(E::kIdGroupName), TrtSlot(c.shown).name);
                    // The title has no [Modified]: the deletion is written to the file at once.
                    EXPECT_EQ(d.GetWindowText(), "Treatment Editor [del.trt] ");
                });
                s.Click(platform::IDCANCEL);
            });
        EXPECT_EQ(result, platform::IDCANCEL);
        // Cancel does not bring the group back, and the file now names the group shown as current.
        EXPECT_EQ(rectest::ReadBytes(file), TrtFile(c.shown, 201 + c.shown, c.left));
    }
}

// A group name is checked when the focus leaves its edit and again on OK. Names that differ just
// in case count as the same, so "GROUP 2" collides with "Group 2".
TEST_F(TreatmentEditorTest, GroupNamesAreCheckedOnLeavingAndOnOk) {
    const std::string file = Write("plots.trt", TrtFile(0, 201, Slots({0, 1})));
    TreatmentEditor editor(&control);
    const int result = RunTrt(editor, file, 0, 201, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog&) {
            host.ExpectMessageBox("Name 'GROUP 2' already in use", platform::IDCANCEL);
        });
        s.Type(E::kIdGroupName, "GROUP 2");
        s.Focus(E::kIdGroupDescription);
        s.Do([&](platform::Dialog& d) {
            // Cancel in the box gives up the typed name and restores the old one, and the group
            // stays unmodified.
            EXPECT_EQ(d.GetDlgItemText(E::kIdGroupName), "Group 1");
            EXPECT_EQ(d.GetWindowText(), "Treatment Editor [plots.trt] ");
        });
        s.Type(E::kIdGroupName, "Wet leaves");
        s.Focus(E::kIdGroupDescription);
        s.Do([&](platform::Dialog& d) {
            // An accepted name appears in the group list at once, before anything is saved.
            EXPECT_EQ(Groups(d), (Texts{"Wet leaves", "Group 2"}));
            EXPECT_EQ(d.GetWindowText(), "Treatment Editor [plots.trt] [Modified]");
            host.ExpectMessageBox("Name is Invalid.", platform::IDOK);
        });
        // A name typed and not yet taken is checked and taken by OK.
        s.Type(E::kIdGroupName, "  ");
        // Return acts as OK. A name of blanks is refused and the dialog stays open, which lets the
        // script go on typing.
        s.Key(platform::VK_RETURN);
        s.Do([&](platform::Dialog&) {
            // The question comes after the name has passed its check; Yes writes the group and
            // closes the dialog with IDOK.
            host.ExpectMessageBox("Save changes to Current Treatment?", platform::IDYES);
        });
        s.Type(E::kIdGroupName, "Dry leaves");
        s.Key(platform::VK_RETURN);
    });
    ASSERT_EQ(result, platform::IDOK);
    // "Wet leaves" was accepted in between but not saved, so the file goes straight from "Group 1"
    // to "Dry leaves".
    TrtGroup renamed = TrtSlot(0);
    renamed.name = "Dry leaves";
    EXPECT_EQ(rectest::ReadBytes(file), TrtFile(0, 201, {renamed, TrtSlot(1)}));
}

// Ten groups fill a file. Add is then disabled, Delete is not, and an Add command that still
// arrives leaves the file byte for byte as it was.
TEST_F(TreatmentEditorTest, AFullFileRefusesAnotherGroup) {
    std::vector<TrtGroup> all;
    for (int slot = 0; slot < 10; ++slot) {
        all.push_back(TrtSlot(slot));
    }
    const std::string bytes = TrtFile(0, 201, all);
    const std::string file = Write("full.trt", bytes);
    TreatmentEditor editor(&control);
    RunTrt(editor, file, 0, 201, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_FALSE(Enabled(d, E::kIdAdd));
            EXPECT_TRUE(Enabled(d, E::kIdDelete));
            host.ExpectMessageBox("Add based on Current Treatment?", platform::IDNO);
            host.ExpectMessageBox("TO DO, a new treatment file needed", platform::IDOK);
            // Sent to the dialog directly because a click on the disabled button would not get
            // through; both boxes above are raised inside this call, in that order.
            d.SendMessage(platform::WM_COMMAND,
                          platform::MakeWParam(E::kIdAdd, platform::BN_CLICKED), 0);
        });
        s.Click(platform::IDCANCEL);
    });
    EXPECT_EQ(rectest::ReadBytes(file), bytes);
}

// A readable file that lacks the wanted slot, or has another id in it, falls back to the file's
// own current group with a message. A file that cannot be read goes to the repair instead: if that
// succeeds the repaired file is opened, otherwise the unnamed default group is shown. Each outcome
// is marked as modified, since the group shown is not the one asked for.
TEST_F(TreatmentEditorTest, AGroupThatDoesNotLoadFallsBackOrGoesToTheRepair) {
    // Names slot 1 as current, so a fallback shows "Group 2" and cannot be mistaken for simply
    // taking the first group.
    const std::string plots = TrtFile(1, 202, Slots({0, 1}));
    std::string damaged = plots;
    damaged[0] = 9;  // major version 9
    const std::string fixed = Write("fixed.trt", plots);
    struct Case {
        const char* name;
        std::string bytes;
        int index;
        int id;
        // Empty when no message box is expected.
        std::string box;
        // What the repair reports: 1 makes the editor go on with fixedPath, 0 makes it give up on
        // the file.
        int fixResult;
        std::string title;
        std::string shown;
        Texts repairs;
    };
    const Case cases[] = {
        {"slot not found",
         plots,
         4,
         205,
         "Index not found\r\nDefault Treatment has been selected",
         0,
         "Treatment Editor [file.trt] [Modified]",
         "Group 2",
         {}},
        {"other id",
         plots,
         0,
         999,
         "The ID of the definition differs from when last used\r\nDefault Treatment has been "
         "selected",
         0,
         "Treatment Editor [file.trt] [Modified]",
         "Group 2",
         {}},
        {"damaged, not repaired",
         damaged,
         0,
         201,
         "",
         0,
         "Treatment Editor [UnNamed File] [Modified]",
         "Default Trt Name 1",
         {"FixTrtFile file.trt "}},
        {"damaged, repaired",
         damaged,
         0,
         201,
         "",
         1,
         "Treatment Editor [fixed.trt] [Modified]",
         "Group 2",
         {"FixTrtFile file.trt "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write("file.trt", c.bytes);
        // The repair object lives as long as the test, so calls of the previous case have to be
        // dropped.
        repair.calls.clear();
        repair.fixResult = c.fixResult;
        repair.fixedPath = fixed;
        if (!c.box.empty()) {
            // This box comes up while the dialog is opening, before a script step could register
            // it.
            host.ExpectMessageBox(c.box, platform::MB_OK, platform::IDOK);
        }
        TreatmentEditor editor(&control);
        RunTrt(editor, file, c.index, c.id, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), c.title);
                EXPECT_EQ(d.GetDlgItemText(E::kIdGroupName), c.shown);
            });
            s.Click(platform::IDCANCEL);
        });
        EXPECT_EQ(repair.calls, c.repairs);
        // Nothing is written over a file that failed to load.
        EXPECT_EQ(rectest::ReadBytes(file), c.bytes);
        host.Verify();
    }
}

// Save As writes the complete set of groups, with the edit, to the new file and moves the editor
// over to it. The first file keeps its bytes, without the edit.
TEST_F(TreatmentEditorTest, SaveAsWritesTheEditedGroupIntoTheTargetOnly) {
    const std::string original = TrtFile(0, 201, Slots({0, 1}));
    const std::string file = Write("first.trt", original);
    const std::string target = folder.File("second.trt");
    TreatmentEditor editor(&control);
    const int result = RunTrt(editor, file, 1, 202, [&](ScriptedHost::DialogScript& s) {
        s.Type(E::kIdGroupDescription, "Shaded leaves");
        // The name is picked without an extension; the editor adds .trt, as the title and the
        // target path show.
        s.Do([&](platform::Dialog&) { host.ExpectFileDialog(folder.File("second")); });
        // The description is still being typed when this command arrives, so saving has to take
        // the text from the edit first.
        s.Menu(E::kCmdSaveAs);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Treatment Editor [second.trt] ");
            EXPECT_EQ(d.GetDlgItemText(E::kIdGroupDescription), "Shaded leaves");
        });
        s.Click(platform::IDOK);
    });
    ASSERT_EQ(result, platform::IDOK);
    // The caller finds the new path in the editor, while slot and id stay those of the edited
    // group.
    EXPECT_EQ(editor.m_szTrtFile, target);
    EXPECT_EQ(editor.m_iIndex, 1);
    EXPECT_EQ(rectest::ReadBytes(file), original);
    TrtGroup edited = TrtSlot(1);
    edited.description = "Shaded leaves";
    EXPECT_EQ(rectest::ReadBytes(target), TrtFile(1, 202, {TrtSlot(0), edited}));
}

}  // namespace

// The parameters editor of the module's definitions, run through the
// control's LoadKFLFile with editing: KFL files written byte by byte, the
// person scripted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/fluorescence/tests/GlimmetFixture.h"
#include "controls/fluorescence/tests/KflDialogChecks.h"
#include "lib/settings/CKflFile.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/KflEditorDialogs.h"

namespace glimmettest {
namespace {

using namespace res::dialogs;
using Script = platform::ScriptedHost::DialogScript;

// A file is a head of 24 bytes followed by records of 296 bytes each, so one with two definitions
// has 24 + 2 * 296 = 616 bytes.
constexpr size_t kRecord = 296;
constexpr size_t kHead = 24;

// Copies the value's bytes in the machine's own order. The offset needs no alignment, but the four
// bytes must already exist in the string, which does not grow.
void Put32(std::string& b, size_t at, int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
void Put16(std::string& b, size_t at, int16_t v) {
    std::memcpy(b.data() + at, &v, 2);
}
int32_t Get32(const std::string& b, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Writes each character as two bytes and leaves the second as it is, so both that byte and the end
// of the text rely on the buffer being zero-filled. A name starts at 8 and the description at 58,
// which leaves room for 24 characters and the end mark.
void PutText(std::string& b, size_t at, const std::string& text) {
    for (size_t k = 0; k < text.size(); ++k) {
        b[at + 2 * k] = text[k];
    }
}
// Reads the low byte of each two-byte character up to a pair of zero bytes. Such a pair has to
// follow within the string, as there is no other limit.
std::string TextAt(const std::string& b, size_t at) {
    std::string out;
    for (size_t k = at; b[k] != 0 || b[k + 1] != 0; k += 2) {
        out += b[k];
    }
    return out;
}

// One definition as the file holds it: dark adaptation, the usual light
// unit, calculations and axes.
std::string Record(int32_t index, int32_t id, const std::string& name, int16_t gain = 50) {
    // The zero fill ends both texts and stands for the fields that are not written below.
    std::string r(kRecord, '\0');
    Put32(r, 0, index);
    Put32(r, 4, id);
    PutText(r, 8, name);
    PutText(r, 58, "About " + name);
    // The gain and the two values after it are 50, 3 and 1 by default, the same as the control's
    // own default settings.
    Put16(r, 158, gain);
    Put16(r, 160, 3);
    Put16(r, 162, 1);
    Put16(r, 164, 1);
    // Five rows of four 16-bit values, stored row by row from offset 166. Row 2, column 1, the
    // first 5100, lands at 166 + 16 + 2 = 184, and the table ends before 206.
    const int16_t calc[5][4] = {
        {20, 0, 0, 5}, {20, 0, 0, 5}, {25, 5100, 7, 5}, {25, 5100, 7, 5}, {100, 0, 0, 7}};
    for (size_t k = 0; k < 5; ++k) {
        for (size_t j = 0; j < 4; ++j) {
            Put16(r, 166 + 8 * k + 2 * j, calc[k][j]);
        }
    }
    Put32(r, 212, 4000);
    Put32(r, 220, 1);
    Put32(r, 232, 100);
    const float phiMax = 0.85f;
    std::memcpy(r.data() + 240, &phiMax, 4);
    Put32(r, 248, 1000);
    Put32(r, 256, 1);
    Put32(r, 264, 1800);
    Put32(r, 268, 30);
    Put32(r, 272, 2);
    Put32(r, 276, 3);
    Put32(r, 280, 100);
    Put32(r, 284, 100);
    Put32(r, 288, 6);
    Put16(r, 292, 3);
    return r;
}

// Builds a whole file. The stored index and id, at 16 and 20, name the file's own chosen
// definition; they are not checked against the records, so a test must pass a pair that fits them.
std::string KflBytes(int32_t storedIndex, int32_t storedId,
                     const std::vector<std::string>& records) {
    std::string b(kHead, '\0');
    Put32(b, 0, 1);
    Put32(b, 4, 1);
    Put32(b, 8, 1);
    Put32(b, 16, storedIndex);
    Put32(b, 20, storedId);
    for (const std::string& r : records) {
        b += r;
    }
    return b;
}

// Counts records by their place in the file, not by the index stored in them: record 1 starts at
// 24 + 296 = 320. A place beyond the end of the file throws, so tests that expect the file to grow
// or shrink check its size first.
std::string RecordOf(const std::string& file, size_t k) {
    return file.substr(kHead + kRecord * k, kRecord);
}

// An item counts as enabled only if it is neither grayed nor disabled.
bool MenuEnabled(platform::Dialog& d, uint32_t id) {
    const uint32_t state = d.GetMenu()->GetMenuState(id, platform::MF_BYCOMMAND);
    return (state & (platform::MF_GRAYED | platform::MF_DISABLED)) == 0;
}

// Adds a scratch folder to the control's fixture. Edit passes 1 to ask for editing and hands the
// folder over as the last argument, under which Save As later opens its Settings folder.
struct KflEditorTest : GlimmetFixture {
    // Runs the editor on the caller's values; they change only on 1.
    int Edit(std::string& file, int16_t& index, int32_t& id) {
        return ctrl->LoadKFLFile(file, index, id, 1, folder.Path());
    }

    testfiles::ScratchFolder folder;
};

TEST_F(KflEditorTest, AMissingIndexOrAnotherIdShowsTheFilesOwnDefinitionAsModified) {
    // The first case asks for index 5, which no record has. The second asks for index 0, which
    // exists but has id 11 and not 999. Both fall back to index 2, id 22, the pair stored in the
    // head.
    const struct {
        int16_t index;
        int32_t id;
        const char* box;
    } cases[] = {
        {5, 0, "Index not found\r\nDefault KFL parameters have been selected"},
        {0, 999,
         "The ID of the definition differs from when last used\r\nDefault KFL parameters have "
         "been selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::string path = folder.Write(
            "m.kfl", KflBytes(2, 22, {Record(0, 11, "First"), Record(2, 22, "Second")}));
        std::string file = path;
        int16_t index = c.index;
        int32_t id = c.id;
        host.ExpectMessageBox(c.box, platform::MB_OK, platform::IDOK);
        host.ExpectDialog(IDD_KFL_EDITOR, [](Script& s) {
            s.Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), "Second");
                EXPECT_EQ(d.GetWindowText(), "KFL Parameters Editor - m.kfl [Modified]");
                EXPECT_EQ(Items(d, IDC_KE_NAMES), (std::vector<std::string>{"First", "Second"}));
            });
            s.Click(IDC_KE_CANCEL);
        });
        // The fallback is shown as modified, yet cancelling must not hand its index and id to the
        // caller.
        EXPECT_EQ(Edit(file, index, id), platform::IDCANCEL);
        EXPECT_EQ(index, c.index) << "the caller keeps its values";
        EXPECT_EQ(id, c.id);
        host.Verify();
    }
}

TEST_F(KflEditorTest, WithoutAFileTheDefaultDefinitionIsUnnamedAndCanOnlyBeAddedTo) {
    std::string file;
    int16_t index = 0;
    int32_t id = 0;
    host.ExpectDialog(IDD_KFL_EDITOR, [](Script& s) {
        s.Do([](platform::Dialog& d) {
            // The title keeps a space after the file name even when nothing follows it; a changed
            // definition has "[Modified]" there.
            EXPECT_EQ(d.GetWindowText(), "KFL Parameters Editor - Unnamed File ");
            EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), "Default KFL Name 1");
            EXPECT_EQ(d.GetDlgItemText(IDC_KE_DESCRIPTION), "Default Description\r\nFor KFL 1");
            EXPECT_EQ(Items(d, IDC_KE_ADAPTATION),
                      (std::vector<std::string>{"No Adaptation", "Dark Adaptation",
                                                "Far Red Adaptation"}));
            EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(IDC_KE_ADAPTATION)->GetCurSel(), 1);
            // The button and the menu item for the same command must agree, so both are looked at.
            // Delete is off because there is only the one definition.
            EXPECT_TRUE(Enabled(d, IDC_KE_ADD));
            EXPECT_FALSE(Enabled(d, IDC_KE_DELETE));
            EXPECT_TRUE(MenuEnabled(d, ID_KE_ADD));
            EXPECT_FALSE(MenuEnabled(d, ID_KE_DELETE));
        });
        s.Click(IDC_KE_CANCEL);
    });
    EXPECT_EQ(Edit(file, index, id), platform::IDCANCEL);
}

TEST_F(KflEditorTest, ANameInUseInOtherCaseIsRefusedButTheOwnNameMayChangeCase) {
    const std::string path =
        folder.Write("m.kfl", KflBytes(0, 11, {Record(0, 11, "Alpha"), Record(1, 12, "Beta")}));
    std::string file = path;
    int16_t index = 0;
    int32_t id = 11;
    host.ExpectDialog(IDD_KFL_EDITOR, [](Script& s) {
        // The name is checked when the focus leaves its field, so each try moves on to the
        // description. "BETA" clashes with the other record, "Beta", and answering the box with
        // Cancel brings "Alpha" back.
        s.Type(IDC_KE_NAME, "BETA").Focus(IDC_KE_DESCRIPTION).Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), "Alpha") << "Cancel restores the name";
        });
        // "ALPHA" differs only in case from the definition's own name, which does not count as a
        // clash. The list and the title take the change at once.
        s.Type(IDC_KE_NAME, "ALPHA").Focus(IDC_KE_DESCRIPTION).Do([](platform::Dialog& d) {
            EXPECT_EQ(Items(d, IDC_KE_NAMES), (std::vector<std::string>{"ALPHA", "Beta"}));
            EXPECT_EQ(d.GetWindowText(), "KFL Parameters Editor - m.kfl [Modified]");
        });
        s.Click(IDC_KE_OK);
    });
    // Both boxes come up while the dialog is open: the first on leaving the name field, the second
    // on OK.
    host.ExpectMessageBox("Name 'BETA' already in use", platform::IDCANCEL);
    host.ExpectMessageBox("Save changes to KFL Settings?", platform::IDYES);
    EXPECT_EQ(Edit(file, index, id), platform::IDOK);
    const std::string bytes = testfiles::ReadBytes(path);
    EXPECT_EQ(TextAt(RecordOf(bytes, 0), 8), "ALPHA");
    EXPECT_EQ(TextAt(RecordOf(bytes, 1), 8), "Beta");
}

TEST_F(KflEditorTest, TenDefinitionsCannotBeAddedToAndOneCannotBeDeleted) {
    // The two limits and a count between them: ten definitions are the most a file takes, and one
    // must remain.
    const struct {
        int count;
        bool add;
        bool remove;
    } cases[] = {{10, false, true}, {1, true, false}, {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> records;
        for (int k = 0; k < c.count; ++k) {
            // Index 0 and id 100 match both the head and the caller's values, so no fallback
            // message gets in the way.
            records.push_back(Record(k, 100 + k, "Def " + std::to_string(k)));
        }
        std::string file = folder.Write("m.kfl", KflBytes(0, 100, records));
        int16_t index = 0;
        int32_t id = 100;
        host.ExpectDialog(IDD_KFL_EDITOR, [&c](Script& s) {
            s.Do([&c](platform::Dialog& d) {
                EXPECT_EQ(Enabled(d, IDC_KE_ADD), c.add);
                EXPECT_EQ(MenuEnabled(d, ID_KE_ADD), c.add);
                EXPECT_EQ(Enabled(d, IDC_KE_DELETE), c.remove);
                EXPECT_EQ(MenuEnabled(d, ID_KE_DELETE), c.remove);
            });
            s.Click(IDC_KE_CANCEL);
        });
        EXPECT_EQ(Edit(file, index, id), platform::IDCANCEL);
        host.Verify();
    }
}

TEST_F(KflEditorTest, AddBasedOnTheCurrentKeepsItsSettingsUnderANewIndexIdAndName) {
    // A gain of 70, not the default 50, makes a copy of the current definition differ from a fresh
    // default one.
    const std::string first = Record(0, 11, "Field", 70);
    const std::string path = folder.Write("m.kfl", KflBytes(0, 11, {first}));
    std::string file = path;
    int16_t index = 0;
    int32_t id = 11;
    host.ExpectDialog(IDD_KFL_EDITOR, [](Script& s) {
        s.Click(IDC_KE_ADD).Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), "Default KFL Name 2");
            EXPECT_EQ(d.GetDlgItemText(IDC_KE_DESCRIPTION), "About Field");
            EXPECT_EQ(Items(d, IDC_KE_NAMES),
                      (std::vector<std::string>{"Field", "Default KFL Name 2"}));
            EXPECT_TRUE(Enabled(d, IDC_KE_DELETE));
        });
        s.Click(IDC_KE_OK);
    });
    // Yes copies the current definition. No save question is expected on OK here, unlike after a
    // changed name.
    host.ExpectMessageBox("Add based on Current KFL?", platform::IDYES);
    EXPECT_EQ(Edit(file, index, id), platform::IDOK);
    const std::string bytes = testfiles::ReadBytes(path);
    ASSERT_EQ(bytes.size(), kHead + 2 * kRecord);
    EXPECT_EQ(RecordOf(bytes, 0), first);
    const std::string added = RecordOf(bytes, 1);
    // The new record takes the next index, 1. Its id is tested only for being neither 0 nor the id
    // in use, since its value is not fixed.
    EXPECT_EQ(Get32(added, 0), 1);
    EXPECT_NE(Get32(added, 4), 0);
    EXPECT_NE(Get32(added, 4), 11);
    EXPECT_EQ(TextAt(added, 8), "Default KFL Name 2");
    // Everything from the description on is the copied definition's.
    EXPECT_EQ(added.substr(58), first.substr(58));
    // The new definition is the one the caller now uses.
    EXPECT_EQ(index, 1);
    // The caller's id, the new record and the head of the file must all agree, or the next load
    // would report a differing id.
    EXPECT_EQ(id, Get32(added, 4));
    EXPECT_EQ(Get32(bytes, 16), 1);
    EXPECT_EQ(Get32(bytes, 20), id);
}

TEST_F(KflEditorTest, DeleteShowsTheNextHigherDefinitionElseTheNextLower) {
    // Deleting 4 shows 9, the next higher index. Deleting 9 leaves nothing higher, so 4 is shown.
    // The indexes have a gap on purpose: the record that remains keeps its own index and is not
    // renumbered.
    const struct {
        int16_t shown;
        const char* then;
        int32_t remaining;
    } cases[] = {{4, "Nine", 9}, {9, "Four", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        const std::string path =
            folder.Write("m.kfl", KflBytes(4, 40, {Record(4, 40, "Four"), Record(9, 90, "Nine")}));
        std::string file = path;
        int16_t index = c.shown;
        // With an id of 0 no message about a differing id is expected, although the records hold
        // 40 and 90.
        int32_t id = 0;
        host.ExpectDialog(IDD_KFL_EDITOR, [&c](Script& s) {
            s.Menu(ID_KE_DELETE).Do([&c](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), c.then);
                // One definition is left, so it cannot be deleted as well.
                EXPECT_FALSE(Enabled(d, IDC_KE_DELETE));
            });
            s.Click(IDC_KE_OK);
        });
        host.ExpectMessageBox("Delete settings from file?", platform::IDOK);
        EXPECT_EQ(Edit(file, index, id), platform::IDOK);
        const std::string bytes = testfiles::ReadBytes(path);
        ASSERT_EQ(bytes.size(), kHead + kRecord);
        EXPECT_EQ(Get32(RecordOf(bytes, 0), 0), c.remaining);
        EXPECT_EQ(index, c.remaining);
        host.Verify();
    }
}

TEST_F(KflEditorTest, SaveAsOntoAnExistingFileChangesNothing) {
    const std::string path = folder.Write("m.kfl", KflBytes(0, 11, {Record(0, 11, "Mine")}));
    const std::string other = KflBytes(0, 77, {Record(0, 77, "Theirs")});
    // The target already holds another definition, so any write to it would change the bytes
    // compared at the end.
    const std::string target = folder.Write("other.kfl", other);
    std::string file = path;
    int16_t index = 0;
    int32_t id = 11;
    host.ExpectDialog(IDD_KFL_EDITOR, [](Script& s) {
        s.Menu(ID_KE_SAVE_AS).Do([](platform::Dialog& d) {
            // After the refused save the editor still belongs to the first file and shows its
            // definition, with no mark of a change.
            EXPECT_EQ(d.GetWindowText(), "KFL Parameters Editor - m.kfl ");
            EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), "Mine");
        });
        s.Click(IDC_KE_CANCEL);
    });
    host.ExpectFileDialog(target, [this](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Save KFL File...");
        EXPECT_EQ(r.initialFolder, folder.Path() + "/Settings");
    });
    EXPECT_EQ(Edit(file, index, id), platform::IDCANCEL);
    EXPECT_TRUE(testfiles::SameBytes(other, testfiles::ReadBytes(target)));
    EXPECT_EQ(file, path);
}

TEST_F(KflEditorTest, OkStoresTheChosenDefinitionInTheIndexBlock) {
    const std::string records = Record(0, 11, "First") + Record(1, 12, "Second");
    // Both records go in as one string. KflBytes only joins its parts, so the file is the same as
    // with two separate ones.
    const std::string path = folder.Write("m.kfl", KflBytes(0, 11, {records}));
    std::string file = path;
    int16_t index = 0;
    int32_t id = 11;
    host.ExpectDialog(IDD_KFL_EDITOR, [](Script& s) {
        s.Select(IDC_KE_NAMES, 1).Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), "Second");
        });
        s.Click(IDC_KE_OK);
    });
    EXPECT_EQ(Edit(file, index, id), platform::IDOK);
    const std::string bytes = testfiles::ReadBytes(path);
    // Choosing another definition rewrites only the head, from index 0 and id 11 to index 1 and id
    // 12. No save question is expected for it.
    EXPECT_EQ(Get32(bytes, 16), 1);
    EXPECT_EQ(Get32(bytes, 20), 12);
    EXPECT_EQ(bytes.substr(kHead), records) << "the definitions stay as they were";
    EXPECT_EQ(index, 1);
    EXPECT_EQ(id, 12);
    // The control itself moves to the chosen definition, not just the caller's variables.
    EXPECT_EQ(ctrl->GetDefinitionIndex(), 1);
}

TEST_F(KflEditorTest, EnterOnOkAsksOnceAndDecliningOrCancellingKeepsTheCallersValues) {
    // The third case opens no box, so its answer of 0 is never used; it only has to differ from No
    // and Cancel to pick the right steps below.
    const struct {
        const char* name;
        bool enter;
        int answer;
        int result;
    } cases[] = {
        {"Enter on OK, No", true, platform::IDNO, platform::IDNO},
        {"Enter on OK, Cancel then the Cancel button", true, platform::IDCANCEL,
         platform::IDCANCEL},
        {"the Cancel button", false, 0, platform::IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = KflBytes(0, 11, {Record(0, 11, "First")});
        const std::string path = folder.Write("m.kfl", original);
        std::string file = path;
        int16_t index = 0;
        int32_t id = 11;
        host.ExpectDialog(IDD_KFL_EDITOR, [&c](Script& s) {
            // A real change, so that OK has something to ask about and the file comparison at the
            // end could fail.
            s.Type(IDC_KE_DESCRIPTION, "Changed");
            if (c.enter) {
                s.Focus(IDC_KE_OK).Key(platform::VK_RETURN);
            }
            // Cancel in the box returns to the editor, which must still be open and then needs its
            // own Cancel button. No closes the editor by itself, so a click after it would have no
            // dialog.
            if (c.answer == platform::IDCANCEL) {
                s.Do([](platform::Dialog& d) { EXPECT_FALSE(d.HasEnded()); });
            }
            if (c.answer != platform::IDNO) {
                s.Click(IDC_KE_CANCEL);
            }
        });
        if (c.enter) {
            // Expected once only: Enter on a focused OK button must not raise the question a
            // second time.
            host.ExpectMessageBox("Save changes to KFL Settings?",
                                  platform::MB_YESNOCANCEL | platform::MB_ICONWARNING, c.answer);
        }
        // No and Cancel are told apart in the result, but both leave the caller's values and the
        // file as they were.
        EXPECT_EQ(Edit(file, index, id), c.result);
        EXPECT_EQ(file, path);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(id, 11);
        EXPECT_TRUE(testfiles::SameBytes(original, testfiles::ReadBytes(path)));
        host.Verify();
    }
}

TEST_F(KflEditorTest, ADamagedFileGoesToTheRepairAndElseFallsBackToDefaults) {
    const std::string good = folder.Write("good.kfl", KflBytes(0, 11, {Record(0, 11, "Good")}));
    const struct {
        bool repaired;
        const char* name;
        const char* title;
    } cases[] = {
        {true, "Good", "KFL Parameters Editor - good.kfl "},
        {false, "Default KFL Name 1", "KFL Parameters Editor - Unnamed File "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Thirty bytes are longer than the head of 24 but far too short for a record of 296.
        const std::string damaged = folder.Write("bad.kfl", std::string(30, 'x'));
        std::vector<std::string> asked;
        SorvikRepairExports exports;
        // Stands in for the repair: it notes the file it was given and returns 0 for a failure, or
        // 1 with the path of the repaired file in the output buffer. It refers to variables of
        // this pass of the loop, so each pass must install its own before editing.
        exports.FixKflFile = [&](const char* f, char* out, const char*, const char*) {
            asked.push_back(f);
            if (!c.repaired) {
                return 0;
            }
            std::strcpy(out, good.c_str());
            return 1;
        };
        ctrl->SetRepairExports(exports);
        std::string file = damaged;
        int16_t index = 0;
        int32_t id = 11;
        // The box appears only when the repair fails; the editor then opens on the default
        // definition without a file. After a repair it opens on good.kfl, and the title names that
        // file and not the damaged one.
        if (!c.repaired) {
            host.ExpectMessageBox("Unable to create default KFL File", platform::MB_OK,
                                  platform::IDOK);
        }
        host.ExpectDialog(IDD_KFL_EDITOR, [&c](Script& s) {
            s.Do([&c](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(IDC_KE_NAME), c.name);
                EXPECT_EQ(d.GetWindowText(), c.title);
            });
            s.Click(IDC_KE_CANCEL);
        });
        EXPECT_EQ(Edit(file, index, id), platform::IDCANCEL);
        // The repair is asked exactly once, with the path of the damaged file, whether it succeeds
        // or not.
        EXPECT_EQ(asked, std::vector<std::string>{damaged});
        host.Verify();
    }
}

}  // namespace
}  // namespace glimmettest

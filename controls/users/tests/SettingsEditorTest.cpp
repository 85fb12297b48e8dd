/*
 * Runs the settings editor against a scripted host and checks what it shows, what it asks and what
 * it leaves in the settings file. The fixture builds a new user, makes set 0 the control's current
 * set and offers Run, which opens a fresh editor on the file and keeps its result flags. A test
 * queues the dialog script and the answers to nested dialogs and message boxes first, then runs
 * the editor and reads the file back. Comparing the file's bytes before and after is how the tests
 * prove that a path wrote nothing or undid what it wrote. Two cases go round Run: one opens the
 * editor through the control, the other gives a second control a recording repair library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/users/CGraphPrefsDlg.h"
#include "controls/users/IMendraFileRepair.h"
#include "controls/users/SettingsEditor.h"
#include "controls/users/tests/DialogItems.h"
#include "controls/users/tests/LoginTestSupport.h"
#include "lib/records/tests/RecordTestFiles.h"
#include "lib/settings/CBatchResponseFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using platform::ScriptedHost;
using Script = ScriptedHost::DialogScript;
using E = SettingsEditor;
using dlgtest::Enabled;
using dlgtest::ListTexts;

constexpr unsigned kYesNoCancel = platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION;
constexpr unsigned kYesNo = platform::MB_YESNO | platform::MB_ICONQUESTION;

// The recording control's side: while its options dialog is open it saves
// its own changes of the set into the file.
struct Events : mendratest::RecordingEvents {
    std::vector<std::string> options;
    std::function<void()> onRecordOptions;
    void DoRecordOptionsForSet(const std::string& file, int16_t idx, int16_t id, int16_t type,
                               int16_t pluginId, int16_t pluginIdx,
                               const std::string& pluginFile) override {
        // Joins the arguments into one comma-separated string, so a test can compare the whole
        // call at once.
        options.push_back(file + "," + std::to_string(idx) + "," + std::to_string(id) + "," +
                          std::to_string(type) + "," + std::to_string(pluginId) + "," +
                          std::to_string(pluginIdx) + "," + pluginFile);
        // Calling an empty std::function would throw, and most tests set no handler.
        if (onRecordOptions) {
            onRecordOptions();
        }
    }
};

// User "Al" as a new user gets him, the control on his set 0, and the
// editor set up as the control sets it up.
struct SettingsEditorTest : logintest::NewUserFixture<Events> {
    int32_t set0Id = 0;

    // The base fixture has already written the user's files, so set 0 can be loaded here. Its id
    // comes from a generator and is read back rather than assumed; making the set current is what
    // later marks it as in use for the delete test.
    SettingsEditorTest() {
        const CSetFile set = LoadSet(0);
        set0Id = set.m_Set.Id;
        prmFile = set.m_Set.Params.Path;
        ctrl.SetCurrentSet(setFile, 0, static_cast<int16_t>(set0Id));
    }
    // Sets 1 to n-1 beside set 0, each named "Set <i>".
    void AddSets(int n) {
        for (int i = 1; i < n; ++i) {
            CSetFile set = LoadSet(0);
            // Points the loaded copy of set 0 at slot i, so DoSave stores it there and set 0 stays
            // as it was.
            set.SetIndexEntry(i, 1);
            set.m_Set.Name = "Set " + std::to_string(i);
            // Taken afresh from set 0 after the slot change, so that the new set links to the same
            // parameters file and the editor will accept it.
            set.m_Set.Params = LoadSet(0).m_Set.Params;
            ASSERT_EQ(set.DoSave(), 1);
        }
    }
    // A negative id stands for the real id of set 0; passing another one simulates a set whose id
    // has changed since it was last used.
    int Run(int index = 0, int32_t id = -1) {
        E editor(ctrl);
        editor.m_szSetFile = setFile;
        editor.m_szUserDir = app / "Users/Al";
        editor.m_szAppPath = app.str();
        editor.SetInitialSet(setFile, index, id < 0 ? set0Id : id);
        const int result = editor.DoModal(ctrl);
        host.Verify();
        // The editor is local to this call, so its flags are copied out for the test to check
        // afterwards.
        lastTransfer = editor.m_bTransferWanted;
        lastGraph = editor.m_bGraphModified;
        lastIndex = editor.m_iSetIndex;
        return result;
    }
    int lastTransfer = -1;
    int lastGraph = -1;
    int lastIndex = -1;
};

TEST_F(SettingsEditorTest, OpensOnTheControlsSetWithItsLinksAndPanels) {
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Settings Editor - Al.set ");
             EXPECT_EQ(ListTexts(d, E::kIdEntryList),
                       (std::vector<std::string>{"Default Set Name 1"}));
             EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Default Set Name 1");
             EXPECT_EQ(d.GetDlgItemText(E::kIdDescription), "Default Set Description\r\nFor Set 1");
             EXPECT_EQ(d.GetDlgItemText(E::kIdParamsFile), "Al.prm");
             // The parameters tabs open on Details: probe and chamber.
             EXPECT_EQ(d.GetDlgItemText(E::kIdParamsText).rfind("Analyser Only\r\n", 0), 0u);
             EXPECT_FALSE(Enabled(d, E::kIdParamsButton));
             // Key-press recording: no response, no treatments.
             EXPECT_EQ(d.GetDlgItemText(E::kIdResponseGroup), "No Response File");
             EXPECT_FALSE(Enabled(d, E::kIdResponseButton));
             EXPECT_EQ(d.GetDlgItemText(E::kIdTreatmentGroup), "Treatment");
             EXPECT_FALSE(Enabled(d, E::kIdTreatmentButton));
             EXPECT_EQ(d.GetDlgItemText(E::kIdRecordingText), "Keypress Recording");
             // One set: it can be added to, not deleted from.
             EXPECT_TRUE(Enabled(d, E::kIdAdd));
             EXPECT_FALSE(Enabled(d, E::kIdDelete));
             const platform::Menu* menu = d.GetMenu();
             // Ends this lambda before a null menu would be dereferenced below.
             ASSERT_NE(menu, nullptr);
             // GetMenuState returns a set of bits, so the grayed bit is masked out: non-zero means
             // the item is disabled, which must agree with the button of the same command.
             EXPECT_NE(menu->GetMenuState(E::kCmdDeleteSetting, platform::MF_BYCOMMAND) &
                           platform::MF_GRAYED,
                       0u);
             EXPECT_EQ(menu->GetMenuState(E::kCmdAddSetting, platform::MF_BYCOMMAND) &
                           platform::MF_GRAYED,
                       0u);
         })
            .Key(platform::VK_F1)
            .Menu(E::kCmdHelp)
            .Select(E::kIdParamsTabs, 0)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(E::kIdParamsText), "Default Prm Name 1");
            })
            .Click(IDOK);
    });
    // Queued twice, once for the F1 key and once for the Help menu command; both must open the
    // same topic.
    host.ExpectHelp(app / "Help/Pelno2.hlp", E::kHelpContext);
    host.ExpectHelp(app / "Help/Pelno2.hlp", E::kHelpContext);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(lastTransfer, 0);
    EXPECT_EQ(lastGraph, 0);
}

// Changes the description of set 0, selects entry 2 and answers the save question in three ways.
// Cancel must also put the list selection back to 0, or the list and the fields would show
// different sets. The closing Cancel asks nothing more, even when the change is still unsaved.
TEST_F(SettingsEditorTest, SwitchingSetsAsksToSaveAChangedSet) {
    AddSets(3);
    const std::string before = recordtest::ReadBytes(setFile);
    struct Case {
        const char* name;
        int answer;
        int shownAfter;  // the set the editor shows afterwards
        bool saved;
    };
    const Case cases[] = {
        {"cancel stays", IDCANCEL, 0, false},
        {"no switches without saving", IDNO, 2, false},
        {"yes saves and switches", IDYES, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the three original sets, so a case that saves can't influence the next one.
        logintest::WriteBytes(setFile, before);
        host.ExpectDialog(E::IDD, [&](Script& s) {
            s.Do([](platform::Dialog& d) {
                 EXPECT_EQ(ListTexts(d, E::kIdEntryList),
                           (std::vector<std::string>{"Default Set Name 1", "Set 1", "Set 2"}));
                 EXPECT_TRUE(Enabled(d, E::kIdDelete));
             })
                .Type(E::kIdDescription, "Changed")
                .Select(E::kIdEntryList, 2)
                .Do([&](platform::Dialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(E::kIdName),
                              c.shownAfter == 0 ? "Default Set Name 1" : "Set 2");
                    EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(E::kIdEntryList)->GetCurSel(),
                              c.shownAfter);
                })
                .Click(IDCANCEL);
        });
        host.ExpectMessageBox("Save Changes to Settings File?", kYesNoCancel, c.answer);
        EXPECT_EQ(Run(), IDCANCEL);
        // In the yes case the change survives the final Cancel, because it was written when the
        // sets were switched.
        EXPECT_EQ(LoadSet(0).m_Set.Description,
                  c.saved ? "Changed" : "Default Set Description\r\nFor Set 1");
    }
}

// Add first settles the unsaved change and then asks whether to copy the current set, hence two
// questions in this order. The new set takes over the description "Mine" but gets its own default
// name and id. OK afterwards asks nothing, as the new set is already in the file.
TEST_F(SettingsEditorTest, AddMakesASetBasedOnTheCurrentOneAndTenSetsAreTheLimit) {
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Type(E::kIdDescription, "Mine").Click(E::kIdAdd).Do([](platform::Dialog& d) {
            EXPECT_EQ(ListTexts(d, E::kIdEntryList),
                      (std::vector<std::string>{"Default Set Name 1", "Default Set Name 2"}));
            EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Default Set Name 2");
            EXPECT_EQ(d.GetDlgItemText(E::kIdDescription), "Mine");
            EXPECT_TRUE(Enabled(d, E::kIdDelete));
        });
        s.Click(IDOK);
    });
    // The changed set is saved first.
    host.ExpectMessageBox("Save Changes to Settings File?", kYesNoCancel, IDYES);
    host.ExpectMessageBox("Add definition based on Current Settings?", kYesNoCancel, IDYES);
    clock.Advance(3000);  // identifiers are drawn from a generator seeded each second
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(lastIndex, 1);
    // Two sets mean two records after the fixed part of the file.
    EXPECT_EQ(logintest::FileSize(setFile), CSetFile::kRecordsOffset + 2 * CSetFile::kRecordSize);
    const CSetFile added = LoadSet(1);
    EXPECT_EQ(added.m_Set.Description, "Mine");
    // Relies on the clock having been advanced above; with the same seed the generator could
    // repeat the id of set 0.
    EXPECT_NE(added.m_Set.Id, set0Id);
    EXPECT_EQ(added.m_Set.Params, LoadSet(0).m_Set.Params);

    // Writes slots 1 to 9, replacing the set just added in slot 1, which makes ten sets together
    // with set 0. Add must then be disabled while Delete stays available.
    AddSets(10);
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_FALSE(Enabled(d, E::kIdAdd));
             EXPECT_TRUE(Enabled(d, E::kIdDelete));
         }).Click(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

// The first Delete hits set 0, which the control is using, and is refused without a confirmation.
// The second removes set 1 after a yes, and the editor moves on to set 2. The closing Cancel
// doesn't bring the deleted set back.
TEST_F(SettingsEditorTest, DeleteRefusesTheControlsSetAndMovesToTheNextUsedOne) {
    AddSets(3);
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Click(E::kIdDelete)  // set 0 is the control's
            .Select(E::kIdEntryList, 1)
            .Click(E::kIdDelete)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(ListTexts(d, E::kIdEntryList),
                          (std::vector<std::string>{"Default Set Name 1", "Set 2"}));
                EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Set 2");
            })
            .Click(IDCANCEL);
    });
    host.ExpectMessageBox("This setting is currently in use.\r\nCannot delete", IDOK);
    host.ExpectMessageBox("Delete Setting from file?", kYesNo, IDYES);
    EXPECT_EQ(Run(), IDCANCEL);
    // The file shrinks from three records to two, yet index 1 no longer loads: the set that
    // followed isn't renumbered into the freed slot.
    EXPECT_EQ(logintest::FileSize(setFile), CSetFile::kRecordsOffset + 2 * CSetFile::kRecordSize);
    CSetFile gone(host, clock);
    EXPECT_EQ(gone.GetDetails(setFile, 1, 0, 0, 1), 0);
    EXPECT_EQ(gone.m_Status, 90);
}

// A typed name is judged when the focus leaves the field. "SET 1" collides with the stored "Set 1"
// and blanks are invalid, so both are reported and the old name returns. "Morning" is accepted and
// appears in the list at once, but it lives in the working copy until a save, so Cancel leaves the
// stored name alone.
TEST_F(SettingsEditorTest, NamesMustBeValidAndUniqueWhateverTheirCase) {
    AddSets(2);
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Type(E::kIdName, "SET 1")
            .Focus(E::kIdDescription)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Default Set Name 1");
            })
            .Type(E::kIdName, "   ")
            .Focus(E::kIdDescription)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(E::kIdName), "Default Set Name 1");
            })
            .Type(E::kIdName, "Morning")
            .Focus(E::kIdDescription)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(ListTexts(d, E::kIdEntryList)[0], "Morning");
                EXPECT_EQ(d.GetWindowText(), "Settings Editor - Al.set Modified");
            })
            .Type(E::kIdName, "Evening")
            .Click(IDCANCEL);  // nothing is committed on the way to Cancel
    });
    host.ExpectMessageBox("Name 'SET 1' already in use", IDCANCEL);
    host.ExpectMessageBox("Name is Invalid.", IDCANCEL);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(LoadSet(0).m_Set.Name, "Default Set Name 1");
}

TEST_F(SettingsEditorTest, ASetWithoutAParametersFileCanOnlyBeCancelled) {
    struct Case {
        const char* name;
        std::string params;
        const char* message;
    };
    const Case cases[] = {
        {"none", "", "No Parameters File Specified."},
        {"missing", app / "gone.prm", "Specified Parameters File does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSetFile set = LoadSet(0);
        set.m_Set.Params.Path = c.params;
        // Saving the record doesn't check the link, which lets the test store an empty or dangling
        // path.
        ASSERT_EQ(set.DoSave(), 1);
        const std::string before = recordtest::ReadBytes(setFile);
        host.ExpectDialog(E::IDD, [](Script& s) {
            s.Click(IDOK).Menu(E::kCmdSave).Click(E::kIdAdd).Click(IDCANCEL);
        });
        // One message for each of OK, Save and Add, all of which are refused; the dialog stays
        // open until Cancel, which gives none.
        for (int i = 0; i < 3; ++i) {
            host.ExpectMessageBox(c.message, IDOK);
        }
        EXPECT_EQ(Run(), IDCANCEL);
        EXPECT_EQ(recordtest::ReadBytes(setFile), before);
    }
}

// The id passed in is one higher than the stored one. The editor reports it before its dialog
// opens, loads the stored set anyway and marks it modified although nobody has typed anything.
TEST_F(SettingsEditorTest, ASetWhoseIdChangedOpensTheStoredOneMarkedModified) {
    host.ExpectMessageBox(
        "The ID of the definition differs from when last used\r\nDefault Setting has been "
        "selected",
        IDOK);
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Settings Editor - Al.set Modified");
         }).Click(IDCANCEL);
    });
    EXPECT_EQ(Run(0, set0Id + 1), IDCANCEL);
}

// Answering No gives up the edit but not the OK: the result is still IDOK, while the file must
// match its old contents byte for byte.
TEST_F(SettingsEditorTest, NoToTheSaveQuestionOnOkWritesTheStoredSetBackAndStillCloses) {
    const std::string before = recordtest::ReadBytes(setFile);
    host.ExpectDialog(E::IDD, [](Script& s) { s.Type(E::kIdDescription, "Changed").Click(IDOK); });
    host.ExpectMessageBox("Save Changes to Settings File?", IDNO);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(recordtest::ReadBytes(setFile), before);
}

// The first Save As writes a file that doesn't exist yet, so no question is asked, and the editor
// goes on working with the copy, as its title shows. The second picks that same file again and has
// to ask; the answer No leaves the copy as it is.
TEST_F(SettingsEditorTest, SaveAsCopiesToAnotherFileAndAsksBeforeTheSameOne) {
    const std::string copy = app / "Users/Al/Settings/Copy";  // the extension is added
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Menu(E::kCmdSaveAs)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Settings Editor - Copy.set ");
            })
            .Menu(E::kCmdSaveAs)
            .Click(IDCANCEL);
    });
    host.ExpectFileDialog(copy, [&](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Save Set File as...");
        EXPECT_EQ(r.filter, "Settings Files (*.set)|*.set||");
        EXPECT_EQ(r.initialFolder, app / "Users/Al/Settings");
    });
    // The second file dialog returns the full name with its extension, which is the file the
    // editor now has open.
    host.ExpectFileDialog(copy + ".set");
    host.ExpectMessageBox("File exists. Overwrite?", platform::MB_YESNO | platform::MB_ICONWARNING,
                          IDNO);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(recordtest::ReadBytes(copy + ".set"), recordtest::ReadBytes(setFile));
}

// No file dialog and no message box is queued: with an unsaved change the command saves into the
// current file, clears the modified mark and goes no further. A second Save As would be needed to
// get a copy.
TEST_F(SettingsEditorTest, SaveAsOfAChangedSetSavesItAndStopsThere) {
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Type(E::kIdDescription, "Changed")
            .Menu(E::kCmdSaveAs)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Settings Editor - Al.set ");
            })
            .Click(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(LoadSet(0).m_Set.Description, "Changed");
    EXPECT_FALSE(std::filesystem::exists(app / "Users/Al/Settings/Copy.set"));
}

TEST_F(SettingsEditorTest, OpenAndNewChangeTheFileTheEditorWorksOn) {
    // Another settings file whose index block names its set 0.
    const std::string other = app / "Users/Al/Settings/Other.set";
    CSetFile made(host, clock);
    // The set in a file created this way has no parameters file, which the first run below relies
    // on.
    ASSERT_EQ(made.CreateDefaultFile(other), 1);
    const std::string fresh = app / "Users/Al/Settings/Fresh.set";
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Menu(E::kCmdOpen)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Settings Editor - Other.set ");
                EXPECT_EQ(d.GetDlgItemText(E::kIdParamsFile), "File Not set");
            })
            .Menu(E::kCmdNew)
            .Click(IDCANCEL);
    });
    host.ExpectFileDialog(other, [](const platform::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(r.title, "Open Set File...");
        EXPECT_NE(r.flags & platform::OFN_FILEMUSTEXIST, 0u);
    });
    // The set of the opened file names no parameters file: New stops there.
    host.ExpectMessageBox("No Parameters File Specified.", IDOK);
    EXPECT_EQ(Run(), IDCANCEL);

    // The second run starts again on the user's own file, whose set has a valid parameters link,
    // so New gets past that check. With one set of ten in use the file isn't full, which is why
    // the editor asks before creating another.
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Menu(E::kCmdNew)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Settings Editor - Fresh.set ");
                EXPECT_EQ(ListTexts(d, E::kIdEntryList),
                          (std::vector<std::string>{"Default Set Name 1"}));
            })
            .Click(IDCANCEL);
    });
    host.ExpectMessageBox("Settings file not full.\r\nCreate new settings file?", kYesNo, IDYES);
    host.ExpectFileDialog(fresh, [](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Create Set File...");
    });
    EXPECT_EQ(Run(), IDCANCEL);
    // A new file starts with a single default set.
    EXPECT_EQ(logintest::FileSize(fresh), CSetFile::kRecordsOffset + CSetFile::kRecordSize);
}

// The recording options are saved straight into the file while the editor is open, so Cancel can't
// just drop its working copy: it has to write the loaded set back. The final byte comparison fails
// if it doesn't.
TEST_F(SettingsEditorTest, CancelAfterRecordingOptionsPutsTheSetBackAsItWasLoaded) {
    const std::string before = recordtest::ReadBytes(setFile);
    events.onRecordOptions = [&] {
        CSetFile set = LoadSet(0);
        set.m_Set.RecordingType = 2;
        set.m_Set.RecordInterval = 5;
        ASSERT_EQ(set.DoSave(), 1);
        // Tells the running editor that the file has changed under it; the recording text checked
        // below comes from this reload, with the interval 5 shown as 5.00.
        ctrl.DoRefreshSettingsEditor(4, setFile, 0, static_cast<int16_t>(set0Id));
    };
    host.ExpectDialog(E::IDD, [&](Script& s) {
        s.Click(E::kIdRecordingOptions)
            .Do([&](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(E::kIdRecordingText),
                          "Timed Recording\r\nInterval = 5.00\r\n1 Records @ 1.60");
            })
            .Click(IDCANCEL);
    });
    // The control's refresh reaches the editor the control runs.
    ctrl.SetCurrentSet(setFile, 0, static_cast<int16_t>(set0Id));
    // Opened through the control instead of Run, because the refresh is sent to the control and
    // has to find an editor that it started itself.
    EXPECT_EQ(ctrl.DoSettingsEditor(), 0);
    host.Verify();
    ASSERT_EQ(events.options.size(), 1u);
    // The call carries the set index 0 and the set's id, then zeros for type, plugin id and plugin
    // index and an empty plugin file.
    EXPECT_EQ(events.options[0], setFile + ",0," + std::to_string(set0Id) + ",0,0,0,");
    EXPECT_EQ(recordtest::ReadBytes(setFile), before);
}

// The response file is saved before the set that links to it, so the link is valid when the editor
// opens. Recording type 10 then enables the response button, and tab 0 shows the name stored in
// the response file, "Batch".
TEST_F(SettingsEditorTest, ABatchResponseSetShowsItsResponseEnabled) {
    CBatchResponseFile batch(host, clock);
    batch.path = app / "b.rsb";
    batch.head.Name.Set("Batch");
    batch.head.Description.Set("Levels");
    ASSERT_EQ(batch.DoSave(1), 1);
    CSetFile set = LoadSet(0);
    set.m_Set.RecordingType = 10;
    set.m_Set.Response = {0, 0, batch.path};
    ASSERT_EQ(set.DoSave(), 1);
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(E::kIdResponseGroup), "Batch Response");
             EXPECT_EQ(d.GetDlgItemText(E::kIdResponseFile), "b.rsb");
             EXPECT_EQ(d.GetDlgItemText(E::kIdResponseText), "\r\n[Enabled]");
             EXPECT_TRUE(Enabled(d, E::kIdResponseButton));
             EXPECT_EQ(d.GetDlgItemText(E::kIdTreatmentGroup), "No Treatment File");
             EXPECT_EQ(d.GetDlgItemText(E::kIdRecordingText), "Batch Response Recording");
         })
            .Select(E::kIdResponseTabs, 0)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(E::kIdResponseText), "Batch");
            })
            .Click(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(SettingsEditorTest, GraphPreferencesChangeTheSetAndAreSavedOnOk) {
    host.ExpectDialog(E::IDD, [](Script& s) {
        s.Click(E::kIdGraphPrefs)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Settings Editor - Al.set Modified");
            })
            .Click(IDOK);
    });
    // Queued after the editor's own dialog because it opens from a click inside that script.
    host.ExpectDialog(CGraphPrefsDlg::IDD, [](Script& s) {
        s.Select(CGraphPrefsDlg::kIdFontSize, 2).Click(CGraphPrefsDlg::kIdOK);
    });
    host.ExpectMessageBox("Save Changes to Settings File?", IDYES);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(lastGraph, 1);
    // The list position chosen in the preferences is the value stored, here 2, and it reaches the
    // file through the save on OK.
    EXPECT_EQ(LoadSet(0).m_Graph.FontSize, 2);
}

// The repair library as the editor sees it: records what it is asked and
// names a replacement file.
struct RecordingRepair : IMendraFileRepair {
    std::vector<std::string> calls;
    std::string replacement;
    // Reports success just when a test has set a replacement; with an empty one it returns 0, as a
    // repair that found nothing.
    int FixFile(int type, const std::string& path, std::string& newPath, const std::string&,
                const std::string&) override {
        calls.push_back("fix " + std::to_string(type) + " " + path);
        newPath = replacement;
        return replacement.empty() ? 0 : 1;
    }
    int MinorFileError(int type, int error, std::string& text) override {
        calls.push_back("minor " + std::to_string(type) + " " + std::to_string(error));
        text = "minor";
        return 1;
    }
    void ShowPrmDetails(const std::string&, const ParamSet&, const std::string&) override {}
};

TEST_F(SettingsEditorTest, ABrokenParametersLinkGoesToTheRepairAndARepairedFileIsTaken) {
    RecordingRepair repair;
    // The repair library is handed over at construction, so the fixture's own control can't be
    // used here. It is declared after the library it points to and is therefore destroyed first.
    CMendraCtrl repairing{events, ui, clock, &repair};
    repairing.SetSzAppPath(app.str());
    // Runs the editor once and returns the parameters path of its working set. The path is read
    // while the dialog is open, which shows what the editor settled on after loading, before
    // Cancel ends it.
    const auto run = [&] {
        E editor(repairing);
        editor.m_szSetFile = setFile;
        editor.m_szUserDir = app / "Users/Al";
        editor.m_szAppPath = app.str();
        editor.SetInitialSet(setFile, 0, set0Id);
        std::string params;
        host.ExpectDialog(E::IDD, [&](Script& s) {
            s.Do([&](platform::Dialog&) {
                 params = editor.GetWorkingSet().m_Set.Params.Path;
             }).Click(IDCANCEL);
        });
        EXPECT_EQ(editor.DoModal(repairing), IDCANCEL);
        host.Verify();
        return params;
    };
    // An entry whose id changed is a minor error: reported, not repaired.
    CSetFile set = LoadSet(0);
    // Shifts the id in the link by one while the file itself stays intact, so the path must come
    // back unchanged and FixFile must not be called.
    set.m_Set.Params.Id += 1;
    ASSERT_EQ(set.DoSave(), 1);
    EXPECT_EQ(run(), prmFile);
    EXPECT_EQ(repair.calls, (std::vector<std::string>{"minor 3000 91"}));

    // A damaged file goes to the repair, and the file it names is taken.
    set.m_Set.Params.Id -= 1;
    // The id is put right again first, so that the damage made below is the one thing wrong with
    // the link.
    ASSERT_EQ(set.DoSave(), 1);
    const std::string good = app / "good.prm";
    // The copy has to be made before the original is cut down to its first 100 bytes, or the
    // replacement would be damaged as well.
    std::filesystem::copy_file(prmFile, good);
    logintest::WriteBytes(prmFile, recordtest::ReadBytes(prmFile).substr(0, 100));
    // Drops the earlier minor error, so the last check sees just the calls of this run.
    repair.calls.clear();
    repair.replacement = good;
    EXPECT_EQ(run(), good);
    EXPECT_EQ(repair.calls, (std::vector<std::string>{"fix 3000 " + prmFile}));
}

}  // namespace

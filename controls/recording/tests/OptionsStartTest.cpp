/*
 * Tests the recording options dialog through the control that opens it, in editing mode by EditSet
 * and in begin mode by StartRecording. The settings file carries the input: a test fills m_Set,
 * saves it, and queues the dialogs and answers before the modal run, since the dialog is over when
 * the call returns. Fields are checked inside the script while the dialog lives, and the file
 * afterwards through SetOnDisk. In these scripts control 314 is OK and 315 is Cancel.
 */
#include <gtest/gtest.h>

#include "controls/recording/OptionsStart.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "platform/core/Paths.h"
#include "platform/ui/ComboBox.h"

namespace {

using platform::ScriptedHost;
using rectest::FakeRepair;
using rectest::ReadBytes;
using rectest::ScratchFolder;
using rectest::ScriptedSink;

// Recording kinds as the settings file stores them. They differ from the radio button ids: kind 3
// goes with button 205 and kind 10 with 207.
constexpr int kKeyPress = 0;
constexpr int kResponse = 3;
constexpr int kBatch = 10;

OptionsStart& Options(platform::Dialog& d) {
    return dynamic_cast<OptionsStart&>(d);
}

// The control with its own windows, and one user's settings file.
class OptionsStartTest : public ::testing::Test {
protected:
    OptionsStartTest() : setPath(folder.File("user.set")) {
        control.SetSzAppPath(folder.File("app"));
        control.SetSzUserDir(folder.File("user"));
    }
    // Reports expected dialogs and boxes that did not appear. The table tests that run the dialog
    // also call Verify after each case, so that a failure is traced to its case.
    void TearDown() override { host.Verify(); }

    // Starts again from defaults, so values of an earlier case do not carry over. Data file mode 1
    // needs no file name, which keeps the data file out of tests about other files. Later changes
    // to the record need SaveSet to reach the control.
    CSetFile& NewSet(int type) {
        set.CreateDefaultFile(setPath);
        set.m_Set.RecordingType = type;
        set.m_Set.DataFileMode = 1;
        return set;
    }
    void SaveSet() { ASSERT_EQ(set.DoSave(), 1); }
    // Reads through a fresh object, so the result is what was written and not what set still holds
    // in memory.
    SetRecord SetOnDisk() {
        CSetFile again(host, clock);
        EXPECT_EQ(again.GetDetails(setPath, 0, set.m_Set.Id, 0, 1), 1);
        return again.m_Set;
    }
    // Returns 1 after an OK that is accepted and 0 after Cancel. The control finds the set by path
    // and id, so SaveSet must have run first.
    int EditSet() {
        return control.DoRecordingOptionsForSet(setPath, 0, static_cast<int16_t>(set.m_Set.Id), 1);
    }
    // One byte will do where a file just has to exist; as a response file it is invalid, which the
    // repair test uses for its damaged one.
    std::string Touch(const std::string& name) {
        const std::string path = folder.File(name);
        std::ofstream(path) << "x";
        return path;
    }

    // The order of these members matters: setPath is built from folder, and the control takes the
    // loop, host, sink and repair, so it has to be constructed after them and destroyed before
    // them.
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    ScriptedHost host;
    ScriptedSink sink;
    ScratchFolder folder;
    FakeRepair repair;
    CRecordingCtrl control{sink, loop, host, nullptr, &repair};
    std::string setPath;
    CSetFile set{host, clock};
};

// Switching between the response and batch kinds must not carry a file of one type into the other.
// The run ends in Cancel, so the path on disk is unchanged in spite of the clearing.
TEST_F(OptionsStartTest, ChangingTheKindClearsTheFilesOfTheOtherKind) {
    NewSet(kResponse);
    set.m_Set.Response = SetFileLink{2, 55, folder.File("curve.rsp")};
    set.m_Set.UseTreatments = 1;
    set.m_Set.Treatment = SetFileLink{1, 77, folder.File("plots.trt")};
    SaveSet();
    host.ExpectDialog(201, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Select Recording Options [Editing Mode]");
            EXPECT_EQ(d.GetCheckedRadioButton(202, 207), 205u);
            EXPECT_EQ(Options(d).szResponseFile, folder.File("curve.rsp"));
            EXPECT_FALSE(d.GetDlgItem(313)->IsWindowEnabled());  // no comment when editing
        });
        s.Click(207);
        s.Do([&](platform::Dialog& d) {
            // Batch levels hold their own treatment links, so for this kind the set's treatment is
            // cleared and its box unticked and disabled.
            OptionsStart& o = Options(d);
            EXPECT_EQ(o.iRecordingType, kBatch);
            EXPECT_EQ(o.szResponseFile, "");
            EXPECT_EQ(o.szTreatmentFile, "");
            EXPECT_EQ(o.bUseTreatments, 0);
            EXPECT_EQ(o.bModified, 1);
            EXPECT_EQ(d.IsDlgButtonChecked(273), platform::BST_UNCHECKED);
            EXPECT_FALSE(d.GetDlgItem(273)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(222)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(319), "");
            o.szResponseFile = folder.File("batch.rsb");  // as the batch editor would
        });
        s.Click(205);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Options(d).szResponseFile, "");
            EXPECT_TRUE(d.GetDlgItem(273)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(319), "[Not Using Treatments]");
        });
        s.Click(315);
    });
    // Each kind opens its editor on no file.
    host.ExpectDialog(227, [](ScriptedHost::DialogScript& s) {
        // The queue follows the clicks: 207 opens the batch editor first, then 205 the response
        // editor. Both are cancelled, so the kind changes while no file is linked.
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Batch Response Editor [UnNamed File] ");
        });
        s.Click(331);
    });
    host.ExpectDialog(204, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Response Editor - UnNamed File ");
        });
        s.Click(331);
    });
    EXPECT_EQ(EditSet(), 0);
    EXPECT_EQ(SetOnDisk().Response.Path, folder.File("curve.rsp"));
}

TEST_F(OptionsStartTest, AlwaysPromptEmptiesTheDataFileAndIsSaved) {
    NewSet(kKeyPress);
    set.m_Set.DataFile = folder.File("old.dat");
    set.m_Set.DataFileMode = 0;
    SaveSet();
    host.ExpectDialog(201, [&](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(311), "old.dat [New]");
            EXPECT_EQ(d.GetDlgItemText(295), "user.set");
            EXPECT_EQ(d.GetDlgItemText(316), "No Header Comment");
        });
        // Entry 2 of the list is stored as mode 1, while entry 0 is stored as mode 0, so the entry
        // number is not the stored value. The mode has no fixed file: the name is emptied and the
        // button that picks one is disabled.
        s.Select(317, 2);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(Options(d).szDatFile, "");
            EXPECT_EQ(Options(d).iDatFileAction, 1);
            EXPECT_EQ(d.GetDlgItemText(311), "");
            EXPECT_FALSE(d.GetDlgItem(312)->IsWindowEnabled());
        });
        s.Click(314);
    });
    EXPECT_EQ(EditSet(), 1);
    const SetRecord saved = SetOnDisk();
    EXPECT_EQ(saved.DataFileMode, 1);
    EXPECT_EQ(saved.DataFile, "");
}

TEST_F(OptionsStartTest, QuickCheckAnswersDecideTheDataFile) {
    const std::string old = folder.File("old.dat");
    const std::string existing = Touch("exist.dat");
    const std::string renamed = folder.File("exist_2.dat");
    struct Case {
        const char* name;
        int32_t result;
        int32_t changed;
        std::string question;
        int answer;
        std::string expected;
        int modified;
    };
    const std::string split = "'" + renamed +
                              "'\r\nThis file is the last in a series of 'split' files.\r\nIt is "
                              "not reccomended to continue using this file.\r\n\tUse Anyway?";
    // With result 1 the changed code decides: 1000 keeps the chosen file, 1001 and 1002 ask about
    // the name the sink returned, and 1005 empties the field. Declining the new name goes back to
    // old.dat but still counts as modified, whereas result 36 restores both the name and the
    // unmodified state.
    const Case cases[] = {
        {"1/1000 keeps the file", 1, 1000, "", 0, existing, 1},
        {"1/1001 Yes takes the new name", 1, 1001, "Use new filename?\r\n'" + renamed + "'",
         platform::IDYES, renamed, 1},
        {"1/1001 No restores the old name", 1, 1001, "Use new filename?\r\n'" + renamed + "'",
         platform::IDNO, old, 1},
        {"1/1002 Yes takes the last split file", 1, 1002, split, platform::IDYES, renamed, 1},
        {"1/other empties", 1, 1005, "", 0, "", 1},
        {"29 empties", 29, 1000, "", 0, "", 1},
        {"36 restores name and state", 36, 1000, "", 0, old, 0},
    };
    // Saved once for the whole table: every run ends in Cancel, so each case starts again from
    // old.dat.
    NewSet(kKeyPress);
    set.m_Set.DataFile = old;
    set.m_Set.DataFileMode = 0;
    SaveSet();
    // Cancelling the file dialog leaves the data file as it was, unchecked.
    host.ExpectDialog(201, [&](ScriptedHost::DialogScript& s) {
        s.Click(312);
        s.Do([&](platform::Dialog& d) {
            EXPECT_EQ(Options(d).szDatFile, old);
            EXPECT_EQ(Options(d).bModified, 0);
        });
        s.Click(315);
    });
    // An empty optional stands for a cancelled file dialog; the sink must then have received no
    // quick check.
    host.ExpectFileDialog(std::nullopt);
    EXPECT_EQ(EditSet(), 0);
    EXPECT_TRUE(sink.Take().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.quickCheckResult = c.result;
        sink.quickCheckChanged = c.changed;
        sink.quickCheckName = renamed;
        host.ExpectDialog(201, [&](ScriptedHost::DialogScript& s) {
            s.Click(312);
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(Options(d).szDatFile, c.expected);
                EXPECT_EQ(Options(d).bModified, c.modified);
            });
            s.Click(315);
        });
        host.ExpectFileDialog(existing, [&](const platform::FileDialogRequest& r) {
            EXPECT_TRUE(r.open);  // editing mode
            EXPECT_EQ(r.title, "Select data file...");
            EXPECT_EQ(r.filter, "Data Files (*.dat)|*.dat||");
            EXPECT_EQ(r.defaultExt, "dat");
            EXPECT_EQ(r.initialFolder, folder.File("user") + "/Tabrixs");
        });
        // Cases without a question queue no box, since an expectation that is not met would make
        // Verify fail.
        if (!c.question.empty()) {
            host.ExpectMessageBox(c.question, platform::MB_YESNO, c.answer);
        }
        EXPECT_EQ(EditSet(), 0);
        EXPECT_EQ(sink.Take(), std::vector<std::string>{"GetQuickCheck(8000,0,1000,4,100)"});
        host.Verify();
    }
}

// In begin mode OK asks before it saves changed options, which editing mode does not. The first
// run answers No and the second Yes, both on the same set.
TEST_F(OptionsStartTest, BeginRecordingAsksBeforeSavingAndWaitsForDataMode) {
    NewSet(kKeyPress);
    SaveSet();
    // StartRecording takes no path, so the control has to be told beforehand which set to use.
    control.SetFileInfo(setPath, 0, set.m_Set.Id);
    // No: the dialog ends with Cancel and nothing is saved.
    host.ExpectDialog(201, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Select Recording Options [Begin Recording Mode]");
            EXPECT_TRUE(d.GetDlgItem(313)->IsWindowEnabled());
        });
        // NewSet stored mode 1, so entry 0 is a real change and brings up the question.
        s.Select(317, 0);
        s.Click(314);
    });
    host.ExpectMessageBox("Save changes to Recording Options?",
                          platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, platform::IDNO);
    EXPECT_EQ(control.StartRecording(0, 1), 0);
    EXPECT_EQ(SetOnDisk().DataFileMode, 1);

    // Yes saves; outside data mode the dialog stays open.
    host.ExpectDialog(201, [](ScriptedHost::DialogScript& s) {
        s.Select(317, 0);
        s.Click(314);
        // The options are saved although the recording does not start, so the following Cancel has
        // nothing to ask about and the disk keeps mode 0.
        s.Do([](platform::Dialog& d) { EXPECT_EQ(Options(d).bModified, 0); });
        s.Click(315);
    });
    host.ExpectMessageBox("Save changes to Recording Options?", platform::IDYES);
    host.ExpectMessageBox("Please wait until PELNO is in Data Mode", platform::IDOK);
    EXPECT_EQ(control.StartRecording(0, 1), 0);
    EXPECT_EQ(SetOnDisk().DataFileMode, 0);
}

TEST_F(OptionsStartTest, HeaderCommentIsEditedInItsOwnDialog) {
    NewSet(kKeyPress);
    SaveSet();
    control.SetFileInfo(setPath, 0, set.m_Set.Id);
    host.ExpectDialog(201, [](ScriptedHost::DialogScript& s) {
        s.Click(313);
        s.Do([](platform::Dialog& d) {
            EXPECT_EQ(Options(d).szHeaderComment, "Leaf 3 after rain");
            // The text has 17 characters, so the label keeps the first 15 and adds the More mark.
            EXPECT_EQ(d.GetDlgItemText(316), "Leaf 3 after ra... [More]");
            EXPECT_EQ(Options(d).bModified, 0);  // the comment is not an option
        });
        s.Click(315);
    });
    host.ExpectDialog(202, [](ScriptedHost::DialogScript& s) {
        s.TypeChars("Leaf 3 after rain");  // the edit has the focus
        s.Click(1);
    });
    EXPECT_EQ(control.StartRecording(0, 1), 0);
}

// OK checks the response file and passes trouble to the repair library, whose result decides
// whether the dialog takes the new path or keeps the old one. The dialog stays open in each case,
// which lets the script read its fields before Cancel.
TEST_F(OptionsStartTest, ResponseFileErrorsGoToTheRepairLibrary) {
    CResponseFile rsp(host, clock);
    rsp.path = folder.File("good.rsp");
    ASSERT_EQ(rsp.DoSave(), 1);
    // Read after the save, so that goodId + 1 in the table differs from the id in the file.
    const int32_t goodId = rsp.current.Id;
    const std::string damaged = Touch("damaged.rsp");
    struct Case {
        const char* name;
        std::string file;
        int32_t id;
        int fixResult;
        std::vector<std::string> messages;
        std::vector<std::string> calls;
        std::string fileAfter;
    };
    const Case cases[] = {
        // An identifier that differs is a minor error: explained, not repaired.
        {"other identifier",
         rsp.path,
         goodId + 1,
         0,
         {},
         {"MinorFileError 5000 91 " + folder.File("app") + "/Help/"},
         rsp.path},
        {"damaged, not repaired",
         damaged,
         0,
         0,
         {"Unresolved Response File errors"},
         {"FixRspFile damaged.rsp Unknown"},
         damaged},
        // Repaired: the new file is taken, and the person checks it first.
        {"damaged, repaired",
         damaged,
         0,
         1,
         {"Please Verify that the Response File is correct"},
         {"FixRspFile damaged.rsp Unknown"},
         rsp.path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSet(kResponse);
        set.m_Set.Response = SetFileLink{0, c.id, c.file};
        SaveSet();
        // The fake is shared by all cases, so calls from the previous one would otherwise spoil
        // the comparison.
        repair.calls.clear();
        repair.fixResult = c.fixResult;
        // The fake reports this path as the repaired file when fixResult is 1; the link must then
        // switch from damaged.rsp to good.rsp.
        repair.fixedPath = rsp.path;
        host.ExpectDialog(201, [&](ScriptedHost::DialogScript& s) {
            s.Click(314);
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(Options(d).szResponseFile, c.fileAfter);
                if (c.fixResult == 1) {
                    EXPECT_EQ(Options(d).iResponseID, static_cast<int16_t>(goodId));
                    EXPECT_EQ(Options(d).bModified, 1);
                }
            });
            s.Click(315);
        });
        for (const std::string& message : c.messages) {
            host.ExpectMessageBox(message, platform::IDOK);
        }
        if (c.fixResult == 1) {
            // The response editor on the repaired file.
            host.ExpectDialog(204, [](ScriptedHost::DialogScript& s) {
                s.Do([](platform::Dialog& d) {
                    EXPECT_EQ(d.GetWindowText(), "Response Editor - good.rsp ");
                });
                s.Click(331);
            });
        }
        EXPECT_EQ(EditSet(), 0);
        EXPECT_EQ(repair.calls, c.calls);
        host.Verify();
    }
}

// A comment of up to 15 characters is shown whole, a longer one is cut to 15, and a tab or line
// break ends the label earlier. "Line one" has just 8 characters, yet it gets the More mark
// because another line follows.
TEST(OptionsStartLabelTest, CommentLabelShowsShortCommentsWhole) {
    struct Case {
        std::string comment;
        std::string label;
    };
    const Case cases[] = {
        {"", "No Header Comment"},
        {"fifteen chars!!", "fifteen chars!!"},
        {"sixteen chars!!!", "sixteen chars!!... [More]"},
        {"Line one\r\nline two", "Line one... [More]"},
        {"Tab\tthen more text", "Tab... [More]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(OptionsStart::CommentLabel(c.comment), c.label);
    }
}

// Each case has one linked file absent or unnamed and expects OK to show that one message and keep
// the dialog open. Cancel then ends the run, so EditSet returns 0.
TEST_F(OptionsStartTest, OkRefusesMissingLinkedFiles) {
    struct Case {
        const char* name;
        int type;
        int useTreatments;
        std::string response;
        std::string treatment;
        std::string message;
    };
    const std::string missing = folder.File("gone.rsb");
    // The kind and the treatment flag select the check. The treatment cases use the key press
    // kind, which gets by with no response file, so theirs is the one message to appear.
    const Case cases[] = {
        {"response without file", kResponse, 0, "", "",
         "No Response File.\r\nPlease Select a Response File before continuing."},
        // An unknown kind opens as a response curve and is checked as one.
        {"kind 4 as response", 4, 0, "", "",
         "No Response File.\r\nPlease Select a Response File before continuing."},
        {"response file missing", kResponse, 0, folder.File("gone.rsp"), "",
         "Response File\r\n'" + folder.File("gone.rsp") + "'\r\nnot found"},
        {"batch without file", kBatch, 0, "", "", "No Batch Response File stipulated."},
        {"batch file missing", kBatch, 0, missing, "",
         "Batch Response File\r\n'" + missing + "'\r\nnot found."},
        {"treatments without file", kKeyPress, 1, "", "",
         "Use Treatments is selected, but no Treatment file specified."},
        // A missing treatment file that the repair does not resolve.
        {"treatment file missing", kKeyPress, 1, "", folder.File("gone.trt"),
         "Unresolved Treatment File errors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSet(c.type);
        set.m_Set.UseTreatments = c.useTreatments;
        set.m_Set.Response.Path = c.response;
        set.m_Set.Treatment.Path = c.treatment;
        SaveSet();
        host.ExpectDialog(201, [](ScriptedHost::DialogScript& s) {
            s.Click(314);
            s.Click(315);
        });
        host.ExpectMessageBox(c.message, platform::IDOK);
        EXPECT_EQ(EditSet(), 0);
        host.Verify();
    }
}

}  // namespace

/*
 * Runs the settings file error dialogs against a scripted person and real files in a scratch
 * folder. A test prepares the files, fills the dialog's fields through Prepare, and queues the
 * expected dialogs, message boxes and file dialogs on `host` before it calls the modal function,
 * which plays them. Afterwards Verify checks the script, and the test looks at the result path and
 * at what is on disk, mostly by loading the file with its own class.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "filerepair/CParamFileErrorDlg.h"
#include "filerepair/CRecreatePathDlg.h"
#include "filerepair/CResponseFileErrorDlg.h"
#include "filerepair/CSetFileErrorDlg.h"
#include "filerepair/CTreatmentFileErrorDlg.h"
#include "filerepair/tests/RepairTestSupport.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"

namespace {

using namespace repairtest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using D = CRepairDlg;

// The control must exist in the dialog, because the pointer from GetDlgItem is used without a
// check.
bool Enabled(platform::Dialog& d, uint32_t id) {
    return d.GetDlgItem(id)->IsWindowEnabled();
}

// The %s takes the card's folder, one level below the media root, and not the path of the missing
// file.
const char* const kCannotFindCard =
    "Cannot find '%s'\r\n\tInsert Disk/Card before continuing or\r\n\tLocate the file";

// CallerUi is a base, so the tests reach `ui`, `host` and `clock` directly. `folder` must stay
// declared before the two paths, whose initialisers use it. googletest builds a new fixture for
// each TEST_F, but the cases looped over inside one test share the same folder.
struct ErrorDialog : ::testing::Test, CallerUi {
    ScratchFolder folder;
    std::string userDir = folder.File("Users/Anna");
    std::string mediaRoot = folder.File("media/anna");

    // Makes the user's folder along with Settings. The media root is left out, so a path below it
    // stands for a card that is not inserted.
    ErrorDialog() { std::filesystem::create_directories(userDir + "/Settings"); }

    // These fields have to be set before DoModal. As a template it takes a concrete dialog as well
    // as a reference to CSettingsFileErrorDlg, which the table-driven tests pass.
    template <class Dlg>
    void Prepare(Dlg& dlg, const std::string& file) {
        dlg.m_szFile = file;
        dlg.m_szUserDir = userDir;
        dlg.m_szUserName = "Anna";
        dlg.m_szMediaRoot = mediaRoot;
    }
    // Writes a default parameters file to `path` and returns its bytes. The check is an EXPECT
    // because googletest's ASSERT macros cannot be used in a function that returns a value.
    std::string GoodParams(const std::string& path) {
        CParamFile params(host, clock);
        params.path = path;
        params.SetDefaultRecord();
        EXPECT_EQ(params.RecreateFile(), 1);
        return ReadBytes(path);
    }
};

TEST_F(ErrorDialog, AFileOnAnAbsentCardWaitsForTheCardAndRetryTakesIt) {
    const std::string card = mediaRoot + "/FIELD";
    const std::string file = card + "/Settings/Anna.prm";
    CParamFileErrorDlg dlg(ui);
    Prepare(dlg, file);
    // The lambdas capture locals by reference and run while DoModal is active, so whatever they
    // use must outlive that call. The first Retry finds no file and must leave the dialog open;
    // the step after it creates the file, and the second Retry ends the dialog with IDOK.
    host.ExpectDialog(CParamFileErrorDlg::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Parameters File Error: User = Anna");
             EXPECT_EQ(d.GetDlgItemText(D::kIdUserDir), "User Dir:\r\n\t" + userDir);
             EXPECT_EQ(d.GetDlgItemText(D::kIdFileLine), "Parameters File:\r\n" + file);
             EXPECT_EQ(d.GetDlgItemText(D::kIdPrompt),
                       platform::Format(kCannotFindCard, card.c_str()));
             EXPECT_TRUE(Enabled(d, D::kIdRetry));
             // With the card absent, recreating in place is not offered, while creating or
             // locating a file elsewhere is.
             EXPECT_FALSE(Enabled(d, D::kIdRecreate));
             EXPECT_TRUE(Enabled(d, D::kIdCreate));
             EXPECT_TRUE(Enabled(d, D::kIdLocate));
         })
            .Click(D::kIdRetry)
            .Do([&](platform::Dialog& d) {
                EXPECT_FALSE(d.HasEnded()) << "no card yet";
                // The card is inserted, with the file on it.
                std::filesystem::create_directories(card + "/Settings");
                GoodParams(file);
            })
            .Click(D::kIdRetry);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, file);
}

TEST_F(ErrorDialog, ADamagedSettingsFileIsResetToADefaultFileAfterABackup) {
    const std::string file = userDir + "/Settings/Anna.set";
    // The header may be read, but the 100 filler bytes give the file a length that does not fit,
    // which is the error the message box names.
    const std::string damaged = header(1, 0) + le32(0) + le32(0) + std::string(100, 'x');
    WriteBytes(file, damaged);
    CSetFileErrorDlg dlg(ui);
    Prepare(dlg, file);
    // The damage is reported in a message box of its own before the dialog opens. Recreate then
    // needs a Yes, because it replaces an existing file.
    host.ExpectMessageBox("Set File contains Errors:\r\n\tFile Error [Unexpected Size]",
                          platform::MB_OK, IDOK);
    host.ExpectDialog(CSetFileErrorDlg::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Set File Error: User = Anna");
             EXPECT_EQ(d.GetDlgItemText(D::kIdFileLine), "Set File:\r\n" + file);
             EXPECT_EQ(d.GetDlgItemText(D::kIdPrompt),
                       "The specified file contains errors\r\n\tRecreate using defaults.");
             EXPECT_TRUE(Enabled(d, D::kIdRecreate));
             EXPECT_FALSE(Enabled(d, D::kIdRetry));
         }).Click(D::kIdRecreate);
    });
    host.ExpectMessageBox(file + "\r\nReset Set File?", platform::MB_YESNO, IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, file);
    // The size shows that the file was replaced as a whole, and GetDetails below shows that the
    // new content loads.
    EXPECT_EQ(ReadBytes(file).size(), 3012u);
    CSetFile set(host, clock);
    EXPECT_EQ(set.GetDetails(file, 0, 0, 1, 1), 1);
    EXPECT_EQ(ReadBytes(file + ".bak"), damaged) << "the damaged file is kept as a backup";
}

// A recreated or created set links the user's parameters file that goes with
// the settings file, so that the next login finds its parameters; without
// one the set links none, as before.
TEST_F(ErrorDialog, ANewDefaultSetLinksTheParametersBesideIt) {
    struct Case {
        const char* name;
        uint32_t button;
        bool parameters;  // Anna.prm lies beside Anna.set
    };
    const Case cases[] = {
        {"recreate", D::kIdRecreate, true},
        {"recreate without parameters", D::kIdRecreate, false},
        {"create under another name", D::kIdCreate, true},
    };
    // The cases share one folder, so leftovers of the previous one are removed and the settings
    // file is damaged again. Without that, the second case would still find the Anna.prm of the
    // first and link it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = userDir + "/Settings/Anna.set";
        const std::string prm = userDir + "/Settings/Anna.prm";
        const std::string created = userDir + "/Settings/Field.set";
        std::filesystem::remove(prm);
        std::filesystem::remove(created);
        WriteBytes(file, "damaged");
        int32_t paramsId = 0;
        if (c.parameters) {
            GoodParams(prm);
            CParamFile params(host, clock);
            params.path = prm;
            ASSERT_EQ(params.LoadOrDefault(0, 0, 1, 1), 1);
            // The id is read back from the file just written, since the link must carry the id
            // stored there.
            paramsId = params.current.id;
        }
        CSetFileErrorDlg dlg(ui);
        Prepare(dlg, file);
        // Matching by part is enough here: the error detail after this text is not the subject of
        // the test.
        host.ExpectMessageBox("Set File contains Errors:", IDOK,
                              platform::ScriptedHost::Match::Contains);
        host.ExpectDialog(CSetFileErrorDlg::IDD, [&](Script& s) { s.Click(c.button); });
        if (c.button == D::kIdRecreate) {
            host.ExpectMessageBox(file + "\r\nReset Set File?", IDYES);
        } else {
            // The file dialog hands back Field.set. What it was asked for is not looked at here;
            // CreateAndLocateHandBackTheFileChosen does that.
            host.ExpectFileDialog(created, [](const platform::FileDialogRequest&) {});
        }
        EXPECT_EQ(dlg.DoModal(), IDOK);
        host.Verify();
        CSetFile set(host, clock);
        ASSERT_EQ(set.GetDetails(dlg.m_szResultPath, 0, 0, 1, 1), 1);
        // The new set must link Anna.prm even when it is saved as Field.set. Without a parameters
        // file the link must equal a default-constructed one.
        const SetFileLink want = c.parameters ? SetFileLink{0, paramsId, prm} : SetFileLink{};
        EXPECT_EQ(set.m_Set.Params, want);
    }
}

TEST_F(ErrorDialog, NoToTheResetLeavesTheFileAlone) {
    const std::string file = userDir + "/Settings/Anna.set";
    WriteBytes(file, "damaged");
    CSetFileErrorDlg dlg(ui);
    Prepare(dlg, file);
    host.ExpectMessageBox("Set File contains Errors:", IDOK,
                          platform::ScriptedHost::Match::Contains);
    // Answering No returns to the open dialog, so a second click, Cancel, is needed to end it.
    host.ExpectDialog(CSetFileErrorDlg::IDD,
                      [](Script& s) { s.Click(D::kIdRecreate).Click(IDCANCEL); });
    host.ExpectMessageBox(file + "\r\nReset Set File?", IDNO);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    host.Verify();
    EXPECT_EQ(ReadBytes(file), "damaged");
    // A single name in the folder also means that no .bak was made: the backup belongs to the
    // confirmed reset.
    EXPECT_EQ(Names(userDir + "/Settings"), std::vector<std::string>{"Anna.set"});
}

TEST_F(ErrorDialog, ALocatedFileThatFailsToLoadIsReportedAndOkStaysUnresolved) {
    const std::string file = userDir + "/Settings/Anna.prm";
    const std::string bad = folder.Write("bad.prm", "not a parameters file");
    CParamFileErrorDlg dlg(ui);
    Prepare(dlg, file);
    // The file is missing but lies below the user's folder, so the prompt speaks of locating or
    // recreating and not of a card. The failed Locate and the OK after it must both leave the
    // dialog open; otherwise the later clicks would have nothing to act on.
    host.ExpectDialog(CParamFileErrorDlg::IDD, [&](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(D::kIdPrompt),
                       "Cannot find File\r\n\tLocate the file or\r\n\tRecreate using defaults.");
         })
            .Click(D::kIdLocate)
            .Click(IDOK)
            .Click(IDCANCEL);
    });
    host.ExpectFileDialog(bad, [&](const platform::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(r.title, "Locate Parameters file");
        EXPECT_EQ(r.filter, "Parameters Files (*.prm)|*.prm||");
        EXPECT_EQ(r.defaultExt, "prm");
        // The search starts in the user's folder itself, although the missing file belongs in
        // Settings.
        EXPECT_EQ(r.initialFolder, userDir);
        EXPECT_NE(r.flags & platform::OFN_FILEMUSTEXIST, 0u);
    });
    host.ExpectMessageBox("Errors occured loading Parameters File.", platform::MB_OK, IDOK);
    host.ExpectMessageBox("The file error has not been resolved.", platform::MB_OK, IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    host.Verify();
    // A located file that does not load must not become the result, and it must not be altered
    // either.
    EXPECT_EQ(dlg.m_szResultPath, "");
    EXPECT_EQ(ReadBytes(bad), "not a parameters file");
}

TEST_F(ErrorDialog, CreateAndLocateHandBackTheFileChosen) {
    struct Case {
        const char* name;
        uint32_t button;
        bool existing;
    };
    for (const Case& c :
         {Case{"create", D::kIdCreate, false}, Case{"locate", D::kIdLocate, true}}) {
        SCOPED_TRACE(c.name);
        const std::string chosen = folder.File(std::string("chosen_") + c.name);  // no extension
        if (c.existing) {
            // The file exists only with its extension while the person picks the name without it,
            // so Locate has to add .prm before it opens the file. Create has to add it before it
            // writes.
            GoodParams(chosen + ".prm");
        }
        CParamFileErrorDlg dlg(ui);
        Prepare(dlg, userDir + "/Settings/Anna.prm");
        host.ExpectDialog(CParamFileErrorDlg::IDD, [&](Script& s) { s.Click(c.button); });
        host.ExpectFileDialog(chosen, [&](const platform::FileDialogRequest& r) {
            // Create must ask with a save dialog and Locate with an open dialog.
            EXPECT_EQ(r.open, c.existing);
            if (!c.existing) {
                EXPECT_EQ(r.title, "Save Parameters file");
            }
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        host.Verify();
        EXPECT_EQ(dlg.m_szResultPath, chosen + ".prm");
        CParamFile params(host, clock);
        params.path = chosen + ".prm";
        EXPECT_EQ(params.LoadOrDefault(0, 0, 1, 1), 1);
    }
}

TEST_F(ErrorDialog, RecreateOfAMissingFileBelowTheUserFolderMakesItWhereItWas) {
    struct Case {
        const char* name;
        // A factory rather than a dialog, so that each case gets a fresh one of its own class
        // behind the common base.
        std::function<std::unique_ptr<CSettingsFileErrorDlg>()> make;
        const char* file;
        // Hides the differing names of the load functions; 1 means that the file was read.
        std::function<int(const std::string&)> load;
    };
    const Case cases[] = {
        {"parameters", [&] { return std::make_unique<CParamFileErrorDlg>(ui); }, "Anna.prm",
         [&](const std::string& p) {
             CParamFile f(host, clock);
             f.path = p;
             return f.LoadOrDefault(0, 0, 1, 1);
         }},
        {"response", [&] { return std::make_unique<CResponseFileErrorDlg>(ui); }, "Anna.rsp",
         [&](const std::string& p) {
             CResponseFile f(host, clock);
             f.path = p;
             return f.LoadAndCheck(0, 0, 1, 1);
         }},
        {"treatment", [&] { return std::make_unique<CTreatmentFileErrorDlg>(ui); }, "Anna.trt",
         [&](const std::string& p) {
             CTreatmentFile f(host, clock);
             f.path = p;
             return f.LoadOrReport(0, 0, 1, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = userDir + "/Data/" + c.file;  // its folder is missing too
        auto dlg = c.make();
        Prepare(*dlg, file);
        // GetTemplateId is called through the base pointer and has to yield the template of the
        // concrete dialog. No message box is scripted, since there is no existing file to
        // overwrite, and no path dialog, since the file belongs below the user's folder.
        host.ExpectDialog(dlg->GetTemplateId(), [](Script& s) { s.Click(D::kIdRecreate); });
        EXPECT_EQ(dlg->DoModal(), IDOK);
        host.Verify();
        EXPECT_EQ(dlg->m_szResultPath, file);
        EXPECT_EQ(c.load(file), 1);
    }
}

TEST_F(ErrorDialog, AFileOutsideTheUserFolderAsksWhereToRecreateIt) {
    struct Case {
        const char* caption;
        std::function<std::unique_ptr<CSettingsFileErrorDlg>()> make;
        const char* name;
    };
    const Case cases[] = {
        {"Response File: Select Path...",
         [&] { return std::make_unique<CResponseFileErrorDlg>(ui); }, "x.rsp"},
        {"Treatment File: Select Path...",
         [&] { return std::make_unique<CTreatmentFileErrorDlg>(ui); }, "x.trt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The trailing slash matters: the path dialog shows the file's folder with it, and the
        // file name is appended directly.
        const std::string elsewhere = folder.File("Elsewhere/");
        auto dlg = c.make();
        Prepare(*dlg, elsewhere + c.name);
        host.ExpectDialog(dlg->GetTemplateId(), [](Script& s) { s.Click(D::kIdRecreate); });
        // Opens on top of the error dialog after Recreate. OK without another click takes the
        // preselected user path.
        host.ExpectDialog(CRecreatePathDlg::IDD, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                 EXPECT_EQ(d.GetWindowText(), c.caption);
                 EXPECT_EQ(d.GetDlgItemText(CRecreatePathDlg::kIdUserPathText), userDir);
                 EXPECT_EQ(d.GetDlgItemText(CRecreatePathDlg::kIdFilePathText), elsewhere);
             }).Click(IDOK);
        });
        EXPECT_EQ(dlg->DoModal(), IDOK);
        host.Verify();
        // The user's own folder: its settings folder is there, the file beside it.
        EXPECT_EQ(dlg->m_szResultPath, userDir + "/" + c.name);
        EXPECT_TRUE(std::filesystem::exists(userDir + "/" + c.name));
        // Choosing the user's path must not create the folder the file was first expected in.
        EXPECT_FALSE(std::filesystem::exists(elsewhere));
    }
}

TEST_F(ErrorDialog, RecreateOntoAnExistingDamagedFileAsksFirstAndKeepsACopy) {
    const std::string elsewhere = folder.File("Elsewhere/Anna.prm");
    const std::string target = userDir + "/Anna.prm";
    // The damaged file sits at the target and not at the path given to the dialog. So there is no
    // error report at the start, and the file is noticed only when Recreate is about to write
    // there.
    WriteBytes(target, "someone's damaged file");
    CParamFileErrorDlg dlg(ui);
    Prepare(dlg, elsewhere);
    // Two complete rounds: the No to the first reset question leads back to the error dialog,
    // where the second Recreate asks for the path again and then gets a Yes.
    host.ExpectDialog(CParamFileErrorDlg::IDD,
                      [](Script& s) { s.Click(D::kIdRecreate).Click(D::kIdRecreate); });
    host.ExpectDialog(CRecreatePathDlg::IDD, [](Script& s) { s.Click(IDOK); });
    host.ExpectMessageBox(target + "\r\nReset prm File?", platform::MB_YESNO, IDNO);
    host.ExpectDialog(CRecreatePathDlg::IDD, [](Script& s) { s.Click(IDOK); });
    host.ExpectMessageBox(target + "\r\nReset prm File?", platform::MB_YESNO, IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, target);
    EXPECT_EQ(ReadBytes(target + ".bak"), "someone's damaged file");
    CParamFile params(host, clock);
    params.path = target;
    EXPECT_EQ(params.LoadOrDefault(0, 0, 1, 1), 1);
}

TEST_F(ErrorDialog, TheRecreatePathDialogOffersTheUserPathFirst) {
    const char* const captions[] = {"Set File: Select Path...", "Parameters File: Select Path...",
                                    "Response File: Select Path...",
                                    "Treatment File: Select Path..."};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        CRecreatePathDlg dlg(ui);
        // Starting from 0 shows that the dialog itself sets the choice to 1, the user path,
        // whatever the field held before.
        dlg.m_iChoice = 0;
        host.ExpectDialog(CRecreatePathDlg::IDD, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                 EXPECT_EQ(d.GetWindowText(), captions[kind]);
             }).Click(IDOK);
        });
        EXPECT_EQ(dlg.RunModal(kind), IDOK);
        EXPECT_EQ(dlg.m_iChoice, 1);
    }
    CRecreatePathDlg other(ui);
    // Picking the file's own path gives choice 0.
    host.ExpectDialog(CRecreatePathDlg::IDD,
                      [](Script& s) { s.Click(CRecreatePathDlg::kIdFilePath).Click(IDOK); });
    EXPECT_EQ(other.RunModal(1), IDOK);
    EXPECT_EQ(other.m_iChoice, 0);
    CRecreatePathDlg none(ui);
    // Kinds 0 to 3 have a caption, so 4 is the first value out of range. No dialog is scripted for
    // it.
    EXPECT_EQ(none.RunModal(4), IDCANCEL) << "nothing is shown for an unknown kind";
    host.Verify();
}

}  // namespace

/*
 * Runs the repair dialogs for user files and KFL files against a scripted host and a scratch
 * folder. A test brings the folder into some state, sets the dialog's fields with Prepare, queues
 * the boxes and dialogs that should come up, and then runs the dialog modally. The queued lambdas
 * run during that modal call, so whatever they capture by reference must still be alive then.
 * Afterwards the return code, m_szResultPath and the files on disk are compared, since IDOK by
 * itself does not say that a file was obtained.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "filerepair/CFileErrorDlg.h"
#include "filerepair/CUserFileErrorDlg.h"
#include "filerepair/tests/RepairTestSupport.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CUserFile.h"

namespace {

using namespace repairtest;
using platform::IDCANCEL;
using platform::IDOK;
using platform::IDYES;
using D = CRepairDlg;
using U = CUserFileErrorDlg;

bool Enabled(platform::Dialog& d, uint32_t id) {
    return d.GetDlgItem(id)->IsWindowEnabled();
}

struct RepairDialog : ::testing::Test, CallerUi {
    ScratchFolder folder;
    std::string users = folder.File("Users");

    // m_szUserDir is the folder above the user's own, so the user's files lie in Users/Anna. The
    // media root lies inside the scratch folder, which lets a test play a removable medium by
    // making a directory.
    template <class Dlg>
    void Prepare(Dlg& dlg, const std::string& file) {
        dlg.m_szFile = file;
        dlg.m_szUserDir = users;
        dlg.m_szUserName = "Anna";
        dlg.m_szMediaRoot = folder.File("media/anna");
    }
    CUserFile Loaded(const std::string& path) {
        CUserFile user;
        EXPECT_EQ(user.Load(path, 1), 1) << path;
        return user;
    }
};

TEST_F(RepairDialog, ADamagedUserFileIsOverwrittenWithANewUserAfterACopyIsKept) {
    std::filesystem::create_directories(users + "/Anna");
    const std::string file = users + "/Anna/Anna.usr";
    // Five bytes after the header are too few for a user file, which leads to the size error
    // expected below.
    WriteBytes(file, header(1, 1) + "short");
    U dlg(ui);
    Prepare(dlg, file);
    host.ExpectMessageBox("User File Contains Errors:\r\n\tFile Error [Unexpected Size]",
                          platform::MB_OK, IDOK);
    host.ExpectDialog(U::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "User File Error: User = Anna");
             EXPECT_EQ(d.GetDlgItemText(D::kIdFileLine), "User File:\r\n" + file);
             EXPECT_EQ(d.GetDlgItemText(D::kIdPrompt),
                       "The specified file contains errors\r\n\tRecreate using defaults.");
             EXPECT_EQ(d.GetDlgItemText(U::kIdStatus), "Select Option ...");
             EXPECT_FALSE(Enabled(d, D::kIdCreate)) << "the file exists";
             EXPECT_TRUE(Enabled(d, D::kIdRecreate));
             EXPECT_TRUE(Enabled(d, D::kIdLocate));
             EXPECT_FALSE(Enabled(d, D::kIdRetry));
         }).Click(D::kIdRecreate);
    });
    host.ExpectMessageBox("Overwrite\r\n" + file, platform::MB_YESNO, IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, file);
    const CUserFile user = Loaded(file);
    EXPECT_EQ(user.m_Block1.UserName, "Anna");
    EXPECT_NE(user.m_Block1.UserId, 0);
    EXPECT_EQ(user.m_Block1.AnalyserPort, 1);
    EXPECT_EQ(user.m_Block1.AddOnPort, 2);
    // The backup holds the damaged bytes, so they can still be had after the overwrite.
    EXPECT_EQ(ReadBytes(file + ".bak"), header(1, 1) + "short");
}

TEST_F(RepairDialog, AMissingUserFolderIsRecreatedWithItsSettingsAndTabrixFolders) {
    const std::string file = users + "/Anna/Anna.usr";
    U dlg(ui);
    Prepare(dlg, file);
    host.ExpectDialog(U::IDD, [&](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_TRUE(Enabled(d, D::kIdCreate));
             EXPECT_TRUE(Enabled(d, D::kIdRecreate));
         }).Click(D::kIdRecreate);
    });
    // A missing file brings up no error box before the dialog. The question comes after the click
    // on Recreate, and one Yes covers both the file and its folders.
    host.ExpectMessageBox("The User File:\r\n'" + file +
                              "'\r\nwas not found.\r\n\tDo you wish to recreate it and the "
                              "necessary directories?",
                          platform::MB_YESNO | platform::MB_ICONQUESTION, IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, file);
    EXPECT_EQ(Names(users + "/Anna"),
              (std::vector<std::string>{"Anna.usr", "Settings", "Tabrixs"}));
    EXPECT_EQ(Loaded(file).m_SetFile, users + "/Anna/Settings/Anna.set");
}

TEST_F(RepairDialog, AUserFileThatLoadsIsKeptByRecreate) {
    std::filesystem::create_directories(users + "/Anna");
    const std::string file = users + "/Anna/Anna.usr";
    CUserFile user(host, clock);
    user.SetDefaultUserDetails();
    user.m_Block1.UserName = "Anna";
    user.m_Block1.Email = "anna@example.org";
    ASSERT_EQ(user.DoSave(file), 1);
    const std::string bytes = ReadBytes(file);
    U dlg(ui);
    Prepare(dlg, file);
    // No overwrite question is queued: a file that loads is accepted as it is, although the button
    // clicked is Recreate.
    host.ExpectDialog(U::IDD, [](Script& s) { s.Click(D::kIdRecreate); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, file);
    EXPECT_EQ(ReadBytes(file), bytes) << "the user's own values stay";
}

TEST_F(RepairDialog, RetrySaysWhetherTheMediumIsThere) {
    // The card folder lies under m_szMediaRoot and does not exist yet, so the dialog opens with
    // Retry on and Recreate off.
    const std::string card = folder.File("media/anna/FIELD");
    const std::string file = card + "/Anna/Anna.usr";
    U dlg(ui);
    Prepare(dlg, file);
    host.ExpectDialog(U::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_TRUE(Enabled(d, D::kIdRetry));
             EXPECT_FALSE(Enabled(d, D::kIdRecreate));
         })
            .Click(D::kIdRetry)
            .Do([&](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(U::kIdStatus), "Drive not present");
                // Making the folder between two Retry clicks plays the insertion of the medium.
                // The dialog stays open through both; the second click finds the folder and swaps
                // the state of the two buttons.
                std::filesystem::create_directories(card);
            })
            .Click(D::kIdRetry)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(U::kIdStatus), "Drive is present");
                EXPECT_TRUE(Enabled(d, D::kIdRecreate));
                EXPECT_FALSE(Enabled(d, D::kIdRetry));
            })
            .Click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    host.Verify();
}

TEST_F(RepairDialog, CreateMakesANewUserUnderTheNameGiven) {
    std::filesystem::create_directories(users + "/Anna");
    const std::string file = users + "/Anna/Anna.usr";
    const std::string chosen = users + "/Anna/Anna2.usr";
    U dlg(ui);
    Prepare(dlg, file);
    host.ExpectDialog(U::IDD, [](Script& s) { s.Click(D::kIdCreate); });
    // The save dialog starts from m_szFile: Users/Anna/Anna.usr is split into its folder, with a
    // trailing slash, and its name. The answer Anna2.usr changes only the path; the user name in
    // the new file is still Anna.
    host.ExpectFileDialog(chosen, [&](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Enter User file");
        EXPECT_EQ(r.fileName, "Anna.usr");
        EXPECT_EQ(r.initialFolder, users + "/Anna/");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, chosen);
    EXPECT_EQ(Loaded(chosen).m_Block1.UserName, "Anna");
}

struct AddOnDialog : RepairDialog {
    std::string settings = users + "/Anna/Settings";
    AddOnDialog() { std::filesystem::create_directories(settings); }
    // DoSave takes no argument here, so the path field has to be set before it is called.
    std::string GoodKfl(const std::string& path) {
        CKflFile kfl(host, clock);
        kfl.path = path;
        EXPECT_EQ(kfl.DoSave(), 1);
        return path;
    }
};

TEST_F(AddOnDialog, OkWithNothingDoneNamesNoFileAndOkOnAFileThatLoadsTakesIt) {
    const std::string file = settings + "/Anna.kfl";
    CFileErrorDlg dlg(ui);
    Prepare(dlg, file);
    host.ExpectDialog(CFileErrorDlg::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "KFL File Error: Username = Anna");
             EXPECT_EQ(d.GetDlgItemText(D::kIdFileLine), "KFL File:\r\n\t'" + file + "'");
         }).Click(IDOK);
    });
    EXPECT_EQ(dlg.RunModal(kFileTypeModule), IDOK);
    // IDOK with an empty path means the dialog was closed without a usable file, so a caller has
    // to look at m_szResultPath as well.
    EXPECT_EQ(dlg.m_szResultPath, "");

    GoodKfl(file);
    CFileErrorDlg again(ui);
    Prepare(again, file);
    host.ExpectDialog(CFileErrorDlg::IDD, [](Script& s) { s.Click(IDOK); });
    EXPECT_EQ(again.RunModal(kFileTypeModule), IDOK);
    EXPECT_EQ(again.m_szResultPath, file);
    // Neither Prepare nor a queued dialog is needed, as this file type gives IDCANCEL without one
    // being shown.
    CFileErrorDlg other(ui);
    EXPECT_EQ(other.RunModal(kFileTypeParameters), IDCANCEL) << "only the add-on module's file";
    host.Verify();
}

TEST_F(AddOnDialog, LocateOfAnotherNameAsksAndTakesTheFileAsItIs) {
    const std::string other = GoodKfl(settings + "/Other.kfl");
    const std::string bytes = ReadBytes(other);
    CFileErrorDlg dlg(ui);
    Prepare(dlg, settings + "/Anna.kfl");
    host.ExpectDialog(CFileErrorDlg::IDD, [](Script& s) { s.Click(D::kIdLocate); });
    host.ExpectFileDialog(other, [&](const platform::FileDialogRequest& r) {
        EXPECT_EQ(r.title, "Locate KFL file");
        EXPECT_EQ(r.filter, "KFL Files (*.kfl)|*.kfl||");
        EXPECT_EQ(r.initialFolder, settings) << "the user's settings folder";
        EXPECT_EQ(r.fileName, "Anna.kfl");
    });
    // Other.kfl differs from the Anna.kfl asked for, which triggers the question; Yes makes
    // Other.kfl itself the result, under its own name.
    host.ExpectMessageBox("'Located' file name differs from original.\r\nContinue?",
                          platform::MB_YESNO, IDYES);
    EXPECT_EQ(dlg.RunModal(kFileTypeModule), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, other);
    EXPECT_EQ(ReadBytes(other), bytes);
}

TEST_F(AddOnDialog, CreateMakesADefaultFile) {
    const std::string file = settings + "/Anna.kfl";
    CFileErrorDlg dlg(ui);
    Prepare(dlg, file);
    // In this dialog Recreate asks for a place to save, while in the user file dialog it writes to
    // m_szFile without a file dialog.
    host.ExpectDialog(CFileErrorDlg::IDD, [](Script& s) { s.Click(D::kIdRecreate); });
    host.ExpectFileDialog(
        file, [](const platform::FileDialogRequest& r) { EXPECT_EQ(r.title, "Save KFL file"); });
    EXPECT_EQ(dlg.RunModal(kFileTypeModule), IDOK);
    host.Verify();
    EXPECT_EQ(dlg.m_szResultPath, file);
    CKflFile kfl(host, clock);
    kfl.path = file;
    EXPECT_EQ(kfl.LoadOrDefault(0, 0, 1, 1), 1);
}

}  // namespace

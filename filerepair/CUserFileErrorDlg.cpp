/*
 * Runs the repair dialog for the user file: create, locate, recreate or retry. LoadFile tests a
 * file and SaveNewUser writes one, and a route that succeeds ends in EndWith with the path.
 * OnRecreate splits into an existing bad file, backed up before it is overwritten, and a missing
 * one, whose folders may have to be made first. Both branches then meet in Analyse, which checks
 * the result before the dialog closes. The flags for location, name and file decide which buttons
 * are enabled.
 */
#include "filerepair/CUserFileErrorDlg.h"

#include "filerepair/CUpgradeFiles.h"
#include "filerepair/LoadStatus.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "resources/SorvikStrings.h"
#include "resources/dialogs/SorvikDialogs.h"

const CRepairDlg::FileDialogTexts CUserFileErrorDlg::kFiles{"User Files (*.usr)|*.usr||", "usr",
                                                            "Enter User file", "Locate User file"};

CUserFileErrorDlg::CUserFileErrorDlg(platform::Ui& ui)
    : CRepairDlg(res::dialogs::UserFileError(), ui) {}

std::string CUserFileErrorDlg::FileLine() const {
    if (m_szFile.empty()) {
        return Str(res::sorvik::kNoFileName);
    }
    return platform::Format(Str(res::sorvik::kUserFileLine).c_str(), m_szFile.c_str());
}

int CUserFileErrorDlg::LoadFile(const std::string& path) {
    CUserFile user;
    return LoadStatus(user.Load(path, 1), user.m_Status);
}

// Sets the prompt only on a failure; after a good load m_szPrompt keeps its earlier text.
int CUserFileErrorDlg::CheckFile(const std::string& path) {
    const int status = LoadFile(path);
    if (status != kStatusOk) {
        m_szPrompt = ErrorsText("User File Contains Errors:\r\n\t", status, path);
        Box(m_szPrompt);
    }
    return status;
}

// Retry and Recreate exclude each other, as one needs the location absent and the other present.
// With location 1, name 1 and file 0, for example, Recreate, Create and Locate are enabled and
// Retry is not.
void CUserFileErrorDlg::SetButtons() {
    GetDlgItem(kIdRetry)->EnableWindow(m_bLocationPresent == 0);
    GetDlgItem(kIdRecreate)->EnableWindow(m_bLocationPresent == 1 && m_bHasName == 1);
    GetDlgItem(kIdCreate)->EnableWindow(m_bFileExists == 0);
    GetDlgItem(kIdLocate)->EnableWindow(true);
}

void CUserFileErrorDlg::SetStatus(const std::string& text) {
    SetDlgItemText(kIdStatus, text);
}

bool CUserFileErrorDlg::OnInitDialog() {
    // Cleared so that a path left by an earlier run is not taken for the result of this one.
    m_szResultPath.clear();
    m_szChosenPath.clear();
    SetWindowText(platform::Format(Str(res::sorvik::kUserCaption).c_str(), m_szUserName.c_str()));
    platform::Dialog::OnInitDialog();
    Refresh();
    SetStatus(Str(res::sorvik::kSelectOption));
    return true;
}

int CUserFileErrorDlg::SaveNewUser(const std::string& path) {
    CUserFile user(Host(), Clock());
    // A new user: a new identifier, the ports, the e-mail placeholder and the
    // settings files beside the user file.
    user.SetDefaultUserDetails();
    if (user.SetNewUserDefaults(path) != 1) {
        return 0;
    }
    // Set after both default steps, so neither can replace the name, and before DoSave, so that it
    // reaches the file.
    user.m_Block1.UserName = m_szUserName;
    return user.DoSave(path) != 0 ? 1 : 0;
}

void CUserFileErrorDlg::OnCreateFile() {
    std::string chosen;
    if (!ChooseFile(true, kFiles, m_szFolder, CFileHelper::GetNameFromPath(m_szFile), chosen)) {
        return;
    }
    // The new file is not loaded again here; the result of SaveNewUser is enough, whereas
    // OnRecreate goes through Analyse.
    if (SaveNewUser(chosen) == 1) {
        EndWith(chosen);
        return;
    }
    SetStatus("Failed to create file");
}

void CUserFileErrorDlg::OnLocate() {
    std::string chosen;
    if (!ChooseFile(false, kFiles, m_szFolder, CFileHelper::GetNameFromPath(m_szFile), chosen)) {
        return;
    }
    // A chosen name with no file behind it changes nothing: the dialog and its prompt stay as they
    // were.
    if (CFileHelper::FileExists(chosen, 0) == 0) {
        return;
    }
    if (LoadFile(chosen) == kStatusOk) {
        EndWith(chosen);
        return;
    }
    SetPrompt("Error Loading selected file");
}

// Once a step fails, made stays false and the short-circuit skips the folders that remain. One
// message covers all the steps and names the top folder, even when a subfolder was the one that
// failed.
bool CUserFileErrorDlg::MakeUserFolders(const std::string& folder) {
    bool made = CFileHelper::CreateFolderTree(folder) == 1;
    for (uint32_t sub : {res::sorvik::kSettingsFolder, res::sorvik::kTabrixFolder}) {
        const std::string path = CFileHelper::JoinPath(folder, Str(sub));
        made =
            made && (platform::DirectoryExists(path) || CFileHelper::CreateFolderTree(path) == 1);
    }
    if (!made) {
        Box(platform::Format("Failed to create the directory %s.", folder.c_str()));
    }
    return made;
}

void CUserFileErrorDlg::OnRecreate() {
    if (m_bLocationPresent == 0 || m_bHasName == 0) {
        return;
    }
    bool recreated = false;
    const bool exists = CFileHelper::FileExists(m_szFile, 0) == 1;
    // The 0 is a filler for a missing file; status counts only together with exists.
    const int status = exists ? LoadFile(m_szFile) : 0;
    if (exists && status == kStatusOk) {
        // A user file that loads holds the user's own values: it is kept.
        EndWith(m_szFile);
        return;
    }
    if (exists) {
        // Each step depends on the one before: without a backup nothing is erased, and without the
        // erase nothing is saved. A No or a failure leaves recreated false and leads to the prompt
        // below.
        if (Box(platform::Format("Overwrite\r\n%s", m_szFile.c_str()), platform::MB_YESNO) ==
            platform::IDYES) {
            std::string backup;
            std::string failure;
            if (!CUpgradeFiles().BackUp(m_szFile, backup, failure)) {
                Box(failure, platform::MB_OK | platform::MB_ICONEXCLAMATION);
            } else if (CFileHelper(Host()).MakeFile(m_szFile, 1) == 1) {
                recreated = SaveNewUser(m_szFile) == 1;
            }
        }
    } else {
        const std::string folder =
            CFileHelper::StripTrailingBackslash(CFileHelper::GetFolderFromPath(m_szFile, 0));
        const bool folderExists = CFileHelper::FileExists(folder, 1) == 1;
        const char* question =
            folderExists
                ? "The User File:\r\n'%s'\r\nwas not found.\r\n\tDo you wish to recreate it?"
                : "The User File:\r\n'%s'\r\nwas not found.\r\n\tDo you wish to recreate it and "
                  "the necessary directories?";
        // The order of the conditions matters: folders are made only after a Yes and only when
        // missing, and a failed MakeUserFolders keeps SaveNewUser from running.
        if (Box(platform::Format(question, m_szFile.c_str()),
                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES &&
            (folderExists || MakeUserFolders(folder))) {
            recreated = SaveNewUser(m_szFile) == 1;
        }
    }
    if (!recreated) {
        SetPrompt("Failed to recreate User File");
        return;
    }
    // A save that reported success is still checked. The dialog ends only if m_iLoadStatus is
    // kStatusOk after Analyse; otherwise it stays open.
    Analyse(m_szFile);
    if (m_iLoadStatus == kStatusOk) {
        EndWith(m_szFile);
    }
}

void CUserFileErrorDlg::OnRetry() {
    // Taken before RetryEnded, which can change the location flag. A flag of 0 before and 1 after
    // reports the drive as present, and 0 both times as not present. If the location was there
    // already or the file has no name, the status text is left alone.
    const bool tried = m_bLocationPresent == 0 && m_bHasName == 1;
    if (RetryEnded()) {
        return;
    }
    if (tried) {
        SetStatus(Str(m_bLocationPresent == 1 ? res::sorvik::kDrivePresent
                                              : res::sorvik::kDriveNotPresent));
    }
    SetTexts();
    SetButtons();
}

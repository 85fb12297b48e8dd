/*
 * Runs the repair dialog for one settings file, taking what differs between kinds from virtual
 * methods and a KindTexts table. Locate, Create and Recreate finish through EndWith, with a path
 * that has just loaded or has just been written; a cancel or a failure returns without it.
 * Recreate is the longest route: choose a target, ask, back up, erase, write defaults. State held
 * in the base, such as m_szFile, m_szFolder and m_iLoadStatus, decides which of these steps run.
 */
#include "filerepair/CSettingsFileErrorDlg.h"

#include "filerepair/CRecreatePathDlg.h"
#include "filerepair/CUpgradeFiles.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "resources/SorvikStrings.h"

namespace {

// The size test has to come first: for a text shorter than end the subtraction would wrap round,
// and compare would throw for a position past the end.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Keeps a reference to texts, not a copy, so the table must outlive the dialog; the derived
// classes pass namespace-level constants.
CSettingsFileErrorDlg::CSettingsFileErrorDlg(const platform::DialogTemplate& tmpl, platform::Ui& ui,
                                             const KindTexts& texts)
    : CRepairDlg(tmpl, ui), m_texts(texts) {}

std::string CSettingsFileErrorDlg::Caption() const {
    return Template().caption;
}

std::string CSettingsFileErrorDlg::FileLine() const {
    if (m_szFile.empty()) {
        return Str(res::sorvik::kNoFileName);
    }
    return platform::Format(Str(m_texts.fileLineId).c_str(), m_szFile.c_str());
}

int CSettingsFileErrorDlg::CheckFile(const std::string& path) {
    const int status = LoadFile(path);
    if (status == kStatusOk) {
        m_szPrompt = m_texts.loadedPrompt;
    } else {
        m_szPrompt = ErrorsText(m_texts.errorsPrompt, status, path);
        Box(m_szPrompt);
    }
    return status;
}

bool CSettingsFileErrorDlg::OnInitDialog() {
    SetWindowText(Caption());
    platform::Dialog::OnInitDialog();
    Refresh();
    return true;
}

void CSettingsFileErrorDlg::OnRetry() {
    if (RetryEnded()) {
        return;
    }
    SetTexts();
    SetButtons();
}

void CSettingsFileErrorDlg::OnLocate() {
    std::string chosen;
    if (!ChooseFile(false, m_texts.files, m_szUserDir, {}, chosen)) {
        return;
    }
    // Uses LoadFile and not CheckFile, so a bad choice gets one fixed message instead of the list
    // of errors.
    if (LoadFile(chosen) == kStatusOk) {
        EndWith(chosen);
        return;
    }
    Box(Str(m_texts.loadFailedId));
    Refresh();
}

void CSettingsFileErrorDlg::OnCreateFile() {
    std::string chosen;
    if (!ChooseFile(true, m_texts.files, m_szUserDir, {}, chosen)) {
        return;
    }
    if (CreateDefaultFile(chosen) == 1) {
        EndWith(chosen);
        return;
    }
    Box(Str(m_texts.createFailedId));
    Refresh();
}

bool CSettingsFileErrorDlg::ChooseRecreateTarget(std::string& target) {
    // With m_szUserDir "/u/ann", an m_szFolder of "/u/ann/old" is found at 0 and no question is
    // asked. "/media/x" gives npos, so the person chooses, and choice 0 keeps the old path.
    bool ownPath = true;
    // A file below the user's folder is made again where it was.
    if (m_szFolder.find(m_szUserDir) != 0) {
        CRecreatePathDlg where(*GetUi());
        where.m_szUserPath = m_szUserDir;
        where.m_szFilePath = m_szFolder;
        if (where.RunModal(m_texts.recreateKind) != platform::IDOK) {
            return false;
        }
        ownPath = where.m_iChoice == 0;
    }
    const std::string settings = "/" + Str(res::sorvik::kSettingsFolder);
    std::string folder = m_szFolder;
    // A user folder that already ends in the settings folder's name does not get a second one
    // below it.
    if (!ownPath) {
        folder = EndsWith(CFileHelper::StripTrailingBackslash(m_szUserDir), settings)
                     ? m_szUserDir
                     : CFileHelper::JoinPath(m_szUserDir, Str(res::sorvik::kSettingsFolder));
    }
    folder = CFileHelper::StripTrailingBackslash(folder);
    // An empty folder skips this step, and a folder that exists is left as it is.
    if (!folder.empty() && !platform::DirectoryExists(folder) &&
        CFileHelper::CreateFolderTree(folder) == 0) {
        SetPrompt(platform::Format("%s\r\n\tUnable to create path.", folder.c_str()));
        return false;
    }
    // The user's choice puts the file into the user's folder itself.
    target = ownPath ? m_szFile
                     : CFileHelper::JoinPath(m_szUserDir, CFileHelper::GetNameFromPath(m_szFile));
    return true;
}

void CSettingsFileErrorDlg::OnRecreate() {
    if (m_bLocationPresent == 0) {
        return;
    }
    std::string target = m_szFile;
    int status = m_iLoadStatus;
    // With the folder missing, m_iLoadStatus says nothing about the chosen target. A file already
    // there is therefore loaded first, and a good one is taken as it is instead of being reset.
    if (m_bFolderExists == 0) {
        if (!ChooseRecreateTarget(target)) {
            return;
        }
        if (CFileHelper::FileExists(target, 0) == 1) {
            status = LoadFile(target);
            if (status == kStatusOk) {
                EndWith(target);
                return;
            }
        }
    }
    // Reached with kStatusOk when the file in question is good, so there is nothing to recreate.
    if (status == kStatusOk) {
        return;
    }
    // A file that is there is reset only when the person agrees, and only
    // after a copy of it was kept.
    if (CFileHelper::FileExists(target, 0) == 1) {
        const std::string question = platform::Format(m_texts.resetQuestion, target.c_str());
        if (Box(question, platform::MB_YESNO) != platform::IDYES) {
            return;
        }
        std::string backup;
        std::string failure;
        if (!CUpgradeFiles().BackUp(target, backup, failure)) {
            SetPrompt(failure);
            return;
        }
        // From here on a failure leaves the backup beside the target, so the old content can still
        // be found.
        if (CFileHelper(Host()).MakeFile(target, 1) == 0) {
            SetPrompt(m_texts.eraseFailed);
            return;
        }
    }
    const std::string failed = RecreateDefaultFile(target);
    if (!failed.empty()) {
        SetPrompt(failed);
        return;
    }
    EndWith(target);
}

/*
 * Runs one modal session around a module settings file that failed to load. RunModal sets the type
 * name and extension, which the later texts and file dialogs are built from, so it has to come
 * before anything else. Create and Locate each ask for a path, try it, and on success end the
 * dialog through EndWith; on failure they show a message and call Refresh, which analyses m_szFile
 * again and leaves the dialog open. Loading and saving go through a CKflFile made for that one
 * attempt.
 */
#include "filerepair/CFileErrorDlg.h"

#include "filerepair/LoadStatus.h"
#include "lib/settings/CKflFile.h"
#include "platform/core/Text.h"
#include "resources/SorvikStrings.h"
#include "resources/dialogs/SorvikDialogs.h"

CFileErrorDlg::CFileErrorDlg(platform::Ui& ui) : CRepairDlg(res::dialogs::AddOnFileError(), ui) {}

int CFileErrorDlg::RunModal(int fileType) {
    if (fileType != kFileTypeModule) {
        return platform::IDCANCEL;
    }
    m_szType = "KFL";
    m_szExtension = "kfl";
    return DoModal();
}

std::string CFileErrorDlg::FileLine() const {
    if (m_szFile.empty()) {
        return Str(res::sorvik::kNoFileName);
    }
    return platform::Format("%s File:\r\n\t'%s'", m_szType.c_str(), m_szFile.c_str());
}

// LoadStatus merges the loader's return value and the object's status into one code, which callers
// compare with kStatusOk.
int CFileErrorDlg::LoadFile(const std::string& path) {
    CKflFile kfl(Host(), Clock());
    kfl.path = path;
    return LoadStatus(kfl.LoadOrDefault(0, 0, 1, 1), kfl.status);
}

bool CFileErrorDlg::OnInitDialog() {
    SetWindowText(
        platform::Format("%s File Error: Username = %s", m_szType.c_str(), m_szUserName.c_str()));
    // The base class is initialised first, since Refresh then writes to the dialog's controls and
    // enables its buttons.
    platform::Dialog::OnInitDialog();
    Refresh();
    return true;
}

CRepairDlg::FileDialogTexts CFileErrorDlg::Files() const {
    // The initialisers follow the field order filter, extension, save title, open title. With
    // "KFL" and "kfl" the filter becomes "KFL Files (*.kfl)|*.kfl||".
    return {platform::Format("%s Files (*.%s)|*.%s||", m_szType.c_str(), m_szExtension.c_str(),
                             m_szExtension.c_str()),
            m_szExtension, platform::Format("Save %s file", m_szType.c_str()),
            platform::Format("Locate %s file", m_szType.c_str())};
}

std::string CFileErrorDlg::InitialFolder() const {
    if (CFileHelper::FileExists(m_szUserDir, 1) == 0) {
        return {};
    }
    const std::string user = CFileHelper::JoinPath(m_szUserDir, m_szUserName);
    // Falls back one level at a time: without a user name or a folder of that name the search
    // starts in m_szUserDir, and without a settings folder below it, in the user's own folder.
    if (m_szUserName.empty() || CFileHelper::FileExists(user, 1) == 0) {
        return m_szUserDir;
    }
    const std::string settings = CFileHelper::JoinPath(user, Str(res::sorvik::kSettingsFolder));
    return CFileHelper::FileExists(settings, 1) == 1 ? settings : user;
}

void CFileErrorDlg::OnCreateFile() {
    std::string chosen;
    if (!ChooseFile(true, Files(), InitialFolder(), CFileHelper::GetNameFromPath(m_szFile),
                    chosen)) {
        return;
    }
    const std::string failed = platform::Format("Failed to create %s file", m_szType.c_str());
    CKflFile kfl(Host(), Clock());
    kfl.path = chosen;
    // Only a path that already exists goes through RecreateFile, and DoSave is not tried when that
    // fails; a new path goes straight to DoSave.
    if (CFileHelper::FileExists(chosen, 0) == 1 && kfl.RecreateFile() == 0) {
        Box("Errors creating file");
        Box(failed);
        Refresh();
        return;
    }
    if (kfl.DoSave() == 1) {
        EndWith(chosen);
        return;
    }
    Box(failed);
    Refresh();
}

void CFileErrorDlg::OnLocate() {
    std::string chosen;
    if (!ChooseFile(false, Files(), InitialFolder(), CFileHelper::GetNameFromPath(m_szFile),
                    chosen)) {
        return;
    }
    // Only the names are compared, without regard to case, so the same name in another folder
    // raises no question. With no original name there is nothing to compare.
    if (!m_szFile.empty() && !platform::EqualsNoCase(CFileHelper::GetNameFromPath(chosen),
                                                     CFileHelper::GetNameFromPath(m_szFile))) {
        if (Box("'Located' file name differs from original.\r\nContinue?", platform::MB_YESNO) !=
            platform::IDYES) {
            return;
        }
    }
    const int status = LoadFile(chosen);
    if (status == kStatusOk) {
        EndWith(chosen);
        return;
    }
    Box(ErrorsText(platform::Format("%s File contains Errors:\r\n\t", m_szType.c_str()), status,
                   chosen));
    Refresh();
}

void CFileErrorDlg::OnOK() {
    // Nothing was located or created: the file is taken only when it loads
    // by now, so that a plain OK never passes for a repair.
    Analyse(m_szFile);
    if (m_iLoadStatus == kStatusOk) {
        m_szResultPath = m_szFile;
    }
    EndDialog(platform::IDOK);
}

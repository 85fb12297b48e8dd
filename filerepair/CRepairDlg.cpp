/*
 * Turns a path into a set of flags and derives the dialog's texts and buttons from them. Analyse
 * fills the flags, SetTexts and SetButtons read them, and Refresh runs the three in that order for
 * m_szFile. The flags describe the last path analysed, which in OnOK may be the result path
 * instead. A derived dialog supplies the loading and the ways out, and ends with the path to use
 * in m_szResultPath.
 */
#include "filerepair/CRepairDlg.h"

#include "filerepair/RemovableMedia.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/Ui.h"
#include "resources/SorvikStrings.h"

using res::sorvik::kCannotFindDrive;
using res::sorvik::kCannotFindFile;
using res::sorvik::kFileHasErrors;

CRepairDlg::CRepairDlg(const platform::DialogTemplate& tmpl, platform::Ui& ui)
    : platform::Dialog(tmpl, ui),
      m_szMediaRoot(media::DefaultMediaRoot()),
      m_strings(res::SorvikStringTable()) {
    // The handlers call virtual methods, so a click reaches the override of the derived dialog.
    OnCommand(kIdRecreate, platform::BN_CLICKED, [this] { OnRecreate(); });
    OnCommand(kIdCreate, platform::BN_CLICKED, [this] { OnCreateFile(); });
    OnCommand(kIdLocate, platform::BN_CLICKED, [this] { OnLocate(); });
    OnCommand(kIdRetry, platform::BN_CLICKED, [this] { OnRetry(); });
}

platform::Host& CRepairDlg::Host() const {
    return GetUi()->GetHost();
}

const platform::Clock& CRepairDlg::Clock() const {
    return GetUi()->Loop().GetClock();
}

const std::string& CRepairDlg::Str(uint32_t id) const {
    return m_strings.Get(id);
}

int CRepairDlg::Box(const std::string& text, unsigned type) {
    return MessageBox(text, {}, type);
}

// The second line is added only when GetUnloadableText has something to say about the path.
std::string CRepairDlg::ErrorsText(const std::string& prompt, int status, const std::string& path) {
    const std::string named = CFileHelper::GetUnloadableText(path, status);
    return prompt + CFileHelper::GetStatusText(status) + (named.empty() ? "" : "\r\n" + named);
}

void CRepairDlg::DoDataExchange(platform::DataExchange& dx) {
    // The user folder line is optional in a dialog's template; the file line and the prompt are
    // not.
    if (GetDlgItem(kIdUserDir) != nullptr) {
        platform::DDX_Text(dx, kIdUserDir, m_szUserDirText);
    }
    platform::DDX_Text(dx, kIdFileLine, m_szFileText);
    platform::DDX_Text(dx, kIdPrompt, m_szPrompt);
}

// Everything is reset first, so nothing of an earlier path remains. A load status of 0 means that
// no load was tried, which is the case for an empty path or a missing file. The folder is filled
// in only for a missing file, and the drive only when that folder was not found either.
void CRepairDlg::Analyse(const std::string& path) {
    m_bHasName = 0;
    m_bFileExists = 0;
    m_bFolderExists = 0;
    m_bLocationPresent = 0;
    m_iLoadStatus = 0;
    m_szDrive.clear();
    m_szFolder.clear();
    if (path.empty()) {
        return;
    }
    m_bHasName = 1;
    m_bFileExists = CFileHelper::FileExists(path, 0);
    if (m_bFileExists == 1) {
        m_bFolderExists = 1;
        m_bLocationPresent = 1;
        m_iLoadStatus = CheckFile(path);
        return;
    }
    // A folder named with its trailing separator is never found as a file,
    // so for a missing file the medium decides whether its place is there.
    m_szFolder = CFileHelper::GetFolderFromPath(path, 1);
    m_bFolderExists = CFileHelper::FileExists(m_szFolder, 0);
    if (m_bFolderExists == 1) {
        m_bLocationPresent = 1;
        return;
    }
    m_szDrive = media::GetDriveOfPath(path, m_szMediaRoot);
    m_bLocationPresent = media::IsDrivePresent(m_szDrive) ? 1 : 0;
}

void CRepairDlg::SetTexts() {
    m_szUserDirText = platform::Format(Str(res::sorvik::kUserDir).c_str(), m_szUserDir.c_str());
    m_szFileText = FileLine();
    // The missing medium is tested first, because the file is then missing too and the plainer
    // prompt would hide the cause.
    if (m_bLocationPresent == 0) {
        m_szPrompt = platform::Format(Str(kCannotFindDrive).c_str(), m_szDrive.c_str());
    } else if (m_bFileExists == 1) {
        m_szPrompt = Str(kFileHasErrors);
    } else {
        m_szPrompt = Str(kCannotFindFile);
    }
    UpdateData(false);
}

// Recreate needs a name and a reachable place, Retry a name whose place is missing, so the two are
// not enabled together. Without a name only Create and Locate remain. The template must contain
// all four buttons.
void CRepairDlg::SetButtons() {
    const bool named = m_bHasName == 1;
    const bool present = m_bLocationPresent == 1;
    GetDlgItem(kIdCreate)->EnableWindow(true);
    GetDlgItem(kIdLocate)->EnableWindow(true);
    GetDlgItem(kIdRecreate)->EnableWindow(named && present);
    GetDlgItem(kIdRetry)->EnableWindow(named && !present);
}

void CRepairDlg::Refresh() {
    Analyse(m_szFile);
    SetTexts();
    SetButtons();
}

void CRepairDlg::SetPrompt(const std::string& text) {
    // The member is kept in step with the control, so that a later UpdateData(false) does not
    // bring back the previous prompt.
    m_szPrompt = text;
    SetDlgItemText(kIdPrompt, text);
}

void CRepairDlg::EndWith(const std::string& path) {
    m_szResultPath = path;
    EndDialog(platform::IDOK);
}

bool CRepairDlg::ChooseFile(bool save, const FileDialogTexts& texts,
                            const std::string& initialFolder, const std::string& fileName,
                            std::string& chosen) {
    platform::FileDialogRequest request;
    request.open = !save;
    request.title = save ? texts.saveTitle : texts.openTitle;
    request.filter = texts.filter;
    request.defaultExt = texts.extension;
    request.initialFolder = initialFolder;
    request.fileName = fileName;
    // Saving asks before it creates or overwrites a file, while opening accepts only a file that
    // exists.
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY |
                    platform::OFN_PATHMUSTEXIST |
                    (save ? platform::OFN_CREATEPROMPT : platform::OFN_FILEMUSTEXIST);
    const std::optional<std::string> answer = Host().FileDialog(request);
    // On a cancel or an empty answer both chosen and m_szChosenPath keep their values.
    if (!answer || answer->empty()) {
        return false;
    }
    m_szChosenPath = CFileHelper::EnsureExtension(*answer, texts.extension);
    chosen = m_szChosenPath;
    return true;
}

bool CRepairDlg::RetryEnded() {
    // These flags come from the previous analysis and must be read before Analyse replaces them:
    // the step applies only when the medium was missing then.
    if (m_bLocationPresent == 0 && m_bHasName == 1) {
        Analyse(m_szFile);
        if (m_iLoadStatus == kStatusOk) {
            EndWith(m_szFile);
            return true;
        }
    }
    return false;
}

void CRepairDlg::OnOK() {
    if (RetryEnded()) {
        return;
    }
    const std::string& notResolved = Str(res::sorvik::kNotResolved);
    if (!m_szResultPath.empty()) {
        Analyse(m_szResultPath);
        SetTexts();
        if (m_bLocationPresent == 1 && m_bFolderExists == 1 && m_iLoadStatus == kStatusOk) {
            EndDialog(platform::IDOK);
            return;
        }
        // With the place reachable the path itself is at fault and is dropped, so the next OK
        // turns to m_szFile. With the medium missing it is kept, and OK can test it again later.
        if (m_bLocationPresent == 1) {
            m_szResultPath.clear();
        }
        Box(notResolved);
        return;
    }
    Analyse(m_szFile);
    SetTexts();
    // A file that loads by now has no error left: it is the one to use.
    if (m_iLoadStatus == kStatusOk) {
        EndWith(m_szFile);
        return;
    }
    Box(notResolved);
}

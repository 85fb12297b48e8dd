/*
 * Keeps two choices that exclude each other and the path of a program. The two check box handlers
 * change the members first, raise m_bChanged and then call Refresh, which sets the controls from
 * the members; the members, not the controls, hold the state. Changes go straight into the public
 * members with no working copy, so after a cancelled run they still carry the user's edits, and
 * the caller has to look at the result of Run first.
 */
#include "analysis/dialogs/COptionsDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include "lib/settings/CFileHelper.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

// Programs here have no extension: one is a regular file the user may run.
bool IsProgram(const std::string& path) {
    // stat follows symbolic links, so a link to a program passes. A directory can carry the
    // execute permission too, which is why the regular file test is needed.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

COptionsDlg::COptionsDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::OutputViewerOptions(), parent) {
    Bind();
}

COptionsDlg::COptionsDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::OutputViewerOptions(), ui) {
    Bind();
}

void COptionsDlg::Bind() {
    OnCommand(kIdSpreadsheet, platform::BN_CLICKED, [this] { OnSpreadsheetClicked(); });
    OnCommand(kIdNamedProgram, platform::BN_CLICKED, [this] { OnNamedProgramClicked(); });
    OnCommand(kIdBrowse, platform::BN_CLICKED, [this] { Browse(); });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] { WinHelp(m_szHelpFile, kHelpContext); });
}

int COptionsDlg::Run(const std::string& helpFile) {
    m_szHelpFile = helpFile;
    return DoModal();
}

bool COptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // A caller may hand over both flags set, which the check boxes cannot express. The spreadsheet
    // wins, and m_bChanged is raised so that the caller takes the corrected pair back on OK.
    if (m_bUseSpreadsheet == 1 && m_bUseNamedProgram == 1) {
        m_bUseNamedProgram = 0;
        m_bChanged = 1;
    }
    Refresh();
    return true;
}

void COptionsDlg::Refresh() {
    CheckDlgButton(kIdSpreadsheet,
                   m_bUseSpreadsheet == 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    CheckDlgButton(kIdNamedProgram,
                   m_bUseNamedProgram == 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    if (Window* browse = GetDlgItem(kIdBrowse)) {
        browse->EnableWindow(m_bUseNamedProgram == 1);
    }
    // The name appears while the file exists. A path whose file is gone leaves the field blank,
    // but m_szProgramPath keeps it.
    SetDlgItemText(kIdProgramName, CFileHelper::FileExists(m_szProgramPath, 0) != 0
                                       ? CFileHelper::GetNameFromPath(m_szProgramPath)
                                       : std::string());
}

void COptionsDlg::OnSpreadsheetClicked() {
    if (IsDlgButtonChecked(kIdSpreadsheet) == platform::BST_CHECKED) {
        m_bUseSpreadsheet = 1;
        m_bUseNamedProgram = 0;
    } else {
        m_bUseSpreadsheet = 0;
    }
    m_bChanged = 1;
    Refresh();
}

void COptionsDlg::OnNamedProgramClicked() {
    if (IsDlgButtonChecked(kIdNamedProgram) == platform::BST_CHECKED) {
        m_bUseNamedProgram = 1;
        m_bUseSpreadsheet = 0;
    } else {
        m_bUseNamedProgram = 0;
    }
    m_bChanged = 1;
    Refresh();
    // With no path stored yet the choice leads straight to the file picker; with one stored, the
    // user changes it through the Browse button.
    if (m_bUseNamedProgram == 1 && m_szProgramPath.empty()) {
        Browse();
    }
}

void COptionsDlg::Browse() {
    platform::FileDialogRequest request;
    request.open = true;
    request.title = "Select Spreadsheet Program...";
    // Programs have no extension here; the filter's name is the one users know.
    request.filter = "Program Files (*.exe)|*||";
    request.initialFolder = platform::PathParent(m_szProgramPath);
    request.flags =
        platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    const std::optional<std::string> chosen = GetUi()->GetHost().FileDialog(request);
    if (!chosen || chosen->empty()) {
        return;
    }
    const std::string& path = *chosen;
    const unsigned warning = platform::MB_OK | platform::MB_ICONWARNING;
    const bool exists = CFileHelper::FileExists(path, 0) != 0;
    // A file that does not exist also fails IsProgram, so existence is tested first; a missing
    // file then gets the "Not found" message further down instead of this one.
    if (exists && !IsProgram(path)) {
        MessageBox("Can only use programs with 'exe' extension", {}, warning);
        return;
    }
    if (path.size() > kMaxProgramPath) {
        // The options file could keep only part of it.
        MessageBox(platform::Format("The program path\r\n'%s'\r\nis longer than %zu characters.",
                                    path.c_str(), kMaxProgramPath),
                   {}, warning);
        return;
    }
    // Choosing the stored program again is no change and leaves m_bChanged alone. SamePath is
    // asked when the spelling differs and there is a stored path to compare with.
    if (path == m_szProgramPath ||
        (!m_szProgramPath.empty() && platform::SamePath(path, m_szProgramPath))) {
        return;
    }
    if (!exists) {
        MessageBox(platform::Format("Spreadsheet\r\n'%s'\r\nNot found", path.c_str()), {}, warning);
        return;
    }
    m_szProgramPath = path;
    m_bChanged = 1;
    Refresh();
}

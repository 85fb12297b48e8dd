/*
 * Shows the text of a status code under a title chosen by file type. RunModal keeps the type for
 * OnInitDialog, which fills in the title, the status text and the help path while the dialog
 * opens.
 */
#include "filerepair/CMinorFileErrorDlg.h"

#include "lib/settings/CFileHelper.h"
#include "resources/dialogs/SorvikDialogs.h"

CMinorFileErrorDlg::CMinorFileErrorDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::MinorFileError(), ui) {
    // The help path is read at the click, by when OnInitDialog has completed it.
    OnCommand(kIdHelp, platform::BN_CLICKED,
              [this] { WinHelp(m_szHelpFile, kHelpContext, platform::HELP_CONTEXT); });
}

std::string CMinorFileErrorDlg::TitleFor(int fileType) {
    switch (fileType) {
        case kFileTypeSettings:
            return "Settings File";
        case kFileTypeParameters:
            return "Parameters File";
        case kFileTypeTreatment:
            return "Treatment File";
        case kFileTypeResponse:
            return "Response File";
        default:
            return "Unknown Mode";
    }
}

int CMinorFileErrorDlg::RunModal(int fileType) {
    m_iFileType = fileType;
    return DoModal();
}

bool CMinorFileErrorDlg::OnInitDialog() {
    m_szTitle = TitleFor(m_iFileType);
    SetWindowText(m_szTitle);
    // The member must hold the folder on entry; from here on it holds the full path of the help
    // file.
    m_szHelpFile = CFileHelper::JoinPath(m_szHelpFile, "Pelno2.hlp");
    m_szStatusText = CFileHelper::GetStatusText(m_iStatus);
    SetDlgItemText(kIdStatus, m_szStatusText);
    return platform::Dialog::OnInitDialog();
}

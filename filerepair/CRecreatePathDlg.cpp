/*
 * Offers two paths as radio buttons and records which one was taken. The caller sets both paths
 * before RunModal and reads m_iChoice after IDOK; on a cancel it keeps its earlier value.
 */
#include "filerepair/CRecreatePathDlg.h"

#include "resources/dialogs/SorvikDialogs.h"

CRecreatePathDlg::CRecreatePathDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::RecreatePath(), ui) {}

int CRecreatePathDlg::RunModal(int kind) {
    // The kind later indexes the four captions, so a value outside their range must stop here.
    if (kind < kSettings || kind > kTreatment) {
        return platform::IDCANCEL;
    }
    m_iKind = kind;
    return DoModal();
}

void CRecreatePathDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, kIdUserPathText, m_szUserPathText);
    platform::DDX_Text(dx, kIdFilePathText, m_szFilePathText);
}

bool CRecreatePathDlg::OnInitDialog() {
    static const char* const kCaptions[] = {
        "Set File: Select Path...",
        "Parameters File: Select Path...",
        "Response File: Select Path...",
        "Treatment File: Select Path...",
    };
    SetWindowText(kCaptions[m_iKind]);
    // The user's folder is preselected, so a plain OK gives 1.
    CheckRadioButton(kIdUserPath, kIdFilePath, kIdUserPath);
    m_szUserPathText = m_szUserPath;
    m_szFilePathText = m_szFilePath;
    return platform::Dialog::OnInitDialog();
}

void CRecreatePathDlg::OnOK() {
    m_iChoice = GetCheckedRadioButton(kIdUserPath, kIdFilePath) == kIdUserPath ? 1 : 0;
    EndDialog(platform::IDOK);
}

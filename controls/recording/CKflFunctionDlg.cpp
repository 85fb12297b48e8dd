/*
 * Shows a question text and keeps the window's place in rcLast, so the next Show opens where the
 * person closed the last one.
 */
#include "controls/recording/CKflFunctionDlg.h"

#include "resources/dialogs/ResponseEditorDialogs.h"

CKflFunctionDlg::CKflFunctionDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::RecordingAddOnFunction(), parent) {}

int CKflFunctionDlg::Show(const std::string& text, int state) {
    szText = text;
    iState = state;
    return DoModal();
}

void CKflFunctionDlg::CloseFromOutside() {
    if (IsWindow()) {
        // Set before the dialog ends, so the caller of Show can tell this end from the person's
        // own Cancel, which leaves iState alone.
        iState = -1;
        EndDialog(platform::IDCANCEL);
    }
}

bool CKflFunctionDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    if (rcLast.Width() > 0 && rcLast.Height() > 0) {
        MoveWindow(rcLast);
        ShowWindow(platform::SW_SHOW);
    }
    SetDlgItemText(kIdText, szText);
    return true;
}

void CKflFunctionDlg::OnOK() {
    rcLast = GetWindowRect();
    EndDialog(platform::IDOK);
}

void CKflFunctionDlg::OnCancel() {
    rcLast = GetWindowRect();
    EndDialog(platform::IDCANCEL);
}

/*
 * Shows szMessage, which must be set before DoModal because OnInitDialog copies it into the
 * window.
 */
#include "controls/recording/CManualParDlg.h"

#include "resources/dialogs/ResponseEditorDialogs.h"

CManualParDlg::CManualParDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::RecordingManualPar(), parent) {}

bool CManualParDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetDlgItemText(kIdMessage, szMessage);
    return true;
}

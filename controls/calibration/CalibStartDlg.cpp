/*
 * Fills in the text and help context at initialisation and answers the help button itself, passing
 * other commands to the base dialog. The help file must be set before the dialog opens, because
 * initialisation already uses it.
 */
#include "controls/calibration/CalibStartDlg.h"

bool CalibStartDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, m_iHelpContext);
    SetDlgItemText(m_iTextId, m_szText);
    return true;
}

bool CalibStartDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    if (platform::HiWord(wParam) == platform::BN_CLICKED && platform::LoWord(wParam) == kIdHelp) {
        WinHelp(m_szHelpFile, m_iHelpContext);
        return true;
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}

/*
 * Shows the outcome of a midpoint run and turns the person's button into an end code. The caller
 * fills the values and m_bFailed before DoModal; OnInitDialog fits the buttons to them, and
 * OnCommandMessage ends with the matching code, except for Help, which leaves the dialog open.
 */
#include "controls/calibration/CMidpointResultsDlg.h"

#include "platform/core/Text.h"
#include "resources/dialogs/ZerovaDialogs.h"

CMidpointResultsDlg::CMidpointResultsDlg(platform::Window* parent)
    : ButtonsOnlyDlg(res::dialogs::ZerovaMidpointResults(), parent) {}

bool CMidpointResultsDlg::OnInitDialog() {
    ButtonsOnlyDlg::OnInitDialog();
    SetDlgItemText(kIdText,
                   platform::Format("CO2 Midpoint Values\r\nNew\t= %d\r\nOld\t= %d\r\nDefault\t= "
                                    "%d\r\n",
                                    m_iNew, m_iOld, m_iDefault) +
                       (m_bFailed ? "CO2 Midpoint Failed." : "CO2 Midpoint OK."));
    if (m_bFailed) {
        SetDlgItemText(kIdUseNew, "&Close");
    }
    // Only a good midpoint leaves a choice, so a failed one disables both alternatives.
    for (uint32_t id : {kIdUsePrevious, kIdRestoreDefault}) {
        if (platform::Window* button = GetDlgItem(id)) {
            button->EnableWindow(!m_bFailed);
        }
    }
    return true;
}

bool CMidpointResultsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    if (platform::HiWord(wParam) == platform::BN_CLICKED) {
        switch (platform::LoWord(wParam)) {
            case kIdUseNew:
                // The same button is Close after a failure and must then not return kUseNew.
                EndDialog(m_bFailed ? kClose : kUseNew);
                return true;
            case kIdUsePrevious:
                EndDialog(kUsePrevious);
                return true;
            case kIdRestoreDefault:
                EndDialog(kRestoreDefault);
                return true;
            case kIdHelp:
                WinHelp(m_szHelpFile, kHelpContext);
                return true;
            default:
                break;
        }
    }
    return ButtonsOnlyDlg::OnCommandMessage(wParam, lParam);
}

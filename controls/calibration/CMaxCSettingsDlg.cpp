/*
 * Offers the valve and zero choices of the maximum-CO2 determination. The caller sets
 * m_iValveState and m_szHelpFile before DoModal; clicks arrive in OnCommandMessage, which records
 * the choice and ends the dialog, or opens help and leaves it open.
 */
#include "controls/calibration/CMaxCSettingsDlg.h"

#include "resources/dialogs/ZerovaDialogs.h"

CMaxCSettingsDlg::CMaxCSettingsDlg(platform::Window* parent)
    : ButtonsOnlyDlg(res::dialogs::ZerovaMaxCSettings(), parent) {}

bool CMaxCSettingsDlg::OnInitDialog() {
    ButtonsOnlyDlg::OnInitDialog();
    SetDlgItemText(kIdValves, m_iValveState == kValvesFull ? "&Set CO2 Valves to 50%"
                                                           : "&Set CO2 Valves to 100%");
    return true;
}

bool CMaxCSettingsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    if (platform::HiWord(wParam) == platform::BN_CLICKED) {
        switch (platform::LoWord(wParam)) {
            case kIdValves:
                // 255 becomes 127 and 127 becomes 255. The new state must be in place before
                // EndDialog, as the caller compares it with its own.
                m_iValveState = m_iValveState == kValvesHalf ? kValvesFull : kValvesHalf;
                EndDialog(platform::IDOK);
                return true;
            case kIdForceZero:
                m_iChoice = kForceZero;
                EndDialog(platform::IDOK);
                return true;
            case kIdCancel:
                EndDialog(platform::IDCANCEL);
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

/*
 * Translates a reflected click into a posted message, so the parent acts on it later, and leaves
 * other notifications unhandled.
 */
#include "analysis/dialogs/CGraphCommandButton.h"

bool CGraphCommandButton::OnChildNotify(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    if (msg != platform::WM_COMMAND || platform::HiWord(wParam) != platform::BN_CLICKED) {
        return false;
    }
    if (platform::Window* parent = GetParent()) {
        parent->PostMessage(m_message, GetDlgCtrlID(), 0);
    }
    return true;
}

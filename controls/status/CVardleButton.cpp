/*
 * Passes a button's mouse release and focus changes on to its control.
 */
#include "controls/status/CVardleButton.h"

#include "controls/status/CVardleCtrl.h"

void CVardleButton::OnRelease() {
    m_ctrl.OnButtonClicked(static_cast<int>(m_iId));
}

void CVardleButton::OnFocusChanged(bool bGained) {
    m_ctrl.OnButtonFocus(bGained);
}

/*
 * Forwards a button's release and focus changes to the owning control.
 */
#include "controls/calibration/CCalibButton.h"

#include "controls/calibration/CZerovaCtrl.h"

void CCalibButton::OnRelease() {
    m_ctrl.OnButton(m_iId);
}

void CCalibButton::OnFocusChanged(bool bGained) {
    m_ctrl.OnButtonFocus(bGained);
}

/*
 * Passes a header button's release and focus changes on to its control.
 */
#include "controls/graph/CPlotwickButton.h"

#include "controls/graph/CPlotwickCtrl.h"

void CPlotwickButton::OnRelease() {
    m_ctrl.OnButtonUp(GetDlgCtrlID());
}

void CPlotwickButton::OnFocusChanged(bool bGained) {
    m_ctrl.OnButtonFocus(bGained);
}

/*
 * Passes focus changes and releases of the soil chamber control's buttons on to the control. A
 * release is ignored while the window is disabled, even if the stored flag says enabled.
 */
#include "controls/soil/CBrevikButtons.h"

#include "controls/soil/CBrevikCtrl.h"

void CBrevikButton::SetEnabled(bool bEnable) {
    m_bEnabled = bEnable;
    EnableWindow(bEnable);
}

void CBrevikButton::SetRect(const platform::Rect& rect) {
    m_rect = rect;
    MoveWindow(rect);
}

void CBrevikButton::OnFocusChanged(bool bGained) {
    m_ctrl.OnButtonFocus(bGained);
}

void CBrevikButton::OnRelease() {
    if (IsWindowEnabled()) {
        OnButtonUp();
    }
}

void CStartButton::OnButtonUp() {
    m_ctrl.OnStartButton();
}

void CCommandButton::OnButtonUp() {
    m_ctrl.DoCommand(static_cast<int>(GetId()));
}

void CPlotVarButton::OnButtonUp() {
    m_ctrl.NextPlotVariable();
}

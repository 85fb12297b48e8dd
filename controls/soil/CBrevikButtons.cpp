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

intptr_t CBrevikButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case platform::WM_SETFOCUS:
            Button::WindowProc(msg, wParam, lParam);
            m_ctrl.OnButtonFocus(true);
            return 0;
        case platform::WM_KILLFOCUS:
            Button::WindowProc(msg, wParam, lParam);
            m_ctrl.OnButtonFocus(false);
            return 0;
        case platform::WM_LBUTTONUP:
            SetState(false);
            if (IsWindowEnabled()) {
                OnButtonUp();
            }
            return 0;
        default:
            return Button::WindowProc(msg, wParam, lParam);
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

#include "controls/graph/CPlotwickButton.h"

#include "controls/graph/CPlotwickCtrl.h"

intptr_t CPlotwickButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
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
            m_ctrl.OnButtonUp(GetDlgCtrlID());
            return 0;
        default:
            return Button::WindowProc(msg, wParam, lParam);
    }
}

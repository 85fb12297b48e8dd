#include "controls/status/CVardleButton.h"

#include "controls/status/CVardleCtrl.h"

intptr_t CVardleButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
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
            m_ctrl.OnButtonClicked(static_cast<int>(m_iId));
            return 0;
        default:
            return Button::WindowProc(msg, wParam, lParam);
    }
}

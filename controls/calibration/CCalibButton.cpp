#include "controls/calibration/CCalibButton.h"

#include "controls/calibration/CZerovaCtrl.h"

intptr_t CCalibButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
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
            // The control's action is the click: no notification follows,
            // so that it runs once.
            SetState(false);
            m_ctrl.OnButton(m_iId);
            return 0;
        default:
            return Button::WindowProc(msg, wParam, lParam);
    }
}

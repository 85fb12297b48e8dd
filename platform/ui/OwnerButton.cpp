/*
 * Lets Button handle a focus change before OnFocusChanged runs, while a left-button release calls
 * SetState(false), then OnRelease, and ends here without reaching Button's handler.
 */
#include "platform/ui/OwnerButton.h"

namespace platform {

intptr_t OwnerButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Button::WindowProc(msg, wParam, lParam);
            OnFocusChanged(msg == WM_SETFOCUS);
            return 0;
        case WM_LBUTTONUP:
            SetState(false);
            OnRelease();
            return 0;
        default:
            return Button::WindowProc(msg, wParam, lParam);
    }
}

}  // namespace platform

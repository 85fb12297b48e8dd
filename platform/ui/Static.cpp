/*
 * Turns a left-button release into a parent notification under SS_NOTIFY; Window handles the rest.
 */
#include "platform/ui/Static.h"

namespace platform {

intptr_t Static::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == WM_LBUTTONUP && (GetStyle() & SS_NOTIFY)) {
        NotifyParent(0);
        return 0;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

}  // namespace platform

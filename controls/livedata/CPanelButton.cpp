/*
 * Passes the button's release and focus messages on to the parent window, identified by the
 * button's id, while the base class still handles each one.
 */
#include "controls/livedata/CPanelButton.h"

intptr_t CPanelButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    platform::Window* parent = GetParent();
    const uintptr_t id = GetDlgCtrlID();
    switch (msg) {
        case platform::WM_LBUTTONUP:
            if (parent) {
                parent->PostMessage(kMsgReleased, id, 0);
            }
            return platform::Button::WindowProc(msg, wParam, lParam);
        case platform::WM_SETFOCUS:
        case platform::WM_KILLFOCUS: {
            // The base class goes first, so its focus handling is done when the parent hears of
            // the change.
            const intptr_t result = platform::Button::WindowProc(msg, wParam, lParam);
            if (parent) {
                parent->SendMessage(kMsgFocus, id, msg == platform::WM_SETFOCUS ? 1 : 0);
            }
            return result;
        }
        default:
            return platform::Button::WindowProc(msg, wParam, lParam);
    }
}

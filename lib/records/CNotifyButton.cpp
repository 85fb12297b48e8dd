/*
 * Extends a push button so that its parent hears of mouse releases and focus changes, and so that
 * it can switch between two layouts. SetLayout picks rectangle and text by the same flag.
 * WindowProc passes each message it gets to the base class and adds the parent's notice before or
 * after that.
 */
#include "lib/records/CNotifyButton.h"

#include "resources/SharedStrings.h"

void CNotifyButton::SetLayout(int bLarge, int largeTextId, int normalTextId) {
    MoveWindow(bLarge ? m_rectLarge : m_rectNormal);
    const int id = bLarge ? largeTextId : normalTextId;
    // Checked after the move, so the rectangle changes even when the text is kept.
    if (id < 1) {
        return;
    }
    const res::StringTable& strings = m_pStrings ? *m_pStrings : res::SharedStringTable();
    SetWindowText(strings.Caption(static_cast<uint32_t>(id)));
}

intptr_t CNotifyButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    platform::Window* parent = GetParent();
    const uintptr_t id = GetDlgCtrlID();
    switch (msg) {
        case platform::WM_LBUTTONUP:
            // The parent hears of the release before the click is handled.
            if (parent) {
                parent->SendMessage(kMsgReleased, id, 1);
            }
            return platform::Button::WindowProc(msg, wParam, lParam);
        case platform::WM_SETFOCUS: {
            // The base class goes first, so the button's own focus handling is done when the
            // parent is told.
            const intptr_t result = platform::Button::WindowProc(msg, wParam, lParam);
            if (parent) {
                parent->SendMessage(kMsgFocus, id, 1);
            }
            return result;
        }
        case platform::WM_KILLFOCUS: {
            const intptr_t result = platform::Button::WindowProc(msg, wParam, lParam);
            // Posted: the focus change completes before the parent reacts.
            if (parent) {
                parent->PostMessage(kMsgFocus, id, 0);
            }
            return result;
        }
        default:
            return platform::Button::WindowProc(msg, wParam, lParam);
    }
}

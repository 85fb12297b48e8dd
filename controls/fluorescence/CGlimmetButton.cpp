/*
 * Lets the base button handle each message first, then reports a lost focus to the owner's
 * callback.
 */
#include "controls/fluorescence/CGlimmetButton.h"

intptr_t CGlimmetButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    const intptr_t result = platform::Button::WindowProc(msg, wParam, lParam);
    if (msg == platform::WM_KILLFOCUS && m_focusLost) {
        m_focusLost(reinterpret_cast<platform::Window*>(wParam));
    }
    return result;
}

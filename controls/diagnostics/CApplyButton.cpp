/*
 * Keeps a button looking pressed while its latch flag is set. Latch and Release change the flag
 * and the pressed state together, and WindowProc restores that state after messages that end a
 * press.
 */
#include "controls/diagnostics/CApplyButton.h"

#include "platform/core/Text.h"

void CApplyButton::SetCaption(const res::StringTable& strings, const std::string& szText) {
    SetWindowText(szText.empty() ? strings.Get(219)
                                 : platform::Format(strings.Get(220).c_str(), szText.c_str()));
}

void CApplyButton::Latch() {
    m_bLatched = true;
    SetState(true);
}

void CApplyButton::Release() {
    m_bLatched = false;
    SetState(false);
}

intptr_t CApplyButton::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // The base class goes first, so that the state set below stands.
    const intptr_t result = platform::Button::WindowProc(msg, wParam, lParam);
    // Releasing the mouse or losing the focus does not undo the latch.
    if (m_bLatched && (msg == platform::WM_LBUTTONUP || msg == platform::WM_KILLFOCUS)) {
        SetState(true);
    }
    return result;
}

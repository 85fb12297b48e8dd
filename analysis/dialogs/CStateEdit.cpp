/*
 * Picks an edit's text and background colours from its state and the kind of control-colour
 * request. SetState and WindowProc both go through UpdateColours, which fills the shared colour
 * and brush members; WindowProc then hands these to whoever asked. A request uses the state stored
 * last.
 */
#include "analysis/dialogs/CStateEdit.h"

namespace {

constexpr platform::Color kInvalidBackground = platform::Rgb(175, 0, 0);
constexpr platform::Color kInvalidText = platform::Rgb(255, 0, 0);
constexpr platform::Color kBlack = platform::Rgb(0, 0, 0);

}  // namespace

CStateEdit::CStateEdit()
    : m_textColour(platform::GetSysColor(platform::COLOR_WINDOWTEXT)),
      m_backgroundColour(platform::GetSysColor(platform::COLOR_WINDOW)) {
    // The state starts invalid so that this works out the normal colours once.
    SetState(kNormal);
}

platform::Color CStateEdit::SysColor(int index) const {
    return platform::GetSysColor(index);
}

void CStateEdit::SetState(int state) {
    if (state == m_iState) {
        return;
    }
    m_iState = state;
    // Without a window the edit is treated like a disabled one and gets the button face; a later
    // request for an enabled edit corrects that.
    UpdateColours(state, IsWindow() && IsWindowEnabled() ? platform::WM_CTLCOLOREDIT
                                                         : platform::WM_CTLCOLORSTATIC);
    if (IsWindow()) {
        ++m_iRedraws;
    }
}

void CStateEdit::UpdateColours(int state, uint32_t kind) {
    if (kind == platform::WM_CTLCOLOREDIT) {
        m_backgroundColour =
            state == kInvalid ? kInvalidBackground : SysColor(platform::COLOR_WINDOW);
    } else if (kind == platform::WM_CTLCOLORSTATIC) {
        // The state does not count here: a disabled invalid edit shows it by its text alone.
        m_backgroundColour = SysColor(platform::COLOR_BTNFACE);
    } else {
        return;
    }
    const platform::Color windowText = SysColor(platform::COLOR_WINDOWTEXT);
    if (state == kInvalid) {
        // Red on a red system text would not show the state.
        m_textColour = windowText == kInvalidText ? kBlack : kInvalidText;
    } else {
        m_textColour = windowText;
    }
    m_brush = m_backgroundColour;
    ++m_iColourUpdates;
}

intptr_t CStateEdit::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // wParam carries the address of the CtlColors to fill; without one the base class handles the
    // message.
    if ((msg == platform::WM_CTLCOLOREDIT || msg == platform::WM_CTLCOLORSTATIC) && wParam != 0) {
        UpdateColours(m_iState, msg);
        auto* colors = reinterpret_cast<platform::CtlColors*>(wParam);
        colors->text = m_textColour;
        colors->background = m_backgroundColour;
        return 1;
    }
    return platform::Edit::WindowProc(msg, wParam, lParam);
}

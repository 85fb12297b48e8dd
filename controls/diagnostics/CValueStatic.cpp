/*
 * Shows one number in a static, with the text colour chosen by a state code. The two setters
 * format the number and hand it to Show, which stores value, state, colour and text together;
 * OnDraw paints from what is stored. Clear goes back to an empty display.
 */
#include "controls/diagnostics/CValueStatic.h"

#include "platform/core/Text.h"

namespace {

const platform::Font kDialogFont = platform::Font::FromPoints("MS Sans Serif", 8);

}  // namespace

platform::Color CValueStatic::ColourOf(int iState) {
    switch (iState) {
        case kOutOfRange:
            return platform::Rgb(255, 0, 0);
        case kInRange:
            return platform::Rgb(0, 0, 0);
        case kNearLimits:
            return platform::Rgb(0, 0, 255);
        default:
            return platform::Rgb(255, 255, 255);
    }
}

void CValueStatic::SetValue(float fValue, int iState) {
    // An unchanged value and state return before anything is formatted or the window is touched.
    // After Clear the stored pair is -1000 and kInRange.
    if (fValue == m_fValue && iState == m_iState) {
        return;
    }
    Show(fValue, iState, platform::Format("%.1f", static_cast<double>(fValue)));
}

void CValueStatic::SetIntValue(int iValue, int iState) {
    const auto fValue = static_cast<float>(iValue);
    if (fValue == m_fValue && iState == m_iState) {
        return;
    }
    Show(fValue, iState, platform::Format("%.0f", static_cast<double>(fValue)));
}

void CValueStatic::Clear() {
    m_fValue = kCleared;
    m_iState = kInRange;
    m_colour = ColourOf(kInRange);
    m_szText.clear();
    SetWindowText(m_szText);
}

void CValueStatic::Show(float fValue, int iState, std::string szText) {
    m_fValue = fValue;
    m_iState = iState;
    m_colour = ColourOf(iState);
    m_szText = std::move(szText);
    // The window's text too: what a reader of the window model sees.
    SetWindowText(m_szText);
}

void CValueStatic::OnDraw(platform::Canvas& dc) {
    const platform::Rect client = GetClientRect();
    const platform::Color face = platform::GetSysColor(platform::COLOR_BTNFACE);
    dc.FillSolidRect(client, face);
    // The text is empty after Clear, so the button face alone is painted and covers the old
    // number.
    if (m_szText.empty()) {
        return;
    }
    dc.SelectFont(kDialogFont);
    dc.SetTextColor(m_colour);
    dc.SetBkColor(face);
    dc.SetBkMode(platform::OPAQUE);
    dc.TextOut(0, 0, m_szText);
}

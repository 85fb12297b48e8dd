/*
 * Shows one float as text, on a coloured ground while it is marked as changed. Setting or clearing
 * the value updates the mark and, where needed, the window text, which GetText formats; painting
 * formats the value afresh.
 */
#include "analysis/dialogs/CRecalValueStatic.h"

#include <cstring>

#include "platform/core/Text.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Messages.h"

void CRecalValueStatic::Redraw() {
    ++m_redraws;
    SetWindowText(GetText());
}

void CRecalValueStatic::SetValue(float value, int reset) {
    if (reset == 1) {
        m_changed = 0;
        m_value = value;
        Redraw();
        return;
    }
    // Bit for bit, as the no-value mark is compared.
    const bool differs = std::memcmp(&value, &m_value, sizeof value) != 0;
    const int was = m_changed;
    m_value = value;
    if (differs) {
        m_changed = 1;
        Redraw();
    } else {
        m_changed = 0;
        if (was == 1) {
            Redraw();
        }
    }
}

void CRecalValueStatic::ClearChanged() {
    m_changed = 0;
    Redraw();
}

void CRecalValueStatic::ClearValue() {
    m_value = kNoValue;
    ClearChanged();
}

std::string CRecalValueStatic::GetText() const {
    const float none = kNoValue;
    if (std::memcmp(&m_value, &none, sizeof none) == 0) {
        return {};
    }
    return platform::Format(m_format, static_cast<double>(m_value));
}

void CRecalValueStatic::OnDraw(platform::Canvas& dc) {
    const int saved = dc.Save();
    if (platform::Window* parent = GetParent()) {
        // A parent that returns no font leaves the canvas's own selected.
        if (const intptr_t font = parent->SendMessage(platform::WM_GETFONT); font != 0) {
            dc.SelectFont(*reinterpret_cast<const platform::Font*>(font));
        }
    }
    const platform::Color back =
        m_changed == 1 ? kChanged : platform::GetSysColor(platform::COLOR_BTNFACE);
    dc.SetBkColor(back);
    dc.FillSolidRect(GetClientRect(), back);
    dc.DrawText(GetText(), GetClientRect(), platform::DT_LEFT | platform::DT_TOP);
    dc.Restore(saved);
}

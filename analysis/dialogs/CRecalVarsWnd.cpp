/*
 * Paints a panel with a record's time text, six parameters in three rows of two, and a status
 * line. SetRecord takes these from a recalculation line and passes them to SetValues, which stores
 * them for OnDraw. Until values are set, or after a clear, only the frame, title and labels are
 * drawn.
 */
#include "analysis/dialogs/CRecalVarsWnd.h"

#include "analysis/dialogs/PanelDrawing.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/GasExchange.h"
#include "lib/records/CStatusTexts.h"
#include "platform/core/Text.h"

using platform::Rect;

void CRecalVarsWnd::SetValues(const std::string& text, float cr, float ca, float hr, float ha,
                              float tc, float ap, int status) {
    m_text = text;
    m_values = {cr, ca, hr, ha, tc, ap};
    m_status = status;
    m_hasValues = 1;
    UpdateValues();
}

// Ca and Ha are not read as they stand: each is worked out from a pair of the line's columns.
void CRecalVarsWnd::SetRecord(const CRecalLine& line) {
    auto read = [&](int column) { return line.GetFieldValue(column, 1); };
    const int type = gasexchange::kFileTypeData;
    SetValues(
        line.FormatDateTime(), read(CRecalLine::kColCo2r),
        gasexchange::AnalysisAirValue(type, read(CRecalLine::kColCo2r), read(CRecalLine::kColCo2d)),
        read(CRecalLine::kColMbr),
        gasexchange::AnalysisAirValue(type, read(CRecalLine::kColMbr), read(CRecalLine::kColMbd)),
        read(CRecalLine::kColTc), read(CRecalLine::kColAtmp),
        static_cast<int>(read(CRecalLine::kColSc)));
}

void CRecalVarsWnd::Clear(int /*unused*/) {
    ResetValues();
    m_laidOut = 0;
    UpdateValues();
}

void CRecalVarsWnd::ResetValues() {
    m_text.clear();
    m_values.fill(0.0f);
    m_status = 0;
    m_hasValues = 0;
}

void CRecalVarsWnd::UpdateValues() {
    // The page repaints from OnDraw; nothing is kept between paints.
}

// The height is shared out from the bottom: three rows and the status line, each one text height
// r, plus 24 pixels of gaps; the title gets the rest, s.
void CRecalVarsWnd::OnDraw(platform::Canvas& dc) {
    m_laidOut = 1;
    const Rect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    const platform::Size label = dc.GetTextExtent("Ap ");
    const int l = label.cx;
    const int r = label.cy;
    // Each row holds two labels and two value cells. With w 212 and l 20, c is 80: the left cell
    // runs from 26 to 103, the right label starts at 109 and the right cell runs from 132 to 209,
    // which is w - 3.
    const int c = (w - 2 * l - 12) / 2;
    const int s = h - (4 * r + 24);
    dc.FillSolidRect(client, platform::Rgb(255, 255, 255));
    panel::FrameBlack(dc, client);
    const int saved = dc.Save();
    const platform::Font font = panel::ParentFont(*this);
    dc.SelectFont(font);
    panel::Line(dc, 0, s, w, s);
    const Rect title{0, 0, w - 3, s};
    dc.DrawText("Parameters", title,
                platform::DT_RIGHT | platform::DT_VCENTER | platform::DT_SINGLELINE);
    const Rect textRect{3, 3, w - 3 - (font.Width(" Parameters ") + 3), s - 3};
    const int row1 = s + 3;
    const int row2 = row1 + r + 3;
    const int row3 = row2 + r + 6;
    const int x0 = l + c + 9;
    const char* left[] = {"Cr", "Hr", "Tc"};
    const char* right[] = {"Ca", "Ha", "Ap"};
    const int rows[] = {row1, row2, row3};
    for (int i = 0; i < 3; ++i) {
        dc.DrawText(left[i], Rect{3, rows[i], 3 + l, rows[i] + r}, platform::DT_SINGLELINE);
        dc.DrawText(right[i], Rect{x0, rows[i], x0 + l, rows[i] + r}, platform::DT_SINGLELINE);
    }
    panel::Line(dc, 0, row2 + r + 3, w, row2 + r + 3);
    panel::Line(dc, x0 - 3, s, x0 - 3, row3 + r + 3);
    panel::Line(dc, 0, row3 + r + 3, w, row3 + r + 3);
    if (m_hasValues == 1) {
        // Ends at s + 4r + 18, 6 pixels above the bottom edge.
        const Rect status{3, row3 + r + 6, w - 3, row3 + 2 * r + 6};
        dc.FillSolidRect(status, platform::Rgb(255, 255, 255));
        dc.DrawText(
            platform::Format("Status = %s",
                             CStatusTexts().GetStatusText(static_cast<uint16_t>(m_status)).c_str()),
            status, platform::DT_LEFT | platform::DT_TOP | platform::DT_SINGLELINE);
    }
    dc.Restore(saved);
    if (m_hasValues == 0) {
        return;
    }
    dc.DrawText(m_text, textRect, platform::DT_SINGLELINE);
    // In the order SetValues stores the values, left then right in each row: index 3 is Ha, in the
    // second row on the right, with two decimals. A change to one order must be made in the other
    // and in the labels.
    const char* formats[] = {"%.1f", "%.1f", "%.2f", "%.2f", "%.1f", "%.0f"};
    for (int i = 0; i < 6; ++i) {
        const int row = rows[i / 2];
        const bool onRight = i % 2 == 1;
        const Rect cell = onRight ? Rect{2 * l + c + 12, row, 2 * l + 2 * c + 9, row + r}
                                  : Rect{l + 6, row, l + c + 3, row + r};
        dc.FillSolidRect(cell, platform::Rgb(255, 255, 255));
        dc.DrawText(
            platform::Format(formats[i], static_cast<double>(m_values[static_cast<size_t>(i)])),
            cell, platform::DT_LEFT | platform::DT_TOP | platform::DT_SINGLELINE);
    }
}

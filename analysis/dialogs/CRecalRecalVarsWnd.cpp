/*
 * Paints one CRecalLine as a table of five quantities, with recorded values on the left and
 * recalculated ones on the right. The setters change the stored line and two flags without asking
 * for a repaint; OnDraw reads them. It draws the grid and labels in any case, and the values once
 * a line has been set.
 */
#include "analysis/dialogs/CRecalRecalVarsWnd.h"

#include "analysis/dialogs/PanelDrawing.h"
#include "platform/core/Text.h"

using platform::Rect;

CRecalRecalVarsWnd::CRecalRecalVarsWnd() {
    // Drawn by itself, as a hosted control is.
    SetKind(platform::ControlKind::Custom);
    m_line.Reset(1);
}

void CRecalRecalVarsWnd::SetRecalLine(const CRecalLine& line, int /*unused*/) {
    m_line = line;
    m_hasLine = 1;
    m_showRecalculated = 1;
}

// Without a line the flag keeps its value of 1. The hiding lasts until SetRecalLine or a reset
// shows the column again.
void CRecalRecalVarsWnd::HideRecalculated() {
    if (m_hasLine == 1) {
        m_showRecalculated = 0;
    }
}

void CRecalRecalVarsWnd::Clear(int /*unused*/) {
    ResetValues();
}

void CRecalRecalVarsWnd::ResetValues() {
    m_hasLine = 0;
    m_showRecalculated = 1;
    m_line.Reset(1);
}

std::string CRecalRecalVarsWnd::GetLeafTempSourceText(int code) {
    switch (code) {
        case 0:
            return "EB";
        case 1:
            return "Therm";
        case 2:
            return "IR";
        // An unknown code is shown with its number, so 7 reads "ERR [7]".
        default:
            return platform::Format("ERR [%d]", code);
    }
}

void CRecalRecalVarsWnd::OnDraw(platform::Canvas& dc) {
    const Rect client = GetClientRect();
    const int w = client.Width();
    const platform::Size label = dc.GetTextExtent("Ap ");
    const int l = label.cx;
    const int r = label.cy;
    // The 18 pixels are the gaps around the two value columns. With w = 218 and l = 20, c is 90:
    // the left column spans 29 to 119, the dividing line is at 122, and the right column spans 125
    // to 215.
    const int c = (w - l - 18) / 2;
    dc.FillSolidRect(client, platform::Rgb(255, 255, 255));
    panel::FrameBlack(dc, client);
    const int saved = dc.Save();
    dc.SelectFont(panel::ParentFont(*this));
    panel::Line(dc, 0, r + 6, w, r + 6);
    const unsigned centred = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;
    dc.DrawText("Original", Rect{l + 9, 3, l + 9 + c, r + 3}, centred);
    panel::Line(dc, l + c + 12, 0, l + c + 12, client.Height());
    dc.DrawText("Recalculated", Rect{l + c + 15, 3, l + 2 * c + 15, r + 3}, centred);
    const char* labels[] = {"Tl", "Pn", "E", "GS", "Ci"};
    for (int i = 0; i < 5; ++i) {
        // Rows are r + 6 apart below the heading: with r = 13 they start at 22, 41, 60, 79 and 98.
        // The value loop repeats this formula and must stay in step with it.
        const int y = r + 9 + i * (r + 6);
        dc.DrawText(labels[i], Rect{3, y, 3 + l, y + r},
                    platform::DT_VCENTER | platform::DT_SINGLELINE);
    }
    panel::Line(dc, l + 6, 0, l + 6, client.Height());
    dc.Restore(saved);
    if (m_hasLine == 0) {
        return;
    }
    // In the order of labels; both are indexed by the row number.
    const int columns[] = {CRecalLine::kColTl, CRecalLine::kColPn, CRecalLine::kColEvap,
                           CRecalLine::kColGs, CRecalLine::kColCi};
    for (int i = 0; i < 5; ++i) {
        const int y = r + 9 + i * (r + 6);
        const Rect original{l + 9, y, l + c + 9, y + r};
        const Rect recalculated{l + c + 15, y, l + 2 * c + 15, y + r};
        dc.FillSolidRect(original, platform::Rgb(255, 255, 255));
        dc.FillSolidRect(recalculated, platform::Rgb(255, 255, 255));
        // Set 1 is the recorded value, set 0 the recalculated one. The first row also names the
        // source of the leaf temperature, taken from the recorded field or from the method used in
        // recalculating: 23.456 with source 1 reads "23.46 [Therm]".
        auto text = [&](int set) {
            const double value = m_line.GetFieldValue(columns[i], set);
            if (i > 0) {
                return platform::Format("%0.2f", value);
            }
            const int source = set == 1
                                   ? static_cast<int>(m_line.GetFieldValue(CRecalLine::kColLtc, 1))
                                   : m_line.GetLeafTempMethod();
            return platform::Format("%0.2f [%s]", value, GetLeafTempSourceText(source).c_str());
        };
        dc.DrawText(text(1), original, platform::DT_SINGLELINE);
        // The cell has been filled white above, so a hidden value leaves it blank.
        if (m_showRecalculated == 1) {
            dc.DrawText(text(0), recalculated, platform::DT_SINGLELINE);
        }
    }
}

/*
 * Shows the response levels as rows and mirrors the first selected row into the check box and the
 * level number. Fill rebuilds the rows from m_response and ends in UpdateSelection; WindowProc
 * calls the same method after mouse and key releases. The two control pointers may be null.
 */
#include "controls/recording/CLevelListCtrl.h"

#include "platform/core/Text.h"
#include "platform/gfx/Font.h"
#include "resources/RecordingDialogStrings.h"

using platform::Format;

void CLevelListCtrl::Fill() {
    if (GetColumnCount() <= 1) {
        const res::StringTable& strings = res::RecordingDialogStringTable();
        struct Column {
            std::string heading;
            const char* sample;
        };
        const Column columns[kColumns] = {
            {strings.Get(212), "Index"},
            {strings.Get(205), "0000  "},
            {"H2O", "000  "},
            {"TEMP", "TEMP"},
            {"PAR", "0000  "},
            {"Wait", "000 "},
            {"Enabled", "Enabled"},
        };
        const platform::Font font;
        for (int k = 0; k < kColumns; ++k) {
            const Column& c = columns[k];
            InsertColumn(k, c.heading, platform::LVCFMT_LEFT,
                         font.Width(c.sample) + kColumnPadding);
        }
    }
    DeleteAllItems();
    for (int k = 0; k < Response::kLevels; ++k) {
        const ResponseLevel& level = m_response.Levels[static_cast<size_t>(k)];
        const int item = InsertItem(k, Format("%d", k + 1));
        // The order must match columns 1 to 5, since v + 1 is the column. The format rounds, so
        // 25.6 shows as 26.
        const float values[] = {level.CO2, level.H2O, level.Temp, level.PAR, level.Settle};
        for (int v = 0; v < 5; ++v) {
            SetItemText(item, v + 1, Format("%.0f", static_cast<double>(values[v])));
        }
        SetItemText(item, 6, level.Enabled == 1.0f ? "YES" : "NO");
    }
    UpdateSelection();
}

void CLevelListCtrl::UpdateSelection() {
    // Writing the level number can notify the dialog, which may come back here; the flag ends that
    // loop.
    if (m_bUpdating) {
        return;
    }
    m_bUpdating = true;
    const int first = GetNextItem(-1, platform::LVNI_SELECTED);
    if (first >= 0 && first < Response::kLevels) {
        if (m_pEnableCheck != nullptr) {
            const float enabled = m_response.Levels[static_cast<size_t>(first)].Enabled;
            // Several selected rows give the indeterminate state, as their Enabled values may
            // differ; the number still shows the first of them.
            m_pEnableCheck->SetCheck(GetSelectedCount() > 1 ? platform::BST_INDETERMINATE
                                     : enabled != 0         ? platform::BST_CHECKED
                                                            : platform::BST_UNCHECKED);
        }
        if (m_pLevelNumber != nullptr) {
            m_pLevelNumber->SetWindowText(Format("%d", first + 1));
        }
    }
    m_bUpdating = false;
}

intptr_t CLevelListCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // The base class goes first so that the selection read below is already the new one.
    const intptr_t result = platform::ListView::WindowProc(msg, wParam, lParam);
    if (msg == platform::WM_KEYUP || msg == platform::WM_LBUTTONUP) {
        UpdateSelection();
    }
    return result;
}

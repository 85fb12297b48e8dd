/*
 * Shows analyser and reference readings in a list view, either one at a time through AddReading or
 * as a whole from stored lines. The columns must be set up before either is used. m_iRowCount ties
 * the methods together: it counts the kept rows, which makes it also the index of the live row
 * that follows them. CreateColumns and FillFromLines both empty the list and set the count back to
 * 0.
 */
#include "controls/diagnostics/CAnRefListCtrl.h"

#include <ctime>

#include "lib/records/CStringSplitter.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "platform/gfx/Font.h"

namespace {

const platform::Font kDialogFont = platform::Font::FromPoints("MS Sans Serif", 8);
constexpr int kColumnMargin = 15;

std::string Whole(float value) {
    return platform::Format("%0.0f", static_cast<double>(value));
}

const char* ValveText(int iMode) {
    switch (iMode) {
        case 1:
            return "M";
        case 2:
            return "DB";
        case 3:
            return "Z";
        default:
            return "Err";
    }
}

}  // namespace

void CAnRefListCtrl::SetupColumns(int iInterval, bool bExtended) {
    std::vector<std::string> headers = {" ", "CO2 R", "CO2 A", "H2O R", "H2O A", "Mode"};
    std::vector<std::string> samples = {"XX.XX::XX  ", "55000 ", "55000 ",
                                        "55000 ",      "55000 ", "Mode       "};
    // The samples serve just to measure column widths, so the longer time and mode texts of the
    // extended set replace the first and last of them.
    if (bExtended) {
        samples[0] = "00:00:00 [00.00]";
        samples[5] = "DB [REF EXT Z]";
        headers.insert(headers.end(), {"RF", "AF", "AnT"});
        samples.insert(samples.end(), {"100", "100", "54.9"});
    }
    CreateColumns(iInterval, headers, samples);
}

void CAnRefListCtrl::CreateColumns(int iInterval, const std::vector<std::string>& headers,
                                   const std::vector<std::string>& samples) {
    ModifyStyle(0, platform::LVS_SHOWSELALWAYS);
    DeleteAllItems();
    m_iRowCount = 0;
    m_iInterval = iInterval;
    // The columns behind a deleted one move up, so deleting index 0 until none is left removes
    // them all.
    while (GetColumnCount() > 0) {
        DeleteColumn(0);
    }
    for (size_t i = 0; i < headers.size(); ++i) {
        // A header without a sample is measured by its own text.
        const std::string& sample = i < samples.size() ? samples[i] : headers[i];
        InsertColumn(static_cast<int>(i), headers[i], platform::LVCFMT_LEFT,
                     kDialogFont.Width(sample) + kColumnMargin);
    }
    // This is the live row: with no kept rows its index is 0, where the first reading will look
    // for it.
    InsertItem(0, "   ");
}

void CAnRefListCtrl::AddReading(int iMode, float fRefCO2, float fAnCO2, float fRefH2O, float fAnH2O,
                                float fRefFlow, float fAnFlow, float fTemperature, bool bNewRow,
                                const std::string& szTime, const std::string& szModeText) {
    platform::DateTime now;
    if (m_pClock) {
        now = platform::LocalNow(*m_pClock);
    } else {
        now = platform::ToLocalDateTime(std::time(nullptr));
    }
    // The count is the live row's index, or one past the end when there is no live row.
    const int row = m_iRowCount;
    if (bNewRow) {
        // Inserting at the live row's index pushes that row down. With 3 kept rows the new one
        // becomes row 3, the live row moves to 4 and the count grows to 4.
        InsertItem(row, szTime.empty()
                            ? platform::Format("%02d:%02d:%02d", now.hour, now.minute, now.second)
                            : szTime);
    } else {
        // No live row exists after FillFromLines, so the first live reading makes one.
        if (row >= GetItemCount()) {
            InsertItem(row, "   ");
        }
        SetItemText(row, 0,
                    platform::Format("- %02d:%02d:%02d -", now.hour, now.minute, now.second));
    }
    SetItemText(row, 1, Whole(fRefCO2));
    SetItemData(row, iMode);
    SetItemText(row, 2, Whole(fAnCO2));
    SetItemText(row, 3, Whole(fRefH2O));
    SetItemText(row, 4, Whole(fAnH2O));
    // The mode text also decides whether columns 6 to 8 are written; they exist in the extended
    // set alone.
    if (!szModeText.empty()) {
        SetItemText(row, 5, szModeText);
        SetItemText(row, 6, platform::Format("%.0f", static_cast<double>(fRefFlow)));
        SetItemText(row, 7, platform::Format("%.0f", static_cast<double>(fAnFlow)));
        // Tenths become degrees: 549 is shown as 54.9.
        SetItemText(row, 8, platform::Format("%.1f", static_cast<double>(fTemperature) * 0.1));
    } else {
        SetItemText(row, 5, ValveText(iMode));
    }
    // Raised last, because the row index above was taken from the old count.
    if (bNewRow) {
        ++m_iRowCount;
    }
}

void CAnRefListCtrl::FillFromLines(const std::vector<std::string>& lines) {
    DeleteAllItems();
    m_iRowCount = 0;
    CStringSplitter splitter;
    for (const std::string& line : lines) {
        splitter.Split(line, "\t");
        // The first field is the text of the item itself, so the loop below starts at 1.
        const int row = InsertItem(m_iRowCount, splitter.GetAt(0));
        for (int i = 1; i < splitter.GetSize(); ++i) {
            SetItemText(row, i, splitter.GetAt(i));
        }
        ++m_iRowCount;
    }
}

// The session graph's value list and the cursor point's fluorescence
// measurement.
#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "platform/core/Text.h"

// The list belongs to someone else and may be destroyed first. The weak token taken in
// SetValueList expires with it, so every use of the list goes through here rather than through the
// raw pointer.
platform::ListView* CDataSessionGraphWnd::ValueList() const {
    if (m_valueList == nullptr || m_valueListAlive.expired()) {
        return nullptr;
    }
    return m_valueList;
}

void CDataSessionGraphWnd::SetValueList(platform::ListView* list) {
    m_valueList = list;
    m_valueListAlive = list ? list->AliveToken() : std::weak_ptr<void>();
    if (list == nullptr) {
        return;
    }
    // Without LVS_EX_SUBITEMIMAGES the value column could not show the images that AddPointRows
    // sets. The list is given the address of this window's own image list.
    list->SetExtendedStyle(list->GetExtendedStyle() | platform::LVS_EX_SUBITEMIMAGES);
    list->SetImageList(&m_images, platform::LVSIL_SMALL);
}

// Rebuilds the list for the point under the cursor, after passing on that point's fluorescence
// measurement. With the cursor outside the points the list stays empty and disabled.
void CDataSessionGraphWnd::RefreshValueList() {
    ShowKflMeasurement();
    platform::ListView* list = ValueList();
    if (list == nullptr || !list->IsWindow()) {
        return;
    }
    list->DeleteAllItems();
    list->EnableWindow(false);
    if (m_cursor < 0 || m_cursor >= GetPointCount()) {
        return;
    }
    int row = AddPointRows(Points()[static_cast<size_t>(m_cursor)], 0);
    // Recalculated points share the index of the measured ones but may be fewer. Two rows, one
    // blank and one reading "Recal.", part the two sets, and AddPointRows continues at the row
    // after them.
    if (m_cursor < GetRecalculatedPointCount()) {
        for (const char* text : {"", "Recal."}) {
            list->InsertItem(row, "", -1);
            list->SetItemImage(row, 0, kImageBlank);
            list->SetItemText(row, 1, text);
            list->SetItemImage(row, 1, kImageBlank);
            ++row;
        }
        AddPointRows(RecalculatedPoints()[static_cast<size_t>(m_cursor)], row);
    }
    list->SetColumnText(1, platform::Format("%d", m_cursor));
    list->EnableWindow(true);
}

// Writes one time row and one row for each available trace, starting at the given row, and returns
// the next free row so that a caller can append more.
int CDataSessionGraphWnd::AddPointRows(const GraphPoint& point, int row) {
    platform::ListView* list = ValueList();
    if (list == nullptr) {
        return row;
    }
    const FluorSystemTime& t = point.time;
    // Years after 2000 are shortened, so 2019 is shown as 19.
    const int year = t.wYear > 2000 ? t.wYear - 2000 : t.wYear;
    list->InsertItem(row, "Time", -1);
    list->SetItemImage(row, 0, kImageBlank);
    list->SetItemText(row, 1,
                      platform::Format("%02d:%02d:%02d %d/%d/%d", t.wHour, t.wMinute, t.wSecond,
                                       t.wDay, t.wMonth, year));
    list->SetItemImage(row, 1, kImageBlank);
    ++row;
    const bool timeView = m_view == kTimeView;
    for (int trace = 0; trace < kTraceCount; ++trace) {
        if (!IsTraceAvailable(m_fileType, trace, 0)) {
            continue;
        }
        int labelImage = kImageBlank;
        // The time view marks the current trace; the XY view marks the two variables. X is tested
        // first, so a trace that is both X and Y gets the X mark.
        if (timeView && trace == m_currentTrace) {
            labelImage = kImageCurrentTrace;
        } else if (!timeView && trace == m_xVariable) {
            labelImage = kImageXVariable;
        } else if (!timeView && trace == m_yVariable) {
            labelImage = kImageYVariable;
        }
        // The colour square shows which traces are drawn: those switched on in the time view, or
        // the X and Y variables in the XY view. Others get the blank image.
        const bool coloured =
            timeView ? IsOn(trace) : (trace == m_xVariable || trace == m_yVariable);
        list->InsertItem(row, GetTraceLabel(m_fileType, trace), timeView ? trace : -1);
        list->SetItemImage(row, 0, labelImage);
        list->SetItemText(row, 1,
                          platform::Format("%0.2f", GetTraceValue(point, m_fileType, trace)));
        list->SetItemImage(row, 1, coloured ? trace : kImageBlank);
        ++row;
    }
    return row;
}

// A trace that is switched off cannot become the current one, and choosing the current one again
// does nothing.
void CDataSessionGraphWnd::SelectTrace(int trace) {
    if (!IsValidTrace(trace) || trace == m_currentTrace || !IsOn(trace)) {
        return;
    }
    m_currentTrace = trace;
    SetTraceNameText();
    if (platform::ListView* list = ValueList()) {
        // The point's own rows only: the recalculated ones return with the
        // next refresh.
        list->DeleteAllItems();
        list->EnableWindow(false);
        if (m_cursor >= 0 && m_cursor < GetPointCount()) {
            AddPointRows(Points()[static_cast<size_t>(m_cursor)], 0);
        }
        list->EnableWindow(true);
    }
    Redraw();
}

// The measurement pairs are matched to points by index. When there is no pair for the cursor it
// returns early, so m_measurement keeps its last contents and m_results is not called.
void CDataSessionGraphWnd::ShowKflMeasurement() {
    if (!m_kflPoints || m_cursor < 0 || m_cursor >= GetPointCount()) {
        return;
    }
    const CKflMeasurementPairList& pairs = m_kflPoints->GetPairs();
    if (m_cursor >= pairs.GetSize()) {
        return;
    }
    const CKflMeasurementPair* pair = pairs.GetAt(m_cursor);
    if (pair == nullptr) {
        return;
    }
    pair->FillTraceStore(m_measurement);
    if (m_results) {
        m_results(m_measurement);
    }
}

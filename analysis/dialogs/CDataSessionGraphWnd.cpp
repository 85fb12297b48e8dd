/*
 * Holds the state behind a graph of a session's points: the traces switched on, their value
 * ranges, the X and Y variables and the cursor point. SetGraphPoints sets the file type and
 * computes the ranges; SetRecalculatedPoints has to follow it, since it widens those ranges and
 * ignores another file type. Button commands become a trace toggle or an axis choice depending on
 * the view, while mouse and slider move the same cursor. A trace number from 0 to 10 is at once
 * the index into kTraces, into both range tables and into both button columns. Accepted toggles,
 * axis choices and cursor moves refresh the value list and redraw.
 */
#include "analysis/dialogs/CDataSessionGraphWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "analysis/model/GasExchange.h"

using platform::Rgb;

namespace {

constexpr int kFileTypeData = gasexchange::kFileTypeData;
constexpr int kFileTypeDump = gasexchange::kFileTypeDump;
constexpr int kFileTypeRecalculated = gasexchange::kFileTypeRecalculated;
constexpr int kClosedSystem = gasexchange::kFileTypeClosedSystem;

// Where a trace may appear and how it is labelled. The closed members apply to kClosedSystem and
// the open ones to the other three types; the overlay flags say whether the trace can also be
// shown for recalculated points.
struct TraceInfo {
    const char* openLabel;
    const char* closedLabel;
    bool inOpen;
    bool inClosed;
    bool overlayOpen;
    bool overlayClosed;
    platform::Color colour;
};

// The position is the trace number, so the order must match the cases of GetTraceValue and the
// rows of stored limit records. Some positions change their label with the system: number 9 is
// "Pn" when open and "Sr" when closed.
constexpr std::array<TraceInfo, CDataSessionGraphWnd::kTraceCount> kTraces{{
    {"Ca", "Cr", true, true, false, false, Rgb(255, 0, 0)},
    {"DC", "DC", false, true, false, true, Rgb(128, 0, 0)},
    {"Ha", "Hr", true, true, false, false, Rgb(0, 0, 255)},
    {"DH", "DH", false, true, false, true, Rgb(0, 0, 128)},
    {"PAR", "PAR", true, true, true, true, Rgb(0, 255, 255)},
    {"Tc", "Tc", true, true, false, false, Rgb(0, 128, 0)},
    {"E", "E", true, true, true, true, Rgb(255, 215, 0)},
    {"GS", "GS", true, false, true, false, Rgb(255, 120, 0)},
    {"Tl", "Tl", true, false, true, false, Rgb(137, 255, 47)},
    {"Pn", "Sr", true, true, true, true, Rgb(255, 0, 255)},
    {"Ci", "ET", true, true, true, true, Rgb(0, 139, 139)},
}};

bool IsOpenSystem(int fileType) {
    return fileType == kFileTypeData || fileType == kFileTypeDump ||
           fileType == kFileTypeRecalculated;
}

bool IsKnownFileType(int fileType) {
    return IsOpenSystem(fileType) || fileType == kClosedSystem;
}

// Holds a rounded limit at the end of the int range where a narrowing cast would change its value.
int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// ComputeRanges starts each row with its limits crossed over, so a maximum below the minimum means
// that no value has reached the row.
bool IsEmptyRow(const ViewLimitRow& row) {
    return row.maximum < row.minimum;
}

// The defaults of a record that the options file got wrong.
constexpr int kDefaultX = 9;
// The two defaults must differ, since one variable may not serve both axes.
constexpr int kDefaultY = 10;

}  // namespace

// Both tables start with the same switches, so a trace begins on or off for measured and
// recalculated points alike.
CDataSessionGraphWnd::CDataSessionGraphWnd() {
    SetKind(platform::ControlKind::Custom);
    for (int i = 0; i < kTraceCount; ++i) {
        const int32_t on = IsTraceOnByDefault(i);
        m_main[static_cast<size_t>(i)] = {INT_MIN, INT_MAX, on, 0};
        m_overlay[static_cast<size_t>(i)] = {INT_MIN, INT_MAX, on, 0};
    }
    GetDefaultAxes(m_fileType, m_xVariable, m_yVariable);
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t lParam) {
        const auto packed = static_cast<uintptr_t>(lParam);
        OnSize(static_cast<int>(platform::LoWord(packed)),
               static_cast<int>(platform::HiWord(packed)));
        return intptr_t{0};
    });
    On(platform::WM_HSCROLL, [this](uintptr_t, intptr_t lParam) {
        // lParam names the control that scrolled; messages of any other scroll control are
        // ignored.
        if (lParam == reinterpret_cast<intptr_t>(&m_slider)) {
            OnSliderMoved();
        }
        return intptr_t{0};
    });
    On(platform::WM_LBUTTONDOWN, [this](uintptr_t, intptr_t lParam) {
        MoveCursorTo(platform::PointFromLParam(lParam));
        return intptr_t{0};
    });
    On(platform::WM_MOUSEMOVE, [this](uintptr_t wParam, intptr_t lParam) {
        // A move with the left button held drags the cursor just as a click places it.
        if ((wParam & platform::MK_LBUTTON) != 0) {
            MoveCursorTo(platform::PointFromLParam(lParam));
        }
        return intptr_t{0};
    });
    On(UM_GRAPH_COMMAND, [this](uintptr_t wParam, intptr_t) {
        return OnGraphCommand(static_cast<uint32_t>(wParam));
    });
}

CDataSessionGraphWnd::~CDataSessionGraphWnd() {
    // The host's list outlives nothing of ours: it forgets our images.
    if (platform::ListView* list = ValueList();
        list && list->GetImageList(platform::LVSIL_SMALL) == &m_images) {
        // Done only while the list still uses our images; a list that has been given others since
        // is left alone.
        list->SetImageList(nullptr, platform::LVSIL_SMALL);
    }
}

// ---- Traces -----------------------------------------------------------------

int CDataSessionGraphWnd::IsTraceAvailable(int fileType, int trace, int overlay) {
    if (trace < 0 || trace >= kTraceCount || !IsKnownFileType(fileType)) {
        return 0;
    }
    const TraceInfo& t = kTraces[static_cast<size_t>(trace)];
    const bool open = IsOpenSystem(fileType);
    const bool inType = open ? t.inOpen : t.inClosed;
    // Without overlay it is enough that the system has the trace; with overlay both flags must
    // hold. Trace 0 in an open system therefore gives 1 for overlay 0 and 0 for overlay 1.
    if (overlay == 0) {
        return inType ? 1 : 0;
    }
    return inType && (open ? t.overlayOpen : t.overlayClosed) ? 1 : 0;
}

// Independent of the file type, so traces 7 and 8 are on even for a closed system, which does not
// have them. Code that looks for a visible trace must test IsTraceAvailable as well.
int CDataSessionGraphWnd::IsTraceOnByDefault(int trace) {
    return trace == 4 || (trace >= 6 && trace <= 10) ? 1 : 0;
}

platform::Color CDataSessionGraphWnd::GetTraceColour(int trace) {
    return trace >= 0 && trace < kTraceCount ? kTraces[static_cast<size_t>(trace)].colour
                                             : Rgb(0, 0, 0);
}

// Any type but kClosedSystem gets the open label, an unknown one included.
std::string CDataSessionGraphWnd::GetTraceLabel(int fileType, int trace) {
    if (trace < 0 || trace >= kTraceCount) {
        return "?";
    }
    const TraceInfo& t = kTraces[static_cast<size_t>(trace)];
    return fileType == kClosedSystem ? t.closedLabel : t.openLabel;
}

// One pair serves both systems, because traces 9 and 10 exist in each of them.
void CDataSessionGraphWnd::GetDefaultAxes(int fileType, int& x, int& y) {
    (void)fileType;
    x = kDefaultX;
    y = kDefaultY;
}

// The text names the view that a press leads to: ToggleView passes 1 on entering the time view, so
// the button then offers the plot. With invert 1 the views 0 and 1 are exchanged first, so 0 gives
// "&Plot".
std::string CDataSessionGraphWnd::GetModeButtonText(int view, int invert) {
    if (invert == 1 && (view == 0 || view == 1)) {
        view = 1 - view;
    }
    switch (view) {
        case 0:
            return "&Data";
        case 1:
            return "&Plot";
        default:
            return "????";
    }
}

// For an open system traces 0 and 2 are worked out from reference and difference, while a closed
// one shows the reference itself. The point's members keep one name for both systems: trace 9
// reads netPhotosynthesis even where its label is "Sr".
float CDataSessionGraphWnd::GetTraceValue(const GraphPoint& point, int fileType, int trace) {
    switch (trace) {
        case 0:
            return IsOpenSystem(fileType) ? gasexchange::AnalysisAirValue(
                                                fileType, point.co2Reference, point.co2Difference)
                                          : point.co2Reference;
        case 1:
            return point.co2Difference;
        case 2:
            return IsOpenSystem(fileType) ? gasexchange::AnalysisAirValue(
                                                fileType, point.h2oReference, point.h2oDifference)
                                          : point.h2oReference;
        case 3:
            return point.h2oDifference;
        case 4:
            return point.par;
        case 5:
            return point.cuvetteTemperature;
        case 6:
            return point.transpiration;
        case 7:
            return point.stomatalConductance;
        case 8:
            return point.leafTemperature;
        case 9:
            return point.netPhotosynthesis;
        case 10:
            return point.internalCo2;
        default:
            return 0.0f;
    }
}

// ---- Ranges -----------------------------------------------------------------

void CDataSessionGraphWnd::ComputeRanges(std::span<const GraphPoint> points, int fileType,
                                         RangeTable& table) {
    // No points leave the table untouched, with whatever ranges it had.
    if (points.empty()) {
        return;
    }
    // Limits start crossed over, so the first value sets both. The enabled flag is left out on
    // purpose: new points must not undo which traces are switched on.
    for (ViewLimitRow& row : table) {
        row.maximum = INT_MIN;
        row.minimum = INT_MAX;
        row.spare = 0;
    }
    for (const GraphPoint& point : points) {
        for (int t = 0; t < kTraceCount; ++t) {
            const float value = GetTraceValue(point, fileType, t);
            // A value that is no number says nothing of the range.
            if (!std::isfinite(value)) {
                continue;
            }
            // Cuts the fraction off towards zero and adds one, so 3.2 counts as 4. Clamping comes
            // before the cast, as converting a double outside the int range is undefined.
            const double truncated = std::trunc(static_cast<double>(value)) + 1.0;
            const int32_t v = static_cast<int32_t>(
                std::clamp(truncated, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
            ViewLimitRow& row = table[static_cast<size_t>(t)];
            row.maximum = std::max(row.maximum, v);
            row.minimum = std::min(row.minimum, v);
        }
    }
    RoundRanges(table);
}

// Widens each range to multiples of a step that grows with the span. A second pass widens again, 5
// to 50 becoming 0 to 55, so it should run only after the limits have changed.
void CDataSessionGraphWnd::RoundRanges(RangeTable& table) {
    for (ViewLimitRow& row : table) {
        // A row that holds no value stays empty.
        if (IsEmptyRow(row)) {
            continue;
        }
        // In 64 bits, because the difference of two 32-bit limits can exceed the int range.
        const int64_t maximum = row.maximum;
        const int64_t minimum = row.minimum;
        const int64_t d = maximum - minimum;
        // Remains in force for spans from 51 to 499.
        int64_t step = 10;
        if (d <= 10) {
            step = 2;
        } else if (d <= 50) {
            step = 5;
        } else if (d >= 5000) {
            step = 500;
        } else if (d >= 1000) {
            step = 100;
        } else if (d >= 500) {
            step = 50;
        }
        // Limits 12 and 47 span 35, so the step is 5: the minimum becomes 12 - 2 - 5 = 5 and the
        // maximum 47 - 2 + 5 = 50.
        row.minimum = ClampToInt(minimum - minimum % step - step);
        row.maximum = ClampToInt(maximum - maximum % step + step);
    }
}

// The range that holds both sets of points; the enabled flag stays that of the measured ones. An
// overlay row without values has its limits crossed over and so changes nothing here.
ViewLimitRow CDataSessionGraphWnd::GetRange(int trace) const {
    if (!IsValidTrace(trace)) {
        return {INT_MIN, INT_MAX, 0, 0};
    }
    ViewLimitRow range = m_main[static_cast<size_t>(trace)];
    if (HasRecalculatedPoints()) {
        const ViewLimitRow& overlay = m_overlay[static_cast<size_t>(trace)];
        range.maximum = std::max(range.maximum, overlay.maximum);
        range.minimum = std::min(range.minimum, overlay.minimum);
    }
    return range;
}

// Tells only the switch, not whether the file type has the trace.
bool CDataSessionGraphWnd::IsOn(int trace) const {
    return IsValidTrace(trace) && m_main[static_cast<size_t>(trace)].enabled != 0;
}

// ---- What the host calls ----------------------------------------------------

void CDataSessionGraphWnd::SetResultsWindow(ResultsWindow results) {
    m_results = std::move(results);
    // SetKflMeasurements makes the same call, so the window and the measurements may come in
    // either order.
    ShowKflMeasurement();
}

// Takes over switches, ranges, axes and view from a record. With null they all stay, and only the
// layout and the current trace are brought up to date.
void CDataSessionGraphWnd::LoadLimits(const ViewLimitRecord* record) {
    int view = m_view;
    if (record != nullptr) {
        m_main = record->rows;
        m_overlay = record->rows2;
        // The record comes from a file: what no window could have written
        // takes the defaults, so that no button is looked up out of range.
        for (int i = 0; i < kTraceCount; ++i) {
            for (RangeTable* table : {&m_main, &m_overlay}) {
                int32_t& enabled = (*table)[static_cast<size_t>(i)].enabled;
                if (enabled != 0 && enabled != 1) {
                    enabled = IsTraceOnByDefault(i);
                }
            }
        }
        // The axes are valid only as a pair: one bad number, or the same number twice such as 4
        // and 4, puts both back to 9 and 10.
        const bool axesValid = IsValidTrace(record->xVariable) && IsValidTrace(record->yVariable) &&
                               record->xVariable != record->yVariable;
        m_xVariable = axesValid ? record->xVariable : kDefaultX;
        m_yVariable = axesValid ? record->yVariable : kDefaultY;
        view = record->view == kTimeView || record->view == kXYView ? record->view : kTimeView;
    }
    // The view is changed through ToggleView and not assigned, because the toggle also moves the
    // plot edge and shows or hides buttons.
    if (view != m_view) {
        Redraw();
        ToggleView();
    } else if (m_view == kXYView) {
        // The axes may have changed under the buttons.
        SetAxisButtonStates();
    }
    Relayout();
    // The record may have switched off the trace that was current; NextTrace then looks for one
    // that is on.
    if (!IsOn(m_currentTrace)) {
        NextTrace();
    }
}

// Counterpart of LoadLimits; the ranges go along as the points have left them.
void CDataSessionGraphWnd::SaveLimits(ViewLimitRecord& record) const {
    record.rows = m_main;
    record.rows2 = m_overlay;
    record.xVariable = m_xVariable;
    record.yVariable = m_yVariable;
    record.view = m_view;
}

// Replaces the measured points and puts cursor and slider back to the first one; an unknown file
// type changes nothing. The recalculated points are not touched, so those of a new session have to
// be set afterwards, which also widens the ranges computed here.
void CDataSessionGraphWnd::SetGraphPoints(int fileType, const CSessionGraphPoints& points) {
    if (!IsKnownFileType(fileType)) {
        return;
    }
    if (fileType != m_fileType) {
        m_fileType = fileType;
        Relayout();
    }
    m_points = points;
    ++m_generation;
    m_cursor = 0;
    m_slider.SetItemCount(GetPointCount(), 1);
    RefreshValueList();
    ComputeRanges(Points(), m_fileType, m_main);
}

// Points of another file type are dropped, since their traces would not match the measured ones.
// An empty set takes the recalculated values out of the list but leaves both range tables as they
// are.
void CDataSessionGraphWnd::SetRecalculatedPoints(int fileType, const CSessionGraphPoints& points) {
    if (fileType != m_fileType) {
        return;
    }
    m_recalculated = points;
    ++m_generation;
    if (HasRecalculatedPoints()) {
        ComputeRanges(RecalculatedPoints(), m_fileType, m_overlay);
        // The measured ranges only grow here, so that both sets fit one scale. They are rounded
        // again only if a limit moved, as each rounding pass widens them further.
        bool widened = false;
        for (size_t i = 0; i < m_main.size(); ++i) {
            if (m_overlay[i].maximum > m_main[i].maximum) {
                m_main[i].maximum = m_overlay[i].maximum;
                widened = true;
            }
            if (m_overlay[i].minimum < m_main[i].minimum) {
                m_main[i].minimum = m_overlay[i].minimum;
                widened = true;
            }
        }
        if (widened) {
            RoundRanges(m_main);
        }
    }
    // The cursor point's recalculated values belong in the list at once.
    RefreshValueList();
}

void CDataSessionGraphWnd::SetKflMeasurements(int fileType, const CSessionGraphPoints& points) {
    if (fileType != m_fileType) {
        return;
    }
    m_kflPoints = points;
    ShowKflMeasurement();
}

// ---- Commands ---------------------------------------------------------------

void CDataSessionGraphWnd::ToggleView() {
    // Buttons may not have been made yet when the limits are loaded, so each one is tested before
    // use.
    if (m_view == kXYView) {
        m_view = kTimeView;
        if (m_modeButton) {
            m_modeButton->SetWindowText(GetModeButtonText(1, 0));
        }
        if (m_traceNameButton) {
            m_traceNameButton->ShowWindow(platform::SW_SHOW);
        }
        // Takes back the 32 that the other branch adds; the two amounts must stay equal.
        m_plot.left -= 32;
        for (int i = 0; i < kTraceCount; ++i) {
            if (CGraphCommandButton* second = Second(i)) {
                second->ShowWindow(platform::SW_HIDE);
            }
        }
    } else {
        m_view = kXYView;
        if (m_modeButton) {
            m_modeButton->SetWindowText(GetModeButtonText(0, 0));
        }
        if (m_traceNameButton) {
            m_traceNameButton->ShowWindow(platform::SW_HIDE);
        }
        // Makes room for the second column of buttons, which is shown only in this view.
        m_plot.left += 32;
        for (int i = 0; i < kTraceCount; ++i) {
            CGraphCommandButton* second = Second(i);
            if (!second) {
                continue;
            }
            if (IsTraceAvailable(m_fileType, i, 0)) {
                second->ShowWindow(platform::SW_SHOW);
            } else {
                second->ShowWindow(platform::SW_HIDE);
            }
        }
    }
    Relayout();
    // Must follow the change of m_view, which decides what the checks mean.
    SetAxisButtonStates();
    // Without a window only the state and the layout change; there is nothing to refresh yet.
    if (IsWindow()) {
        RefreshValueList();
        Redraw();
    }
}

// Checks and enabling of the two button columns for the view: in the X-Y
// view only the X variable's first-column and the Y variable's second-column
// button are down, and neither variable can be taken for the other axis; in
// the time view the first column shows which traces are on.
void CDataSessionGraphWnd::SetAxisButtonStates() {
    for (int i = 0; i < kTraceCount; ++i) {
        CGraphCommandButton* first = First(i);
        CGraphCommandButton* second = Second(i);
        if (!first || !second) {
            continue;
        }
        // Both are enabled first to clear what an earlier view or pair of axes had disabled.
        first->EnableWindow(true);
        second->EnableWindow(true);
        if (m_view == kXYView) {
            first->SetCheck(i == m_xVariable ? platform::BST_CHECKED : platform::BST_UNCHECKED);
            second->SetCheck(i == m_yVariable ? platform::BST_CHECKED : platform::BST_UNCHECKED);
            if (i == m_xVariable) {
                second->EnableWindow(false);
            }
            if (i == m_yVariable) {
                first->EnableWindow(false);
            }
        } else {
            first->SetCheck(IsOn(i) ? platform::BST_CHECKED : platform::BST_UNCHECKED);
        }
    }
}

// The wanted state is read from the button, so its check must already have changed when this runs;
// without a button the trace counts as being switched off.
void CDataSessionGraphWnd::ToggleTrace(int trace) {
    if (!IsValidTrace(trace)) {
        return;
    }
    CGraphCommandButton* button = First(trace);
    ViewLimitRow& row = m_main[static_cast<size_t>(trace)];
    if (button && button->GetCheck() == platform::BST_CHECKED) {
        row.enabled = 1;
    } else {
        bool otherOn = false;
        for (int j = 0; j < kTraceCount; ++j) {
            // Only traces that the file type has are counted. One that is on but not available,
            // like trace 7 in a closed system, would leave the graph empty.
            otherOn = otherOn || (j != trace && IsTraceAvailable(m_fileType, j, 0) && IsOn(j));
        }
        if (!otherOn) {
            // The last trace switched on stays on.
            if (button) {
                button->SetCheck(platform::BST_CHECKED);
            }
            row.enabled = 1;
            m_currentTrace = trace;
            return;
        }
        row.enabled = 0;
    }
    // The recalculated trace follows the measured one wherever the type can show it.
    if (IsTraceAvailable(m_fileType, trace, 1)) {
        m_overlay[static_cast<size_t>(trace)].enabled = row.enabled;
    }
    if (row.enabled != 0) {
        m_currentTrace = trace;
        SetTraceNameText();
        RefreshValueList();
        Redraw();
    } else if (trace == m_currentTrace) {
        // NextTrace refreshes the list and redraws by itself.
        NextTrace();
    } else {
        RefreshValueList();
        Redraw();
    }
}

// Steps on first and then searches one full round, so the trace it started from is tried last and
// is found again if it is the only one on. From 10 the search goes on at 0, which is also the
// result when nothing is on.
void CDataSessionGraphWnd::NextTrace() {
    ++m_currentTrace;
    if (!IsValidTrace(m_currentTrace)) {
        m_currentTrace = 0;
    }
    bool found = false;
    for (int check = 0; check < kTraceCount; ++check) {
        if (IsTraceAvailable(m_fileType, m_currentTrace, 0) && IsOn(m_currentTrace)) {
            found = true;
            break;
        }
        m_currentTrace = (m_currentTrace + 1) % kTraceCount;
    }
    if (!found) {
        m_currentTrace = 0;
    }
    SetTraceNameText();
    RefreshValueList();
    Redraw();
}

// Choosing the variable that the axis already has swaps the axes, while choosing that of the other
// axis is ignored. Any axis but kAxisX counts as Y.
void CDataSessionGraphWnd::ChooseAxisVariable(int axis, int trace) {
    if (!IsValidTrace(trace)) {
        return;
    }
    if (axis == kAxisX) {
        if (trace == m_xVariable) {
            SwapAxes();
            return;
        }
        if (trace == m_yVariable) {
            return;
        }
        // The old X variable becomes free for the Y axis again. This has to happen before
        // m_xVariable changes, as the buttons are found through it.
        if (CGraphCommandButton* b = Second(m_xVariable)) {
            b->EnableWindow(true);
        }
        if (CGraphCommandButton* b = First(m_xVariable)) {
            b->SetCheck(platform::BST_UNCHECKED);
        }
        m_xVariable = trace;
    } else {
        if (trace == m_yVariable) {
            SwapAxes();
            return;
        }
        if (trace == m_xVariable) {
            return;
        }
        if (CGraphCommandButton* b = First(m_yVariable)) {
            b->EnableWindow(true);
        }
        if (CGraphCommandButton* b = Second(m_yVariable)) {
            b->SetCheck(platform::BST_UNCHECKED);
        }
        m_yVariable = trace;
    }
    // Locks each variable's button in the other column, so that it cannot be taken for both axes.
    if (CGraphCommandButton* b = First(m_yVariable)) {
        b->EnableWindow(false);
    }
    if (CGraphCommandButton* b = Second(m_xVariable)) {
        b->EnableWindow(false);
    }
    RefreshValueList();
    Redraw();
}

// The old marks are cleared before the swap and the new ones set after it, because the buttons are
// looked up through the two variables. With X 9 and Y 10, the first column ends with 10 checked
// and 9 disabled, the second with 9 checked and 10 disabled.
void CDataSessionGraphWnd::SwapAxes() {
    if (m_xVariable == m_yVariable) {
        return;
    }
    auto check = [](CGraphCommandButton* b, int state) {
        if (b) {
            b->SetCheck(state);
        }
    };
    auto enable = [](CGraphCommandButton* b, bool on) {
        if (b) {
            b->EnableWindow(on);
        }
    };
    check(Second(m_yVariable), platform::BST_UNCHECKED);
    check(First(m_xVariable), platform::BST_UNCHECKED);
    enable(Second(m_xVariable), true);
    enable(First(m_yVariable), true);
    std::swap(m_xVariable, m_yVariable);
    check(Second(m_yVariable), platform::BST_CHECKED);
    check(First(m_xVariable), platform::BST_CHECKED);
    enable(Second(m_xVariable), false);
    enable(First(m_yVariable), false);
    RefreshValueList();
    Redraw();
}

// Moves the cursor to the point under a plot position; positions outside the plot and an empty
// session are ignored.
void CDataSessionGraphWnd::MoveCursorTo(platform::Point point) {
    if (!m_plot.Contains(point)) {
        return;
    }
    const int n = GetPointCount();
    if (n <= 0 || m_plot.Width() <= 0) {
        return;
    }
    // n points have n - 1 gaps between them; a single point counts as one gap so that the factor
    // is not zero.
    const int d = n > 1 ? n - 1 : n;
    // In floating point: with more points than pixels the step is below one.
    const double f = static_cast<double>(point.x - m_plot.left) * d / m_plot.Width();
    const double whole = std::trunc(f);
    int index = std::max(0, static_cast<int>(whole));
    // The next point is taken only beyond three quarters of the gap. With 11 points on a width of
    // 100, offset 37 gives 3.7 and stays at 3, while 38 gives 3.8 and goes to 4.
    if (f - whole > 0.75) {
        ++index;
    }
    // A drag sends many moves within one gap; without this test each of them would redraw.
    if (index >= n || index == m_cursor) {
        return;
    }
    // Set before the slider, so that a slider message for this position would find nothing to do
    // in OnSliderMoved.
    m_cursor = index;
    m_slider.SetPos(index);
    Redraw();
    RefreshValueList();
}

// The counterpart of MoveCursorTo for the slider; a position without a point, as with an empty
// session, leaves the cursor where it is.
void CDataSessionGraphWnd::OnSliderMoved() {
    const int p = m_slider.GetPos();
    if (p >= 0 && p < GetPointCount() && p != m_cursor) {
        m_cursor = p;
        Redraw();
        RefreshValueList();
    }
}

// Maps a button id to its action and answers 1 if it was one of ours. The offset from the start of
// a column is the trace number, so kFirstColumnId + 4 means trace 4.
intptr_t CDataSessionGraphWnd::OnGraphCommand(uint32_t id) {
    if (id == kModeButtonId) {
        ToggleView();
        return 1;
    }
    if (id == kTraceNameButtonId) {
        NextTrace();
        return 1;
    }
    if (id >= kFirstColumnId && id < kFirstColumnId + kTraceCount) {
        const int trace = static_cast<int>(id - kFirstColumnId);
        // The first column has two tasks: it switches traces in the time view and chooses the X
        // variable in the other. The second column below always chooses Y.
        if (m_view == kTimeView) {
            ToggleTrace(trace);
        } else {
            ChooseAxisVariable(kAxisX, trace);
        }
        return 1;
    }
    if (id >= kSecondColumnId && id < kSecondColumnId + kTraceCount) {
        ChooseAxisVariable(kAxisY, static_cast<int>(id - kSecondColumnId));
        return 1;
    }
    return 0;
}

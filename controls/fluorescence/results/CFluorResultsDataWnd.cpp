/*
 * Shows one measurement as a graph panel with a sample slider, a phase arrow and an external
 * results list. SetMeasurement chooses the data and resets the view to the first phase; slider,
 * mouse and arrow then change the cursor or phase of the shown set. Painting lets that set render
 * its panel and takes the child positions and the graph rectangle from it. Mouse handling relies
 * on that rectangle, so hits are judged against the last panel painted.
 */
#include "controls/fluorescence/results/CFluorResultsDataWnd.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Text.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"

namespace {

constexpr int kChildSize = 20;

using Rows = std::vector<std::pair<std::string, std::string>>;

std::string Int(int16_t v) {
    return platform::Format("%d", v);
}
std::string Ratio(float v) {
    return platform::Format("%.04f", static_cast<double>(v));
}

// The column heading and the rows of one phase's results.
std::string ResultRows(const FluorParamBlock& b, int16_t type, Rows& rows) {
    switch (type) {
        case kFluorTypeFo:
            rows = {{"Fo", Int(b.resultA)}};
            return "Fo";
        case kFluorTypeFs:
            rows = {{"Fs", Int(b.resultA)}};
            return "Fs";
        case kFluorTypeFvFm:
            rows = {{"Fv/Fm", platform::Format("%0.2f", static_cast<double>(b.resultD))},
                    {"Fo", Int(b.resultA)},
                    {"Fm", Int(b.resultB)},
                    {"Fv", Int(b.resultC)}};
            return "Fv/Fm";
        case kFluorTypePsii:
            rows = {{"PS2", Ratio(b.resultD)}, {"ETR", Ratio(b.etr)}, {"NPQ", Ratio(b.npq)},
                    {"qP", Ratio(b.qP)},       {"qNP", Ratio(b.qN)},  {"Fs", Int(b.resultA)},
                    {"Fm'", Int(b.resultB)}};
            return "phiPSII";
        case kFluorTypeLaPsii:
            rows = {{"PS2", Ratio(b.resultD)},
                    {"ETR", Ratio(b.etr)},
                    {"NPQ", Ratio(b.npq)},
                    {"Fs", Int(b.resultA)},
                    {"Fm'", Int(b.resultB)}};
            return "phiPSII[LA]";
        case kFluorTypeFoPrime:
            rows = {{"Fv'Fm'", platform::Format("%0.4f", static_cast<double>(b.resultD))},
                    {"Fo'", Int(b.resultA)},
                    {"Fv'", Int(b.resultC)}};
            return "FoPrime";
        case kFluorTypeLaFoPrime:
            rows = {{"Fo'", Int(b.resultA)}};
            return "FoPrime[LA]";
        default:
            rows.clear();
            return "????";
    }
}

platform::Font ListFont() {
    return platform::Font::FromPoints("MS Sans Serif", 8);
}

}  // namespace

CFluorResultsDataWnd::CFluorResultsDataWnd() {
    SetKind(platform::ControlKind::Custom);
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t) {
        RecalcLayout();
        return intptr_t{0};
    });
    On(platform::WM_HSCROLL, [this](uintptr_t, intptr_t lParam) {
        // Scroll messages carry the sender in lParam; comparing it with the slider's address
        // ignores those from elsewhere.
        if (lParam == reinterpret_cast<intptr_t>(&m_slider) && m_pMeasurement != nullptr) {
            const int pos = m_slider.GetPos();
            if (pos >= 0 && pos <= ShownSamples()) {
                ShownSet()->SetCursor(pos);
                Redraw();
            }
        }
        return intptr_t{0};
    });
    On(platform::WM_LBUTTONDOWN, [this](uintptr_t, intptr_t lParam) {
        const platform::Point p = platform::PointFromLParam(lParam);
        // Only the vertical range is checked here; SelectSampleAt checks the horizontal one.
        if (p.y >= m_rectGraph.top && p.y <= m_rectGraph.bottom) {
            SelectSampleAt(p.x);
        }
        return intptr_t{0};
    });
    On(platform::WM_MOUSEMOVE, [this](uintptr_t wParam, intptr_t lParam) {
        const platform::Point p = platform::PointFromLParam(lParam);
        // Moving with the left button held drags the cursor along the graph, by the same rule as a
        // click.
        if ((wParam & platform::MK_LBUTTON) != 0 && p.y >= m_rectGraph.top &&
            p.y <= m_rectGraph.bottom) {
            SelectSampleAt(p.x);
        }
        return intptr_t{0};
    });
    On(CNotifyButton::kMsgReleased, [this](uintptr_t wParam, intptr_t) {
        if (wParam == kArrowId) {
            SwitchPhase();
        }
        return intptr_t{0};
    });
    m_empty.Clear();
}

CFluorResultsDataWnd::~CFluorResultsDataWnd() = default;

void CFluorResultsDataWnd::OnCreate() {
    ModifyStyle(0, platform::WS_BORDER);
    const platform::Rect child{0, 0, kChildSize, kChildSize};
    // The checks keep an existing child window from being created a second time.
    if (!m_slider.IsWindow()) {
        m_slider.Create(*this, kSliderId, child,
                        platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP);
    }
    if (!m_arrow.IsWindow()) {
        m_arrow.Create(*this, kArrowId, child,
                       platform::WS_CHILD | platform::WS_TABSTOP | platform::WS_DISABLED, "->");
        // The arrow starts hidden and disabled, and SetMeasurement shows it only for a paired
        // measurement.
        m_arrow.ShowWindow(platform::SW_HIDE);
    }
    SetResultsMode(0);
    m_namePainter.SetFontSize(0);
}

// Null without a measurement, so callers must check. The set belongs to the measurement, and
// changes made through the pointer, such as moving the cursor, change the caller's data.
CFluorTraceSet* CFluorResultsDataWnd::ShownSet() const {
    return m_pMeasurement ? &m_pMeasurement->m_sets[m_iPhase] : nullptr;
}

int CFluorResultsDataWnd::ShownSamples() const {
    const CFluorTraceSet* set = ShownSet();
    return set ? set->GetTotalSamples() : 0;
}

// The measurement is kept by pointer, not copied, so it must stay alive until another one or null
// is set here.
void CFluorResultsDataWnd::SetMeasurement(CFluorMeasurement* measurement) {
    m_pMeasurement = measurement;
    // The phase goes back to the first before the sample count is read, since ShownSamples depends
    // on it.
    m_iPhase = 0;
    m_slider.SetItemCount(ShownSamples(), 1);
    if (CFluorTraceSet* set = ShownSet()) {
        set->SetCursor(0);
    }
    if (IsWindowVisible()) {
        Redraw();
    }
    if (m_arrow.IsWindow()) {
        const bool paired =
            measurement != nullptr && measurement->m_sets[0].m_params.type == kFluorTypePaired;
        m_arrow.EnableWindow(paired);
        m_arrow.ShowWindow(paired ? platform::SW_SHOW : platform::SW_HIDE);
        if (paired) {
            m_arrow.SetWindowText("->");
        }
    }
    FillResultsList();
}

void CFluorResultsDataWnd::SetLayoutRects(int left, int top, int right, int bottom, int altLeft,
                                          int altTop, int altRight, int altBottom) {
    m_rectNormal = {left, top, right, bottom};
    m_rectAlternate = {altLeft, altTop, altRight, altBottom};
    RecalcLayout();
}

// Any nonzero flag selects the normal layout, even when the alternate one was active.
void CFluorResultsDataWnd::SetResultsMode(int flag) {
    m_iLayoutMode = flag != 0 ? kLayoutNormal : kLayoutOff;
    RecalcLayout();
}

// Does nothing while the layout is off or when both rectangles are equal, as switching would
// change nothing visible.
void CFluorResultsDataWnd::ToggleLayout() {
    if (m_iLayoutMode == kLayoutOff || m_rectNormal == m_rectAlternate) {
        return;
    }
    m_iLayoutMode = m_iLayoutMode == kLayoutNormal ? kLayoutAlternate : kLayoutNormal;
    RecalcLayout();
    Redraw();
}

// The off mode also yields the normal rectangle; only the alternate mode differs.
platform::Rect CFluorResultsDataWnd::GetLayoutRect() const {
    return m_iLayoutMode == kLayoutAlternate ? m_rectAlternate : m_rectNormal;
}

void CFluorResultsDataWnd::RecalcLayout() {
    const platform::Rect active = GetLayoutRect();
    // The view starts at the origin and takes only the size of the active rectangle: one from 100
    // to 400 across gives a view 300 wide.
    m_rectView = {0, 0, active.Width(), active.Height()};
    if (m_pMeasurement != nullptr) {
        m_slider.SetItemCount(ShownSamples(), 0);
    }
}

void CFluorResultsDataWnd::SelectSampleAt(int x) {
    const int n = ShownSamples();
    if (n == 0 || x < m_rectGraph.left || x > m_rectGraph.right) {
        return;
    }
    const double width = m_rectGraph.Width();
    // The first and last samples sit on the graph's edges, so n samples span n - 1 steps. A single
    // sample has no step, and the full width stands in to avoid dividing by zero.
    const double step = n > 1 ? width / (n - 1) : width;
    const double at = (x - m_rectGraph.left) / step;
    int index = static_cast<int>(at);
    // Rounds to the nearest sample, with an exact half staying at the lower one. Over a width of
    // 100 with 5 samples the step is 25, so 40 pixels from the left is 1.6 and picks sample 2,
    // while 37 is 1.48 and picks sample 1.
    if (at - index > 0.5) {
        ++index;
    }
    index = std::max(index, 0);
    CFluorTraceSet* set = ShownSet();
    // An unchanged index ends here, so dragging within one sample does not move the slider or
    // redraw. The upper bound matters for a single sample, where the right edge works out as index
    // 1.
    if (index >= n || index == set->GetCursor()) {
        return;
    }
    set->SetCursor(index);
    m_slider.SetPos(index);
    Redraw();
}

void CFluorResultsDataWnd::SwitchPhase() {
    if (m_pMeasurement == nullptr) {
        return;
    }
    // The sample count, cursor and list below all follow the shown set, so the phase must change
    // first.
    m_iPhase = m_iPhase == 0 ? 1 : 0;
    m_arrow.SetWindowText(m_iPhase == 1 ? "<-" : "->");
    m_slider.SetItemCount(ShownSamples(), 1);
    ShownSet()->SetCursor(0);
    FillResultsList();
    Redraw();
}

void CFluorResultsDataWnd::Redraw() {
    // Every paint draws the state as it stands: nothing cached to discard.
}

void CFluorResultsDataWnd::OnDraw(platform::Canvas& dc) {
    const platform::Rect client = GetClientRect();
    if (client.IsEmpty()) {
        return;
    }
    CFluorTraceSet* set = ShownSet();
    if (set == nullptr) {
        // Without a measurement the member m_empty is drawn instead, so the panel still appears
        // and nothing below has to deal with null.
        m_empty.Clear();
        set = &m_empty;
        m_slider.SetItemCount(0, 1);
    }
    platform::Rect graph;
    platform::Rect slider;
    platform::Rect arrow;
    // If the panel could not be drawn, the children and the stored graph rectangle keep their
    // earlier positions.
    if (set->DrawPanel(this, client, graph, m_namePainter, &slider, &arrow) == 0) {
        return;
    }
    if (m_slider.IsWindow()) {
        m_slider.AlignToRect(0, slider.left, slider.top, slider.right, slider.bottom);
    }
    if (m_arrow.IsWindow()) {
        m_arrow.MoveWindow(arrow);
    }
    m_rectGraph = graph;
    const platform::Size size = set->PanelImage().GetSize();
    dc.BitBlt(0, 0, size.cx, size.cy, set->PanelImage(), 0, 0);
}

void CFluorResultsDataWnd::FillResultsList() {
    if (m_pList == nullptr || !m_pList->IsWindow()) {
        return;
    }
    platform::ListView& list = *m_pList;
    list.DeleteAllItems();
    // Deleting column 0 moves the others down, so repeating it until none remain removes them all.
    while (list.GetColumnCount() > 0) {
        list.DeleteColumn(0);
    }
    list.InsertColumn(0, "KFL");
    list.InsertColumn(1, "        ");
    const platform::Font font = ListFont();
    // Widths are measured from sample texts in the list's font, plus 10 pixels of room, so they do
    // not depend on the values shown.
    list.SetColumnWidth(0, font.Extent("Error  ").cx + 10);
    list.SetColumnWidth(1, font.Extent("PSR@FoPrime").cx + 10);
    const CFluorTraceSet* set = ShownSet();
    // Without a set the list keeps its two columns but no rows, because the old contents are
    // already gone.
    if (set == nullptr) {
        return;
    }
    const FluorParamBlock& b = set->m_params;
    Rows rows;
    std::string heading;
    if (b.type == kFluorTypePaired) {
        // The prefix marks a pair: a PSII phase reads "PSR@phiPSII", where a single measurement
        // would read "phiPSII".
        heading = "PSR@" + ResultRows(b, b.phase, rows);
    } else {
        heading = ResultRows(b, b.type, rows);
    }
    list.SetColumnText(1, heading);
    int row = 0;
    for (const auto& [name, value] : rows) {
        list.InsertItem(row, name);
        list.SetItemText(row, 1, value);
        ++row;
    }
    // After the loop row equals the number of result rows, so the error line comes last, and it is
    // the only row when the type is unknown.
    list.InsertItem(row, "Error");
    list.SetItemText(row, 1, b.status == 0 ? "None" : platform::Format("%d", b.status));
}

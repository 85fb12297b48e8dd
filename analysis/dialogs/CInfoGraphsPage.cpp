/*
 * Runs the session graph with its value list and, for sessions with an add-on, the fluorescence
 * results. OnInitDialog connects the child windows once; after that Fill adapts the page to the
 * session's add-on type, loads the view limits and hands the points to the graph. Two states steer
 * what is visible: m_addOnType says whether the fluorescence part is there, and the alternate
 * layout flag kept by m_results says whether the results window stands in the graph's place.
 * Layout reads the first of them, so it has to run again after the add-on type changes.
 */
#include "analysis/dialogs/CInfoGraphsPage.h"

#include "platform/ui/DataExchange.h"
#include "resources/dialogs/TabrixDialogs.h"

CInfoGraphsPage::CInfoGraphsPage(platform::Window* parent)
    : platform::Dialog(res::dialogs::InfoGraphs(), parent) {
    // The graph draws its texts in the page's font.
    On(platform::WM_GETFONT,
       [this](uintptr_t, intptr_t) { return reinterpret_cast<intptr_t>(&Template().font); });
    OnNotify(kIdValues, platform::LVN_ITEMCHANGED, [this](platform::NMHDR& hdr) {
        OnValueChanged(hdr);
        return intptr_t{0};
    });
    OnCommand(kIdToggle, platform::BN_CLICKED, [this] { ToggleResults(); });
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t lParam) {
        Layout(static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam))),
               static_cast<int>(platform::HiWord(static_cast<uintptr_t>(lParam))));
        return intptr_t{0};
    });
}

void CInfoGraphsPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdGraph, m_graph);
    platform::DDX_Control(dx, kIdValues, m_values);
    platform::DDX_Control(dx, kIdResultsList, m_resultsList);
    platform::DDX_Control(dx, kIdResultsWindow, m_results);
}

bool CInfoGraphsPage::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_graph.ModifyStyle(0, platform::WS_TABSTOP);
    m_graph.ModifyStyleEx(0, platform::WS_EX_CLIENTEDGE);
    m_values.InsertColumn(0, "Rec", platform::LVCFMT_LEFT, 40);
    m_values.InsertColumn(1, " ", platform::LVCFMT_LEFT, 60);
    m_graph.SetValueList(&m_values);
    // The graph keeps the measurement it hands over for as long as it lives.
    m_graph.SetResultsWindow(
        [this](CFluorMeasurement& measurement) { m_results.SetMeasurement(&measurement); });
    m_results.SetResultsMode(1);
    m_results.ModifyStyle(0, platform::WS_TABSTOP | platform::WS_CLIPCHILDREN);
    m_results.ModifyStyleEx(0, platform::WS_EX_CLIENTEDGE);
    m_results.SetResultsList(&m_resultsList);
    // The fluorescence part starts hidden to match m_addOnType, which is 0 until Fill meets a
    // session with an add-on.
    for (uint32_t id : {kIdResultsList, kIdToggle, kIdResultsWindow}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(false);
            w->ShowWindow(platform::SW_HIDE);
        }
    }
    const platform::Rect r = GetClientRect();
    Layout(r.Width(), r.Height());
    return true;
}

void CInfoGraphsPage::Fill(int fileType, const CDataSession& session,
                           const ViewLimitRecord& limits) {
    if (!m_graph.IsWindow()) {
        return;
    }
    const CAddOnItem addOn = session.Header().GetAddOn();
    const int addOnType = addOn.IsPresent() != 0 ? addOn.GetAddOnType() : 0;
    // Refilling with the same add-on type skips this, so results the user has enlarged stay
    // enlarged.
    if (addOnType != m_addOnType) {
        m_addOnType = addOnType;
        ShowFluorescencePart();
        const platform::Rect r = GetClientRect();
        Layout(r.Width(), r.Height());
    }
    m_graph.LoadLimits(&limits);
    HandOverPoints(fileType, session);
}

void CInfoGraphsPage::HandOverPoints(int fileType, const CDataSession& session) {
    if (!m_graph.IsWindow()) {
        return;
    }
    m_graph.SetGraphPoints(fileType, session.GetGraphPoints());
    m_graph.SetRecalculatedPoints(fileType, session.GetGraphPoints());
    m_graph.SetKflMeasurements(fileType, session.GetGraphPoints());
}

void CInfoGraphsPage::SaveGraphSettings(ViewLimitRecord& limits) const {
    if (m_graph.IsWindow()) {
        m_graph.SaveLimits(limits);
    }
}

// Reads m_addOnType through IsFluorescenceShown, so the caller must store the new type first.
void CInfoGraphsPage::ShowFluorescencePart() {
    const bool shown = IsFluorescenceShown();
    if (!shown && m_results.IsAlternateLayout() != 0) {
        // A session without the module never leaves the graph hidden behind
        // a results window it cannot show.
        m_results.ToggleLayout();
        ShowEnlargedResults(false);
    }
    for (uint32_t id : {kIdToggle, kIdResultsList}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(shown);
            w->ShowWindow(shown ? platform::SW_SHOW : platform::SW_HIDE);
        }
    }
    // Read after the block above, which has already switched the layout back if the part is going
    // away.
    const bool enlarged = shown && m_results.IsAlternateLayout() != 0;
    m_results.EnableWindow(enlarged);
    m_results.ShowWindow(enlarged ? platform::SW_SHOW : platform::SW_HIDE);
    if (shown) {
        if (platform::Window* toggle = GetDlgItem(kIdToggle)) {
            toggle->SetWindowText(enlarged ? ">" : "<");
        }
    }
}

void CInfoGraphsPage::ToggleResults() {
    // The layout is flipped first, because the flag and the rectangle read afterwards belong to
    // the new state.
    m_results.ToggleLayout();
    ShowEnlargedResults(m_results.IsAlternateLayout() != 0);
}

void CInfoGraphsPage::ShowEnlargedResults(bool enlarged) {
    m_results.MoveWindow(m_results.GetLayoutRect());
    m_results.EnableWindow(enlarged);
    m_results.ShowWindow(enlarged ? platform::SW_SHOW : platform::SW_HIDE);
    m_graph.EnableWindow(!enlarged);
    m_graph.ShowWindow(enlarged ? platform::SW_HIDE : platform::SW_SHOW);
    if (enlarged) {
        // The graph has just been disabled and hidden, so the focus moves to the window that
        // replaced it.
        m_results.SetFocus();
    }
    if (platform::Window* toggle = GetDlgItem(kIdToggle)) {
        toggle->SetWindowText(enlarged ? ">" : "<");
    }
}

void CInfoGraphsPage::OnValueChanged(platform::NMHDR& hdr) {
    const auto& item = reinterpret_cast<platform::NMLISTVIEW&>(hdr);
    constexpr uint32_t kPicked = platform::LVIS_SELECTED | platform::LVIS_FOCUSED;
    // One pick can raise several change notifications. Only one whose new state has both bits set
    // counts, so deselecting a row or merely focusing it does nothing.
    if (!m_values.IsWindowEnabled() || (item.uNewState & kPicked) != kPicked) {
        return;
    }
    const intptr_t trace = m_values.GetItemData(item.iItem);
    // A row with negative item data selects no trace, but picking it still brings the graph back
    // below.
    if (trace >= 0) {
        m_graph.SelectTrace(static_cast<int>(trace));
    }
    // Picking a trace wants the graph back.
    if (IsFluorescenceShown() && m_results.IsAlternateLayout() != 0) {
        ToggleResults();
    }
}

void CInfoGraphsPage::Layout(int cx, int cy) {
    if (!m_graph.IsWindow()) {
        return;
    }
    // With the fluorescence part the value list takes the upper two thirds: a page 300 high gives
    // it 200 and leaves 100 for the results list and toggle.
    const int height = IsFluorescenceShown() ? static_cast<int>(cy * 0.33333334f * 2) : cy;
    // Measured in the page's client device context: it holds the System
    // font, not the dialog's, so the columns have room for their images.
    const platform::Font font = platform::Font::System();
    const int w1 = font.Width("PAR ") + 19;
    const int w2 = font.Width("9999.99 ") + 19;
    // With w1 50 and w2 80 the column is 136 wide. On a page 600 wide it starts at 464, the toggle
    // takes 585 to 600 and the results list the 121 pixels between.
    const int column = w1 + w2 + 6;
    const int x0 = cx - column;
    m_values.MoveWindow(x0, 0, column, height);
    m_values.SetColumnWidth(0, w1);
    m_values.SetColumnWidth(1, w2);
    if (IsFluorescenceShown()) {
        if (platform::Window* toggle = GetDlgItem(kIdToggle)) {
            toggle->MoveWindow(cx - 15, height, 15, cy - height);
        }
        m_resultsList.MoveWindow(x0, height, column - 15, cy - height);
        m_resultsList.SetColumnWidth(0, w1);
        m_resultsList.SetColumnWidth(1, w2);
        // Two rectangles, each as left, top, right, bottom: the first covers the results list, the
        // second the graph's area.
        m_results.SetLayoutRects(x0, height, cx - 15, cy, 0, 0, x0, cy);
        // A hidden results window can wait, since ShowEnlargedResults moves it to its rectangle
        // before showing it.
        if (m_results.IsWindowVisible()) {
            m_results.MoveWindow(m_results.GetLayoutRect());
        }
    }
    // The graph keeps the full height in both cases, as the fluorescence part takes room from the
    // right column alone.
    m_graph.MoveWindow(0, 0, x0, cy);
}

/*
 * Shows tuning readings in a modal dialog, as a table with three readings to a row and as a panel
 * that the results object draws itself. The results are borrowed through a pointer that may become
 * null, so the table and the paint each test it when they use it. Opening builds the columns and
 * then the rows, while a later refresh rebuilds just the rows. A repaint is requested by a flag,
 * which painting clears.
 */
#include "controls/graph/CLedTuneResultsDlg.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/ui/DataExchange.h"
#include "resources/dialogs/PlotwickDialogs.h"

CLedTuneResultsDlg::CLedTuneResultsDlg(platform::Window* pParentWnd, std::string szHelpFile,
                                       const CLedTuneResults* pResults)
    : Dialog(res::dialogs::PlotwickLedTuneResults(), pParentWnd),
      m_szHelpFile(std::move(szHelpFile)),
      m_pResults(pResults) {
    OnCommand(IDC_HELP_BUTTON, platform::BN_CLICKED, [this] { OnHelp(); });
    On(platform::WM_PAINT, [this](uintptr_t wParam, intptr_t) {
        // The canvas arrives as a pointer in wParam; with zero there nothing is drawn and the
        // repaint flag stays set.
        if (wParam != 0) {
            OnPaint(*reinterpret_cast<platform::Canvas*>(wParam));
        }
        return intptr_t{0};
    });
}

void CLedTuneResultsDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_RESULTS_LIST, m_list);
}

bool CLedTuneResultsDlg::OnInitDialog() {
    const bool bFocus = Dialog::OnInitDialog();
    MakeColumns();
    FillTable();
    m_bNeedsPaint = true;
    return bFocus;
}

platform::Rect CLedTuneResultsDlg::GetPanelRect() const {
    const platform::Window* holder = GetDlgItem(IDC_PLACEHOLDER);
    const platform::ControlTemplate* c = Template().Find(IDC_PLACEHOLDER);
    // Without a live placeholder its template entry is mapped from dialog units, so the panel has
    // a place even before the window exists.
    return holder ? holder->GetWindowRect() : c ? MapDialogRect(c->rect) : platform::Rect{};
}

void CLedTuneResultsDlg::MakeColumns() {
    // The remaining columns move down after each deletion, so index 0 is deleted until none is
    // left.
    while (m_list.GetColumnCount() > 0) {
        m_list.DeleteColumn(0);
    }
    // Measured in the dialog's font, as its device context would.
    const int iMin = Template().font.Width("2500 ");
    // Four equal columns: a list 400 pixels wide gives 100 each, but a narrow one keeps room for
    // the sample text.
    const int iWidth = std::max(m_list.GetClientRect().Width() / 4, iMin);
    const char* const kHeadings[] = {"AD", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        m_list.InsertColumn(i, kHeadings[i], platform::LVCFMT_LEFT, iWidth);
    }
}

void CLedTuneResultsDlg::FillTable() {
    m_list.DeleteAllItems();
    if (!m_pResults) {
        return;
    }
    const int iCount = m_pResults->GetCount();
    // With 7 readings i takes 0, 3 and 6, so the last row has one value and two cells without
    // text.
    for (int i = 0, iRow = 0; i < iCount; i += 3, ++iRow) {
        m_list.InsertItem(iRow, platform::Format("%d", m_pResults->GetReading(i).AD));
        for (int j = 0; j < 3 && i + j < iCount; ++j) {
            m_list.SetItemText(iRow, j + 1,
                               platform::Format("%d", m_pResults->GetReading(i + j).PAR));
        }
    }
}

void CLedTuneResultsDlg::Refresh() {
    // Without a window there is no list to fill; OnInitDialog fills it on opening.
    if (IsWindow()) {
        FillTable();
    }
    m_bNeedsPaint = true;
}

void CLedTuneResultsDlg::OnHelp() {
    WinHelp(m_szHelpFile, kHelpContext);
}

void CLedTuneResultsDlg::OnPaint(platform::Canvas& dc) {
    // Without a results object the panel shows as for an empty tuning.
    static const CLedTuneResults kEmpty;
    (m_pResults ? *m_pResults : kEmpty).DrawPanel(dc, GetPanelRect());
    m_bNeedsPaint = false;
}

std::vector<std::string> CLedTuneResultsDlg::GetColumns() const {
    std::vector<std::string> columns;
    for (int i = 0; i < m_list.GetColumnCount(); ++i) {
        columns.push_back(m_list.GetColumnText(i));
    }
    return columns;
}

std::vector<int> CLedTuneResultsDlg::GetColumnWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < m_list.GetColumnCount(); ++i) {
        widths.push_back(m_list.GetColumnWidth(i));
    }
    return widths;
}

std::vector<std::array<std::string, 4>> CLedTuneResultsDlg::GetRows() const {
    std::vector<std::array<std::string, 4>> rows;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        std::array<std::string, 4> row;
        for (int j = 0; j < 4; ++j) {
            row[static_cast<size_t>(j)] = m_list.GetItemText(i, j);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

#include "controls/graph/CLedTuneResultsDlg.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace {

const platform::Font kDialogFont = platform::Font::FromPoints("MS Sans Serif", 8);

}  // namespace

CLedTuneResultsDlg::CLedTuneResultsDlg(platform::EventLoop& loop, platform::Host& host,
                                       std::string szHelpFile, const CLedTuneResults* pResults)
    : m_loop(loop), m_host(host), m_szHelpFile(std::move(szHelpFile)), m_pResults(pResults) {}

int CLedTuneResultsDlg::DoModal() {
    if (m_pFrame) {
        return -1;
    }
    platform::RunFrame frame;
    m_pFrame = &frame;
    MakeColumns();
    FillTable();
    m_bNeedsPaint = true;
    const int iCode = m_loop.Run(frame);
    m_pFrame = nullptr;
    return iCode;
}

void CLedTuneResultsDlg::EndDialog(int iCode) {
    if (m_pFrame) {
        m_pFrame->End(iCode);
    }
}

void CLedTuneResultsDlg::MakeColumns() {
    m_Columns = {"AD", "1", "2", "3"};
    const int iMin = kDialogFont.Width("2500 ");
    const int iWidth = std::max(kListRect.Width() / 4, iMin);
    m_ColumnWidths.assign(m_Columns.size(), iWidth);
}

void CLedTuneResultsDlg::FillTable() {
    m_Rows.clear();
    if (!m_pResults) {
        return;
    }
    const int iCount = m_pResults->GetCount();
    for (int i = 0; i < iCount; i += 3) {
        std::array<std::string, 4> row;
        row[0] = platform::Format("%d", m_pResults->GetReading(i).AD);
        for (int j = 0; j < 3 && i + j < iCount; ++j) {
            row[static_cast<size_t>(j + 1)] =
                platform::Format("%d", m_pResults->GetReading(i + j).PAR);
        }
        m_Rows.push_back(std::move(row));
    }
}

void CLedTuneResultsDlg::Refresh() {
    FillTable();
    m_bNeedsPaint = true;
}

void CLedTuneResultsDlg::OnHelp() {
    m_host.Help(m_szHelpFile, platform::HELP_CONTEXT, kHelpContext);
}

void CLedTuneResultsDlg::OnPaint(platform::Canvas& dc) {
    // Without a results object the panel shows as for an empty tuning.
    static const CLedTuneResults kEmpty;
    (m_pResults ? *m_pResults : kEmpty).DrawPanel(dc, kPlaceholderRect);
    m_bNeedsPaint = false;
}

#pragma once

#include <array>
#include <string>
#include <vector>

#include "controls/graph/CLedTuneResults.h"
#include "platform/core/EventLoop.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Host.h"

// "LED Light Unit Tuning Results": the tuning panel above a table of the
// readings, three to a row. Modal; the graph control ends it from outside
// when the tuning display ends.
class CLedTuneResultsDlg {
public:
    static constexpr int IDD = 205;
    static constexpr int IDC_HELP_BUTTON = 229;
    static constexpr int IDC_PLACEHOLDER = 232;
    static constexpr int IDC_RESULTS_LIST = 233;
    static constexpr uint32_t kHelpContext = 10122;
    // The dialog's parts in pixels (370 x 241 dialog units of an 8-point font).
    static constexpr platform::Rect kClientRect{0, 0, 555, 392};
    static constexpr platform::Rect kPlaceholderRect{10, 10, 545, 240};
    static constexpr platform::Rect kListRect{10, 248, 545, 350};

    CLedTuneResultsDlg(platform::EventLoop& loop, platform::Host& host, std::string szHelpFile,
                       const CLedTuneResults* pResults);
    CLedTuneResultsDlg(const CLedTuneResultsDlg&) = delete;
    CLedTuneResultsDlg& operator=(const CLedTuneResultsDlg&) = delete;

    std::string GetTitle() const { return "LED Light Unit Tuning Results"; }
    // Runs until OK or EndDialog; returns the end code.
    int DoModal();
    void EndDialog(int iCode);
    bool IsWindow() const { return m_pFrame != nullptr; }

    // Rebuilds the table and asks for a repaint.
    void Refresh();
    void OnOK() { EndDialog(platform::IDOK); }
    void OnHelp();
    void OnPaint(platform::Canvas& dc);

    const std::string& GetHelpFile() const { return m_szHelpFile; }
    const std::vector<std::string>& GetColumns() const { return m_Columns; }
    const std::vector<int>& GetColumnWidths() const { return m_ColumnWidths; }
    const std::vector<std::array<std::string, 4>>& GetRows() const { return m_Rows; }
    bool NeedsPaint() const { return m_bNeedsPaint; }

private:
    void MakeColumns();
    void FillTable();

    platform::EventLoop& m_loop;
    platform::Host& m_host;
    std::string m_szHelpFile;
    const CLedTuneResults* m_pResults;
    platform::RunFrame* m_pFrame = nullptr;
    std::vector<std::string> m_Columns;
    std::vector<int> m_ColumnWidths;
    std::vector<std::array<std::string, 4>> m_Rows;
    bool m_bNeedsPaint = false;
};

#pragma once

#include <array>
#include <string>
#include <vector>

#include "controls/graph/CLedTuneResults.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"

// "LED Light Unit Tuning Results": the tuning panel above a table of the
// readings, three to a row. Modal; the graph control ends it from outside
// when the tuning display ends.
class CLedTuneResultsDlg : public platform::Dialog {
public:
    static constexpr int IDD = 205;
    static constexpr int IDC_HELP_BUTTON = 229;
    static constexpr int IDC_PLACEHOLDER = 232;
    static constexpr int IDC_RESULTS_LIST = 233;
    static constexpr uint32_t kHelpContext = 10122;

    CLedTuneResultsDlg(platform::Window* pParentWnd, std::string szHelpFile,
                       const CLedTuneResults* pResults);

    // The results object goes before the dialog: it then paints as empty.
    void SetResults(const CLedTuneResults* pResults) { m_pResults = pResults; }

    // Rebuilds the table and asks for a repaint.
    void Refresh();
    void OnPaint(platform::Canvas& dc);

    const std::string& GetHelpFile() const { return m_szHelpFile; }
    // The table as it is shown.
    std::vector<std::string> GetColumns() const;
    std::vector<int> GetColumnWidths() const;
    std::vector<std::array<std::string, 4>> GetRows() const;
    // Where the panel is painted, in pixels.
    platform::Rect GetPanelRect() const;
    bool NeedsPaint() const { return m_bNeedsPaint; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void MakeColumns();
    void FillTable();
    void OnHelp();

    std::string m_szHelpFile;
    const CLedTuneResults* m_pResults;
    platform::ListView m_list;
    bool m_bNeedsPaint = false;
};

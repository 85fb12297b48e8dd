#pragma once

#include <string>

#include "controls/fluorescence/results/CFluorHistory.h"
#include "controls/fluorescence/results/CFluorResultsDataWnd.h"
#include "platform/ui/Dialog.h"

namespace platform {
class ListView;
}

// The last measurements by time and type, the chosen one shown in the
// results window; with tracking on, each new measurement is shown as it is
// filed. The dialog lives with the control: the rectangle of its last close
// by OK and the tracking flag last as long as the control.
class CCalcResultsDlg : public platform::Dialog {
public:
    static constexpr uint32_t kHelpContext = 40437;

    explicit CCalcResultsDlg(platform::Window* parent);

    // The history must stay valid while the dialog runs.
    int Run(CFluorHistory* history, const std::string& helpPath);
    // A measurement was filed: the list again, following it when tracking.
    void Refresh();

    int IsTracking() const { return m_bTracking; }
    int GetSelectedRow() const { return m_iSelected; }
    const platform::Rect& GetKeptRect() const { return m_rectKept; }
    CFluorResultsDataWnd& ResultsWindow() { return m_results; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    platform::ListView* List() const;
    void Fill(int selectLast);
    void Layout();
    void OnRowChosen(int row);

    CFluorResultsDataWnd m_results;
    int m_bTracking = 1;
    CFluorHistory* m_pHistory = nullptr;
    std::string m_szHelpPath;
    int m_iSelected = 0;
    platform::Rect m_rectKept;
    // Rows selected by the dialog itself are not the user's choice.
    int m_bFilling = 0;
};

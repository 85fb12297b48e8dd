#pragma once

#include <array>
#include <memory>
#include <string>

#include "controls/diagnostics/CDiagDlgFive.h"
#include "controls/diagnostics/CDiagDlgFour.h"
#include "controls/diagnostics/CDiagDlgOne.h"
#include "controls/diagnostics/CDiagDlgThree.h"
#include "controls/diagnostics/CDiagDlgTwo.h"
#include "controls/diagnostics/CDiagnosticsReport.h"
#include "platform/ui/TabCtrl.h"

class CDiagDlg;

// The diagnostics dialog's tab control: it makes the six pages, shows one at
// a time, asks the analyser for the screen of the page chosen, and passes
// each line and report step to the page that shows it.
class CDiagTabCtrl : public platform::TabCtrl {
public:
    static constexpr int kPages = 6;
    static constexpr int kReportPage = 5;

    CDiagTabCtrl();
    ~CDiagTabCtrl() override;

    void SetUserDir(const std::string& szUserDir) { m_szUserDir = szUserDir; }
    // Makes the pages and shows the start page (1 to 5; else the first).
    void Init(CDiagDlg& owner, int iStartPage);
    // The person chose a tab.
    void OnSelChange();
    // The person double-clicked the tab control.
    void OnDoubleClick();

    void DLine1Std(int iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                   float fATMP, float fPDIFF, float fAFlow, float fRFlow);
    void DLine1ZeroSet(int idx, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                       int iMonth, int iHour);
    void DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD, int iHQVState,
                int iProbe);
    void DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow, float fFlow,
                float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN);
    void DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN, int iTPOL);
    void DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int iGKQBAT);

    void ZeroProgress(int iCount);
    void DiffBalProgress(int iCount);
    void MeasureProgress(int iCount);
    void StoredZeroProgress(int iIndex);
    void ReportProgress(int iScreen);
    // The report from the dialog's sections, with page 1's stored zeros
    // after the hardware.
    void SetReport(CDiagnosticsReport::Sections sections);
    void ExtendedCompleted(const std::string& text = CDiagnosticsReport::kCompleted);
    void ClosePageDialogs();

    int GetCurrentIndex() const { return m_iCurrent; }
    int GetProbeClass() const { return m_iProbe; }
    CDiagDlgOne* PageOne() const { return m_pOne.get(); }
    CDiagDlgTwo* PageTwo() const { return m_pTwo.get(); }
    CDiagDlgThree* PageThree() const { return m_pThree.get(); }
    CDiagDlgFour* PageFour() const { return m_pFour.get(); }
    CDiagDlgFive* PageFive() const { return m_pFive.get(); }
    CDiagnosticsReport* ReportPage() const { return m_pReport.get(); }
    platform::Dialog* Page(int iIndex) const;

private:
    void DestroyPages();
    void LayoutPages();
    bool AllPagesExist() const;
    // The page when it has a window, else null.
    template <class T>
    static T* Live(const std::unique_ptr<T>& page) {
        return page && page->IsWindow() ? page.get() : nullptr;
    }

    CDiagDlg* m_pOwner = nullptr;
    std::string m_szUserDir;
    int m_iCurrent = 0;
    int m_iProbe = 4;
    std::unique_ptr<CDiagDlgOne> m_pOne;
    std::unique_ptr<CDiagDlgTwo> m_pTwo;
    std::unique_ptr<CDiagDlgThree> m_pThree;
    std::unique_ptr<CDiagDlgFour> m_pFour;
    std::unique_ptr<CDiagDlgFive> m_pFive;
    std::unique_ptr<CDiagnosticsReport> m_pReport;
};

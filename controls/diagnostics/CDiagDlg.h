#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/diagnostics/CDiagTabCtrl.h"
#include "platform/ui/Dialog.h"
#include "resources/StringTable.h"

class CDiagnosticsCtrl;
class CExtDiagDlg;

// The diagnostics dialog of one run of the diagnostics control. It routes
// every diagnostics line to the page that shows it and to the quick report,
// passes the pages' commands to the control's events, and keeps a summary of
// the analyser's valve position and probe.
class CDiagDlg : public platform::Dialog {
public:
    static constexpr int IDD = 201;
    static constexpr int IDC_TAB = 201;
    static constexpr int IDC_HELP = 277;
    static constexpr int IDC_SUMMARY = 292;
    // Sent by child dialogs to their parent: wParam the help context.
    static constexpr uint32_t UM_DIAG_HELP = 0x77A;
    // wParam 1 to run the extended diagnostics, -100 to review a file.
    static constexpr uint32_t UM_RUN_EXTENDED_DIAGNOSTICS = 0x780;
    static constexpr uint32_t kHelpContext = 30007;

    // Report states.
    static constexpr int kReportIdle = 0;
    static constexpr int kQuickReport = 2;
    static constexpr int kExtendedReport = 3;
    // D1 lines in each valve phase of the quick report.
    static constexpr int kPhaseLines = 40;

    // Valve positions.
    static constexpr int kMeasure = 1;
    static constexpr int kDiffBal = 2;
    static constexpr int kZero = 3;

    // pParent: the window the dialog is modal for.
    explicit CDiagDlg(platform::Window* pParent);
    ~CDiagDlg() override;

    void SetUserDir(const std::string& szUserDir) { m_szUserDir = szUserDir; }
    const std::string& GetUserDir() const { return m_szUserDir; }
    // Mode 1 to 5: the start page; -100: review mode. Runs modally.
    int RunModal(CDiagnosticsCtrl* pOwner, int iMode);
    // The control going away: no more events.
    void DetachOwner() { m_pOwner = nullptr; }
    void SetHardwareInfo(float fFirmwareVersion, int iSerialNumber, int iInstrumentType);

    // The control's diagnostics lines.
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

    // The pages' commands, each an event of the control.
    void SetD1Valves(int iPosition);
    void SetDiagScreen(int iScreen);
    void SetD2Probe(int iProbeClass);
    void SetD3Flow(int iControl, float fValue);
    void SetD4Value(int iAction, float fValue);
    // Page 1's "&Reset Stored Zeros": refused below firmware 1.72, else
    // confirmed, fired, and the dialog ends.
    void ResetStoredZeros();
    void ShowHelp(uint32_t iContext);

    // Kind 2 starts the quick report, 3 the extended diagnostics; TRUE when
    // started.
    int StartReport(int iKind);
    int SetExtendedRunning(int bFlag);
    int IsExtendedRunning() const;
    // For the extended diagnostics' files.
    std::string FormatHardwareInfo(int bFlag) const;
    int GetSerialNumber() const { return m_iSerialNumber; }
    std::string FormatCalibrationFactors() const;

    // Ends the child dialogs (page 1's, the extended diagnostics).
    void CloseChildren();
    void UpdateSummary();

    const res::StringTable& Strings() const;
    // The probe class's name, as the probe and chamber texts have it.
    static std::string ProbeClassText(int iProbeClass);
    const platform::Clock& GetClock() const;

    // What the dialog holds.
    CDiagTabCtrl& GetTab() { return m_tab; }
    int GetStartPage() const { return m_iStartPage; }
    int GetValvePosition() const { return m_iValvePosition; }
    int GetProbe() const { return m_iProbe; }
    int GetReportState() const { return m_iReportState; }
    int GetReportPhase() const { return m_iReportPhase; }
    bool IsCollectingScreens() const { return m_bCollecting; }
    bool IsReviewMode() const { return m_iReview == -100; }
    const std::string& GetSummary() const { return m_szSummary; }
    const std::string& GetHardwareSection() const { return m_szHardware; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    // "E&xit Diagnostics".
    void OnOK() override;

private:
    void QuickReportLine(int iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                         float fATMP, float fPDIFF);
    void CollectScreens();
    // The place of the extended diagnostics dialog (run or review).
    void RunExtendedDiagnostics(int iMode);
    void SetValvePosition(int iPosition);

    CDiagnosticsCtrl* m_pOwner = nullptr;
    CDiagTabCtrl m_tab;
    std::string m_szUserDir;
    std::string m_szSummary;
    int m_iStartPage = 1;
    int m_iReview = 0;
    float m_fFirmwareVersion = 0.0f;
    int m_iSerialNumber = 0;
    int m_iInstrumentType = 0;
    int m_iProbe = 4;
    int m_iValvePosition = kZero;

    // Quick report.
    int m_iReportPhase = 0;
    int m_iReportState = kReportIdle;
    int m_iLineCount = 0;
    bool m_bCollecting = false;
    std::string m_szHardware;
    std::string m_szZeroValues;
    std::string m_szDiffBalValues;
    std::string m_szMeasureValues;
    std::string m_szTemperatures;
    std::string m_szFlows;
    std::string m_szAutoCuvette;
    std::string m_szVoltages;

    // The extended diagnostics dialog while it runs; none otherwise.
    std::unique_ptr<CExtDiagDlg> m_pExtendedDlg;
};

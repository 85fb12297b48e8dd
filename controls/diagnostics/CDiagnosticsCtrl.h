#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/diagnostics/_DDiagnostics.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "resources/StringTable.h"

class CDiagDlg;

// The diagnostics control: it runs the modal diagnostics dialog, whose pages
// show the analyser's diagnostics lines, and turns every command of the
// pages into one of its events for the main window to send. It keeps the
// analyser's identity (block 8) and calibration factors (block 7) for the
// dialog and its reports. Invisible at run time.
class CDiagnosticsCtrl : public _DDiagnostics, public platform::Window {
public:
    // Private window message: wParam the mode (negative: stop), lParam 0.
    static constexpr uint32_t UM_RUN_DIAGNOSTICS = 0x77F;
    static constexpr uint32_t kHelpContext = 30000;
    // The first firmware that can reset its stored zeros.
    static constexpr float kResetFirmware = 1.72f;
    static constexpr int kReviewMode = -100;

    struct Services {
        platform::Ui& ui;
        // The container's window and the control's id in it; without one the
        // control is a hidden window of its own.
        platform::Window* parent = nullptr;
        uint32_t id = 0;
        platform::Rect rect{0, 0, 100, 20};
    };

    CDiagnosticsCtrl(_DDiagnosticsEvents& events, Services services);
    CDiagnosticsCtrl(const CDiagnosticsCtrl&) = delete;
    CDiagnosticsCtrl& operator=(const CDiagnosticsCtrl&) = delete;
    ~CDiagnosticsCtrl() override;

    // _DDiagnostics
    std::string GetSzUserDir() override { return m_szUserDir; }
    void SetSzUserDir(const std::string& newValue) override;
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override;
    int16_t StartDiagnostics(int16_t iMode) override;
    void DLine1Std(int16_t iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                   float fATMP, float fPDIFF, float fAFlow, float fRFlow) override;
    void DLine1ZeroSet(int16_t idx, float fRZH, float fAZH, float fRZC, float fAZC, int16_t iDay,
                       int16_t iMonth, int16_t iHour) override;
    void DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                int16_t iHQVState, int16_t iProbe) override;
    void DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow, float fFlow,
                float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN) override;
    void DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                int16_t iTPOL) override;
    void DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int16_t iGKQBAT) override;
    void BLine8(int32_t iCheckSum, int16_t iRecPtr, int16_t iFreeRec, float fPromVer, int16_t iSN,
                int16_t iPlnType, int16_t iFreq) override;
    void DoDiagnosticsHelp(int16_t iContext) override;
    void StopDiagnostics() override;
    void ReadDiagnosticsFile(int16_t iDiagFileType) override;
    void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fdefaultRSFACC,
                float fdefaultRSFACH, float fdefaultASFACC, float fdefaultASFACH) override;
    void AboutBox() override;

    // What the dialog asks of its control: each command becomes an event.
    void FireSetD1Valves(int iPosition);
    void FireGetDiagScreen(int iScreen);
    void FireSetD3Flows(int iControl, float fValue);
    void FireSetD4Values(int iAction, float fValue);
    void FireSetD2Probe(int iProbeClass);
    // Only from firmware 1.72 on.
    void FireResetStoredZeros();
    float GetFirmwareVersion() const { return m_fFirmwareVersion; }
    int GetSerialNumber() const { return m_iSerialNumber; }
    int GetInstrumentType() const { return m_iInstrumentType; }
    void GetCalibrationFactors(float* pFactors) const;
    void ShowHelp(uint32_t iContext);
    const std::string& GetHelpFilePath() const { return m_szHelpFile; }
    const res::StringTable& Strings() const { return m_strings; }

    // One run of the dialog: mode 1 to 5 its start page, -100 review.
    void RunDiagnosticsDialog(int iMode);
    // The dialog while it runs, else null.
    CDiagDlg* GetDiagDlg() const { return m_pDiagDlg.get(); }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    const std::string& Str(uint32_t id) const { return m_strings.Get(id); }
    void OnRunDiagnostics(int iMode);

    _DDiagnosticsEvents& m_events;
    Services m_services;
    const res::StringTable& m_strings;
    std::string m_szUserDir;
    std::string m_szAppPath;
    std::string m_szHelpFile;
    // Shared with the dialog's run: the run outlives the control when the
    // control goes while the dialog's loop is still on the stack.
    std::shared_ptr<CDiagDlg> m_pDiagDlg;
    int m_iInstrumentType = 0;
    int m_iSerialNumber = 0;
    float m_fFirmwareVersion = 0.0f;
    std::array<float, 8> m_calibrationFactors{};
};

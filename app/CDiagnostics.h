#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/diagnostics/_DDiagnostics.h"

// The main window's proxy of the diagnostics control: it owns the control, keeps its place in
// the main dialog and forwards each member to the dispatch interface. Without a control every
// member returns its failure value (FALSE, 0, an empty text, or the error value the caller
// passes).
class CDiagnostics : public CControlSite {
public:
    CDiagnostics() = default;

    void Attach(std::unique_ptr<_DDiagnostics> control) { control_ = std::move(control); }
    void Detach() { control_.reset(); }
    _DDiagnostics* GetControl() const { return control_.get(); }
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzUserDir(const std::string& newValue);
    void SetSzAppPath(const std::string& newValue);
    int16_t StartDiagnostics(int16_t iMode);
    void DLine1Std(int16_t iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                   float fATMP, float fPDIFF, float fAFlow, float fRFlow);
    void DLine1ZeroSet(int16_t idx, float fRZH, float fAZH, float fRZC, float fAZC, int16_t iDay,
                       int16_t iMonth, int16_t iHour);
    void DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                int16_t iHQVState, int16_t iProbe);
    void DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow, float fFlow,
                float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN);
    void DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN, int16_t iTPOL);
    void DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int16_t iGKQBAT);
    void BLine8(int32_t iCheckSum, int16_t iRecPtr, int16_t iFreeRec, float fPromVer, int16_t iSN,
                int16_t iPlnType, int16_t iFreq);
    void DoDiagnosticsHelp(int16_t iContext);
    void StopDiagnostics();
    void ReadDiagnosticsFile(int16_t iDiagFileType);
    void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fdefaultRSFACC,
                float fdefaultRSFACH, float fdefaultASFACC, float fdefaultASFACH);

private:
    std::unique_ptr<_DDiagnostics> control_;
};

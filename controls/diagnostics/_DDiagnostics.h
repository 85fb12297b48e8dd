#pragma once

#include <cstdint>
#include <string>

// Events of the diagnostics control. The main window implements the sink; the control calls it
// synchronously, so the handler has run when the call returns. Out-parameters are references
// that the control presets before it fires.
class _DDiagnosticsEvents {
public:
    virtual ~_DDiagnosticsEvents() = default;

    virtual void SetD1Valves(const std::string& szValve) = 0;                             // 1
    virtual void GetDiagScreen(const std::string& szScreen) = 0;                          // 2
    virtual void SetD3Flows(const std::string& szVar, const std::string& szVal) = 0;      // 3
    virtual void SetD4Values(const std::string& szAction, const std::string& szVal) = 0;  // 4
    virtual void QuitDiagnostics() = 0;                                                   // 5
    virtual void SetD2Probe(const std::string& szProbe) = 0;                              // 6
    virtual void ResetStoredZeros(const std::string& szResetStr) = 0;                     // 7
};

// Dispatch interface of the diagnostics control. The comment after each member is its dispatch
// identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE 1).
class _DDiagnostics {
public:
    virtual ~_DDiagnostics() = default;

    virtual std::string GetSzUserDir() = 0;                      // 1
    virtual void SetSzUserDir(const std::string& newValue) = 0;  // 1
    virtual std::string GetSzAppPath() = 0;                      // 2
    virtual void SetSzAppPath(const std::string& newValue) = 0;  // 2
    virtual int16_t StartDiagnostics(int16_t iMode) = 0;         // 3
    virtual void DLine1Std(int16_t iZMode, float fRMH, float fAMH, float fRMC, float fAMC,
                           float fALT, float fATMP, float fPDIFF, float fAFlow,
                           float fRFlow) = 0;  // 4
    virtual void DLine1ZeroSet(int16_t idx, float fRZH, float fAZH, float fRZC, float fAZC,
                               int16_t iDay, int16_t iMonth, int16_t iHour) = 0;  // 5
    virtual void DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                        int16_t iHQVState, int16_t iProbe) = 0;  // 6
    virtual void DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow,
                        float fFlow, float fFlowSet, float fFlowCN, float fCO2CN,
                        float fMBCN) = 0;  // 7
    virtual void DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                        int16_t iTPOL) = 0;  // 8
    virtual void DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV,
                        int16_t iGKQBAT) = 0;  // 9
    virtual void BLine8(int32_t iCheckSum, int16_t iRecPtr, int16_t iFreeRec, float fPromVer,
                        int16_t iSN, int16_t iPlnType, int16_t iFreq) = 0;  // 10
    virtual void DoDiagnosticsHelp(int16_t iContext) = 0;                   // 11
    virtual void StopDiagnostics() = 0;                                     // 12
    virtual void ReadDiagnosticsFile(int16_t iDiagFileType) = 0;            // 13
    virtual void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH,
                        float fdefaultRSFACC, float fdefaultRSFACH, float fdefaultASFACC,
                        float fdefaultASFACH) = 0;  // 14
    virtual void AboutBox() = 0;                    // -552
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/calibration/_DZerova.h"

// The main window's proxy of the calibration control: it owns the control, keeps its place in
// the main dialog and forwards each member to the dispatch interface. Without a control every
// member returns its failure value (FALSE, 0, an empty text, or the error value the caller
// passes).
class CZerova : public CControlSite {
public:
    CZerova() = default;

    void Attach(std::unique_ptr<_DZerova> control) { control_ = std::move(control); }
    void Detach() { control_.reset(); }
    _DZerova* GetControl() const { return control_.get(); }
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzAppPath(const std::string& newValue);
    std::string GetNextStoredDiffBal(int16_t iIDX, float fLAR, float fFlow, float fControlT,
                                     float fControlP, int16_t iCType, int16_t iHType);
    void SDBGases(float fRefCO2, float fDiffCO2, float fRefH2O, float fDiffH2O);
    void StoredDBConfirmation(float fAC, float fBC, float fCC, float fAH, float fBH, float fCH);
    void ZeroDiffBal(int16_t iMode, int16_t iCount);
    void PelnoTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec);
    void PelnoMode(int16_t iMode);
    void StartStoredDiffBal();
    void StartCalibration(float fLOWC, float fLOWH, float fHIGHC, float fHIGHH, float fCDIFF,
                          float fHDIFF, float fCALCO2, float fCALH2O);
    void CalibGases(float fCO2Set, float fCO2Ref, float fCO2AN, float fH2OSet, float fH2ORef,
                    float fH2OAN);
    void CalibConfirmation(int16_t iMode, float fRSFACC, float fRSFACH, float fASFACC,
                           float fASFACH);
    void PelnoInitialising();
    void StartCalibCheck();
    void CalibCheckGases(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O, float fH2OR,
                         float fH2OA);
    void StartCalibReset();
    void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fRCDef,
                float fRHDef, float fACDef, float fAHDef);
    void ParameterFileInfo(const std::string& szFileName, int16_t iIDX, int16_t iID);
    void StoredDBError(int16_t iError);
    void DoZerovaHelp(int16_t iContext);
    void ConfirmQuit();
    void StartMidpoint();
    void StartDebug();
    void DebugData(float fLINEAR, float fH2OCORR, float fPCORR1, float fPCORR2, float fDIFFC,
                   float fDBFC, float fDIFFP, float fATMP, float fBLENDERT, float fFlow);

private:
    std::unique_ptr<_DZerova> control_;
};

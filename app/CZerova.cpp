/*
 * Forwards the main window's calls to the calibration control, arguments unchanged and in the same
 * order. Each member first checks that a control is attached, so calls before Attach or after
 * Detach do nothing. The void members do not report a dropped call; a caller that needs to know
 * asks IsPresent beforehand. Nothing is queued or remembered for a control attached later.
 */
#include "app/CZerova.h"

// The path is not stored here, so it has to be set after Attach, and again for a new control.
void CZerova::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

// The one member here with a result. An empty text is also what comes back without a control, so
// it does not prove that the control was asked.
std::string CZerova::GetNextStoredDiffBal(int16_t iIDX, float fLAR, float fFlow, float fControlT,
                                          float fControlP, int16_t iCType, int16_t iHType) {
    return control_ ? control_->GetNextStoredDiffBal(iIDX, fLAR, fFlow, fControlT, fControlP,
                                                     iCType, iHType)
                    : std::string();
}

void CZerova::SDBGases(float fRefCO2, float fDiffCO2, float fRefH2O, float fDiffH2O) {
    if (control_) {
        control_->SDBGases(fRefCO2, fDiffCO2, fRefH2O, fDiffH2O);
    }
}

// The three C values come first and then the three H values, whereas SDBGases takes its values in
// CO2 and H2O pairs. All are floats, so the compiler does not notice a swap.
void CZerova::StoredDBConfirmation(float fAC, float fBC, float fCC, float fAH, float fBH,
                                   float fCH) {
    if (control_) {
        control_->StoredDBConfirmation(fAC, fBC, fCC, fAH, fBH, fCH);
    }
}

void CZerova::ZeroDiffBal(int16_t iMode, int16_t iCount) {
    if (control_) {
        control_->ZeroDiffBal(iMode, iCount);
    }
}

// The time goes over without a year, and the day comes before the month. The parameters are
// 16-bit, while ClockValues holds its fields as int.
void CZerova::PelnoTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) {
    if (control_) {
        control_->PelnoTime(iDay, iMonth, iHour, iMin, iSec);
    }
}

void CZerova::PelnoMode(int16_t iMode) {
    if (control_) {
        control_->PelnoMode(iMode);
    }
}

// The control's events include one of the same name, which travels the other way, from the control
// to the main dialog through CZerovaEventSink. The same holds for StartCalibCheck,
// StartCalibReset, StartMidpoint and StartDebug.
void CZerova::StartStoredDiffBal() {
    if (control_) {
        control_->StartStoredDiffBal();
    }
}

// The order is that of Block5Values: low, high, difference and calibration gas, each as CO2 and
// then H2O.
void CZerova::StartCalibration(float fLOWC, float fLOWH, float fHIGHC, float fHIGHH, float fCDIFF,
                               float fHDIFF, float fCALCO2, float fCALH2O) {
    if (control_) {
        control_->StartCalibration(fLOWC, fLOWH, fHIGHC, fHIGHH, fCDIFF, fHDIFF, fCALCO2, fCALH2O);
    }
}

void CZerova::CalibGases(float fCO2Set, float fCO2Ref, float fCO2AN, float fH2OSet, float fH2ORef,
                         float fH2OAN) {
    if (control_) {
        control_->CalibGases(fCO2Set, fCO2Ref, fCO2AN, fH2OSet, fH2ORef, fH2OAN);
    }
}

// Carries the mode and four factors in the order in which BLine7 starts, without the defaults.
void CZerova::CalibConfirmation(int16_t iMode, float fRSFACC, float fRSFACH, float fASFACC,
                                float fASFACH) {
    if (control_) {
        control_->CalibConfirmation(iMode, fRSFACC, fRSFACH, fASFACC, fASFACH);
    }
}

void CZerova::PelnoInitialising() {
    if (control_) {
        control_->PelnoInitialising();
    }
}

void CZerova::StartCalibCheck() {
    if (control_) {
        control_->StartCalibCheck();
    }
}

void CZerova::CalibCheckGases(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O,
                              float fH2OR, float fH2OA) {
    if (control_) {
        control_->CalibCheckGases(fExpectCO2, fCO2R, fCO2A, fExpectH2O, fH2OR, fH2OA);
    }
}

void CZerova::StartCalibReset() {
    if (control_) {
        control_->StartCalibReset();
    }
}

// The eight values follow the order of CalibrationFactors: entries 0 to 3 are the factors in use,
// 4 to 7 their factory defaults.
void CZerova::BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fRCDef,
                     float fRHDef, float fACDef, float fAHDef) {
    if (control_) {
        control_->BLine7(fRSFACC, fRSFACH, fASFACC, fASFACH, fRCDef, fRHDef, fACDef, fAHDef);
    }
}

void CZerova::ParameterFileInfo(const std::string& szFileName, int16_t iIDX, int16_t iID) {
    if (control_) {
        control_->ParameterFileInfo(szFileName, iIDX, iID);
    }
}

void CZerova::StoredDBError(int16_t iError) {
    if (control_) {
        control_->StoredDBError(iError);
    }
}

void CZerova::DoZerovaHelp(int16_t iContext) {
    if (control_) {
        control_->DoZerovaHelp(iContext);
    }
}

void CZerova::ConfirmQuit() {
    if (control_) {
        control_->ConfirmQuit();
    }
}

void CZerova::StartMidpoint() {
    if (control_) {
        control_->StartMidpoint();
    }
}

void CZerova::StartDebug() {
    if (control_) {
        control_->StartDebug();
    }
}

// Ten floats told apart by position alone, so a change of order has to be made in the interface,
// here and at the callers together.
void CZerova::DebugData(float fLINEAR, float fH2OCORR, float fPCORR1, float fPCORR2, float fDIFFC,
                        float fDBFC, float fDIFFP, float fATMP, float fBLENDERT, float fFlow) {
    if (control_) {
        control_->DebugData(fLINEAR, fH2OCORR, fPCORR1, fPCORR2, fDIFFC, fDBFC, fDIFFP, fATMP,
                            fBLENDERT, fFlow);
    }
}

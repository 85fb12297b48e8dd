/*
 * Declares the two sides of the conversation between the calibration control and the main window:
 * calls into the control go through _DZerova, and its answers come back through _DZerovaEvents. A
 * start call opens a dialog and, once that is accepted, fires the start event. Mode, count and gas
 * calls then drive the display, and the steady button fires the event that suits the running
 * function.
 */
#pragma once

#include <cstdint>
#include <string>

// Events of the calibration control. The main window implements the sink; the control calls it
// synchronously, so the handler has run when the call returns. Out-parameters are references
// that the control presets before it fires.
class _DZerovaEvents {
public:
    virtual ~_DZerovaEvents() = default;

    virtual void StartStoredDiffBal() = 0;                                // 1
    virtual void SteadyDB() = 0;                                          // 2
    // Fired after the person confirms the quit question, and also after the message for some
    // stored balance errors.
    virtual void Quit(int16_t iMode) = 0;                                 // 3
    virtual void SetBLine5(const std::string& szBLine5) = 0;              // 4
    // The value is a number as text: "1" for a CO2 calibration, "2" for H2O.
    virtual void SteadyCalib(const std::string& szCalVal) = 0;            // 5
    virtual void CalibConfirmed(const std::string& szVal) = 0;            // 6
    virtual void StartCalibCheck() = 0;                                   // 7
    virtual void StartCalibReset() = 0;                                   // 8
    // Fired only after the person answers Yes to the reset question.
    virtual void CalibReset(const std::string& szReset) = 0;              // 9
    virtual void StartMidpoint() = 0;                                     // 10
    virtual void DebugChange(int16_t iID, const std::string& szVal) = 0;  // 11
    virtual void StartDebug() = 0;                                        // 12
};

// Dispatch interface of the calibration control. The comment after each member is its dispatch
// identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE 1).
class _DZerova {
public:
    virtual ~_DZerova() = default;

    virtual std::string GetSzAppPath() = 0;                      // 1
    virtual void SetSzAppPath(const std::string& newValue) = 0;  // 1
    // iIDX counts from 0 to 5 and must come in turn. The result is a command line ending in a
    // carriage return, with the point's CO2 and H2O set points as its fourth and fifth numbers; an
    // index out of turn or out of range gives an empty string and a status text.
    virtual std::string GetNextStoredDiffBal(int16_t iIDX, float fLAR, float fFlow, float fControlT,
                                             float fControlP, int16_t iCType,
                                             int16_t iHType) = 0;                             // 2
    virtual void SDBGases(float fRefCO2, float fDiffCO2, float fRefH2O, float fDiffH2O) = 0;  // 3
    // Constant, linear and square terms, CO2 first, in the order SDBConfirmation::m_fCoefficients
    // uses.
    virtual void StoredDBConfirmation(float fAC, float fBC, float fCC, float fAH, float fBH,
                                      float fCH) = 0;                      // 4
    virtual void GraphDetails(int16_t iTimeScale, int16_t iFontSize) = 0;  // 5
    // Mode 0 shows as Zero and 1 as Diff Bal, with the count in brackets.
    virtual void ZeroDiffBal(int16_t iMode, int16_t iCount) = 0;           // 6
    virtual void PelnoTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin,
                           int16_t iSec) = 0;   // 7
    // Sending the current mode again changes nothing, so a steady button already pressed stays
    // off.
    virtual void PelnoMode(int16_t iMode) = 0;  // 8
    virtual void StartStoredDiffBal() = 0;      // 9
    virtual void StartCalibration(float fLOWC, float fLOWH, float fHIGHC, float fHIGHH,
                                  float fCDIFF, float fHDIFF, float fCALCO2,
                                  float fCALH2O) = 0;  // 10
    virtual void CalibGases(float fCO2Set, float fCO2Ref, float fCO2AN, float fH2OSet,
                            float fH2ORef, float fH2OAN) = 0;  // 11
    virtual void CalibConfirmation(int16_t iMode, float fRSFACC, float fRSFACH, float fASFACC,
                                   float fASFACH) = 0;  // 12
    virtual void PelnoInitialising() = 0;               // 13
    virtual void StartCalibCheck() = 0;                 // 14
    // An expected H2O of 99.9 means no H2O calibrator: only the CO2 is judged.
    virtual void CalibCheckGases(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O,
                                 float fH2OR, float fH2OA) = 0;  // 15
    virtual void StartCalibReset() = 0;                          // 16
    virtual void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fRCDef,
                        float fRHDef, float fACDef, float fAHDef) = 0;  // 17
    virtual void ParameterFileInfo(const std::string& szFileName, int16_t iIDX,
                                   int16_t iID) = 0;  // 18
    // iError carries a character code such as 'M'. The message box opens after this call has
    // returned.
    virtual void StoredDBError(int16_t iError) = 0;   // 19
    // Contexts above 32767 arrive negative (35111 as -30425) and have to be read as unsigned.
    virtual void DoZerovaHelp(int16_t iContext) = 0;  // 20
    virtual void ConfirmQuit() = 0;                   // 21
    virtual void StartMidpoint() = 0;                 // 22
    virtual void StartDebug() = 0;                    // 23
    virtual void DebugData(float fLINEAR, float fH2OCORR, float fPCORR1, float fPCORR2,
                           float fDIFFC, float fDBFC, float fDIFFP, float fATMP, float fBLENDERT,
                           float fFlow) = 0;  // 24
};

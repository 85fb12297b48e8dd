/*
 * Each override is a single call into CControlDouble, chosen by the kind of member: methods
 * without a result go to Record, those with a result go to Reply, and the property put goes to
 * Put. The class itself holds nothing but the event reference, so the call record and the answer
 * table live in the base. The base gets the member's name as a string literal, which the compiler
 * cannot compare with the method, so renaming a method means changing its literal too.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/calibration/_DZerova.h"

// Test double of the calibration control: records every call and answers from its table (by
// member name, out-parameters by "Member.param"), else with the failure value. A property put
// also sets the answer of its get. Tests fire events through sink.
class CZerovaDouble : public _DZerova, public CControlDouble {
public:
    // The journal is optional and goes straight to the base together with the name "Zerova". The
    // event sink has no default, so a double cannot be built without one.
    CZerovaDouble(_DZerovaEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Zerova", journal), sink(eventSink) {}

    // A reference member cannot be pointed elsewhere later, so the sink given at construction has
    // to outlive the double.
    _DZerovaEvents& sink;

    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        // The second name must match the literal GetSzAppPath hands to Reply, or the value put
        // here would not be what that get answers.
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    std::string GetNextStoredDiffBal(int16_t iIDX, float fLAR, float fFlow, float fControlT,
                                     float fControlP, int16_t iCType, int16_t iHType) override {
        // The result type is written out because nothing in the arguments lets the compiler deduce
        // it.
        return Reply<std::string>("GetNextStoredDiffBal", iIDX, fLAR, fFlow, fControlT, fControlP,
                                  iCType, iHType);
    }
    void SDBGases(float fRefCO2, float fDiffCO2, float fRefH2O, float fDiffH2O) override {
        Record("SDBGases", fRefCO2, fDiffCO2, fRefH2O, fDiffH2O);
    }
    void StoredDBConfirmation(float fAC, float fBC, float fCC, float fAH, float fBH,
                              float fCH) override {
        Record("StoredDBConfirmation", fAC, fBC, fCC, fAH, fBH, fCH);
    }
    void GraphDetails(int16_t iTimeScale, int16_t iFontSize) override {
        Record("GraphDetails", iTimeScale, iFontSize);
    }
    void ZeroDiffBal(int16_t iMode, int16_t iCount) override {
        Record("ZeroDiffBal", iMode, iCount);
    }
    void PelnoTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin,
                   int16_t iSec) override {
        Record("PelnoTime", iDay, iMonth, iHour, iMin, iSec);
    }
    void PelnoMode(int16_t iMode) override { Record("PelnoMode", iMode); }
    void StartStoredDiffBal() override { Record("StartStoredDiffBal"); }
    void StartCalibration(float fLOWC, float fLOWH, float fHIGHC, float fHIGHH, float fCDIFF,
                          float fHDIFF, float fCALCO2, float fCALH2O) override {
        Record("StartCalibration", fLOWC, fLOWH, fHIGHC, fHIGHH, fCDIFF, fHDIFF, fCALCO2, fCALH2O);
    }
    void CalibGases(float fCO2Set, float fCO2Ref, float fCO2AN, float fH2OSet, float fH2ORef,
                    float fH2OAN) override {
        // The order is set, reference, analysis for CO2 and then the same for H2O. All six are
        // floats, so two swapped arguments would still compile and only show up in a test's
        // expected call.
        Record("CalibGases", fCO2Set, fCO2Ref, fCO2AN, fH2OSet, fH2ORef, fH2OAN);
    }
    void CalibConfirmation(int16_t iMode, float fRSFACC, float fRSFACH, float fASFACC,
                           float fASFACH) override {
        Record("CalibConfirmation", iMode, fRSFACC, fRSFACH, fASFACC, fASFACH);
    }
    void PelnoInitialising() override { Record("PelnoInitialising"); }
    void StartCalibCheck() override { Record("StartCalibCheck"); }
    void CalibCheckGases(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O, float fH2OR,
                         float fH2OA) override {
        Record("CalibCheckGases", fExpectCO2, fCO2R, fCO2A, fExpectH2O, fH2OR, fH2OA);
    }
    void StartCalibReset() override { Record("StartCalibReset"); }
    void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fRCDef,
                float fRHDef, float fACDef, float fAHDef) override {
        // Here the two gases alternate, C before H within each pair, unlike CalibGases, which
        // finishes one gas before it starts the other.
        Record("BLine7", fRSFACC, fRSFACH, fASFACC, fASFACH, fRCDef, fRHDef, fACDef, fAHDef);
    }
    void ParameterFileInfo(const std::string& szFileName, int16_t iIDX, int16_t iID) override {
        Record("ParameterFileInfo", szFileName, iIDX, iID);
    }
    void StoredDBError(int16_t iError) override { Record("StoredDBError", iError); }
    void DoZerovaHelp(int16_t iContext) override { Record("DoZerovaHelp", iContext); }
    void ConfirmQuit() override { Record("ConfirmQuit"); }
    void StartMidpoint() override { Record("StartMidpoint"); }
    void StartDebug() override { Record("StartDebug"); }
    void DebugData(float fLINEAR, float fH2OCORR, float fPCORR1, float fPCORR2, float fDIFFC,
                   float fDBFC, float fDIFFP, float fATMP, float fBLENDERT, float fFlow) override {
        Record("DebugData", fLINEAR, fH2OCORR, fPCORR1, fPCORR2, fDIFFC, fDBFC, fDIFFP, fATMP,
               fBLENDERT, fFlow);
    }
};

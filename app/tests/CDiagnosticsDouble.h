/*
 * Captures the readings and commands the application sends to the diagnostics control. The line
 * methods only write a log entry with their arguments in parameter order, while StartDiagnostics
 * and the two folder properties also use the answer tables of CControlDouble. Starting and
 * stopping change no state here: lines are accepted before a start and after a stop, so a test of
 * that sequence has to compare the order of the log entries.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/diagnostics/_DDiagnostics.h"

// Test double of the diagnostics control: records every call and answers from its table (by
// member name, out-parameters by "Member.param"), else with the failure value. A property put
// also sets the answer of its get. Tests fire events through sink.
class CDiagnosticsDouble : public _DDiagnostics, public CControlDouble {
public:
    CDiagnosticsDouble(_DDiagnosticsEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Diagnostics", journal), sink(eventSink) {}

    _DDiagnosticsEvents& sink;

    std::string GetSzUserDir() override { return Reply<std::string>("GetSzUserDir"); }
    // The path goes into the text table, which is separate from the numeric one, so a number set
    // with Answer under "GetSzUserDir" would not be seen by the get.
    void SetSzUserDir(const std::string& newValue) override {
        Put("SetSzUserDir", "GetSzUserDir", newValue);
    }
    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    // Returns 0 until a test sets an answer. Answers are held as double and cast to int16_t, so
    // they must lie within -32768 to 32767.
    int16_t StartDiagnostics(int16_t iMode) override {
        return Reply<int16_t>("StartDiagnostics", iMode);
    }
    // Count needs the full member name, since it expects the bracket right after it:
    // Count("DLine1") finds neither this call nor DLine1ZeroSet.
    void DLine1Std(int16_t iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                   float fATMP, float fPDIFF, float fAFlow, float fRFlow) override {
        Record("DLine1Std", iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF, fAFlow, fRFlow);
    }
    void DLine1ZeroSet(int16_t idx, float fRZH, float fAZH, float fRZC, float fAZC, int16_t iDay,
                       int16_t iMonth, int16_t iHour) override {
        Record("DLine1ZeroSet", idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
    }
    void DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                int16_t iHQVState, int16_t iProbe) override {
        Record("DLine2", fTAMB, fTCUV, fTLEAF, fTBLENDER, fRAD, iHQVState, iProbe);
    }
    // All ten parameters are floats, so swapped arguments still compile; the position in the log
    // entry is what reveals them.
    void DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow, float fFlow,
                float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN) override {
        Record("DLine3", fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow, fFlowSet, fFlowCN, fCO2CN,
               fMBCN);
    }
    void DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                int16_t iTPOL) override {
        Record("DLine4", fPARM, fTCUV, fLTCN1, fLTCN2, fTLCN, iTPOL);
    }
    void DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int16_t iGKQBAT) override {
        Record("DLine5", fBOARDV, fHQVV, fLBATV, fRBATV, iGKQBAT);
    }
    // The checksum is 32 bits wide and is logged in full, for example 70000 as "70000", while the
    // counters beside it are limited to the int16_t range.
    void BLine8(int32_t iCheckSum, int16_t iRecPtr, int16_t iFreeRec, float fPromVer, int16_t iSN,
                int16_t iPlnType, int16_t iFreq) override {
        Record("BLine8", iCheckSum, iRecPtr, iFreeRec, fPromVer, iSN, iPlnType, iFreq);
    }
    void DoDiagnosticsHelp(int16_t iContext) override { Record("DoDiagnosticsHelp", iContext); }
    void StopDiagnostics() override { Record("StopDiagnostics"); }
    void ReadDiagnosticsFile(int16_t iDiagFileType) override {
        Record("ReadDiagnosticsFile", iDiagFileType);
    }
    // The four factors come first and their four defaults follow in the same order, so the fifth
    // logged value belongs with the first.
    void BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fdefaultRSFACC,
                float fdefaultRSFACH, float fdefaultASFACC, float fdefaultASFACH) override {
        Record("BLine7", fRSFACC, fRSFACH, fASFACC, fASFACH, fdefaultRSFACC, fdefaultRSFACH,
               fdefaultASFACC, fdefaultASFACH);
    }
    void AboutBox() override { Record("AboutBox"); }
};

/*
 * Stands in for the chamber control so that a test can inspect afterwards what the application
 * sent to it. Each override passes its arguments to Record, Reply or Put of CControlDouble, which
 * write one log entry; members with a result then look up an answer. The lookup happens during the
 * call, so an answer must be set before it. The overrides check neither values nor call order, so
 * a test that cares about these must compare the log.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/soil/_DBrevik.h"

// Test double of the soil respiration chamber control: records every call and answers from its
// table (by member name, out-parameters by "Member.param"), else with the failure value. A
// property put also sets the answer of its get. Tests fire events through sink.
class CBrevikDouble : public _DBrevik, public CControlDouble {
public:
    // The name is the prefix in the shared journal: a call reads "Brevik.AboutBox()" there but
    // "AboutBox()" in Calls(). With a null journal only the double's own log is written.
    CBrevikDouble(_DBrevikEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Brevik", journal), sink(eventSink) {}

    // Bound once at construction and not owned, so the event object must outlive every use of it.
    _DBrevikEvents& sink;

    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    int GetPelnoConnected() override { return Reply<int>("GetPelnoConnected"); }
    // The flag is stored as a number: after a put of 1 the get returns 1, and both calls are in
    // the log.
    void SetPelnoConnected(int newValue) override {
        Put("SetPelnoConnected", "GetPelnoConnected", newValue);
    }
    std::string GetSzUserDir() override { return Reply<std::string>("GetSzUserDir"); }
    void SetSzUserDir(const std::string& newValue) override {
        Put("SetSzUserDir", "GetSzUserDir", newValue);
    }
    void GetTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) override {
        Record("GetTime", iDay, iMonth, iHour, iMin, iSec);
    }
    // Floats are logged with the stream's default six significant digits, so 400.0f appears as
    // "400" and 1013.256f as "1013.26"; expected strings must be written that way.
    void GkqValues(int16_t iProbeType, float fRCO2, float fRMB, float fPAR, float fTC, float fATMP,
                   int16_t iSC) override {
        Record("GkqValues", iProbeType, fRCO2, fRMB, fPAR, fTC, fATMP, iSC);
    }
    void PelnoMode(int16_t iMode) override { Record("PelnoMode", iMode); }
    void SetFileInfo(const std::string& szSetFile, int16_t iIDX, int16_t iID) override {
        Record("SetFileInfo", szSetFile, iIDX, iID);
    }
    void ProbeMode(int16_t iProbeMode) override { Record("ProbeMode", iProbeMode); }
    int PelnoInfoGeneral(int16_t iPlnType, int16_t iSN, float fPromVer, int16_t iDataFreq,
                         const std::string& szUserName, const std::string& szEmail) override {
        return Reply<int>("PelnoInfoGeneral", iPlnType, iSN, fPromVer, iDataFreq, szUserName,
                          szEmail);
    }
    int EnterGKQMode(int16_t iEnter) override { return Reply<int>("EnterGKQMode", iEnter); }
    void NewTrtInfo(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override {
        Record("NewTrtInfo", szTrtFile, iIDX, iID);
    }
    int GkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID) override {
        return Reply<int>("GkqRecordOptionsForSet", szSetFile, iIDX, iID);
    }
    void GetHelp(int16_t iMode) override { Record("GetHelp", iMode); }
    void AboutBox() override { Record("AboutBox"); }
};

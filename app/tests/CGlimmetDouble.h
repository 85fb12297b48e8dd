/*
 * Plays the fluorescence control for a test, including its out-parameters. Members with a plain
 * result go through Reply, while those with out-parameters call Record, then Out for each one,
 * then Number for the result. Recording comes first so that the log shows what the caller passed
 * in, not what the double wrote back. Result and out-parameters are separate table entries, so a
 * test can set one without the other. Connect and KFLTune have non-zero fallback results; the
 * other numeric results fall back to 0.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/fluorescence/_DGlimmet.h"

// Test double of the fluorescence add-on control: records every call and answers from its
// table (by member name, out-parameters by "Member.param"), else with the failure value. A
// property put also sets the answer of its get. Tests fire events through sink.
class CGlimmetDouble : public _DGlimmet, public CControlDouble {
public:
    CGlimmetDouble(_DGlimmetEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Glimmet", journal), sink(eventSink) {}

    _DGlimmetEvents& sink;

    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    // Reply would fall back to 0, so the steps are written out here to return 10003 when no answer
    // is set. The lookup tests whether the key exists, not its value, so Answer("Connect", 0) does
    // return 0.
    int32_t Connect(int16_t bOpen, int16_t iPort) override {
        Record("Connect", bOpen, iPort);
        return static_cast<int32_t>(Number("Connect", 10003));
    }
    int EnterTestMode() override { return Reply<int>("EnterTestMode"); }
    int16_t GetHeight() override { return Reply<int16_t>("GetHeight"); }
    // With an answer of 250 for "ExchangeGlmData.piCurrentFs" and a caller's variable of 0, the
    // log entry ends in 0, the variable becomes 250 and the result is still 0.
    int ExchangeGlmData(int16_t iCurrentPAR, int16_t iPARSet, float fPn,
                        int16_t& piCurrentFs) override {
        Record("ExchangeGlmData", iCurrentPAR, iPARSet, fPn, piCurrentFs);
        // Without an answer the variable keeps the caller's value; it is not cleared.
        Out("ExchangeGlmData.piCurrentFs", piCurrentFs);
        return static_cast<int>(Number("ExchangeGlmData", 0));
    }
    int16_t DoGlmMenuItem(int16_t iWantedAction) override {
        return Reply<int16_t>("DoGlmMenuItem", iWantedAction);
    }
    // The file name is answered with AnswerText and the two numbers with Answer, because Out picks
    // the table by the parameter's type. A number set for the file name key would be ignored.
    int16_t LoadKFLFile(std::string& szKFLFile, int16_t& idx, int32_t& id, int16_t bEdit,
                        const std::string& szUserDir) override {
        Record("LoadKFLFile", szKFLFile, idx, id, bEdit, szUserDir);
        Out("LoadKFLFile.szKFLFile", szKFLFile);
        Out("LoadKFLFile.idx", idx);
        Out("LoadKFLFile.id", id);
        return static_cast<int16_t>(Number("LoadKFLFile", 0));
    }
    void GetHelp(int16_t iContext) override { Record("GetHelp", iContext); }
    int TakeRecord(int16_t sType, int16_t sPhase) override {
        return Reply<int>("TakeRecord", sType, sPhase);
    }
    int WorkMode(int16_t bStart, int16_t iWorkMode) override {
        return Reply<int>("WorkMode", bStart, iWorkMode);
    }
    void RequestedGLMunctionCompleted(int16_t iRequestedFunction, int16_t iPluginAction,
                                      int16_t bStatus) override {
        Record("RequestedGLMunctionCompleted", iRequestedFunction, iPluginAction, bStatus);
    }
    // Seven of the eight arguments are out-parameters, yet all are logged with their incoming
    // values. Empty strings leave nothing between the commas: index 2 with zeros and empty texts
    // gives "GetGraphingParams(2,0,0,0,0,,,)".
    int16_t GetGraphingParams(int16_t iVarIdx, int16_t& iMax, int16_t& iMin, int16_t& iDefaultMax,
                              int16_t& iDefaultMin, std::string& szShort, std::string& szLong,
                              std::string& szUnits) override {
        Record("GetGraphingParams", iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin, szShort, szLong,
               szUnits);
        Out("GetGraphingParams.iMax", iMax);
        Out("GetGraphingParams.iMin", iMin);
        Out("GetGraphingParams.iDefaultMax", iDefaultMax);
        Out("GetGraphingParams.iDefaultMin", iDefaultMin);
        Out("GetGraphingParams.szShort", szShort);
        Out("GetGraphingParams.szLong", szLong);
        Out("GetGraphingParams.szUnits", szUnits);
        return static_cast<int16_t>(Number("GetGraphingParams", 0));
    }
    // The ID comes before the index here, the reverse of LoadKFLFile. Keys are case-sensitive, so
    // this member needs "iID" and "iIDX" where LoadKFLFile needs "id" and "idx".
    int16_t EditKFLOptions(int16_t iEditType, int32_t& iID, int32_t& iIDX, std::string& bszFileName,
                           const std::string& szUserDir) override {
        Record("EditKFLOptions", iEditType, iID, iIDX, bszFileName, szUserDir);
        Out("EditKFLOptions.iID", iID);
        Out("EditKFLOptions.iIDX", iIDX);
        Out("EditKFLOptions.bszFileName", bszFileName);
        return static_cast<int16_t>(Number("EditKFLOptions", 0));
    }
    // Independent of Connect: a call or an answer for that member does not change this one, so a
    // test that simulates a connected device must set both. Count("Connect") does not include
    // these calls either.
    int16_t Connected() override { return Reply<int16_t>("Connected"); }
    int16_t EpromOK(float fPromVer) override { return Reply<int16_t>("EpromOK", fPromVer); }
    int16_t EnableStatus(int16_t iEnableState, int16_t iEnableAction) override {
        return Reply<int16_t>("EnableStatus", iEnableState, iEnableAction);
    }
    std::string GetFileHeaders(int16_t iType) override {
        return Reply<std::string>("GetFileHeaders", iType);
    }
    // The two 32-bit out-parameters can take answers beyond the int16_t range, such as 40000;
    // psRelevant and psType cannot.
    int16_t GetDarkAdaptation(int16_t bStart, int16_t bBatchLevelStart, int16_t& psRelevant,
                              int16_t& psType, int32_t& plDuration, int32_t& plRecover) override {
        Record("GetDarkAdaptation", bStart, bBatchLevelStart, psRelevant, psType, plDuration,
               plRecover);
        Out("GetDarkAdaptation.psRelevant", psRelevant);
        Out("GetDarkAdaptation.psType", psType);
        Out("GetDarkAdaptation.plDuration", plDuration);
        Out("GetDarkAdaptation.plRecover", plRecover);
        return static_cast<int16_t>(Number("GetDarkAdaptation", 0));
    }
    int16_t ActionRequired(int16_t iAction, int16_t bStart, int16_t& psRecAction,
                           int16_t& psRecPhase) override {
        Record("ActionRequired", iAction, bStart, psRecAction, psRecPhase);
        Out("ActionRequired.psRecAction", psRecAction);
        Out("ActionRequired.psRecPhase", psRecPhase);
        return static_cast<int16_t>(Number("ActionRequired", 0));
    }
    int16_t RecordingMode(int16_t iPelnoRecordingMode) override {
        return Reply<int16_t>("RecordingMode", iPelnoRecordingMode);
    }
    // Like Connect, this bypasses Reply for the sake of its fallback: an unanswered call returns
    // 101, not 0.
    int16_t KFLTune(int16_t sTask, int16_t sCount, float fAD, float fPAR, float fTAMB) override {
        Record("KFLTune", sTask, sCount, fAD, fPAR, fTAMB);
        return static_cast<int16_t>(Number("KFLTune", 101));
    }
    // Both parameters are outputs, but their incoming values still show in the log, so an expected
    // entry depends on how the caller initialised them.
    int16_t AdaptationOver(int16_t& psAdaptation, int16_t& psFullDisable) override {
        Record("AdaptationOver", psAdaptation, psFullDisable);
        Out("AdaptationOver.psAdaptation", psAdaptation);
        Out("AdaptationOver.psFullDisable", psFullDisable);
        return static_cast<int16_t>(Number("AdaptationOver", 0));
    }
    // The result stays a double, so an answer of 12.5 comes back whole, where the integer members
    // would cut it to 12.
    double GetRecoveryTime(int16_t iKFLAction, int16_t iRecordType, int16_t iRecordPhase,
                           int16_t bPre) override {
        return Reply<double>("GetRecoveryTime", iKFLAction, iRecordType, iRecordPhase, bPre);
    }
    int32_t PluginStatus(int32_t iContext) override {
        return Reply<int32_t>("PluginStatus", iContext);
    }
    int16_t CalcNeedsPARInhibit(int16_t sRecord, int16_t sPhase) override {
        return Reply<int16_t>("CalcNeedsPARInhibit", sRecord, sPhase);
    }
    int16_t CalcNeedsZeroPAR(int16_t sRecord, int16_t sPhase) override {
        return Reply<int16_t>("CalcNeedsZeroPAR", sRecord, sPhase);
    }
    // The answer is narrowed from double to float: after an answer of 0.1 the variable equals
    // 0.1f, not the double 0.1.
    int16_t GetMaxSaturatingPulse(float& pfMaxPulse) override {
        Record("GetMaxSaturatingPulse", pfMaxPulse);
        Out("GetMaxSaturatingPulse.pfMaxPulse", pfMaxPulse);
        return static_cast<int16_t>(Number("GetMaxSaturatingPulse", 0));
    }
    // Returns an empty string until AnswerText sets one; the answer is the same whatever file
    // name, ID or index is passed.
    std::string GenerateLogInfo(const std::string& szKFLFileName, int16_t iID,
                                int16_t iIDX) override {
        return Reply<std::string>("GenerateLogInfo", szKFLFileName, iID, iIDX);
    }
    void AboutBox() override { Record("AboutBox"); }
};

/*
 * Supplies the control under test, its surroundings and sample parameter sets. RecordingEvents
 * takes the main window's place: it logs or counts some of the control's calls, ignores others,
 * and answers requests from values or functions a test stores in it beforehand. BasicMendraFixture
 * joins such an events object to a CMendraCtrl on the fixture's user interface and clock.
 * CuvetteDefinition feeds CuvetteSet, which ChamberSet then alters, so a number changed there
 * reaches the expected text of the tests that use these sets.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/users/CMendraCtrl.h"
#include "lib/records/tests/RecordTestFiles.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Clock.h"
#include "platform/testing/UiFixture.h"

namespace mendratest {

// The main window's side of the events, as a test sees it.
class RecordingEvents : public _DMendraEvents {
public:
    // Codes in the order the control raised them.
    std::vector<int16_t> errors;
    std::vector<std::string> bLines;  // "1:..." and "6:..."
    int dataUpdates = 0;
    std::vector<int16_t> transfers;
    int overrideCalls = 0;
    int offlineRequests = 0;
    int memoryResets = 0;
    int dataDumps = 0;
    // The add-on's own log text.
    std::string pluginLog;
    // "file:index:id" of each recording-options request ("gkq:" first for
    // the soil chamber's), and what the main window does meanwhile.
    std::vector<std::string> recordOptions;
    // Runs after the request is logged and before the control's call returns, so a test can change
    // files or state in between. When left empty, the request is only logged.
    std::function<void()> onRecordOptions;
    // Gets file, id, index and result by reference, so a test can hand back another choice; when
    // left empty, they keep the control's values.
    std::function<void(int16_t, int16_t, std::string&, int32_t&, int32_t&, int32_t&,
                       const std::string&)>
        editPluginOptions;
    // Answer to GetOverRiddenBLineValue: result code and value.
    int16_t overrideResult = 0;
    // Handed over with its fraction; cutting it is left to the control.
    float overrideValue = 0;

    // The prefix tells blocks 1 and 6 apart, since both go into one list that keeps their relative
    // order.
    void SetBLine1(const std::string& s) override { bLines.push_back("1:" + s); }
    // Blocks 2 to 5 leave no trace, so bLines cannot show whether they were sent.
    void SetBLine2(const std::string&) override {}
    void SetBLine4(const std::string&) override {}
    void SetBLine6(const std::string& s) override { bLines.push_back("6:" + s); }
    void SetBLine3(const std::string&) override {}
    void SetBLine5(const std::string&) override {}
    void StartParameterBlockTransfer(int16_t i) override { transfers.push_back(i); }
    void GraphModified() override {}
    void ResetPelnoMemory() override { ++memoryResets; }
    void DoStartDataDump() override { ++dataDumps; }
    void DoRecordOptionsForSet(const std::string& file, int16_t idx, int16_t id, int16_t, int16_t,
                               int16_t, const std::string&) override {
        recordOptions.push_back(file + ":" + std::to_string(idx) + ":" + std::to_string(id));
        if (onRecordOptions) {
            onRecordOptions();
        }
    }
    void DoGkqRecordOptionsForSet(const std::string& file, int16_t idx, int16_t id) override {
        recordOptions.push_back("gkq:" + file + ":" + std::to_string(idx) + ":" +
                                std::to_string(id));
    }
    void RequestTreatmentEditor(const std::string&, int16_t, int16_t) override {}
    void DoRequestResponseEditor(const std::string&, int16_t, int16_t, int16_t, int16_t, int16_t,
                                 const std::string&) override {}
    void EnterOfflineWorkMode() override { ++offlineRequests; }
    void OnError(int16_t iError) override { errors.push_back(iError); }
    void RequestDataUpdate() override { ++dataUpdates; }
    void DoRequestBatchRespEditor(const std::string&, int16_t, int16_t, int16_t,
                                  const std::string&) override {}
    void GetPluginGraphParams(int16_t, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&,
                              std::string&, std::string&, std::string&) override {}
    void DoEditPluginOptions(int16_t type, int16_t option, std::string& file, int32_t& id,
                             int32_t& idx, int32_t& result, const std::string& userDir) override {
        if (editPluginOptions) {
            editPluginOptions(type, option, file, id, idx, result, userDir);
        }
    }
    void GetOverRiddenBLineValue(int16_t sPluginType, int16_t sBLine, int16_t sVarIDX, float& pfVal,
                                 int16_t& psResult) override {
        // The expectations below run in whichever test triggers the call. Index 5 is iControlP
        // when the values after the block number are counted from 0.
        ++overrideCalls;
        EXPECT_EQ(sPluginType, 1);
        EXPECT_EQ(sBLine, 4);
        EXPECT_EQ(sVarIDX, 5);
        EXPECT_EQ(psResult, 0) << "the result word is preset to 0";
        // Written whatever the result code is, so a test with result 2 shows that the control
        // itself discards the value.
        pfVal = overrideValue;
        psResult = overrideResult;
    }
    void GetPluginLog(int16_t, const std::string&, int16_t, int16_t, std::string& log) override {
        log = pluginLog;
    }
};

// An auto HQV cuvette set: zero type 1, LED light, the narrow insert.
inline ProbeDefinition CuvetteDefinition() {
    ProbeDefinition d;
    d.fDeltaCool = 20.0f;
    d.fMaxCool = 190.0f;
    d.fMaxQ = 2000;
    d.fRadX = 1.0f;
    d.fFlowZero = 0.5f;
    d.fFlowX = 1.02f;
    d.ChamberType = 2;
    d.ChamberBaseType = 2;
    d.ProbeBaseType = 1;
    d.HeaderValueA = 15.0f;
    d.HeaderValueB = 6.0f;
    d.Name = "Narrow";
    d.Description = "Narrow Leaf";
    d.SerialNumber = 77;
    d.LightType = 1;
    // Equals PARFactors at index 1, the LightType above; keep them in step when one changes.
    d.fPARX = 0.95f;
    d.PARFactors = {1.0f, 0.95f, 0.85f, 0.9f};
    // Differs from the set's fTrans of 0.15, so the 0.15 expected in block 2 shows that the line
    // uses the set's own field.
    d.Transmission = 0.14f;
    d.TransmissionFactors = {0.14f, 0.15f, 0.16f, 0.17f};
    d.BoundaryLayer = 0.3f;
    return d;
}

// The fields stand in the order in which blocks 1, 2, 4 and 5 send them; block 3 comes from the
// definition written in between.
inline ParamSet CuvetteSet() {
    ParamSet p;
    p.iZType = 1;
    p.iAVBit = 30;
    p.iSampleFlow = 100;
    p.iPumpMode = 1;
    p.iRecTimeStore = 6;
    p.iProbeType = 1;
    p.iLTCal = 1;
    p.fTrans = 0.15f;
    p.fRB = 0.3f;
    p.iPARType = 0;
    p.iLightType = 1;
    p.fRSFract = 0.5f;
    // The set holds the definition in written form, so a later change to a ProbeDefinition does
    // not reach the set until it is written again.
    CuvetteDefinition().Write(p.probeDefinition.data());
    p.fLAR = 2.5f;
    p.fFlow = 150.0f;
    p.iControlC = 380;
    p.iControlH = 50;
    p.iControlT = 25;
    p.iControlP = 1200;
    p.iCType = 2;
    p.iHType = 1;
    p.fLowC = 0;
    p.fLowH = 0;
    p.fHighC = 2000;
    p.fHighH = 75;
    p.fCDiff = 25;
    p.fHDiff = 5;
    p.fCalCO2 = 100;
    p.fCalH2O = 10.5f;
    return p;
}

// A closed system chamber set with the given chamber type.
inline ParamSet ChamberSet(int chamberType) {
    // Everything but the probe type and the definition is carried over, iZType 1 included.
    ParamSet p = CuvetteSet();
    p.iProbeType = 5;
    ProbeDefinition d = CuvetteDefinition();
    d.ProbeBaseType = 5;
    d.ChamberType = chamberType;
    d.ChamberBaseType = chamberType;
    // Replaces the definition CuvetteSet has already stored; without this, iProbeType would say 5
    // while the definition still said 1.
    d.Write(p.probeDefinition.data());
    return p;
}

// A control on a user-interface thread with a manual clock and the scripted
// person; `Events` is the main window's side.
template <class Events>
struct BasicMendraFixture : platform::UiFixture {
    // Has to stay above ctrl: members are built in declaration order and ctrl is constructed with
    // events, which then also outlives it.
    Events events;
    CMendraCtrl ctrl{events, ui, clock};

    BasicMendraFixture() {
        // A fixed time keeps results that depend on the clock repeatable.
        recordtest::SetLocalTime(clock, 2024, 3, 5, 14, 7);
        // Tests that work on real files set their own folder afterwards, as NewUserFixture does.
        ctrl.SetSzAppPath("/app");
    }
};
using MendraFixture = BasicMendraFixture<RecordingEvents>;

}  // namespace mendratest

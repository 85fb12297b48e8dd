// Records, work modes and adaptation: which measurement a record takes, what
// the host's recording is told, and the waits around a measurement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fluorescence/tests/GlimmetFixture.h"

namespace glimmettest {
namespace {

// Checks how the definition, the recording mode and the analyser's values decide which record is
// taken, and what the host is told about it. WithDefinition prepares the control, and the tests
// then call its host-facing methods and compare return values, output arguments and the event log.
// Much of the work is posted, so the loop must run before the events, the light or the module's
// code show the outcome. The return value of a call often says just that the request was accepted.
struct RecordsTest : GlimmetFixture {
    // Changes the fields the tests depend on and keeps the rest of the current definition. The
    // adaptation is then started explicitly, so that the module's state matches the new type. The
    // recovery times 30 and 12 differ so that the waits below reveal which entry was used, and the
    // negative recovery period serves the dark adaptation check.
    void WithDefinition(int adaptationType, int onRecordCalc = 3, int completeWithCalc = 100) {
        KflDefinition d = ctrl->GetDefinition();
        d.AdaptationType = static_cast<int16_t>(adaptationType);
        d.OnRecordCalc = onRecordCalc;
        d.CompleteWithCalc = completeWithCalc;
        d.CalcParams[2].RecoveryTime = 30;
        d.CalcParams[3].RecoveryTime = 12;
        d.AdaptationPeriod = 1200;
        d.RecoveryPeriod = -30;
        ctrl->SetDefinition(d);
        ctrl->Module().StartDefinitionAdaptation(adaptationType);
    }
};

// Without adaptation the PAR set point decides: 0 gives kind 0 and 200 gives kind 1, and the host
// is asked first. With far red in recording mode 2, kind 30 starts without asking the host.
TEST_F(RecordsTest, TheKindARecordTakes) {
    const struct {
        const char* name;
        int adaptationType;
        int recordingMode;
        int parSet;
        std::string asked;  // the host's FluorTakeRecord, empty when none
        int started;        // the kind that starts at once, 100 for none
    } cases[] = {
        {"far red while recording", 2, 2, 0, "", 30},
        {"no adaptation, dark", 0, -1, 0, "FluorTakeRecord 0 100", 0},
        {"no adaptation, light", 0, -1, 200, "FluorTakeRecord 1 100", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        WithDefinition(c.adaptationType);
        events.Clear();
        Online();
        Tune();
        ctrl->RecordingMode(static_cast<int16_t>(c.recordingMode));
        int16_t fs = 0;
        ctrl->ExchangeGlmData(300, static_cast<int16_t>(c.parSet), 1.5f, fs);
        // The second clear drops the connection event, so the log holds just what TakeRecord
        // causes.
        events.Clear();
        TakeCommands();
        EXPECT_EQ(ctrl->TakeRecord(199, 100), 1);
        loop.RunUntilIdle();
        if (c.asked.empty()) {
            EXPECT_TRUE(events.calls.empty()) << ::testing::PrintToString(events.calls);
        } else {
            EXPECT_EQ(events.calls, std::vector<std::string>{c.asked});
        }
        EXPECT_EQ(ctrl->Module().GetCode(), c.started);
    }
    // Offline nothing is taken.
    Make();
    // Make leaves the new control unconnected, and the call must then return 0.
    EXPECT_EQ(ctrl->TakeRecord(199, 100), 0);
}

TEST_F(RecordsTest, TheAnalysersKeyTakesARecordThatEndsInItsText) {
    WithDefinition(0);
    Online();
    Tune();
    int16_t fs = 0;
    ctrl->ExchangeGlmData(300, 200, 1.5f, fs);
    events.Clear();
    ASSERT_EQ(ctrl->TakeRecord(199, 199), 1);
    // Two calls are awaited: the host's request to take the record and the report that it is done.
    PollUntilCalls(2);
    ASSERT_EQ(events.calls,
              (std::vector<std::string>{"FluorTakeRecord 1 100", "FluorRecordDone 1 1"}));
    EXPECT_EQ(events.records[0].rfind(";KFLCalcResults=1\t100\t", 0), 0u) << events.records[0];
    EXPECT_EQ(ctrl->Module().GetCode(), CKflModule::kCodeNone);
    // A measurement under way takes no second record.
    ASSERT_EQ(ctrl->TakeRecord(199, 199), 1);
    // The posted start has to run before the next call, or there would be no measurement under way
    // to refuse it.
    loop.RunUntilIdle();
    Tick();
    EXPECT_EQ(ctrl->TakeRecord(199, 199), 0);
}

TEST_F(RecordsTest, WhatTheHostsRecordingIsTold) {
    // The recording is to be completed with kind 4, and under adaptation type 2 that turns into 40
    // in both outputs.
    WithDefinition(2, 3, 4);
    Online();
    TakeCommands();

    // The recording being completed with an Fo' under far red.
    int16_t kind = 0, phase = 0;
    EXPECT_EQ(ctrl->ActionRequired(0, 1, kind, phase), 1);
    EXPECT_EQ(kind, 40);
    EXPECT_EQ(phase, 40);
    EXPECT_EQ(ctrl->GetControlSettings().led, 0) << "the measuring light goes off";
    loop.RunUntilIdle();
    EXPECT_EQ(ctrl->IsLedConfirmed(), 1) << "and the module is told";
    EXPECT_EQ(ctrl->Module().GetCode(), 40);
    // Completing with anything else needs no record.
    WithDefinition(1, 3, 2);
    // When no record is needed both outputs are still written, as 100, so the 40 from the call
    // before does not linger.
    EXPECT_EQ(ctrl->ActionRequired(0, 0, kind, phase), 0);
    EXPECT_EQ(kind, 100);
    EXPECT_EQ(phase, 100);

    // The waits around a measurement, in seconds.
    WithDefinition(1);
    // Kind 2 takes its own recovery time of 30, while kind 30 and phase 3 of the pair share the 12
    // of kind 3. For phase 4 the last argument makes the difference between 7 and 5 seconds.
    // Action 1001 gives the adaptation period of 1200 with that argument set and 0 without it.
    const struct {
        int action, kind, phase, pre;
        double seconds;
    } waits[] = {
        {0, 5, 4, 1, 7.0},       {0, 5, 4, 0, 5.0},     {0, 5, 3, 0, 12.0},
        {0, 2, 100, 0, 30.0},    {0, 30, 100, 0, 12.0}, {0, 1, 100, 1, 5.0},
        {1001, 0, 0, 1, 1200.0}, {1001, 0, 0, 0, 0.0},  {1003, 0, 0, 0, 0.0},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(::testing::Message() << w.action << " " << w.kind << " " << w.phase);
        EXPECT_EQ(
            ctrl->GetRecoveryTime(static_cast<int16_t>(w.action), static_cast<int16_t>(w.kind),
                                  static_cast<int16_t>(w.phase), static_cast<int16_t>(w.pre)),
            w.seconds);
    }

    // Which measurements need the analyser's PAR held, or off.
    const struct {
        int kind, phase, inhibit, zero;
    } needs[] = {
        {0, 100, 0, 0},  {1, 100, 1, 0},  {2, 100, 1, 1},  {3, 100, 1, 0},
        {4, 100, 0, 1},  {5, 3, 1, 0},    {5, 4, 0, 1},    {30, 100, 1, 0},
        {40, 100, 0, 1}, {50, 100, 0, 0}, {77, 100, 1, 0},
    };
    for (const auto& n : needs) {
        SCOPED_TRACE(::testing::Message() << n.kind << " " << n.phase);
        EXPECT_EQ(
            ctrl->CalcNeedsPARInhibit(static_cast<int16_t>(n.kind), static_cast<int16_t>(n.phase)),
            n.inhibit);
        EXPECT_EQ(
            ctrl->CalcNeedsZeroPAR(static_cast<int16_t>(n.kind), static_cast<int16_t>(n.phase)),
            n.zero);
    }

    // A dark adaptation at a batch level counts only when each level adapts.
    int16_t relevant = 9, type = 9;
    int32_t duration = 0, recovery = 9;
    EXPECT_EQ(ctrl->GetDarkAdaptation(0, 1, relevant, type, duration, recovery), 1);
    EXPECT_EQ(relevant, 0);
    EXPECT_EQ(ctrl->GetDarkAdaptation(1, 0, relevant, type, duration, recovery), 1);
    EXPECT_EQ(relevant, 1);
    EXPECT_EQ(duration, 1200);
    // The definition's recovery period is -30, and it must come back as 0 rather than as a
    // negative wait.
    EXPECT_EQ(recovery, 0);
}

TEST_F(RecordsTest, WorkModesAndTheRecordingMode) {
    WithDefinition(1);
    Online();
    host.ExpectMessageBox("Glimmet\r\nUnknown Workmode 5", platform::IDOK);
    EXPECT_EQ(ctrl->WorkMode(1, 5), 0);
    // Verifying here ties the message box to this call before the next expectations are set.
    host.Verify();

    // A dark adaptation the host grants runs with the measuring light off.
    events.Clear();
    events.enterWorkModeAnswer = 1;
    EXPECT_EQ(ctrl->WorkMode(1, 3), 1);
    // The host is asked from posted work, so neither the request nor the adaptation exists until
    // the loop has run.
    loop.RunUntilIdle();
    EXPECT_EQ(events.calls.front(), "RequestEnterWorkMode 3 1 100 100 (preset 0)");
    EXPECT_EQ(ctrl->Module().IsAdaptationRunning(), 1);
    EXPECT_EQ(ctrl->GetControlSettings().led, 0);
    int16_t adaptation = 0, fullDisable = 0;
    // The return value says whether the adaptation is over, while the first output reports that
    // one is in force.
    EXPECT_EQ(ctrl->AdaptationOver(adaptation, fullDisable), 0);
    EXPECT_EQ(adaptation, 1);
    EXPECT_EQ(ctrl->WorkMode(0, 3), 1);
    EXPECT_EQ(ctrl->AdaptationOver(adaptation, fullDisable), 1);

    // A refused adaptation says why.
    events.enterWorkModeAnswer = 0;
    events.enterWorkModeMessage = "PELNO Busy";
    host.ExpectMessageBox("PELNO Busy", platform::IDOK);
    // The call still returns 1 because the host's refusal comes later, when the loop runs.
    EXPECT_EQ(ctrl->WorkMode(1, 3), 1);
    loop.RunUntilIdle();
    host.Verify();

    // During test mode nothing starts, without a word.
    ctrl->Module().SetStatusMode(CKflModule::kStatusTestMode);
    EXPECT_EQ(ctrl->WorkMode(1, 3), 0);
    ctrl->Module().SetStatusMode(CKflModule::kStatusIdle);

    EXPECT_EQ(ctrl->RecordingMode(7), 0);
    // The rejected mode 7 must leave the previous mode of -1 in place.
    EXPECT_EQ(ctrl->GetRecordingMode(), -1);
    EXPECT_EQ(ctrl->RecordingMode(10), 1);
    EXPECT_EQ(ctrl->GetRecordingMode(), 10);
    // A measurement is set by hand so that the end of the recording has something to clear.
    ctrl->Module().SetMeasurement(3, 100, 1);
    EXPECT_EQ(ctrl->RecordingMode(-1), 1);
    EXPECT_EQ(ctrl->Module().GetCode(), CKflModule::kCodeNone) << "a recording's end clears it";
}

}  // namespace
}  // namespace glimmettest

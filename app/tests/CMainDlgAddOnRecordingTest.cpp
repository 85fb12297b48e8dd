// Recordings with the fluorescence module: its adaptations, zero-PAR phases,
// module records after the analyser's records and the waits after them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/CTimeBase.h"
#include "app/tests/RecordingFixture.h"

namespace {

using namespace recordingtest;

// Puts the recording window among scripted controls and checks how the recording and the
// fluorescence module take turns. SetUp scripts answers that let the module's part go well; a test
// then overrides single answers, starts with Begin and moves on with Line, Lines or LinesUntil.
// Block4Acknowledged and ModuleRecordDone play the two events that a phase waits for, so a test
// decides when it goes on. Checks read the state and next state of workModeTimer and the controls'
// call lists. Those lists keep growing until ClearCalls, so a call that may have come earlier
// needs a clear before it is checked.
class CMainDlgAddOnRecordingTest : public CMainDlgRecordingTest {
public:
    void SetUp() override {
        CMainDlgRecordingTest::SetUp();
        dlg.addOnType = 1;
        glimmet->Answer("Connected", 1);
        // Should the window step the module's light tuning, 100 completes it at once, where 102
        // would keep it going over further lines.
        glimmet->Answer("KFLTune", 100);
        glimmet->Answer("TakeRecord", 1);
        glimmet->Answer("WorkMode", 1);
        mendra->Answer("WritePluginFileHeaderInfo", 1);
        mendra->Answer("SavePluginData", 1);
        nimbrel->Answer("WritePluginRecordPhase", 1);
        recording->Answer("GetB2Control", 1);
        // The module's definition loads and its link is up.
        glimmet->Answer("LoadKFLFile", 1);
        glimmet->Answer("PluginStatus", 0);
        glimmet->Answer("Connect", 10004);
        // Differing values make the fields recognisable in the FormatRestorableBLine4 calls: after
        // a leading flag they read 6,500,400,10,25,1500,1,0. The 1500 is the PAR, which a dark
        // phase replaces with 0. The leading flag is 1 when a phase sets the block and 0 when the
        // saved one goes back.
        dlg.block4 = {6.0f, 500.0f, 400, 10, 25, 1500, 1, 0};
    }
    // The module sets an adaptation of this kind (1 dark, 2 far red).
    void Adaptation(int kind, int seconds) {
        // The plain name scripts the return value; a name with a dot scripts what the call hands
        // back through that parameter. With psRelevant at 0 no adaptation is set, although the
        // call itself still succeeds.
        glimmet->Answer("GetDarkAdaptation", 1);
        glimmet->Answer("GetDarkAdaptation.psRelevant", kind);
        glimmet->Answer("GetDarkAdaptation.plDuration", seconds);
    }
    // The analyser acknowledged the queued block 4.
    void Block4Acknowledged() {
        dlg.storedCommand.clear();
        dlg.sendBlock4Wanted = 0;
        dlg.blockRequestWaiting = 0;
        dlg.requestedBlock = 100;
        // Comes last, because it must find the block no longer wanted or waiting. It then moves on
        // a phase that was held for its block: in the tests the next state goes from 201 to 199
        // for an adaptation and from 202 to 300 for the terminal measurement.
        dlg.RestartSettling();
    }
    // Lines until the condition holds, at most n; the lines it took.
    int LinesUntil(const std::function<bool()>& done, int n = 60) {
        int i = 0;
        // The condition is tested before each line, so one that already holds gives 0 and sends
        // nothing. Reaching n is not a failure here: the caller has to check the condition itself
        // afterwards. A fatal failure inside Line ends the loop, as it would not leave this helper
        // by itself.
        for (; i < n && !done() && !::testing::Test::HasFatalFailure(); ++i) {
            Line();
        }
        return i;
    }
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const std::string& c : recording->Calls()) {
            // rfind with position 0 matches at the start of the text only, so this is a prefix
            // test.
            if (c.rfind("PluginAction", 0) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }
    void ModuleRecordDone(int type, int phase) {
        // The text must reach SavePluginData unchanged, tabs included. The loop runs afterwards so
        // that whatever the window leaves to it is finished before the caller looks at the
        // outcome.
        glimmet->sink.FluorRecordDone("KFL\t1\t2", static_cast<int16_t>(type),
                                      static_cast<int16_t>(phase));
        loop.RunUntilIdle();
    }
};

// Follows one dark adaptation from Begin to the recovery wait after it. The order matters: block 4
// without light has to be acknowledged before the start key, the analyser's record comes before
// the module's, and only the module's finished record switches the work mode off and brings the
// light back.
TEST_F(CMainDlgAddOnRecordingTest, TimedRecordingWithADarkAdaptation) {
    Adaptation(1, 10);
    glimmet->Answer("GetRecoveryTime", 20.0);
    ASSERT_EQ(Begin(TimedOptions(60, 0, 0)), 1);
    // Block 4 with PAR 0 and "DA" in the PAR field.
    EXPECT_TRUE(mendra->Called("FormatRestorableBLine4(1,6,500,400,10,25,0,1,0)"));
    EXPECT_TRUE(nimbrel->Called("DisableControlValue(1,5,1,0,DA)"));
    EXPECT_TRUE(mendra->Called("WritePluginFileHeaderInfo(/data/leaf.dat,1,,1)"));
    EXPECT_EQ(dlg.workModeTimer.GetState(), 1001);
    // 201 is the wait for the analyser to take the dark block 4; the acknowledgement below turns
    // it into 199, and only then is the recording reported ready.
    EXPECT_EQ(dlg.workModeTimer.GetNextState(), 201);
    EXPECT_TRUE(glimmet->Called("WorkMode(1,3)"));
    EXPECT_EQ(dlg.sendBlock4Wanted, 1);

    Block4Acknowledged();
    EXPECT_EQ(dlg.workModeTimer.GetNextState(), 199);
    EXPECT_TRUE(recording->Called("ExtReadyPressed(1)"));
    recording->ClearCalls();
    PressStart();
    EXPECT_EQ(recording->Calls().front(), "SetPluginButtonState(2,1,0,0)");
    EXPECT_FALSE(dlg.recordTimer.IsSettling()) << "the phase runs instead of a settle";
    // Progress on each line, no record during the adaptation.
    Lines(9);
    EXPECT_EQ(nimbrel->Count("RecordData"), 0);
    int progress = 0;
    for (const std::string& a : Actions()) {
        // The prefix stops before the progress values, which differ from line to line. Nine lines
        // stay inside the 10 s phase, so each must add exactly one such action.
        progress += a.rfind("PluginAction(1,1001,102,", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(progress, 9);
    // Phase over (the settle's zero at its start lengthened it): the
    // analyser record, then the module's.
    EXPECT_GT(LinesUntil([this] { return nimbrel->Count("RecordData") > 0; }), 1);
    EXPECT_EQ(nimbrel->Count("RecordData"), 1);
    EXPECT_TRUE(recording->Called("PluginAction(1,1001,104,0,0)"));
    EXPECT_TRUE(glimmet->Called("TakeRecord(1001,199)"));
    EXPECT_EQ(Alarms(), 0) << "no pulse alarm with the module";

    // The Fv/Fm record ends the adaptation: work mode off, the analyser's
    // own block 4 comes back, and the recovery wait runs.
    mendra->ClearCalls();
    ModuleRecordDone(2, 100);
    EXPECT_TRUE(mendra->Called("SavePluginData(KFL\t1\t2,1)"));
    EXPECT_TRUE(glimmet->Called("WorkMode(0,3)"));
    EXPECT_TRUE(mendra->Called("FormatRestorableBLine4(0,6,500,400,10,25,1500,1,0)"));
    EXPECT_EQ(dlg.workModeTimer.GetState(), 300);
    EXPECT_TRUE(recording->Called("PluginAction(1,300,101,0,0)"));
    // The 20 s scripted before Begin. It is longer than the 5 s below which a timed recording
    // would fall back to its settle time.
    EXPECT_DOUBLE_EQ(dlg.workModeTimer.GetDueLength(), 20.0);
}

TEST_F(CMainDlgAddOnRecordingTest, DuringAModuleWaitTheNextRecordMovesWithEveryLine) {
    ASSERT_EQ(Begin(TimedOptions(5, 0, 0)), 1);
    PressStart();
    Lines(12);
    ASSERT_GE(nimbrel->Count("RecordData"), 1);
    const int records = nimbrel->Count("RecordData");
    // The module record of a Fs: a wait of 30 s follows.
    glimmet->Answer("GetRecoveryTime", 30.0);
    // Type 1 ends no adaptation here; what matters is that the window asks for the recovery time
    // after it and makes the module wait for that long.
    ModuleRecordDone(1, 100);
    ASSERT_TRUE(dlg.workModeTimer.DueSet());
    const double due = dlg.recordTimer.recordDue;
    Line();
    // recordDue counts in days, hence the conversion. A single line pushes it back by 1.6 s, so
    // the next record cannot fall due while the module still waits.
    EXPECT_NEAR(DaysToSeconds(dlg.recordTimer.recordDue - due), 1.6, 1e-6);
    // With the line above this makes 26, still within the 30 s wait. The ten after them pass its
    // end, and the analyser's records must then resume.
    Lines(25);
    EXPECT_EQ(nimbrel->Count("RecordData"), records) << "no record while the module waits";
    Lines(10);
    EXPECT_GT(nimbrel->Count("RecordData"), records);
}

TEST_F(CMainDlgAddOnRecordingTest, AShortRecoveryBecomesTheSettleTime) {
    const struct {
        const char* name;
        std::map<int, float> options;
        double recovery;
        double wait;
    } cases[] = {
        {"timed, recovery below 5 s", TimedOptions(60, 0, 0), 3.0, 10.0},
        {"timed, long recovery", TimedOptions(60, 0, 0), 40.0, 40.0},
        {"key press", KeyPressOptions(), 0.0, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Begin(c.options), 1);
        glimmet->Answer("GetRecoveryTime", c.recovery);
        // Called directly, so that only the choice of the wait is tested. A timed recording keeps
        // a recovery of 40 s, but one of 3 s lies below 5 s and gives way to the settle time of 10
        // s. A key-press recording without recovery time takes the 10 s as well.
        dlg.ScheduleModuleWait(250, 1, 100, 1, 0);
        EXPECT_DOUBLE_EQ(dlg.workModeTimer.GetDueLength(), c.wait);
        // Ends this case's recording, since the next case begins one with its own options.
        dlg.StopRecording(0, -1);
    }
    // Key press without a settle time: at least 5 s.
    recording->Answer("GetSettleTime", 0);
    ASSERT_EQ(Begin(KeyPressOptions()), 1);
    dlg.ScheduleModuleWait(250, 1, 100, 1, 0);
    EXPECT_DOUBLE_EQ(dlg.workModeTimer.GetDueLength(), 5.0);
}

TEST_F(CMainDlgAddOnRecordingTest, ARepeatedBatchLevelDoesNotAdapt) {
    Adaptation(1, 10);
    ASSERT_EQ(Begin(ResponseOptions(10, 2)), 1);
    ASSERT_EQ(dlg.workModeTimer.GetState(), 1001);
    // Begin left the state at 1001. Without this the calls below could not show which state they
    // choose themselves.
    dlg.workModeTimer.ClearStates();
    nimbrel->ClearCalls();
    dlg.StartAddOnRecording(1, 1, 0, 1);
    EXPECT_EQ(dlg.workModeTimer.GetState(), 199);
    EXPECT_FALSE(nimbrel->Called("DisableControlValue(1,5,1,0,DA)"));
    // Differs from the call above in the last argument alone: 1 marks the repeated level and
    // leaves the state at 199, 0 starts the adaptation again.
    dlg.StartAddOnRecording(1, 1, 0, 0);
    EXPECT_EQ(dlg.workModeTimer.GetState(), 1001);
}

TEST_F(CMainDlgAddOnRecordingTest, FarRedWithItsZeroParPhase) {
    Adaptation(2, 10);
    ASSERT_EQ(Begin(TimedOptions(60, 0, 0)), 1);
    EXPECT_TRUE(nimbrel->Called("DisableControlValue(1,5,3,0,LA)"));
    EXPECT_TRUE(mendra->Called("FormatRestorableBLine4(1,6,500,400,10,25,1500,1,0)"))
        << "far red keeps the level's PAR";
    Block4Acknowledged();
    PressStart();
    Line();
    // The settle's own zero must be over before the module asks for a zero-PAR phase, so that the
    // dark block seen later can only come from that phase.
    ASSERT_EQ(dlg.recordTimer.willAutoZero, 0) << "the settle's zero is done";
    glimmet->Answer("CalcNeedsZeroPAR", 1);
    mendra->ClearCalls();
    // The analyser takes the zero-PAR block only once the module's answers
    // below are set: it could otherwise acknowledge it within the line
    // that queued it.
    analyser->SetReading(false);
    // The number of lines is not checked. If the limit of 60 is reached first, the checks on the
    // block and the next state below fail instead.
    LinesUntil([this] { return dlg.workModeTimer.GetNextState() == 1002; });
    // The adaptation is over: the zero-PAR block 4 and "Fo'".
    EXPECT_TRUE(mendra->Called("FormatRestorableBLine4(1,6,500,400,10,25,0,1,0)"));
    EXPECT_TRUE(nimbrel->Called("DisableControlValue(1,5,3,0,Fo')"));
    EXPECT_EQ(dlg.workModeTimer.GetNextState(), 1002);
    // Its block 4 is acknowledged: the module is told, and its record
    // starts after the wait before it.
    glimmet->Answer("ActionRequired", 1);
    glimmet->Answer("ActionRequired.psRecAction", 40);
    glimmet->Answer("ActionRequired.psRecPhase", 40);
    glimmet->Answer("GetRecoveryTime", 14.0);
    analyser->SetReading(true);
    // The analyser works at its own pace, so the test pumps the loop until the acknowledgement has
    // come through instead of counting lines.
    ASSERT_TRUE(platform::PumpUntil(loop, [this] {
        return glimmet->Called("RequestedGLMunctionCompleted(1002,1003,1)");
    })) << analyser->Received();
    EXPECT_DOUBLE_EQ(dlg.workModeTimer.GetDueLength(), 14.0);
    glimmet->ClearCalls();
    // A line counts as about a second here: after 13 lines the 14 s wait is still running, after
    // 15 it is over. Checking both sides catches a record that starts too early as well as one
    // that never starts.
    Lines(13);
    EXPECT_FALSE(glimmet->Called("TakeRecord(40,40)"));
    Lines(2);
    EXPECT_TRUE(glimmet->Called("TakeRecord(40,40)"));
}

TEST_F(CMainDlgAddOnRecordingTest, AModuleAbortRestoresBlock4AndClearsThePhases) {
    Adaptation(1, 10);
    ASSERT_EQ(Begin(TimedOptions(60, 0, 0)), 1);
    mendra->ClearCalls();
    // The abort arrives while the phase still waits for its block 4, before the start key, so the
    // block must be put back even though no adaptation has run.
    glimmet->sink.WorkModeProgress(3, 2, 100, 1, 0);
    EXPECT_TRUE(mendra->Called("FormatRestorableBLine4(0,0,0,0,0,0,0,0,0)"));
    EXPECT_TRUE(nimbrel->Called("DisableControlValue(1,5,0,0,)"));
    EXPECT_EQ(dlg.workModeTimer.GetState(), 199);
    EXPECT_EQ(recording->Calls().back(), "SetPluginButtonState(199,0,0,0)");
}

TEST_F(CMainDlgAddOnRecordingTest, FailedWritesStopTheRecording) {
    const struct {
        const char* name;
        std::function<void(CMainDlgAddOnRecordingTest&)> fail;
        std::function<void(CMainDlgAddOnRecordingTest&)> act;
    } cases[] = {
        {"module data",
         [](CMainDlgAddOnRecordingTest& t) { t.mendra->Answer("SavePluginData", 0); },
         [](CMainDlgAddOnRecordingTest& t) { t.ModuleRecordDone(1, 100); }},
        {"record phase",
         [](CMainDlgAddOnRecordingTest& t) { t.nimbrel->Answer("WritePluginRecordPhase", 0); },
         [](CMainDlgAddOnRecordingTest& t) { t.dlg.StartModuleRecord(5, 3, 0, 0); }},
        {"adaptation header",
         [](CMainDlgAddOnRecordingTest& t) {
             t.mendra->Answer("WritePluginFileHeaderInfo", 0);
             t.Adaptation(1, 10);
         },
         [](CMainDlgAddOnRecordingTest& t) { t.dlg.StartAddOnRecording(1, 0, 0, 0); }},
    };
    // Each case spoils one write after Begin has succeeded, then performs the step that needs it.
    // Scripted answers outlast a case, so the three writes and the absence of an adaptation are
    // set again each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mendra->Answer("SavePluginData", 1);
        mendra->Answer("WritePluginFileHeaderInfo", 1);
        nimbrel->Answer("WritePluginRecordPhase", 1);
        glimmet->Answer("GetDarkAdaptation.psRelevant", 0);
        ASSERT_EQ(Begin(TimedOptions(60, 0, 0)), 1);
        c.fail(*this);
        // Announced before the step, because the box may open while the step is still running.
        host.ExpectMessageBox(recordingtest::kSaveErrorText, platform::IDOK);
        c.act(*this);
        loop.RunUntilIdle();
        EXPECT_FALSE(dlg.recordTimer.IsActive());
        host.Verify();
    }
}

TEST_F(CMainDlgAddOnRecordingTest, TheTerminalMeasurementComesSevenSecondsAfterBlock4IsBack) {
    ASSERT_EQ(Begin(ResponseOptions(10, 2)), 1);
    // Puts the recording past its start without the key and the settle time, which play no part
    // here.
    dlg.recordTimer.timingStarted = 1;
    glimmet->Answer("ActionRequired", 1);
    glimmet->Answer("ActionRequired.psRecAction", 4);
    glimmet->Answer("ActionRequired.psRecPhase", 4);
    mendra->ClearCalls();
    // The curve is complete: the analyser's saved block 4 goes back first.
    dlg.OnRecordingCompleted(1, 3);
    // Completing the curve must not end the recording yet: the module still has a measurement due,
    // and only its record closes the recording.
    ASSERT_TRUE(dlg.recordTimer.IsActive());
    EXPECT_TRUE(mendra->Called("FormatRestorableBLine4(0,0,0,0,0,0,0,0,0)"));
    EXPECT_EQ(dlg.workModeTimer.GetState(), 260);
    EXPECT_EQ(dlg.workModeTimer.GetNextState(), 202);
    Line();
    Block4Acknowledged();
    EXPECT_EQ(dlg.workModeTimer.GetNextState(), 300);
    EXPECT_TRUE(recording->Called("PluginAction(1,300,101,0,0)"));
    // The wait counts from the acknowledgement: six lines are too few for 7 s, eight are enough.
    Lines(6);
    EXPECT_FALSE(glimmet->Called("TakeRecord(4,4)"));
    Lines(2);
    EXPECT_TRUE(glimmet->Called("TakeRecord(4,4)"));
    // The module record ends the recording.
    ModuleRecordDone(4, 4);
    EXPECT_FALSE(dlg.recordTimer.IsActive());
}

TEST_F(CMainDlgAddOnRecordingTest, ALevelsModuleMeasurementRunsBeforeTheLevelAdvances) {
    const struct {
        const char* name;
        int zeroPar;
    } cases[] = {
        {"at the level's light", 0},
        {"with a zero-PAR phase first", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Begin(ResponseOptions(10, 2)), 1);
        dlg.recordTimer.timingStarted = 1;
        // The level's second record: the module wants its measurement.
        dlg.recordTimer.levelCount = 1;
        dlg.recordTimer.recordArmed = 1;
        glimmet->Answer("ActionRequired", 1);
        glimmet->Answer("ActionRequired.psRecAction", 4);
        glimmet->Answer("ActionRequired.psRecPhase", 4);
        glimmet->Answer("CalcNeedsZeroPAR", c.zeroPar);
        recording->ClearCalls();
        glimmet->ClearCalls();
        mendra->ClearCalls();
        // The level's last record is in, but the module has asked for its own measurement. State
        // 270 holds the level back, and RecordTaken(32), which applies the next one, must wait
        // until ModuleRecordDone.
        dlg.AdvanceAfterRecord();
        EXPECT_EQ(dlg.workModeTimer.GetState(), 270);
        EXPECT_TRUE(recording->Called("PluginAction(1,270,101,0,0)"));
        EXPECT_FALSE(recording->Called("RecordTaken(32)")) << "the level waits for the module";
        if (c.zeroPar == 1) {
            // The dark block 4 goes first; the measurement starts once the
            // analyser has it.
            EXPECT_TRUE(mendra->Called("FormatRestorableBLine4(1,6,500,400,10,25,0,1,0)"));
            EXPECT_EQ(dlg.workModeTimer.GetNextState(), 1002);
            EXPECT_FALSE(glimmet->Called("TakeRecord(4,4)"));
            // No recovery before the measurement, so a few lines are enough for it to start once
            // the dark block is acknowledged.
            glimmet->Answer("GetRecoveryTime", 0.0);
            Block4Acknowledged();
            EXPECT_TRUE(glimmet->Called("RequestedGLMunctionCompleted(1002,270,1)"));
            LinesUntil([this] { return glimmet->Called("TakeRecord(4,4)"); }, 10);
        }
        EXPECT_TRUE(glimmet->Called("TakeRecord(4,4)"));
        ASSERT_EQ(dlg.workModeTimer.GetState(), 270);
        // Its record completes the level.
        glimmet->Answer("ActionRequired", 0);
        // ActionRequired was set back to 0 first; otherwise the window would find another
        // measurement due instead of finishing the level.
        ModuleRecordDone(4, 4);
        EXPECT_TRUE(recording->Called("PluginAction(1,270,105,0,0)"));
        EXPECT_EQ(dlg.workModeTimer.GetState(), 199);
        EXPECT_TRUE(nimbrel->Called("DisableControlValue(1,5,0,0,)"));
        EXPECT_TRUE(recording->Called("RecordTaken(32)")) << "the next level is applied";
        dlg.StopRecording(0, -1);
    }
}

TEST_F(CMainDlgAddOnRecordingTest, AFailedArmingAfterAnAdaptationStopsTheRecording) {
    Adaptation(1, 10);
    ASSERT_EQ(Begin(ResponseOptions(10, 2)), 1);
    ASSERT_EQ(dlg.workModeTimer.GetState(), 1001);
    Block4Acknowledged();
    // The curve's next level cannot be loaded when the Fv/Fm record ends
    // the adaptation.
    recording->Answer("GetB2Control", 0);
    host.ExpectMessageBox("An Error occured loading Response Curve.", platform::IDOK);
    ModuleRecordDone(2, 100);
    // The adaptation is still closed on the module although the next level failed to load; only
    // the recording itself ends, without a record.
    EXPECT_TRUE(glimmet->Called("WorkMode(0,3)"));
    EXPECT_FALSE(dlg.recordTimer.IsActive());
    EXPECT_FALSE(glimmet->Called("TakeRecord(1001,199)"));
}

TEST_F(CMainDlgAddOnRecordingTest, APhaseThreeRecordKeepsTheModuleBusyUntilPhaseFour) {
    ASSERT_EQ(Begin(KeyPressOptions()), 1);
    glimmet->Answer("GetRecoveryTime", 10.0);
    nimbrel->ClearCalls();
    ModuleRecordDone(5, 3);
    EXPECT_EQ(dlg.workModeTimer.GetBusy(), 1);
    // Calls were cleared just before, so the front one shows that the analyser's key is disabled
    // ahead of anything else sent to this control.
    EXPECT_EQ(nimbrel->Calls().front(), "ExternalEnable(0)");
    EXPECT_FALSE(nimbrel->Called("ExternalEnable(1)"));
    // The analyser's key is refused meanwhile.
    recording->sink.TakeRecord();
    EXPECT_EQ(recording->Calls().back(), "RecordTaken(-1)");
    ModuleRecordDone(5, 4);
    EXPECT_EQ(dlg.workModeTimer.GetBusy(), 0);
    EXPECT_TRUE(nimbrel->Called("ExternalEnable(1)"));
    EXPECT_TRUE(nimbrel->Called("WritePluginRecordPhase(1,5,4,100,0)"));
}

TEST_F(CMainDlgAddOnRecordingTest, ThePersonEndsADarkAdaptation) {
    // Ten minutes, so that the two lines below cannot end the phase and only the person's answer
    // can.
    Adaptation(1, 600);
    ASSERT_EQ(Begin(TimedOptions(60, 0, 0)), 1);
    Block4Acknowledged();
    PressStart();
    Lines(2);
    ASSERT_EQ(nimbrel->Count("RecordData"), 0);
    // Another action than the running one only resets the button.
    recording->sink.PluginActionWanted(1, 3, 6);
    EXPECT_EQ(recording->Calls().back(), "SetPluginButtonState(199,0,0,0)");
    // "No": the person may end it later.
    recording->sink.PluginActionWanted(1, 2, 7);
    // The last argument is the person's answer: 6 is IDYES and 7 is IDNO. After a no the
    // adaptation goes on and its button stays available.
    EXPECT_EQ(recording->Calls().back(), "SetPluginButtonState(2,1,0,-1)");
    recording->sink.PluginActionWanted(1, 2, 6);
    EXPECT_EQ(nimbrel->Count("RecordData"), 1);
    EXPECT_TRUE(glimmet->Called("TakeRecord(1001,199)"));
    EXPECT_EQ(recording->Calls().back(), "SetPluginButtonState(2,0,0,0)");
}

TEST_F(CMainDlgAddOnRecordingTest, DuringAnAdaptationTheModulesRequestIsTheRecordingsOwn) {
    Adaptation(1, 60);
    ASSERT_EQ(Begin(KeyPressOptions()), 1);
    int32_t result = 0;
    std::string message;
    glimmet->sink.RequestEnterWorkMode(3, 1, 0, 0, result, message);
    EXPECT_EQ(result, 1) << "the dark adaptation runs already";
    // With the states cleared the same request finds nothing running. It then starts the
    // adaptation itself and answers 2 instead of 1.
    dlg.workModeTimer.ClearStates();
    glimmet->sink.RequestEnterWorkMode(3, 1, 0, 0, result, message);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dlg.workModeTimer.GetState(), 1001);
    // A module record the module asks for in a key-press recording: Fo'
    // waits for its dark block 4, Fs goes after an analyser record.
    glimmet->Answer("CalcNeedsZeroPAR", 1);
    dlg.workModeTimer.ClearStates();
    // Result 0 tells the module that the record has not begun: its dark block 4 has to be taken
    // first. The request further down needs no darkness, so it takes the analyser's record at
    // once, then the module's, and answers 2.
    glimmet->sink.FluorTakeRecord(4, 4, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dlg.workModeTimer.GetNextState(), 1002);
    dlg.workModeTimer.ClearStates();
    glimmet->sink.FluorTakeRecord(1, 100, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(nimbrel->Count("RecordData"), 1);
    EXPECT_TRUE(glimmet->Called("TakeRecord(1,100)"));
}

}  // namespace

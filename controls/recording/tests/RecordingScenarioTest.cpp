/*
 * Plays the main window's part against a recording control and checks what the control sends back
 * and displays. A table of scenarios lists calls with their expected results, events, text lines
 * and message boxes; a fixture writes the files for a scenario, and a single routine performs each
 * step and compares the outcome. All scenarios run in turn on the same control, so a recording
 * must be ended cleanly before the next is prepared. Further tests cover the start press after a
 * zero, the stop question, pausing and moving back through response levels. Events are read from a
 * sink that empties when read, so the order of reads matters.
 */
#include <string>
#include <vector>

#include "controls/recording/tests/RecordingTestSupport.h"

namespace rectest {
namespace {

// Each value has its own case in Do. A new value without a case there would call nothing and leave
// the result at kAny.
enum class Call {
    Commence,
    Mode,
    Start,  // the Start button
    SettleStart,
    SettleLeft,
    SettleOver,
    NextDue,
    Single,  // the Single button
    Multi,   // the Multi button
    RecordTaken,
    ReEnable,
    GetB2Control,
    GetNextResponse,
    GetNextBatchLevel,
};

// Serves as a result that is not checked and as the starting result in Do, so it has to lie
// outside what the control returns. A step whose call returns nothing must keep it, since a wanted
// result would then be compared with -99.
constexpr int kAny = -99;

// One call of the main window (or press of the person) and what must follow
// once posted steps have run. nullptr texts are not checked.
struct Step {
    Call call;
    // Floating point because it serves two uses: a time in seconds for SettleLeft and NextDue, and
    // a whole code, cast to int16_t, for Mode and RecordTaken.
    double arg = 0;
    int result = kAny;
    // Checked on every step, unlike the texts: an empty list demands that the step sends nothing.
    std::vector<std::string> events;
    // An empty string is a real expectation here, that the line is blank; nullptr leaves the line
    // alone. The same holds for the three texts below.
    const char* instruction = nullptr;
    const char* status = nullptr;
    const char* levelLine = nullptr;
    const char* recordLine = nullptr;
    const char* box = nullptr;  // a message box that this step shows
};

struct Scenario {
    const char* name;
    int type;
    // Passed on to the response file for the kTypeResponse scenarios; the batch setup saves its
    // response with 0 whatever stands here.
    int automatic;
    std::vector<Step> steps;
};

// Texts shared by several steps. They are compared in full, so they must match the control's
// wording exactly.
const char* const kKeyPressHint = "Press HQV Record Button or \"Single\"";
const char* const kPressStart = "Press \"Start\" when steady";
const char* const kMultiOrSingle = "\"Multi\" or \"Single\" to Record";

// Steps rely on the ones before them, so their order cannot be changed freely. Counts build up:
// key press goes from Plot 1 [0] to [1] and [2]. In the timed run RecordTaken(2) raises the count
// to 1, while RecordTaken(-1) changes the instruction and leaves the count. Times follow from the
// set: 30 s left of 45 shows 15 of 45s, and 75 s to the next record shows 1:15.
std::vector<Scenario> Scenarios() {
    // Responses enable the levels with index 0 and 2. Level texts use the index plus one, while
    // the automatic level line counts enabled levels, so the second one applied is Level 3 but RL
    // 2-2; after it both queries return 0. In the batch, level 1 runs three times:
    // SetNextBatchLevel(1) announces each of the two repeats, SetNextBatchLevel(0) the move to
    // level 2, and the next request stops the recording with a message box.
    return {
        {"KeyPress",
         CRecordingCtrl::kTypeKeyPress,
         0,
         {
             {Call::Commence, 0, 1, {}, kKeyPressHint, "", nullptr, "No Records Taken"},
             {Call::Mode, 40, kAny, {}, kKeyPressHint, ""},
             {Call::Start, 0, kAny, {"SteadyPressed"}, ""},
             {Call::SettleOver, 0, kAny, {}, kKeyPressHint, "", nullptr, "Plot 1 [0]"},
             {Call::Single, 0, kAny, {"TakeRecord"}, "Taking Single Record...", "Taking Record"},
             {Call::RecordTaken, 0, 1, {}, "Record Taken.", "", nullptr, "Plot 1 [1]"},
             {Call::ReEnable, 0, 0, {}, kKeyPressHint},
             {Call::RecordTaken, 4, 1, {}, "Record Taken.", "", nullptr, "Plot 1 [2]"},
         }},
        {"Timed",
         CRecordingCtrl::kTypeTimed,
         0,
         {
             {Call::Commence, 0, 1, {}, kPressStart, "", nullptr, "No Records Taken"},
             {Call::Mode, 40, kAny, {}, kPressStart, ""},
             {Call::Start, 0, kAny, {"SteadyPressed"}, nullptr, "Settling [Zero Due]"},
             {Call::Mode, 5, kAny, {}, "Please Wait"},
             {Call::Mode, 6, kAny, {}, "Please Wait"},
             {Call::SettleStart, 0, 1, {}, "", "Settling"},
             {Call::SettleLeft, 30, kAny, {}, "", "Settling [15 of 45s]"},
             {Call::SettleOver, 0, kAny, {}, "Recording at 1.60 sec", ""},
             {Call::Mode, 40, kAny, {}, "Recording at 1.60 sec", ""},
             {Call::NextDue, 75, kAny, {}, "Recording at 1.60 sec [Next in 1:15]"},
             {Call::RecordTaken, 2, 1, {}, "Record Taken", nullptr, nullptr, "Plot 1 [1]"},
             {Call::RecordTaken, -1, 1, {}, "Record 1 of 5", nullptr, nullptr, "Plot 1 [1]"},
         }},
        {"ManualResponse",
         CRecordingCtrl::kTypeResponse,
         0,
         {
             {Call::Commence, 0, 1, {}, kPressStart, "", "RL 1"},
             {Call::Mode, 40, kAny, {}, kPressStart, ""},
             {Call::GetB2Control, 0, 1, {"SetB2Control(0,2)"}, nullptr, nullptr, "RL 1"},
             {Call::GetNextResponse,
              0,
              1,
              {"DoApplyNewResponseLevel(400,50,25,0,0,1,1)"},
              "",
              "Applying Level 1",
              "RL 1"},
             {Call::Start, 0, kAny, {"SteadyPressed"}, nullptr, "Settling for Level 1 [Zero Due]"},
             {Call::SettleOver, 0, kAny, {}, kMultiOrSingle, ""},
             {Call::Multi, 0, kAny, {"BlockPressed"}, "", "Starting Block Records ..."},
             {Call::RecordTaken, 3, 1, {}, "Level 1, Record 1 of 3", "", "RL 1 [Rec 1-3]"},
             {Call::RecordTaken,
              32,
              1,
              {},
              kMultiOrSingle,
              "Level 1 Records completed.",
              "RL 1",
              "Plot 1 [1]"},
         }},
        {"AutomaticResponse",
         CRecordingCtrl::kTypeResponse,
         1,
         {
             {Call::Commence, 0, 1, {}, kPressStart, "", "RL 1-2"},
             {Call::Mode, 40, kAny, {}, kPressStart},
             {Call::GetB2Control, 0, 1, {"SetB2Control(0,2)"}},
             {Call::GetNextResponse,
              0,
              1,
              {"DoApplyNewResponseLevel(400,50,25,0,0,1,1)"},
              "",
              "Applying Level 1",
              "RL 1-2"},
             {Call::Start, 0, kAny, {"SteadyPressed"}},
             {Call::SettleOver, 0, kAny, {}, "Response Level 1", ""},
             {Call::RecordTaken, 3, 1, {}, "Level 1, Record 1 of 3", "", "RL 1-2 [Rec 1-3]"},
             // Level 1 (index) is disabled: the next level applied is the third.
             {Call::GetB2Control, 0, 1, {"SetB2Control(0,2)"}},
             {Call::GetNextResponse,
              0,
              1,
              {"DoApplyNewResponseLevel(600,50,25,200,200,1,1)"},
              nullptr,
              "Applying Level 3",
              "RL 2-2"},
             {Call::GetB2Control, 0, 0, {}},
             {Call::GetNextResponse, 0, 0, {}},
         }},
        {"BatchResponse",
         CRecordingCtrl::kTypeBatch,
         1,
         {
             {Call::Commence,
              0,
              1,
              {},
              kPressStart,
              "",
              "Automatic Response [BL 1] [1 of 3]",
              "No Level Records Taken"},
             {Call::Mode, 40, kAny, {}, kPressStart},
             {Call::GetB2Control, 0, 1, {"SetB2Control(0,2)"}},
             {Call::GetNextResponse,
              0,
              1,
              {"DoApplyNewResponseLevel(400,50,25,0,0,1,1)"},
              "",
              "Setting Up Level [1] 1",
              "BL1 [1-3] of 2 (RL 1-2)"},
             {Call::GetNextBatchLevel,
              0,
              1,
              {"SetNextBatchLevel(1)"},
              kPressStart,
              nullptr,
              "Automatic Response [BL 1] [2 of 3]"},
             {Call::GetNextBatchLevel,
              0,
              1,
              {"SetNextBatchLevel(1)"},
              kPressStart,
              nullptr,
              "Automatic Response [BL 1] [3 of 3]"},
             {Call::GetNextBatchLevel,
              0,
              1,
              {"SetNextBatchLevel(0)"},
              kPressStart,
              nullptr,
              "Automatic Response [BL 2]"},
             {Call::GetNextBatchLevel,
              0,
              1,
              {"RecordingStopped"},
              nullptr,
              nullptr,
              nullptr,
              nullptr,
              "Batch Response Completed."},
         }},
    };
}

// Keeps the file setup and the step routine apart from the test, so that a new kind mostly needs a
// new table entry.
class RecordingScenarioTest : public RecordingFixture {
protected:
    void SetUpFiles(const Scenario& s) {
        CSetFile& set = NewSet(s.type);
        // These values appear in the expected texts: 1.6 as Recording at 1.60 sec, 5 as Record 1
        // of 5 and 45 as the length of the settle.
        set.m_Set.RecordInterval = 1.6f;
        set.m_Set.BlockFrequency = 1.6f;
        set.m_Set.RecordsPerBlock = 5;
        set.m_Set.SettleTime = 45;
        int32_t id = 0;
        if (s.type == CRecordingCtrl::kTypeResponse) {
            // The file name is the same for each scenario that needs a response, so it is saved
            // again with that scenario's own automatic flag. The call also fills id, which the
            // link on the next line needs.
            const std::string rsp = SaveResponse("curve.rsp", {0, 2}, s.automatic, id);
            set.m_Set.Response = SetFileLink{0, id, rsp};
        } else if (s.type == CRecordingCtrl::kTypeBatch) {
            const std::string rsp = SaveResponse("curve.rsp", {0, 2}, 0, id);
            CBatchResponseFile batch(host, clock);
            batch.path = folder.File("batch.rsb");
            // Both batch levels use the same response. A RepeatCount of 3 gives the three runs of
            // level 1, and level 2 with 0 runs once, shown without a count.
            for (int k : {0, 1}) {
                BatchLevel& level = RecordsResponse(batch.levels[static_cast<size_t>(k)], rsp, id);
                level.RepeatCount = k == 0 ? 3 : 0;
            }
            ASSERT_EQ(batch.DoSave(0), 1);
            // Matches the two levels filled above.
            dialogs.batchTestLevels = 2;
            // The link to a batch carries the path with 0 as the id; the response's id went into
            // the batch levels instead.
            set.m_Set.Response = SetFileLink{0, 0, batch.path};
        }
        // Comes last, because the link to the response or batch has to be in the set before it is
        // saved.
        SaveSet();
    }

    // Runs one step in a fixed order: script the box, make the call, let posted work finish, then
    // compare. The result is compared first, then the events, then the lines that the step names.
    void Do(const Step& step) {
        // Scripted before the call, because the control asks for its answer while the call is
        // running.
        if (step.box != nullptr) {
            host.ExpectMessageBox(step.box, platform::IDOK);
        }
        // Calls that return nothing leave this as it is, which agrees with a step that expects
        // kAny.
        int result = kAny;
        switch (step.call) {
            case Call::Commence:
                result = control.CommenceRecording();
                break;
            case Call::Mode:
                control.PelnoMode(static_cast<int16_t>(step.arg));
                break;
            case Call::Start:
                control.OnButtonClicked(CRecordingCtrl::kStart);
                break;
            case Call::SettleStart:
                result = control.SettleStart(0);
                break;
            case Call::SettleLeft:
                control.SettleTimeLeft(step.arg);
                break;
            case Call::SettleOver:
                control.SettleOver();
                break;
            case Call::NextDue:
                control.NextRecordDue(step.arg, 0);
                break;
            case Call::Single:
                control.OnButtonClicked(CRecordingCtrl::kSingle);
                break;
            case Call::Multi:
                control.OnButtonClicked(CRecordingCtrl::kMulti);
                break;
            case Call::RecordTaken:
                result = control.RecordTaken(static_cast<int16_t>(step.arg));
                break;
            case Call::ReEnable:
                result = control.ReEnableRecord();
                break;
            case Call::GetB2Control:
                result = control.GetB2Control();
                break;
            case Call::GetNextResponse:
                result = control.GetNextResponse();
                break;
            case Call::GetNextBatchLevel:
                result = control.GetNextBatchLevel();
                break;
        }
        // Some of the work is posted to the loop and not done inside the call. Comparing before
        // the loop is idle would miss its events and texts, and they would turn up in the next
        // step.
        loop.RunUntilIdle();
        if (step.result != kAny) {
            EXPECT_EQ(result, step.result);
        }
        // Take also empties the sink, so the next step is compared with its own events alone.
        EXPECT_EQ(sink.Take(), step.events);
        if (step.instruction != nullptr) {
            EXPECT_EQ(control.GetInstructionLine(), step.instruction);
        }
        if (step.status != nullptr) {
            EXPECT_EQ(control.GetStatusLine(), step.status);
        }
        if (step.levelLine != nullptr) {
            EXPECT_EQ(control.GetLevelLine(), step.levelLine);
        }
        if (step.recordLine != nullptr) {
            EXPECT_EQ(control.GetRecordLine(), step.recordLine);
        }
    }
};

TEST_F(RecordingScenarioTest, FourKindsRunAsTheMainWindowDrivesThem) {
    // The control is shared by the four scenarios, so state left over from one kind would show up
    // in the next.
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        SetUpFiles(s);
        // Each kind starts well after the last zero, from a mode not yet seen.
        for (int k = 0; k < 14; ++k) {
            // Fourteen data lines are the smallest gap since a zero that the Start button accepts,
            // and the scenarios press that button.
            control.PelnoMode(40);
        }
        // A repeated mode is not handled again. Going to 0 in between makes the first Mode 40 step
        // of the scenario a real change.
        control.PelnoMode(0);
        const std::string data = folder.File(std::string(s.name) + ".dat");
        ASSERT_EQ(Prepare(data), 1);
        EXPECT_EQ(control.GetTabrixName(), data);
        EXPECT_EQ(control.GetRecordingType(), s.type);
        // Prepare was called without an add-on argument, so type 0, no add-on, is expected.
        EXPECT_EQ(control.GetAddOnType(), 0);
        int index = 0;
        for (const Step& step : s.steps) {
            // Steps count from 0 in a failure message, in the order of the scenario's list.
            SCOPED_TRACE("step " + std::to_string(index++));
            Do(step);
        }
        // Ends the recording without a question or an event: the type goes back to -1 and the sink
        // stays empty.
        control.StartRecording(-4, 0);
        EXPECT_EQ(control.GetRecordingType(), -1);
        EXPECT_TRUE(sink.Take().empty());
        // Checked after each scenario, so a box that was scripted but not shown is reported under
        // the right name.
        host.Verify();
    }
}

// The Start press needs 14 data lines since the last zero; the main window's
// own press may skip the check.
TEST_F(RecordingScenarioTest, StartPressWaitsForFourteenLinesAfterAZero) {
    NewSet(CRecordingCtrl::kTypeTimed);
    SaveSet();
    ASSERT_EQ(Prepare(folder.File("gap.dat")), 1);
    ASSERT_EQ(control.CommenceRecording(), 1);

    // A zero restarts the count, and the 13 lines that follow leave it one short of the limit.
    control.PelnoMode(5);
    for (int k = 0; k < 13; ++k) {
        control.PelnoMode(40);
    }
    EXPECT_EQ(control.GetCountSinceZDB(), 13);
    // The doubled backslash is a single one in the text shown.
    host.ExpectMessageBox("Less than 20 seconds since Last Zero\\DiffBal.\r\nPlease wait.",
                          platform::MB_OK, platform::IDOK);
    // With 0 the press obeys the check: it shows the box, sends nothing and leaves SteadyPressed
    // at 0.
    EXPECT_EQ(control.ExtReadyPressed(0), 0);
    EXPECT_TRUE(sink.Take().empty());
    EXPECT_EQ(control.SteadyPressed(), 0);
    host.Verify();

    // The fourteenth line completes the gap, so the same press through the button now goes
    // through.
    control.PelnoMode(40);
    control.OnButtonClicked(CRecordingCtrl::kStart);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"SteadyPressed"});
    EXPECT_EQ(control.SteadyPressed(), 1);

    // Waiting again right after a balance: the main window's press is never refused.
    control.ResetSteadyPressed(0);
    control.PelnoMode(6);
    // The return value is 0 here too, just as for the refused press above, so the event is what
    // tells that this press was taken.
    EXPECT_EQ(control.ExtReadyPressed(1), 0);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"SteadyPressed"});
}

TEST_F(RecordingScenarioTest, StopQuestionKeepsOrEndsTheRecording) {
    NewSet(CRecordingCtrl::kTypeKeyPress);
    SaveSet();
    ASSERT_EQ(Prepare(folder.File("stop.dat")), 1);
    ASSERT_EQ(control.CommenceRecording(), 1);

    host.ExpectMessageBox("Stop Recording?", platform::MB_YESNO | platform::MB_ICONQUESTION,
                          platform::IDYES);
    // Code -2 asks and reports the answer but does not stop: after Yes it returns 1 and the
    // recording is still running. No returns 0. Neither answer sends an event.
    EXPECT_EQ(control.StartRecording(-2, 0), 1);
    EXPECT_EQ(control.IsRecording(), 1);
    host.ExpectMessageBox("Stop Recording?", platform::IDNO);
    EXPECT_EQ(control.StartRecording(-2, 0), 0);
    EXPECT_TRUE(sink.Take().empty());

    host.ExpectMessageBox("Stop Recording?", platform::IDYES);
    // The button asks the same question, but here Yes does end the recording and sends the event.
    control.OnButtonClicked(CRecordingCtrl::kStop);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"RecordingStopped"});
    EXPECT_EQ(control.IsRecording(), 0);
    EXPECT_EQ(control.GetInstructionLine(), "Press Start to begin Recording");
    EXPECT_EQ(control.GetStatusLine(), "Recording Disabled");
    // Code 0 answers 100 again, the value it has when there is no recording.
    EXPECT_EQ(control.GetRecordingInfo(0, -1), 100);

    // Not recording: -2 stops at once and says yes, -1 says no.
    EXPECT_EQ(control.StartRecording(-2, 0), 1);
    EXPECT_EQ(control.StartRecording(-1, 0), 0);
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(sink.Take(), (std::vector<std::string>{"RecordingStopped", "RecordingStopped"}));
}

TEST_F(RecordingScenarioTest, RepeatedModeIsHandledOnceUntilPauseToggles) {
    NewSet(CRecordingCtrl::kTypeTimed);
    SaveSet();
    ASSERT_EQ(Prepare(folder.File("pause.dat")), 1);
    ASSERT_EQ(control.CommenceRecording(), 1);
    control.PelnoMode(40);
    control.ExtReadyPressed(1);
    control.SettleOver();
    sink.Take();

    // Puts a known text on the instruction line. Handling mode 40 would overwrite it, so finding
    // it unchanged proves that the repeated mode was passed over.
    control.DoMessage(0, "marker");
    control.PelnoMode(40);
    EXPECT_EQ(control.GetInstructionLine(), "marker");

    // Pausing sends 1 and turns the caption into the one for going on. It also makes the control
    // handle the next mode 40 afresh, although the mode has not changed.
    control.OnButtonClicked(CRecordingCtrl::kPause);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"TimedPauseResume(1)"});
    EXPECT_EQ(control.GetButton(CRecordingCtrl::kPause).caption, "Co&nt.");
    control.PelnoMode(40);
    EXPECT_EQ(control.GetInstructionLine(), "Auto. Recording Paused");

    // Resuming through the outside call sends 0 and shows an interim text until the next mode 40
    // line brings back the normal one.
    control.ExtPauseResume(1, 0);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"TimedPauseResume(0)"});
    EXPECT_EQ(control.GetInstructionLine(), "Resuming...");
    control.PelnoMode(40);
    EXPECT_EQ(control.GetInstructionLine(), "Recording at 1.60 sec");
}

TEST_F(RecordingScenarioTest, PreviousLevelSearchesBackForAnEnabledLevel) {
    CSetFile& set = NewSet(CRecordingCtrl::kTypeResponse);
    int32_t id = 0;
    // Members in a braced list are evaluated from left to right, so id is still 0 when it is
    // copied here, before SaveResponse fills it. The assignment on the next line then stores the
    // real id.
    set.m_Set.Response = SetFileLink{0, id, SaveResponse("manual.rsp", {0, 2}, 0, id)};
    set.m_Set.Response.Id = id;
    SaveSet();
    ASSERT_EQ(Prepare(folder.File("levels.dat")), 1);
    ASSERT_EQ(control.CommenceRecording(), 1);
    // To the third level (index 2) through "next": the second is disabled.
    host.ExpectMessageBox("Selected Response Level is not Enabled.", platform::IDYES,
                          platform::ScriptedHost::Match::Contains);
    // Yes to the first box moves the search on from index 1 to index 2, and this box asks about
    // the level found, with that level's own values.
    host.ExpectMessageBox(
        "Apply Response Level 3?\nCO2\t\t= 600\nH2O\t\t= 50\nTemperature\t= "
        "25\nPAR\t\t= 200",
        platform::MB_YESNO | platform::MB_ICONQUESTION, platform::IDYES);
    control.OnButtonClicked(CRecordingCtrl::kNextLevel);
    // Lets posted work finish before the level index and the events are read.
    loop.RunUntilIdle();
    EXPECT_EQ(control.GetLevelIndex(), 2);
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"SetB2Control(0,2)"});
    host.Verify();

    // Going back from index 2 meets the disabled index 1 first, and Yes searches on to index 0. No
    // to applying that level leaves the index at 2.
    host.ExpectMessageBox(
        "Selected Response Level is not Enabled.\nFind Next Enabled\t[Yes]\nShow "
        "Selector\t[No]\nor Cancel to Retain Current Level",
        platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, platform::IDYES);
    host.ExpectMessageBox("Apply Response Level 1?", platform::IDNO,
                          platform::ScriptedHost::Match::Contains);
    control.OnButtonClicked(CRecordingCtrl::kPrevLevel);
    EXPECT_EQ(control.GetLevelIndex(), 2);
    host.Verify();

    // The same way back, this time with Yes to both boxes, so the index becomes 0 and the status
    // names Level 1.
    host.ExpectMessageBox("Selected Response Level is not Enabled.", platform::IDYES,
                          platform::ScriptedHost::Match::Contains);
    host.ExpectMessageBox("Apply Response Level 1?", platform::IDYES,
                          platform::ScriptedHost::Match::Contains);
    control.OnButtonClicked(CRecordingCtrl::kPrevLevel);
    loop.RunUntilIdle();
    EXPECT_EQ(control.GetLevelIndex(), 0);
    EXPECT_EQ(control.GetStatusLine(), "Applying Level 1");

    // At index 0 there is no earlier level, so the press shows a notice instead of a question.
    host.ExpectMessageBox("At Start of Response. Cannot go back.", platform::MB_OK, platform::IDOK);
    control.OnButtonClicked(CRecordingCtrl::kPrevLevel);
    // Covers all three presses of the previous button, as the sink was last emptied before them.
    // One event means that the declined press and the press at the start sent nothing.
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"SetB2Control(0,2)"});
}

}  // namespace
}  // namespace rectest

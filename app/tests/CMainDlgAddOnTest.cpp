// The fluorescence module seen from the main window: connecting it, what the
// window relays to the analyser for it, its work-mode requests, the PAR shown
// and sent while it adapts, the LED tuning and the log of its test results.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"
#include "platform/core/Dates.h"
#include "platform/testing/TestFiles.h"

namespace {

// Checks what the window does for the module when no full recording is played through: mostly
// tables of cases that set a few state fields, call one window method and compare the outcome.
// OnlineWithModule runs once per test, before the table, so the cases share one window and must
// reset the fields they depend on. Outcomes are read in three places: Sent gives what really
// reached the simulated analyser, a control's own call list gives the calls made to it, and the
// journal names the control in each entry. Commands that need an announcing "A" are found in
// queuedCommand until their turn comes.
class CMainDlgAddOnTest : public MainDlgFixture {
protected:
    // The window on a quiet simulated analyser, online in data mode, with the
    // fluorescence module as its add-on; the module's port is COM2.
    void OnlineWithModule() {
        MakeDialog();
        dlg->appFolder = folder.Path() + "/";
        ASSERT_TRUE(dlg->Create());
        OpenPortOnSim();
        MarkOnline();
        // -1 means that no set-up is under way; the work-mode cases use 3 to show that a running
        // one blocks requests.
        dlg->setupOperation = -1;
        dlg->firmwareSupportsTuning = 1;
        dlg->addOnType = 1;
        // Must differ from the analyser's own port 1, which ConnectAddOn refuses to share with the
        // module.
        mendra->Answer("GetIPluginPort", 2);
        mendra->AnswerText("GetSzUserDir", folder.Path());
        // The person closes the connection confirmation without acting.
        mendra->Answer("DoConnectionConfirmation", -100);
        glimmet->Answer("Connected", 1);
        glimmet->Answer("EpromOK", 1);
        glimmet->Answer("PluginStatus", 0);
        // Drops what opening the port and going online sent, so that the first Sent shows only the
        // test's own commands.
        sim->ClearReceived();
    }

    // What the window sent the analyser since the last look, up to a marker
    // the analyser ignores: proves that nothing else was sent.
    std::string Sent() {
        // Bytes arrive in the order they were sent, so once the marker is there, everything before
        // it is too. If "A7R" came in, the result is "A7"; a lone marker gives an empty text,
        // which proves silence.
        dlg->SendCommand("R");
        EXPECT_TRUE(sim->WaitForReceived("R", 2000));
        std::string out = sim->Received();
        // Without the marker the expectation above has already failed; the text is then returned
        // untouched, to show what did arrive.
        if (!out.empty() && out.back() == 'R') {
            out.pop_back();
        }
        sim->ClearReceived();
        return out;
    }

    std::vector<std::string> Confirmations() const {
        // Journal entries carry the control's name in front, which is why the expected texts begin
        // with "Mendra.".
        return JournalOf("Mendra.DoConnectionConfirmation");
    }

    testfiles::ScratchFolder folder;
};

TEST_F(CMainDlgAddOnTest, ConnectingTheModule) {
    // Result 1 does not mean connected: a port that is missing or denied also gives 1, and the
    // person learns of it from the confirmation. Connect answers 2 and 5 are the Windows errors
    // for a file not found and for access denied; they reach the confirmation as 56 and 55. 10001
    // is a link that is up.
    const struct {
        const char* name;
        int modulePort;
        int eprom;
        int connect;
        int instrumentMode;
        int result;
        std::vector<std::string> confirmations;
        bool connectCalled;
        bool ready;
    } cases[] = {
        {"the analyser's own port",
         1,
         1,
         10001,
         40,
         0,
         {"Mendra.DoConnectionConfirmation(0,0,1,1,6)"},
         false,
         false},
        {"firmware refused", 2, 0, 10001, 40, 0, {}, false, false},
        {"no such port",
         2,
         1,
         2,
         40,
         1,
         {"Mendra.DoConnectionConfirmation(0,0,1,2,56)"},
         true,
         false},
        {"port denied",
         2,
         1,
         5,
         40,
         1,
         {"Mendra.DoConnectionConfirmation(0,0,1,2,55)"},
         true,
         false},
        {"connected in data mode", 2, 1, 10001, 40, 1, {}, true, true},
        {"connected while tuning", 2, 1, 10001, 101, 1, {}, true, false},
    };
    OnlineWithModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        mendra->Answer("GetIPluginPort", c.modulePort);
        glimmet->Answer("EpromOK", c.eprom);
        glimmet->Answer("Connect", c.connect);
        dlg->instrumentMode = c.instrumentMode;
        // Values that a successful connection changes to 50 and -1, so a refused or failed one can
        // be seen to leave the tuning alone.
        dlg->addOnTuneState = 70;
        dlg->addOnTuneCount = 3;
        EXPECT_EQ(dlg->ConnectAddOn(1, 1), c.result);
        // The confirmation is left to the loop instead of being opened inside ConnectAddOn, so it
        // shows up in the journal only after this.
        loop.RunUntilIdle();
        EXPECT_EQ(Confirmations(), c.confirmations);
        EXPECT_EQ(JournalIndex("Glimmet.Connect(1,2)") >= 0, c.connectCalled);
        // Being connected is not enough: the module is told it may use the analyser only when the
        // window is in data mode, 40. In mode 101 the link is up but this call stays out.
        EXPECT_EQ(JournalIndex("Glimmet.EnableStatus(3000,0)") >= 0, c.ready);
        // Once connected the module's light tuning is due.
        const bool connected = c.connect == 10001 && c.connectCalled;
        EXPECT_EQ(dlg->addOnTuneState, connected ? 50 : 70);
        EXPECT_EQ(dlg->addOnTuneCount, connected ? -1 : 3);
    }
}

TEST_F(CMainDlgAddOnTest, TheModuleMayUseTheAnalyserOnlyInDataMode) {
    const struct {
        const char* name;
        int previousMode;
        int recordingType;
        int timingStarted;
        const char* told;
    } cases[] = {
        {"data mode", 40, -1, 0, "Glimmet.EnableStatus(3000,0)"},
        {"recording, timing started", 40, 2, 1, "Glimmet.EnableStatus(3000,0)"},
        {"recording, timing not started", 40, 2, 0, "Glimmet.EnableStatus(2000,0)"},
        {"tuning", 101, -1, 0, "Glimmet.EnableStatus(2000,0)"},
    };
    OnlineWithModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        dlg->recordTimer.recordingType = c.recordingType;
        dlg->recordTimer.timingStarted = c.timingStarted;
        // The second argument, the new mode, stays at 40 while the previous one varies. A change
        // from 101 to 40 therefore still tells the module 2000, as does a recording whose timing
        // has not started.
        dlg->UpdateAddOnEnableState(c.previousMode, 40);
        EXPECT_EQ(JournalOf("Glimmet.EnableStatus"), std::vector<std::string>{c.told});
    }
    // Without the module as add-on nothing may be relayed, whichever modes are given.
    dlg->addOnType = 0;
    journal.clear();
    dlg->UpdateAddOnEnableState(40, 40);
    EXPECT_TRUE(JournalOf("Glimmet.EnableStatus").empty());
}

TEST_F(CMainDlgAddOnTest, ALostModuleBringsTheConfirmationAndStopsTheRecording) {
    const struct {
        const char* name;
        int onOff;
        int reason;
        std::vector<std::string> confirmations;
    } cases[] = {
        {"no wake-up", 0, 200, {"Mendra.DoConnectionConfirmation(0,0,1,2,0)"}},
        {"no answer", 0, 201, {"Mendra.DoConnectionConfirmation(0,0,1,2,2)"}},
        {"closed by the person", 0, 100, {}},
        {"connected", 1, 100, {}},
    };
    OnlineWithModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // Setting the type is enough for IsActive, so each case has a recording to lose without
        // playing one; the assertion below makes sure of it.
        dlg->recordTimer.recordingType = 2;
        ASSERT_TRUE(dlg->recordTimer.IsActive());
        // The reason picks the confirmation's last number: 200 gives 0 and 201 gives 2, while 100,
        // the person's own doing, opens none. The recording is stopped whatever the reason, even
        // when the module has just connected.
        dlg->OnGlimmetConnectionChange(static_cast<int16_t>(c.onOff), c.reason);
        EXPECT_FALSE(dlg->recordTimer.IsActive()) << "a recording stops in every case";
        loop.RunUntilIdle();
        EXPECT_EQ(Confirmations(), c.confirmations);
    }
}

TEST_F(CMainDlgAddOnTest, InformationRequestsRepeatUntilAnEightStopsThem) {
    OnlineWithModule();
    // A negative request is one that waits to be sent: -7 stands for the command "7" and -8 for
    // "8".
    dlg->ScheduleAddOnInfoRequest(0, 1);
    EXPECT_EQ(dlg->addOnInfoRequest, -7);
    // The A lines announce and send it; the count starts then.
    dlg->OnALine(1);
    // One A line makes the window send the announcing "A", the next one the "7" itself. The third,
    // below, clears the request and starts the count at 0.
    dlg->OnALine(1);
    EXPECT_EQ(Sent(), "A7");
    dlg->OnALine(1);
    EXPECT_EQ(dlg->addOnInfoRequest, 0);
    ASSERT_EQ(dlg->addOnInfoCount, 0);
    // These polls only count. The 29th, after the loop, finds 28 counted, queues the next request
    // and sets the count back to 0.
    for (int poll = 1; poll <= 28; ++poll) {
        dlg->ScheduleAddOnInfoRequest(1, 0);
        ASSERT_EQ(dlg->addOnInfoRequest, 0) << poll;
    }
    dlg->ScheduleAddOnInfoRequest(1, 0);
    EXPECT_EQ(dlg->addOnInfoRequest, -7) << "the next 7 after 28 counted polls";
    EXPECT_EQ(dlg->addOnInfoCount, 0);

    dlg->ScheduleAddOnInfoRequest(0, 0);
    EXPECT_EQ(dlg->addOnInfoRequest, -8);
    // -1 switches the counting off, so later polls no longer lead to a new request.
    EXPECT_EQ(dlg->addOnInfoCount, -1);
    // More than the 28 polls that would otherwise bring the next 7, so a count still running would
    // show here.
    for (int poll = 0; poll < 40; ++poll) {
        dlg->ScheduleAddOnInfoRequest(1, 0);
    }
    EXPECT_EQ(dlg->addOnInfoRequest, -8) << "an 8 stops the periodic 7";

    // Without an add-on nothing is scheduled.
    dlg->addOnType = 0;
    // Starts from no request, so that one wrongly scheduled could not be mistaken for the 8 left
    // from above.
    dlg->addOnInfoRequest = 0;
    dlg->ScheduleAddOnInfoRequest(0, 1);
    EXPECT_EQ(dlg->addOnInfoRequest, 0);
}

TEST_F(CMainDlgAddOnTest, ParInhibitTheAnalysersKeyAndAFailedFunction) {
    OnlineWithModule();
    dlg->SetParInhibit(1);
    EXPECT_EQ(Sent(), "A");
    // Only the announcing "A" has gone out. The command itself is held here: "5" to inhibit the
    // PAR, "9" to release it.
    EXPECT_EQ(dlg->queuedCommand, "5");
    dlg->SetParInhibit(0);
    EXPECT_EQ(Sent(), "A");
    EXPECT_EQ(dlg->queuedCommand, "9");

    // The key without a recording: the module's own record.
    dlg->queuedCommand.clear();
    // Cleared together with the queued command, so that the "5" and the -7 checked below can only
    // come from the key.
    dlg->addOnInfoRequest = 0;
    glimmet->Answer("TakeRecord", 1);
    // The line counts as handled whether or not the module takes a record: the second call below
    // returns 1 too. Only what is sent and scheduled tells the two apart.
    EXPECT_EQ(dlg->OnRLine(), 1);
    EXPECT_TRUE(glimmet->Called("TakeRecord(199,199)"));
    EXPECT_EQ(Sent(), "A");
    EXPECT_EQ(dlg->queuedCommand, "5");
    EXPECT_EQ(dlg->addOnInfoRequest, -7);
    // A module that takes no record leaves the analyser alone.
    dlg->queuedCommand.clear();
    dlg->addOnInfoRequest = 0;
    glimmet->Answer("TakeRecord", 0);
    EXPECT_EQ(dlg->OnRLine(), 1);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(dlg->addOnInfoRequest, 0);

    // A failed module function releases the PAR and stops a recording.
    dlg->recordTimer.recordingType = 2;
    int32_t taken = 0;
    // A failed function during a recording is reported like a failed save. The box is announced
    // early because it may open at any point from the call to the end of the loop's run.
    scripted.ExpectMessageBox("An Error occured saving Recording Data.", platform::IDOK);
    dlg->OnGlimmetFunctionFailed(2, 3, 100, taken);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(Sent(), "A");
    EXPECT_EQ(dlg->queuedCommand, "9");
    EXPECT_EQ(dlg->addOnInfoRequest, -7);
    // Lets the loop finish what the failure started before the recording is checked.
    loop.RunUntilIdle();
    EXPECT_FALSE(dlg->recordTimer.IsActive());
}

TEST_F(CMainDlgAddOnTest, WorkModeRequestsOutsideARecording) {
    const struct {
        const char* name;
        int addOnType;
        int instrumentMode;
        int setupOperation;
        int workMode;
        int enter;
        int result;
        std::string message;
    } cases[] = {
        {"no module set", 0, 40, -1, 2, 1, 0, "PELNO not set to KFL"},
        {"record outside data mode", 1, 30, -1, 2, 1, 0, "PELNO Busy"},
        {"record in data mode", 1, 40, -1, 2, 1, 1, ""},
        {"record during a set-up", 1, 40, 3, 2, 1, 0, ""},
        {"dark outside data mode", 1, 30, -1, 3, 1, 0, ""},
        {"far red", 1, 40, -1, 4, 1, 1, ""},
        {"work mode 5", 1, 40, -1, 5, 1, 0, "Unknown KFL Workmode"},
        {"tuning during a set-up", 1, 40, 3, 6, 1, 0, "PELNO Busy"},
        {"tuning", 1, 40, -1, 6, 1, 2, "KFL Tuning begun"},
        {"tuning asked without entering", 1, 40, -1, 6, 0, 2, ""},
        {"tuning while the LEDs tune", 1, 101, -1, 6, 1, 0, "KFL Tuning imminent"},
        {"tuning in another mode", 1, 30, -1, 6, 1, 0, ""},
        {"measuring without adaptation", 1, 40, -1, 7, 1, 0, ""},
        {"work mode 9", 1, 40, -1, 9, 1, 0, "Unknown KFL Workmode"},
    };
    OnlineWithModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->addOnType = c.addOnType;
        dlg->instrumentMode = c.instrumentMode;
        dlg->setupOperation = c.setupOperation;
        // Only a tuning that really begins may move this to 50. Asking without entering also
        // answers 2, yet it must leave the 70 as it is.
        dlg->addOnTuneState = 70;
        int32_t result = 99;
        // Both outputs start with values that no case expects, so a path that forgets to set the
        // result or to empty the message is caught.
        std::string message = "left over";
        dlg->OnGlimmetRequestEnterWorkMode(static_cast<int16_t>(c.workMode),
                                           static_cast<int16_t>(c.enter), 100, 100, result,
                                           message);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(message, c.message);
        if (c.workMode == 6) {
            EXPECT_EQ(dlg->addOnTuneState, c.message == "KFL Tuning begun" ? 50 : 70);
        }
    }
    // Calls are not cleared between the cases, so these two checks speak for the table as a whole:
    // some refused request reset the button, and the far red case marked the PAR.
    EXPECT_TRUE(recording->Called("SetPluginButtonState(199,0,0,0)"));
    EXPECT_TRUE(nimbrel->Called("DisableControlValue(1,5,2,0,LA)"));
}

TEST_F(CMainDlgAddOnTest, ADarkAdaptationQueuesBlock4WithoutLight) {
    OnlineWithModule();
    // A set point above 0, so that the light being taken away makes a difference.
    dlg->block4.parSet = 1200;
    mendra->AnswerText("FormatRestorableBLine4", "4,1,2,3\r");
    int32_t result = 0;
    std::string message;
    dlg->OnGlimmetRequestEnterWorkMode(3, 1, 100, 100, result, message);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(mendra->Count("FormatRestorableBLine4"), 1);
    const std::string call = mendra->Calls().back();
    EXPECT_EQ(call.rfind("FormatRestorableBLine4(1,", 0), 0u) << call;
    EXPECT_NE(call.find(",0,"), std::string::npos) << "the PAR set point goes to 0: " << call;
    // The text the formatter returned is stored as it is, to be sent later.
    EXPECT_EQ(dlg->storedCommand, "4,1,2,3\r");
    // Block 4 is now wanted and its request waits, while block 2 stays out of it. Nothing has been
    // acknowledged yet; the phase goes on only when the analyser has taken the block.
    EXPECT_EQ(dlg->sendBlock4Wanted, 1);
    EXPECT_EQ(dlg->sendBlock2Wanted, 0);
    EXPECT_EQ(dlg->requestedBlock, 100);
    EXPECT_EQ(dlg->blockRequestWaiting, 1);
    EXPECT_TRUE(nimbrel->Called("DisableControlValue(1,5,1,0,DA)"));
}

TEST_F(CMainDlgAddOnTest, ThePARSentAndShownWhileTheModuleAdapts) {
    const struct {
        const char* name;
        int over;
        int adaptation;
        int fullDisable;
        int actionRequired;
        int result;
        float value;
        std::string shown;
    } cases[] = {
        {"dark adaptation", 0, 1, 1, 0, 1, 0.0f, "DisableControlValue(1,5,1,0,DA)"},
        {"far red adaptation", 0, 2, 2, 0, 3, 850.0f, "DisableControlValue(1,5,3,850,LA)"},
        {"far red, fully disabled", 0, 2, 3, 0, 3, 0.0f, "DisableControlValue(1,5,3,0,Fo')"},
        {"an Fo' record due", 1, 0, 0, 1, 3, 850.0f, "DisableControlValue(1,5,3,0,Fo')"},
        {"nothing running", 1, 0, 0, 0, 0, 850.0f, "DisableControlValue(1,5,0,0,)"},
    };
    OnlineWithModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nimbrel->ClearCalls();
        glimmet->Answer("AdaptationOver", c.over);
        glimmet->Answer("AdaptationOver.psAdaptation", c.adaptation);
        glimmet->Answer("AdaptationOver.psFullDisable", c.fullDisable);
        glimmet->Answer("ActionRequired", c.actionRequired);
        // Goes in as the PAR to be sent and may come back changed. It becomes 0 for a dark
        // adaptation or a far red one with full disable 3, and otherwise stays 850.
        float value = 850.0f;
        int16_t result = 99;
        dlg->OnMendraGetOverRiddenBLineValue(1, 4, 5, value, result);
        EXPECT_EQ(result, c.result);
        // The value sent and the value shown can differ: with an Fo' record due the display
        // already says 0 and Fo', while the 850 is still sent.
        EXPECT_EQ(value, c.value);
        // Comparing the whole list also proves that the display is updated once and not several
        // times.
        EXPECT_EQ(nimbrel->Calls(), std::vector<std::string>{c.shown});
    }
    // Another variable is left alone; another add-on shows the PAR as it is.
    nimbrel->ClearCalls();
    float value = 850.0f;
    int16_t result = 99;
    // Variable 3 instead of 5, the PAR. The window must neither override it nor touch the display,
    // and it must still set the result, to 0.
    dlg->OnMendraGetOverRiddenBLineValue(1, 4, 3, value, result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(nimbrel->Calls().empty());
    dlg->OnMendraGetOverRiddenBLineValue(2, 4, 5, value, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(nimbrel->Calls(), std::vector<std::string>{"DisableControlValue(0,5,0,0,)"});
}

TEST_F(CMainDlgAddOnTest, StartingTheLedTuning) {
    const struct {
        const char* name;
        int firmwareTunes;
        int probe;
        int mode;
        int state;
        int count;
        int ask;
        std::string box;
        int answer;
        int result;
    } cases[] = {
        {"firmware cannot tune", 0, 1, 40, 70, 0, 1, "", 0, 0},
        {"tuning pending", 1, 1, 40, 50, -1, 1, "Currently LED Tuning.", platform::IDOK, 0},
        {"pending outside data mode", 1, 1, 30, 50, -1, 1,
         "Currently LED Tuning.\r\nWaiting for PELNO to enter Data Mode.", platform::IDOK, 0},
        {"no cuvette, asked", 1, 0, 40, 70, 0, 1,
         "LED Tuning\r\nCuvette has not been detected.\r\nPlease connect cuvette and 'Update "
         "Parameters'.",
         platform::IDOK, 0},
        {"no cuvette, not asked", 1, 0, 40, 70, 0, 0, "", 0, 1},
        {"idle", 1, 1, 40, 70, 0, 1,
         "Perform LED Tuning?\r\n\r\nAre the Cuvette and Light Unit set up correctly?",
         platform::IDYES, 1},
        {"done before", 1, 1, 40, 60, 0, 1, "LED Tuning already performed.\r\nRepeat?",
         platform::IDYES, 1},
        {"requested, outside data mode", 1, 1, 30, 80, 0, 1,
         "Perform LED Tuning?\r\n[Will be performed when PELNO enters Data Mode]", platform::IDYES,
         1},
        {"declined", 1, 1, 40, 70, 0, 1,
         "Perform LED Tuning?\r\n\r\nAre the Cuvette and Light Unit set up correctly?",
         platform::IDNO, 0},
    };
    OnlineWithModule();
    mendra->Answer("CanLEDTune", 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->firmwareSupportsTuning = c.firmwareTunes;
        dlg->probePresent = c.probe;
        dlg->instrumentMode = c.mode;
        dlg->ledTuneState = c.state;
        dlg->ledTuneCount = c.count;
        // Starts away from 50, so that the check after an accepted start shows the module's tuning
        // being made due as well.
        dlg->addOnTuneState = 70;
        // A case without text expects no question. With ask at 0 a missing cuvette goes
        // unmentioned and the tuning starts, whereas with ask at 1 the same state brings the box
        // and a refusal.
        if (!c.box.empty()) {
            scripted.ExpectMessageBox(c.box, c.answer);
        }
        EXPECT_EQ(dlg->StartLedTuning(c.ask), c.result);
        // Checked within the loop, so that a box that never opened is reported under the case that
        // wanted it.
        scripted.Verify();
        if (c.result == 1) {
            EXPECT_EQ(dlg->ledTuneState, 50);
            EXPECT_EQ(dlg->ledTuneCount, -1);
            EXPECT_EQ(dlg->addOnTuneState, 50) << "the module's tuning follows";
        }
    }
    // Firmware without tuning marks it unsupported and never asks the module.
    dlg->firmwareSupportsTuning = 0;
    dlg->addOnTuneState = 70;
    // Here the analyser's tuning ends as 80 with a count of 0, not as due with -1, and the
    // module's state keeps its 70.
    dlg->ResetTuningStates(1, 1, 0);
    EXPECT_EQ(dlg->ledTuneState, 80);
    EXPECT_EQ(dlg->ledTuneCount, 0);
    EXPECT_EQ(dlg->addOnTuneState, 70);
}

TEST_F(CMainDlgAddOnTest, StepsOfTheModulesLightTuning) {
    // The module's answer decides the step: 100 is finished, 102 wants another line, 101 ends the
    // tuning without a result, and 7 serves as a failure. "Q" takes the analyser out of tuning and
    // is sent in each case but "go on". Where the window gives up itself, it also tells the module
    // with KFLTune(2,0,0,0,0).
    const struct {
        const char* name;
        int steps;
        int tune;
        int connected;
        std::string sent;
        int state;
        int count;
        bool aborted;
    } cases[] = {
        {"complete", 3, 100, 1, "Q", 60, 3, false},
        {"ended without result", 3, 101, 1, "Q", 70, 2, false},
        {"go on", 3, 102, 1, "", 50, 3, false},
        {"failed", 3, 7, 1, "Q", 70, 3, true},
        {"last step", 0, 102, 1, "Q", 70, 2, true},
        {"module gone", 3, 102, 0, "Q", 50, 2, true},
    };
    OnlineWithModule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glimmet->ClearCalls();
        glimmet->Answer("Connected", c.connected);
        glimmet->Answer("KFLTune", c.tune);
        dlg->addOnTuneState = 50;
        dlg->addOnTuneCount = 2;
        // The first argument is the number of steps left. With 0 even a 102 cannot go on, so the
        // tuning fails at 70 and the count stays at 2.
        EXPECT_EQ(dlg->StepAddOnTuning(c.steps, 512.0f, 850.7f, 21.5f), 1);
        EXPECT_EQ(Sent(), c.sent);
        // When the module is gone the state stays 50, so its tuning remains due instead of
        // counting as failed.
        EXPECT_EQ(dlg->addOnTuneState, c.state);
        EXPECT_EQ(dlg->addOnTuneCount, c.count);
        EXPECT_EQ(glimmet->Called("KFLTune(2,0,0,0,0)"), c.aborted);
    }
    glimmet->Answer("Connected", 1);
    glimmet->Answer("KFLTune", 102);
    // The count is handed to the module as the step number, the 5 in the call below.
    dlg->addOnTuneCount = 5;
    nimbrel->ClearCalls();
    dlg->StepAddOnTuning(3, 512.0f, 850.7f, 21.5f);
    EXPECT_TRUE(glimmet->Called("KFLTune(1,5,512,850.7,21.5)"))
        << ::testing::PrintToString(glimmet->Calls());
    // The module gets the exact 850.7, while the display and the stored reading get 850: the
    // fraction is cut off, as rounding would give 851.
    EXPECT_TRUE(nimbrel->Called("LEDTuning(850)"));
    EXPECT_EQ(dlg->measured.par, 850);
}

TEST_F(CMainDlgAddOnTest, TestResultsTheModuleHandsOverAreKeptInTheUsersLog) {
    OnlineWithModule();
    // A fixed wall time makes the header predictable to the second, so the log can be compared
    // byte by byte. The header puts the day before the month.
    clock.SetWallTime(platform::FromLocalDateTime({2026, 3, 14, 9, 26, 53}));
    dlg->OnGlimmetFluorLogEvent(0, "KFL=Ver\t1\t5\ta\t[12/03/04]\r\n");
    // This text has no line end, unlike the one before it. In the file both entries end with
    // exactly one, so the log adds it only where it is missing, and each event gets a time header
    // of its own.
    dlg->OnGlimmetFluorLogEvent(0, "KFL=Battery\t11.6000\t11.6000\t0");
    const std::string log = folder.File("KFL Log.txt");
    EXPECT_TRUE(
        testfiles::SameBytes("[14/03/2026 09:26:53]\r\nKFL=Ver\t1\t5\ta\t[12/03/04]\r\n"
                             "[14/03/2026 09:26:53]\r\nKFL=Battery\t11.6000\t11.6000\t0\r\n",
                             testfiles::ReadBytes(log)));

    // A log that cannot be written is reported, not dropped silently.
    mendra->AnswerText("GetSzUserDir", folder.File("missing-folder"));
    // The folder was never created, so the log file cannot be opened there. Only part of the box's
    // text is compared.
    scripted.ExpectMessageBox("Unable to save the KFL results to the log.", platform::IDOK,
                              platform::ScriptedHost::Match::Contains);
    // Called directly because its result matters here: 0 tells the caller that nothing was saved.
    EXPECT_EQ(dlg->AppendAddOnLog("KFL=Ver"), 0);
}

}  // namespace

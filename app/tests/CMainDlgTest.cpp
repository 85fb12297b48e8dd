/*
 * Exercises CMainDlg by calling its methods, menu commands and control events, then checking its
 * fields, its windows and the calls that reach the controls. The hosted controls are doubles: a
 * test sets their return values with Answer or AnswerText and finds their calls afterwards with
 * Called, Count or the shared journal. Answers and expected message boxes have to be in place
 * before the action, because the dialog uses them while the call is still running. Tests that loop
 * over cases build a new dialog for each case, verify the script and destroy the dialog before the
 * next one.
 */
#include <map>

#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"
#include "platform/testing/PumpUntil.h"

namespace {

constexpr const char* kLogoutQuestion = "This action will logout the current user.\r\nContinue?";
constexpr const char* kOfferConnect = "Facility is not available offline.\r\nConnect?";

class CMainDlgTest : public MainDlgFixture {};

// The recording control as it answers a stop request that the user confirms:
// it stops and fires RecordingStopped before it returns.
class ConfirmingRecording : public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // The base call comes first: it supplies the primed answer. The event is then fired from
    // inside the call, so the dialog handles RecordingStopped before it sees the result. Only mode
    // -1 answered with 1 fires it; the later call with mode -4 does not, so it cannot set off
    // another event.
    int StartRecording(int16_t iMode, int16_t iLightType) override {
        const int result = CRecordingDouble::StartRecording(iMode, iLightType);
        if (iMode == -1 && result == 1) {
            sink.RecordingStopped();
        }
        return result;
    }
};

TEST_F(CMainDlgTest, OpeningGivesEveryControlTheAppFolderAndLogsInAutomatically) {
    MakeDialog();
    dlg->OnInitDialog();

    // The element type is spelled out so that pointers to the different double classes convert to
    // their common base; a bare braced list would need them all to have one type.
    for (const CControlDouble* c : std::initializer_list<const CControlDouble*>{
             nimbrel, plotwick, mendra, vardle, diagnostics, brevik, zerova, recording, glimmet}) {
        EXPECT_TRUE(c->Called("SetSzAppPath(/home/orvane/)"));
    }
    EXPECT_EQ(dlg->awaitingFirstLogin, 1);
    EXPECT_TRUE(dlg->IsMaximised());
    // Hidden until the first login; the status strip shows at its start place.
    for (const CControlSite* site : std::initializer_list<const CControlSite*>{
             &dlg->nimbrelCtrl, &dlg->plotwickCtrl, &dlg->brevikCtrl, &dlg->zerovaCtrl,
             &dlg->recordingCtrl, &dlg->glimmetCtrl}) {
        EXPECT_FALSE(site->IsWindowVisible()) << site->GetDlgCtrlID();
    }
    EXPECT_TRUE(dlg->mendraCtrl.IsWindowVisible());
    EXPECT_TRUE(dlg->diagnosticsCtrl.IsWindowVisible());
    EXPECT_TRUE(dlg->vardleCtrl.IsWindowVisible());
    EXPECT_EQ(dlg->vardleCtrl.GetPlacement(), (CControlSite::Placement{0, 0, 10, 100}));
    // Automatic login first; the plain login when that is declined.
    EXPECT_TRUE(mendra->Called("DoUserLoginEx(/home/orvane/,1)"));
    EXPECT_TRUE(mendra->Called("DoUserLogin(/home/orvane/)"));
    EXPECT_EQ(dlg->port->comPort, 1);
    EXPECT_EQ(dlg->port->baudRate, 9600);
}

// No dialog script is set here, so nothing in the test closes the dialog: DoModal has to return by
// itself once the login is refused.
TEST_F(CMainDlgTest, ARefusedFirstLoginEndsTheDialogWithOk) {
    dlg = std::make_unique<CMainDlg>(loop, host, registry, strings);
    EXPECT_EQ(dlg->DoModal(), platform::IDOK);
    EXPECT_TRUE(scripted.Log().empty());
}

TEST_F(CMainDlgTest, EnterAndEscapeDoNotCloseTheDialogButExitDoes) {
    dlg = std::make_unique<CMainDlg>(loop, host, registry, strings);
    // Needed before DoModal: a login that fails would end the dialog, as in the test above, before
    // the keys arrive.
    RegisterLoggingInDoubles();
    // Starts as false, so the test also fails if the script never gets as far as the check.
    bool runningAfterKeys = false;
    scripted.ExpectDialog(IDD_MAIN_DIALOG, [&](platform::ScriptedHost::DialogScript& script) {
        // The check runs after both keys and before the close message, so it sees the effect of
        // the keys alone.
        script.Key(platform::VK_RETURN)
            .Key(platform::VK_ESCAPE)
            .Do([&](platform::Dialog& d) { runningAfterKeys = !d.HasEnded(); })
            .Do([](platform::Dialog& d) { d.PostMessage(platform::WM_CLOSE); })
            .WaitUntilClosed();
    });
    EXPECT_EQ(dlg->DoModal(), platform::IDOK);
    EXPECT_TRUE(runningAfterKeys);
}

TEST_F(CMainDlgTest, LoginWhileRecordingAsksLogoutThenStopsWithConfirmationThenDisconnects) {
    // Has to be registered before MakeDialog for the dialog to get this double. The factory gives
    // ownership away and keeps only a raw pointer in recording, which is valid no longer than the
    // control itself.
    registry.Register<_DRecording>([this](_DRecordingEvents& sink, const ControlContext&) {
        auto c = std::make_unique<ConfirmingRecording>(sink, &journal);
        recording = c.get();
        return c;
    });
    MakeDialog();
    mendra->Answer("UserLoggedIn", 1);
    recording->Answer("StartRecording", 1);
    OpenPortOnSim();
    // Makes the record timer active, so that Login finds a recording in progress; the test later
    // expects the timer to be stopped.
    dlg->recordTimer.SetType(2, 1);
    scripted.ExpectMessageBox(kLogoutQuestion, platform::MB_OKCANCEL, platform::IDOK);

    EXPECT_EQ(dlg->Login(0), 0);  // the user then declines the login dialog

    const int question = JournalIndex(std::string("Host.MessageBox(") + kLogoutQuestion + ")");
    const int ask = JournalIndex("Recording.StartRecording(-1,0)");
    const int stop = JournalIndex("Recording.StartRecording(-4,0)");
    const int disconnect = JournalIndex("Mendra.ToOff(0)");
    const int login = JournalIndex("Mendra.DoUserLoginEx(/home/orvane/,0)");
    // Only the first index needs a check against absence. The others must each be strictly greater
    // than the one before, so they cannot be negative either.
    ASSERT_GE(question, 0);
    EXPECT_LT(question, ask);
    EXPECT_LT(ask, stop);
    EXPECT_LT(stop, disconnect);
    EXPECT_LT(disconnect, login);
    EXPECT_FALSE(dlg->recordTimer.IsActive());
    EXPECT_FALSE(dlg->port->IsOpen());
    EXPECT_EQ(dlg->instrumentMode, -1);
    // The analyser was told to quit before the port closed (the close purges
    // what the analyser has not read yet, so the record is the proof).
    EXPECT_STREQ(dlg->port->commandBuffer, "Q");
}

TEST_F(CMainDlgTest, LoginStopsEarlyWhenTheUserKeepsTheCurrentUserOrTheRecording) {
    struct Case {
        const char* name;
        int logoutAnswer;
        // What the recording control returns to the stop request: 1 lets the logout go on, 0 means
        // that the recording continues.
        int stopAnswer;
    };
    const Case cases[] = {
        {"logout question cancelled", platform::IDCANCEL, 1},
        {"recording kept running", platform::IDOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal belongs to the fixture and outlives each dialog, so entries from the
        // previous case would otherwise remain.
        journal.clear();
        MakeDialog();
        mendra->Answer("UserLoggedIn", 1);
        recording->Answer("StartRecording", c.stopAnswer);
        OpenPortOnSim();
        dlg->recordTimer.SetType(3, 1);
        scripted.ExpectMessageBox(kLogoutQuestion, c.logoutAnswer);

        EXPECT_EQ(dlg->Login(0), 0);

        // A cancelled logout question must end Login before the recording is asked at all, so the
        // count is 0 there even though the primed answer is 1. With OK the control is asked once
        // and its 0 ends the login.
        EXPECT_EQ(recording->Count("StartRecording"), c.logoutAnswer == platform::IDOK ? 1 : 0);
        EXPECT_EQ(mendra->Count("ToOff"), 0);
        EXPECT_EQ(mendra->Count("DoUserLoginEx"), 0);
        EXPECT_TRUE(dlg->port->IsOpen());
        EXPECT_TRUE(dlg->recordTimer.IsActive());
        scripted.Verify();
        dlg.reset();
    }
}

TEST_F(CMainDlgTest, SuccessfulFirstLoginAppliesTheUserAndConnects) {
    MakeDialog();
    AnswerSuccessfulLogin();
    // Differs from the port 1 that the opening test finds, so the later check proves that the
    // user's own setting reached the port.
    mendra->Answer("GetIComPort", 3);
    mendra->AnswerText("GetSzUserName", "Ann");
    mendra->AnswerText("GetSzUserDir", "/home/orvane/Ann/");
    mendra->AnswerText("GetSzUserEmail", "ann@example.org");
    mendra->AnswerText("GetSzSetFileName", "/home/orvane/Ann/Ann.set");
    mendra->Answer("GetISetIndex", 2);
    mendra->Answer("GetISetID", 77);
    // One answer serves every parameter read, which is why PelnoParameters is expected with five
    // fours.
    mendra->Answer("GetParameterValue", 4);

    EXPECT_EQ(dlg->Login(1), 1);

    EXPECT_EQ(dlg->awaitingFirstLogin, 0);
    EXPECT_EQ(dlg->port->comPort, 3);
    EXPECT_TRUE(vardle->Called("DisplayUserName(Ann)"));
    EXPECT_TRUE(vardle->Called("SetUserDetails(/home/orvane/Ann/,Ann,ann@example.org)"));
    EXPECT_TRUE(plotwick->Called("LoadSetGraphPref(/home/orvane/Ann/Ann.set,2,77,0)"));
    EXPECT_TRUE(brevik->Called("SetSzUserDir(/home/orvane/Ann/)"));
    EXPECT_TRUE(brevik->Called("SetFileInfo(/home/orvane/Ann/Ann.set,2,77)"));
    EXPECT_TRUE(recording->Called("SetSzUserDir(/home/orvane/Ann/)"));
    EXPECT_TRUE(diagnostics->Called("SetSzUserDir(/home/orvane/Ann/)"));
    EXPECT_TRUE(recording->Called("PelnoSCEC(0,1)"));
    EXPECT_TRUE(recording->Called("PelnoParameters(4,4,4,4,4)"));
    EXPECT_TRUE(brevik->Called("ProbeMode(-1)"));
    EXPECT_EQ(dlg->FocusedControl(), IDC_NIMBREL);
    // The connection is attempted: the port that does not exist is reported.
    EXPECT_EQ(dlg->connecting, 1);
    EXPECT_TRUE(vardle->Called("StatusMode(0)"));
}

// The status control's view of the PC's power: one value per property.
class BatteryVardle : public CVardleDouble {
public:
    using CVardleDouble::CVardleDouble;
    // The base call is made for its record only and its result is dropped. An index missing from
    // the map returns the caller's own error value, which is how a case simulates a property that
    // cannot be read.
    float GetPCBatteryProperties(int16_t iIDX, float fErrVal) override {
        CVardleDouble::GetPCBatteryProperties(iIDX, fErrVal);
        auto it = properties.find(iIDX);
        return it == properties.end() ? fErrVal : it->second;
    }
    std::map<int, float> properties;
};

TEST_F(CMainDlgTest, PcBatteryDecidesWhetherTheLoginConnects) {
    struct Case {
        const char* name;
        std::map<int, float> properties;  // index -> value; missing: error value
        bool refused;
        // Index of the property that could not be read, or -1. The fourth case leaves out index 6
        // and expects 6. The last case leaves out even more but expects -1, so an unknown power
        // status must not be reported as a read error.
        int error;
        // Twice property 6 where the battery state is accepted: 40 gives 80 and 1 gives 2. It is 1
        // where the login is refused or the power status is unknown.
        unsigned pressInterval;
    };
    const Case cases[] = {
        {"critical and not charging", {{0, 1}, {1, 0}, {4, 4}, {2, 5}, {6, 1}}, true, -1, 1},
        {"critical but charging", {{0, 1}, {1, 1}, {4, 4}, {2, 5}, {6, 40}}, false, -1, 80},
        {"no battery, no percentage", {{0, 1}, {1, 0}, {4, 128}, {2, -1}, {6, 1}}, false, -1, 2},
        {"a property cannot be read", {{0, 1}, {1, 0}, {4, 2}, {2, 50}}, true, 6, 1},
        {"power status unknown", {{0, 0.5f}}, false, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatteryVardle* battery = nullptr;
        // Registered again in each round because the lambda writes to that round's own battery
        // pointer.
        registry.Register<_DVardle>([&](_DVardleEvents& sink, const ControlContext&) {
            auto v = std::make_unique<BatteryVardle>(sink, &journal);
            battery = v.get();
            return v;
        });
        MakeDialog();
        battery->properties = c.properties;
        // The user's login succeeds in every case, so a result of 0 can come only from the battery
        // check.
        mendra->Answer("DoUserLoginEx", 1);
        if (c.refused) {
            scripted.ExpectMessageBox("Cannot Connect\r\nPC Battery Status too bad to continue.",
                                      platform::MB_OK, platform::IDOK);
        }

        EXPECT_EQ(dlg->Login(1), c.refused ? 0 : 1);
        EXPECT_EQ(dlg->pcBatteryError, c.error);
        EXPECT_EQ(dlg->pressInterval, c.pressInterval);
        scripted.Verify();
        dlg.reset();
    }
}

TEST_F(CMainDlgTest, SoilChamberProbeSwitchesTheModeOnAtLogin) {
    MakeDialog();
    AnswerSuccessfulLogin();
    // A probe mode of 5 turns the soil chamber mode on during login: brevik takes the place and
    // the focus that plotwick and nimbrel have otherwise. Switching the mode off below must
    // reverse the swap and send probe mode -1.
    mendra->Answer("PelnoProbeMode", 5);

    dlg->Login(1);

    EXPECT_EQ(dlg->soilChamberMode, 1);
    EXPECT_TRUE(brevik->Called("ProbeMode(5)"));
    EXPECT_TRUE(plotwick->Called("LEDTuning(103,0,0,0,0,0,0,0,0)"));
    EXPECT_TRUE(dlg->brevikCtrl.IsWindowVisible());
    EXPECT_FALSE(dlg->plotwickCtrl.IsWindowVisible());
    EXPECT_EQ(dlg->FocusedControl(), IDC_BREVIK);

    dlg->SetSoilChamberMode(0);
    EXPECT_EQ(dlg->soilChamberMode, 0);
    EXPECT_TRUE(brevik->Called("ProbeMode(-1)"));
    EXPECT_FALSE(dlg->brevikCtrl.IsWindowVisible());
    EXPECT_TRUE(dlg->plotwickCtrl.IsWindowVisible());
    EXPECT_EQ(dlg->FocusedControl(), IDC_NIMBREL);
}

TEST_F(CMainDlgTest, OfferConnectLogsInOnlyOnYes) {
    const struct {
        int answer;
        int logins;
    } cases[] = {{platform::IDYES, 1}, {platform::IDNO, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        MakeDialog();
        scripted.ExpectMessageBox(kOfferConnect, platform::MB_YESNO, c.answer);
        dlg->OfferConnect();
        // MakeDialog alone starts no login, so the count shows just what OfferConnect did.
        EXPECT_EQ(mendra->Count("DoUserLoginEx"), c.logins);
        scripted.Verify();
        dlg.reset();
    }
}

TEST_F(CMainDlgTest, ZeroCommandNeedsTheAnalyserOnlineAndTimeSinceTheLastZero) {
    struct Case {
        const char* name;
        int online;
        // 13 is refused and 14 is accepted, which pins the limit from both sides. The offline case
        // uses 20, well past it, so its box can come only from being offline.
        int countSinceZero;
        const char* box;  // nullptr: none
        bool zeroSent;
    };
    const Case cases[] = {
        {"offline offers to connect", 0, 20, kOfferConnect, false},
        {"too soon after a zero", 1, 13,
         "Less than 20 seconds since last Zero\\DiffBal.\r\nPlease Wait", false},
        {"zero sent", 1, 14, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDialog();
        OpenPortOnSim();
        dlg->online = c.online;
        dlg->connecting = 0;
        recording->Answer("GetCountSinceZDB", c.countSinceZero);
        if (c.box) {
            // The offline box is a yes/no question, and No keeps it from starting a login; the
            // waiting notice only needs OK.
            scripted.ExpectMessageBox(c.box, c.online ? platform::IDOK : platform::IDNO);
        }
        dlg->OnCommand(ID_UTILITIES_ZERO);
        if (c.zeroSent) {
            EXPECT_TRUE(sim->WaitForReceived("Z", platform::kRealTimeBoundMs));
        } else {
            // Proves that no zero command went out without waiting for a timeout. The port keeps
            // the order of bytes, so a Z sent earlier would arrive ahead of this W and the
            // received text would not be exactly "W".
            EXPECT_EQ(dlg->SendCommand("W"), 1);
            EXPECT_TRUE(sim->WaitForReceived("W", platform::kRealTimeBoundMs));
            EXPECT_EQ(sim->Received(), "W");
        }
        scripted.Verify();
        dlg.reset();
    }
}

TEST_F(CMainDlgTest, ExitDuringCalibrationAsksAndNoKeepsTheDialogConnected) {
    struct Case {
        int answer;
        bool ended;
    };
    for (const Case c : {Case{platform::IDNO, false}, Case{platform::IDYES, true}}) {
        SCOPED_TRACE(c.answer);
        MakeDialog();
        OpenPortOnSim();
        dlg->online = 1;
        // Puts the dialog in a setup operation, which makes Exit ask first. No must leave the port
        // open and online at 1; Yes disconnects, with one ToOff call.
        dlg->setupOperation = 11;
        scripted.ExpectMessageBox("Quit System Setup?", platform::MB_YESNO, c.answer);

        dlg->OnCommand(ID_FILE_EXIT);

        EXPECT_EQ(dlg->port->IsOpen(), !c.ended);
        EXPECT_EQ(dlg->online, c.ended ? 0 : 1);
        EXPECT_EQ(mendra->Count("ToOff"), c.ended ? 1 : 0);
        scripted.Verify();
        dlg.reset();
    }
}

TEST_F(CMainDlgTest, EventsReachTheirHandlersThroughTheSinks) {
    MakeDialog();
    vardle->Answer("GetPreferredHeight", 40);
    dlg->OnSize(SIZE_RESTORED, 800, 700);
    dlg->awaitingFirstLogin = 0;
    dlg->addOnType = 1;
    // Primed after OnSize, so the height of 31 can enter the layout only through the event fired
    // next.
    glimmet->Answer("GetHeight", 31);

    // The module panel changed its size: the window is laid out again.
    glimmet->sink.OnMaxMin(31);
    // The window is 700 high: 700 - 40 for the status strip - 31 for the panel leaves 629. The
    // panel therefore starts at 629 + 40 = 669 and ends exactly at 700.
    EXPECT_EQ(dlg->glimmetCtrl.GetPlacement(), (CControlSite::Placement{0, 0 + 629 + 40, 800, 31}));

    // The graph asks for the add-on's variables while no module is connected.
    int16_t varIdx = 13;
    int16_t max = 0, min = 0, defMax = 0, defMin = 0;
    std::string shortName, longName, units;
    plotwick->sink.GetPluginGraphParams(1, varIdx, max, min, defMax, defMin, shortName, longName,
                                        units);
    // varIdx is passed by reference and serves as input and output: 13 goes in and the handler
    // replaces it with 1000.
    EXPECT_EQ(varIdx, 1000);

    // A work-mode request always gets a result written.
    int32_t result = 77;
    std::string message;
    glimmet->sink.RequestEnterWorkMode(2, 1, 100, 100, result, message);
    // The start value of 77 shows that the 0 was really written by the handler and was not simply
    // left there.
    EXPECT_EQ(result, 0);
}

}  // namespace

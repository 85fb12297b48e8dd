#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/model/CRecordFileReader.h"
#include "app/tests/MainDlgFixture.h"
#include "app/tests/SimExchange.h"
#include "controls/soil/CBrevikCtrl.h"
#include "controls/soil/CMeasurementResultsDlg.h"
#include "link/CLineDispatcher.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/TestFiles.h"
#include "resources/dialogs/OrvaneMenus.h"
#include "tools/analyser-sim/SimLines.h"

namespace {

namespace menus = res::menus;

// The main window with its menu bar and the controls as doubles.
class CMainDlgSoilTest : public MainDlgFixture {
protected:
    CMainDlg& MakeWindow() {
        MakeDialog();
        dlg->appFolder = folder.Path() + "/";
        EXPECT_TRUE(dlg->Create());
        dlg->awaitingFirstLogin = 0;
        scripted.Attach(loop);
        return *dlg;
    }
    // Connected to a simulated analyser with the soil chamber as its probe;
    // its lines come at their rate, or one by one as Interval lets them.
    void ConnectedToTheSoilChamber(int lineIntervalMs = 20, bool onDemand = false) {
        AnalyserConfig config;
        config.sendMeasurements = false;
        config.soilChamber = true;
        config.lineIntervalMs = lineIntervalMs;
        config.cycleOnDemand = onDemand;
        sim = std::make_unique<CAnalyserSim>(config);
        ASSERT_TRUE(sim->Start());
        setenv("ORVANE_COM1", sim->DevicePath().c_str(), 1);
        dlg->port->comPort = 1;
        // The analyser's batteries are good enough to go on.
        vardle->Answer("GetBatteryStatus", 1);
        ASSERT_EQ(dlg->OpenPort(), 1);
        dlg->connecting = 0;
        dlg->online = 1;
        dlg->clockChecked = 1;
        dlg->rateConfirmed = 1;
        dlg->brevikCtrl.SetPelnoConnected(1);
        dlg->SetSoilChamberMode(1);
    }
    bool Enabled(uint32_t id) { return dlg->GetMenu()->IsCommandEnabled(id); }
    // The analyser received these requests, in this order, among others.
    ::testing::AssertionResult Requested(const std::vector<std::string>& wanted) {
        const std::vector<std::string> got = sim->Commands();
        auto at = got.begin();
        for (const std::string& w : wanted) {
            at = std::find(at, got.end(), w);
            if (at == got.end()) {
                std::string all;
                for (const std::string& g : got) {
                    all += "[" + g + "]";
                }
                return ::testing::AssertionFailure() << "no " << w << " in order among " << all;
            }
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    bool Pump(const std::function<bool()>& pred, int64_t timeoutMs = platform::kRealTimeBoundMs) {
        return platform::PumpUntil(loop, pred, timeoutMs, 20);
    }
    // With the analyser's cycle on demand: its next line, handled with every
    // exchange it begins, until pred holds (at most `most` lines).
    ::testing::AssertionResult LinesUntil(const std::function<bool()>& pred, int most = 100) {
        for (int i = 0; i < most && !pred(); ++i) {
            sim->AllowIntervals(1);
            if (!sim->WaitUntilIntervalsPlayed(platform::kRealTimeBoundMs)) {
                return ::testing::AssertionFailure() << "the analyser sent no line";
            }
            simexchange::Settle(loop, *dlg, *sim);
            if (HasFatalFailure()) {
                return ::testing::AssertionFailure() << "the exchange did not end";
            }
        }
        if (!pred()) {
            return ::testing::AssertionFailure() << "not within " << most << " lines";
        }
        return ::testing::AssertionSuccess();
    }

    testfiles::ScratchFolder folder;
};

TEST_F(CMainDlgSoilTest, TheAlarmLineIsQueuedBehindAnAAndAZeroIsSentInTheSoilChamberModeOnly) {
    MakeWindow();
    OpenPortOnSim();
    dlg->soilChamberMode = 0;
    brevik->sink.AlarmLine(1);
    brevik->sink.ForceZero();
    EXPECT_TRUE(dlg->queuedCommand.empty());

    dlg->soilChamberMode = 1;
    brevik->sink.AlarmLine(2);
    EXPECT_EQ(dlg->queuedCommand, "2");
    ASSERT_TRUE(sim->WaitForReceived("A", 2000));
    brevik->sink.ForceZero();
    ASSERT_TRUE(sim->WaitForReceived("AZ", 2000));
    EXPECT_EQ(sim->Received(), "AZ");
}

// A value asked for while an "A" still waits for its A line follows with the
// next "A" once that line came; an A line that does not come within the time
// the link lets the analyser be silent is taken as lost.
TEST_F(CMainDlgSoilTest, AnAlarmValueWaitsForTheALineOfTheOneBefore) {
    MakeWindow();
    OpenPortOnSim();
    MarkOnline();
    dlg->soilChamberMode = 1;
    const std::string aLine = sim::FrameLine('A', "");
    auto answer = [&] {
        dlg->ReceiveChunk(aLine.data(), aLine.size());
        return SentSoFar();
    };

    brevik->sink.AlarmLine(1);
    EXPECT_EQ(SentSoFar(), "A");
    clock.Advance(CLineDispatcher::kNoDataMs - 1);
    brevik->sink.AlarmLine(2);
    EXPECT_EQ(SentSoFar(), "");
    EXPECT_EQ(answer(), "1A");
    EXPECT_EQ(answer(), "2");

    // The A line for "2" never comes.
    brevik->sink.AlarmLine(2);
    EXPECT_EQ(SentSoFar(), "A");
    clock.Advance(CLineDispatcher::kNoDataMs);
    brevik->sink.AlarmLine(1);
    EXPECT_EQ(SentSoFar(), "A");
    EXPECT_EQ(answer(), "1");
    EXPECT_EQ(answer(), "");

    // A lost connection forgets what waited for it.
    brevik->sink.AlarmLine(1);
    brevik->sink.AlarmLine(2);
    dlg->ResetSessionState(1);
    EXPECT_TRUE(dlg->queuedCommand.empty());
    EXPECT_TRUE(dlg->heldAlarmLines.empty());
}

TEST_F(CMainDlgSoilTest, TheSoilChamberAsksForNoLedTuning) {
    MakeWindow();
    OpenPortOnSim();
    MarkOnline();
    dlg->firmwareSupportsTuning = 1;
    dlg->probePresent = -1;
    dlg->SetSoilChamberMode(1);
    sim->ClearReceived();
    dlg->SendNextRequest();
    // Neither a tuning started nor its refusal shown.
    EXPECT_TRUE(dlg->queuedCommand.empty());
    for (const std::string& call : plotwick->Calls()) {
        EXPECT_NE(call.rfind("LEDTuning(102,", 0), 0u) << call;
    }
}

// The person who holds a simulated chamber is told too.
TEST_F(CMainDlgSoilTest, ARunningCycleGreysExportAndTheDiagnosticsReport) {
    MakeWindow();
    std::vector<int> told;
    dlg->soilCycleWatcher = [&told](int running) { told.push_back(running); };
    dlg->SetSoilChamberMode(1);
    ASSERT_TRUE(Enabled(menus::ID_FILE_EXPORT));
    ASSERT_TRUE(Enabled(menus::ID_FILE_DIAGNOSTICS_REPORT));
    brevik->sink.GkqCycle(1);
    EXPECT_FALSE(Enabled(menus::ID_FILE_EXPORT));
    EXPECT_FALSE(Enabled(menus::ID_FILE_DIAGNOSTICS_REPORT));
    brevik->sink.GkqCycle(0);
    EXPECT_TRUE(Enabled(menus::ID_FILE_EXPORT));
    EXPECT_TRUE(Enabled(menus::ID_FILE_DIAGNOSTICS_REPORT));
    EXPECT_EQ(told, std::vector<int>({1, 0}));
}

TEST_F(CMainDlgSoilTest, TheTreatmentEditorOfTheRecordingControlAnswersTheChamber) {
    MakeWindow();
    mendra->AnswerText("GetSzUserDir", "/home/orvane/Ann/");
    recording->AnswerText("GetSzEditorTrtFile", "/home/orvane/Ann/Plots.trt");
    recording->Answer("GetIEditorTrtFileIDX", 2);
    recording->Answer("GetIEditorTrtFileID", 417);
    struct Case {
        int editorResult;
        bool told;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.editorResult);
        recording->Answer("DoTreatmentEditor", c.editorResult);
        journal.clear();
        brevik->sink.RequestTreatmentEditor("/home/orvane/Ann/Old.trt", 1, 99);
        EXPECT_EQ(JournalOf("Recording.SetSzUserDir"),
                  std::vector<std::string>{"Recording.SetSzUserDir(/home/orvane/Ann/)"});
        EXPECT_TRUE(recording->Called("DoTreatmentEditor(/home/orvane/Ann/Old.trt,1,99)"));
        EXPECT_EQ(JournalOf("Brevik.NewTrtInfo"),
                  c.told ? std::vector<std::string>{"Brevik.NewTrtInfo(/home/orvane/Ann/"
                                                    "Plots.trt,2,417)"}
                         : std::vector<std::string>{});
    }
}

// The real soil chamber control on the simulated analyser: a whole cycle
// through the main window, the analyser's alarm line and its zero.
class CMainDlgSoilCycleTest : public CMainDlgSoilTest {
protected:
    CMainDlgSoilCycleTest() {
        registry.Register<_DBrevik>([this](_DBrevikEvents& sink, const ControlContext& context) {
            auto c = std::make_unique<CBrevikCtrl>(
                sink, CBrevikCtrl::Services{*context.ui, nullptr, context.id});
            c->MoveWindow(0, 0, 800, 480);
            chamber = c.get();
            return c;
        });
    }

    CBrevikCtrl* chamber = nullptr;
};

TEST_F(CMainDlgSoilCycleTest, StartReadyAndTheResultsWithTheAnalyser) {
    MakeWindow();
    // Line by line: the chamber samples what the analyser measured after it
    // took the alarm line's "2", not lines a busy program read late.
    ConnectedToTheSoilChamber(20, true);
    // As on orvane --simulate: the chamber's person lifts it at the end.
    dlg->soilCycleWatcher = [this](int running) {
        if (running == 0) {
            sim->SoilCycleEnded();
        }
    };
    ASSERT_NE(chamber, nullptr);
    sim->SetSendMeasurements(true);
    ASSERT_TRUE(LinesUntil([&] { return chamber->GetInstrumentMode() == 40; }));

    ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_START));
    EXPECT_FALSE(Enabled(menus::ID_FILE_EXPORT));
    // The analyser raised its alarm line: an "A", then the queued "1".
    ASSERT_TRUE(LinesUntil([&] { return Requested({"A", "1"}); }));

    // The flush is over: the alarm line goes down, and Ready waits for the
    // next data line after the analyser's A line.
    ASSERT_TRUE(LinesUntil([&] {
        return Requested({"A", "1", "A", "2"}) && chamber->GetInstrumentMode() == 40 &&
               chamber->IsWaitingForReady();
    }));
    EXPECT_TRUE(sim->IsSoilChamberOnSoil());

    double sr = 0;
    scripted.ExpectDialog(CMeasurementResultsDlg::IDD,
                          [&](platform::ScriptedHost::DialogScript& s) {
                              s.Do([&](platform::Dialog&) {
                                   sr = chamber->GetResult().sr;
                               }).Click(CMeasurementResultsDlg::IDC_CANCEL);
                          });
    ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_READY));
    ASSERT_TRUE(LinesUntil([&] { return !chamber->IsCycleRunning(); }, 1000))
        << chamber->GetStatusText();
    scripted.Verify();
    // The simulated soil breathes: CO2 rises by about 1 ppm/s.
    EXPECT_GT(sr, 0.5);
    EXPECT_LT(sr, 2.0);
    EXPECT_TRUE(Enabled(menus::ID_FILE_EXPORT));
    EXPECT_EQ(chamber->GetStatusText(), "Remove from soil. Press \"Start\" to begin.");
    EXPECT_FALSE(sim->IsSoilChamberOnSoil());
}

TEST_F(CMainDlgSoilCycleTest, QuitInTheFlushLowersTheAlarmOnceAndAZeroRunsItsLines) {
    MakeWindow();
    // The analyser's lines one by one: the person quits inside the flush's
    // 16 lines, and the zero's wait is seen, however the threads run.
    ConnectedToTheSoilChamber(20, true);
    sim->SetSendMeasurements(true);
    ASSERT_TRUE(LinesUntil([&] { return chamber->GetInstrumentMode() == 40; }));
    chamber->DoCommand(CBrevikCtrl::IDC_START);
    // The analyser's A line is a mode of its own for a moment: the cycle's
    // buttons wait for data mode.
    ASSERT_TRUE(LinesUntil([&] {
        return Requested({"A", "1"}) && chamber->GetInstrumentMode() == 40 && chamber->IsFlushing();
    }));
    scripted.ExpectMessageBox("End current Closed System measurement?", platform::IDYES);
    ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_QUIT));
    ASSERT_TRUE(LinesUntil([&] { return Requested({"A", "1", "A", "2"}); }));
    const size_t requests = sim->Commands().size();
    // Twenty more lines: nothing more is asked of the analyser.
    const int lines = chamber->GetPointIndex();
    ASSERT_TRUE(LinesUntil([&] { return chamber->GetPointIndex() > lines + 20; }));
    EXPECT_EQ(sim->Commands().size(), requests);

    // A zero: the analyser answers with its Z lines, the chamber waits, and
    // data mode comes back.
    dlg->OnBrevikForceZero();
    ASSERT_TRUE(LinesUntil([&] { return chamber->GetInstrumentMode() == 5; }));
    EXPECT_EQ(chamber->GetStatusText(), "Please Wait...");
    ASSERT_TRUE(LinesUntil([&] { return chamber->GetInstrumentMode() == 40; }));
    EXPECT_EQ(chamber->GetStatusText(), "Remove from soil. Press \"Start\" to begin.");
}

// A program behind the analyser takes the measurements that were already on
// their way before the A line that answers Start's "A": the flush can end on
// them, and its "2" must wait for that A line rather than take the place of
// the "1", which the analyser would then never get.
TEST_F(CMainDlgSoilCycleTest, AFlushThatEndsBeforeTheALineStillRaisesTheAlarmLineFirst) {
    MakeWindow();
    ConnectedToTheSoilChamber();
    ASSERT_NE(chamber, nullptr);
    const std::string measurement = sim::FrameLine('M', sim::MeasurementBody({}));
    const std::string aLine = sim::FrameLine('A', "");
    auto receive = [&](const std::string& line) { dlg->ReceiveChunk(line.data(), line.size()); };
    receive(measurement);
    ASSERT_EQ(chamber->GetInstrumentMode(), 40);
    SentSoFar();

    ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_START));
    EXPECT_EQ(SentSoFar(), "A");
    // The flush's lines, all measured before the analyser took the "A".
    for (int n = 0; n < 16; ++n) {
        receive(measurement);
    }
    ASSERT_TRUE(chamber->IsWaitingForReady());
    EXPECT_EQ(SentSoFar(), "");

    // Each A line takes its own value, in the order the chamber asked.
    receive(aLine);
    EXPECT_EQ(SentSoFar(), "1A");
    receive(aLine);
    EXPECT_EQ(SentSoFar(), "2");
    receive(measurement);
    receive(aLine);
    EXPECT_EQ(SentSoFar(), "");
    EXPECT_TRUE(dlg->queuedCommand.empty());
}

// A program behind the analyser (a loaded PC) takes the flush's lines, sent
// before the analyser had the "A", more than the link's silence after it:
// the A line is still to come, and the "1" waits for it rather than being
// taken as lost behind the flush's "2".
TEST_F(CMainDlgSoilCycleTest, AProgramBehindTheAnalyserRaisesTheAlarmLineBeforeLoweringIt) {
    MakeWindow();
    ConnectedToTheSoilChamber();
    ASSERT_NE(chamber, nullptr);
    const std::string body = sim::MeasurementBody({});
    sim->SendLine('M', body);
    ASSERT_TRUE(Pump([&] { return chamber->GetInstrumentMode() == 40; }));
    // The flush's lines wait at the port before the program takes the first.
    const uint64_t before = dlg->port->BytesArrived();
    for (int n = 0; n < 16; ++n) {
        sim->SendLine('M', body);
    }
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::kRealTimeBoundMs);
    while (dlg->port->BytesArrived() < before + 16 * 80 && std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
    }
    ASSERT_EQ(dlg->port->BytesArrived(), before + 16 * 80);
    ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_START));
    // The PC is held up for longer than the link lets the analyser be
    // silent before it takes the flush's lines (the link's watchdog, which
    // each line restarts, is left out of this).
    dlg->StopTimer(kNoDataTimer);
    clock.Advance(CLineDispatcher::kNoDataMs + 1000);
    ASSERT_TRUE(Pump([&] { return chamber->IsWaitingForReady(); }));
    ASSERT_TRUE(Pump([&] {
        return Requested({"A", "1", "A", "2"});
    })) << ::testing::PrintToString(sim->Commands());
}

// Start pressed while the new parameters go to the analyser: the "A" waits
// until the transfer is over and the analyser has taken its last line, as
// an "A" after an "S" or "B" would stand where the analyser wants the
// parameter or block line.
TEST_F(CMainDlgSoilCycleTest, AnAlarmLineAskedForInAParameterTransferWaitsForItsEnd) {
    MakeWindow();
    ConnectedToTheSoilChamber();
    ASSERT_NE(chamber, nullptr);
    const std::string measurement = sim::FrameLine('M', sim::MeasurementBody({}));
    const std::string sLine = sim::FrameLine('S', "");
    const std::string bLine = sim::FrameLine('B', "");
    const std::string aLine = sim::FrameLine('A', "");
    auto receive = [&](const std::string& line) {
        dlg->ReceiveChunk(line.data(), line.size());
        return SentSoFar();
    };
    receive(measurement);
    ASSERT_EQ(chamber->GetInstrumentMode(), 40);

    dlg->transferOn = 1;
    dlg->transferStep = 2;
    EXPECT_EQ(receive(measurement), "S");
    // Pressed after the "S", before its S line came.
    ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_START));
    EXPECT_EQ(SentSoFar(), "");
    std::string sent;
    for (int line = 0; line < 40 && dlg->transferOn == 1; ++line) {
        sent += receive(line % 2 == 0 ? sLine : measurement);
    }
    ASSERT_EQ(dlg->transferOn, 0);
    EXPECT_EQ(sent.find('A'), std::string::npos) << sent;
    ASSERT_EQ(sent.back(), 'B');
    // Data lines the analyser sent before it took the "B" ask for nothing.
    EXPECT_EQ(receive(measurement), "");
    EXPECT_EQ(receive(bLine), "0");
    EXPECT_EQ(receive(measurement), "A");
    EXPECT_EQ(receive(aLine), "1");
    EXPECT_TRUE(dlg->heldAlarmLines.empty());
    EXPECT_TRUE(chamber->IsFlushing());
}

// Two recorded measurements go into a new closed-system file, which the
// data-file reader loads back as one session with both records.
TEST_F(CMainDlgSoilCycleTest, RecordedMeasurementsLoadBackAsAClosedSystemFile) {
    MakeWindow();
    ConnectedToTheSoilChamber(20, true);
    ASSERT_NE(chamber, nullptr);
    sim->SetSendMeasurements(true);
    ASSERT_TRUE(LinesUntil([&] { return chamber->GetInstrumentMode() == 40; }));
    const std::string path = folder.File("field.csc");
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_START));
        ASSERT_TRUE(LinesUntil([&] {
            const CBrevikButton* ready = chamber->GetButton(CBrevikCtrl::IDC_READY);
            return chamber->IsWaitingForReady() && chamber->GetInstrumentMode() == 40 && ready &&
                   ready->IsWindowEnabled();
        }));
        scripted.ExpectDialog(CMeasurementResultsDlg::IDD,
                              [](auto& s) { s.Click(CMeasurementResultsDlg::IDC_RECORD); });
        if (k == 0) {
            scripted.ExpectFileDialog(folder.File("field"));
            scripted.ExpectMessageBox("Create\r\n\"" + path + "\" ?", platform::IDYES);
        }
        ASSERT_TRUE(chamber->DoCommand(CBrevikCtrl::IDC_READY));
        ASSERT_TRUE(LinesUntil([&] { return !chamber->IsCycleRunning(); }, 1000))
            << chamber->GetStatusText();
        scripted.Verify();
    }
    CRecordFileReader reader(scripted);
    ASSERT_EQ(reader.Open(path, 11000), 1);
    ASSERT_EQ(reader.Load(nullptr, 0), 1)
        << reader.GetStatusCode() << " at line " << reader.GetLineCount();
    ASSERT_EQ(reader.GetSessionCount(), 1);
    EXPECT_EQ(reader.GetSession(0, 0, 0).GetRecordCount(), 2);
    EXPECT_EQ(reader.GetTotalRecordCount(), 2);
}

}  // namespace

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/OrvaneMenus.h"
#include "tools/analyser-sim/SimLines.h"

namespace {

namespace menus = res::menus;

constexpr const char* kZeroWait = "Less than 20 seconds since last Zero\\DiffBal.\r\nPlease Wait";

// The main window with its menus and the controls as doubles, online on a
// quiet simulated analyser in data mode, with block 5 as the analyser gave it.
class CMainDlgCalibrationTest : public MainDlgFixture {
protected:
    void SetUp() override {
        MakeDialog();
        dlg->appFolder = folder.Path() + "/";
        ASSERT_TRUE(dlg->Create());
        OpenPortOnSim();
        MarkOnline();
        dlg->block5 = {0, 0, 2000, 75, 100, 10, 1500, 20.0f};
        dlg->block8.firmwareVersion = 1.81f;
        recording->Answer("GetCountSinceZDB", 14);
    }
    void TearDown() override { dlg->ClosePort(); }

    // The analyser's commands since the last look: up to a mark of our own,
    // which proves that nothing else is on its way.
    std::vector<std::string> Sent() {
        dlg->SendCommand("~");
        EXPECT_TRUE(sim->WaitForReceived("~", 2000));
        std::vector<std::string> commands = sim->Commands();
        sim->ClearReceived();
        if (!commands.empty() && commands.back() == "~") {
            commands.pop_back();
        }
        return commands;
    }
    bool Enabled(uint32_t id) { return dlg->GetMenu()->IsCommandEnabled(id); }
    // The analyser sends one line, and the program has taken it: another
    // line but a measurement is followed by one, which shows it was taken
    // (or dropped).
    void AnalyserSends(char letter, const std::string& body) {
        const int before = vardle->Count("PelnoStatus");
        sim->SendLine(letter, body);
        if (letter != 'M') {
            sim->SendLine('M', sim::MeasurementBody({}));
        }
        ASSERT_TRUE(platform::PumpUntil(loop, [&] {
            return vardle->Count("PelnoStatus") > before;
        })) << "the analyser's line was not taken";
    }

    testfiles::ScratchFolder folder;
};

using Commands = std::vector<std::string>;

// Each event of the calibration control sends its command; the starts enter
// their setup operation, grey the other menus and show the control.
TEST_F(CMainDlgCalibrationTest, EachEventSendsItsCommand) {
    struct Case {
        const char* name;
        std::function<void(_DZerovaEvents&)> fire;
        Commands sent;
        int operation;
        const char* stored;
        uint32_t stop;  // the running function's Stop, enabled; 0: no operation
    };
    const Case cases[] = {
        {"calibration",
         [](_DZerovaEvents& e) { e.SetBLine5("5,0,0,2000,75,100,10,1500,20.00\r"); },
         {"S"},
         11,
         "5,0,0,2000,75,100,10,1500,20.00\r",
         menus::ID_CALIBRATION_STOP},
        {"check",
         [](_DZerovaEvents& e) { e.StartCalibCheck(); },
         {"G"},
         27,
         "",
         menus::ID_CALIBRATION_CHECK_STOP},
        {"reset",
         [](_DZerovaEvents& e) { e.StartCalibReset(); },
         {"C"},
         12,
         "",
         menus::ID_CALIBRATION_RESET_STOP},
        {"stored diff bal",
         [](_DZerovaEvents& e) { e.StartStoredDiffBal(); },
         {"X"},
         51,
         "",
         menus::ID_STORED_DIFFBAL_STOP},
        {"midpoint",
         [](_DZerovaEvents& e) { e.StartMidpoint(); },
         {"S"},
         13,
         "5,0,0,2000,75,100,10,9999,0\r",
         menus::ID_MIDPOINT_STOP},
        {"MaxC", [](_DZerovaEvents& e) { e.StartDebug(); }, {"@"}, 105, "", menus::ID_MAXC_STOP},
        {"steady of a diff-bal point", [](_DZerovaEvents& e) { e.SteadyDB(); }, {"0"}, -1, "", 0},
        {"steady of an H2O calibration",
         [](_DZerovaEvents& e) { e.SteadyCalib("2"); },
         {"2"},
         -1,
         "",
         0},
        {"force a zero", [](_DZerovaEvents& e) { e.DebugChange('3', "3"); }, {"3"}, -1, "", 0},
        {"switch the valves", [](_DZerovaEvents& e) { e.DebugChange('@', "@"); }, {"@"}, -1, "", 0},
        {"another change", [](_DZerovaEvents& e) { e.DebugChange('4', "4"); }, {}, -1, "", 0},
        {"another change", [](_DZerovaEvents& e) { e.DebugChange(0, "@"); }, {}, -1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->EndSetupOperation(0);
        dlg->setupOperation = -1;
        dlg->storedCommand.clear();
        Sent();
        c.fire(zerova->sink);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(dlg->setupOperation, c.operation);
        EXPECT_EQ(dlg->setupActive, c.operation == -1 ? 0 : 1);
        EXPECT_EQ(dlg->zerovaCtrl.IsWindowVisible(), c.operation != -1);
        EXPECT_EQ(dlg->storedCommand, c.stored);
        if (c.stop != 0) {
            EXPECT_TRUE(Enabled(c.stop));
            EXPECT_FALSE(Enabled(menus::ID_UTILITIES_ZERO));
            EXPECT_FALSE(Enabled(c.stop == menus::ID_CALIBRATION_STOP
                                     ? menus::ID_MAXC_START
                                     : menus::ID_CALIBRATION_START));
        }
    }
    // Block 5 follows the calibration's block-5 line: it is asked for.
    dlg->EndSetupOperation(0);
    zerova->sink.SetBLine5("5,0,0,2000,75,100,10,1500,20.00\r");
    EXPECT_EQ(dlg->requestedBlock, 5);
    EXPECT_EQ(dlg->blockRequestWaiting, 1);
}

// How each way of ending leaves the operation and what the analyser is told:
// a confirmed or reset calibration ends by itself (no "Q"); Quit sends "Q"
// only while an operation of the calibration control runs; the MaxC
// determination ends as 106, whose debug lines are still taken.
TEST_F(CMainDlgCalibrationTest, EndingAnOperation) {
    struct Case {
        const char* name;
        int operation;
        std::function<void(_DZerovaEvents&)> end;
        Commands sent;
        int after;
    };
    const auto quit = [](_DZerovaEvents& e) { e.Quit(0); };
    const Case cases[] = {
        {"calibration, use new", 11, [](_DZerovaEvents& e) { e.CalibConfirmed("4"); }, {"4"}, -1},
        {"midpoint, restore defaults",
         13,
         [](_DZerovaEvents& e) { e.CalibConfirmed("6"); },
         {"6"},
         -1},
        {"reset", 12, [](_DZerovaEvents& e) { e.CalibReset("0"); }, {"0"}, -1},
        {"calibration quit", 11, quit, {"Q"}, -1},
        {"reset quit", 12, quit, {"Q"}, -1},
        {"midpoint quit", 13, quit, {"Q"}, -1},
        {"check quit", 27, quit, {"Q"}, -1},
        {"stored diff bal quit", 51, quit, {"Q"}, -1},
        {"MaxC quit", 105, quit, {"Q"}, 106},
        {"quit after the MaxC ended", 106, quit, {}, 106},
        {"quit with nothing running", -1, quit, {}, -1},
        {"quit during diagnostics", 99, quit, {}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->EndSetupOperation(0);
        if (c.operation == -1 || c.operation == 99 || c.operation == 106) {
            dlg->setupOperation = c.operation;
        } else {
            dlg->BeginSetupOperation(c.operation);
        }
        Sent();
        c.end(zerova->sink);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(dlg->setupOperation, c.after);
        EXPECT_EQ(dlg->setupActive, 0);
        EXPECT_FALSE(dlg->zerovaCtrl.IsWindowVisible());
        // Every calibration function can be started again, none stopped.
        EXPECT_TRUE(Enabled(menus::ID_CALIBRATION_START));
        EXPECT_FALSE(Enabled(menus::ID_CALIBRATION_STOP));
    }
}

// Whichever way a procedure ends (its finish, its Stop, an error of the
// analyser's), the live panel that gave way to it while it ran is back by
// the next measurement line, with the calibration display gone.
TEST_F(CMainDlgCalibrationTest, TheLivePanelIsBackAfterEveryProcedure) {
    using Act = std::function<void()>;
    struct Case {
        const char* name;
        Act start;
        Act end;
    };
    const Act calibration = [this] { zerova->sink.SetBLine5("5,0,0,2000,75,100,10,1500,20.00\r"); };
    const Act check = [this] { zerova->sink.StartCalibCheck(); };
    const Act reset = [this] { zerova->sink.StartCalibReset(); };
    const Act storedDiffBal = [this] { zerova->sink.StartStoredDiffBal(); };
    const Act midpoint = [this] { zerova->sink.StartMidpoint(); };
    const Act maxC = [this] { zerova->sink.StartDebug(); };
    const Act diagnosticsStart = [this] {
        dlg->OnCommand(menus::ID_UTILITIES_DIAGNOSTICS);
        ASSERT_EQ(dlg->setupOperation, 99);
    };
    // The person's Stop: the control asks, and OK ends it with Quit.
    const auto stop = [this](uint32_t command) {
        return [this, command] {
            dlg->OnCommand(command);
            zerova->sink.Quit(0);
        };
    };
    const Act useNew = [this] { zerova->sink.CalibConfirmed("4"); };
    const Case cases[] = {
        {"calibration, use new", calibration, useNew},
        {"calibration, Stop", calibration, stop(menus::ID_CALIBRATION_STOP)},
        {"calibration, analyser not warmed up", calibration, [this] { AnalyserSends('E', ",77"); }},
        {"calibration, its block 5 not read back", calibration,
         [this] { AnalyserSends('B', "5,1,2"); }},
        {"check, Stop", check, stop(menus::ID_CALIBRATION_CHECK_STOP)},
        {"check, analyser not warmed up", check, [this] { AnalyserSends('E', ",77"); }},
        {"reset, done", reset, [this] { zerova->sink.CalibReset("0"); }},
        {"reset, Stop", reset, stop(menus::ID_CALIBRATION_RESET_STOP)},
        // The control ends the stored diff bal with Quit after its
        // confirmation, and after the message of an analyser's error.
        {"stored diff bal, confirmed", storedDiffBal, [this] { zerova->sink.Quit(0); }},
        {"stored diff bal, balance timed out", storedDiffBal,
         [this] {
             AnalyserSends('E', ",88");
             zerova->sink.Quit(0);
         }},
        {"midpoint, use new", midpoint, useNew},
        {"midpoint, Stop", midpoint, stop(menus::ID_MIDPOINT_STOP)},
        {"MaxC, Stop", maxC, stop(menus::ID_MAXC_STOP)},
        {"diagnostics, quit", diagnosticsStart, [this] { diagnostics->sink.QuitDiagnostics(); }},
        {"diagnostics, stored zeros reset", diagnosticsStart,
         [this] {
             dlg->instrumentMode = 94;
             diagnostics->sink.ResetStoredZeros("R");
         }},
    };
    // The analyser's batteries are good. It runs none of the functions: its
    // lines are the test's alone.
    vardle->Answer("GetBatteryStatus", 1);
    sim->SetReading(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->instrumentMode = 40;
        dlg->requestedBlock = 100;
        dlg->blockRequestWaiting = 0;
        dlg->storedCommand.clear();
        c.start();
        ASSERT_NE(dlg->setupOperation, -1);
        // The window is laid out while it runs (a resize): the panel gives way.
        dlg->Relayout();
        EXPECT_FALSE(dlg->nimbrelCtrl.IsWindowVisible());
        c.end();
        AnalyserSends('M', sim::MeasurementBody({}));
        EXPECT_TRUE(dlg->nimbrelCtrl.IsWindowVisible()) << "the live panel is back";
        EXPECT_FALSE(dlg->zerovaCtrl.IsWindowVisible());
        EXPECT_EQ(dlg->setupOperation, -1);
        EXPECT_EQ(dlg->setupActive, 0);
        EXPECT_TRUE(Enabled(menus::ID_CALIBRATION_START));
    }
}

// The calibration menu's starts with their guards: the calibration itself
// needs no wait after a zero, the reset and the check do; the midpoint needs
// firmware 1.67; every Stop asks the control.
TEST_F(CMainDlgCalibrationTest, MenuCommandsReachTheControl) {
    struct Case {
        const char* name;
        uint32_t command;
        int sinceZero;  // GetCountSinceZDB
        float firmware;
        const char* box;  // nullptr: none
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"calibration just after a zero",
         menus::ID_CALIBRATION_START,
         5,
         1.81f,
         nullptr,
         {"Zerova.StartCalibration(0,0,2000,75,100,10,1500,20)"}},
        {"reset just after a zero", menus::ID_CALIBRATION_RESET_START, 5, 1.81f, kZeroWait, {}},
        {"check just after a zero", menus::ID_CALIBRATION_CHECK_START, 5, 1.81f, kZeroWait, {}},
        {"reset",
         menus::ID_CALIBRATION_RESET_START,
         14,
         1.81f,
         nullptr,
         {"Zerova.StartCalibReset()"}},
        {"check",
         menus::ID_CALIBRATION_CHECK_START,
         14,
         1.81f,
         nullptr,
         {"Zerova.StartCalibCheck()"}},
        {"stored diff bal just after a zero",
         menus::ID_STORED_DIFFBAL_START,
         5,
         1.81f,
         nullptr,
         {"Zerova.ParameterFileInfo(/home/leaf.prm,3,7)", "Zerova.StartStoredDiffBal()"}},
        {"midpoint on 1.66",
         menus::ID_MIDPOINT_START,
         14,
         1.66f,
         "Midpoint Setting is only available for Eprom Version 1.67 or greater.\r\nEprom "
         "version is 1.66",
         {}},
        {"midpoint on 0.99",
         menus::ID_MIDPOINT_START,
         14,
         0.99f,
         "Midpoint Setting is only available for Eprom Version 1.67 or greater.\r\nEprom "
         "version is 0.99",
         {}},
        {"midpoint on 1.67",
         menus::ID_MIDPOINT_START,
         14,
         1.67f,
         nullptr,
         {"Zerova.StartMidpoint()"}},
        {"MaxC", menus::ID_MAXC_START, 14, 1.81f, nullptr, {"Zerova.StartDebug()"}},
        {"calibration stop",
         menus::ID_CALIBRATION_STOP,
         14,
         1.81f,
         nullptr,
         {"Zerova.ConfirmQuit()"}},
        {"MaxC stop", menus::ID_MAXC_STOP, 14, 1.81f, nullptr, {"Zerova.ConfirmQuit()"}},
    };
    mendra->AnswerText("GetParamFileName", "/home/leaf.prm");
    mendra->Answer("GetParamIDX", 3);
    mendra->Answer("GetParamID", 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording->Answer("GetCountSinceZDB", c.sinceZero);
        dlg->block8.firmwareVersion = c.firmware;
        if (c.box) {
            scripted.ExpectMessageBox(c.box, platform::IDOK);
        }
        journal.clear();
        dlg->OnCommand(c.command);
        scripted.Verify();
        EXPECT_EQ(JournalOf("Zerova."), c.calls);
        EXPECT_EQ(Sent(), Commands{});
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "app/tests/SimDlgFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/PumpUntil.h"
#include "tools/analyser-sim/CAnalyserSim.h"

namespace {

// The main dialog on the simulated analyser's line, with doubles for the
// controls the dispatcher talks to. Lines travel the whole way: the
// simulator's pseudo-terminal, the reader thread, the data message, the line
// reader, the dispatcher, the wrappers.
class CMainDlgLinkTest : public SimDlgFixture<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartAnalyser());
        AttachDoubles();
        ASSERT_NO_FATAL_FAILURE(OpenPort());
    }

    // A new analyser on a new line: no answer meant for an earlier case can
    // reach the next one.
    void FreshLine() {
        dlg.ClosePort();
        StartAnalyser();
        ASSERT_EQ(dlg.OpenPort(), 1);
        // The first line on a new line may be taken as broken and dropped:
        // settle the line with one that changes nothing else.
        Connected();
        dlg.storedCommand.clear();
        dlg.instrumentMode = 0;
        for (int k = 0; k < 3 && dlg.instrumentMode != 90; ++k) {
            analyser->SendLine('V', "");
            PumpUntil([&] { return dlg.instrumentMode == 90; });
        }
        ASSERT_EQ(dlg.instrumentMode, 90);
        loop.RunUntilIdle();
    }

    // Handles what the reader posts until pred holds (bounded, real time).
    bool PumpUntil(const std::function<bool()>& pred) {
        return platform::PumpUntil(loop, pred, platform::kRealTimeBoundMs, 100);
    }

    void Connected() {
        dlg.connecting = 0;
        dlg.clockChecked = 1;
        dlg.rateConfirmed = 1;
    }
};

TEST_F(CMainDlgLinkTest, LetterTableDrivesTheControls) {
    struct Case {
        const char* name;
        std::function<void(CMainDlg&)> setup;
        char letter;
        const char* body;
        int mode;
        std::vector<std::string> calls;
        const char* sent;  // what reaches the analyser
        int connecting;    // afterwards: 1 when the handshake starts again
    };
    const Case cases[] = {
        {"V sends the stored command",
         [](CMainDlg& d) { d.storedCommand = "5,1\r"; },
         'V',
         "",
         90,
         {"Nimbrel.NimbrelMode(90)", "Vardle.Mode(90)"},
         "5,1\r",
         0},
        {"F while connected starts the handshake again",
         nullptr,
         'F',
         "",
         26,
         {"Vardle.Mode(26)", "Brevik.PelnoMode(26)", "Vardle.StatusMode(4)",
          "Mendra.PelnoStatus(26,-1,0)", "Vardle.ErrorMode(1210)", "Nimbrel.NimbrelMode(26)",
          "Recording.PelnoMode(26)", "Mendra.PelnoStatus(26,-1,0)", "Vardle.Mode(26)"},
         "",
         1},
        {"F during a setup operation",
         [](CMainDlg& d) { d.setupActive = 1; },
         'F',
         "",
         26,
         {"Vardle.Mode(26)", "Zerova.PelnoInitialising()", "Nimbrel.NimbrelMode(26)"},
         "",
         0},
        {"O asks for block 0",
         nullptr,
         'O',
         "",
         25,
         {"Nimbrel.NimbrelMode(25)", "Recording.PelnoMode(25)", "Mendra.PelnoStatus(25,-1,0)",
          "Vardle.Mode(25)"},
         "B",
         0},
        {"soil-chamber mode goes to Brevik",
         [](CMainDlg& d) { d.soilChamberMode = 1; },
         'O',
         "",
         25,
         {"Brevik.PelnoMode(25)", "Mendra.PelnoStatus(25,-1,0)", "Vardle.Mode(25)"},
         "B",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshLine();
        Connected();
        dlg.soilChamberMode = 0;
        dlg.setupActive = 0;
        dlg.instrumentMode = 40;
        if (c.setup) {
            c.setup(dlg);
        }
        journal.clear();
        analyser->ClearReceived();
        analyser->SendLine(c.letter, c.body);
        // The analyser may answer what the line made the program send (an
        // empty B line for "B") before the pump looks again, and that answer
        // sets a mode of its own: the line's mode is seen in what the
        // controls were told.
        const std::string modeCall = "Vardle.Mode(" + std::to_string(c.mode) + ")";
        ASSERT_TRUE(PumpUntil([&] { return InOrder(c.calls); }))
            << ::testing::PrintToString(journal);
        loop.RunUntilIdle();
        EXPECT_NE(std::find(journal.begin(), journal.end(), modeCall), journal.end());
        const std::string sent = c.sent;
        if (!sent.empty()) {
            EXPECT_TRUE(analyser->WaitForReceived(sent, platform::kRealTimeBoundMs));
        }
        EXPECT_EQ(analyser->Received().substr(0, sent.size()), sent);
        if (sent.empty()) {
            EXPECT_EQ(analyser->Received(), "");
        }
        EXPECT_EQ(dlg.connecting, c.connecting);
    }
}

TEST_F(CMainDlgLinkTest, HandshakeFLineSetsBusyAndArmsTheNoDataWatchdog) {
    dlg.connecting = 1;
    analyser->SendLine('F', "");
    ASSERT_TRUE(PumpUntil([&] { return dlg.instrumentMode == 26; }));
    EXPECT_TRUE(InOrder({"Nimbrel.SetPelnoConnected(1)", "Mendra.SetPelnoConnected(1)",
                         "Mendra.PelnoStatus(26,-1,0)", "Vardle.Mode(26)", "Vardle.StatusMode(4)",
                         "Nimbrel.NimbrelMode(26)", "Brevik.PelnoMode(26)"}))
        << ::testing::PrintToString(journal);
    EXPECT_EQ(dlg.statusCode, -1);
    EXPECT_NE(dlg.noDataTimerId, 0u);
    EXPECT_EQ(loop.TimerDueIn(&dlg, kNoDataTimer), 5000);
}

TEST_F(CMainDlgLinkTest, SilenceForFiveSecondsIsLostData) {
    Connected();
    // A line that asks for nothing, so that no answer breaks the silence.
    dlg.storedCommand.clear();
    analyser->SendLine('V', "");
    ASSERT_TRUE(PumpUntil([&] { return dlg.instrumentMode == 90; }));
    loop.RunUntilIdle();
    ASSERT_NE(dlg.noDataTimerId, 0u);
    loop.AdvanceBy(4999);
    EXPECT_TRUE(dlg.port->IsOpen());
    loop.AdvanceBy(1);
    EXPECT_FALSE(dlg.port->IsOpen());
}

TEST_F(CMainDlgLinkTest, APulledCableClosesThePortAtOnce) {
    Connected();
    analyser->Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return !dlg.port->IsOpen(); }));
    EXPECT_EQ(dlg.SendCommand("Q"), 0);
}

}  // namespace

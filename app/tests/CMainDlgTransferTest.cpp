#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "app/tests/CMendraDouble.h"
#include "app/tests/SimDlgFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/PumpUntil.h"
#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/analyser-sim/SimLines.h"

namespace {

// Mendra with a parameter set: each block's line by its number.
class CMendraSetDouble : public CMendraDouble {
public:
    using CMendraDouble::CMendraDouble;
    std::map<int, std::string> blockLines;
    std::string GetNextBLine(int16_t iParamIDX) override {
        CMendraDouble::GetNextBLine(iParamIDX);
        auto it = blockLines.find(iParamIDX);
        return it == blockLines.end() ? std::string() : it->second;
    }
};

// The main dialog on the simulated analyser's line with doubles for every
// control: the poll, the transfer, the dump and the tuning lines travel the
// whole way through the pseudo-terminal, the reader and the dispatcher.
// One chunk the program reads at once, after being away lateMs, and what it
// sends for it.
struct TranscriptStep {
    const char* name;
    int64_t lateMs;
    std::vector<std::string> lines;
    std::string sent;
};

class CMainDlgTransferTest : public SimDlgFixture<CMendraSetDouble> {
public:
    void SetUp() override {
        AnalyserConfig config = QuietAnalyser();
        config.lineIntervalMs = 20;
        config.storedRecords = 2;  // what a dump transfers
        ASSERT_NO_FATAL_FAILURE(StartAnalyser(config));
        AttachDoubles();
        ASSERT_NO_FATAL_FAILURE(OpenPort());
        Connected();
    }

    void Connected() {
        dlg.connecting = 0;
        dlg.clockChecked = 1;
        dlg.rateConfirmed = 1;
        dlg.awaitingFirstLogin = 0;
        dlg.instrumentMode = 40;
    }

    // Handles what the reader posts until pred holds (bounded, real time).
    bool PumpUntil(const std::function<bool()>& pred) {
        if (!platform::PumpUntil(loop, pred, platform::kRealTimeBoundMs, 50)) {
            return false;
        }
        loop.RunUntilIdle();
        return true;
    }

    // The bytes the program wrote since the last clear, up to a marker that
    // the analyser ignores: proves that nothing else was sent.
    std::string SentSoFar() {
        dlg.SendCommand("R");
        EXPECT_TRUE(analyser->WaitForReceived("R", platform::kRealTimeBoundMs));
        std::string out = analyser->Received();
        if (!out.empty() && out.back() == 'R') {
            out.pop_back();
        }
        return out;
    }
    bool CommandsEndWith(const std::vector<std::string>& tail) const {
        const std::vector<std::string> all = analyser->Commands();
        return all.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), all.rbegin());
    }

    // Feeds the steps one chunk each; returns all that was sent.
    std::string Play(const std::vector<TranscriptStep>& steps) {
        std::string all;
        for (const TranscriptStep& step : steps) {
            SCOPED_TRACE(step.name);
            analyser->ClearReceived();
            clock.Advance(step.lateMs);
            std::string chunk;
            for (const std::string& line : step.lines) {
                chunk += line;
            }
            dlg.ReceiveChunk(chunk.data(), chunk.size());
            const std::string sent = SentSoFar();
            EXPECT_EQ(sent, step.sent);
            all += sent;
        }
        return all;
    }
};

const std::vector<std::string> kTransferTranscript = {
    "S", "2,1,0,0\r", "S", "1,3,2\r", "S", "3,4,5\r", "S", "4,6,7\r", "S", "5,8,9\r", "B", "0"};

void FillSet(CMendraSetDouble& mendra) {
    mendra.blockLines = {
        {1, "1,3,2\r"}, {2, "2,1,0,0\r"}, {3, "3,4,5\r"}, {4, "4,6,7\r"}, {5, "5,8,9\r"}};
}

TEST_F(CMainDlgTransferTest, TransferSendsBlocks21345OnTheSLinesAndEndsWithB) {
    FillSet(*mendra);
    mendra->sink.StartParameterBlockTransfer(0);
    EXPECT_EQ(dlg.transferOn, 1);
    EXPECT_EQ(dlg.transferStep, 2);
    // Any analyser line runs the poll.
    dlg.SendNextRequest();
    ASSERT_TRUE(PumpUntil([&] {
        return CommandsEndWith({"B", "0"});
    })) << ::testing::PrintToString(analyser->Commands());
    EXPECT_EQ(analyser->Commands(), kTransferTranscript);
    EXPECT_EQ(mendra->Count("GetNextBLine"), 5);
    EXPECT_TRUE(mendra->Called("GetNextBLine(2)"));
    EXPECT_EQ(dlg.transferOn, 0);
    EXPECT_EQ(dlg.transferStep, 100);
    EXPECT_TRUE(recording->Called("PelnoSCEC(0,1)"));
}

TEST_F(CMainDlgTransferTest, AnEmptyBlockLineIsSkippedAndTheTransferMovesOn) {
    mendra->blockLines = {{2, "2,1,0,0\r"}, {3, "3,4,5\r"}, {4, "4,6,7\r"}, {5, "5,8,9\r"}};
    mendra->sink.StartParameterBlockTransfer(0);
    dlg.SendNextRequest();
    ASSERT_TRUE(PumpUntil([&] {
        return CommandsEndWith({"B", "0"});
    })) << ::testing::PrintToString(analyser->Commands());
    // The analyser gave up waiting for block 1 when the next "S" came.
    const std::vector<std::string> want = {"S",       "2,1,0,0\r", "S",       "S", "3,4,5\r", "S",
                                           "4,6,7\r", "S",         "5,8,9\r", "B", "0"};
    EXPECT_EQ(analyser->Commands(), want);
}

// The analyser answers each "S" with one S line and then takes one line; a
// request that reaches it while it waits for that line cancels the wait. A
// program behind on a loaded machine reads its data lines late and several
// at a time, the answers among them: each S line must still get the block its
// own "S" announced, and no request may go out while an answer is awaited.
TEST_F(CMainDlgTransferTest, TransferKeepsOneRequestOnTheLineWhenLinesArriveLateOrTogether) {
    FillSet(*mendra);
    // The analyser's batteries are good enough to go on.
    vardle->Answer("GetBatteryStatus", 1);
    mendra->sink.StartParameterBlockTransfer(0);
    const std::string m = sim::FrameLine('M', sim::MeasurementBody(sim::Measurement{}));
    const std::string s = sim::FrameLine('S', "");
    const std::string b = sim::FrameLine('B', "");
    const std::vector<TranscriptStep> steps = {
        {"a data line runs the poll", 0, {m}, "S"},
        {"data lines sent before the answer, together", 0, {m, m}, ""},
        {"the answer with a data line", 0, {s, m}, "2,1,0,0\rS"},
        {"a data line read seconds late", 6000, {m}, ""},
        {"the late answer", 0, {s}, "1,3,2\rS"},
        {"the answer among data lines", 0, {m, s, m, m}, "3,4,5\rS"},
        {"answer, data line", 0, {s, m}, "4,6,7\rS"},
        {"the last block, then the blocks asked for", 0, {s, m}, "5,8,9\rB"},
        {"the empty B line", 0, {m, b}, "0"},
    };
    EXPECT_EQ(Play(steps), "S2,1,0,0\rS1,3,2\rS3,4,5\rS4,6,7\rS5,8,9\rB0");
    EXPECT_EQ(dlg.transferOn, 0);
}

// An "S" the analyser never answered (lost on the line) is asked again once
// the link would have gone quiet and lines have come since, so the transfer
// does not stop.
TEST_F(CMainDlgTransferTest, AnUnansweredRequestIsAskedAgain) {
    FillSet(*mendra);
    // The analyser's batteries are good enough to go on.
    vardle->Answer("GetBatteryStatus", 1);
    mendra->sink.StartParameterBlockTransfer(0);
    const std::string m = sim::FrameLine('M', sim::MeasurementBody(sim::Measurement{}));
    struct Step {
        const char* name;
        int64_t lateMs;
        std::string sent;
    };
    const Step steps[] = {
        {"asked", 0, "S"},
        {"a line at once", 0, ""},
        {"a line past the quiet time: the answer may be right behind it", 6000, ""},
        {"a third line", 0, "S"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        analyser->ClearReceived();
        clock.Advance(step.lateMs);
        dlg.ReceiveChunk(m.data(), m.size());
        EXPECT_EQ(SentSoFar(), step.sent);
    }
}

// The handshake is over and the analyser still sends at the slow rate: the
// rate line waits in the exchange "S", S line, "8,0" and "B", empty B line,
// "8", block 8.
class CMainDlgDataRateTest : public CMainDlgTransferTest {
public:
    void SetUp() override {
        CMainDlgTransferTest::SetUp();
        FillSet(*mendra);
        // The analyser's batteries are good enough to go on.
        vardle->Answer("GetBatteryStatus", 1);
        dlg.rateConfirmed = 0;
        dlg.rateChangeSent = 1;
        dlg.transferOn = 0;
        dlg.transferStep = 100;
        dlg.storedCommand.clear();
    }

    const std::string m = sim::FrameLine('M', sim::MeasurementBody(sim::Measurement{}));
    const std::string s = sim::FrameLine('S', "");
    const std::string b = sim::FrameLine('B', "");
    const std::string block8Fast = sim::FrameLine('B', "8,123456,544,1006,1.81,212,2,0");
    const std::string block8Slow = sim::FrameLine('B', "8,123456,544,1006,1.81,212,2,1");
};

// A program behind on a loaded machine reads the analyser's lines late and
// several at a time. Each line read before the answer to the rate request
// must not ask again: the analyser would give up the line it waits for, a
// late S line would then send a block number as its line, a late empty B
// line a block of the transfer, and that block would never reach the
// analyser.
TEST_F(CMainDlgDataRateTest, DataRateStepKeepsOneRequestOnTheLineWhenLinesArriveLateOrTogether) {
    const std::string all = Play({
        {"a data line at the slow rate asks for the fast one", 0, {m}, "S"},
        {"data lines sent before the answer, read together", 0, {m, m}, ""},
        {"the answer takes the rate line and asks for block 8", 0, {s, m}, "8,0\rB"},
        {"a data line read seconds late, then the empty B line", 6000, {m, b}, "8"},
        // The data line went out before the analyser had the "8": it asks
        // again, and the S line that answers carries the transfer's first
        // block once the fast rate is confirmed.
        {"a data line, then block 8 at the fast rate", 0, {m, block8Fast}, "S"},
        {"the S line takes block 2", 0, {s, m}, "2,1,0,0\rS"},
        {"block 1", 0, {m, s}, "1,3,2\rS"},
        {"block 3", 0, {s, m, m}, "3,4,5\rS"},
        {"block 4", 0, {s}, "4,6,7\rS"},
        {"block 5, then the blocks asked for", 0, {s, m}, "5,8,9\rB"},
        {"the empty B line", 0, {m, b}, "0"},
    });
    EXPECT_EQ(all, "S8,0\rB8S2,1,0,0\rS1,3,2\rS3,4,5\rS4,6,7\rS5,8,9\rB0");
    EXPECT_EQ(dlg.rateConfirmed, 1);
    EXPECT_EQ(dlg.transferOn, 0);
}

// The analyser reports the slow rate once more (its rate line lost) while the
// S line of a request already sent is to come: that S line carries the rate
// line, and no second "S" cancels it.
TEST_F(CMainDlgDataRateTest, BlockEightStillSlowWhileAnSLineIsAwaitedAsksNoMore) {
    const std::string all = Play({
        {"asked", 0, {m}, "S"},
        {"the answer", 0, {s}, "8,0\rB"},
        {"the empty B line", 0, {b}, "8"},
        {"a data line sent before the \"8\", then block 8 still slow", 0, {m, block8Slow}, "S"},
        {"the answer", 0, {s, m}, "8,0\rB"},
        {"the empty B line", 0, {b}, "8"},
        {"block 8 at the fast rate starts the transfer", 0, {block8Fast}, "S"},
        {"the S line takes block 2", 0, {s}, "2,1,0,0\rS"},
    });
    EXPECT_EQ(all, "S8,0\rB8S8,0\rB8S2,1,0,0\rS");
    EXPECT_EQ(dlg.rateConfirmed, 1);
}

// A rate request the analyser never answered is asked again once the link
// would have gone quiet and lines have come since, so connecting does not
// stop at the slow rate.
TEST_F(CMainDlgDataRateTest, AnUnansweredRateRequestIsAskedAgain) {
    Play({
        {"asked", 0, {m}, "S"},
        {"a line at once", 0, {m}, ""},
        {"a line past the quiet time: the answer may be right behind it", 6000, {m}, ""},
        {"a third line", 0, {m}, "S"},
    });
    EXPECT_EQ(dlg.storedCommand, "8,0\r");
}

TEST_F(CMainDlgTransferTest, SLineDuringAResponseCurveDoesNotAdvanceTheTransfer) {
    FillSet(*mendra);
    dlg.transferOn = 1;
    dlg.transferStep = 3;
    dlg.recordTimer.recordingType = 3;
    dlg.storedCommand = "4,1,1\r";
    dlg.OnSLine();
    EXPECT_EQ(dlg.transferStep, 3);
    EXPECT_EQ(mendra->Count("GetNextBLine"), 0);
    EXPECT_EQ(dlg.storedCommand, "");
    EXPECT_EQ(dlg.blockRequestWaiting, 1);
    EXPECT_EQ(SentSoFar(), "4,1,1\r");
}

TEST_F(CMainDlgTransferTest, SLineBeforeTheRateIsConfirmedAsksForBlock8Again) {
    dlg.rateConfirmed = 0;
    dlg.storedCommand = "8,0\r";
    dlg.OnSLine();
    EXPECT_EQ(dlg.storedCommand, "8");
    EXPECT_EQ(SentSoFar(), "8,0\rB");
}

TEST_F(CMainDlgTransferTest, RequestPollRules) {
    struct Case {
        const char* name;
        std::function<void(CMainDlg&)> setup;
        std::string sent;
        std::function<void(const CMainDlg&)> check;
    };
    const Case cases[] = {
        {"transfer step below 6 announces the next block",
         [](CMainDlg& d) {
             d.transferOn = 1;
             d.transferStep = 3;
         },
         {"S"},
         nullptr},
        {"a response curve's level goes, its transfer waits for the curve's end",
         [](CMainDlg& d) {
             d.transferOn = 1;
             d.transferStep = 2;
             d.recordTimer.recordingType = 3;
             d.sendBlock4Wanted = 1;
         },
         {"S"},
         [](const CMainDlg& d) {
             EXPECT_EQ(d.requestedBlock, 4);
             EXPECT_EQ(d.transferStep, 2);
             EXPECT_EQ(d.transferOn, 1);
         }},
        {"step 6 asks for block 0 and ends the transfer",
         [](CMainDlg& d) {
             d.transferOn = 1;
             d.transferStep = 6;
         },
         {"B"},
         [](const CMainDlg& d) {
             EXPECT_EQ(d.storedCommand, "0");
             EXPECT_EQ(d.transferOn, 0);
             EXPECT_EQ(d.transferStep, 100);
         }},
        {"nothing while the answer to an S is awaited",
         [](CMainDlg& d) {
             d.transferOn = 1;
             d.transferStep = 3;
             d.sendBlock4Wanted = 1;
             // Its "S" has just gone out.
             d.awaitedAnswer = 'S';
             d.answerAwaitedSinceMs = 0;
             d.answerAwaitedAtLine = d.linesDispatched;
         },
         {},
         [](const CMainDlg& d) { EXPECT_EQ(d.transferStep, 3); }},
        {"a queued command waits for its A line",
         [](CMainDlg& d) {
             d.queuedCommand = "4";
             d.transferOn = 1;
             d.transferStep = 2;
         },
         {},
         nullptr},
        {"nothing before the rate is confirmed",
         [](CMainDlg& d) {
             d.rateConfirmed = 0;
             d.sendBlock4Wanted = 1;
         },
         {},
         nullptr},
        {"block read back in data mode",
         [](CMainDlg& d) {
             d.blockRequestWaiting = 1;
             d.requestedBlock = 6;
         },
         {"B"},
         [](const CMainDlg& d) {
             EXPECT_EQ(d.storedCommand, "6");
             EXPECT_EQ(d.requestedBlock, 100);
         }},
        {"block 6 is not read back after an S line",
         [](CMainDlg& d) {
             d.instrumentMode = 16;
             d.blockRequestWaiting = 1;
             d.requestedBlock = 6;
         },
         {},
         [](const CMainDlg& d) { EXPECT_EQ(d.requestedBlock, 6); }},
        {"block 1 is read back after an S line",
         [](CMainDlg& d) {
             d.instrumentMode = 16;
             d.blockRequestWaiting = 1;
             d.requestedBlock = 1;
         },
         {"B"},
         [](const CMainDlg& d) { EXPECT_EQ(d.storedCommand, "1"); }},
        {"no read back while a line is pending",
         [](CMainDlg& d) {
             d.blockRequestWaiting = 1;
             d.requestedBlock = 2;
             d.storedCommand = "2,1\r";
             d.sendBlock4Wanted = 1;
         },
         {},
         [](const CMainDlg& d) { EXPECT_EQ(d.requestedBlock, 2); }},
        {"new block 4 waiting",
         [](CMainDlg& d) {
             d.sendBlock4Wanted = 1;
             d.sendBlock2Wanted = 1;
         },
         {"S"},
         [](const CMainDlg& d) {
             EXPECT_EQ(d.requestedBlock, 4);
             EXPECT_EQ(d.blockRequestWaiting, 1);
         }},
        {"new block 2 waiting",
         [](CMainDlg& d) { d.sendBlock2Wanted = 1; },
         {"S"},
         [](const CMainDlg& d) { EXPECT_EQ(d.requestedBlock, 2); }},
        {"zero before the next record",
         [](CMainDlg& d) { d.recordTimer.willAutoZero = 1; },
         {"Z"},
         [](const CMainDlg& d) { EXPECT_EQ(d.recordTimer.willAutoZero, 0); }},
        {"no second zero while zeroing",
         [](CMainDlg& d) {
             d.instrumentMode = 5;
             d.recordTimer.willAutoZero = 1;
         },
         {},
         [](const CMainDlg& d) { EXPECT_EQ(d.recordTimer.willAutoZero, 1); }},
        {"LED tuning starts on the analyser's A line",
         [](CMainDlg& d) {
             d.ledTuneState = 50;
             d.ledTuneCount = -1;
             d.probePresent = 1;
         },
         {"A"},
         [](const CMainDlg& d) {
             EXPECT_EQ(d.queuedCommand, "4");
             EXPECT_EQ(d.ledTuneCount, 0);
         }},
        {"LED tuning refused without a cuvette",
         [](CMainDlg& d) {
             d.ledTuneState = 50;
             d.ledTuneCount = -1;
             d.probePresent = 0;
         },
         {},
         [](const CMainDlg& d) {
             EXPECT_EQ(d.ledTuneState, 70);
             EXPECT_EQ(d.ledTuneRefusedShown, 1);
         }},
        {"LED tuning waits for the analyser's block 2",
         [](CMainDlg& d) {
             d.ledTuneState = 50;
             d.ledTuneCount = -1;
             d.probePresent = 0;
             d.block2Awaited = 1;
         },
         {},
         [](const CMainDlg& d) {
             EXPECT_EQ(d.ledTuneState, 50);
             EXPECT_EQ(d.ledTuneCount, -1);
             EXPECT_EQ(d.ledTuneRefusedShown, 0);
         }},
        {"module tuning after the LED tuning",
         [](CMainDlg& d) {
             d.ledTuneState = 60;
             d.addOnType = 1;
             d.addOnTuneState = 50;
             d.addOnTuneCount = -1;
         },
         {"A"},
         [](const CMainDlg& d) { EXPECT_EQ(d.queuedCommand, "6"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connected();
        dlg.transferOn = 0;
        dlg.transferStep = 100;
        dlg.storedCommand.clear();
        dlg.queuedCommand.clear();
        dlg.blockRequestWaiting = 0;
        dlg.requestedBlock = 100;
        dlg.sendBlock2Wanted = dlg.sendBlock4Wanted = 0;
        dlg.block2Awaited = 0;
        dlg.awaitedAnswer = 0;
        dlg.recordTimer.Init();
        dlg.recordTimer.willAutoZero = 0;
        dlg.ledTuneState = 70;
        dlg.ledTuneRefusedShown = 0;
        dlg.addOnType = 0;
        dlg.addOnTuneState = 70;
        dlg.statusCode = -1;
        glimmet->Answer("KFLTune", 102);
        if (c.setup) {
            c.setup(dlg);
        }
        analyser->ClearReceived();
        dlg.SendNextRequest();
        EXPECT_EQ(SentSoFar(), c.sent);
        if (c.check) {
            c.check(dlg);
        }
    }
}

// The live data panel forgets the analyser's control values in every mode but
// data mode (and a dump and the cuvette key), and the analyser reports block 4
// only when asked: the program asks for it when the person wants the values
// (the panel's "?"), not after every zero, so that nothing it asks on its own
// holds up what the person asks for next.
class CMainDlgControlValuesTest : public CMainDlgTransferTest {
public:
    void SetUp() override {
        CMainDlgTransferTest::SetUp();
        // The analyser's batteries are good enough to go on.
        vardle->Answer("GetBatteryStatus", 1);
        dlg.online = 1;
        dlg.transferOn = 0;
        dlg.transferStep = 100;
        dlg.storedCommand.clear();
        // The panel has the analyser's control values: block 4 came after
        // the empty B line that asked for it.
        Play({{"the panel gets block 4", 0, {b, b4, m}, ""}});
        EXPECT_EQ(nimbrel->Count("LoadControlValues"), 1);
    }
    // The person presses the panel's "?" while it has no control values.
    void Wants() { nimbrel->sink.DoRequestControlValues(); }

    const std::string m = sim::FrameLine('M', sim::MeasurementBody(sim::Measurement{}));
    const std::string b = sim::FrameLine('B', "");
    const std::string b4 = sim::FrameLine('B', "4,2.50,300,380,10,25,1500,1,0");
    const std::string z = sim::FrameLine('Z', ",1");
};

TEST_F(CMainDlgControlValuesTest, Block4IsAskedForOnceThePersonWantsTheValuesAModeMadeItForget) {
    const struct Case {
        const char* name;
        std::string line;
    } cases[] = {
        {"a zero", sim::FrameLine('Z', ",1")},
        {"a differential balance", sim::FrameLine('Y', ",1")},
        {"an LED tuning step", sim::FrameLine('T', ",1,100.0,500,1,125,126,250,2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int loads = nimbrel->Count("LoadControlValues");
        const int reported = mendra->Count("QInfoB4");
        Play({
            {"the mode that forgets them", 0, {c.line}, ""},
            {"data mode asks for nothing of its own", 0, {m, m}, ""},
        });
        Wants();
        Play({{"data mode asks for block 4", 0, {m}, "B"}});
        // The request is the panel's own: it goes on naming the analyser's
        // last mode.
        const int modes = nimbrel->Count("NimbrelMode");
        Play({
            {"the analyser asks which block", 0, {b}, "4"},
            {"block 4", 0, {b4}, ""},
        });
        EXPECT_EQ(nimbrel->Count("NimbrelMode"), modes);
        Play({{"and no more", 0, {m, m}, ""}});
        EXPECT_EQ(nimbrel->Count("LoadControlValues"), loads + 1) << "the panel has them again";
        EXPECT_EQ(mendra->Count("QInfoB4"), reported) << "the same values are no news";
    }
    // A dump's lines and the cuvette key leave the panel its values.
    Play({{"the cuvette key", 0, {sim::FrameLine('R', "")}, ""}, {"data mode", 0, {m}, ""}});
}

// An announced command changes no block 4: after the A line the panel gets
// the values it had back without a request (with the module A lines come
// often), also when the person asked for them meanwhile. Another mode before
// data mode makes them forgotten after all.
TEST_F(CMainDlgControlValuesTest, AfterAnALineThePanelGetsTheKeptValuesBack) {
    const std::string a = sim::FrameLine('A', "");
    const int loads = nimbrel->Count("LoadControlValues");
    Play({{"an A line", 0, {a}, ""}});
    Wants();
    Play({{"data mode", 0, {m, m}, ""}});
    EXPECT_EQ(nimbrel->Count("LoadControlValues"), loads + 1);
    EXPECT_TRUE(nimbrel->Called("LoadControlValues(2.5,300,380,10,25,1500,1,0)"))
        << ::testing::PrintToString(nimbrel->Calls());

    Play({{"an A line", 0, {a}, ""}, {"a zero", 0, {z}, ""}, {"data mode", 0, {m}, ""}});
    Wants();
    Play({{"data mode asks", 0, {m}, "B"}});
}

TEST_F(CMainDlgControlValuesTest, AnUnansweredRequestIsMadeAgainAfterTheNextModeThatForgetsThem) {
    Play({{"a zero", 0, {z}, ""}});
    Wants();
    Play({
        {"data mode asks", 0, {m}, "B"},
        {"the analyser asks which block", 0, {b}, "4"},
        // Block 4 is lost on the line: no asking on every data line.
        {"data mode", 6000, {m, m, m}, ""},
        {"the next zero", 0, {z}, ""},
        {"data mode asks again", 0, {m}, "B"},
    });
}

// A calibration function's exchanges use block 4 and the S line of their
// own: the panel's request waits until the function has ended.
TEST_F(CMainDlgControlValuesTest, ACalibrationFunctionGoesFirst) {
    dlg.setupOperation = 51;
    Play({{"its zero", 0, {z}, ""}});
    Wants();
    Play({{"data mode", 0, {m}, ""}});
    dlg.setupOperation = -1;
    Play({{"data mode once it has ended", 0, {m}, "B"}});
}

// Offline there is no analyser to ask.
TEST_F(CMainDlgControlValuesTest, NothingIsAskedOffline) {
    dlg.online = 0;
    Play({{"a zero", 0, {z}, ""}});
    Wants();
    Play({{"data mode", 0, {m, m}, ""}});
}

// The values asked for again are the analyser's own: during a response curve
// they are no new level, so the level's settle goes on and the data file gets
// no line; values that did change are new control values as ever.
TEST_F(CMainDlgControlValuesTest, TheValuesAskedForAgainAreNoNewLevel) {
    dlg.recordTimer.recordingType = 3;
    dlg.recordTimer.firstSettle = 0;
    recording->Answer("GetSettleTime", 45);
    const int settles = recording->Count("SettleStart");
    Play({{"a zero", 0, {z}, ""}});
    Wants();
    Play({{"data mode asks", 0, {m}, "B"}, {"which", 0, {b}, "4"}});
    Play({{"the same block 4", 0, {b4}, ""}});
    EXPECT_EQ(recording->Count("SettleStart"), settles);
    EXPECT_EQ(mendra->Count("QInfoB4"), 1);

    Play({{"a zero", 0, {z}, ""}});
    Wants();
    Play({{"data mode asks", 0, {m}, "B"}, {"which", 0, {b}, "4"}});
    Play({{"another PAR", 0, {sim::FrameLine('B', "4,2.50,300,380,10,25,800,1,0")}, ""}});
    EXPECT_EQ(recording->Count("SettleStart"), settles + 1);
    EXPECT_EQ(mendra->Count("QInfoB4"), 2);
    EXPECT_EQ(dlg.block4.parSet, 800);
}

TEST_F(CMainDlgTransferTest, BlockLineFromMendraIsSentAfterTheSLine) {
    dlg.blockRequestWaiting = 1;  // left by an earlier transfer
    mendra->sink.SetBLine6("6,14,12,26,10,30\r");
    EXPECT_EQ(dlg.requestedBlock, 6);
    ASSERT_TRUE(PumpUntil([&] { return CommandsEndWith({"6,14,12,26,10,30\r"}); }));
    EXPECT_EQ(dlg.instrumentMode, 16);
    // After the S line (mode 16) block 6 is not read back yet.
    EXPECT_EQ(dlg.requestedBlock, 6);
    EXPECT_EQ(analyser->Commands(), std::vector<std::string>({"S", "6,14,12,26,10,30\r"}));

    analyser->ClearReceived();
    mendra->sink.SetBLine1("1,3,2\r");
    ASSERT_TRUE(PumpUntil([&] {
        return CommandsEndWith({"1,3,2\r", "B", "1"});
    })) << ::testing::PrintToString(analyser->Commands());
    EXPECT_EQ(dlg.requestedBlock, 100);
}

TEST_F(CMainDlgTransferTest, UnansweredRequestLeavesItToTheNoDataWatchdogAndReconnectIsClean) {
    FillSet(*mendra);
    mendra->sink.StartParameterBlockTransfer(0);
    dlg.queuedCommand = "4";
    dlg.blockRequestWaiting = 1;
    dlg.requestedBlock = 2;
    dlg.transferStep = 3;
    // The analyser stops answering after the last line it sent.
    analyser->SetReading(false);
    dlg.StartTimer(kNoDataTimer, 5000);
    loop.AdvanceBy(4999);
    EXPECT_TRUE(dlg.port->IsOpen());
    loop.AdvanceBy(1);
    EXPECT_FALSE(dlg.port->IsOpen());
    loop.RunUntilIdle();
    analyser->SetReading(true);

    vardle->Answer("GetPCBatteryProperties", 0.5);
    ASSERT_EQ(dlg.ConnectInstrument(), 1);
    ASSERT_TRUE(dlg.port->IsOpen());
    EXPECT_EQ(dlg.transferOn, 0);
    EXPECT_EQ(dlg.transferStep, 0);
    EXPECT_EQ(dlg.queuedCommand, "");
    EXPECT_EQ(dlg.storedCommand, "");
    EXPECT_EQ(dlg.blockRequestWaiting, 0);
    EXPECT_EQ(dlg.requestedBlock, 100);

    // A new transfer on the new connection starts from block 2.
    dlg.StopTimer(kWatchdogTimer);
    Connected();
    // The new connection begins with "Q".
    ASSERT_TRUE(PumpUntil([&] { return CommandsEndWith({"Q"}); }));
    analyser->ClearReceived();
    mendra->ClearCalls();
    mendra->sink.StartParameterBlockTransfer(0);
    dlg.SendNextRequest();
    ASSERT_TRUE(PumpUntil([&] {
        return CommandsEndWith({"B", "0"});
    })) << ::testing::PrintToString(analyser->Commands());
    // The old connection's "Q" can still be on the line when the new one's
    // is counted: only the transfer after them matters here.
    std::vector<std::string> commands = analyser->Commands();
    while (!commands.empty() && commands.front() == "Q") {
        commands.erase(commands.begin());
    }
    EXPECT_EQ(commands, kTransferTranscript);
}

TEST_F(CMainDlgTransferTest, ResetMemoryOnlyWhenOnline) {
    dlg.online = 0;
    mendra->sink.ResetPelnoMemory();
    dlg.online = 1;
    mendra->sink.ResetPelnoMemory();
    EXPECT_EQ(SentSoFar(), "M");
}

TEST_F(CMainDlgTransferTest, DumpOfTwoRecordsReachesNimbrel) {
    nimbrel->Answer("StartDataDump", 6);
    nimbrel->Answer("DataDumpProgress", 1);
    dlg.block8.serialNumber = 212;
    dlg.block8.instrumentType = 2;
    dlg.block8.firmwareVersion = 1.81f;
    mendra->sink.DoStartDataDump();
    ASSERT_TRUE(PumpUntil([&] { return nimbrel->Count("DataDumpComplete") == 1; }))
        << ::testing::PrintToString(journal);
    EXPECT_EQ(analyser->Commands(), std::vector<std::string>({"P", "P", "P", "P"}));
    const std::vector<std::string> want = {"StartDataDump(212,2,1.81)", "DoMaxMin(0)",
                                           "DataDumpProgress(1,2)", "DataDumpProgress(2,2)",
                                           "DataDumpComplete(2,2)"};
    std::vector<std::string> dumpCalls;
    for (const std::string& call : nimbrel->Calls()) {
        if (call.rfind("StartDataDump", 0) == 0 || call.rfind("DoMaxMin", 0) == 0 ||
            call.rfind("DataDump", 0) == 0) {
            dumpCalls.push_back(call);
        }
    }
    EXPECT_EQ(dumpCalls, want);
    EXPECT_TRUE(plotwick->Called("GraphToDump(2)"));
    EXPECT_TRUE(plotwick->Called("DumpComplete()"));
    EXPECT_EQ(dlg.dumpEnded, 1);
    EXPECT_EQ(dlg.dumpExpected, 0);
    // The end marker left the dump's mode behind.
    EXPECT_EQ(dlg.instrumentMode, 30);
    EXPECT_EQ(dlg.setupOperation, -1);
}

TEST_F(CMainDlgTransferTest, DumpFileThatCannotBeCreatedIsReported) {
    nimbrel->Answer("StartDataDump", 7);
    host.ExpectMessageBox("Errors occured creating Data Dump File", platform::IDOK);
    mendra->sink.DoStartDataDump();
    EXPECT_EQ(SentSoFar(), "");
}

TEST_F(CMainDlgTransferTest, DumpLineOutcomes) {
    const std::string record =
        sim::MeasurementBody(sim::Measurement{}).substr(0, sim::kDumpRecordLength);
    struct Case {
        const char* name;
        int expected;
        int progress;  // DataDumpProgress answer
        std::string body;
        int result;
        std::string sent;
        std::string complete;  // DataDumpComplete call, empty when none
    };
    const Case cases[] = {
        {"end after 1 of 2 records", 2, 1, "*", 1, {}, "DataDumpComplete(1,2)"},
        {"comma inside", 2, 1, "12,5", 0, {"Q"}, "DataDumpComplete(-9999,-9999)"},
        {"star inside", 2, 1, "12*5", 0, {"Q"}, "DataDumpComplete(-9999,-9999)"},
        {"record that cannot be stored", 2, 0, record, 1, {"Q"}, "DataDumpComplete(-9999,-9999)"},
        {"empty", 2, 1, "", 0, {}, ""},
        // Last: the analyser answers the "P" with its records.
        {"count", 0, 1, ",2", 1, {"P"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.dumpEnded = 0;
        dlg.dumpReceived = 1;
        dlg.dumpExpected = c.expected;
        nimbrel->Answer("DataDumpProgress", c.progress);
        nimbrel->ClearCalls();
        analyser->ClearReceived();
        if (c.progress == 0) {
            host.ExpectMessageBox("An Error occured saving Recording Data.", platform::IDOK);
        }
        EXPECT_EQ(dlg.OnPLine(c.body), c.result);
        EXPECT_EQ(SentSoFar(), c.sent);
        if (c.complete.empty()) {
            EXPECT_EQ(nimbrel->Count("DataDumpComplete"), 0);
        } else {
            EXPECT_TRUE(nimbrel->Called(c.complete)) << ::testing::PrintToString(nimbrel->Calls());
        }
        loop.RunUntilIdle();
    }
}

TEST_F(CMainDlgTransferTest, TuningLineOutcomes) {
    struct Case {
        const char* name;
        std::string body;
        int ledTuneCount;
        int plotwickAnswer;
        int result;
        int mode;
        int status;
        std::string sent;
        std::string plotwickCall;  // last LEDTuning call, empty when none
        std::function<void(const CMainDlg&)> check;
    };
    const Case cases[] = {
        {"step with steps left",
         ",1,120.5,850,1,125,126,253,2",
         3,
         0,
         1,
         101,
         70,
         {},
         "LEDTuning(100,3,1,120.5,850,0,0,-1,1)",
         [](const CMainDlg& d) {
             EXPECT_EQ(d.ledTuneCount, 4);
             EXPECT_EQ(d.measured.par, 850);
         }},
        {"last step",
         "1,120.5,850,1,125,126,253,0",
         3,
         0,
         1,
         101,
         70,
         {"Q"},
         "LEDTuning(102,0,0,0,0,0,0,-1,0)",
         [](const CMainDlg& d) {
             EXPECT_EQ(d.ledTuneState, 70);
             EXPECT_EQ(d.ledTuneCount, 0);
         }},
        // Without a module to tune the analyser leaves its tuning mode.
        {"module tuning step", "8,250.0,900,1,125,126,253,4", 0, 0, 1, 102, 71, {"Q"}, "", nullptr},
        {"accepted result",
         "255,1200,3400,980",
         5,
         1,
         1,
         101,
         70,
         {},
         "LEDTuning(101,5,-9,255,1200,1.7,980,-1,-1)",
         [](const CMainDlg& d) { EXPECT_EQ(d.ledTuneState, 60); }},
        {"rejected result",
         "256,1200,3400,980",
         5,
         0,
         1,
         101,
         70,
         {},
         "LEDTuning(101,5,-9,256,1200,1.7,980,-1,-1)",
         [](const CMainDlg& d) { EXPECT_EQ(d.ledTuneState, 70); }},
        {"result with a bad A/D value", "257,1200,3400,980", 5, 1, 0, 101, 70, {}, "", nullptr},
        {"three values", "1,2,3", 0, 0, 0, 101, 70, {}, "", nullptr},
        {"value that is no number", "1,x,850,1,125,126,253,2", 0, 0, 0, 101, 70, {}, "", nullptr},
        {"empty", ",", 0, 0, 0, 101, 70, {}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.ledTuneType = -9;
        dlg.ledTuneCount = c.ledTuneCount;
        dlg.ledTuneState = 70;
        vardle->Answer("GetBatteryStatus", 1);
        plotwick->Answer("LEDTuning", c.plotwickAnswer);
        plotwick->ClearCalls();
        analyser->ClearReceived();
        int mode = 101;
        int status = 70;
        EXPECT_EQ(dlg.OnTLine(c.body, mode, status), c.result);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(SentSoFar(), c.sent);
        std::string last;
        for (const std::string& call : plotwick->Calls()) {
            if (call.rfind("LEDTuning(", 0) == 0) {
                last = call;
            }
        }
        EXPECT_EQ(last, c.plotwickCall);
        if (c.check) {
            c.check(dlg);
        }
    }
}

TEST_F(CMainDlgTransferTest, TuningStepWithARefusedBatteryEndsTheTuning) {
    vardle->Answer("GetBatteryStatus", 0);
    dlg.firmwareSupportsTuning = 1;
    dlg.ledTuneState = 70;
    int mode = 101;
    int status = 70;
    EXPECT_EQ(dlg.OnTLine("1,120.5,850,1,95,96,253,2", mode, status), 1);
    EXPECT_FALSE(dlg.port->IsOpen());
    EXPECT_TRUE(plotwick->Called("LEDTuning(103,0,0,0,0,0,0,0,0)"));
    EXPECT_TRUE(plotwick->Called("PelnoMode(-1)"));
    EXPECT_TRUE(nimbrel->Called("ExternalEnable(1)"));
}

TEST_F(CMainDlgTransferTest, MalformedTuningLineDisablesThePanelOnce) {
    int mode = 101;
    int status = 70;
    EXPECT_EQ(dlg.OnTLine("1,2,3", mode, status), 0);
    EXPECT_TRUE(nimbrel->Called("ExternalEnable(0)"));
    EXPECT_FALSE(plotwick->Called("PelnoMode(101)"));
}

TEST_F(CMainDlgTransferTest, PendingLineGoesOutOnAnEmptyDLine) {
    dlg.storedCommand = "4,1.5,300\r";
    analyser->SendLine('D', "");
    ASSERT_TRUE(PumpUntil([&] {
        return analyser->Received().find("4,1.5,300\r") != std::string::npos;
    })) << analyser->Received();
    EXPECT_EQ(analyser->Received().find("4,1.5,300\r"), 0u);
}

// After login the tuning is decided on the analyser's own block 2, which it
// reports only after the transfer's closing "0": a data line that comes
// first must not refuse the tuning for want of a cuvette.
TEST_F(CMainDlgTransferTest, LoginTuningWaitsForThisConnectionsBlock2) {
    const auto dispatch = [&](char letter, const std::string& body) {
        std::string line = sim::FrameLine(letter, body);
        line.pop_back();
        return dlg.DispatchLine(line);
    };
    const std::string dataLine = sim::MeasurementBody(sim::Measurement{});
    vardle->Answer("GetBatteryStatus", 1);  // the analyser's batteries are good
    const struct {
        const char* name;
        const char* block2;
        bool tunes;
    } cases[] = {
        // Refused first: a tuning once started goes on with the analyser.
        {"no cuvette", "2,3,0,0,0.70,1.00,0,1,0.50", false},
        {"a cuvette is present", "2,3,1,0,0.70,1.00,0,1,0.50", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Connected();
        dlg.probePresent = 0;  // as at connect
        plotwick->ClearCalls();
        analyser->ClearReceived();
        FillSet(*mendra);
        dlg.firmwareSupportsTuning = 1;
        mendra->Answer("CanLEDTune", 2);
        mendra->sink.StartParameterBlockTransfer(2);
        ASSERT_EQ(dlg.ledTuneState, 50);
        dlg.SendNextRequest();
        ASSERT_TRUE(PumpUntil([&] {
            return CommandsEndWith({"B", "0"});
        })) << ::testing::PrintToString(analyser->Commands());
        analyser->ClearReceived();

        // Data lines before the analyser's blocks: nothing is decided.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(dispatch('M', dataLine), 1);
        }
        EXPECT_EQ(dlg.ledTuneState, 50);
        EXPECT_EQ(dlg.ledTuneCount, -1);
        EXPECT_EQ(plotwick->Count("LEDTuning"), 0);
        EXPECT_EQ(SentSoFar(), "");

        ASSERT_EQ(dispatch('B', c.block2), 1);
        EXPECT_EQ(dlg.probePresent, c.tunes ? 1 : 0);
        ASSERT_EQ(dispatch('M', dataLine), 1);
        if (c.tunes) {
            EXPECT_EQ(dlg.ledTuneCount, 0);
            EXPECT_EQ(dlg.queuedCommand, "4");
            for (const std::string& call : plotwick->Calls()) {
                EXPECT_NE(call.rfind("LEDTuning(102,", 0), 0u) << "refused: " << call;
            }
        } else {
            EXPECT_EQ(dlg.ledTuneState, 70);
            int refusals = 0;
            for (const std::string& call : plotwick->Calls()) {
                refusals += call.rfind("LEDTuning(102,0,0,0,0,0,0,0,", 0) == 0 ? 1 : 0;
            }
            EXPECT_EQ(refusals, 1);
        }
    }
}

TEST_F(CMainDlgTransferTest, LedTuningRunsFromTheALineToItsLastStep) {
    vardle->Answer("GetBatteryStatus", 1);
    dlg.ledTuneState = 50;
    dlg.ledTuneCount = -1;
    dlg.probePresent = 1;
    dlg.SendNextRequest();
    // "A", then the queued "4" on the analyser's A line; three steps follow
    // and the last one ends the tuning with "Q".
    ASSERT_TRUE(PumpUntil([&] { return CommandsEndWith({"Q"}); }))
        << ::testing::PrintToString(analyser->Commands());
    EXPECT_EQ(analyser->Commands(), std::vector<std::string>({"A", "4", "Q"}));
    EXPECT_EQ(dlg.queuedCommand, "");
    EXPECT_EQ(plotwick->Count("LEDTuning"), 1 + 3 + 1);
    EXPECT_TRUE(plotwick->Called("LEDTuning(102,0,0,0,0,0,0,-1,0)"));
    EXPECT_EQ(dlg.ledTuneState, 70);
    EXPECT_EQ(dlg.ledTuneCount, 0);
}

TEST_F(CMainDlgTransferTest, LedTuningEndsDoneOnTheAnalysersResultLine) {
    vardle->Answer("GetBatteryStatus", 1);
    plotwick->Answer("LEDTuning", 1);
    analyser->SetLedTuningResult(true);
    dlg.ledTuneState = 50;
    dlg.ledTuneCount = -1;
    dlg.probePresent = 1;
    dlg.SendNextRequest();
    // Two steps, then the result in place of the third: the analyser leaves
    // its tuning by itself, so no "Q" follows.
    ASSERT_TRUE(PumpUntil([&] { return dlg.ledTuneState == 60; }))
        << ::testing::PrintToString(plotwick->Calls());
    EXPECT_TRUE(plotwick->Called("LEDTuning(101,2,0,255,1200,1.7,980,-1,-1)"))
        << ::testing::PrintToString(plotwick->Calls());
    EXPECT_EQ(SentSoFar(), "A4");
}

TEST_F(CMainDlgTransferTest, MendraEventsReachTheOtherControls) {
    struct Case {
        const char* name;
        std::function<void(CMainDlgTransferTest&)> fire;
        std::vector<std::string> calls;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"graph preferences of the set",
         [](CMainDlgTransferTest& t) { t.mendra->sink.GraphModified(); },
         {"Plotwick.LoadSetGraphPref(/u/set.set,3,77,1)"},
         {}},
        {"error 1007 with no recording",
         [](CMainDlgTransferTest& t) { t.mendra->sink.OnError(1007); },
         {"Recording.PelnoSCEC(76,0)", "Vardle.ErrorMode(1007)"},
         {}},
        {"error 1100 during a recording stops it",
         [](CMainDlgTransferTest& t) {
             t.dlg.recordTimer.recordingType = 1;
             t.mendra->sink.OnError(1100);
         },
         {},
         {"Vardle.ErrorMode(1100)"}},
        {"recording options accepted refresh the editor",
         [](CMainDlgTransferTest& t) {
             t.recording->Answer("DoRecordingOptionsForSet", 1);
             t.mendra->sink.DoRecordOptionsForSet("/u/a.set", 2, 9, 0, 0, 0, "");
         },
         {"Recording.SetSzUserDir(/u/)", "Recording.DoRecordingOptionsForSet(/u/a.set,2,9,1)",
          "Mendra.DoRefreshSettingsEditor(4,/u/a.set,2,9)"},
         {}},
        {"treatment editor cancelled",
         [](CMainDlgTransferTest& t) { t.mendra->sink.RequestTreatmentEditor("/u/t.trt", 1, 5); },
         {"Recording.DoTreatmentEditor(/u/t.trt,1,5)"},
         {"Mendra.DoRefreshSettingsEditor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.recordTimer.recordingType = -1;
        mendra->AnswerText("GetSzSetFileName", "/u/set.set");
        mendra->Answer("GetISetIndex", 3);
        mendra->Answer("GetISetID", 77);
        mendra->Answer("GetIPluginType", 1);
        mendra->AnswerText("GetSzUserDir", "/u/");
        journal.clear();
        c.fire(*this);
        EXPECT_TRUE(InOrder(c.calls)) << ::testing::PrintToString(journal);
        for (const std::string& call : c.absent) {
            for (const std::string& made : journal) {
                EXPECT_NE(made.rfind(call, 0), 0u) << made;
            }
        }
    }
}

}  // namespace

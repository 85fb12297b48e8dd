#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/tests/RecordingFixture.h"

namespace {

using namespace recordingtest;

TEST_F(CMainDlgRecordingTest, KeyPressNeedsNoSteadyPressAndTakesOneRecordPerLine) {
    ASSERT_EQ(Begin(KeyPressOptions()), 1);
    EXPECT_EQ(dlg.recordTimer.recordingType, 0);
    // The control was made ready at once, with no settle to wait for.
    EXPECT_TRUE(recording->Called("ExtReadyPressed(1)"));
    EXPECT_TRUE(recording->Called("SettleOver()"));
    EXPECT_EQ(dlg.recordFilePath, "/data/leaf.dat");
    EXPECT_TRUE(nimbrel->Called("SetTabrixName(/data/leaf.dat)"));
    // The header lines, in their order, before the recording is armed.
    std::vector<std::string> order;
    for (const std::string& call : journal) {
        for (const char* want :
             {"Mendra.WriteFileHeaderInfo(/data/leaf.dat,0)", "Recording.CommenceRecording()",
              "Mendra.WriteControlValues()", "Mendra.WriteControlValuesB2()",
              "Mendra.WriteSystemSettings()", "Recording.ExtReadyPressed(1)"}) {
            if (call == want) {
                order.push_back(call);
            }
        }
    }
    EXPECT_EQ(order.size(), 6u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return std::find(journal.begin(), journal.end(), a) <
               std::find(journal.begin(), journal.end(), b);
    }));

    Line();
    // The timing never records a key press on its own.
    Lines(3);
    EXPECT_EQ(nimbrel->Count("RecordData"), 0);

    recording->ClearCalls();
    recording->sink.TakeRecord();
    recording->sink.TakeRecord();  // the same line: refused
    EXPECT_EQ(nimbrel->Count("RecordData"), 1);
    EXPECT_EQ(recording->Calls().back(), "RecordTaken(-1)");
    EXPECT_TRUE(recording->Called("RecordTaken(0)"));
    EXPECT_EQ(Alarms(), 1);

    // The record button stays disabled through the rest of that line, then
    // comes back with the next one.
    Line();
    EXPECT_TRUE(recording->Called("DisableRecord()"));
    EXPECT_FALSE(recording->Called("ReEnableRecord()"));
    Line();
    EXPECT_TRUE(recording->Called("ReEnableRecord()"));
    recording->sink.TakeRecord();
    EXPECT_EQ(nimbrel->Count("RecordData"), 2);
    EXPECT_EQ(Alarms(), 2);
}

// A start that the analyser's set-up refuses says why and changes nothing.
TEST_F(CMainDlgRecordingTest, MisconfiguredAnalyserRefusesTheStart) {
    struct Case {
        const char* member;
        int answer;
        const char* message;
    };
    const Case cases[] = {
        {"CheckPelnoProbeStatus", 1006,
         "PELNO Parameters misconfiguration.\r\nCuvette/Chamber detected but not set to that "
         "mode.\r\nUnable to start Recording."},
        {"CheckPelnoProbeStatus", 1007,
         "PELNO Parameters misconfiguration.\r\nCuvette/Chamber not detected.\r\nUnable to "
         "start Recording."},
        {"CheckPelnoProbeStatusCode", 1006,
         "PELNO misconfiguration.\r\nCuvette/Chamber connected, but not set to that "
         "mode.\r\nUnable to start Recording."},
        {"CheckPelnoProbeStatusCode", 1007,
         "PELNO misconfiguration.\r\nCuvette/Chamber has been disconnected.\r\nUnable to "
         "start Recording."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        mendra->Answer("CheckPelnoProbeStatus", 0);
        mendra->Answer("CheckPelnoProbeStatusCode", 0);
        mendra->Answer(c.member, c.answer);
        host.ExpectMessageBox(c.message, platform::IDOK);
        EXPECT_EQ(Begin(TimedOptions(60, 0, 0)), 0);
        host.Verify();
        EXPECT_EQ(recording->Count("StartRecording"), 0);
        EXPECT_FALSE(dlg.recordTimer.IsActive());
    }
}

// The analyser's record key gives a key-press record, one per line.
TEST_F(CMainDlgRecordingTest, AnalyserKeyTakesAKeyPressRecord) {
    ASSERT_EQ(Begin(KeyPressOptions()), 1);
    Line();
    recording->ClearCalls();
    Line('R', "");
    EXPECT_EQ(nimbrel->Count("RecordKeyPressData"), 1);
    EXPECT_EQ(nimbrel->Count("RecordData"), 0);
    EXPECT_TRUE(recording->Called("RecordTaken(4)"));
    EXPECT_TRUE(recording->Called("DisableRecord()"));
    // A Single press before the next measuring line is refused.
    recording->sink.TakeRecord();
    EXPECT_EQ(recording->Calls().back(), "RecordTaken(-1)");
    EXPECT_EQ(Alarms(), 1);
    Line();
    Line('R', "");
    EXPECT_EQ(nimbrel->Count("RecordKeyPressData"), 2);
    EXPECT_EQ(Alarms(), 2);
}

TEST_F(CMainDlgRecordingTest, TimedBlocksComeAtTheirVirtualTimesWhateverTheLocalClockDoes) {
    struct Case {
        const char* name;
        std::time_t wall;
    };
    // Start at 02:59:00 summer time: the clocks go back while the blocks run.
    const Case cases[] = {{"plain June day", 1718447400}, {"end of summer time", 1729990740}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testfiles::ScopedTimeZone zone(testfiles::kCentralEuropeanTime);
        clock.SetWallTime(c.wall);
        recordSeconds.clear();
        recordsSeen = nimbrel->Count("RecordData");
        Alarms();
        const int startAlarms = alarms;

        ASSERT_EQ(Begin(TimedOptions(60, 5, 3)), 1);
        // A timed recording waits for the user's Start.
        EXPECT_FALSE(recording->Called("ExtReadyPressed(1)"));
        Line();
        const int start = seconds;
        PressStart();
        EXPECT_TRUE(recording->Called("SettleStart(1)"));
        Lines(95);

        // The settle's zero on the next line, a settle of 10 s after it, three
        // records 5 s apart, 60 s, three more.
        std::vector<int> relative;
        for (int s : recordSeconds) {
            relative.push_back(s - start);
        }
        EXPECT_EQ(relative, (std::vector<int>{11, 16, 21, 81, 86, 91}));
        // One alarm pulse for each record.
        EXPECT_EQ(Alarms() - startAlarms, 6);
        EXPECT_EQ(recording->Count("ResetRecordBlock"), 2 * (&c - cases + 1));
        EXPECT_EQ(dlg.StopRecording(0, 2), 1);
    }
}

// The rule that takes a timed record: the line at its due time, or a
// little before it, takes it, and the next one is due an interval after
// that due time, whichever line took it. The analyser's lines come 1.6 s
// apart, some a millisecond early, some late.
TEST_F(CMainDlgRecordingTest, TimedRecordsKeepTheirRateOnLinesAMomentEarlyOrLate) {
    struct Case {
        const char* name;
        float interval;
        int lines;
        std::vector<int> gaps;  // lines between two records
        size_t records;
    };
    const Case cases[] = {
        {"1.6 s: every line", 1.6f, 30, {1}, 30},
        {"3.2 s: every second line", 3.2f, 30, {2}, 15},
        // 80 s of lines: 16 records, none drifting.
        {"5 s: every third or fourth line", 5.0f, 50, {3, 4}, 16},
    };
    // Each line's offset from its nominal time, ms.
    const int offsets[] = {0, -1, 1, -1, -1, 0, 1};
    std::vector<double> nextShown;  // the seconds "[Next in ...]" shows
    recording->OnEachCall([&nextShown](const std::string& call) {
        if (call.rfind("NextRecordDue(", 0) == 0) {
            nextShown.push_back(std::stod(call.substr(14)) * 86400.0);
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Begin(TimedOptions(c.interval, 0, 0)), 1);
        Line();
        PressStart();
        // The settle with its zero, then the first record.
        const int before = nimbrel->Count("RecordData");
        for (int i = 0; i < 20 && nimbrel->Count("RecordData") == before; ++i) {
            Line();
        }
        ASSERT_EQ(nimbrel->Count("RecordData"), before + 1);
        nextShown.clear();
        std::vector<int> taken;
        int records = nimbrel->Count("RecordData");
        for (int i = 1; i <= c.lines && !HasFatalFailure(); ++i) {
            const int offset = offsets[i % std::size(offsets)];
            const int previous = offsets[(i - 1) % std::size(offsets)];
            LineAfter(1600 + offset - previous);
            if (nimbrel->Count("RecordData") > records) {
                records = nimbrel->Count("RecordData");
                taken.push_back(i);
            }
        }
        EXPECT_EQ(taken.size(), c.records);
        for (size_t k = 0; k < taken.size(); ++k) {
            const int gap = taken[k] - (k == 0 ? 0 : taken[k - 1]);
            EXPECT_NE(std::find(c.gaps.begin(), c.gaps.end(), gap), c.gaps.end())
                << "record " << k + 1 << " " << gap << " lines after the one before";
        }
        // What "[Next in ...]" shows is always more than a moment: a line
        // within a moment of the due time takes the record.
        for (double left : nextShown) {
            EXPECT_GT(left, CRecordTimer::kEarlyLineSeconds);
        }
        EXPECT_EQ(dlg.StopRecording(0, 2), 1);
    }
    recording->OnEachCall(nullptr);
}

TEST_F(CMainDlgRecordingTest, AZeroDuringTheSettleExtendsIt) {
    ASSERT_EQ(Begin(TimedOptions(60, 0, 0)), 1);
    Line();
    const int start = seconds;
    PressStart();
    Lines(4);
    recording->ClearCalls();
    Line('Z', ",3");  // 5 s into the settle the analyser zeroes again
    EXPECT_TRUE(recording->Called("RecordTaken(16)"));
    // The settle after the first zero had 6 s left.
    EXPECT_TRUE(recording->Called("GetSettleTime(5,6,0)"));
    // A settle already ran: no place-holder record.
    EXPECT_EQ(mendra->Count("DoPlaceHolderRecording"), 0);
    Lines(12);
    // The settle now ends 10 s after the last zero.
    ASSERT_EQ(recordSeconds.size(), 1u);
    EXPECT_EQ(recordSeconds[0] - start, 15);
}

// A settle of no seconds never ends by itself: the records start at once,
// after Start and after the zero alike.
TEST_F(CMainDlgRecordingTest, NoSettleStartsTheRecordsOnTheNextLine) {
    recording->Answer("GetSettleTime", 0);
    ASSERT_EQ(Begin(TimedOptions(30, 0, 0)), 1);
    Line();
    const int start = seconds;
    PressStart();
    EXPECT_TRUE(recording->Called("SettleOver()"));
    Lines(32);
    std::vector<int> relative;
    for (int s : recordSeconds) {
        relative.push_back(s - start);
    }
    // Start, then the zero asked for on the first line; 30 s later the next.
    EXPECT_EQ(relative, (std::vector<int>{1, 2, 32}));
}

TEST_F(CMainDlgRecordingTest, PauseHoldsTheRecordsAndResumeWaitsAnInterval) {
    ASSERT_EQ(Begin(TimedOptions(30, 0, 0)), 1);
    Line();
    const int start = seconds;
    PressStart();
    Lines(20);  // record at 11
    recording->sink.TimedPauseResume(1);
    EXPECT_EQ(dlg.recordTimer.paused, 1);
    Lines(100);  // the record due at 41 is not taken
    recording->sink.TimedPauseResume(0);
    const int resumed = seconds;
    Lines(35);
    std::vector<int> relative;
    for (int s : recordSeconds) {
        relative.push_back(s - start);
    }
    EXPECT_EQ(relative, (std::vector<int>{11, resumed - start + 30}));
}

// An automatic response curve without the module: each level's records
// begin after its settle, and the curve's end restarts the transfer of the
// user's parameters.
TEST_F(CMainDlgRecordingTest, AutomaticResponseCurveRecordsEachLevelAndEndsWithATransfer) {
    recording->Answer("GetB2Control", 1);
    recording->Answer("RestartResponse", 0);
    ASSERT_EQ(Begin(ResponseOptions(5, 2)), 1);
    EXPECT_EQ(dlg.recordTimer.autoResponse, 1);
    EXPECT_TRUE(mendra->Called("PrepareB3ForRecording(0)"));
    Line();
    const int start = seconds;
    PressStart();
    Lines(16);
    std::vector<int> relative;
    for (int s : recordSeconds) {
        relative.push_back(s - start);
    }
    EXPECT_EQ(relative, (std::vector<int>{11, 16}));
    // The level's two records done: the control applies the next level.
    EXPECT_TRUE(plotwick->Called("DrawRecordBlockEnd(32)"));
    EXPECT_TRUE(recording->Called("RecordTaken(32)"));

    // The control applies the next level: its block 4 goes to the analyser.
    mendra->AnswerText("FormatBLine4", "4,2.5,300,500,0,25,200,1,0\r");
    recording->sink.DoApplyNewResponseLevel(500, 0, 25, 200, 200, 1, 0);
    EXPECT_EQ(dlg.storedCommand, "4,2.5,300,500,0,25,200,1,0\r");
    EXPECT_EQ(dlg.sendBlock4Wanted, 1);
    // The poll sends it; the analyser's block 4 that answers starts the
    // level's settle.
    recording->Answer("GetB2Control", 0);  // no level left
    const size_t settles = recording->settleStartMs.size();
    for (int i = 0; i < 30 && recordSeconds.size() < 4; ++i) {
        Line();
    }
    ASSERT_EQ(recordSeconds.size(), 4u);
    ASSERT_EQ(recording->settleStartMs.size(), settles + 1);
    EXPECT_TRUE(recording->Called("GetSettleTime(40,0,0)"));
    const int64_t level = recording->settleStartMs.back();
    EXPECT_EQ(recordSeconds[2] * 1000 - level, 10000);
    EXPECT_EQ(recordSeconds[3] * 1000 - level, 15000);
    EXPECT_TRUE(plotwick->Called("DrawRecordBlockEnd(64)"));
    EXPECT_TRUE(recording->Called("RestartResponse()"));
    EXPECT_EQ(dlg.recordTimer.recordingType, -1);
    EXPECT_EQ(dlg.transferOn, 1);
    EXPECT_EQ(dlg.transferStep, 2);
}

TEST_F(CMainDlgRecordingTest, StoppingACurveRestartsTheParameterTransfer) {
    struct Case {
        const char* name;
        std::map<int, float> options;
        std::function<void(CMainDlgRecordingTest&)> stop;
        int transfer;
    };
    const std::vector<Case> cases = {
        {"response curve, user's stop", ResponseOptions(5, 2),
         [](CMainDlgRecordingTest& t) { t.recording->sink.RecordingStopped(); }, 1},
        {"response curve, stopped for an error", ResponseOptions(5, 2),
         [](CMainDlgRecordingTest& t) {
             t.host.ExpectMessageBox("An Error occured during Response Curve.", platform::IDOK);
             t.dlg.PostStopRecording(10);
             t.loop.RunUntilIdle();
         },
         1},
        {"response curve, analyser switched off", ResponseOptions(5, 2),
         [](CMainDlgRecordingTest& t) { t.dlg.StopRecording(0, -1); }, 1},
        {"timed, user's stop", TimedOptions(60, 0, 0),
         [](CMainDlgRecordingTest& t) { t.recording->sink.RecordingStopped(); }, 0},
    };
    recording->Answer("GetB2Control", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.transferOn = 0;
        dlg.transferStep = 100;
        ASSERT_EQ(Begin(c.options), 1);
        c.stop(*this);
        EXPECT_FALSE(dlg.recordTimer.IsActive());
        EXPECT_TRUE(recording->Called("StartRecording(-4,0)"));
        EXPECT_EQ(dlg.transferOn, c.transfer);
        EXPECT_EQ(dlg.transferStep, c.transfer ? 2 : 100);
        host.Verify();
    }
}

// Every line that does not reach the data file stops the recording once,
// with the reason, and tells the user.
TEST_F(CMainDlgRecordingTest, EveryFailedWriteStopsTheRecordingWithOneMessage) {
    struct Case {
        const char* name;
        std::function<void(CMainDlgRecordingTest&)> fail;
        std::map<int, float> options;
        bool startFails;
    };
    const std::vector<Case> cases = {
        {"header", [](CMainDlgRecordingTest& t) { t.mendra->Answer("WriteFileHeaderInfo", 0); },
         TimedOptions(5, 0, 0), true},
        {"recording lines",
         [](CMainDlgRecordingTest& t) { t.recording->Answer("CommenceRecording", 0); },
         TimedOptions(5, 0, 0), true},
        {"system settings",
         [](CMainDlgRecordingTest& t) { t.mendra->Answer("WriteSystemSettings", 0); },
         TimedOptions(5, 0, 0), true},
        {"timed record", [](CMainDlgRecordingTest& t) { t.nimbrel->Answer("RecordData", 7); },
         TimedOptions(5, 0, 0), false},
        {"steady-Pn line", [](CMainDlgRecordingTest& t) { t.nimbrel->Answer("SteadyPN", 7); },
         [] {
             auto o = TimedOptions(5, 0, 0);
             o[3] = 1.0f;
             return o;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fail(*this);
        host.ExpectMessageBox(recordingtest::kSaveErrorText, platform::IDOK);
        const int started = Begin(c.options);
        EXPECT_EQ(started, c.startFails ? 0 : 1);
        if (!c.startFails) {
            Line();
            PressStart();
            Lines(12);
        }
        loop.RunUntilIdle();
        host.Verify();
        EXPECT_FALSE(dlg.recordTimer.IsActive());
        EXPECT_EQ(dlg.stopRecordingPending, 0);
        // A failed record is no record: nothing counted, no alarm.
        EXPECT_EQ(recording->Count("RecordTaken(2)"), 0) << "no record reported";
        // The next case writes again.
        for (const char* member :
             {"WriteFileHeaderInfo", "WriteSystemSettings", "DoPlaceHolderRecording"}) {
            mendra->Answer(member, 1);
        }
        recording->Answer("CommenceRecording", 1);
        nimbrel->Answer("RecordData", 1);
        nimbrel->Answer("SteadyPN", 0);
    }
    EXPECT_EQ(Alarms(), 0);
}

// A curve whose level cannot be set up stops with the reason and its text.
TEST_F(CMainDlgRecordingTest, ACurveThatCannotGoOnStopsWithItsReason) {
    auto batch = ResponseOptions(5, 2);
    batch[1] = 10;
    batch[12] = 0;
    batch[13] = 1;
    struct Case {
        const char* name;
        std::map<int, float> options;
        std::function<void(CMainDlgRecordingTest&)> act;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"first level of a curve", ResponseOptions(5, 2),
         [](CMainDlgRecordingTest& t) { t.recording->Answer("GetB2Control", 0); },
         "An Error occured loading Response Curve."},
        {"batch level's options", batch,
         [](CMainDlgRecordingTest& t) {
             t.recording->info.erase(2);
             t.recording->sink.SetNextBatchLevel(0);
         },
         "An Error occured during Response Curve."},
        {"batch level's lines", batch,
         [](CMainDlgRecordingTest& t) {
             t.recording->Answer("WriteNewBatchLevel", 0);
             t.recording->sink.SetNextBatchLevel(0);
         },
         recordingtest::kSaveErrorText.c_str()},
        {"batch level's first level", batch,
         [](CMainDlgRecordingTest& t) {
             t.recording->Answer("WriteNewBatchLevel", 1);
             t.recording->Answer("GetB2Control", 0);
             t.recording->sink.SetNextBatchLevel(1);
         },
         "An Error occured during Response Curve."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording->Answer("GetB2Control", 1);
        recording->info = c.options;
        host.ExpectMessageBox(c.message, platform::IDOK);
        if (c.options.at(1) == 10) {
            ASSERT_EQ(dlg.BeginRecording(), 1);
            c.act(*this);
        } else {
            c.act(*this);
            EXPECT_EQ(dlg.BeginRecording(), 0);
        }
        loop.RunUntilIdle();
        host.Verify();
        EXPECT_FALSE(dlg.recordTimer.IsActive());
        EXPECT_TRUE(recording->Called("StartRecording(-4,0)"));
        recording->ClearCalls();
    }
}

TEST_F(CMainDlgRecordingTest, ASecondFailureBeforeTheStopIsHandledAddsNoSecondMessage) {
    ASSERT_EQ(Begin(KeyPressOptions()), 1);
    Line();
    nimbrel->Answer("RecordData", 0);
    host.ExpectMessageBox(recordingtest::kSaveErrorText, platform::IDOK);
    recording->sink.TakeRecord();
    // The stop is still on its way: the next press writes nothing.
    recording->sink.TakeRecord();
    EXPECT_EQ(nimbrel->Count("RecordData"), 1);
    EXPECT_EQ(recording->Calls().back(), "RecordTaken(-1)");
    loop.RunUntilIdle();
    host.Verify();
    EXPECT_FALSE(dlg.recordTimer.IsActive());
}

}  // namespace

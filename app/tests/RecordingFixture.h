#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "app/tests/CRecordingDouble.h"
#include "app/tests/SimDlgFixture.h"
#include "app/tests/SimExchange.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScopedTimeZone.h"
#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/analyser-sim/SimLines.h"

// The main dialog during recordings, on the simulated analyser with doubles
// for every control, shared by the recording tests.
namespace recordingtest {

// What the main window says when a write of the recording failed: the
// fixture's data file lies in a folder that does not exist.
inline const std::string kSaveErrorText =
    "An Error occured saving Recording Data.\r\n'/data/leaf.dat'\r\nFile Error [Path Error]";

// The recording control with its options: each GetRecordingInfo item from a
// table, the error value for the others.
class CRecordingOptionsDouble : public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    std::map<int, float> info;
    // When each settle began, on the test's clock.
    const platform::Clock* clock = nullptr;
    std::vector<int64_t> settleStartMs;
    int SettleStart(int16_t bWillAutoZero) override {
        settleStartMs.push_back(clock ? clock->NowMs() : 0);
        return CRecordingDouble::SettleStart(bWillAutoZero);
    }
    float GetRecordingInfo(int16_t iWantedInfo, float fErrorValue) override {
        CRecordingDouble::GetRecordingInfo(iWantedInfo, fErrorValue);
        auto it = info.find(iWantedInfo);
        return it == info.end() ? fErrorValue : it->second;
    }
};

// Options as the control reports them for each kind of recording.
inline std::map<int, float> KeyPressOptions() {
    return {{0, 200}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}};
}
inline std::map<int, float> TimedOptions(float interval, float blockSpacing, float perBlock) {
    return {{0, 200},          {1, 2},        {2, interval}, {3, 0}, {4, 0}, {5, 10},
            {7, blockSpacing}, {8, perBlock}, {9, 0},        {10, 0}};
}
inline std::map<int, float> ResponseOptions(float interval, float perLevel) {
    return {{0, 200}, {1, 3}, {2, interval}, {3, 0}, {4, perLevel}, {5, 10},
            {6, 1},   {7, 0}, {8, 0},        {9, 0}, {10, 0},       {14, 10}};
}

// The main dialog on the simulated analyser's line with doubles for every
// control: measurement lines travel the whole way through the
// pseudo-terminal, the reader and the dispatcher, one per virtual second.
class CMainDlgRecordingTest : public SimDlgFixture<CMendraDouble, CRecordingOptionsDouble> {
public:
    void SetUp() override {
        clock.SetWallTime(1718447400);  // 2024-06-15 10:30 UTC
        // The analyser sends nothing of its own: every line comes from the
        // test, one per virtual second, and a zero is one Z line answered at
        // once (a test sends the balance's Y lines itself). Lines on the
        // simulator's real-time clock (its measurements, a zero's later
        // lines) would land in whichever virtual second the machine's load
        // puts them.
        AnalyserConfig config = QuietAnalyser();
        config.zeroLines = 1;
        config.diffBalLines = 0;
        Configure(config);
        ASSERT_NO_FATAL_FAILURE(StartAnalyser(config));
        AttachDoubles();
        recording->clock = &clock;
        ASSERT_NO_FATAL_FAILURE(OpenPort());
        dlg.connecting = 0;
        dlg.clockChecked = 1;
        dlg.rateConfirmed = 1;
        dlg.online = 1;
        dlg.awaitingFirstLogin = 0;
        dlg.instrumentMode = 40;

        // Every write reaches the file unless a case says otherwise.
        for (const char* member :
             {"WriteFileHeaderInfo", "WriteControlValues", "WriteControlValuesB2",
              "WriteSystemSettings", "DoPlaceHolderRecording"}) {
            mendra->Answer(member, 1);
        }
        nimbrel->Answer("RecordData", 1);
        nimbrel->Answer("RecordKeyPressData", 1);
        // The analyser's batteries are good.
        vardle->Answer("GetBatteryStatus", 1);
        recording->Answer("StartRecording", 1);
        recording->Answer("CommenceRecording", 1);
        recording->Answer("SteadyPressed", 1);
        recording->Answer("GetSettleTime", 10);
        recording->AnswerText("GetTabrixName", "/data/leaf.dat");
    }
    // A fixture's own analyser settings.
    virtual void Configure(AnalyserConfig& /*config*/) {}
    void TearDown() override {
        SimDlgFixture::TearDown();
        host.Verify();
    }

    // One second of virtual time, then one analyser line, handled whole with
    // every exchange it begins: the analyser answers within the second.
    void Line(char letter = 'M', const std::string& body = sim::MeasurementBody({})) {
        ++seconds;
        LineAfter(1000, letter, body);
    }
    // One analyser line ms of virtual time after the one before.
    void LineAfter(int64_t ms, char letter = 'M',
                   const std::string& body = sim::MeasurementBody({})) {
        Settle();
        loop.AdvanceBy(ms);
        // Measurement lines are counted by the values they give the live
        // data, other lines by the mode they give the recording control.
        const auto handled = [&] {
            return letter == 'M' ? nimbrel->Count("LoadTime") : recording->Count("PelnoMode");
        };
        const int before = handled();
        analyser->SendLine(letter, body);
        ASSERT_TRUE(platform::PumpUntil(
            loop, [&] { return handled() > before; }, platform::kRealTimeBoundMs, 50))
            << "line " << letter << " at " << seconds << " s not handled; port "
            << dlg.port->IsOpen() << ", journal tail " << (journal.empty() ? "" : journal.back())
            << ", active " << dlg.recordTimer.IsActive();
        Settle();
        if (nimbrel->Count("RecordData") > recordsSeen) {
            recordsSeen = nimbrel->Count("RecordData");
            recordSeconds.push_back(seconds);
        }
    }
    void Settle() { simexchange::Settle(loop, dlg, *analyser); }
    void Lines(int n) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
            Line();
        }
    }

    // The pulse-alarm commands the analyser received so far: waits for the
    // writer to pass a marker that the analyser ignores.
    int Alarms() {
        dlg.SendCommand("#");
        EXPECT_TRUE(analyser->WaitForReceived("#", platform::kRealTimeBoundMs));
        const std::string sent = analyser->Received();
        analyser->ClearReceived();
        alarms += static_cast<int>(std::count(sent.begin(), sent.end(), 'R'));
        return alarms;
    }

    // Starts a recording with these options from the menu's "&Begin".
    int Begin(std::map<int, float> options) {
        recording->info = std::move(options);
        return dlg.BeginRecording();
    }
    // The user presses Start (the control fires SteadyPressed).
    void PressStart() { recording->sink.SteadyPressed(); }

    int seconds = 0;  // virtual seconds since the test began
    int recordsSeen = 0;
    std::vector<int> recordSeconds;  // when each record was written
    int alarms = 0;
};

}  // namespace recordingtest

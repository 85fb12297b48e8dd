#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/CMainDlg.h"
#include "app/tests/CBrevikDouble.h"
#include "app/tests/CPlotwickDouble.h"
#include "app/tests/CVardleDouble.h"
#include "app/tests/CZerovaDouble.h"
#include "app/tests/SimExchange.h"
#include "controls/livedata/CNimbrelCtrl.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "lib/settings/CSetFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScopedTimeZone.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"
#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/analyser-sim/SimLines.h"

// The main dialog with the real recording and live data controls on the
// simulated analyser's line: the recording control writes its lines into
// the data file and the live data control the records, as the main window's
// timing asks for them. The users control is the double Mendra, which writes
// what a test wants of it; the fluorescence control is the test's
// (AttachGlimmet). One measurement line each virtual second. Base is the
// test's base class (::testing::Test, or TestWithParam).
template <class Base, class Mendra, class Dialogs = rectest::ScriptedDialogs>
class RecordingFileFixture : public Base {
public:
    void SetUp() override {
        // Every line comes from the test, and a zero is one Z line answered
        // at once (a test sends the balance's Y lines itself): nothing
        // arrives on the simulator's real-time clock.
        AnalyserConfig config;
        config.sendMeasurements = false;
        config.zeroLines = 1;
        config.diffBalLines = 0;
        analyser = std::make_unique<CAnalyserSim>(config);
        ASSERT_TRUE(analyser->Start());
        ::setenv("ORVANE_COM1", analyser->DevicePath().c_str(), 1);

        vardle = AttachDouble<CVardleDouble>(dlg.vardleCtrl, vardleEvents, journal);
        mendra = AttachDouble<Mendra>(dlg.mendraCtrl, mendraEvents, journal);
        mendra->dataPath = dataPath;
        AttachDouble<CBrevikDouble>(dlg.brevikCtrl, brevikEvents, journal);
        AttachDouble<CZerovaDouble>(dlg.zerovaCtrl, zerovaEvents, journal);
        AttachDouble<CPlotwickDouble>(dlg.plotwickCtrl, plotwickEvents, journal);
        AttachGlimmet();
        auto nimbrelControl = std::make_unique<CNimbrelCtrl>(nimbrelEvents, ui);
        nimbrel = nimbrelControl.get();
        dlg.nimbrelCtrl.Attach(std::move(nimbrelControl));
        auto recordingControl =
            std::make_unique<CRecordingCtrl>(recordingEvents, loop, host, &dialogs);
        recording = recordingControl.get();
        dlg.recordingCtrl.Attach(std::move(recordingControl));
        recording->SetPelnoConnected(1);

        dlg.SetPortDefaults();
        dlg.port->comPort = 1;
        ASSERT_EQ(dlg.OpenPort(), 1);
        dlg.connecting = 0;
        dlg.clockChecked = 1;
        dlg.rateConfirmed = 1;
        dlg.online = 1;
        dlg.awaitingFirstLogin = 0;
        dlg.instrumentMode = 40;
        vardle->Answer("GetBatteryStatus", 1);
        // Mendra's header lines are its own; the double writes what the
        // test wants of them.
        for (const char* member : {"WriteFileHeaderInfo", "WriteControlValues",
                                   "WriteControlValuesB2", "WriteSystemSettings"}) {
            mendra->Answer(member, 1);
        }
        mendra->AnswerText("GetSzSetFileName", setPath);
    }
    void TearDown() override {
        dlg.ClosePort();
        ::unsetenv("ORVANE_COM1");
        host.Verify();
    }
    // The fluorescence control the test works with.
    virtual void AttachGlimmet() = 0;

    // "&Begin": the options dialog is left with OK (the add-on module of
    // the given type in the set) and the new data file.
    int Begin(int pluginType = 0) {
        dialogs.options.runs.push_back({platform::IDOK, pluginType, "Leaf 3"});
        dialogs.options.browseAnswers.push_back(dataPath);
        host.ExpectMessageBox("Create\n\"" + dataPath + "\" ?", platform::IDYES);
        return dlg.BeginRecording();
    }

    // One second of virtual time, then one measurement line stamped with it;
    // a zero the line's poll asked for is answered within the same second.
    void Tick() {
        loop.AdvanceBy(1000);
        ++seconds;
        const std::time_t t = start + seconds;
        std::tm tm{};
        gmtime_r(&t, &tm);
        sim::Measurement m;
        m.month = tm.tm_mon + 1;
        m.day = tm.tm_mday;
        m.hour = tm.tm_hour;
        m.minute = tm.tm_min;
        m.second = tm.tm_sec;
        const int lines = vardle->Count("PelnoStatus");
        Settle();
        analyser->SendLine('M', sim::MeasurementBody(m));
        ASSERT_TRUE(platform::PumpUntil(
            loop, [&] { return vardle->Count("PelnoStatus") > lines; }, platform::kRealTimeBoundMs,
            50))
            << "the measurement line at " << seconds << " s was not handled";
        Settle();
    }
    void Settle() { simexchange::Settle(loop, dlg, *analyser); }
    void Ticks(int n) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
            Tick();
        }
    }
    // The analyser's record key.
    void KeyOnTheCuvette() {
        const int modes = vardle->Count("Mode");
        analyser->SendLine('R', "");
        ASSERT_TRUE(platform::PumpUntil(
            loop, [&] { return vardle->Count("Mode") > modes; }, platform::kRealTimeBoundMs, 50));
        loop.RunUntilIdle();
    }

    testfiles::ScopedTimeZone zone{"UTC0"};
    const std::time_t start = 1718447400;  // 2024-06-15 10:30:00 UTC
    platform::ManualClock clock{0, start};
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    CControlRegistry registry;
    res::StringTable strings;
    CMainDlg dlg{loop, host, registry, strings};
    CallJournal journal;
    CVardleEventSink vardleEvents{dlg};
    CNimbrelEventSink nimbrelEvents{dlg};
    CMendraEventSink mendraEvents{dlg};
    CBrevikEventSink brevikEvents{dlg};
    CRecordingEventSink recordingEvents{dlg};
    CZerovaEventSink zerovaEvents{dlg};
    CPlotwickEventSink plotwickEvents{dlg};
    CGlimmetEventSink glimmetEvents{dlg};
    Dialogs dialogs;
    rectest::ScratchFolder folder;
    const std::string setPath = folder.File("user.set");
    const std::string dataPath = folder.File("leaf.dat");
    CSetFile set{host, clock};
    CVardleDouble* vardle = nullptr;
    Mendra* mendra = nullptr;
    CNimbrelCtrl* nimbrel = nullptr;
    CRecordingCtrl* recording = nullptr;
    std::unique_ptr<CAnalyserSim> analyser;
    int seconds = 0;
};

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "app/tests/CBrevikDouble.h"
#include "app/tests/CDiagnosticsDouble.h"
#include "app/tests/CGlimmetDouble.h"
#include "app/tests/CMendraDouble.h"
#include "app/tests/CNimbrelDouble.h"
#include "app/tests/CPlotwickDouble.h"
#include "app/tests/CRecordingDouble.h"
#include "app/tests/CVardleDouble.h"
#include "app/tests/CZerovaDouble.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "tools/analyser-sim/CAnalyserSim.h"

// The main dialog on the simulated analyser's line, with doubles for every
// control: lines travel the whole way, through the pseudo-terminal, the
// reader thread, the data message, the line reader and the dispatcher. A
// fixture that needs more of the users or the recording control names its
// own double for it.
template <class MendraDouble = CMendraDouble, class RecordingDouble = CRecordingDouble>
class SimDlgFixture : public ::testing::Test {
public:
    void TearDown() override {
        dlg.ClosePort();
        ::unsetenv("ORVANE_COM1");
    }

    // A new simulated analyser, quiet unless config says otherwise, on the
    // port the dialog opens next.
    void StartAnalyser(AnalyserConfig config = QuietAnalyser()) {
        analyser = std::make_unique<CAnalyserSim>(config);
        ASSERT_TRUE(analyser->Start());
        ::setenv("ORVANE_COM1", analyser->DevicePath().c_str(), 1);
    }
    static AnalyserConfig QuietAnalyser() {
        AnalyserConfig config;
        config.sendMeasurements = false;
        return config;
    }

    // The dialog's port on the analyser.
    void OpenPort() {
        dlg.SetPortDefaults();
        dlg.port->comPort = 1;
        ASSERT_EQ(dlg.OpenPort(), 1);
    }

    void AttachDoubles() {
        vardle = AttachDouble<CVardleDouble>(dlg.vardleCtrl, vardleEvents, journal);
        nimbrel = AttachDouble<CNimbrelDouble>(dlg.nimbrelCtrl, nimbrelEvents, journal);
        mendra = AttachDouble<MendraDouble>(dlg.mendraCtrl, mendraEvents, journal);
        brevik = AttachDouble<CBrevikDouble>(dlg.brevikCtrl, brevikEvents, journal);
        recording = AttachDouble<RecordingDouble>(dlg.recordingCtrl, recordingEvents, journal);
        zerova = AttachDouble<CZerovaDouble>(dlg.zerovaCtrl, zerovaEvents, journal);
        plotwick = AttachDouble<CPlotwickDouble>(dlg.plotwickCtrl, plotwickEvents, journal);
        diagnostics =
            AttachDouble<CDiagnosticsDouble>(dlg.diagnosticsCtrl, diagnosticsEvents, journal);
        glimmet = AttachDouble<CGlimmetDouble>(dlg.glimmetCtrl, glimmetEvents, journal);
    }

    // True when want appears in the journal in this order (other calls may
    // lie between).
    bool InOrder(const std::vector<std::string>& want) const {
        size_t i = 0;
        for (const std::string& call : journal) {
            if (i < want.size() && call == want[i]) {
                ++i;
            }
        }
        return i == want.size();
    }

    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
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
    CDiagnosticsEventSink diagnosticsEvents{dlg};
    CGlimmetEventSink glimmetEvents{dlg};
    CVardleDouble* vardle = nullptr;
    CNimbrelDouble* nimbrel = nullptr;
    MendraDouble* mendra = nullptr;
    CBrevikDouble* brevik = nullptr;
    RecordingDouble* recording = nullptr;
    CZerovaDouble* zerova = nullptr;
    CPlotwickDouble* plotwick = nullptr;
    CDiagnosticsDouble* diagnostics = nullptr;
    CGlimmetDouble* glimmet = nullptr;
    std::unique_ptr<CAnalyserSim> analyser;
};

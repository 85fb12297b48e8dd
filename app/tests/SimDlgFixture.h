#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/CMainDlg.h"
#include "app/tests/MainDlgFixture.h"
#include "platform/testing/ScriptedHost.h"
#include "tools/analyser-sim/CAnalyserSim.h"

// The main dialog on the simulated analyser's line, with doubles for every
// control: lines travel the whole way, through the pseudo-terminal, the
// reader thread, the data message, the line reader and the dispatcher. A
// fixture that needs more of the users or the recording control names its
// own double for it.
template <class MendraDouble = CMendraDouble, class RecordingDouble = CRecordingDouble>
class SimDlgFixture : public ::testing::Test, public MainDlgDoubles<MendraDouble, RecordingDouble> {
    using Doubles = MainDlgDoubles<MendraDouble, RecordingDouble>;

public:
    using Doubles::brevik;
    using Doubles::diagnostics;
    using Doubles::glimmet;
    using Doubles::journal;
    using Doubles::loop;
    using Doubles::mendra;
    using Doubles::nimbrel;
    using Doubles::plotwick;
    using Doubles::QuietAnalyser;
    using Doubles::recording;
    using Doubles::vardle;
    using Doubles::zerova;

    void TearDown() override {
        dlg.ClosePort();
        ::unsetenv("ORVANE_COM1");
    }

    // A new simulated analyser, quiet unless config says otherwise, on the
    // port the dialog opens next.
    void StartAnalyser(AnalyserConfig config = QuietAnalyser()) {
        Doubles::StartAnalyserOnPort(analyser, config);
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

    platform::ScriptedHost host;
    CControlRegistry registry;
    res::StringTable strings;
    CMainDlg dlg{loop, host, registry, strings};
    CVardleEventSink vardleEvents{dlg};
    CNimbrelEventSink nimbrelEvents{dlg};
    CMendraEventSink mendraEvents{dlg};
    CBrevikEventSink brevikEvents{dlg};
    CRecordingEventSink recordingEvents{dlg};
    CZerovaEventSink zerovaEvents{dlg};
    CPlotwickEventSink plotwickEvents{dlg};
    CDiagnosticsEventSink diagnosticsEvents{dlg};
    CGlimmetEventSink glimmetEvents{dlg};
    std::unique_ptr<CAnalyserSim> analyser;
};

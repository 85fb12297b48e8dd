#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "app/CControlRegistry.h"
#include "app/CMainDlg.h"
#include "app/OrvaneStrings.h"
#include "app/tests/CBrevikDouble.h"
#include "app/tests/CDiagnosticsDouble.h"
#include "app/tests/CGlimmetDouble.h"
#include "app/tests/CMendraDouble.h"
#include "app/tests/CNimbrelDouble.h"
#include "app/tests/CPlotwickDouble.h"
#include "app/tests/CRecordingDouble.h"
#include "app/tests/CVardleDouble.h"
#include "app/tests/CZerovaDouble.h"
#include "controls/livedata/CNimbrelCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScriptedHost.h"
#include "tools/analyser-sim/CAnalyserSim.h"

// The scripted person, with each box also written into the call journal so
// that tests see it in order with the controls' calls.
class JournalHost : public platform::Host {
public:
    JournalHost(platform::ScriptedHost& scripted, CallJournal& journal)
        : scripted_(scripted), journal_(journal) {}

    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        journal_.push_back("Host.MessageBox(" + text + ")");
        return scripted_.MessageBox(text, caption, type);
    }
    std::optional<platform::FileChoice> ChooseFile(
        const platform::FileDialogRequest& request) override {
        return scripted_.ChooseFile(request);
    }
    void Help(const std::string& helpFile, uint32_t command, uint32_t context) override {
        scripted_.Help(helpFile, command, context);
    }
    void DialogShown(platform::Window& dialog) override { scripted_.DialogShown(dialog); }
    void DialogClosed(platform::Window& dialog) override { scripted_.DialogClosed(dialog); }
    uint32_t TrackPopupMenu(const platform::Menu& menu, int x, int y) override {
        return scripted_.TrackPopupMenu(menu, x, y);
    }

private:
    platform::ScriptedHost& scripted_;
    CallJournal& journal_;
};

// What the main dialog's fixtures share: the clock and loop the dialog runs
// on, the journal of the doubles' calls, the nine doubles once made, and the
// simulated analyser for the dialog's port. A fixture that needs more of the
// users or the recording control names its own double for it.
template <class MendraDouble = CMendraDouble, class RecordingDouble = CRecordingDouble>
class MainDlgDoubles {
public:
    static AnalyserConfig QuietAnalyser() {
        AnalyserConfig config;
        config.sendMeasurements = false;
        return config;
    }
    // A new simulated analyser, on the port the dialog opens next.
    static void StartAnalyserOnPort(std::unique_ptr<CAnalyserSim>& analyser,
                                    const AnalyserConfig& config) {
        analyser = std::make_unique<CAnalyserSim>(config);
        ASSERT_TRUE(analyser->Start());
        ::setenv("ORVANE_COM1", analyser->DevicePath().c_str(), 1);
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
    // Lines of the journal that begin with prefix, in order.
    std::vector<std::string> JournalOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    // Position of the first journal line equal to text; -1 when none.
    int JournalIndex(const std::string& text) const {
        for (size_t i = 0; i < journal.size(); ++i) {
            if (journal[i] == text) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    CallJournal journal;

    CNimbrelDouble* nimbrel = nullptr;
    CPlotwickDouble* plotwick = nullptr;
    MendraDouble* mendra = nullptr;
    CVardleDouble* vardle = nullptr;
    CDiagnosticsDouble* diagnostics = nullptr;
    CBrevikDouble* brevik = nullptr;
    CZerovaDouble* zerova = nullptr;
    RecordingDouble* recording = nullptr;
    CGlimmetDouble* glimmet = nullptr;
};

// A main dialog whose nine controls are doubles, made by the registry.
class MainDlgFixture : public ::testing::Test, public MainDlgDoubles<> {
protected:
    MainDlgFixture() {
        // The analyser's port does not exist unless a test opens it on the
        // simulated analyser.
        setenv("ORVANE_COM1", "/nonexistent/orvane-test-tty", 1);
        RegisterDouble<_DNimbrel>(nimbrel);
        RegisterDouble<_DPlotwick>(plotwick);
        RegisterDouble<_DMendra>(mendra);
        RegisterDouble<_DVardle>(vardle);
        RegisterDouble<_DDiagnostics>(diagnostics);
        RegisterDouble<_DBrevik>(brevik);
        RegisterDouble<_DZerova>(zerova);
        RegisterDouble<_DRecording>(recording);
        RegisterDouble<_DGlimmet>(glimmet);
    }

    // The registry makes the control of interface I as a new Double, readied
    // by prepare, and keeps it in made.
    template <class I, class Double>
    void RegisterDouble(Double*& made,
                        std::type_identity_t<std::function<void(Double&)>> prepare = {}) {
        registry.Register<I>(
            [this, &made, prepare](typename ControlEvents<I>::type& sink, const ControlContext&) {
                auto c = std::make_unique<Double>(sink, &journal);
                if (prepare) {
                    prepare(*c);
                }
                made = c.get();
                return c;
            });
    }

    // The real live data control in place of its double, for the dialog made
    // next.
    void UseRealLiveData() {
        registry.Register<_DNimbrel>([this](_DNimbrelEvents& sink, const ControlContext& context) {
            auto c = std::make_unique<CNimbrelCtrl>(sink, *context.ui);
            live = c.get();
            return c;
        });
    }

    // The dialog with its controls created and bound, before OnInitDialog.
    CMainDlg& MakeDialog() {
        dlg = std::make_unique<CMainDlg>(loop, host, registry, strings);
        dlg->appFolder = "/home/orvane/";
        dlg->CreateControls();
        dlg->BindControls();
        return *dlg;
    }

    ~MainDlgFixture() override {
        dlg.reset();
        unsetenv("ORVANE_COM1");
    }

    // Opens the dialog's port on a simulated analyser, quiet unless config
    // says otherwise.
    void OpenPortOnSim(const AnalyserConfig& config = QuietAnalyser()) {
        ASSERT_NO_FATAL_FAILURE(StartAnalyserOnPort(sim, config));
        dlg->port->comPort = 1;
        ASSERT_EQ(dlg->OpenPort(), 1);
    }
    // As after the handshake: online at the fast data rate, in data mode.
    void MarkOnline() {
        dlg->connecting = 0;
        dlg->clockChecked = 1;
        dlg->rateConfirmed = 1;
        dlg->online = 1;
        dlg->awaitingFirstLogin = 0;
        dlg->instrumentMode = 40;
    }

    // Everything the program wrote since the last look, up to a marker the
    // analyser ignores: proves that nothing else was sent.
    std::string SentSoFar() {
        EXPECT_EQ(dlg->SendCommand("W"), 1);
        EXPECT_TRUE(sim->WaitForReceived("W", platform::kRealTimeBoundMs));
        std::string out = sim->Received();
        sim->ClearReceived();
        if (!out.empty() && out.back() == 'W') {
            out.pop_back();
        }
        return out;
    }

    // Users and status controls made with the answers that let the first
    // login go through, for a dialog that runs modally from its start.
    void RegisterLoggingInDoubles() {
        RegisterDouble<_DMendra>(mendra, [](CMendraDouble& c) { c.Answer("DoUserLoginEx", 1); });
        RegisterDouble<_DVardle>(vardle,
                                 [](CVardleDouble& c) { c.Answer("GetPCBatteryProperties", 0.5); });
    }

    // Answers that let a login go through: a user logs in and the PC battery
    // cannot be judged (no battery status), so the connection is attempted.
    void AnswerSuccessfulLogin() {
        mendra->Answer("DoUserLoginEx", 1);
        vardle->Answer("GetPCBatteryProperties", 0.5);
    }

    platform::ScriptedHost scripted;
    JournalHost host{scripted, journal};
    CControlRegistry registry;
    res::StringTable strings = res::OrvaneStringTable();

    CNimbrelCtrl* live = nullptr;  // with UseRealLiveData
    std::unique_ptr<CAnalyserSim> sim;
    std::unique_ptr<CMainDlg> dlg;
};

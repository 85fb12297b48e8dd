#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/CControlRegistry.h"
#include "app/CMainApp.h"
#include "app/CMainDlg.h"
#include "app/CMendraEventSink.h"
#include "app/CVardleEventSink.h"
#include "controls/diagnostics/CDiagnosticsCtrl.h"
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/graph/CPlotwickCtrl.h"
#include "controls/livedata/CNimbrelCtrl.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/status/CVardleCtrl.h"
#include "controls/users/CMendraCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/device/PowerStatus.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/UserInput.h"
#include "tools/analyser-sim/CAnalyserSim.h"

namespace {

using platform::ScriptedHost;

// Dialogs of the first start: new user and the new user's preferences.
constexpr uint32_t kNewUserDialog = 219;
constexpr uint32_t kNewUserName = 250;
constexpr uint32_t kNewUserOk = 326;
constexpr uint32_t kPreferencesDialog = 205;

// Which controls are real once the built-in ones are registered.
TEST(BuiltInControls, TheRealControlsOnlyWhenAskedFor) {
    CControlRegistry none;
    RegisterBuiltInControls(none);
    CControlRegistry real;
    RegisterBuiltInControls(real, BuiltInControlOptions{true});
    struct Case {
        const char* name;
        bool registeredNone;
        bool registeredReal;
    };
    const Case cases[] = {
        {"Nimbrel", none.Has<_DNimbrel>(), real.Has<_DNimbrel>()},
        {"Plotwick", none.Has<_DPlotwick>(), real.Has<_DPlotwick>()},
        {"Mendra", none.Has<_DMendra>(), real.Has<_DMendra>()},
        {"Vardle", none.Has<_DVardle>(), real.Has<_DVardle>()},
        {"recording", none.Has<_DRecording>(), real.Has<_DRecording>()},
        {"diagnostics", none.Has<_DDiagnostics>(), real.Has<_DDiagnostics>()},
        {"Brevik", none.Has<_DBrevik>(), real.Has<_DBrevik>()},
        {"Zerova", none.Has<_DZerova>(), real.Has<_DZerova>()},
        {"Glimmet", none.Has<_DGlimmet>(), real.Has<_DGlimmet>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.registeredNone);
        EXPECT_TRUE(c.registeredReal);
    }
}

// A container without a user-interface context gets empty proxies, not
// controls that would have nowhere to show themselves.
TEST(BuiltInControls, WithoutAUserInterfaceTheFactoriesGiveNone) {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    ScriptedHost host;
    CControlRegistry registry;
    RegisterBuiltInControls(registry, BuiltInControlOptions{true});
    const ControlContext context = MakeControlContext(loop, host, nullptr, nullptr, IDC_VARDLE);
    const res::StringTable strings;
    CMainDlg dlg(loop, host, registry, strings);
    CVardleEventSink vardleEvents{dlg};
    CMendraEventSink mendraEvents{dlg};
    EXPECT_EQ(registry.Create<_DVardle>(vardleEvents, context), nullptr);
    EXPECT_EQ(registry.Create<_DMendra>(mendraEvents, context), nullptr);
}

// The program's first start in an empty application folder, with the real
// controls, the scripted person and the simulated analyser on a
// pseudo-terminal.
class MainWindowStartTest : public ::testing::Test {
protected:
    MainWindowStartTest() {
        AnalyserConfig config;
        config.sendMeasurements = false;
        config.lineIntervalMs = 50;
        sim = std::make_unique<CAnalyserSim>(config);
        EXPECT_TRUE(sim->Start());
        setenv("ORVANE_COM1", sim->DevicePath().c_str(), 1);
        // A desktop on the mains: the PC battery never refuses the connection.
        power.status.acLineStatus = 1;
        power.status.batteryFlag = 128;
        BuiltInControlOptions builtIn;
        builtIn.realControls = true;
        builtIn.power = &power;
        RegisterBuiltInControls(registry, builtIn);
        options.programPath = "/opt/orvane/bin/orvane";
        options.homeFolder = home.Path();
        options.lockFolder = lockFolder.Path();
    }
    ~MainWindowStartTest() override { unsetenv("ORVANE_COM1"); }

    // Handles what the port's reader posts until pred holds (bounded, real
    // time; the manual clock stands still meanwhile).
    bool PumpUntil(const std::function<bool()>& pred) {
        return platform::PumpUntil(loop, pred, platform::kRealTimeBoundMs, 50);
    }

    testfiles::ScratchFolder home;
    testfiles::ScratchFolder lockFolder;
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    ScriptedHost host;
    platform::FakePowerSource power;
    CControlRegistry registry;
    CMainApp::Options options;
    std::unique_ptr<CAnalyserSim> sim;
};

template <class Control, class Wrapper>
Control* Real(Wrapper& wrapper) {
    return dynamic_cast<Control*>(wrapper.GetControl());
}

TEST_F(MainWindowStartTest, FirstStartCreatesAUserLogsInAndConnects) {
    const std::string userFolder = home.Path() + "/Users/AnnaSmith";
    // Once online the program sends the parameter blocks and, for an LED
    // light source, tunes the LEDs; how far that gets before the person
    // leaves depends on the analyser's pace, so its results may show.
    host.AllowDialog(205, [](ScriptedHost::DialogScript& s) { s.Click(platform::IDOK); });
    host.ExpectDialog(kNewUserDialog, [](ScriptedHost::DialogScript& s) {
        s.Type(kNewUserName, "Anna Smith").Click(kNewUserOk);
    });
    host.ExpectMessageBox("Create " + userFolder + "?", platform::IDOK);
    host.ExpectDialog(kPreferencesDialog,
                      [](ScriptedHost::DialogScript& s) { s.Click(platform::IDOK); });
    host.ExpectDialog(IDD_MAIN_DIALOG, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
             auto& dlg = static_cast<CMainDlg&>(d);
             auto* nimbrel = Real<CNimbrelCtrl>(dlg.nimbrelCtrl);
             auto* plotwick = Real<CPlotwickCtrl>(dlg.plotwickCtrl);
             auto* mendra = Real<CMendraCtrl>(dlg.mendraCtrl);
             auto* vardle = Real<CVardleCtrl>(dlg.vardleCtrl);
             auto* recording = Real<CRecordingCtrl>(dlg.recordingCtrl);
             ASSERT_TRUE(nimbrel && plotwick && mendra && vardle && recording);
             // The window controls took their template places: the dialog
             // finds them by id, so the layout moves the controls themselves.
             EXPECT_EQ(d.GetDlgItem(IDC_NIMBREL), nimbrel);
             EXPECT_EQ(d.GetDlgItem(IDC_PLOTWICK), plotwick);
             EXPECT_EQ(d.GetDlgItem(IDC_VARDLE), vardle);
             EXPECT_EQ(d.GetDlgItem(IDC_RECORDING), recording);
             // The diagnostics control is a window of its own in its place,
             // which shows nothing.
             auto* diagnostics = Real<CDiagnosticsCtrl>(dlg.diagnosticsCtrl);
             ASSERT_NE(diagnostics, nullptr);
             EXPECT_EQ(d.GetDlgItem(IDC_DIAGNOSTICS), diagnostics);
             // The fluorescence control is there, hidden for a user without
             // the module, and knows the application folder.
             auto* glimmet = Real<CGlimmetCtrl>(dlg.glimmetCtrl);
             ASSERT_NE(glimmet, nullptr);
             EXPECT_EQ(d.GetDlgItem(IDC_GLIMMET), glimmet);
             EXPECT_FALSE(glimmet->IsWindowVisible());
             EXPECT_EQ(glimmet->GetSzAppPath(), dlg.appFolder);
             EXPECT_FALSE(dlg.appFolder.empty());

             // The login went through the real users control.
             EXPECT_EQ(mendra->GetSzUserName(), "Anna Smith");
             EXPECT_EQ(dlg.awaitingFirstLogin, 0);
             EXPECT_EQ(plotwick->GetSetFileName(), userFolder + "/Settings/AnnaSmith.set");
             EXPECT_TRUE(vardle->IsWindowVisible());
             // The layout after the login placed the controls themselves.
             for (CControlSite* site : {static_cast<CControlSite*>(&dlg.plotwickCtrl),
                                        static_cast<CControlSite*>(&dlg.vardleCtrl)}) {
                 const platform::Window* window = d.GetDlgItem(site->GetDlgCtrlID());
                 const CControlSite::Placement& at = site->GetPlacement();
                 ASSERT_NE(window, nullptr);
                 EXPECT_GT(at.width, 0);
                 EXPECT_EQ(window->GetWindowRect(),
                           (platform::Rect{at.left, at.top, at.Right(), at.Bottom()}));
             }

             // The connection attempt: port open, "Q" sent, the strip says
             // it is connecting.
             EXPECT_EQ(dlg.connecting, 1);
             EXPECT_TRUE(sim->WaitForReceived("Q", platform::kRealTimeBoundMs)) << sim->Received();
             EXPECT_EQ(vardle->GetStatusModeValue(), 1);
             EXPECT_EQ(vardle->GetPelnoConnected(), 0);
             // The page keeps the screen on for an analyser that is online,
             // not for a port that waits.
             EXPECT_FALSE(host.ScreenKeptOn());

             // The analyser answers busy: the controls hear they are
             // connected and in which mode the analyser is.
             sim->SendLine('F', "");
             ASSERT_TRUE(PumpUntil([&] { return dlg.instrumentMode == 26; }));
             loop.RunUntilIdle();
             EXPECT_EQ(nimbrel->GetPelnoConnected(), 1);
             EXPECT_EQ(mendra->GetPelnoConnected(), 1);
             EXPECT_EQ(nimbrel->GetInstrumentMode(), 26);
             EXPECT_EQ(vardle->GetMode(), 26);
             EXPECT_FALSE(host.ScreenKeptOn());

             // Measurement lines: the handshake ends (block 8 and the
             // clock were asked for) and the live values, the graph and the
             // strip follow the analyser's data mode.
             sim->SetSendMeasurements(true);
             const bool measured = PumpUntil([&] {
                 return dlg.online == 1 && nimbrel->GetInstrumentMode() == 40 &&
                        plotwick->GetRing().WritePos() > 0 && vardle->GetMode() == 40;
             });
             sim->SetSendMeasurements(false);
             ASSERT_TRUE(measured)
                 << "online " << dlg.online << ", live data mode " << nimbrel->GetInstrumentMode()
                 << ", graph samples " << plotwick->GetRing().WritePos() << ", strip mode "
                 << vardle->GetMode() << ", sent " << sim->Received();
             EXPECT_EQ(dlg.connecting, 0);
             // A slow machine may repeat a request before its answer came.
             EXPECT_TRUE(std::regex_search(sim->Received(), std::regex("^Q+B+8")))
                 << sim->Received();
             EXPECT_EQ(plotwick->GetPelnoMode(), 40);
             EXPECT_EQ(vardle->GetModeName(), "Data Mode");
             EXPECT_EQ(vardle->GetPelnoConnected(), 1);
             EXPECT_EQ(recording->GetPelnoConnected(), 1);
             EXPECT_TRUE(host.ScreenKeptOn());

             // The window's Tab round: the shown controls' buttons (the
             // live panel's "+", the graph's, the status strip's), each
             // once, Shift+Tab the other way, never a hidden control nor
             // the users control's place, which draws nothing.
             platform::Ui& ui = *d.GetUi();
             std::vector<const platform::Window*> stops;
             for (const platform::Window* w : platform::TabOrder::Walk(d)) {
                 if (platform::TabOrder::IsStop(*w)) {
                     stops.push_back(w);
                 }
             }
             EXPECT_GE(stops.size(), 4u);
             for (const platform::Window* w : stops) {
                 EXPECT_TRUE(w->GetParent() == nimbrel || w->GetParent() == plotwick ||
                             w->GetParent() == vardle)
                     << "control " << w->GetDlgCtrlID() << " \"" << w->GetWindowText() << "\"";
             }
             std::vector<const platform::Window*> forth;
             std::vector<const platform::Window*> back;
             for (size_t k = 0; k < stops.size(); ++k) {
                 platform::UserInput::Key(ui, platform::VK_TAB);
                 forth.push_back(ui.GetFocus());
             }
             for (size_t k = 0; k < stops.size(); ++k) {
                 platform::UserInput::Key(ui, platform::VK_TAB, platform::kModShift);
                 back.push_back(ui.GetFocus());
             }
             EXPECT_TRUE(std::is_permutation(forth.begin(), forth.end(), stops.begin()));
             std::reverse(back.begin(), back.end());
             std::rotate(back.begin(), back.begin() + 1, back.end());
             EXPECT_EQ(back, forth) << "Shift+Tab goes the same round backwards";
             EXPECT_EQ(d.GetDlgItem(IDC_MENDRA)->GetStyle() & platform::WS_TABSTOP, 0u);
         }).Do([](platform::Dialog& d) { static_cast<CMainDlg&>(d).OnFileExit(); });
    });

    CMainApp app(loop, host, registry);
    EXPECT_EQ(app.InitInstance(options), 0);
    EXPECT_EQ(app.LastDialogResult(), platform::IDOK);
    EXPECT_FALSE(host.ScreenKeptOn());
    host.Verify();

    // The new user's files stay. (The "Q" on leaving is shown by the
    // disconnect tests, where the analyser still listens.)
    EXPECT_TRUE(std::filesystem::exists(home.File("PelnoUsers.lst")));
    EXPECT_TRUE(std::filesystem::exists(userFolder + "/AnnaSmith.usr"));
    EXPECT_TRUE(std::filesystem::exists(userFolder + "/Settings/AnnaSmith.set"));
}

}  // namespace

#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/diagnostics/CDiagDlg.h"
#include "controls/diagnostics/CDiagnosticsCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserInput.h"

// The main window as the diagnostics control sees it: every event written
// down as its name and texts.
class DiagnosticsEvents : public _DDiagnosticsEvents {
public:
    void SetD1Valves(const std::string& szValve) override { Add("SetD1Valves", {szValve}); }
    void GetDiagScreen(const std::string& szScreen) override { Add("GetDiagScreen", {szScreen}); }
    void SetD3Flows(const std::string& szVar, const std::string& szVal) override {
        Add("SetD3Flows", {szVar, szVal});
    }
    void SetD4Values(const std::string& szAction, const std::string& szVal) override {
        Add("SetD4Values", {szAction, szVal});
    }
    void QuitDiagnostics() override { Add("QuitDiagnostics", {}); }
    void SetD2Probe(const std::string& szProbe) override { Add("SetD2Probe", {szProbe}); }
    void ResetStoredZeros(const std::string& szResetStr) override {
        Add("ResetStoredZeros", {szResetStr});
    }

    // "Name(text,text)" of each event, in order.
    std::vector<std::string> fired;
    // The events fired since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(fired);
        return out;
    }

private:
    void Add(const std::string& name, const std::vector<std::string>& texts) {
        std::string text = name + "(";
        for (size_t i = 0; i < texts.size(); ++i) {
            text += (i ? "," : "") + texts[i];
        }
        fired.push_back(text + ")");
    }
};

// The diagnostics control on a manual clock with a scripted person. A test
// runs the dialog with Run: its script acts on the dialog while it is open.
class DiagnosticsRig : public ::testing::Test {
protected:
    using Script = platform::ScriptedHost::DialogScript;

    ~DiagnosticsRig() override { host.Verify(); }

    // Opens the dialog (StartDiagnostics(iMode)) and plays the script; the
    // script must end it.
    void Run(int16_t iMode, const std::function<void(Script&)>& script) {
        host.ExpectDialog(CDiagDlg::IDD, script);
        ctrl.StartDiagnostics(iMode);
        loop.RunUntilIdle();
        EXPECT_EQ(ctrl.GetDiagDlg(), nullptr) << "the dialog is still open";
    }

    // Inside a script: the dialog and its pages.
    static CDiagDlg& Dlg(platform::Dialog& d) { return static_cast<CDiagDlg&>(d); }
    static CDiagTabCtrl& Tab(platform::Dialog& d) { return Dlg(d).GetTab(); }
    // A click of the person on a control of a page.
    static void ClickOn(platform::Window& page, uint32_t id) {
        platform::Window* w = page.GetDlgItem(id);
        ASSERT_NE(w, nullptr) << "no control " << id;
        EXPECT_TRUE(platform::UserInput::Click(*w)) << "control " << id << " cannot be clicked";
    }
    static void TypeInto(platform::Window& page, uint32_t id, const std::string& text) {
        platform::Window* w = page.GetDlgItem(id);
        ASSERT_NE(w, nullptr) << "no control " << id;
        EXPECT_TRUE(platform::UserInput::TypeOver(*w, text));
    }
    static bool Enabled(platform::Window& page, uint32_t id) {
        platform::Window* w = page.GetDlgItem(id);
        return w && w->IsWindowEnabled();
    }
    static int Checked(platform::Window& page, uint32_t id) { return page.IsDlgButtonChecked(id); }
    // The person chooses a tab.
    static void ChooseTab(platform::Dialog& d, int index) { Tab(d).ClickTab(index); }

    // A line of screen 1 with the valves at iZMode and every value in range.
    void Line1(int iZMode = 3, float fALT = 550, float fAFlow = 100, float fRFlow = 100) {
        ctrl.DLine1Std(static_cast<int16_t>(iZMode), 1234, 1240, 3050, 3045, fALT, 1013, 2500,
                       fAFlow, fRFlow);
    }

    platform::ManualClock clock{0, 1718447400};  // 2024-06-15 10:30:00 UTC
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    DiagnosticsEvents events;
    CDiagnosticsCtrl ctrl{events, CDiagnosticsCtrl::Services{ui}};
};

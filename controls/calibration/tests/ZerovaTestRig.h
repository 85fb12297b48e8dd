#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/calibration/CZerovaCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace zerovatest {

// The main window's side of the events: each one as "Name(argument)".
struct RecordingEvents : _DZerovaEvents {
    std::vector<std::string> fired;

    void StartStoredDiffBal() override { fired.push_back("StartStoredDiffBal()"); }
    void SteadyDB() override { fired.push_back("SteadyDB()"); }
    void Quit(int16_t iMode) override { fired.push_back("Quit(" + std::to_string(iMode) + ")"); }
    void SetBLine5(const std::string& szBLine5) override {
        fired.push_back("SetBLine5(" + szBLine5 + ")");
    }
    void SteadyCalib(const std::string& szCalVal) override {
        fired.push_back("SteadyCalib(" + szCalVal + ")");
    }
    void CalibConfirmed(const std::string& szVal) override {
        fired.push_back("CalibConfirmed(" + szVal + ")");
    }
    void StartCalibCheck() override { fired.push_back("StartCalibCheck()"); }
    void StartCalibReset() override { fired.push_back("StartCalibReset()"); }
    void CalibReset(const std::string& szReset) override {
        fired.push_back("CalibReset(" + szReset + ")");
    }
    void StartMidpoint() override { fired.push_back("StartMidpoint()"); }
    void DebugChange(int16_t iID, const std::string& szVal) override {
        fired.push_back("DebugChange(" + std::to_string(iID) + "," + szVal + ")");
    }
    void StartDebug() override { fired.push_back("StartDebug()"); }
};

// The scripted person, who also notes each context menu shown.
struct MenuHost : platform::ScriptedHost {
    struct Item {
        uint32_t id = 0;
        std::string text;
        bool grayed = false;
        bool operator==(const Item&) const = default;
    };
    std::vector<std::vector<Item>> menus;

    uint32_t TrackPopupMenu(const platform::Menu& menu, int x, int y) override {
        std::vector<Item> items;
        for (const platform::Menu::Item& it : menu.Items()) {
            items.push_back({it.id, it.text, (it.flags & platform::MF_GRAYED) != 0});
        }
        menus.push_back(items);
        return ScriptedHost::TrackPopupMenu(menu, x, y);
    }
};

// The texts of a dialog's list, row by row.
inline std::vector<std::vector<std::string>> ListRows(platform::Dialog& d, uint32_t id) {
    auto* list = d.GetDlgItemAs<platform::ListView>(id);
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; list != nullptr && i < list->GetItemCount(); ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            row.push_back(list->GetItemText(i, c));
        }
        rows.push_back(row);
    }
    return rows;
}

// The control in the main dialog's place, on a manual clock, with the
// scripted person.
struct Rig {
    static constexpr uint32_t kControlId = 1025;
    static constexpr const char* kHelpFile = "/opt/orvane/Help/Zerova.hlp";

    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    MenuHost host;
    platform::Ui ui{loop, host};
    // The main dialog that holds the control.
    platform::Window parent{ui, "Orvane"};
    RecordingEvents events;
    std::unique_ptr<CZerovaCtrl> ctrl;

    explicit Rig(int cx = 600, int cy = 400) {
        host.Attach(loop);
        parent.MoveWindow(0, 0, 1024, 738);
        ctrl = std::make_unique<CZerovaCtrl>(
            events, CZerovaCtrl::Services{ui, &parent, kControlId, platform::Rect{0, 0, cx, cy}});
        ctrl->SetSzAppPath("/opt/orvane/");
    }
    ~Rig() { host.Verify(); }

    // The calibration type dialog closed with OK after its script.
    void StartCalibration(
        float co2Gas, float h2oGas,
        std::function<void(platform::ScriptedHost::DialogScript&)> script =
            [](platform::ScriptedHost::DialogScript& s) { s.Click(platform::IDOK); }) {
        host.ExpectDialog(203, std::move(script));
        Calibrate(co2Gas, h2oGas);
    }
    // StartCalibration with the analyser's block 5 and these gases; the
    // test has scripted the dialog (and what the person meets in it).
    void Calibrate(float co2Gas, float h2oGas) {
        ctrl->StartCalibration(0, 0, 2000, 75, 100, 10, co2Gas, h2oGas);
    }
    void StartCO2() { StartCalibration(1500, 20.0f); }
    void StartH2O() {
        StartCalibration(1500, 20.0f, [](platform::ScriptedHost::DialogScript& s) {
            s.Click(205).Click(platform::IDOK);
        });
    }
    void StartCheck() {
        host.ExpectDialog(206, [](auto& s) { s.Click(platform::IDOK); });
        ctrl->StartCalibCheck();
    }
    void StartReset() {
        host.ExpectDialog(207, [](auto& s) { s.Click(platform::IDOK); });
        ctrl->StartCalibReset();
    }
    // The stored diff bal with the ranges the dialog shows (the fallback
    // ones when no parameters file was named), and its first point asked.
    void StartStoredDiffBal() {
        host.ExpectDialog(201, [](auto& s) { s.Click(platform::IDOK); });
        ctrl->StartStoredDiffBal();
        ctrl->GetNextStoredDiffBal(0, 2.5f, 300, 25, 1500, 1, 1);
    }
    void StartMidpoint() {
        host.ExpectDialog(209, [](auto& s) { s.Click(platform::IDOK); });
        ctrl->StartMidpoint();
    }
    void StartMaxC() {
        host.ExpectDialog(209, [](auto& s) { s.Click(platform::IDOK); });
        ctrl->StartDebug();
    }
    // Lets posted messages (and the dialogs they open) run.
    void Settle() { loop.RunUntilIdle(); }

    CCalibButton& Steady() const { return *ctrl->GetButton(CZerovaCtrl::IDC_STEADY); }
    CCalibButton& Quit() const { return *ctrl->GetButton(CZerovaCtrl::IDC_QUIT); }
    CCalibButton& Info() const { return *ctrl->GetButton(CZerovaCtrl::IDC_INFO); }
    static bool Enabled(const platform::Window& w) {
        return (w.GetStyle() & platform::WS_DISABLED) == 0;
    }
    static bool Shown(const platform::Window& w) {
        return (w.GetStyle() & platform::WS_VISIBLE) != 0;
    }
    void Click(platform::Window& w) { platform::UserInput::Click(w); }
    // A key-down or system character as the window system delivers it to
    // the focus window; true when the hooks took it.
    bool Deliver(uint32_t message, uint32_t key) {
        platform::Msg msg{ui.GetFocus(), message, key, 0};
        return platform::UserInput::PreTranslate(msg);
    }
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> out;
        out.swap(events.fired);
        return out;
    }
};

}  // namespace zerovatest

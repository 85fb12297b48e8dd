#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/status/CStatusTextSource.h"
#include "controls/status/CVardleCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/PowerStatus.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace vardle_test {

// The events the control fired, in order, as "Name(args)".
class RecordingEvents : public _DVardleEvents {
public:
    void OnBatteryTimeOutDisabled(int16_t iSecondsLeft) override {
        fired.push_back("OnBatteryTimeOutDisabled(" + std::to_string(iSecondsLeft) + ")");
    }
    void GetHelp(int16_t iContext) override {
        fired.push_back("GetHelp(" + std::to_string(iContext) + ")");
    }
    // Events without arguments are recorded as the bare name, with no parentheses, and tests
    // compare against exactly that.
    void CheckBatteryShutDown() override { fired.push_back("CheckBatteryShutDown"); }
    void ShutDown() override { fired.push_back("ShutDown"); }
    void Stop() override { fired.push_back("Stop"); }
    // The arguments are dropped here, so a test can see that the change was reported but not with
    // which values.
    void BatteryStatusChange(int16_t, float) override { fired.push_back("BatteryStatusChange"); }
    void GetLogInfo(const std::string& szLogFile, int16_t iMode) override {
        fired.push_back("GetLogInfo(" + szLogFile + "," + std::to_string(iMode) + ")");
    }

    std::vector<std::string> fired;
};

// A few rows of analyser texts, shaped like the shared tables.
class TableTexts : public CStatusTextSource {
public:
    struct Row {
        std::string text;
        int kind;
        int action;
        std::string advice;
    };

    // Error and status codes share one table, so a code gives the same text, kind and advice
    // whichever call looks it up.
    std::string GetErrorText(int iCode) override { return Take(iCode); }
    std::string GetStatusText(int iCode) override { return Take(iCode); }
    // These getters describe the most recent text lookup, so read them after GetErrorText or
    // GetStatusText and before the next one.
    int GetKind() const override { return kind_; }
    int GetAction() const override { return action_; }
    std::string GetAdvice() const override { return advice_; }
    // Leaves kind, action and advice alone, so asking for a mode name between a lookup and its
    // getters does no harm.
    std::string GetModeText(int iMode) override {
        switch (iMode) {
            case -1:
                return " ";
            case 1:
                return "Warm Up";
            case 5:
                return "Zero";
            case 6:
                return "Diff-Bal";
            case 40:
                return "Data Mode";
            default:
                return "Mode Error";
        }
    }

    // Row 0, unknown codes and the state before any lookup all carry action -1000. Each advice
    // begins with a blank line because it is appended directly to the text in a message box.
    std::map<int, Row> rows{
        {0, {"System OK. Cuvette open if present [00]", 2, -1000, ""}},
        {20, {"ERROR - Divide By Zero (PELNO) [20]", 1, 1000, "\r\n\r\nSwitch off."}},
        {77,
         {"Attempt by PC to initiate action before PELNO ready [77]", 3, 1003, "\r\n\r\nWait."}},
        {92, {"Zero too Low [92]", 1, 1001, "\r\n\r\nStopped."}},
        {93, {"Board supply voltage < 10.2 V [93]", 1, 1004, "\r\n\r\nShut down."}},
        {1005, {"Pelno Memory has been Reset [1005]", 1, 1005, "\r\n\r\nRestart."}},
    };

private:
    std::string Take(int iCode) {
        // Uses find and not operator[], which would insert an empty row for an unknown code. Code
        // 4242, for example, gives "Unknown Error/Status [4242]" with kind 1, action -1000 and no
        // advice.
        auto it = rows.find(iCode);
        const Row row =
            it == rows.end()
                ? Row{"Unknown Error/Status [" + std::to_string(iCode) + "]", 1, -1000, ""}
                : it->second;
        kind_ = row.kind;
        action_ = row.action;
        advice_ = row.advice;
        return row.text;
    }
    int kind_ = 0;
    int action_ = -1000;
    std::string advice_;
};

// The scripted person, who also notes where each context menu opened.
class PointingHost : public platform::ScriptedHost {
public:
    uint32_t TrackPopupMenu(const platform::Menu& menu, int x, int y) override {
        // Noted before the base class answers, so a menu closed without a choice is counted too.
        // Entries are kept in opening order.
        menuAt.push_back({x, y});
        return ScriptedHost::TrackPopupMenu(menu, x, y);
    }
    std::vector<platform::Point> menuAt;
};

// A status control with every outside part faked, on a manual clock.
struct VardleRig {
    // The defaults describe an ordinary PC; a test passes its own power status or idle times only
    // when they matter to it.
    explicit VardleRig(platform::PowerStatus pc = {0, 1, 80, 3600, 7200}, int battery = 600,
                       int external = 900, int third = 300)
        : idle(battery, external, third) {
        power.status = pc;
        // Created in the body, once every member it refers to exists. The last three services are
        // the text source, the parent window and the child id.
        ctrl = std::make_unique<CVardleCtrl>(
            events, CVardleCtrl::Services{ui, power, idle,
                                          platform::OsVersionInfo{"Linux", 0, 6, 1, 0, "#1 SMP"},
                                          &texts, &main, kStripId});
    }

    static constexpr uint32_t kStripId = 1006;
    platform::ManualClock clock{0, 1709647629};  // 2024-03-05 14:07:09 UTC
    platform::EventLoop loop{clock};
    PointingHost host;
    platform::Ui ui{loop, host};
    platform::Window main{ui, "Orvane"};  // the container
    platform::FakePowerSource power;
    platform::FakeIdleTimeOuts idle;
    TableTexts texts;
    RecordingEvents events;
    // Last member, so destroyed first, before the window, host and loop it uses. Tests may also
    // reset it early.
    std::unique_ptr<CVardleCtrl> ctrl;
};

}  // namespace vardle_test

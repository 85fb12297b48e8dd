#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/livedata/CNimbrelCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace nimbreltest {

// The main window's side of the events: what was fired, in order.
struct EventLog : _DNimbrelEvents {
    std::vector<std::string> calls;
    std::vector<std::string> bLine4s;
    std::vector<std::pair<std::string, int>> dumpMessages;
    std::vector<std::vector<int>> maxMins;

    void DoSendNewControlValues(const std::string& szNewBLine4) override {
        calls.push_back("DoSendNewControlValues");
        bLine4s.push_back(szNewBLine4);
    }
    void DoFullInfo() override { calls.push_back("DoFullInfo"); }
    void OnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                  int16_t bMaximized) override {
        calls.push_back("OnMaxMin");
        maxMins.push_back({iLeft, iTop, iWidth, iHeight, bMaximized});
    }
    void DataDumpMessage(const std::string& szMsg, int16_t bPromptToClear) override {
        calls.push_back("DataDumpMessage");
        dumpMessages.emplace_back(szMsg, bPromptToClear);
    }
};

class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("orvane_livedata_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out << bytes;
        return File(name);
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::string Line(const std::string& text) {
    return text + "\r\n";
}

// On a mismatch, names the first line that differs.
inline ::testing::AssertionResult SameBytes(const std::string& expected,
                                            const std::string& actual) {
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    for (int line = 1;; ++line) {
        const bool he = static_cast<bool>(std::getline(e, el));
        const bool ha = static_cast<bool>(std::getline(a, al));
        if (!he && !ha) {
            break;
        }
        if (el != al || he != ha) {
            return ::testing::AssertionFailure()
                   << "first difference in line " << line
                   << ":\n  expected: " << ::testing::PrintToString(he ? el : std::string("<none>"))
                   << "\n  actual:   " << ::testing::PrintToString(ha ? al : std::string("<none>"));
        }
    }
    return ::testing::AssertionFailure() << "bytes differ (line ends)";
}

// A user-interface thread on a manual clock with the scripted person, and
// the control on it.
struct NimbrelFixture : ::testing::Test {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    EventLog events;
    ScratchFolder folder;
    std::unique_ptr<CNimbrelCtrl> ctrl;

    NimbrelFixture() {
        host.Attach(loop);
        ctrl = std::make_unique<CNimbrelCtrl>(events, ui);
        ctrl->SetSzAppPath(folder.Path());
    }
    ~NimbrelFixture() override { host.Verify(); }

    // Online in data mode with a manual cuvette (probe class 4), its probe
    // present, the pump on and the PAR set from entered values.
    void GoLiveWithCuvette(int16_t iParType = 0) {
        ctrl->SetPelnoConnected(1);
        ctrl->ParameterValues(12, 200);
        ctrl->ParameterValues(13, 1);
        ctrl->ParameterValues(32, 2000);
        ctrl->LoadBLine2Values(4, 1, 0, 0.3f, 0.5f, iParType, 1, 0.5f);
        ctrl->LoadControlValues(10.5f, 300, 400, 20, 25, 800, 2, 3);
        ctrl->NimbrelMode(CNimbrelCtrl::kDataMode);
    }
};

}  // namespace nimbreltest

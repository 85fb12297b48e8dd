#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/livedata/CNimbrelCtrl.h"
#include "platform/core/Clock.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/UiFixture.h"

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
    void DoRequestControlValues() override {
        calls.push_back("DoRequestControlValues");
        if (onRequestControlValues) {
            onRequestControlValues();
        }
    }
    // What the main window does when the panel asks for its values.
    std::function<void()> onRequestControlValues;
};

using testfiles::ReadBytes;
using testfiles::SameBytes;
using testfiles::ScratchFolder;

inline std::string Line(const std::string& text) {
    return text + "\r\n";
}

// A user-interface thread on a manual clock with the scripted person, and
// the control on it.
struct NimbrelFixture : platform::UiTest {
    EventLog events;
    ScratchFolder folder;
    std::unique_ptr<CNimbrelCtrl> ctrl;

    NimbrelFixture() {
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

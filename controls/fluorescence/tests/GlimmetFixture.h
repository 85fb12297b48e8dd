#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/fluorescence/CGlimmetCtrl.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/testing/UiFixture.h"
#include "tools/module-sim/CMemoryModuleLine.h"
#include "tools/module-sim/CModuleSim.h"

namespace glimmettest {

// The host's side of the events: what was fired, in order.
struct EventLog : _DGlimmetEvents {
    std::vector<std::string> calls;
    std::vector<std::string> records;
    std::optional<int32_t> enterWorkModeAnswer = 0;
    std::string enterWorkModeMessage;

    void OnMaxMin(int16_t iHeight) override {
        calls.push_back(platform::Format("OnMaxMin %d", iHeight));
    }
    void FluorRecordDone(const std::string& text, int16_t type, int16_t phase) override {
        calls.push_back(platform::Format("FluorRecordDone %d %d", type, phase));
        records.push_back(text);
    }
    void ConnectionChange(int16_t onOff, int32_t reason) override {
        calls.push_back(platform::Format("ConnectionChange %d %d", onOff, reason));
    }
    void WorkModeProgress(int16_t mode, int16_t action, int16_t phase, int16_t aborted,
                          int16_t reason) override {
        calls.push_back(platform::Format("WorkModeProgress %d %d %d %d %d", mode, action, phase,
                                         aborted, reason));
    }
    void FluorLogEvent(int16_t type, const std::string&) override {
        calls.push_back(platform::Format("FluorLogEvent %d", type));
    }
    void FluorTakeRecord(int16_t type, int16_t phase, int32_t& result) override {
        calls.push_back(platform::Format("FluorTakeRecord %d %d", type, phase));
        result = 1;
    }
    void RequestEnterWorkMode(int16_t mode, int16_t enter, int16_t type, int16_t phase,
                              int32_t& result, std::string& message) override {
        calls.push_back(platform::Format("RequestEnterWorkMode %d %d %d %d (preset %d)", mode,
                                         enter, type, phase, result));
        // A host that leaves the answer as it found it.
        if (enterWorkModeAnswer) {
            result = *enterWorkModeAnswer;
        }
        message = enterWorkModeMessage;
    }
    void FunctionFailed(int16_t function, int16_t kind, int16_t phase, int32_t& taken) override {
        calls.push_back(platform::Format("FunctionFailed %d %d %d", function, kind, phase));
        taken = 1;
    }

    void Clear() {
        calls.clear();
        records.clear();
    }

    // Only the link's reports.
    std::vector<std::string> Connections() const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            if (c.rfind("ConnectionChange", 0) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }
};

// The control on a user-interface thread with a manual clock, its module
// simulated on an in-memory line whose waits move that clock.
struct GlimmetFixture : platform::UiTest {
    EventLog events;
    std::unique_ptr<CModuleSim> module;
    CMemoryModuleLine* line = nullptr;
    std::unique_ptr<CGlimmetCtrl> ctrl;

    GlimmetFixture() { Make(); }
    ~GlimmetFixture() override {
        ctrl.reset();
        host.Verify();
    }

    void Make(ModuleConfig config = {}) {
        ctrl.reset();
        module = std::make_unique<CModuleSim>(config);
        auto memory = std::make_unique<CMemoryModuleLine>(*module, clock);
        line = memory.get();
        ctrl = std::make_unique<CGlimmetCtrl>(events, ui, nullptr, 1031, std::move(memory));
    }

    // Connect, then let the wake-up run to its end and the steps after it.
    int32_t ConnectAndWake(int16_t port = 2) {
        const int32_t result = ctrl->Connect(1, port);
        ctrl->Port().JoinWakeUp();
        loop.RunUntilIdle();
        return result;
    }

    // Connected, identified, settings sent and the poll armed.
    void Online() {
        ASSERT_EQ(ConnectAndWake(), CGlimmetCtrl::kConnectStarting);
        ASSERT_EQ(events.Connections(), std::vector<std::string>{"ConnectionChange 1 100"});
        ASSERT_TRUE(loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer));
    }

    // A light unit tuned to a maximum PAR of 8189.
    void Tune() {
        CKflModule& m = ctrl->Module();
        m.ResetTuning();
        for (int reading : {4000, 2500, 3000}) {
            m.NextTuneDrive();
            m.RecordTuneReading(reading, 20.0);
        }
        m.EvaluateTuning(1);
    }

    // Lets time pass up to the next poll tick and runs it.
    void Tick() {
        const int64_t due = loop.TimerDueIn(ctrl.get(), CGlimmetCtrl::kPollTimer);
        loop.AdvanceBy(due > 0 ? due : 0);
    }

    // Polls until the control has fired count events, at most ticks times.
    void PollUntilCalls(size_t count, int ticks = 200) {
        for (int i = 0; i < ticks && events.calls.size() < count &&
                        loop.HasTimer(ctrl.get(), CGlimmetCtrl::kPollTimer);
             ++i) {
            Tick();
        }
    }

    // The commands the module received since the last look.
    std::vector<std::string> TakeCommands() {
        std::vector<std::string> commands = module->Commands();
        module->ClearLog();
        return commands;
    }
};

}  // namespace glimmettest

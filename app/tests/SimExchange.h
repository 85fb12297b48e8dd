#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/PumpUntil.h"
#include "tools/analyser-sim/CAnalyserSim.h"

namespace simexchange {

// The analyser answers a request within milliseconds, long before its next
// line; the simulated one answers on a thread of its own. Every exchange the
// program has begun (a request, its answer, the request that answer leads
// to) ends here before the test goes on, so that what the program does
// never depends on how fast the machine runs the threads: an answer handled
// a virtual second late, or a line sent in the middle of an exchange, would
// change what the test sees. An analyser that a test stopped reading
// answers nothing: then only what it sent is taken.
inline void Settle(platform::EventLoop& loop, const CMainDlg& dlg, const CAnalyserSim& analyser) {
    // A real exchange ends after a few rounds; one that never ends is a
    // fault of its own, reported with what went to and fro.
    constexpr int kMostRounds = 50;
    for (int round = 0;; ++round) {
        if (round == kMostRounds) {
            const std::vector<std::string> sent = analyser.Commands();
            std::string tail;
            for (size_t i = sent.size() > 12 ? sent.size() - 12 : 0; i < sent.size(); ++i) {
                tail += " [" + sent[i] + "]";
            }
            FAIL() << "the program and the analyser never stop exchanging; last requests" << tail;
        }
        const uint64_t asked = dlg.port->BytesSent();
        if (analyser.IsReading()) {
            ASSERT_TRUE(analyser.WaitUntilAnswered(asked, platform::kRealTimeBoundMs))
                << "the analyser never answered";
        }
        ASSERT_TRUE(platform::PumpUntil(
            loop, [&] { return dlg.port->BytesTaken() == analyser.BytesSent(); },
            platform::kRealTimeBoundMs, 1))
            << "the program never took the analyser's answer";
        loop.RunUntilIdle();
        if (dlg.port->BytesSent() == asked || !analyser.IsReading()) {
            return;
        }
    }
}

}  // namespace simexchange

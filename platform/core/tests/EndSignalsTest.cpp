#include "platform/core/EndSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// A bound for a failing run only: a passing one is told at once.
constexpr int64_t kBoundMs = 30000;

// In a child of its own: the signals go to the whole process there, and
// nothing else of the test program's runs in it. Each signal sent reaches
// the callback on the reader's thread, in order, and none ends the process.
TEST(EndSignals, EachEndSignalReachesTheCallbackAndNoneKills) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!EndSignals::Block()) {
            _exit(10);
        }
        std::mutex mutex;
        std::condition_variable heard;
        std::vector<int> seen;
        EndSignals signals;
        if (!signals.Start([&](int signo) {
                std::lock_guard<std::mutex> lock(mutex);
                seen.push_back(signo);
                heard.notify_all();
            })) {
            _exit(11);
        }
        for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
            std::unique_lock<std::mutex> lock(mutex);
            const size_t before = seen.size();
            kill(getpid(), signo);
            heard.wait_for(lock, std::chrono::milliseconds(kBoundMs),
                           [&] { return seen.size() > before; });
        }
        signals.Stop();
        _exit(seen == std::vector<int>{SIGTERM, SIGINT, SIGHUP} ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform

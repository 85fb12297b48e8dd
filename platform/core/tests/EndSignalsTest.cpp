#include "platform/core/EndSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// A bound for a failing run only: a passing one is told at once.
constexpr int64_t kBoundMs = 30000;

// Why a child failed, as its exit status.
enum Failure {
    kBlockFailed = 10,
    kStartFailed,
    kWrongTaken,
    kWrongMask,
    kIgnoredPending,
    kWrongHeard,
    kDispositionChanged,
};

// In a child of its own, started with the case's signals ignored (as nohup
// leaves SIGHUP, a script's `&` SIGINT): the signals are sent, each once. The
// ignored ones stay ignored (not blocked, never pending, never heard, their
// disposition untouched); the others reach the callback on the reader's
// thread and none ends the process.
TEST(EndSignals, ASignalIgnoredAtStartStaysIgnoredTheOthersAreHeard) {
    struct Case {
        const char* name;
        std::vector<int> ignored;
    };
    const Case cases[] = {
        {"none ignored", {}},
        {"nohup: SIGHUP ignored", {SIGHUP}},
        {"a script's &: SIGINT ignored", {SIGINT}},
        {"nohup and &: SIGHUP and SIGINT ignored", {SIGHUP, SIGINT}},
        {"SIGTERM ignored", {SIGTERM}},
        {"all three ignored", {SIGTERM, SIGINT, SIGHUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> taken;
        for (int signo : EndSignals::kSignals) {
            if (std::find(c.ignored.begin(), c.ignored.end(), signo) == c.ignored.end()) {
                taken.push_back(signo);
            }
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int signo : EndSignals::kSignals) {
                std::signal(signo, SIG_DFL);
            }
            for (int signo : c.ignored) {
                std::signal(signo, SIG_IGN);
            }
            if (EndSignals::Taken() != taken) {
                _exit(kWrongTaken);
            }
            if (!EndSignals::Block()) {
                _exit(kBlockFailed);
            }
            sigset_t mask;
            pthread_sigmask(SIG_BLOCK, nullptr, &mask);
            for (int signo : EndSignals::kSignals) {
                const bool isTaken = std::find(taken.begin(), taken.end(), signo) != taken.end();
                if ((sigismember(&mask, signo) == 1) != isTaken) {
                    _exit(kWrongMask);
                }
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
                _exit(kStartFailed);
            }
            // The ignored ones first: a queued one would be read before the
            // others are heard.
            for (int signo : c.ignored) {
                kill(getpid(), signo);
                sigset_t pending;
                sigpending(&pending);
                if (sigismember(&pending, signo) == 1) {
                    _exit(kIgnoredPending);
                }
            }
            for (int signo : taken) {
                std::unique_lock<std::mutex> lock(mutex);
                const size_t before = seen.size();
                kill(getpid(), signo);
                heard.wait_for(lock, std::chrono::milliseconds(kBoundMs),
                               [&] { return seen.size() > before; });
            }
            signals.Stop();
            if (seen != taken) {
                _exit(kWrongHeard);
            }
            for (int signo : c.ignored) {
                struct sigaction now {};
                sigaction(signo, nullptr, &now);
                if (now.sa_handler != SIG_IGN) {
                    _exit(kDispositionChanged);
                }
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace platform

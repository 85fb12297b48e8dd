#include "platform/core/OrderedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

// A job that waits until the test lets it finish, so tests choose the order
// in which jobs end without a timer.
struct Gates {
    explicit Gates(size_t count) : promises(count) {
        for (auto& promise : promises) {
            futures.push_back(promise.get_future().share());
        }
    }
    void Open(size_t i) { promises[i].set_value(); }
    void OpenAll() {
        for (size_t i = 0; i < promises.size(); ++i) {
            if (!opened[i]) {
                opened[i] = true;
                promises[i].set_value();
            }
        }
    }
    std::vector<std::promise<void>> promises;
    std::vector<std::shared_future<void>> futures;
    std::vector<bool> opened = std::vector<bool>(promises.size(), false);
};

TEST(OrderedWork, CompletionsRunInSubmitOrderOnTheCallersThreadWhateverOrderJobsEnd) {
    const auto caller = std::this_thread::get_id();
    for (unsigned workers : {0U, 1U, 3U}) {
        SCOPED_TRACE(workers);
        OrderedWork work(workers, 8);
        Gates gates(4);
        std::vector<int> order;
        std::atomic<int> onWorkers{0};
        for (int i = 0; i < 4; ++i) {
            if (workers == 0) {
                gates.opened[i] = true;
                gates.Open(static_cast<size_t>(i));  // inline: the job runs in Submit
            }
            std::shared_future<void> gate = gates.futures[static_cast<size_t>(i)];
            work.Submit([&, i, gate]() -> OrderedWork::Completion {
                gate.wait();
                if (std::this_thread::get_id() != caller) {
                    ++onWorkers;
                }
                return [&, i] {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                    order.push_back(i);
                };
            });
        }
        if (workers != 0) {
            EXPECT_TRUE(order.empty());
            for (size_t i : {3U, 1U, 2U, 0U}) {
                gates.opened[i] = true;
                gates.Open(i);
            }
        }
        work.Drain();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
        // A job no worker had started when the caller came to wait for it
        // ran on the caller's thread (here only once every gate was open).
        EXPECT_LE(onWorkers.load(), workers == 0 ? 0 : 4);
        EXPECT_EQ(work.Outstanding(), 0u);
    }
}

// A job no worker has started when the caller needs it is run by the
// caller; one worker's jobs still run one at a time in turn, whoever runs
// them, and every job of a pool exactly once. Tiny jobs, the caller waiting
// at once: the workers are often asleep or not yet running when it comes.
TEST(OrderedWork, JobsTheCallerTakesOverRunOnceAndOneWorkersInTurn) {
    for (unsigned workers : {1U, 3U}) {
        SCOPED_TRACE(workers);
        OrderedWork work(workers, 3);
        std::atomic<bool> busy{false};
        for (int round = 0; round < 2000; ++round) {
            std::vector<int> ran;
            std::vector<std::atomic<int>> runs(7);
            std::vector<int> completed;
            for (int i = 0; i < 7; ++i) {
                work.Submit([&, i]() -> OrderedWork::Completion {
                    ++runs[static_cast<size_t>(i)];
                    if (workers == 1) {
                        EXPECT_FALSE(busy.exchange(true));
                        ran.push_back(i);
                        busy = false;
                    }
                    return [&completed, i] { completed.push_back(i); };
                });
            }
            work.Drain();
            ASSERT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << round;
            for (const std::atomic<int>& count : runs) {
                ASSERT_EQ(count.load(), 1) << round;
            }
            if (workers == 1) {
                ASSERT_EQ(ran, completed) << round;
            }
        }
    }
}

TEST(OrderedWork, SubmitWaitsForTheOldestWhileTheLimitIsOutstanding) {
    OrderedWork work(2, 2);
    int completed = 0;
    for (int i = 1; i <= 6; ++i) {
        work.Submit([&]() -> OrderedWork::Completion { return [&] { ++completed; }; });
        // With two allowed in flight, Submit k has completed at least k - 2.
        EXPECT_GE(completed, i - 2);
        EXPECT_LE(work.Outstanding(), 2u);
    }
    work.Drain();
    EXPECT_EQ(completed, 6);
}

TEST(OrderedWork, RunReadyDoesNotWaitForAJobStillRunning) {
    OrderedWork work(2);
    Gates gates(2);
    std::vector<int> order;
    for (int i = 0; i < 2; ++i) {
        std::shared_future<void> gate = gates.futures[static_cast<size_t>(i)];
        work.Submit([&order, i, gate]() -> OrderedWork::Completion {
            gate.wait();
            return [&order, i] { order.push_back(i); };
        });
    }
    gates.opened[1] = true;
    gates.Open(1);
    EXPECT_EQ(work.RunReady(), 0u);  // the first has not ended: the second waits its turn
    gates.OpenAll();
    work.Drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
}

TEST(OrderedWork, AJobsFailureComesBackInItsTurnAndDropsTheJobsAfterIt) {
    for (unsigned workers : {0U, 3U}) {
        SCOPED_TRACE(workers);
        OrderedWork work(workers, 16);
        std::vector<int> completed;
        auto submit = [&](int i) {
            work.Submit([&completed, i]() -> OrderedWork::Completion {
                if (i == 2) {
                    throw std::runtime_error("line 2 unreadable");
                }
                return [&completed, i] { completed.push_back(i); };
            });
        };
        std::string caught;
        try {
            for (int i = 0; i < 5; ++i) {
                submit(i);
            }
            work.Drain();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, "line 2 unreadable");
        EXPECT_EQ(completed, (std::vector<int>{0, 1}));
        EXPECT_EQ(work.Outstanding(), 0u);
        // Still usable afterwards.
        submit(7);
        work.Drain();
        EXPECT_EQ(completed.back(), 7);
    }
}

TEST(OrderedWork, DestroyingItRunsNoCompletionAndDropsTheJobsWaiting) {
    std::atomic<int> started{0};
    int completed = 0;
    Gates gates(1);
    std::promise<void> firstStarted;
    {
        OrderedWork work(1, 16);
        std::shared_future<void> gate = gates.futures[0];
        for (int i = 0; i < 6; ++i) {
            work.Submit([&, i, gate]() -> OrderedWork::Completion {
                if (started++ == 0) {
                    firstStarted.set_value();
                }
                if (i == 0) {
                    gate.wait();
                }
                return [&completed] { ++completed; };
            });
        }
        firstStarted.get_future().wait();
        gates.OpenAll();
    }
    EXPECT_EQ(completed, 0);
    EXPECT_GE(started.load(), 1);
    EXPECT_LE(started.load(), 6);
}

// The hand-offs with no lock on the caller's side: each round lets the job
// signal its end just before it finishes, so that the caller starts to wait
// for it as the worker marks it finished, and submits the next as the worker
// goes to sleep. A wake-up lost there hangs the round; a ring place reused
// too early shows as a completion out of order or twice.
TEST(OrderedWork, NoWakeUpIsLostNorPlaceReusedEarlyWhileThreadsHandOver) {
    struct Case {
        unsigned workers;
        size_t maxInFlight;
        int jobsPerRound;
        int failingJob;  // -1: none
    };
    const Case cases[] = {
        {1, 1, 1, -1}, {1, 2, 3, -1}, {4, 3, 7, -1}, {4, 3, 7, 4}, {2, 2, 5, 0},
    };
    constexpr int kRounds = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.maxInFlight
                                        << " in flight, failing job " << c.failingJob);
        OrderedWork work(c.workers, c.maxInFlight);
        bool wrong = false;
        for (int round = 0; round < kRounds && !wrong; ++round) {
            std::latch lastEnding(1);
            std::vector<int> completed;
            std::string caught;
            try {
                for (int i = 0; i < c.jobsPerRound; ++i) {
                    const bool last = i == c.jobsPerRound - 1;
                    work.Submit([&, i, last]() -> OrderedWork::Completion {
                        if (last) {
                            lastEnding.count_down();
                        }
                        if (i == c.failingJob) {
                            throw std::runtime_error("job failed");
                        }
                        return [&completed, i] { completed.push_back(i); };
                    });
                }
                // Looked at without sleeping, so that the caller comes to the
                // last job while its worker is still marking it finished.
                while (c.failingJob < 0 && !lastEnding.try_wait()) {
                }
                work.Drain();
            } catch (const std::runtime_error& e) {
                caught = e.what();
            }
            std::vector<int> expected;
            for (int i = 0; i < c.jobsPerRound && i != c.failingJob; ++i) {
                expected.push_back(i);
            }
            wrong = completed != expected || caught != (c.failingJob < 0 ? "" : "job failed") ||
                    work.Outstanding() != 0;
            EXPECT_FALSE(wrong) << "round " << round;
        }
    }
}

TEST(OrderedWork, WorkerCountsFromTheEnvironment) {
    const struct {
        const char* text;
        unsigned expected;
    } cases[] = {
        {nullptr, 5}, {"", 5},   {"0", 0},  {"3", 3},  {"64", 64},
        {"65", 5},    {"-1", 5}, {"2x", 5}, {" 2", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "(unset)" : c.text);
        EXPECT_EQ(OrderedWork::ParseWorkers(c.text, 5), c.expected);
    }
    if (std::getenv("ORVANE_WORKERS") == nullptr) {
        EXPECT_GE(OrderedWork::DefaultWorkers(), 1u);
        EXPECT_LE(OrderedWork::DefaultWorkers(), 7u);
    }
}

}  // namespace
}  // namespace platform

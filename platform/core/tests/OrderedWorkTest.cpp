#include "platform/core/OrderedWork.h"

#include <gtest/gtest.h>
#include <sched.h>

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

// The last job before the caller waits for all runs on the caller's thread
// while the workers still run theirs (one worker's jobs in turn: after
// them); the completions come in submit order, its own last. A failure of an
// earlier job comes first and drops it; its own failure comes after the
// earlier completions.
TEST(OrderedWork, TheLastJobRunsOnTheCallersThreadWhileTheWorkersEndTheirs) {
    const auto caller = std::this_thread::get_id();
    struct Case {
        unsigned workers;
        int failing;  // -1 none, 0..2 an earlier job, 3 the last
    };
    for (const Case c :
         {Case{0, -1}, Case{3, -1}, Case{1, -1}, Case{3, 1}, Case{3, 3}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, failing " << c.failing);
        OrderedWork work(c.workers, 8);
        Gates gates(3);
        // Held only where several workers run the jobs side by side.
        const bool held = c.workers > 1;
        std::vector<int> completed;
        std::atomic<int> ended{0};
        const auto job = [&](int i) {
            return [&, i]() -> OrderedWork::Completion {
                if (held && i < 3) {
                    gates.futures[static_cast<size_t>(i)].wait();
                }
                ++ended;
                if (i == c.failing) {
                    throw std::runtime_error("job " + std::to_string(i));
                }
                return [&completed, i] { completed.push_back(i); };
            };
        };
        bool lastRanHere = false;
        int endedBefore = -1;
        std::string caught;
        try {
            // A job that failed may come back from a Submit already: its
            // completion's turn comes before the next job goes out.
            for (int i = 0; i < 3; ++i) {
                work.Submit(job(i));
            }
            work.SubmitLast([&]() -> OrderedWork::Completion {
                lastRanHere = std::this_thread::get_id() == caller;
                endedBefore = ended.load();
                gates.OpenAll();
                return job(3)();
            });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        // Side by side with the held jobs; else after the others, and not
        // at all after one of them failed.
        const bool droppedFirst = c.workers == 1 && c.failing >= 0 && c.failing < 3;
        EXPECT_EQ(lastRanHere, !droppedFirst);
        EXPECT_EQ(endedBefore, droppedFirst ? -1 : held ? 0 : 3);
        EXPECT_EQ(work.Outstanding(), 0u);
        std::vector<int> expected;
        for (int i = 0; i < 4 && i != c.failing; ++i) {
            expected.push_back(i);
        }
        EXPECT_EQ(completed, expected);
        EXPECT_EQ(caught, c.failing < 0 ? "" : "job " + std::to_string(c.failing));
    }
}

// A caller that sleeps waiting for the workers longer than their jobs take
// them gets the jobs back: it runs them itself, for a while that doubles
// while that still holds when the workers are tried again, and hands them
// out again once the workers bring more than they cost. The times come from
// a probe the test scripts: one reading every kJobsPerLook jobs handed out.
TEST(OrderedWork, ACallerWaitingLongerThanTheJobsTakeGetsThemBack) {
    constexpr uint64_t kMs = 1000000;
    struct Case {
        const char* what;
        // Each reading's increase over the one before (the jobs' time, the
        // caller's wait).
        std::vector<std::pair<uint64_t, uint64_t>> steps;
        int jobs;
        // Jobs run on the caller's thread.
        size_t givenBack;
    };
    constexpr size_t kLook = OrderedWork::kJobsPerLook;
    constexpr size_t kFirst = OrderedWork::kFirstGiveBack;
    const Case cases[] = {
        {"the jobs take longer than the caller waits",
         {{0, 0}, {5 * kMs, 4 * kMs}, {5 * kMs, 1 * kMs}},
         40,
         0},
        {"the caller waits longer: the next jobs run here",
         {{0, 0}, {5 * kMs, 6 * kMs}, {0, 0}, {5 * kMs, 1 * kMs}},
         static_cast<int>(2 * kLook + kFirst + 2 * kLook),
         kFirst},
        {"still so when tried again: twice as long",
         {{0, 0}, {5 * kMs, 6 * kMs}, {0, 0}, {5 * kMs, 9 * kMs}, {0, 0}},
         static_cast<int>(2 * kLook + kFirst + kLook + 2 * kFirst),
         3 * kFirst},
        {"too little work to tell", {{0, 0}, {kMs / 2, 5 * kMs}, {kMs / 2, 5 * kMs}}, 40, 0},
    };
    const auto caller = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderedWork work(2, 8);
        size_t reading = 0;
        OrderedWork::WorkerTimes total;
        work.SetTimesProbe([&](OrderedWork::WorkerTimes& times) {
            if (reading < c.steps.size()) {
                total.working += c.steps[reading].first;
                total.waited += c.steps[reading].second;
            }
            ++reading;
            times = total;
            return true;
        });
        std::atomic<size_t> here{0};
        std::vector<int> completed;
        for (int i = 0; i < c.jobs; ++i) {
            work.Submit([&, i]() -> OrderedWork::Completion {
                if (std::this_thread::get_id() == caller) {
                    ++here;
                }
                return [&completed, i] { completed.push_back(i); };
            });
        }
        work.Drain();
        EXPECT_EQ(work.JobsGivenBack(), c.givenBack);
        // The caller also runs jobs no worker has started when it waits.
        EXPECT_GE(here.load(), c.givenBack);
        ASSERT_EQ(completed.size(), static_cast<size_t>(c.jobs));
        for (int i = 0; i < c.jobs; ++i) {
            EXPECT_EQ(completed[static_cast<size_t>(i)], i);
        }
    }
}

// The processors a process may run on are its affinity mask's, as taskset
// sets it; the workers follow them.
TEST(OrderedWork, ProcessorsAreThoseTheAffinityMaskAllows) {
    const unsigned all = OrderedWork::UsableProcessors();
    ASSERT_GE(all, 1u);
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    int first = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE && first < 0; ++cpu) {
        if (CPU_ISSET(cpu, &mine)) {
            first = cpu;
        }
    }
    ASSERT_GE(first, 0);
    // A thread of its own, limited to one processor: the mask is the
    // calling thread's.
    unsigned limited = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) {
            limited = OrderedWork::UsableProcessors();
        }
    }).join();
    EXPECT_EQ(limited, 1u);
    const struct {
        unsigned processors;
        unsigned workers;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {8, 6}, {9, 7}, {64, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(OrderedWork::WorkersFor(c.processors), c.workers) << c.processors;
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
        EXPECT_EQ(OrderedWork::DefaultLightWorkers(), 0u);
    }
}

}  // namespace
}  // namespace platform

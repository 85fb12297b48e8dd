// Memory running out while a file loads: every allocation of a load in turn
// is made to fail, and the load must end with a status, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <optional>
#include <string>

#include "analysis/model/CRecordFileReader.h"
#include "platform/core/OrderedWork.h"
#include "platform/testing/ScriptedHost.h"

namespace {

// Allocations left before one fails; negative: none fails. Counted only on
// the thread that armed it.
std::atomic<long> g_allocationsLeft{-1};
std::atomic<long> g_allocations{0};
thread_local bool t_armed = false;
// Only the allocations of read chunks count: a read and room for a part line.
std::atomic<bool> g_chunksOnly{false};
constexpr std::size_t kChunkBytes = (128 + 64) * 1024;

void* Allocate(std::size_t size) {
    if (t_armed && (!g_chunksOnly || size == kChunkBytes)) {
        ++g_allocations;
        if (g_allocationsLeft.load() == 0) {
            g_allocationsLeft = -1;
            throw std::bad_alloc();
        }
        if (g_allocationsLeft.load() > 0) {
            --g_allocationsLeft;
        }
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    return {1ull << 34, 1ull << 33};
}

// The load's own workers, started within the load.
constexpr int kLoadsOwnWorkers = -1;

// Loads the file with the allocation number `failAt` failing (-1: none),
// its records checked on that many worker threads; the load's result.
// withOpen: the allocations of opening the file count too (opened: whether
// it opened).
int LoadFailingAt(const std::string& path, long failAt, CDataStatus& status, int& sessions,
                  int workers, bool withOpen = false, bool* opened = nullptr) {
    platform::ScriptedHost host;
    CRecordFileReader reader(host);
    reader.SetMemoryProbe(&Plenty);
    // Read chunks are what the copying reads read into.
    reader.AllowMapping(!g_chunksOnly);
    std::optional<platform::OrderedWork> work;
    if (workers != kLoadsOwnWorkers) {
        work.emplace(static_cast<unsigned>(workers), 2);
    }
    g_allocations = 0;
    g_allocationsLeft = failAt;
    t_armed = withOpen;
    const int open = reader.Open(path, 8000);
    if (opened != nullptr) {
        *opened = open == 1;
    } else {
        EXPECT_EQ(open, 1);
    }
    t_armed = true;
    const int result = open == 1 ? reader.Load(nullptr, 0, work ? &*work : nullptr) : 0;
    t_armed = false;
    g_allocationsLeft = -1;
    status = reader.GetStatus();
    sessions = reader.GetSessionCount();
    return result;
}

// A session whose records follow one another, taken as runs.
std::string RunsFile() {
    std::string text =
        ";[FILEHEAD]=1\t2\t1\t0\r\n;[SESSIONTIME]=3\t14\t2024\t9\t30\r\n;[HEADER]\r\n"
        ";General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
        ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
        ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
        ";Recording=0\t0.00\t0.00\t0\t0.00\r\n;[CURRENTDATA]\r\n"
        ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
        "\tTL\tPN\tCI\tATMP\tSC\r\n";
    for (int n = 0; n < 200; ++n) {
        text += "3\t14\t9\t" + std::to_string(n / 60) + "\t" + std::to_string(n % 60) +
                "\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
                "\t1\t26.40\t9.80\t250.10\t1013\t0\r\n";
        if (n % 50 == 49) {
            text += ";Comment=note\r\n";
        }
    }
    return text;
}

TEST(ReaderOutOfMemoryTest, EveryFailedAllocationEndsTheLoadCleanly) {
    // A name of its own: another run of the suite may be writing its file.
    const std::string runs =
        testing::TempDir() + "out-of-memory-runs-" + std::to_string(getpid()) + ".dat";
    std::ofstream(runs, std::ios::binary | std::ios::trunc) << RunsFile();
    const struct {
        std::string path;
        int sessions;
    } files[] = {{std::string(ORVANE_FIXTURES) + "/every-line.dat", 2}, {runs, 1}};
    for (const auto& file : files) {
        // The load's own workers: one that cannot start ends the load too.
        for (const int workers : {0, 3, kLoadsOwnWorkers}) {
            SCOPED_TRACE(file.path + " workers " + std::to_string(workers));
            CDataStatus status;
            int sessions = 0;
            ASSERT_EQ(LoadFailingAt(file.path, -1, status, sessions, workers), 1);
            const long total = g_allocations.load();
            ASSERT_GT(total, 20);

            int noMemory = 0;
            const long step = total / 300 + 1;
            for (long failAt = 0; failAt < total; failAt += step) {
                SCOPED_TRACE(failAt);
                const int result = LoadFailingAt(file.path, failAt, status, sessions, workers);
                if (result == 1) {
                    // Graph points and fluorescence pairs may be given up; the load goes on.
                    EXPECT_EQ(sessions, file.sessions);
                    continue;
                }
                EXPECT_NE(status.GetStatusCode(), 1);
                EXPECT_EQ(sessions, 0);  // nothing half-loaded is kept
                if (status.GetStatusCode() == 17) {
                    ++noMemory;
                }
            }
            EXPECT_GT(noMemory, 0);
        }
    }
    std::remove(runs.c_str());
}

// A read chunk that cannot be had, with the chunks before it still held by
// runs on other threads: the load ends with no memory, nothing kept. The
// chunks read into when the head is checked on opening count too: in this
// thread they may be all the load needs.
TEST(ReaderOutOfMemoryTest, AReadChunkThatCannotBeHadEndsTheLoad) {
    std::string text = RunsFile();
    for (int n = 0; n < 40000; ++n) {
        text += "3\t14\t9\t" + std::to_string(n / 60 % 60) + "\t" + std::to_string(n % 60) +
                "\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
                "\t1\t26.40\t9.80\t250.10\t1013\t0\r\n";
    }
    const std::string path =
        testing::TempDir() + "out-of-memory-chunks-" + std::to_string(getpid()) + ".dat";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    struct ChunksOnly {
        ChunksOnly() { g_chunksOnly = true; }
        ~ChunksOnly() { g_chunksOnly = false; }
    } chunksOnly;
    // In this thread the runs are done with as they are taken; on workers
    // the reader reads on while they hold their chunks.
    for (const int workers : {0, 3}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        CDataStatus status;
        int sessions = 0;
        bool opened = false;
        ASSERT_EQ(LoadFailingAt(path, -1, status, sessions, workers, true, &opened), 1);
        const long chunks = g_allocations.load();
        ASSERT_GE(chunks, 2);
        int failedLoads = 0;
        for (long failAt = 0; failAt < chunks; ++failAt) {
            SCOPED_TRACE(failAt);
            const int result =
                LoadFailingAt(path, failAt, status, sessions, workers, true, &opened);
            if (g_allocations.load() <= failAt) {
                // The threads' timing spared this load that chunk.
                EXPECT_EQ(result, 1);
                continue;
            }
            EXPECT_EQ(result, 0);
            EXPECT_NE(status.GetStatusCode(), 1);
            EXPECT_EQ(sessions, 0);
            if (opened) {
                EXPECT_EQ(status.GetStatusCode(), 17);
                ++failedLoads;
            }
        }
        // On workers, not only the head's reads: a chunk of the load itself.
        // In this thread those read into on opening may serve the whole load.
        if (workers != 0) {
            EXPECT_GT(failedLoads, 0);
        }
    }
    std::remove(path.c_str());
}

}  // namespace

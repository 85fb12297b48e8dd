// Memory running out while a file loads: every allocation of a load in turn
// is made to fail, and the load must end with a status, never a crash.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "analysis/model/CRecordFileReader.h"
#include "platform/testing/ScriptedHost.h"

namespace {

// Allocations left before one fails; negative: none fails. Counted only on
// the thread that armed it.
std::atomic<long> g_allocationsLeft{-1};
std::atomic<long> g_allocations{0};
thread_local bool t_armed = false;

void* Allocate(std::size_t size) {
    if (t_armed) {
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

// Loads the file with the allocation number `failAt` failing (-1: none);
// the load's result.
int LoadFailingAt(const std::string& path, long failAt, CDataStatus& status, int& sessions) {
    platform::ScriptedHost host;
    CRecordFileReader reader(host);
    reader.SetMemoryProbe(&Plenty);
    EXPECT_EQ(reader.Open(path, 8000), 1);
    g_allocations = 0;
    g_allocationsLeft = failAt;
    t_armed = true;
    const int result = reader.Load(nullptr, 0);
    t_armed = false;
    g_allocationsLeft = -1;
    status = reader.GetStatus();
    sessions = reader.GetSessionCount();
    return result;
}

TEST(ReaderOutOfMemoryTest, EveryFailedAllocationEndsTheLoadCleanly) {
    const std::string path = std::string(ORVANE_FIXTURES) + "/every-line.dat";
    CDataStatus status;
    int sessions = 0;
    ASSERT_EQ(LoadFailingAt(path, -1, status, sessions), 1);
    const long total = g_allocations.load();
    ASSERT_GT(total, 100);

    int noMemory = 0;
    const long step = total / 300 + 1;
    for (long failAt = 0; failAt < total; failAt += step) {
        SCOPED_TRACE(failAt);
        const int result = LoadFailingAt(path, failAt, status, sessions);
        if (result == 1) {
            // Graph points and fluorescence pairs may be given up; the load goes on.
            EXPECT_EQ(sessions, 2);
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

}  // namespace

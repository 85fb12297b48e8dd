/*
 * Joins a program's port calls to a simulated module, both running on a manual clock. Waiting does
 * not sleep: it moves the clock on and lets the module catch up, so timeouts pass at once in real
 * time. One mutex guards the port state, the event list and the calls into the module. A test can
 * also hold a WaitStop at a chosen clock time, to act while the program's thread is blocked there.
 */
#include "tools/module-sim/CMemoryModuleLine.h"

#include <algorithm>
#include <chrono>

namespace {

// The port's read checks the queue at about this interval.
constexpr int kPollStepMs = 50;

}  // namespace

CMemoryModuleLine::CMemoryModuleLine(CModuleSim& module, platform::ManualClock& clock)
    : m_module(module), m_clock(clock) {}

// An empty set puts no limit on the ports; Open checks this set before the codes given to
// FailOpen.
void CMemoryModuleLine::SetPorts(std::set<int> ports) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ports = std::move(ports);
}

void CMemoryModuleLine::FailOpen(int port, int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openErrors[port] = code;
}

// Clears the held flag too, so that WaitUntilHeld waits for a new hold and does not report an
// earlier one.
void CMemoryModuleLine::HoldWakeUpAt(int64_t ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdAt = ms;
    m_held = false;
}

bool CMemoryModuleLine::WaitUntilHeld(int realTimeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // This timeout is in real time, because a held thread no longer moves the manual clock.
    return m_heldChanged.wait_for(lock, std::chrono::milliseconds(realTimeoutMs),
                                  [this] { return m_held; });
}

std::vector<std::string> CMemoryModuleLine::Events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

int CMemoryModuleLine::Open(int iPort) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ports.empty() && m_ports.count(iPort) == 0) {
        return 2;
    }
    if (auto it = m_openErrors.find(iPort); it != m_openErrors.end()) {
        return it->second;
    }
    m_open = true;
    m_events.push_back("open " + std::to_string(iPort));
    return 0;
}

void CMemoryModuleLine::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open) {
        m_open = false;
        m_events.push_back("close");
    }
}

void CMemoryModuleLine::Purge() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back("purge");
    std::vector<uint8_t> drop(4096);
    const int64_t now = m_clock.NowMs();
    // The module catches up first, so that what it has produced by now is dropped as well; Take
    // then repeats because one call fetches at most 4096 bytes.
    m_module.Advance(now);
    while (m_module.Take(drop.data(), drop.size(), now) > 0) {
    }
}

bool CMemoryModuleLine::Write(const uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || m_module.IsUnplugged()) {
        return false;
    }
    m_module.Receive(bytes, count, m_clock.NowMs());
    return true;
}

// The caller holds m_mutex. -1 means closed or unplugged, as distinct from 0 for an open line with
// nothing waiting.
int CMemoryModuleLine::QueuedLocked() {
    if (!m_open || m_module.IsUnplugged()) {
        return -1;
    }
    const int64_t now = m_clock.NowMs();
    m_module.Advance(now);
    return static_cast<int>(m_module.Available(now));
}

int CMemoryModuleLine::Queued() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return QueuedLocked();
}

int CMemoryModuleLine::Read(uint8_t* buffer, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // This call also brings the module up to the present before Take; a closed or unplugged line
    // reads as 0 bytes.
    if (QueuedLocked() < 0) {
        return 0;
    }
    return static_cast<int>(m_module.Take(buffer, count, m_clock.NowMs()));
}

// The caller holds m_mutex. With zero or less the clock stays put, but the module still catches up
// with it.
void CMemoryModuleLine::AdvanceLocked(int64_t ms) {
    if (ms > 0) {
        m_clock.Advance(ms);
    }
    m_module.Advance(m_clock.NowMs());
}

int CMemoryModuleLine::WaitQueued(int count, int timeoutMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t deadline = m_clock.NowMs() + timeoutMs;
    for (;;) {
        const int queued = QueuedLocked();
        const int64_t now = m_clock.NowMs();
        if (queued < 0 || queued >= count || now >= deadline) {
            return queued;
        }
        // Straight to the next byte when one is coming, else one poll on.
        const int64_t next = m_module.NextDueAfter(now);
        // The step is above zero because the deadline is still ahead, so the loop must end. With
        // 120 ms left and no byte coming, the steps are 50, 50 and 20; a byte due in 7 ms makes
        // the step 7.
        int64_t step = std::min<int64_t>(kPollStepMs, deadline - now);
        if (next > now) {
            step = std::min(step, next - now);
        }
        AdvanceLocked(step);
    }
}

void CMemoryModuleLine::Pause(int ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AdvanceLocked(ms);
}

bool CMemoryModuleLine::WaitStop(platform::AutoResetEvent& stop, int ms) {
    if (stop.Wait(0)) {
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A wait that would reach the hold time counts: with the hold at 1000 and the clock at
        // 900, a wait of 99 ms runs normally and one of 100 ms is held, the clock staying at 900.
        if (m_holdAt < 0 || m_clock.NowMs() + ms < m_holdAt) {
            AdvanceLocked(ms);
            return stop.Wait(0);
        }
        m_held = true;
    }
    m_heldChanged.notify_all();
    // The mutex is released by now, so other threads can go on using the line. There is no timeout
    // here: the thread stays until stop is signalled.
    stop.Wait();
    return true;
}

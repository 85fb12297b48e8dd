#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "controls/fluorescence/IModuleLine.h"
#include "platform/core/Clock.h"
#include "tools/module-sim/CModuleSim.h"

// The simulated module on an in-memory line, for tests: every wait moves the
// manual clock instead of sleeping, so a second of read budget costs no real
// time. The module and the clock belong to the test and outlive the line.
class CMemoryModuleLine final : public IModuleLine {
public:
    CMemoryModuleLine(CModuleSim& module, platform::ManualClock& clock);

    // The ports that exist (any when empty), and a port whose opening fails
    // with a system code (5: another program holds it).
    void SetPorts(std::set<int> ports);
    void FailOpen(int port, int code);
    // Waits of the wake-up thread that would reach this time stop there
    // until the stop event is signalled (a close during the wake-up).
    void HoldWakeUpAt(int64_t ms);
    // Real-time wait until a wake-up wait is held.
    bool WaitUntilHeld(int realTimeoutMs);
    // What happened to the line: "open 3", "close", "purge".
    std::vector<std::string> Events() const;

    int Open(int iPort) override;
    void Close() override;
    void Purge() override;
    bool Write(const uint8_t* bytes, size_t count) override;
    int Queued() override;
    int Read(uint8_t* buffer, size_t count) override;
    int WaitQueued(int count, int timeoutMs) override;
    void Pause(int ms) override;
    bool WaitStop(platform::AutoResetEvent& stop, int ms) override;

private:
    // With m_mutex held.
    int QueuedLocked();
    void AdvanceLocked(int64_t ms);

    CModuleSim& m_module;
    platform::ManualClock& m_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_heldChanged;
    std::set<int> m_ports;
    std::map<int, int> m_openErrors;
    bool m_open = false;
    int64_t m_holdAt = -1;
    bool m_held = false;
    std::vector<std::string> m_events;
};

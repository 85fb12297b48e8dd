#pragma once

#include <map>
#include <set>
#include <vector>

namespace platform {

// The PC's idle time-out parameters by the action numbers of the system
// call that reads and writes them: each write action is one below its read.
inline constexpr int IDLE_SET_BATTERY_TIMEOUT = 251;
inline constexpr int IDLE_GET_BATTERY_TIMEOUT = 252;
inline constexpr int IDLE_SET_EXTERNAL_TIMEOUT = 253;
inline constexpr int IDLE_GET_EXTERNAL_TIMEOUT = 254;
inline constexpr int IDLE_SET_THIRD_TIMEOUT = 255;
inline constexpr int IDLE_GET_THIRD_TIMEOUT = 256;

class IdleTimeOuts {
public:
    virtual ~IdleTimeOuts() = default;
    // Reads the parameter of a read action (seconds); false on failure.
    virtual bool Read(int action, int& value) = 0;
    // Writes the parameter of a write action; flag is what the caller points
    // the system at (0 when replacing, 1 when restoring). False on failure.
    virtual bool Write(int action, int value, int flag) = 0;
};

// Linux has no such system-wide idle time-out parameters (screen blanking
// and suspend belong to the desktop session, not to the kernel), so the
// values live here: a write records the value and a later read returns it.
// That keeps the program's save, replace and restore cycle whole; the
// machine's own idle behaviour is not changed.
class SystemIdleTimeOuts : public IdleTimeOuts {
public:
    // The values read before anything was written.
    explicit SystemIdleTimeOuts(int battery = 0, int external = 0, int third = 0);
    bool Read(int action, int& value) override;
    bool Write(int action, int value, int flag) override;

private:
    std::map<int, int> values_;  // by read action
};

// For tests: the recording adapter, with a log of every call and actions
// that fail on demand.
class FakeIdleTimeOuts final : public SystemIdleTimeOuts {
public:
    struct Call {
        int action;
        int value;  // written value, or the value read
        int flag;   // -1 for reads
        bool ok;
        bool operator==(const Call&) const = default;
    };

    using SystemIdleTimeOuts::SystemIdleTimeOuts;
    bool Read(int action, int& value) override;
    bool Write(int action, int value, int flag) override;

    std::set<int> failing;  // actions that fail
    std::vector<Call> calls;
};

}  // namespace platform

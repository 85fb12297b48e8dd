#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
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
    // While the time-outs are replaced, called every so many lines from the
    // analyser (where the PC's idle timer would be reset): takes again what
    // keeps the PC awake when it was lost. Returns whether it is held.
    virtual bool KeepAlive() { return true; }
    // Why the PC cannot be kept awake, after a failed read or write; empty
    // when nothing failed.
    virtual std::string FailureText() const { return {}; }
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

class SystemBus;

// The session's power manager (systemd-logind over the system bus) keeps the
// PC awake: replacing the time-outs takes an "idle:sleep" inhibitor lock in
// block mode, restoring them closes it. The values themselves are kept here,
// as above, except the third, which is the manager's own idle time-out
// (IdleActionUSec): reading it fails when no manager answers (a container,
// another init system), and so does every replacing write.
class LogindIdleTimeOuts final : public SystemIdleTimeOuts {
public:
    static constexpr const char* kWhat = "idle:sleep";
    static constexpr const char* kWho = "Orvane";
    static constexpr const char* kWhy = "Recording from the analyser";
    static constexpr const char* kMode = "block";

    // busAddress: empty for the system bus.
    explicit LogindIdleTimeOuts(std::string busAddress = "", int battery = 0, int external = 0);
    ~LogindIdleTimeOuts() override;
    bool Read(int action, int& value) override;
    bool Write(int action, int value, int flag) override;
    bool KeepAlive() override;
    std::string FailureText() const override { return failure_; }

    bool Holding() const { return lockFd_ >= 0; }

private:
    bool TakeLock();
    void ReleaseLock();

    std::unique_ptr<SystemBus> bus_;
    int lockFd_ = -1;
    bool wanted_ = false;  // between a replacing and a restoring write
    std::string failure_;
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

    bool KeepAlive() override {
        ++keepAlives;
        return true;
    }

    std::set<int> failing;  // actions that fail
    std::vector<Call> calls;
    int keepAlives = 0;
};

}  // namespace platform

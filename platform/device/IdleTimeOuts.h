#pragma once

#include <cstdint>
#include <functional>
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
    // Called every so many lines from the analyser while connected, where
    // the PC's idle timer would be reset, on any PC: keeps the PC from
    // idling until the time-outs are restored (takes again what keeps it
    // awake when it was lost). Returns whether it is kept awake; true when
    // nothing is wanted.
    virtual bool KeepAlive() { return true; }
    // Why the PC cannot be kept awake, after a failed read or write; empty
    // when nothing failed.
    virtual std::string FailureText() const { return {}; }
    // A connection begins: what keeps the PC awake may be asked for again,
    // and a failure is told again.
    virtual void BeginConnection() { reported_ = false; }

    // Who is told, on the user-interface thread, that the PC cannot be kept
    // awake, and why; null: nobody.
    void SetFailureListener(std::function<void(const std::string& why)> listener) {
        listener_ = std::move(listener);
    }
    // Tells the listener, once a connection: a failure says the same until
    // the next one.
    void ReportFailure(const std::string& why) {
        if (!reported_ && listener_) {
            reported_ = true;
            listener_(why);
        }
    }

private:
    std::function<void(const std::string&)> listener_;
    bool reported_ = false;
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

// The session's power manager (systemd-logind over the system bus) keeps the
// PC awake: replacing the time-outs takes an "idle:sleep" inhibitor lock in
// block mode, restoring them closes it; on a PC whose time-outs are not
// replaced (no battery), the idle key press takes an "idle" one, held until
// they are restored (the disconnection, a critical battery). The values
// themselves are kept here, as above, except the third, which is the
// manager's own idle time-out (IdleActionUSec): reading it fails when no
// manager answers (a container, another init system), and so does every
// replacing write.
//
// The manager is a neighbour that may hang: it is asked on a thread of this
// object's, and the caller's (the window's) thread waits for its answers
// kWaitBudgetMs in all from one connection to the next. Once that ran out
// the manager is not asked again until the next connection; an answer that
// comes late is still taken (a lock still wanted is kept, another closed).
class LogindIdleTimeOuts final : public SystemIdleTimeOuts {
public:
    static constexpr const char* kWhat = "idle:sleep";
    static constexpr const char* kPressWhat = "idle";
    static constexpr const char* kWho = "Orvane";
    static constexpr const char* kWhy = "Recording from the analyser";
    static constexpr const char* kMode = "block";
    static constexpr int kWaitBudgetMs = 250;

    // busAddress: empty for the system bus.
    explicit LogindIdleTimeOuts(std::string busAddress = "", int battery = 0, int external = 0,
                                int waitBudgetMs = kWaitBudgetMs);
    ~LogindIdleTimeOuts() override;
    bool Read(int action, int& value) override;
    bool Write(int action, int value, int flag) override;
    bool KeepAlive() override;
    void BeginConnection() override;
    std::string FailureText() const override { return failure_; }

    // An inhibitor lock is held.
    bool Holding() const;
    // How long the caller's thread waited for the manager since the last
    // connection began (or since this was made), in microseconds.
    int64_t WaitedUs() const;

private:
    class Manager;
    bool Hold(int lock);

    std::unique_ptr<Manager> manager_;
    bool sleepWanted_ = false;  // between a replacing and a restoring write
    bool pressAllowed_ = true;  // until a restoring write, again from a connection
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

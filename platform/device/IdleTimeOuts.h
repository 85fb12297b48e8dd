#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
    // Hands a call to the listener's thread, from any thread; it runs there
    // later.
    using Post = std::function<void(std::function<void()>)>;
    // Told on the listener's thread whether the PC is kept awake, and why or
    // how.
    using Listener = std::function<void(bool awake, const std::string& why)>;

    IdleTimeOuts() = default;
    IdleTimeOuts(const IdleTimeOuts&) = delete;
    IdleTimeOuts& operator=(const IdleTimeOuts&) = delete;
    virtual ~IdleTimeOuts();
    // Reads the parameter of a read action (seconds); false on failure.
    virtual bool Read(int action, int& value) = 0;
    // Writes the parameter of a write action; flag is what the caller points
    // the system at (0 when replacing, 1 when restoring). False on failure.
    virtual bool Write(int action, int value, int flag) = 0;
    // Called every so many lines from the analyser while connected, where
    // the PC's idle timer would be reset. Returns whether the PC is kept
    // awake; true when nothing is wanted. It asks for nothing: what keeps the
    // PC awake is asked for once a connection, so a power manager that
    // refuses or hangs is not asked again and again.
    virtual bool KeepAlive() { return true; }
    // What keeps the PC awake was asked for and has not answered yet: the PC
    // is not kept awake, and nothing has failed (yet).
    virtual bool Pending() const { return false; }
    // Why the PC cannot be kept awake, after a failed read or write; empty
    // when nothing failed.
    virtual std::string FailureText() const { return {}; }
    // A connection begins: from now until the time-outs are restored (the
    // disconnection, a critical battery) the PC is kept awake, on any PC,
    // battery or not; what is told starts afresh.
    virtual void BeginConnection();

    // Who is told, on the user-interface thread, that the PC cannot be kept
    // awake and why, or that it is kept awake after all; null: nobody. post
    // hands a word that comes from another thread to the listener's
    // (null: such words are not told).
    void SetListener(Listener listener, Post post = nullptr);
    // Tells the listener that the PC cannot be kept awake, once a failure
    // happened: not again until the PC was told kept awake in between, or a
    // new connection began.
    void ReportFailure(const std::string& why);
    // Tells the listener that the PC is kept awake now (after an answer that
    // came after the caller stopped waiting, or from a power manager that
    // took over), unless that was the last thing told.
    void ReportAwake(const std::string& how);

protected:
    // Runs call on the listener's thread later, unless this object is gone
    // by then; from any thread. False when there is no such thread.
    bool PostToListener(std::function<void()> call);

private:
    enum class Told { Nothing, Failure, Awake };
    Listener listener_;
    Told told_ = Told::Nothing;
    mutable std::mutex postMutex_;
    Post post_;
    // Dies with this object: a call posted for it does not run after it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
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
// PC awake: from the beginning of a connection an "idle:sleep" inhibitor lock
// in block mode is held, on every PC (a laptop on its battery or on mains, a
// desktop, a virtual machine): logind's own idle action honours it, and so do
// desktops whose power daemon runs its own idle logic and asks for suspend.
// A restoring write closes it (the disconnection, a critical battery, a
// connection error while nothing answers); so does this object's end. A
// replacing write (on battery) is in force while the lock is held: the
// replaced value is read back then, and the kept one while it is not. The
// values themselves are kept here, as above, except the third, which is the
// manager's own idle time-out (IdleActionUSec): reading it fails when no
// manager answers (a container, another init system).
//
// The lock is asked for once a connection, and again only when another
// manager takes over the name while the lock is missing (systemd restarting
// a logind that hung): a manager that refuses is not asked again and again.
//
// The manager is a neighbour that may hang: it is asked on a thread of this
// object's. The caller's (the window's) thread waits for the lock at the
// beginning of a connection, and for the idle time-out when it reads it,
// each kWaitBudgetMs at most a connection, each wait its own: a read that
// hangs never keeps the lock from being asked for. A wait that ran out makes
// that kind not be waited for again until the next connection. The lock's
// call goes on after the caller stopped waiting, up to answerTimeoutMs: what
// the listener is told comes with the call's end, never before it, whether
// the lock was held after all or the call failed (an error, no answer in
// that time).
class LogindIdleTimeOuts final : public SystemIdleTimeOuts {
public:
    static constexpr const char* kWhat = "idle:sleep";
    static constexpr const char* kWho = "Orvane";
    static constexpr const char* kWhy = "Recording from the analyser";
    static constexpr const char* kMode = "block";
    static constexpr int kWaitBudgetMs = 250;
    // How long a call to the manager may take before it has failed: the
    // bus's own time-out for a method call.
    static constexpr int kAnswerTimeoutMs = 25000;

    // busAddress: empty for the system bus.
    explicit LogindIdleTimeOuts(std::string busAddress = "", int battery = 0, int external = 0,
                                int waitBudgetMs = kWaitBudgetMs,
                                int answerTimeoutMs = kAnswerTimeoutMs);
    ~LogindIdleTimeOuts() override;
    bool Read(int action, int& value) override;
    bool Write(int action, int value, int flag) override;
    bool KeepAlive() override;
    bool Pending() const override;
    void BeginConnection() override;
    std::string FailureText() const override;

    // The inhibitor lock is held.
    bool Holding() const;
    // How long the caller's thread waited for the manager since the last
    // connection began (or since this was made), in microseconds.
    int64_t WaitedUs() const;

    // What came of a call for the lock that the caller did not wait for.
    struct LockNews {
        uint64_t connection = 0;
        bool held = false;
        std::string why;         // why not held
        int64_t tookMs = 0;      // from the call to its answer
        bool takenOver = false;  // the call went to a manager that took over the name
    };

private:
    class Manager;
    // Holds the lock, waiting for it (what is left of its budget) or not;
    // a failure is told to the listener.
    bool Hold(bool wait);
    // A word from the manager's thread about the lock, on the caller's.
    void OnLockNews(const LockNews& news);

    std::unique_ptr<Manager> manager_;
    bool connected_ = false;       // from a connection's beginning to a restoring write
    std::map<int, int> replaced_;  // by read action: what a replacing write asked for
    std::string lockFailure_;
    std::string readFailure_;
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

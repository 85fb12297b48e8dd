#include "platform/device/IdleTimeOuts.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/device/SystemBus.h"

namespace platform {

SystemIdleTimeOuts::SystemIdleTimeOuts(int battery, int external, int third)
    : values_{{IDLE_GET_BATTERY_TIMEOUT, battery},
              {IDLE_GET_EXTERNAL_TIMEOUT, external},
              {IDLE_GET_THIRD_TIMEOUT, third}} {}

bool SystemIdleTimeOuts::Read(int action, int& value) {
    auto it = values_.find(action);
    if (it == values_.end()) {
        return false;
    }
    value = it->second;
    return true;
}

bool SystemIdleTimeOuts::Write(int action, int value, int /*flag*/) {
    auto it = values_.find(action + 1);
    if (it == values_.end()) {
        return false;
    }
    it->second = value;
    return true;
}

namespace {

constexpr const char* kLogindService = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// How long the manager's own thread waits for an answer (the window's
// thread waits far less): an answer that comes late is still taken.
constexpr unsigned long long kAnswerTimeoutUs = 25'000'000;

// The locks, by what they keep from happening.
enum Lock { kNone, kIdle, kIdleSleep };

const char* WhatOf(int lock) {
    return lock == kIdleSleep ? LogindIdleTimeOuts::kWhat : LogindIdleTimeOuts::kPressWhat;
}

std::string BusErrorText(const char* what, const sd_bus_error* error, int r) {
    std::string text = what;
    text += ": ";
    if (error && error->message) {
        text += error->message;
    } else if (error && error->name) {
        text += error->name;
    } else {
        text += "error " + std::to_string(-r);
    }
    return text;
}

}  // namespace

// The power manager as this program sees it: what the caller wants (a lock,
// the manager's idle time-out), asked for on a thread of its own, the
// answers kept for the caller. The caller's waits for them are bounded by a
// budget between two connections; once a wait ran out, nothing new is asked
// until the next connection. At most one call of each kind is on its way.
class LogindIdleTimeOuts::Manager {
public:
    Manager(std::string address, int budgetMs)
        : address_(std::move(address)), budgetUs_(int64_t{budgetMs} * 1000) {
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this] { Run(); });
    }

    ~Manager() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            CloseLock();
        }
        Wake();
        thread_.join();
        close(wakeFd_);
    }

    void NewPeriod() {
        std::lock_guard<std::mutex> lock(mutex_);
        spentUs_ = 0;
        silent_ = false;
        actionAsked_ = false;
    }

    // Holds the lock (kNone: lets go at once); true once it is held.
    bool Want(int lock, std::string& why) {
        std::unique_lock<std::mutex> guard(mutex_);
        want_ = lock;
        if (lock == kNone) {
            CloseLock();
            return true;
        }
        if (held_ == lock) {
            return true;
        }
        if (silent_) {
            why = SilentText();
            return false;
        }
        const uint64_t ticket = ++lockAsked_;
        Wake();
        if (!WaitWithin(guard, [&] { return held_ == lock || lockAnswered_ >= ticket; })) {
            why = SilentText();
            return false;
        }
        if (held_ == lock) {
            return true;
        }
        why = lockError_;
        return false;
    }

    // The manager's idle time-out: asked again at each connection, in the
    // background when it is known already.
    bool IdleAction(uint64_t& usec, std::string& why) {
        std::unique_lock<std::mutex> guard(mutex_);
        uint64_t ticket = actionAnswered_;
        if (!actionAsked_ && !silent_) {
            actionAsked_ = true;
            ticket = ++actionAskedCount_;
            Wake();
        }
        if (!actionKnown_ && !silent_ && actionAnswered_ < ticket &&
            !WaitWithin(guard, [&] { return actionAnswered_ >= ticket; })) {
            why = SilentText();
            return false;
        }
        if (actionKnown_) {
            usec = actionUsec_;
            return true;
        }
        why = silent_ ? SilentText() : actionError_;
        return false;
    }

    bool Holding() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return fd_ >= 0;
    }

    int64_t SpentUs() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return spentUs_;
    }

private:
    std::string SilentText() const {
        return "the power manager (systemd-logind) did not answer within " +
               std::to_string(budgetUs_ / 1000) + " ms";
    }

    void Wake() {
        const uint64_t one = 1;
        (void)!write(wakeFd_, &one, sizeof one);
    }

    void CloseLock() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
        held_ = kNone;
    }

    // Waits what is left of the budget; false when it ran out first, which
    // silences the manager until the next connection.
    template <class Pred>
    bool WaitWithin(std::unique_lock<std::mutex>& guard, Pred done) {
        const auto start = std::chrono::steady_clock::now();
        const int64_t left = budgetUs_ - spentUs_;
        const bool ok = done() || (left > 0 && answered_.wait_for(
                                                   guard, std::chrono::microseconds(left), done));
        spentUs_ += std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
        if (!ok) {
            silent_ = true;
        }
        return ok;
    }

    // ---- the manager's thread ----

    void Run() {
        std::unique_lock<std::mutex> guard(mutex_);
        while (!stop_) {
            Send(guard);
            sd_bus* bus = bus_ ? bus_->Get() : nullptr;
            pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, 0, 0}};
            int timeoutMs = -1;
            if (bus) {
                timeoutMs =
                    static_cast<int>(std::min<int64_t>(PrepareBusPoll(bus, fds[1]), 0x7FFFFFFF));
            }
            guard.unlock();
            poll(fds, bus ? 2 : 1, timeoutMs);
            if (fds[0].revents != 0) {
                uint64_t count = 0;
                (void)!read(wakeFd_, &count, sizeof count);
            }
            if (bus) {
                int r = 0;
                while ((r = sd_bus_process(bus, nullptr)) > 0) {
                }
                if (r < 0) {
                    DropBus();  // the calls on their way were answered with an error
                }
            }
            guard.lock();
        }
        guard.unlock();
        DropBus();
    }

    void DropBus() {
        if (bus_) {
            sd_bus_slot_unref(lockSlot_);
            sd_bus_slot_unref(actionSlot_);
            lockSlot_ = actionSlot_ = nullptr;
            bus_->Close();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (lockInFlight_) {
            lockInFlight_ = false;
            lockError_ = "the power manager's bus went away";
            lockAnswered_ = lockSent_;
        }
        if (actionInFlight_) {
            actionInFlight_ = false;
            actionError_ = "the power manager's bus went away";
            actionAnswered_ = actionSent_;
        }
        answered_.notify_all();
    }

    // Sends what was asked for and is not on its way; with the mutex held.
    void Send(std::unique_lock<std::mutex>& guard) {
        const bool lockDue = !silent_ && want_ != kNone && held_ != want_ && !lockInFlight_ &&
                             lockSent_ < lockAsked_;
        const bool actionDue = !silent_ && !actionInFlight_ && actionSent_ < actionAskedCount_;
        if (!lockDue && !actionDue) {
            return;
        }
        if (!bus_) {
            bus_ = std::make_unique<SystemBus>(address_, kAnswerTimeoutUs);
        }
        sd_bus* bus = bus_->Get();
        const auto notSent = [&](int r) {
            return bus ? BusErrorText("the power manager (systemd-logind) cannot be asked", nullptr,
                                      r)
                       : bus_->LastError();
        };
        if (lockDue) {
            lockSent_ = lockAsked_;
            const int lock = want_;
            int r = bus ? sd_bus_call_method_async(bus, &lockSlot_, kLogindService, kLogindPath,
                                                   kLogindManager, "Inhibit", &OnLockAnswer, this,
                                                   "ssss", WhatOf(lock), kWho, kWhy, kMode)
                        : -1;
            if (r >= 0) {
                lockInFlight_ = true;
                lockInFlightKind_ = lock;
            } else {
                lockError_ = notSent(r);
                lockAnswered_ = lockSent_;
            }
        }
        if (actionDue) {
            actionSent_ = actionAskedCount_;
            int r = bus ? sd_bus_call_method_async(bus, &actionSlot_, kLogindService, kLogindPath,
                                                   "org.freedesktop.DBus.Properties", "Get",
                                                   &OnActionAnswer, this, "ss", kLogindManager,
                                                   "IdleActionUSec")
                        : -1;
            if (r >= 0) {
                actionInFlight_ = true;
            } else {
                actionError_ = notSent(r);
                actionAnswered_ = actionSent_;
            }
        }
        if (!bus) {
            bus_.reset();  // tried again at the next request
        }
        answered_.notify_all();
        (void)guard;
    }

    static int OnLockAnswer(sd_bus_message* m, void* self, sd_bus_error* /*error*/) {
        auto& manager = *static_cast<Manager*>(self);
        int fd = -1;
        std::string error;
        if (sd_bus_message_is_method_error(m, nullptr)) {
            error = BusErrorText("the power manager (systemd-logind) refused to keep the PC awake",
                                 sd_bus_message_get_error(m), -EIO);
        } else {
            int received = -1;
            const int r = sd_bus_message_read(m, "h", &received);
            // The reply owns its descriptor; the lock lasts as long as our copy.
            fd = r >= 0 ? fcntl(received, F_DUPFD_CLOEXEC, 3) : -1;
            if (fd < 0) {
                error = "the power manager's lock could not be kept";
            }
        }
        std::lock_guard<std::mutex> lock(manager.mutex_);
        sd_bus_slot_unref(manager.lockSlot_);
        manager.lockSlot_ = nullptr;
        manager.lockInFlight_ = false;
        if (fd >= 0) {
            if (!manager.stop_ && manager.want_ == manager.lockInFlightKind_) {
                manager.CloseLock();
                manager.fd_ = fd;
                manager.held_ = manager.lockInFlightKind_;
            } else {
                close(fd);  // came late: no longer wanted
            }
        } else {
            manager.lockError_ = error;
        }
        manager.lockAnswered_ = manager.lockSent_;
        manager.answered_.notify_all();
        return 0;
    }

    static int OnActionAnswer(sd_bus_message* m, void* self, sd_bus_error* /*error*/) {
        auto& manager = *static_cast<Manager*>(self);
        uint64_t usec = 0;
        std::string error;
        if (sd_bus_message_is_method_error(m, nullptr)) {
            error = BusErrorText("the power manager (systemd-logind) does not answer",
                                 sd_bus_message_get_error(m), -EIO);
        } else if (sd_bus_message_enter_container(m, 'v', "t") < 0 ||
                   sd_bus_message_read(m, "t", &usec) < 0) {
            error = "the power manager's idle time-out cannot be read";
        }
        std::lock_guard<std::mutex> lock(manager.mutex_);
        sd_bus_slot_unref(manager.actionSlot_);
        manager.actionSlot_ = nullptr;
        manager.actionInFlight_ = false;
        if (error.empty()) {
            manager.actionKnown_ = true;
            manager.actionUsec_ = usec;
        } else {
            manager.actionError_ = error;
        }
        manager.actionAnswered_ = manager.actionSent_;
        manager.answered_.notify_all();
        return 0;
    }

    const std::string address_;
    const int64_t budgetUs_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    int wakeFd_ = -1;
    bool stop_ = false;
    std::thread thread_;

    // The caller's side.
    int want_ = kNone;
    uint64_t lockAsked_ = 0;
    uint64_t actionAskedCount_ = 0;
    bool actionAsked_ = false;  // this connection
    bool silent_ = false;       // a wait ran out this connection
    int64_t spentUs_ = 0;

    // The manager's side.
    std::unique_ptr<SystemBus> bus_;  // the thread's alone
    sd_bus_slot* lockSlot_ = nullptr;
    sd_bus_slot* actionSlot_ = nullptr;
    int fd_ = -1;
    int held_ = kNone;
    bool lockInFlight_ = false;
    int lockInFlightKind_ = kNone;
    uint64_t lockSent_ = 0;
    uint64_t lockAnswered_ = 0;
    std::string lockError_;
    bool actionInFlight_ = false;
    uint64_t actionSent_ = 0;
    uint64_t actionAnswered_ = 0;
    bool actionKnown_ = false;
    uint64_t actionUsec_ = 0;
    std::string actionError_;
};

LogindIdleTimeOuts::LogindIdleTimeOuts(std::string busAddress, int battery, int external,
                                       int waitBudgetMs)
    : SystemIdleTimeOuts(battery, external, 0),
      manager_(std::make_unique<Manager>(std::move(busAddress), waitBudgetMs)) {}

LogindIdleTimeOuts::~LogindIdleTimeOuts() = default;

bool LogindIdleTimeOuts::Read(int action, int& value) {
    if (action != IDLE_GET_THIRD_TIMEOUT) {
        return SystemIdleTimeOuts::Read(action, value);
    }
    uint64_t usec = 0;
    if (!manager_->IdleAction(usec, failure_)) {
        return false;
    }
    value = static_cast<int>(std::min<uint64_t>(usec / 1'000'000, 0x7FFFFFFF));
    return true;
}

bool LogindIdleTimeOuts::Write(int action, int value, int flag) {
    int kept = 0;
    if (!SystemIdleTimeOuts::Read(action + 1, kept)) {
        return false;  // not a write action
    }
    if (flag == 0) {
        // Only a replacement in force is recorded: a failed one must not be
        // read back as the replaced value.
        sleepWanted_ = true;
        if (!Hold(kIdleSleep)) {
            return false;
        }
    } else {
        // The PC's own idle behaviour back: every lock goes, and a press
        // takes none until the next connection.
        sleepWanted_ = false;
        pressAllowed_ = false;
        std::string none;
        manager_->Want(kNone, none);
    }
    return SystemIdleTimeOuts::Write(action, value, flag);
}

bool LogindIdleTimeOuts::KeepAlive() {
    if (sleepWanted_) {
        return Hold(kIdleSleep);
    }
    return !pressAllowed_ || Hold(kIdle);
}

void LogindIdleTimeOuts::BeginConnection() {
    IdleTimeOuts::BeginConnection();
    manager_->NewPeriod();
    pressAllowed_ = true;
}

bool LogindIdleTimeOuts::Holding() const {
    return manager_->Holding();
}

int64_t LogindIdleTimeOuts::WaitedUs() const {
    return manager_->SpentUs();
}

bool LogindIdleTimeOuts::Hold(int lock) {
    std::string why;
    if (manager_->Want(lock, why)) {
        failure_.clear();
        return true;
    }
    failure_ = why;
    ReportFailure(why);
    return false;
}

bool FakeIdleTimeOuts::Read(int action, int& value) {
    int read = 0;
    const bool ok = !failing.count(action) && SystemIdleTimeOuts::Read(action, read);
    if (ok) {
        value = read;
    }
    calls.push_back({action, read, -1, ok});
    return ok;
}

bool FakeIdleTimeOuts::Write(int action, int value, int flag) {
    const bool ok = !failing.count(action) && SystemIdleTimeOuts::Write(action, value, flag);
    calls.push_back({action, value, flag, ok});
    return ok;
}

}  // namespace platform

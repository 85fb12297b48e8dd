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

IdleTimeOuts::~IdleTimeOuts() = default;

void IdleTimeOuts::BeginConnection() {
    reported_ = false;
}

void IdleTimeOuts::SetListener(Listener listener, Post post) {
    listener_ = std::move(listener);
    std::lock_guard<std::mutex> lock(postMutex_);
    post_ = std::move(post);
}

void IdleTimeOuts::ReportFailure(const std::string& why) {
    if (!reported_ && listener_) {
        reported_ = true;
        listener_(false, why);
    }
}

void IdleTimeOuts::ReportAwake(const std::string& how) {
    if (reported_ && listener_) {
        reported_ = false;
        listener_(true, how);
    }
}

bool IdleTimeOuts::PostToListener(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(postMutex_);
    if (!post_) {
        return false;
    }
    post_([alive = std::weak_ptr<int>(alive_), call = std::move(call)] {
        if (!alive.expired()) {
            call();
        }
    });
    return true;
}

namespace {

constexpr const char* kLogindService = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// How long the manager's own thread waits for an answer (the window's
// thread waits far less): an answer that comes late is still taken.
constexpr unsigned long long kAnswerTimeoutUs = 25'000'000;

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

using SteadyTime = std::chrono::steady_clock::time_point;

int64_t MsSince(SteadyTime start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

}  // namespace

// The power manager as this program sees it: what the caller wants (the
// lock, the manager's idle time-out), asked for on a thread of its own, the
// answers kept for the caller. The caller waits for each kind a budget of its
// own between two connections; once a wait ran out, that kind is not asked
// for again until the next connection. At most one call of each kind is on
// its way. An answer about the lock that no caller waits for is news, handed
// to onLockNews on the manager's thread with the connection it belongs to.
class LogindIdleTimeOuts::Manager {
public:
    enum class LockState { Held, Asking, Failed, NotWanted };

    Manager(std::string address, int budgetMs, std::function<void(uint64_t period)> onLockNews)
        : address_(std::move(address)),
          budgetUs_(int64_t{budgetMs} * 1000),
          onLockNews_(std::move(onLockNews)) {
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this] { Run(); });
    }

    ~Manager() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            want_ = false;
            CloseLock();
        }
        Wake();
        thread_.join();
        close(wakeFd_);
    }

    // A connection begins: each kind has its budget again and may be asked
    // for again.
    void NewPeriod() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++period_;
        lockSpentUs_ = actionSpentUs_ = 0;
        lockSilent_ = actionSilent_ = false;
        actionAsked_ = false;
    }

    uint64_t Period() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return period_;
    }

    // Holds the lock: asks for it unless it is held or on its way (or its
    // wait ran out this connection); with wait, waits for the answer what is
    // left of the lock's budget. True once it is held; otherwise why says why
    // not (empty: still on its way, nothing failed yet).
    bool Want(bool wait, std::string& why) {
        std::unique_lock<std::mutex> guard(mutex_);
        want_ = true;
        if (held_) {
            return true;
        }
        if (!lockInFlight_ && lockSent_ == lockAsked_ && !lockSilent_) {
            ++lockAsked_;
            lockAskedAt_ = std::chrono::steady_clock::now();
            Wake();
        }
        if (lockSilent_) {
            why = SilentText();
            return false;
        }
        if (!wait) {
            why = lockInFlight_ || lockSent_ < lockAsked_ ? std::string() : lockError_;
            return false;
        }
        const uint64_t ticket = lockAsked_;
        lockWaiting_ = true;
        const bool answered =
            WaitWithin(guard, lockSpentUs_, [&] { return held_ || lockAnswered_ >= ticket; });
        lockWaiting_ = false;
        if (held_) {
            return true;
        }
        if (!answered) {
            lockSilent_ = true;
            why = SilentText();
            return false;
        }
        why = lockError_;
        return false;
    }

    // Lets the lock go at once; one on its way is closed when it comes.
    void LetGo() {
        std::lock_guard<std::mutex> lock(mutex_);
        want_ = false;
        CloseLock();
    }

    LockState Lock(std::string& why, int64_t& tookMs) const {
        std::lock_guard<std::mutex> lock(mutex_);
        tookMs = lockTookMs_;
        if (!want_) {
            return LockState::NotWanted;
        }
        if (held_) {
            return LockState::Held;
        }
        if (lockInFlight_ || lockSent_ < lockAsked_) {
            return LockState::Asking;
        }
        why = lockError_;
        return LockState::Failed;
    }

    // The manager's idle time-out: asked again at each connection, in the
    // background when it is known already.
    bool IdleAction(uint64_t& usec, std::string& why) {
        std::unique_lock<std::mutex> guard(mutex_);
        uint64_t ticket = actionAnswered_;
        if (!actionAsked_ && !actionSilent_) {
            actionAsked_ = true;
            ticket = ++actionAskedCount_;
            Wake();
        }
        if (!actionKnown_ && !actionSilent_ && actionAnswered_ < ticket &&
            !WaitWithin(guard, actionSpentUs_, [&] { return actionAnswered_ >= ticket; })) {
            actionSilent_ = true;
        }
        if (actionKnown_) {
            usec = actionUsec_;
            return true;
        }
        why = actionSilent_ ? SilentText() : actionError_;
        return false;
    }

    bool Holding() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }

    int64_t SpentUs() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lockSpentUs_ + actionSpentUs_;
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
        held_ = false;
    }

    // Waits what is left of a budget; false when it ran out first.
    template <class Pred>
    bool WaitWithin(std::unique_lock<std::mutex>& guard, int64_t& spentUs, Pred done) {
        const auto start = std::chrono::steady_clock::now();
        const int64_t left = budgetUs_ - spentUs;
        const bool ok = done() || (left > 0 && answered_.wait_for(
                                                   guard, std::chrono::microseconds(left), done));
        spentUs += std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count();
        return ok;
    }

    // ---- the manager's thread ----

    void Run() {
        std::unique_lock<std::mutex> guard(mutex_);
        while (!stop_) {
            Send();
            sd_bus* bus = bus_ ? bus_->Get() : nullptr;
            pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {-1, 0, 0}};
            int timeoutMs = -1;
            if (bus) {
                timeoutMs =
                    static_cast<int>(std::min<int64_t>(PrepareBusPoll(bus, fds[1]), 0x7FFFFFFF));
            }
            const bool news = TakeNews();
            guard.unlock();
            if (news) {
                onLockNews_(newsPeriod_);
                guard.lock();
                continue;  // something may be due again
            }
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

    // With the mutex held: whether an answer about the lock came that no
    // caller waited for.
    bool TakeNews() {
        const bool news = lockNews_ && !stop_;
        lockNews_ = false;
        newsPeriod_ = period_;
        return news;
    }

    // With the mutex held: the lock's call came back (ok: the lock is held
    // or was closed as no longer wanted).
    void LockAnswered(const std::string& error) {
        lockInFlight_ = false;
        lockError_ = error;
        lockTookMs_ = MsSince(lockAskedAt_);
        lockAnswered_ = lockSent_;
        if (!lockWaiting_ && want_) {
            lockNews_ = true;
        }
        answered_.notify_all();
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
            LockAnswered("the power manager's bus went away");
        }
        if (actionInFlight_) {
            actionInFlight_ = false;
            actionError_ = "the power manager's bus went away";
            actionAnswered_ = actionSent_;
        }
        answered_.notify_all();
    }

    // Sends what was asked for and is not on its way; with the mutex held.
    void Send() {
        const bool lockDue = want_ && !held_ && !lockInFlight_ && lockSent_ < lockAsked_;
        const bool actionDue = !actionInFlight_ && actionSent_ < actionAskedCount_;
        if (!lockDue && !actionDue) {
            if (!want_ && lockSent_ < lockAsked_) {
                lockSent_ = lockAnswered_ = lockAsked_;  // let go before it was sent
            }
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
            int r = bus ? sd_bus_call_method_async(bus, &lockSlot_, kLogindService, kLogindPath,
                                                   kLogindManager, "Inhibit", &OnLockAnswer, this,
                                                   "ssss", kWhat, kWho, kWhy, kMode)
                        : -1;
            if (r >= 0) {
                lockInFlight_ = true;
            } else {
                LockAnswered(notSent(r));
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
        if (fd >= 0) {
            if (!manager.stop_ && manager.want_) {
                manager.CloseLock();
                manager.fd_ = fd;
                manager.held_ = true;
            } else {
                close(fd);  // came late: no longer wanted
            }
        }
        manager.LockAnswered(error);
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
    const std::function<void(uint64_t)> onLockNews_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    int wakeFd_ = -1;
    bool stop_ = false;
    std::thread thread_;
    uint64_t period_ = 0;

    // The lock.
    bool want_ = false;
    bool held_ = false;
    int fd_ = -1;
    bool lockInFlight_ = false;
    uint64_t lockAsked_ = 0;
    uint64_t lockSent_ = 0;
    uint64_t lockAnswered_ = 0;
    SteadyTime lockAskedAt_{};
    int64_t lockTookMs_ = 0;
    std::string lockError_;
    bool lockWaiting_ = false;  // a caller waits for its answer
    bool lockSilent_ = false;   // a caller's wait ran out this connection
    int64_t lockSpentUs_ = 0;
    bool lockNews_ = false;    // an answer came that no caller waited for
    uint64_t newsPeriod_ = 0;  // the manager's thread's alone

    // The idle time-out.
    uint64_t actionAskedCount_ = 0;
    bool actionAsked_ = false;   // this connection
    bool actionSilent_ = false;  // a caller's wait ran out this connection
    int64_t actionSpentUs_ = 0;
    bool actionInFlight_ = false;
    uint64_t actionSent_ = 0;
    uint64_t actionAnswered_ = 0;
    bool actionKnown_ = false;
    uint64_t actionUsec_ = 0;
    std::string actionError_;

    std::unique_ptr<SystemBus> bus_;  // the thread's alone
    sd_bus_slot* lockSlot_ = nullptr;
    sd_bus_slot* actionSlot_ = nullptr;
};

LogindIdleTimeOuts::LogindIdleTimeOuts(std::string busAddress, int battery, int external,
                                       int waitBudgetMs)
    : SystemIdleTimeOuts(battery, external, 0),
      manager_(std::make_unique<Manager>(
          std::move(busAddress), waitBudgetMs,
          [this](uint64_t period) { PostToListener([this, period] { OnLockNews(period); }); })) {}

LogindIdleTimeOuts::~LogindIdleTimeOuts() {
    // Its thread ends before anything it may post for is gone.
    manager_.reset();
}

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
        connected_ = true;
        if (!Hold(true)) {
            return false;
        }
    } else {
        // The PC's own idle behaviour back: the lock goes, and nothing is
        // asked for until the next connection.
        connected_ = false;
        manager_->LetGo();
    }
    return SystemIdleTimeOuts::Write(action, value, flag);
}

bool LogindIdleTimeOuts::KeepAlive() {
    return !connected_ || Hold(false);
}

void LogindIdleTimeOuts::BeginConnection() {
    IdleTimeOuts::BeginConnection();
    manager_->NewPeriod();
    connected_ = true;
    Hold(true);
}

bool LogindIdleTimeOuts::Holding() const {
    return manager_->Holding();
}

int64_t LogindIdleTimeOuts::WaitedUs() const {
    return manager_->SpentUs();
}

bool LogindIdleTimeOuts::Hold(bool wait) {
    std::string why;
    if (manager_->Want(wait, why)) {
        failure_.clear();
        return true;
    }
    if (!why.empty()) {
        failure_ = why;
        ReportFailure(why);
    }
    return false;
}

void LogindIdleTimeOuts::OnLockNews(uint64_t period) {
    if (!connected_ || period != manager_->Period()) {
        return;  // an earlier connection's
    }
    std::string why;
    int64_t tookMs = 0;
    switch (manager_->Lock(why, tookMs)) {
        case Manager::LockState::Held:
            failure_.clear();
            ReportAwake("the power manager (systemd-logind) answered after " +
                        std::to_string(tookMs) + " ms");
            break;
        case Manager::LockState::Failed:
            failure_ = why;
            ReportFailure(why);
            break;
        default:
            break;
    }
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

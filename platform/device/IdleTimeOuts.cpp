#include "platform/device/IdleTimeOuts.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <list>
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
    told_ = Told::Nothing;
}

void IdleTimeOuts::SetListener(Listener listener, Post post) {
    listener_ = std::move(listener);
    std::lock_guard<std::mutex> lock(postMutex_);
    post_ = std::move(post);
}

void IdleTimeOuts::ReportFailure(const std::string& why) {
    if (told_ != Told::Failure && listener_) {
        told_ = Told::Failure;
        listener_(false, why);
    }
}

void IdleTimeOuts::ReportAwake(const std::string& how) {
    if (told_ != Told::Awake && listener_) {
        told_ = Told::Awake;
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
// Another manager takes over the name (systemd restarting one that hung).
constexpr const char* kOwnerChangedMatch =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.freedesktop.login1'";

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

bool ErrorNamed(const sd_bus_error* error, std::initializer_list<const char*> names) {
    if (!error || !error->name) {
        return false;
    }
    for (const char* name : names) {
        if (std::strcmp(error->name, name) == 0) {
            return true;
        }
    }
    return false;
}

// A span of time as a person reads it: "25 s", "400 ms".
std::string Span(int64_t ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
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
// own between two connections; once a wait ran out, that kind is not waited
// for again until the next connection. The lock is asked for once a
// connection (a call still on its way from an earlier one counts), and again
// when another manager takes over the name while the lock is missing. What
// came of a call for the lock that no caller waited for is news, handed to
// onLockNews on the manager's thread.
class LogindIdleTimeOuts::Manager {
public:
    enum class LockState { Held, Asking, Failed, NotWanted };

    Manager(std::string address, int budgetMs, int answerTimeoutMs,
            std::function<void(const LockNews&)> onLockNews)
        : address_(std::move(address)),
          budgetUs_(int64_t{budgetMs} * 1000),
          answerTimeoutMs_(answerTimeoutMs),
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
        actionSilent_ = false;
        actionAsked_ = false;
        lockAskedThisPeriod_ = false;
    }

    uint64_t Period() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return period_;
    }

    // Holds the lock: asks for it once a connection (or again after it was
    // let go); with wait, waits for the answer what is left of the lock's
    // budget. True once it is held; otherwise why says why not (empty: still
    // on its way, nothing failed yet).
    bool Want(bool wait, std::string& why) {
        std::unique_lock<std::mutex> guard(mutex_);
        want_ = true;
        if (held_) {
            return true;
        }
        const bool letGo = lockAnswered_ && lockError_.empty();
        if (!lockAskedThisPeriod_ || letGo) {
            lockAskedThisPeriod_ = true;
            // A call still on its way is waited for, not sent again: nothing
            // piles up on a manager that hangs.
            if (lockAnswered_) {
                Request(false);
            }
        }
        if (lockAnswered_) {
            why = lockError_;
            return false;
        }
        if (!wait) {
            return false;
        }
        lockWaiting_ = true;
        WaitWithin(guard, lockSpentUs_, [&] { return held_ || lockAnswered_; });
        lockWaiting_ = false;
        if (held_) {
            return true;
        }
        // Still on its way: what comes of it is news when it ends.
        why = lockAnswered_ ? lockError_ : std::string();
        return false;
    }

    // Lets the lock go at once; one on its way is closed when it comes.
    void LetGo() {
        std::lock_guard<std::mutex> lock(mutex_);
        want_ = false;
        CloseLock();
    }

    LockState Lock(std::string& why) const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!want_) {
            return LockState::NotWanted;
        }
        if (held_) {
            return LockState::Held;
        }
        if (!lockAnswered_) {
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
        why = actionSilent_ ? "the power manager (systemd-logind) did not answer within " +
                                  Span(budgetUs_ / 1000)
                            : actionError_;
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
    // One call for the lock on its way.
    struct LockCall {
        Manager* manager;
        uint64_t number;
        SteadyTime askedAt;
        bool takenOver;
        sd_bus_slot* slot = nullptr;
    };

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

    // With the mutex held: a new call for the lock, sent by the manager's
    // thread; the one before it, if still on its way, no longer decides.
    void Request(bool takenOver) {
        ++lockNewest_;
        lockAnswered_ = false;
        lockError_.clear();
        lockSendDue_ = true;
        lockSendTakenOver_ = takenOver;
        lockAskedAt_ = std::chrono::steady_clock::now();
        Wake();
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

    // Why a call for the lock failed.
    std::string CallError(const sd_bus_error* error, int64_t tookMs) const {
        if (ErrorNamed(error, {SD_BUS_ERROR_NO_REPLY, SD_BUS_ERROR_TIMEOUT,
                               "org.freedesktop.DBus.Error.TimedOut"}) &&
            tookMs >= answerTimeoutMs_) {
            return "the power manager (systemd-logind) did not answer within " +
                   Span(answerTimeoutMs_);
        }
        if (ErrorNamed(error, {SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER})) {
            return BusErrorText("the power manager (systemd-logind) is not running", error, -EIO);
        }
        if (ErrorNamed(error, {SD_BUS_ERROR_NO_REPLY, SD_BUS_ERROR_DISCONNECTED})) {
            return BusErrorText("the power manager (systemd-logind) did not answer", error, -EIO);
        }
        return BusErrorText("the power manager (systemd-logind) refused to keep the PC awake",
                            error, -EIO);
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
            std::deque<LockNews> news;
            if (!stop_) {
                news.swap(news_);
            }
            guard.unlock();
            if (!news.empty()) {
                for (const LockNews& word : news) {
                    onLockNews_(word);
                }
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

    // With the mutex held: the call came back with a lock (fd) or without
    // (error). A lock that is wanted and not held yet is kept, whichever call
    // brought it; only the newest call's failure counts.
    void LockAnswered(const LockCall& call, int fd, const std::string& error, int64_t tookMs) {
        bool taken = false;
        if (fd >= 0) {
            if (!stop_ && want_ && !held_) {
                fd_ = fd;
                held_ = true;
                taken = true;
            } else {
                close(fd);  // not wanted, or held already
            }
        }
        const bool newest = call.number == lockNewest_ && !lockAnswered_;
        if (newest) {
            lockAnswered_ = true;
            // Let go meanwhile: nothing failed, and the next want asks again.
            lockError_ = fd >= 0 || held_ || !want_ ? std::string() : error;
        }
        if (want_ && (taken || (newest && !held_)) && !lockWaiting_) {
            news_.push_back(
                {period_, held_, held_ ? std::string() : lockError_, tookMs, call.takenOver});
        }
        answered_.notify_all();
    }

    static int OnLockAnswer(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
        auto* call = static_cast<LockCall*>(userdata);
        Manager& manager = *call->manager;
        const int64_t tookMs = MsSince(call->askedAt);
        int fd = -1;
        std::string error;
        if (sd_bus_message_is_method_error(m, nullptr)) {
            error = manager.CallError(sd_bus_message_get_error(m), tookMs);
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
        manager.LockAnswered(*call, fd, error, tookMs);
        sd_bus_slot_unref(call->slot);
        manager.lockCalls_.remove_if([call](const LockCall& c) { return &c == call; });
        return 0;
    }

    static int OnOwnerChanged(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) < 0 || !name ||
            std::strcmp(name, kLogindService) != 0 || !newOwner || !*newOwner) {
            return 0;
        }
        auto& manager = *static_cast<Manager*>(userdata);
        std::lock_guard<std::mutex> lock(manager.mutex_);
        if (manager.want_ && !manager.held_ && !manager.stop_) {
            manager.lockAskedThisPeriod_ = true;
            manager.Request(true);
        }
        return 0;
    }

    // Without the mutex held. Dropping the calls runs none of their
    // callbacks: what they leave is answered here.
    void DropBus() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (bus_) {
            for (LockCall& call : lockCalls_) {
                sd_bus_slot_unref(call.slot);
                LockAnswered(call, -1, "the power manager's bus went away", MsSince(call.askedAt));
            }
            lockCalls_.clear();
            sd_bus_slot_unref(actionSlot_);
            sd_bus_slot_unref(ownerSlot_);
            actionSlot_ = ownerSlot_ = nullptr;
            bus_->Close();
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
        if (lockSendDue_ && (!want_ || held_ || stop_)) {
            // Let go (or held) before it was sent: nothing to ask.
            lockSendDue_ = false;
            lockAnswered_ = true;
            lockError_.clear();
        }
        const bool lockDue = lockSendDue_;
        const bool actionDue = !actionInFlight_ && actionSent_ < actionAskedCount_;
        if (!lockDue && !actionDue) {
            return;
        }
        if (!bus_) {
            bus_ = std::make_unique<SystemBus>(
                address_, static_cast<unsigned long long>(answerTimeoutMs_) * 1000);
        }
        sd_bus* bus = bus_->Get();
        if (bus && (!ownerSlot_ || sd_bus_slot_get_bus(ownerSlot_) != bus)) {
            sd_bus_slot_unref(ownerSlot_);
            ownerSlot_ = nullptr;
            sd_bus_add_match_async(bus, &ownerSlot_, kOwnerChangedMatch, &OnOwnerChanged, nullptr,
                                   this);
        }
        const auto notSent = [&](int r) {
            return bus ? BusErrorText("the power manager (systemd-logind) cannot be asked", nullptr,
                                      r)
                       : bus_->LastError();
        };
        if (lockDue) {
            lockSendDue_ = false;
            LockCall& call = lockCalls_.emplace_back(
                LockCall{this, lockNewest_, lockAskedAt_, lockSendTakenOver_, nullptr});
            const int r =
                bus ? sd_bus_call_method_async(bus, &call.slot, kLogindService, kLogindPath,
                                               kLogindManager, "Inhibit", &OnLockAnswer, &call,
                                               "ssss", kWhat, kWho, kWhy, kMode)
                    : -1;
            if (r < 0) {
                const LockCall failed = call;
                lockCalls_.pop_back();
                LockAnswered(failed, -1, notSent(r), MsSince(failed.askedAt));
            }
        }
        if (actionDue) {
            actionSent_ = actionAskedCount_;
            const int r = bus ? sd_bus_call_method_async(
                                    bus, &actionSlot_, kLogindService, kLogindPath,
                                    "org.freedesktop.DBus.Properties", "Get", &OnActionAnswer, this,
                                    "ss", kLogindManager, "IdleActionUSec")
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
    const int answerTimeoutMs_;
    const std::function<void(const LockNews&)> onLockNews_;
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
    bool lockAskedThisPeriod_ = false;
    uint64_t lockNewest_ = 0;   // the newest call's number
    bool lockAnswered_ = true;  // the newest call came back (or none was made)
    std::string lockError_;     // why the newest call brought no lock
    bool lockSendDue_ = false;  // the newest call is still to be sent
    bool lockSendTakenOver_ = false;
    SteadyTime lockAskedAt_{};
    bool lockWaiting_ = false;  // a caller waits for the answer
    int64_t lockSpentUs_ = 0;
    std::list<LockCall> lockCalls_;  // on their way; stable addresses for their callbacks
    std::deque<LockNews> news_;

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
    sd_bus_slot* actionSlot_ = nullptr;
    sd_bus_slot* ownerSlot_ = nullptr;
};

LogindIdleTimeOuts::LogindIdleTimeOuts(std::string busAddress, int battery, int external,
                                       int waitBudgetMs, int answerTimeoutMs)
    : SystemIdleTimeOuts(battery, external, 0),
      manager_(std::make_unique<Manager>(
          std::move(busAddress), waitBudgetMs, answerTimeoutMs,
          [this](const LockNews& news) { PostToListener([this, news] { OnLockNews(news); }); })) {}

LogindIdleTimeOuts::~LogindIdleTimeOuts() {
    // Its thread ends before anything it may post for is gone.
    manager_.reset();
}

bool LogindIdleTimeOuts::Read(int action, int& value) {
    if (action == IDLE_GET_THIRD_TIMEOUT) {
        uint64_t usec = 0;
        if (!manager_->IdleAction(usec, readFailure_)) {
            return false;
        }
        readFailure_.clear();
        value = static_cast<int>(std::min<uint64_t>(usec / 1'000'000, 0x7FFFFFFF));
        return true;
    }
    // A replacement is in force only while the lock is held: otherwise the
    // PC's own value is.
    const auto replaced = replaced_.find(action);
    if (connected_ && replaced != replaced_.end() && manager_->Holding()) {
        value = replaced->second;
        return true;
    }
    return SystemIdleTimeOuts::Read(action, value);
}

bool LogindIdleTimeOuts::Write(int action, int value, int flag) {
    int kept = 0;
    if (!SystemIdleTimeOuts::Read(action + 1, kept)) {
        return false;  // not a write action
    }
    if (flag == 0) {
        // Recorded as asked for; read back once (and while) the lock is held.
        replaced_[action + 1] = value;
        connected_ = true;
        return Hold(true);
    }
    // The PC's own idle behaviour back: the lock goes, and nothing is asked
    // for until the next connection.
    connected_ = false;
    replaced_.clear();
    manager_->LetGo();
    return SystemIdleTimeOuts::Write(action, value, flag);
}

bool LogindIdleTimeOuts::KeepAlive() {
    return !connected_ || Hold(false);
}

bool LogindIdleTimeOuts::Pending() const {
    std::string why;
    return connected_ && manager_->Lock(why) == Manager::LockState::Asking;
}

void LogindIdleTimeOuts::BeginConnection() {
    IdleTimeOuts::BeginConnection();
    manager_->NewPeriod();
    connected_ = true;
    lockFailure_.clear();
    readFailure_.clear();
    Hold(true);
}

std::string LogindIdleTimeOuts::FailureText() const {
    return lockFailure_.empty() ? readFailure_ : lockFailure_;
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
        lockFailure_.clear();
        return true;
    }
    if (!why.empty()) {
        lockFailure_ = why;
        ReportFailure(why);
    }
    return false;
}

void LogindIdleTimeOuts::OnLockNews(const LockNews& news) {
    if (!connected_ || news.connection != manager_->Period()) {
        return;  // let go since, or an earlier connection's
    }
    if (!news.held) {
        lockFailure_ = news.why;
        ReportFailure(news.why);
        return;
    }
    lockFailure_.clear();
    ReportAwake(std::string(news.takenOver
                                ? "the power manager (systemd-logind) was started again and "
                                  "answered after "
                                : "the power manager (systemd-logind) answered after ") +
                std::to_string(news.tookMs) + " ms");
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

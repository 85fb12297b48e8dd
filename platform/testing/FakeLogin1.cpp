/*
 * Claims org.freedesktop.login1 on the given bus and serves calls to it on one thread, in a mode
 * fixed at construction. In the modes other than Answering and Refusing, a filter sees messages
 * before the object's handlers do and may take a call, to answer it later or not at all. The
 * serving loop processes the bus, answers held calls that are due, sends queued signals, then
 * sleeps in poll. While it runs, test threads leave the connection alone: they share state under
 * mutex_ and wake the loop through wakeFd_.
 */
#include "platform/testing/FakeLogin1.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace platform {

namespace {

constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kInterface = "org.freedesktop.login1.Manager";

}  // namespace

// Counts the call before it is answered, so a refused one counts too. The lock is given up first
// because AnswerInhibit takes mutex_ itself, and a std::mutex cannot be locked twice by one
// thread.
int FakeLogin1::OnInhibit(sd_bus_message* m, void* self, sd_bus_error* /*error*/) {
    auto& fake = *static_cast<FakeLogin1*>(self);
    {
        std::lock_guard<std::mutex> lock(fake.mutex_);
        ++fake.inhibitCalls_;
    }
    return fake.AnswerInhibit(m);
}

// Serves both the immediate path (OnInhibit) and the late one (AnswerDue). A negative errno
// returned through OnInhibit makes sd-bus send an error reply.
int FakeLogin1::AnswerInhibit(sd_bus_message* m) {
    if (mode_ == Mode::Refusing || mode_ == Mode::LateRefusing) {
        return sd_bus_reply_method_errorf(m, SD_BUS_ERROR_ACCESS_DENIED, "Access denied");
    }
    const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
    int r = sd_bus_message_read(m, "ssss", &what, &who, &why, &mode);
    if (r < 0) {
        return r;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return -errno;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The strings read above point into the message, so they are copied here. The entry is
        // stored before the reply goes out: a caller that has its lock also finds it in
        // Inhibits().
        inhibits_.push_back({what, who, why, mode, ends[0]});
    }
    // The reply carries a copy; ours goes at once, as logind's does, so only
    // the caller holds the lock.
    r = sd_bus_reply_method_return(m, "h", ends[1]);
    close(ends[1]);
    return r;
}

// A filter's 0 lets sd-bus pass the message on to the object's handlers; a positive result ends
// its handling there. Signals, replies and calls to other paths are passed on.
int FakeLogin1::Swallow(sd_bus_message* m, void* self, sd_bus_error* /*error*/) {
    const char* path = sd_bus_message_get_path(m);
    if (sd_bus_message_is_method_call(m, nullptr, nullptr) <= 0 || !path ||
        std::string(path) != kPath) {
        return 0;
    }
    auto& fake = *static_cast<FakeLogin1*>(self);
    const bool read =
        sd_bus_message_is_method_call(m, "org.freedesktop.DBus.Properties", nullptr) > 0;
    // In ReadsHang an Inhibit call is passed on and a property read is taken; in InhibitHangs it
    // is the other way round.
    if ((fake.mode_ == Mode::ReadsHang && !read) || (fake.mode_ == Mode::InhibitHangs && read)) {
        return 0;  // served as usual
    }
    std::lock_guard<std::mutex> lock(fake.mutex_);
    // A call taken here does not reach OnInhibit, so it is counted here, once.
    if (sd_bus_message_is_method_call(m, kInterface, "Inhibit") > 0) {
        ++fake.inhibitCalls_;
    }
    ++fake.unanswered_;
    if (fake.mode_ == Mode::Late || fake.mode_ == Mode::LateRefusing) {
        // The added reference keeps the message alive after the filter returns; AnswerDue or the
        // destructor drops it. The delay is the same for each call, so held_ stays in order of due
        // time.
        fake.held_.push_back({sd_bus_message_ref(m), std::chrono::steady_clock::now() +
                                                         std::chrono::milliseconds(fake.lateMs_)});
    }
    return 1;  // taken; answered later, or never
}

int FakeLogin1::AnswerDue() {
    const auto now = std::chrono::steady_clock::now();
    while (!held_.empty() && held_.front().due <= now) {
        sd_bus_message* call = held_.front().call;
        held_.pop_front();
        if (sd_bus_message_is_method_call(call, kInterface, "Inhibit") > 0) {
            AnswerInhibit(call);
        } else {
            // A held call that is not Inhibit is answered as a property Get: a variant holding one
            // 64-bit number.
            sd_bus_reply_method_return(call, "v", "t", kIdleActionUSec);
        }
        sd_bus_message_unref(call);
        std::lock_guard<std::mutex> lock(mutex_);
        --unanswered_;
    }
    sd_bus_flush(bus_);
    if (held_.empty()) {
        return -1;
    }
    // The cast cuts fractions off, so 1 is added to keep poll from waking early and spinning: 0.4
    // ms left gives 1, 12.7 ms gives 13.
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(held_.front().due - now).count() + 1);
}

int FakeLogin1::GetIdleAction(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/,
                              const char* /*property*/, sd_bus_message* reply, void* /*self*/,
                              sd_bus_error* /*error*/) {
    return sd_bus_message_append(reply, "t", kIdleActionUSec);
}

// Each step runs only if those before it succeeded. Filter and handlers are in place before the
// name is requested, so a caller that sees the name is already served as the mode says. The thread
// starts last; after a failure there is none, and Ready() stays false.
FakeLogin1::FakeLogin1(const std::string& busAddress, Mode mode, int lateMs)
    : mode_(mode), lateMs_(lateMs) {
    int r = sd_bus_new(&bus_);
    if (r >= 0) {
        r = sd_bus_set_address(bus_, busAddress.c_str());
    }
    if (r >= 0) {
        r = sd_bus_set_bus_client(bus_, 1);
    }
    if (r >= 0) {
        r = sd_bus_start(bus_);
    }
    // Static because sd-bus keeps a pointer to the table and does not copy it.
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ssss", "h", &FakeLogin1::OnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_PROPERTY("IdleActionUSec", "t", &FakeLogin1::GetIdleAction, 0,
                        SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_SIGNAL("PrepareForSleep", "b", 0), SD_BUS_VTABLE_END};
    if (r >= 0 && mode != Mode::Answering && mode != Mode::Refusing) {
        r = sd_bus_add_filter(bus_, nullptr, &FakeLogin1::Swallow, this);
    }
    if (r >= 0) {
        r = sd_bus_add_object_vtable(bus_, nullptr, kPath, kInterface, vtable, this);
    }
    if (r >= 0) {
        r = sd_bus_request_name(bus_, "org.freedesktop.login1", 0);
    }
    if (r < 0) {
        error_ = "the fake power manager could not take its place on the bus (error " +
                 std::to_string(-r) + ")";
        return;
    }
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ready_ = true;
    thread_ = std::thread([this] { Serve(); });
}

// The thread must be joined before held_, the descriptors and the bus are released, since it uses
// them without a lock. The write ends a poll that may have no time limit.
FakeLogin1::~FakeLogin1() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        const uint64_t one = 1;
        (void)!write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
    for (const Held& held : held_) {
        sd_bus_message_unref(held.call);
    }
    for (const Inhibit& inhibit : inhibits_) {
        close(inhibit.readEnd);
    }
    sd_bus_flush_close_unref(bus_);
}

std::vector<FakeLogin1::Inhibit> FakeLogin1::Inhibits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inhibits_;
}

int FakeLogin1::InhibitCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inhibitCalls_;
}

int FakeLogin1::Unanswered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unanswered_;
}

// Waits on a copy of the descriptor with the mutex released, so the serving thread is not held up.
// End of file comes once no write end is open anywhere; a time-out or a byte read gives false.
bool FakeLogin1::LockClosed(size_t n, int timeoutMs) const {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (n >= inhibits_.size()) {
            return false;
        }
        fd = inhibits_[n].readEnd;
    }
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) <= 0) {
        return false;
    }
    char c = 0;
    return read(fd, &c, 1) == 0;
}

bool FakeLogin1::EmitPrepareForSleep(bool sleeping) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_) {
        return false;
    }
    signals_.push_back(sleeping ? 1 : 0);
    // Signals go out in the order queued, so sent_ reaching this ticket means this one was sent.
    // With 2 asked before, the ticket is 3 and the wait ends at sent_ == 3, or with false after 30
    // s.
    const uint64_t ticket = ++asked_;
    const uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    return done_.wait_for(lock, std::chrono::seconds(30), [&] { return sent_ >= ticket; });
}

void FakeLogin1::Serve() {
    for (;;) {
        while (sd_bus_process(bus_, nullptr) > 0) {
        }
        const int nextDueMs = AnswerDue();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stop_) {
                return;
            }
            while (!signals_.empty()) {
                const int sleeping = signals_.front();
                signals_.pop_front();
                // Released while sending, so test threads are not blocked by bus traffic; the
                // queue is tested again under the lock.
                lock.unlock();
                sd_bus_emit_signal(bus_, kPath, kInterface, "PrepareForSleep", "b", sleeping);
                sd_bus_flush(bus_);
                lock.lock();
                ++sent_;
            }
            done_.notify_all();
        }
        pollfd fds[2] = {{wakeFd_, POLLIN, 0},
                         {sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0}};
        poll(fds, 2, nextDueMs);
        // A write made after the queue was emptied leaves the eventfd readable, so poll returns at
        // once and no request is missed. The read sets the counter back to 0, merging several
        // wakes into one.
        if (fds[0].revents != 0) {
            uint64_t count = 0;
            (void)!read(wakeFd_, &count, sizeof count);
        }
    }
}

}  // namespace platform

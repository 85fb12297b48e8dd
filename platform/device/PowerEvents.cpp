/*
 * Turns the login manager's sleep signal and changes in a polled battery status into PBT_ event
 * numbers, handed to one callback. Start launches a thread that asks the bus for the signal and
 * then loops in Run, while Start itself waits a limited time for the bus's answer. That answer
 * passes between the threads in heard_ and failure_, under mutex_. The callback runs on the
 * source's thread; Stop wakes the loop through an eventfd and joins it.
 */
#include "platform/device/PowerEvents.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/device/SystemBus.h"

namespace platform {

namespace {

// The battery runs the PC and is low or critical.
bool LowOnBattery(const PowerStatus& s) {
    // A charging battery (bit 8) or mains power is never low, whatever the other bits say: flag 10
    // (8 + 2) gives false, flag 2 off mains gives true.
    if (s.batteryFlag == 255 || s.batteryFlag == 128 || (s.batteryFlag & 8) != 0 ||
        s.acLineStatus == 1) {
        return false;
    }
    return (s.batteryFlag & (2 | 4)) != 0;
}

int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace

std::vector<int> PowerBroadcastsFor(const PowerStatus& before, const PowerStatus& now) {
    if (before == now) {
        return {};
    }
    // Going from low to critical is told again: off mains, flag 2 to flag 4 gives
    // PBT_APMBATTERYLOW, while a change that stays at 4 gives only PBT_APMPOWERSTATUSCHANGE.
    const bool lowerFlag = (now.batteryFlag & 4) != 0 && (before.batteryFlag & 4) == 0;
    if (LowOnBattery(now) && (!LowOnBattery(before) || lowerFlag)) {
        return {PBT_APMBATTERYLOW};
    }
    return {PBT_APMPOWERSTATUSCHANGE};
}

struct LogindPowerEvents::Listener {
    sd_bus_slot* slot = nullptr;
    ~Listener() { sd_bus_slot_unref(slot); }
};

LogindPowerEvents::LogindPowerEvents(std::string busAddress, PowerSource* power, int pollMs,
                                     int startWaitMs)
    : busAddress_(std::move(busAddress)),
      power_(power),
      pollMs_(std::max(pollMs, 10)),
      startWaitMs_(std::max(startWaitMs, 0)) {}

std::string LogindPowerEvents::FailureText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

LogindPowerEvents::~LogindPowerEvents() {
    Stop();
}

bool LogindPowerEvents::Start(std::function<void(int)> onEvent) {
    // Joins an earlier thread first, so that onEvent_ is not replaced while that thread may call
    // it.
    Stop();
    onEvent_ = std::move(onEvent);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_.clear();
        heard_ = Heard::Asking;
    }
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
    // Once the bus has taken the match, no signal sent after Start returned
    // is missed; a bus that hangs does not hold the caller.
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate also covers an answer that came before this wait began. After a false return
    // the thread goes on running: the battery is still polled, and a late answer can still bring
    // the sleep signal.
    if (!listening_.wait_for(lock, std::chrono::milliseconds(startWaitMs_),
                             [this] { return heard_ != Heard::Asking; })) {
        failure_ = "the bus did not answer within " + std::to_string(startWaitMs_) +
                   " ms: the power manager's sleep signal may not be heard";
        return false;
    }
    return heard_ == Heard::Yes;
}

// On the source's thread: the match for the sleep signal, asked of the bus
// without waiting for it.
void LogindPowerEvents::Listen() {
    bus_ = std::make_unique<SystemBus>(busAddress_);
    listener_ = std::make_unique<Listener>();
    sd_bus* bus = bus_->Get();
    int r = -1;
    if (bus) {
        // Only queues the request; both callbacks run later, from sd_bus_process in Run. They use
        // this object as a bare pointer, which holds because Stop joins the thread before the
        // members go.
        r = sd_bus_match_signal_async(
            bus, &listener_->slot, "org.freedesktop.login1", "/org/freedesktop/login1",
            "org.freedesktop.login1.Manager", "PrepareForSleep",
            [](sd_bus_message* m, void* self, sd_bus_error*) -> int {
                int sleeping = 0;
                // The signal comes twice a cycle: true before the sleep, false after it.
                if (sd_bus_message_read(m, "b", &sleeping) >= 0) {
                    static_cast<LogindPowerEvents*>(self)->onEvent_(
                        sleeping ? PBT_APMSUSPEND : PBT_APMRESUMESUSPEND);
                }
                return 0;
            },
            [](sd_bus_message* m, void* userdata, sd_bus_error*) -> int {
                auto& self = *static_cast<LogindPowerEvents*>(userdata);
                std::lock_guard<std::mutex> lock(self.mutex_);
                if (sd_bus_message_is_method_error(m, nullptr)) {
                    const sd_bus_error* e = sd_bus_message_get_error(m);
                    self.failure_ = std::string(
                                        "the power manager's sleep signal cannot be "
                                        "heard: ") +
                                    (e && e->message ? e->message : "refused");
                    self.heard_ = Heard::No;
                } else {
                    self.heard_ = Heard::Yes;
                }
                self.listening_.notify_all();
                return 0;
            },
            this);
        if (r < 0) {
            bus_->SetError("the power manager's sleep signal cannot be heard", r);
        }
    }
    if (r < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The text is copied before bus_ is dropped. With bus_ null, Run carries on with the
        // battery alone.
        failure_ = bus_->LastError();
        heard_ = Heard::No;
        listening_.notify_all();
        listener_.reset();
        bus_.reset();
    }
}

// Joins before it frees, because the thread uses the descriptor, the slot and the bus up to its
// end. It must not be called from onEvent_, which runs on the very thread joined here.
void LogindPowerEvents::Stop() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        (void)!write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (stopFd_ >= 0) {
        close(stopFd_);
        stopFd_ = -1;
    }
    listener_.reset();
    bus_.reset();
}

void LogindPowerEvents::Run() {
    Listen();
    PowerStatus last;
    // The first status is only a baseline and raises no event.
    bool haveLast = power_ && power_->GetPowerStatus(last);
    int64_t nextPoll = MonotonicMs() + pollMs_;
    sd_bus* bus = bus_ ? bus_->Get() : nullptr;
    for (;;) {
        if (bus) {
            int r = 0;
            // Drained before poll, since messages sd-bus has already read into its queue no longer
            // make the descriptor readable.
            while ((r = sd_bus_process(bus, nullptr)) > 0) {
            }
            if (r < 0) {
                bus = nullptr;  // the bus went away: the battery is still watched
            }
        }
        // -1 waits without limit when there is no battery to poll. Otherwise the sooner deadline
        // wins: 4000 ms to the next poll and 1500 ms from the bus give 1500.
        int64_t waitMs = power_ ? std::max<int64_t>(nextPoll - MonotonicMs(), 0) : -1;
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {-1, 0, 0}};
        nfds_t count = 1;
        if (bus) {
            count = 2;
            const int64_t busMs = PrepareBusPoll(bus, fds[1]);
            if (busMs >= 0) {
                waitMs = waitMs < 0 ? busMs : std::min(waitMs, busMs);
            }
        }
        if (poll(fds, count, static_cast<int>(std::min<int64_t>(waitMs, 0x7FFFFFFF))) < 0 &&
            errno != EINTR) {
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (power_ && MonotonicMs() >= nextPoll) {
            // Counted from now, so a late wake-up does not cause a burst of catch-up polls.
            nextPoll = MonotonicMs() + pollMs_;
            PowerStatus now;
            if (power_->GetPowerStatus(now)) {
                if (haveLast) {
                    for (int event : PowerBroadcastsFor(last, now)) {
                        onEvent_(event);
                    }
                }
                // Moves on only after a successful read; after a failed one, the next status is
                // compared with the last good one.
                last = now;
                haveLast = true;
            }
        }
    }
}

}  // namespace platform

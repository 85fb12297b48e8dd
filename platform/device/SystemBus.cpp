/*
 * Keeps one sd-bus connection, opened on demand, and works out how long a thread may poll on it.
 * Get hands out the live connection or replaces a broken one; on failure it stores the reason and
 * returns null. The object owns the connection, and callers only borrow it.
 */
#include "platform/device/SystemBus.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>

#include <cstring>

namespace platform {

int64_t PrepareBusPoll(sd_bus* bus, pollfd& fd) {
    fd.fd = sd_bus_get_fd(bus);
    fd.events = static_cast<short>(sd_bus_get_events(bus));
    fd.revents = 0;
    uint64_t until = 0;
    if (sd_bus_get_timeout(bus, &until) <= 0 || until == UINT64_MAX) {
        return -1;
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t now =
        static_cast<uint64_t>(ts.tv_sec) * 1'000'000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
    // Rounded up so that poll does not wake before the time-out is due: 1500 us left gives 2 ms. A
    // deadline already past gives 0.
    return until > now ? static_cast<int64_t>((until - now + 999) / 1000) : 0;
}

SystemBus::SystemBus(std::string address, unsigned long long callTimeoutUs)
    : address_(std::move(address)), callTimeoutUs_(callTimeoutUs) {}

SystemBus::~SystemBus() {
    Close();
}

void SystemBus::Close() {
    if (bus_) {
        sd_bus_close(bus_);
        sd_bus_unref(bus_);
        bus_ = nullptr;
    }
}

void SystemBus::SetError(const std::string& what, int negativeErrno) {
    lastError_ = what + ": " + std::strerror(-negativeErrno);
}

sd_bus* SystemBus::Get() {
    if (bus_ && sd_bus_is_open(bus_) > 0) {
        return bus_;
    }
    // A pointer from an earlier Get must not be used past this point.
    Close();
    sd_bus* bus = nullptr;
    int r = 0;
    if (address_.empty()) {
        r = sd_bus_open_system(&bus);
    } else {
        r = sd_bus_new(&bus);
        if (r >= 0) {
            r = sd_bus_set_address(bus, address_.c_str());
        }
        if (r >= 0) {
            // Marks the peer as a message bus, so the connection begins with the bus's Hello
            // greeting.
            r = sd_bus_set_bus_client(bus, 1);
        }
        if (r >= 0) {
            r = sd_bus_start(bus);
        }
    }
    if (r < 0) {
        sd_bus_unref(bus);
        SetError("the system bus cannot be reached", r);
        return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, callTimeoutUs_);
    bus_ = bus;
    return bus_;
}

}  // namespace platform

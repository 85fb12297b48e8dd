#pragma once

#include <cstdint>
#include <string>

struct pollfd;
struct sd_bus;

namespace platform {

// For a thread that waits on the bus with poll: fills in the bus's descriptor
// and the events it waits for, and returns how long the wait may last, in
// ms, before the bus has a time-out to handle (a call that is not answered);
// -1 when it has none.
int64_t PrepareBusPoll(sd_bus* bus, pollfd& fd);

// One connection to the system's message bus (D-Bus), where the session's
// power manager (systemd-logind) answers. It connects when first asked and
// again after the connection broke. The address is the system bus's unless
// one is given (tests run a bus of their own); the system bus itself honours
// DBUS_SYSTEM_BUS_ADDRESS.
class SystemBus {
public:
    // Calls to the bus give up after this long, unless told otherwise.
    static constexpr unsigned long long kCallTimeoutUs = 3'000'000;

    explicit SystemBus(std::string address = "", unsigned long long callTimeoutUs = kCallTimeoutUs);
    ~SystemBus();
    SystemBus(const SystemBus&) = delete;
    SystemBus& operator=(const SystemBus&) = delete;

    // The open connection, or null when the bus cannot be reached
    // (LastError says why).
    sd_bus* Get();
    // Drops the connection (the next Get connects again), without writing
    // out what is still queued: a bus that does not answer (one that never
    // ends its greeting) must not hold the caller.
    void Close();
    const std::string& LastError() const { return lastError_; }
    void SetError(const std::string& what, int negativeErrno);

private:
    std::string address_;
    unsigned long long callTimeoutUs_;
    sd_bus* bus_ = nullptr;
    std::string lastError_;
};

}  // namespace platform

#include "platform/device/SystemBus.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace platform {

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

#include "platform/device/IdleTimeOuts.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>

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

std::string BusErrorText(const char* what, const sd_bus_error& error, int r) {
    std::string text = what;
    text += ": ";
    if (error.message) {
        text += error.message;
    } else if (error.name) {
        text += error.name;
    } else {
        text += "error " + std::to_string(-r);
    }
    return text;
}

}  // namespace

LogindIdleTimeOuts::LogindIdleTimeOuts(std::string busAddress, int battery, int external)
    : SystemIdleTimeOuts(battery, external, 0),
      bus_(std::make_unique<SystemBus>(std::move(busAddress))) {}

LogindIdleTimeOuts::~LogindIdleTimeOuts() {
    ReleaseLock();
}

bool LogindIdleTimeOuts::Read(int action, int& value) {
    if (action != IDLE_GET_THIRD_TIMEOUT) {
        return SystemIdleTimeOuts::Read(action, value);
    }
    sd_bus* bus = bus_->Get();
    if (!bus) {
        failure_ = bus_->LastError();
        return false;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    uint64_t usec = 0;
    const int r = sd_bus_get_property_trivial(bus, kLogindService, kLogindPath, kLogindManager,
                                              "IdleActionUSec", &error, 't', &usec);
    if (r < 0) {
        failure_ = BusErrorText("the power manager (systemd-logind) does not answer", error, r);
        sd_bus_error_free(&error);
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
        wanted_ = true;
        if (!TakeLock()) {
            return false;
        }
    } else {
        wanted_ = false;
        ReleaseLock();
    }
    return SystemIdleTimeOuts::Write(action, value, flag);
}

bool LogindIdleTimeOuts::KeepAlive() {
    return !wanted_ || TakeLock();
}

bool LogindIdleTimeOuts::TakeLock() {
    if (lockFd_ >= 0) {
        return true;
    }
    sd_bus* bus = bus_->Get();
    if (!bus) {
        failure_ = bus_->LastError();
        return false;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(bus, kLogindService, kLogindPath, kLogindManager, "Inhibit", &error,
                               &reply, "ssss", kWhat, kWho, kWhy, kMode);
    int fd = -1;
    if (r >= 0) {
        r = sd_bus_message_read(reply, "h", &fd);
    }
    if (r < 0 || fd < 0) {
        failure_ = BusErrorText("the power manager (systemd-logind) refused to keep the PC awake",
                                error, r);
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return false;
    }
    // The reply owns its descriptor; the lock lasts as long as our copy.
    lockFd_ = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    sd_bus_message_unref(reply);
    if (lockFd_ < 0) {
        failure_ = "the power manager's lock could not be kept";
        return false;
    }
    failure_.clear();
    return true;
}

void LogindIdleTimeOuts::ReleaseLock() {
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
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

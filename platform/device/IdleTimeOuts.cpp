#include "platform/device/IdleTimeOuts.h"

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

#include "platform/device/PowerStatus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Text.h"

namespace platform {

namespace {

// First line of a sysfs attribute; empty when it is missing or unreadable.
std::string ReadAttribute(const std::filesystem::path& dir, const char* name) {
    std::ifstream in(dir / name);
    std::string line;
    if (in) {
        std::getline(in, line);
    }
    return Trim(line);
}

bool ReadNumber(const std::filesystem::path& dir, const char* name, long long& value) {
    const std::string text = ReadAttribute(dir, name);
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = CStrToL(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

}  // namespace

bool SystemPowerSource::GetPowerStatus(PowerStatus& out) {
    out = PowerStatus{};
    std::error_code ec;
    std::vector<std::filesystem::path> supplies;
    std::filesystem::directory_iterator it(root_, ec);
    if (ec) {
        return true;  // nothing to go by: everything unknown
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            return true;
        }
        supplies.push_back(it->path());
    }
    std::sort(supplies.begin(), supplies.end());

    bool sawMains = false;
    bool mainsOnline = false;
    bool sawBattery = false;
    for (const auto& dir : supplies) {
        const std::string type = ReadAttribute(dir, "type");
        if (type == "Mains" || type == "USB") {
            long long online = 0;
            if (ReadNumber(dir, "online", online)) {
                sawMains = true;
                mainsOnline = mainsOnline || online != 0;
            }
            continue;
        }
        // A wireless mouse's or keyboard's battery does not run the PC.
        if (type != "Battery" || sawBattery || ReadAttribute(dir, "scope") == "Device") {
            continue;
        }
        long long present = 1;
        if (ReadNumber(dir, "present", present) && present == 0) {
            continue;
        }
        sawBattery = true;
        const std::string state = ReadAttribute(dir, "status");
        const bool charging = state == "Charging";
        long long capacity = -1;
        if (ReadNumber(dir, "capacity", capacity) && capacity >= 0 && capacity <= 100) {
            out.batteryLifePercent = static_cast<uint8_t>(capacity);
            uint8_t flag = capacity < 5 ? 4 : (capacity < 33 ? 2 : 1);
            out.batteryFlag = static_cast<uint8_t>(flag | (charging ? 8 : 0));
        } else {
            out.batteryFlag = charging ? 8 : 255;
        }
        // Time left only while discharging: energy (uWh) over power (uW), or
        // charge (uAh) over current (uA).
        long long now = 0, rate = 0;
        if (state == "Discharging" &&
            ((ReadNumber(dir, "energy_now", now) && ReadNumber(dir, "power_now", rate)) ||
             (ReadNumber(dir, "charge_now", now) && ReadNumber(dir, "current_now", rate))) &&
            rate > 0) {
            out.batteryLifeTime =
                static_cast<int32_t>(std::min<long long>(now * 3600 / rate, 0x7FFFFFFF));
        }
        if (!sawMains) {
            if (state == "Discharging") {
                out.acLineStatus = 0;
            } else if (charging || state == "Full") {
                out.acLineStatus = 1;
            }
        }
    }
    if (sawMains) {
        out.acLineStatus = mainsOnline ? 1 : 0;
    }
    if (!sawBattery) {
        // The kernel lists every battery that runs the PC: none listed is a
        // PC without one (a desktop, a virtual machine), which runs on mains
        // unless a mains supply says otherwise.
        out.batteryFlag = 128;
        if (!sawMains) {
            out.acLineStatus = 1;
        }
    }
    return true;
}

}  // namespace platform

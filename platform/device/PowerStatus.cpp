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

// One battery of the PC's as the kernel reports it; -1 where it says nothing.
struct BatteryReading {
    std::string state;
    long long capacity = -1;                                  // percent
    long long energyNow = -1, energyFull = -1, power = -1;    // uWh, uWh, uW
    long long chargeNow = -1, chargeFull = -1, current = -1;  // uAh, uAh, uA
};

BatteryReading ReadBattery(const std::filesystem::path& dir) {
    BatteryReading b;
    b.state = ReadAttribute(dir, "status");
    const auto number = [&](const char* name, long long& value) {
        long long read = 0;
        if (ReadNumber(dir, name, read) && read >= 0) {
            value = read;
        }
    };
    number("capacity", b.capacity);
    number("energy_now", b.energyNow);
    number("energy_full", b.energyFull);
    number("power_now", b.power);
    number("charge_now", b.chargeNow);
    number("charge_full", b.chargeFull);
    number("current_now", b.current);
    return b;
}

// The batteries together, as one: the charge of the whole from the summed
// energy (or charge) of them all, and so the flag, which is critical only
// when the whole is; charging when any of them charges; the time left while
// they discharge, the summed energy over the summed drain.
void Combine(const std::vector<BatteryReading>& batteries, PowerStatus& out) {
    const auto all = [&](auto has) { return std::all_of(batteries.begin(), batteries.end(), has); };
    const auto sum = [&](long long BatteryReading::*field) {
        long long total = 0;
        for (const BatteryReading& b : batteries) {
            total += b.*field;
        }
        return total;
    };
    long long percent = -1;
    if (batteries.size() == 1 && batteries[0].capacity >= 0 && batteries[0].capacity <= 100) {
        percent = batteries[0].capacity;  // the kernel's own figure for it
    } else if (all([](const BatteryReading& b) { return b.energyNow >= 0 && b.energyFull > 0; })) {
        percent = sum(&BatteryReading::energyNow) * 100 / sum(&BatteryReading::energyFull);
    } else if (all([](const BatteryReading& b) { return b.chargeNow >= 0 && b.chargeFull > 0; })) {
        percent = sum(&BatteryReading::chargeNow) * 100 / sum(&BatteryReading::chargeFull);
    } else if (all([](const BatteryReading& b) { return b.capacity >= 0 && b.capacity <= 100; })) {
        // Their sizes unknown: as if alike.
        percent = sum(&BatteryReading::capacity) / static_cast<long long>(batteries.size());
    }
    const bool charging =
        std::any_of(batteries.begin(), batteries.end(),
                    [](const BatteryReading& b) { return b.state == "Charging"; });
    const bool discharging =
        !charging && std::any_of(batteries.begin(), batteries.end(),
                                 [](const BatteryReading& b) { return b.state == "Discharging"; });
    if (percent >= 0) {
        percent = std::min<long long>(percent, 100);
        out.batteryLifePercent = static_cast<uint8_t>(percent);
        const uint8_t flag = percent < 5 ? 4 : (percent < 33 ? 2 : 1);
        out.batteryFlag = static_cast<uint8_t>(flag | (charging ? 8 : 0));
    } else {
        out.batteryFlag = charging ? 8 : 255;
    }
    // Time left only while discharging: energy (uWh) over power (uW), or
    // charge (uAh) over current (uA), of them all.
    if (discharging) {
        long long now = 0, rate = 0;
        if (all([](const BatteryReading& b) { return b.energyNow >= 0; })) {
            now = sum(&BatteryReading::energyNow);
            for (const BatteryReading& b : batteries) {
                rate += std::max(b.power, 0LL);
            }
        } else if (all([](const BatteryReading& b) { return b.chargeNow >= 0; })) {
            now = sum(&BatteryReading::chargeNow);
            for (const BatteryReading& b : batteries) {
                rate += std::max(b.current, 0LL);
            }
        }
        if (rate > 0) {
            out.batteryLifeTime =
                static_cast<int32_t>(std::min<long long>(now * 3600 / rate, 0x7FFFFFFF));
        }
    }
    if (discharging) {
        out.acLineStatus = 0;
    } else if (charging || all([](const BatteryReading& b) { return b.state == "Full"; })) {
        out.acLineStatus = 1;
    }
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
    std::vector<BatteryReading> batteries;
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
        if (type != "Battery" || ReadAttribute(dir, "scope") == "Device") {
            continue;
        }
        long long present = 1;
        if (ReadNumber(dir, "present", present) && present == 0) {
            continue;
        }
        batteries.push_back(ReadBattery(dir));
    }
    if (!batteries.empty()) {
        Combine(batteries, out);
    }
    if (sawMains) {
        out.acLineStatus = mainsOnline ? 1 : 0;
    }
    if (batteries.empty()) {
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

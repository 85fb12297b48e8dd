#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The PC's power status with the framework's fields and codes:
// AC line 0 offline, 1 online, 255 unknown; battery flag bits 1 high,
// 2 low, 4 critical, 8 charging, 128 no system battery, 255 unknown;
// percent 0..100 or 255 unknown; life times in seconds or -1 unknown.
struct PowerStatus {
    uint8_t acLineStatus = 255;
    uint8_t batteryFlag = 255;
    uint8_t batteryLifePercent = 255;
    int32_t batteryLifeTime = -1;
    int32_t batteryFullLifeTime = -1;

    bool operator==(const PowerStatus&) const = default;
};

// Where the power status comes from; false when it cannot be read at all.
class PowerSource {
public:
    virtual ~PowerSource() = default;
    virtual bool GetPowerStatus(PowerStatus& out) = 0;
};

// Reads the kernel's power-supply information (/sys/class/power_supply):
// mains adapters give the AC line, the present batteries of the system (not
// a device's, such as a wireless mouse's) taken together as one, as the
// window system reports them: the charge from their summed energy (or
// charge), so critical only when the whole is; charging when any of them
// charges; the time left from their summed energy and drain. A machine that
// lists no such battery (a desktop, a virtual machine:
// the folder empty or mains only) has no battery: on mains unless a mains
// supply is listed offline. A folder that cannot be read reports everything
// unknown.
// The charge maps to the flag as: below 5 % critical, below 33 % low,
// otherwise high, plus charging while the battery charges.
class SystemPowerSource final : public PowerSource {
public:
    explicit SystemPowerSource(std::string root = "/sys/class/power_supply")
        : root_(std::move(root)) {}
    bool GetPowerStatus(PowerStatus& out) override;

private:
    std::string root_;
};

// For tests: reports the status it is given, or fails.
class FakePowerSource final : public PowerSource {
public:
    bool GetPowerStatus(PowerStatus& out) override {
        ++reads;
        if (fail) {
            return false;
        }
        out = status;
        return true;
    }

    PowerStatus status;
    bool fail = false;
    int reads = 0;
};

}  // namespace platform

#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/PowerStatus.h"

namespace platform {

// The window system's power broadcast codes that the program acts on.
inline constexpr int PBT_APMSUSPEND = 4;
inline constexpr int PBT_APMRESUMESUSPEND = 7;
inline constexpr int PBT_APMBATTERYLOW = 9;
inline constexpr int PBT_APMPOWERSTATUSCHANGE = 10;
inline constexpr int PBT_APMRESUMEAUTOMATIC = 18;

// What a change of the power status from `before` to `now` broadcasts: the
// battery turning low or critical while it runs the PC gives battery low,
// any other change a power status change; nothing when nothing changed.
std::vector<int> PowerBroadcastsFor(const PowerStatus& before, const PowerStatus& now);

// Where the PC's power events come from. The callback runs on a thread of
// the source's own: the receiver posts to its user-interface thread.
class PowerEventSource {
public:
    virtual ~PowerEventSource() = default;
    // Starts listening; false when some events cannot be heard (FailureText
    // says why), the others still are.
    virtual bool Start(std::function<void(int event)> onEvent) = 0;
    // Ends listening; no callback runs after it returned.
    virtual void Stop() = 0;
    virtual std::string FailureText() const { return {}; }
};

class SystemBus;

// Suspend and resume from the session's power manager (systemd-logind's
// PrepareForSleep signal: true before the PC sleeps, false after it woke),
// and the battery from the power-supply readings, taken every pollMs.
// The bus is reached on the source's thread: Start waits for it startWaitMs
// at most, and a bus that answers later is still heard.
class LogindPowerEvents final : public PowerEventSource {
public:
    static constexpr int kDefaultPollMs = 30'000;
    static constexpr int kStartWaitMs = 250;

    // busAddress: empty for the system bus; power: null for no battery
    // readings. power must outlive this.
    explicit LogindPowerEvents(std::string busAddress = "", PowerSource* power = nullptr,
                               int pollMs = kDefaultPollMs, int startWaitMs = kStartWaitMs);
    ~LogindPowerEvents() override;
    bool Start(std::function<void(int event)> onEvent) override;
    void Stop() override;
    std::string FailureText() const override;

private:
    struct Listener;
    void Run();
    void Listen();

    std::string busAddress_;
    PowerSource* power_;
    int pollMs_;
    int startWaitMs_;
    mutable std::mutex mutex_;
    std::condition_variable listening_;
    enum class Heard { Asking, Yes, No } heard_ = Heard::Asking;
    std::unique_ptr<SystemBus> bus_;
    std::unique_ptr<Listener> listener_;
    std::function<void(int)> onEvent_;
    int stopFd_ = -1;
    std::thread thread_;
    std::string failure_;
};

}  // namespace platform

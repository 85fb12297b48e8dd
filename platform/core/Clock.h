#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

namespace platform {

// Time source of the program. Steady milliseconds drive timers and watchdogs;
// wall-clock seconds stamp files and records. Tests use ManualClock and
// advance it instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary start.
    virtual int64_t NowMs() const = 0;
    // Calendar time in seconds since the Unix epoch.
    virtual std::time_t WallTime() const = 0;
    virtual bool IsManual() const { return false; }
};

class SteadyClock final : public Clock {
public:
    int64_t NowMs() const override;
    std::time_t WallTime() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startMs = 0,
                         std::time_t wall = 946728000 /* 2000-01-01 12:00 UTC */)
        : now_(startMs), wallStart_(wall), startMs_(startMs) {}
    int64_t NowMs() const override { return now_.load(); }
    // Wall time moves with the steady time so that both stay consistent.
    std::time_t WallTime() const override {
        return wallStart_.load() + (now_.load() - startMs_.load()) / 1000;
    }
    bool IsManual() const override { return true; }

    void Set(int64_t ms) { now_.store(ms); }
    void Advance(int64_t ms) { now_.fetch_add(ms); }
    void SetWallTime(std::time_t wall) {
        wallStart_.store(wall);
        startMs_.store(now_.load());
    }

private:
    std::atomic<int64_t> now_;
    std::atomic<std::time_t> wallStart_;
    std::atomic<int64_t> startMs_;
};

}  // namespace platform

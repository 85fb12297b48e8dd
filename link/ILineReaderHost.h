#pragma once

#include <cstdint>
#include <string_view>

// What the line reader needs of the main dialog.
class ILineReaderHost {
public:
    virtual ~ILineReaderHost() = default;

    virtual bool IsPortOpen() const = 0;
    // The chunk has been consumed: the reader may read again.
    virtual void ReleaseReader() = 0;

    // connecting is not 1 and clockChecked is not 0.
    virtual bool HandshakeComplete() const = 0;
    virtual int DispatchLine(std::string_view line) = 0;
    // Before DispatchLine: where in the port's stream of received bytes the
    // line ends (kUnknownEnd for bytes handed over without the port).
    static constexpr uint64_t kUnknownEnd = UINT64_MAX;
    virtual void LineEndsAt(uint64_t /*position*/) {}

    // The no-data watchdog (timer 101, 5,000 ms).
    virtual bool NoDataWatchdogRunning() const = 0;
    virtual void StartNoDataWatchdog() = 0;
    virtual void StopNoDataWatchdog() = 0;

    // The idle key press: due every PressInterval() lines while the PC's
    // battery is known. PressIdleKey also checks the PC battery again.
    virtual bool PcBatteryKnown() const = 0;
    virtual unsigned PressInterval() const = 0;
    virtual void PressIdleKey() = 0;

    // The port reported an error: handled as data lost.
    virtual void OnLinkLost() = 0;
};

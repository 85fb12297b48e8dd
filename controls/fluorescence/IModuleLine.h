#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Event.h"

// The fluorescence module's serial line as the port uses it: the system's
// serial device in the program, an in-memory line on the manual clock in
// tests. Time passes only through Pause, WaitQueued and WaitStop, so that a
// test line can move its clock instead of sleeping.
class IModuleLine {
public:
    virtual ~IModuleLine() = default;

    // 0 opened; 2 no such port, 5 access denied, or another system code.
    virtual int Open(int iPort) = 0;
    virtual void Close() = 0;
    // Discards what is queued in both directions.
    virtual void Purge() = 0;
    // False when the bytes could not be written (a line pulled out).
    virtual bool Write(const uint8_t* bytes, size_t count) = 0;
    // Received bytes waiting to be read; -1 when the line failed.
    virtual int Queued() = 0;
    // Reads at most count of the queued bytes without waiting.
    virtual int Read(uint8_t* buffer, size_t count) = 0;
    // Waits until count bytes are queued, the line fails or timeoutMs have
    // passed; returns Queued() at that moment.
    virtual int WaitQueued(int count, int timeoutMs) = 0;
    // A pause of the calling thread.
    virtual void Pause(int ms) = 0;
    // The wake-up thread's wait: true as soon as stop is (or was) signalled,
    // false when ms passed without it.
    virtual bool WaitStop(platform::AutoResetEvent& stop, int ms) = 0;
};

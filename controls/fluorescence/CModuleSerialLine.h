#pragma once

#include "controls/fluorescence/IModuleLine.h"
#include "platform/device/SerialPort.h"

// The module's line on the system's serial device: COM n is
// platform::SerialPort::DevicePath(n), 19200 baud, 8 data bits, no parity,
// one stop bit. Waits block in poll with a time-out instead of polling.
class CModuleSerialLine final : public IModuleLine {
public:
    int Open(int iPort) override;
    void Close() override { m_port.Close(); }
    void Purge() override { m_port.Purge(); }
    bool Write(const uint8_t* bytes, size_t count) override;
    int Queued() override { return m_port.QueuedInput(); }
    int Read(uint8_t* buffer, size_t count) override;
    int WaitQueued(int count, int timeoutMs) override;
    void Pause(int ms) override;
    bool WaitStop(platform::AutoResetEvent& stop, int ms) override { return stop.Wait(ms); }

private:
    platform::SerialPort m_port;
};

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "controls/fluorescence/IModuleLine.h"
#include "platform/core/Event.h"

// The fluorescence module's port: opened without reader or writer threads;
// every exchange is a blocking write and a polled read on the control's
// user-interface thread. Only the wake-up runs on a worker thread, which the
// port owns: Close stops it and joins it before the line is closed.
class CSerialPort {
public:
    // What the wake-up thread posts to the control (wParam, lParam).
    using ProgressPoster = std::function<void(uintptr_t, intptr_t)>;

    static constexpr int kReadBudgetMs = 1000;
    static constexpr int kWritePauseMs = 2;

    // Without a line, the system's serial devices.
    explicit CSerialPort(std::unique_ptr<IModuleLine> line = nullptr);
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;
    virtual ~CSerialPort();

    // 1 opened; 0 already open; otherwise the system's code (2 no such port,
    // 5 access denied).
    int Open(int iPort);
    // Ends the wake-up thread, then closes the line. Always 1.
    int Close();
    int IsOpen() const { return m_bOpen.load(); }
    int GetPortNumber() const { return IsOpen() ? m_iPort : -1; }

    // 1 after writing (the count the system reports is not checked); 0 when
    // closed, for a count of 0 or less, or without bytes.
    int Write(const uint8_t* bytes, int count);
    // Exactly count bytes when they arrive within about a second; else 0, and
    // a partial reply stays queued.
    int Read(uint8_t* buffer, int count);
    // The command byte twice, then the payload when there is one. 0 when the
    // first write failed, else the result of the last write.
    int SendCommand(uint8_t command, const uint8_t* payload = nullptr, int length = 0);
    // Seven zero bytes: sent after an unanswered attempt, before the next.
    void SendPad();
    // A pause on the line's clock.
    void Pause(int ms) { m_line->Pause(ms); }

    // Starts the wake-up on a worker thread of its own (one per opening).
    void StartWakeUp(ProgressPoster post);
    // Signals the stop event and waits for the wake-up thread to end.
    void StopWakeUp();
    // Waits for a wake-up thread that ends by itself.
    void JoinWakeUp();

    IModuleLine& Line() { return *m_line; }

    // Line settings, as the port is configured.
    uint8_t m_iPort = 1;
    int32_t m_iBaudRate = 19200;
    uint8_t m_iByteSize = 8;
    uint8_t m_iParity = 0;
    uint8_t m_iStopBits = 0;

private:
    std::unique_ptr<IModuleLine> m_line;
    platform::AutoResetEvent m_stop;
    std::atomic<int> m_bOpen{0};
    std::thread m_wakeUp;
};

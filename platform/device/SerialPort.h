#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Line settings in the codes the program keeps: parity 0 none, 1 odd, 2 even;
// stop bits 0 one, 1 one and a half (taken as two), 2 two.
struct SerialSettings {
    int baudRate = 9600;
    int byteSize = 8;
    int parity = 0;
    int stopBits = 0;
};

// A serial device on termios. Opened exclusively, raw, without flow control,
// DTR raised. Waits block in poll with a time-out; Interrupt() wakes every
// waiter at once and keeps them awake until the port is closed, so that a
// closing port never leaves a thread blocked.
class SerialPort {
public:
    static constexpr int kOpened = 0;
    static constexpr int kNoSuchPort = 2;
    static constexpr int kAccessDenied = 5;
    // Any other failure whose system code would read as one of the above.
    static constexpr int kOtherFailure = 31;

    enum class Wait { Ready, TimedOut, Interrupted, Failed };

    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort() { Close(); }

    // The device of COM port n: $ORVANE_COM<n>, else /dev/ttyS<n-1>.
    static std::string DevicePath(int comPort);

    // kOpened, kNoSuchPort, kAccessDenied, or the system's error code.
    int Open(const std::string& device, const SerialSettings& settings);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Discards what is queued in both directions.
    void Purge();
    void SetDtr(bool raised);

    // Waits until input is queued. Failed when the device reports an error or
    // hang-up (an adapter pulled out).
    Wait WaitReadable(int timeoutMs);
    // How many received bytes wait to be read; -1 when closed or on an error.
    int QueuedInput() const;
    // Reads what is queued, at most maxBytes, without blocking. -1 on an error.
    int Read(void* buffer, size_t maxBytes);
    // Writes every byte, waiting at most timeoutMs in all. False when the
    // bytes could not all be written (error, time-out or interrupted).
    bool Write(const void* data, size_t length, int timeoutMs);

    // Thread-safe; lasts until Close().
    void Interrupt();

private:
    int fd_ = -1;
    int wakeFd_ = -1;
};

}  // namespace platform

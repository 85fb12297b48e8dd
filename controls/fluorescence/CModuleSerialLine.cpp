#include "controls/fluorescence/CModuleSerialLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A write of a few bytes at 19200 baud takes well under this.
constexpr int kWriteTimeoutMs = 500;
// While part of a reply is queued, the rest is awaited in steps this long.
constexpr int kPartialStepMs = 5;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int CModuleSerialLine::Open(int iPort) {
    platform::SerialSettings settings;
    settings.baudRate = 19200;
    settings.byteSize = 8;
    settings.parity = 0;
    settings.stopBits = 0;
    const int result = m_port.Open(platform::SerialPort::DevicePath(iPort), settings);
    if (result != platform::SerialPort::kOpened) {
        return result;
    }
    m_port.Purge();
    m_port.SetDtr(true);
    return 0;
}

bool CModuleSerialLine::Write(const uint8_t* bytes, size_t count) {
    return m_port.Write(bytes, count, kWriteTimeoutMs);
}

int CModuleSerialLine::Read(uint8_t* buffer, size_t count) {
    const int n = m_port.Read(buffer, count);
    return n < 0 ? 0 : n;
}

int CModuleSerialLine::WaitQueued(int count, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        const int queued = m_port.QueuedInput();
        if (queued < 0 || queued >= count) {
            return queued;
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0) {
            return queued;
        }
        if (queued == 0) {
            using Wait = platform::SerialPort::Wait;
            const Wait wait = m_port.WaitReadable(static_cast<int>(left));
            if (wait == Wait::Failed) {
                return -1;
            }
            if (wait == Wait::Interrupted) {
                return m_port.QueuedInput();
            }
        } else {
            // The reply is arriving: readable at once, so wait a little
            // instead of spinning on poll.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min<int64_t>(left, kPartialStepMs)));
        }
    }
}

void CModuleSerialLine::Pause(int ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/Event.h"
#include "platform/core/EventLoop.h"
#include "platform/device/SerialPort.h"

// The analyser's port record: the open port, its line settings, and the two
// worker threads with what they hand over to the user-interface thread.
//
// The reader waits for input (blocking, with a time-out), reads at most 80
// bytes into receiveBuffer, posts the data message to the window and waits for
// readerRelease before it reads again. The writer waits for writeRequest,
// writes commandBuffer and reports completion. Close() wakes both threads and
// joins them before anything they use goes away.
class CommPortInfo {
public:
    // The window message the reader posts (the dialog's UM_SERIAL_DATA).
    static constexpr uint32_t kDataMessage = 0x7E6;
    // Its wParam: a chunk waits in receiveBuffer, or the link is lost (read
    // or write error, an adapter pulled out).
    static constexpr uintptr_t kChunkReady = 0;
    static constexpr uintptr_t kLinkLost = 1;

    static constexpr int kReceiveSize = 80;
    static constexpr int kCommandSize = 260;
    // A command of at most 259 characters takes about 0.3 s at 9600 baud.
    static constexpr int kWriteTimeoutMs = 2000;
    // How long a thread blocks before it looks at isOpen again.
    static constexpr int kWaitSliceMs = 1000;

    CommPortInfo() = default;
    CommPortInfo(const CommPortInfo&) = delete;
    CommPortInfo& operator=(const CommPortInfo&) = delete;
    ~CommPortInfo() { Close(); }

    // 9600 baud, 8 data bits, no parity, one stop bit, COM 1.
    void SetDefaults();

    // Opens COM comPort (its device from platform::SerialPort::DevicePath),
    // configures it and starts both threads, which post to window through
    // loop. 1 when opened; 0 when already open; otherwise the open error
    // (2 no such port, 5 access denied, or the system's code).
    int Open(platform::EventLoop& loop, const platform::MessageTarget& window);
    // Wakes and joins both threads, then closes the port. Safe when closed.
    void Close();
    bool IsOpen() const { return isOpen.load() != 0; }

    // When closed and reset is true: empties both buffers.
    void ResetBuffers(bool reset);

    // Writes text unchanged (at most 259 characters). 1 when written; 0 when
    // closed, empty, or the write did not complete: that last case is a lost
    // link and is reported to the window as such.
    int Send(std::string_view text);

    // User-interface thread, on the data message: the number of bytes of the
    // chunk waiting in receiveBuffer, or -1 when none waits (a message left
    // over from an earlier opening).
    int TakeChunk();
    // Lets the reader go on once the chunk has been consumed.
    void ReleaseReader() { readerRelease.Set(); }
    // Bytes written to the line, and bytes of chunks taken by the
    // user-interface thread, over the record's life.
    uint64_t BytesSent() const { return bytesSent_.load(); }
    uint64_t BytesTaken() const { return bytesTaken_.load(); }
    // Every byte the analyser had sent up to now that has reached the port:
    // those read and those still queued. A line that ends within them was on
    // its way before anything sent now can have reached the analyser.
    uint64_t BytesArrived() const;

    // The record's fields.
    platform::SerialPort handle;
    std::atomic<int> isOpen{0};
    uint8_t comPort = 0;
    int32_t baudRate = 0;
    uint8_t byteSize = 0;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    platform::AutoResetEvent readerRelease;
    platform::AutoResetEvent writeRequest;
    char receiveBuffer[kReceiveSize] = {};
    platform::EventLoop* loop = nullptr;
    const platform::MessageTarget* window = nullptr;
    std::atomic<int> receivedCount{0};
    char commandBuffer[kCommandSize] = {};
    int writeTimeoutMs = kWriteTimeoutMs;

private:
    void ReaderProc();
    void WriterProc();
    void ReportLinkLost();

    std::thread readerThread_;
    std::thread writerThread_;
    std::atomic<int> chunkPending_{0};
    std::atomic<uint64_t> bytesSent_{0};
    std::atomic<uint64_t> bytesTaken_{0};
    std::atomic<uint64_t> bytesRead_{0};
    // Odd while the reader reads: bytes may have left the line's queue and
    // not yet be in bytesRead_.
    std::atomic<uint64_t> readTurn_{0};
    std::atomic<int> linkLost_{0};

    std::mutex writeMutex_;
    std::condition_variable writeCond_;
    int writeDone_ = 0;  // guarded by writeMutex_
    int writeOk_ = 0;    // guarded by writeMutex_
};

/*
 * Runs a serial port with a reader and a writer thread beside the user-interface thread. The
 * reader fills receiveBuffer, marks the chunk as pending, posts a message and holds until it is
 * released; TakeChunk claims the chunk in between. Send fills commandBuffer, wakes the writer and
 * blocks until the write is reported, the port closes or the wait runs out. Both loops run on
 * isOpen, so Open sets it before it starts them and Close clears it before it wakes and joins
 * them.
 */
#include "link/CommPortInfo.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

void CommPortInfo::SetDefaults() {
    isOpen = 0;
    comPort = 1;
    baudRate = 9600;
    byteSize = 8;
    parity = 0;
    stopBits = 0;
}

int CommPortInfo::Open(platform::EventLoop& eventLoop, const platform::MessageTarget& target) {
    if (IsOpen()) {
        return 0;
    }
    platform::SerialSettings settings;
    settings.baudRate = baudRate;
    settings.byteSize = byteSize;
    settings.parity = parity;
    settings.stopBits = stopBits;
    const int result = handle.Open(platform::SerialPort::DevicePath(comPort), settings);
    if (result != platform::SerialPort::kOpened) {
        return result;
    }
    // Must come before isOpen is set, since ResetBuffers does nothing on an open port.
    ResetBuffers(true);
    handle.Purge();
    loop = &eventLoop;
    window = &target;
    chunkPending_ = 0;
    // A chunk read but never taken before the last close is not in the stream.
    bytesRead_ = bytesTaken_.load();
    linkLost_ = 0;
    // A release left over from an earlier opening would let the reader overwrite its first chunk
    // before it is taken.
    readerRelease.Reset();
    writeRequest.Reset();
    {
        std::lock_guard<std::mutex> lock(writeMutex_);
        writeDone_ = 0;
        writeOk_ = 0;
    }
    isOpen = 1;
    handle.SetDtr(true);
    readerThread_ = std::thread([this] { ReaderProc(); });
    writerThread_ = std::thread([this] { WriterProc(); });
    return 1;
}

void CommPortInfo::Close() {
    if (!IsOpen()) {
        return;
    }
    {
        // Cleared under the lock that Send waits with, so Send cannot miss the wake-up between
        // looking at isOpen and going to sleep.
        std::lock_guard<std::mutex> lock(writeMutex_);
        isOpen = 0;
    }
    writeCond_.notify_all();
    handle.Purge();
    handle.Interrupt();
    readerRelease.Set();
    writeRequest.Set();
    if (readerThread_.joinable()) {
        readerThread_.join();
    }
    if (writerThread_.joinable()) {
        writerThread_.join();
    }
    handle.Close();
    readerRelease.Reset();
    writeRequest.Reset();
}

void CommPortInfo::ResetBuffers(bool reset) {
    if (IsOpen() || !reset) {
        return;
    }
    std::memset(commandBuffer, 0, sizeof commandBuffer);
    std::memset(receiveBuffer, 0, sizeof receiveBuffer);
    receivedCount = 0;
}

int CommPortInfo::Send(std::string_view text) {
    if (!IsOpen() || text.empty()) {
        return 0;
    }
    // Longer text is cut to 259 characters, leaving room for the closing zero.
    const size_t length = std::min(text.size(), static_cast<size_t>(kCommandSize - 1));
    std::memcpy(commandBuffer, text.data(), length);
    commandBuffer[length] = '\0';
    // Taken before the request is made: the writer needs this lock to report, so it cannot do so
    // until the wait lets go of it.
    std::unique_lock<std::mutex> lock(writeMutex_);
    writeDone_ = 0;
    writeOk_ = 0;
    writeRequest.Set();
    // The writer gives up after its own time-out; the margin covers a writer
    // that never runs.
    const bool finished =
        writeCond_.wait_for(lock, std::chrono::milliseconds(writeTimeoutMs + kWaitSliceMs),
                            [this] { return writeDone_ != 0 || isOpen.load() == 0; });
    if (writeDone_ != 0 && writeOk_ != 0) {
        bytesSent_ += length;
        return 1;
    }
    const bool stillOpen = isOpen.load() != 0;
    lock.unlock();
    // Only a wait that ran out is reported here; the writer itself reports a write that failed.
    if (!finished && stillOpen) {
        ReportLinkLost();
    }
    return 0;
}

int CommPortInfo::TakeChunk() {
    // The exchange lets each chunk be claimed and counted once.
    if (chunkPending_.exchange(0) == 0) {
        return -1;
    }
    const int count = receivedCount.load();
    bytesTaken_ += static_cast<uint64_t>(count);
    return count;
}

uint64_t CommPortInfo::BytesArrived() const {
    // The count holds when no read was under way from before the count of
    // bytes read to after the queue was looked at: a read takes bytes off
    // the queue before it counts them. A read is one call that does not
    // wait, so the turn is soon even again.
    for (;;) {
        const uint64_t turn = readTurn_.load();
        if (turn % 2 == 0) {
            const uint64_t read = bytesRead_.load();
            const int queued = handle.QueuedInput();
            if (readTurn_.load() == turn) {
                // A negative queue count is taken as nothing queued.
                return read + static_cast<uint64_t>(std::max(queued, 0));
            }
        }
        std::this_thread::yield();
    }
}

void CommPortInfo::ReportLinkLost() {
    // Both threads and Send can come here; the exchange lets one message through until Open clears
    // the flag.
    if (linkLost_.exchange(1) == 0 && loop != nullptr && window != nullptr) {
        loop->PostMessage(*window, kDataMessage, kLinkLost, 0);
    }
}

void CommPortInfo::ReaderProc() {
    using Wait = platform::SerialPort::Wait;
    while (IsOpen()) {
        const Wait wait = handle.WaitReadable(kWaitSliceMs);
        if (!IsOpen() || wait == Wait::Interrupted) {
            break;
        }
        if (wait == Wait::TimedOut) {
            continue;
        }
        ++readTurn_;
        const int n = wait == Wait::Ready ? handle.Read(receiveBuffer, kReceiveSize) : -1;
        if (n > 0) {
            bytesRead_ += static_cast<uint64_t>(n);
        }
        ++readTurn_;
        if (!IsOpen()) {
            break;
        }
        // Ready with nothing to read is a hang-up, as is an error.
        if (n <= 0) {
            ReportLinkLost();
            break;
        }
        // The count is stored before the flag, and both before the message, so whoever sees the
        // flag finds the right count.
        receivedCount = n;
        chunkPending_ = 1;
        loop->PostMessage(*window, kDataMessage, kChunkReady, 0);
        // Waits in slices, so that a closed port ends the wait even without a release.
        while (IsOpen() && !readerRelease.Wait(kWaitSliceMs)) {
        }
    }
}

void CommPortInfo::WriterProc() {
    while (IsOpen()) {
        if (!writeRequest.Wait(kWaitSliceMs)) {
            continue;
        }
        if (!IsOpen()) {
            break;
        }
        const size_t length = ::strnlen(commandBuffer, kCommandSize - 1);
        const bool ok = handle.Write(commandBuffer, length, writeTimeoutMs);
        {
            std::lock_guard<std::mutex> lock(writeMutex_);
            writeDone_ = 1;
            writeOk_ = ok ? 1 : 0;
        }
        writeCond_.notify_all();
        // A write that fails because the port is being closed is not a lost link.
        if (!ok && IsOpen()) {
            ReportLinkLost();
        }
    }
}

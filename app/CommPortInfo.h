#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/EventLoop.h"

// The analyser port's record, shared by the user-interface thread and the
// port's reader and writer threads. The flags the threads share are atomics.
struct CommPortInfo {
    int handle = 0;  // the open port's descriptor; isOpen is what counts
    std::atomic<int32_t> isOpen{0};
    uint8_t comPort = 0;
    int32_t baudRate = 0;
    uint8_t byteSize = 0;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    // Null while closed.
    std::unique_ptr<platform::AutoResetEvent> readerRelease;
    std::unique_ptr<platform::AutoResetEvent> writeRequest;
    std::array<char, 80> receiveBuffer{};
    const platform::MessageTarget* window = nullptr;
    std::atomic<int32_t> receivedCount{0};
    std::array<char, 260> commandBuffer{};
    std::atomic<int32_t> writeDone{0};
    std::unique_ptr<platform::AutoResetEvent> readerIoEvent;
    std::unique_ptr<platform::AutoResetEvent> writerIoEvent;
};

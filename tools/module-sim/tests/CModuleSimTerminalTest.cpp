#include "tools/module-sim/CModuleSimTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "controls/fluorescence/KflWire.h"
#include "tools/analyser-sim/tests/SimPeer.h"

namespace {

// The program's end of the module's line: raw bytes, each wait bounded.
class ModulePeer {
public:
    explicit ModulePeer(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~ModulePeer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ModulePeer(const ModulePeer&) = delete;
    ModulePeer& operator=(const ModulePeer&) = delete;

    bool ok() const { return fd_ >= 0; }
    void Write(const std::string& bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The next count bytes; fewer when they did not come within kPeerBoundMs.
    std::string Read(size_t count) {
        std::string out;
        const auto end = Deadline();
        while (out.size() < count && std::chrono::steady_clock::now() < end) {
            char buffer[256];
            const ssize_t n = ReadSome(buffer, std::min(sizeof buffer, count - out.size()));
            if (n < 0) {
                break;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    // Reads on until the line hangs up; false when it did not within
    // kPeerBoundMs.
    bool HangsUp() {
        const auto end = Deadline();
        while (std::chrono::steady_clock::now() < end) {
            char buffer[256];
            if (ReadSome(buffer, sizeof buffer) < 0) {
                return true;
            }
        }
        return false;
    }

private:
    static std::chrono::steady_clock::time_point Deadline() {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
    }
    // Bytes that came within 10 ms (0: none); -1 when the line hung up.
    ssize_t ReadSome(char* buffer, size_t size) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) {
            return 0;
        }
        const ssize_t n = ::read(fd_, buffer, size);
        return n > 0 ? n : -1;
    }

    int fd_;
};

std::string Value(int16_t v) {
    uint8_t b[3];
    kflwire::PutInt16(b, v);
    b[2] = kflwire::CheckByte(b, 2);
    return std::string(b, b + 3);
}

// The terminal's thread sleeps until the module's next byte is due. A reply
// is due a moment after the command; when that moment has passed by the time
// the thread looks again, the reply goes out at once (it once slept on,
// waiting for the program's next bytes that never came, as the program waits
// for the reply).
TEST(ModuleSimTerminalTest, EveryReplyGoesOutWithoutFurtherBytes) {
    ModuleConfig config;
    config.sampleIntervalMs = 0;
    for (const int latencyMs : {0, 1, 3}) {
        SCOPED_TRACE(latencyMs);
        config.replyLatencyMs = latencyMs;
        CModuleSim module(config);
        CModuleSimTerminal terminal(module);
        ASSERT_TRUE(terminal.Start());
        ModulePeer peer(terminal.DevicePath());
        ASSERT_TRUE(peer.ok());
        peer.Write("ii");
        ASSERT_EQ(peer.Read(1), "i");
        for (int i = 0; i < 300; ++i) {
            peer.Write("bb");
            ASSERT_EQ(peer.Read(3), Value(3100)) << "reply " << i;
        }
    }
}

// Scripted changes from another thread wake the sleeping terminal: a
// module that starts flooding the line, and one unplugged. Each change comes
// as the thread has just taken the program's last bytes and goes to sleep.
TEST(ModuleSimTerminalTest, ScriptedChangesWakeTheLine) {
    ModuleConfig config;
    config.wakeOnAttempt = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        CModuleSim module(config);
        CModuleSimTerminal terminal(module);
        ASSERT_TRUE(terminal.Start());
        ModulePeer peer(terminal.DevicePath());
        ASSERT_TRUE(peer.ok());
        peer.Write(std::string(1, '\0'));
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
        while (module.Received().empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::yield();
        }
        module.SetDrainFlood(true);
        EXPECT_EQ(peer.Read(64).size(), 64u) << "the flood reaches the program";
        module.SetDrainFlood(false);
        module.UnplugOn(0);
        EXPECT_TRUE(peer.HangsUp());
    }
}

}  // namespace

#include "tools/module-sim/CModuleSimTerminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/testing/TestFiles.h"
#include "tools/analyser-sim/tests/SimPeer.h"

namespace {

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
        Peer peer(terminal.DevicePath());
        ASSERT_TRUE(peer.ok());
        peer.Write("ii");
        ASSERT_EQ(peer.ReadBytes(1), "i");
        // The gain's echo: one byte, another every time.
        for (int i = 0; i < 300; ++i) {
            const std::string gain(1, static_cast<char>(1 + i % 100));
            peer.Write("gg" + gain);
            ASSERT_EQ(peer.ReadBytes(1), gain) << "reply " << i;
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
        Peer peer(terminal.DevicePath());
        ASSERT_TRUE(peer.ok());
        peer.Write(std::string(1, '\0'));
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
        while (module.Received().empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::yield();
        }
        module.SetDrainFlood(true);
        EXPECT_EQ(peer.ReadBytes(64).size(), 64u) << "the flood reaches the program";
        module.SetDrainFlood(false);
        module.UnplugOn(0);
        EXPECT_TRUE(peer.HangsUp());
    }
}

// A browser test's hands on the module in the program: a module that does
// not identify itself is put right once a file appears, and the next 's'
// names the usual firmware.
TEST(ModuleSimTerminalTest, AFileReplacesTheModuleByOneThatIdentifiesItself) {
    testfiles::ScratchFolder folder;
    const std::string file = folder.File("identify");
    ModuleConfig config;
    config.major = '0';
    config.sampleIntervalMs = 0;
    CModuleSim module(config);
    CModuleSimTerminal terminal(module);
    terminal.IdentifyWhenFileAppears(file);
    ASSERT_TRUE(terminal.Start());
    Peer peer(terminal.DevicePath());
    ASSERT_TRUE(peer.ok());
    peer.Write("ii");
    ASSERT_EQ(peer.ReadBytes(1), "i");
    peer.Write("ss");
    EXPECT_EQ(peer.ReadBytes(33), CModuleSim::Identification('0', 5, 'a', "12/03/04"));

    folder.Write("identify", "");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
    std::string identification;
    while (identification != CModuleSim::Identification('1', 5, 'a', "12/03/04") &&
           std::chrono::steady_clock::now() < end) {
        peer.Write("ss");
        identification = peer.ReadBytes(33);
    }
    EXPECT_EQ(identification, CModuleSim::Identification('1', 5, 'a', "12/03/04"));
}

// A browser test's hands on the module's wake-up: the module answers no
// wake-up call until a file appears, and then the first call wakes it (the
// test makes the file and lets the program call at once).
TEST(ModuleSimTerminalTest, AFileLetsTheModuleWake) {
    testfiles::ScratchFolder folder;
    const std::string file = folder.File("wake");
    ModuleConfig config;
    config.sampleIntervalMs = 0;
    CModuleSim module(config);
    CModuleSimTerminal terminal(module);
    terminal.WakeWhenFileAppears(file);
    ASSERT_TRUE(terminal.Start());
    Peer peer(terminal.DevicePath());
    ASSERT_TRUE(peer.ok());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerBoundMs);
    // A call, taken (and answered, if at all) before the next goes.
    size_t calls = 0;
    auto call = [&] {
        peer.Write(std::string(7, '\0') + "ii");
        ++calls;
        while (module.Commands().size() < calls && std::chrono::steady_clock::now() < end) {
            std::this_thread::yield();
        }
        return module.Commands().size() == calls;
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(call()) << "call " << i;
        EXPECT_FALSE(module.IsAwake()) << "call " << i;
    }

    folder.Write("wake", "");
    ASSERT_TRUE(call());
    EXPECT_TRUE(module.IsAwake());
    // The calls before the file went unanswered: the first byte is the answer.
    EXPECT_EQ(peer.ReadBytes(1), "i");
}

}  // namespace

/*
 * Drives the simulated module directly, with no terminal, thread or real time, and checks its
 * replies byte for byte. The tests talk through Line, which hands bytes to the module at the
 * current time, then moves that time on and collects what has come due. Time stands still between
 * calls, so the timing of sleep, samples and flooding is repeatable. Since a sleeping module takes
 * only the doubled 'i', tests of other commands wake it first.
 */
#include "tools/module-sim/CModuleSim.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/fluorescence/KflWire.h"

namespace {

// The program's side of the line, on a time of its own.
struct Line {
    CModuleSim module;
    int64_t now = 0;

    explicit Line(ModuleConfig config = {}) : module(std::move(config)) {}

    void Send(const std::string& bytes) {
        module.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), now);
    }
    // What arrived after ms more.
    std::string After(int64_t ms) {
        now += ms;
        module.Advance(now);
        std::string out(4096, '\0');
        // Take runs while out still has its full 4096 bytes; the count it returns then trims the
        // string to what arrived.
        out.resize(module.Take(reinterpret_cast<uint8_t*>(out.data()), out.size(), now));
        return out;
    }
    std::string Exchange(const std::string& bytes, int64_t ms = 1) {
        Send(bytes);
        return After(ms);
    }
    // Needs a module that wakes on its first call, as the default configuration does. A failed
    // ASSERT_EQ leaves only this function, not the test that called it.
    void Wake() {
        ASSERT_EQ(Exchange("ii"), "i");
        After(0);
    }
};

// The bytes of a single-value reply: the 16-bit value, then a check byte computed over those two,
// so the value must be written first.
std::string Value(int16_t v) {
    uint8_t b[3];
    kflwire::PutInt16(b, v);
    b[2] = kflwire::CheckByte(b, 2);
    return std::string(b, b + 3);
}

TEST(ModuleSimTest, WakesOnTheConfiguredAttemptAndIgnoresPads) {
    ModuleConfig config;
    config.wakeOnAttempt = 2;
    Line line(config);
    EXPECT_EQ(line.Exchange("ii"), "");
    EXPECT_EQ(line.Exchange(std::string(7, '\0')), "");
    EXPECT_FALSE(line.module.IsAwake());
    // Nothing but "ii" reaches a sleeping module.
    EXPECT_EQ(line.Exchange("ss"), "");
    EXPECT_EQ(line.Exchange("ii"), "i");
    EXPECT_TRUE(line.module.IsAwake());
    EXPECT_EQ(line.Exchange(std::string(7, '\0') + "ii"), "i");
}

// Held asleep, the module answers no call however many come; the calls it
// heard still count, so once let go it wakes on the configured attempt or
// on the next call after it.
TEST(ModuleSimTest, HeldAsleepItWakesOnlyOnceLetGo) {
    // With no held calls the second call after release wakes it; with one, the next call is the
    // second. Six have already passed the configured two, so a module that woke only on exactly
    // its second call would stay asleep.
    const struct {
        int heldCalls;
        int callsToWakeAfter;
    } cases[] = {{0, 2}, {1, 1}, {6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldCalls);
        ModuleConfig config;
        config.wakeOnAttempt = 2;
        Line line(config);
        line.module.HoldAsleep(true);
        for (int i = 0; i < c.heldCalls; ++i) {
            EXPECT_EQ(line.Exchange("ii" + std::string(7, '\0')), "") << "call " << i;
        }
        EXPECT_EQ(line.Exchange("ss"), "");
        EXPECT_FALSE(line.module.IsAwake());
        line.module.HoldAsleep(false);
        for (int i = 1; i < c.callsToWakeAfter; ++i) {
            EXPECT_EQ(line.Exchange("ii"), "");
        }
        EXPECT_EQ(line.Exchange("ii"), "i");
        EXPECT_TRUE(line.module.IsAwake());
    }
}

// Left alone, the module falls asleep again: a new connection must wake it
// as the first did. Test mode keeps it awake.
TEST(ModuleSimTest, FallsAsleepWhenLeftAlone) {
    const struct {
        const char* name;
        bool testMode;
        int64_t quietMs;
        bool asleep;
    } cases[] = {
        {"polled", false, 2999, false},
        {"left alone", false, 3000, true},
        {"in test mode", true, 60000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleConfig config;
        config.wakeOnAttempt = 2;
        config.sleepAfterQuietMs = 3000;
        config.testMode = c.testMode;
        Line line(config);
        EXPECT_EQ(line.Exchange("ii"), "");
        EXPECT_EQ(line.Exchange("ii"), "i");
        // The last call was sent 1 ms ago, because Exchange moved the time on, so quietMs - 1 more
        // makes exactly quietMs of quiet: 2999 is still awake, 3000 asleep.
        line.After(c.quietMs - 1);
        EXPECT_EQ(line.module.IsAwake(), !c.asleep);
        EXPECT_EQ(line.Exchange("ii"), c.asleep ? "" : "i");
        if (c.asleep) {
            EXPECT_EQ(line.module.QueuedSamples(), 0u) << "a sleeping module makes none";
            EXPECT_EQ(line.Exchange("ii"), "i") << "woken as at the first connection";
        }
    }
}

TEST(ModuleSimTest, AnswersTheCommands) {
    Line line;
    line.Wake();
    EXPECT_EQ(line.Exchange("ss"), std::string("\r\nDravikSys Ver. 1.05a [12/03/04]"));
    EXPECT_EQ(line.Exchange("bb"), Value(3100));
    EXPECT_EQ(line.Exchange("gg\x32"), "\x32");
    EXPECT_EQ(line.Exchange("nn\x03"), "\x03");
    EXPECT_EQ(line.Exchange("mm\x01"), "\x01");
    // Built with a length because a literal "\0" would compare as an empty string.
    EXPECT_EQ(line.Exchange("xx"), std::string(1, '\0'));
    // The stray bytes must leave nothing behind: the 'kko' that follows is still read as a full
    // command, and the log below has no entry for them.
    EXPECT_EQ(line.Exchange("ko"), "");  // not a doubled command byte
    EXPECT_EQ(line.Exchange("kko"), Value(412));
    const std::string fvfm = line.Exchange("kkv");
    ASSERT_EQ(fvfm.size(), 11u);
    const auto* b = reinterpret_cast<const uint8_t*>(fvfm.data());
    EXPECT_EQ(kflwire::GetInt16(b + 2), 1864);
    EXPECT_FLOAT_EQ(kflwire::GetFloat(b + 6), 0.7865f);
    EXPECT_EQ(b[10], kflwire::CheckByte(b, 10));
    // Argument bytes are logged in decimal, so 0x32 appears as 50. The "i" comes from Wake.
    EXPECT_EQ(line.module.Commands(),
              (std::vector<std::string>{"i", "s", "b", "g 50", "n 3", "m 1", "x", "k o", "k v"}));
}

TEST(ModuleSimTest, StreamsSamplesAndMarksAMeasurement) {
    Line line;
    line.Wake();
    line.After(1000);
    // The first 'rr' returns only the count, here 10 after about a second, and the second returns
    // the batch: 10 samples of two bytes and a check byte make 21.
    EXPECT_EQ(line.Exchange("rr"), std::string(1, '\x0a'));
    const std::string batch = line.Exchange("rr");
    ASSERT_EQ(batch.size(), 21u);
    const auto* b = reinterpret_cast<const uint8_t*>(batch.data());
    EXPECT_EQ(b[20], kflwire::CheckByte(b, 20));
    // Until 'z' the batch stays in the buffer.
    EXPECT_EQ(line.module.QueuedSamples(), 10u);
    line.Exchange("zz");
    EXPECT_EQ(line.module.QueuedSamples(), 0u);

    // The last byte is the check over the six before it. The 5 in bytes 1 and 2 matches the five
    // marked samples expected below, and the 2 in byte 5 the two high ones that end them.
    uint8_t start[7] = {'v', 0, 5, 0x09, 0xF6, 2, 0};
    start[6] = kflwire::CheckByte(start, 6);
    EXPECT_EQ(line.Exchange("jj" + std::string(start, start + 7)), "j");
    line.After(700);
    EXPECT_EQ(line.Exchange("rr"), std::string(1, '\x07'));
    const std::string marked = line.Exchange("rr");
    const auto* m = reinterpret_cast<const uint8_t*>(marked.data());
    for (int i = 0; i < 7; ++i) {
        // High byte first. The marker shares the word with the reading, so only the low 15 bits
        // are compared as the reading.
        const int word = (m[2 * i] << 8) | m[2 * i + 1];
        SCOPED_TRACE(i);
        EXPECT_EQ((word & kflwire::kMarker) != 0, i < 5);
        EXPECT_EQ((word & 0x7FFF) >= 1800, i == 3 || i == 4);
    }
    // A start frame with a wrong check byte is not taken.
    start[6] ^= 1;
    EXPECT_EQ(line.Exchange("jj" + std::string(start, start + 7)), "");
}

TEST(ModuleSimTest, ABatchTooLargeWaitsForAClear) {
    ModuleConfig config;
    // With an interval of 0 the module makes no samples of its own, so the count stays at the 120
    // queued by hand.
    config.sampleIntervalMs = 0;
    Line line(config);
    line.Wake();
    line.module.QueueSamples(120);
    EXPECT_EQ(line.Exchange("rr"), std::string(1, '\x78'));
    EXPECT_EQ(line.Exchange("rr"), "");
    EXPECT_EQ(line.Exchange("cc"), "c");
    // A count of zero, not silence: the clear emptied the buffer and also made 'rr' start again
    // with the count.
    EXPECT_EQ(line.Exchange("rr"), std::string(1, '\0'));
}

TEST(ModuleSimTest, TestModeAnswersFixedValues) {
    ModuleConfig config;
    config.testMode = true;
    Line line(config);
    line.Wake();
    EXPECT_EQ(line.Exchange("ll"), Value(291));
    EXPECT_EQ(line.Exchange("bb"), Value(2900));
    EXPECT_EQ(line.Exchange("kko"), Value(292));
    // The two phrases switch the mode while running, 'T' acknowledging the way out and 't' the way
    // in; the configured testMode is just the starting state.
    EXPECT_EQ(line.Exchange("tt7$QRunBzvaEnd"), "T");
    EXPECT_FALSE(line.module.InTestMode());
    EXPECT_EQ(line.Exchange("tt7$QRunBzvaUp"), "t");
    EXPECT_TRUE(line.module.InTestMode());
    const std::string psii = line.Exchange("kkp");
    const auto* b = reinterpret_cast<const uint8_t*>(psii.data());
    EXPECT_EQ(kflwire::GetInt16(b), 293);
    EXPECT_FLOAT_EQ(kflwire::GetFloat(b + 16), -0.6f);
}

TEST(ModuleSimTest, ScriptedFaults) {
    const struct {
        ReplyFault fault;
        char command;
        std::string reply;
    } cases[] = {
        {ReplyFault::Silent, 'b', ""},
        {ReplyFault::Short, 'b', Value(3100).substr(0, 2)},
        {ReplyFault::WrongCheck, 'b',
         Value(3100).substr(0, 2) + static_cast<char>(Value(3100)[2] + 1)},
        {ReplyFault::WrongCheck, 'i', "i"},  // no check byte to spoil
        {ReplyFault::Silent, 0, ""},
    };
    for (const auto& c : cases) {
        Line line;
        line.Wake();
        // Set after Wake, because a fault for every command, as in the last case, would also
        // swallow the wake-up answer.
        line.module.SetFault(c.fault, c.command);
        const std::string command(2, c.command == 0 ? 'b' : c.command);
        EXPECT_EQ(line.Exchange(command), c.reply) << c.command;
    }
    Line garbage;
    garbage.Wake();
    garbage.module.SetFault(ReplyFault::Garbage, 'i');
    const std::string noise = garbage.Exchange("ii");
    ASSERT_EQ(noise.size(), 1u);
    EXPECT_NE(noise, "i");
}

TEST(ModuleSimTest, FloodsWhileAsleepAndCanBeUnplugged) {
    ModuleConfig config;
    config.drainFlood = true;
    Line line(config);
    line.After(0);
    EXPECT_GE(line.After(300).size(), 511u);
    // This only arms the unplugging: the cable stays in through the wake-up, until 's' arrives and
    // goes unanswered. Wake expects exactly "i", so the flood must stop as soon as the module
    // wakes.
    line.module.UnplugOn('s');
    line.Wake();
    EXPECT_TRUE(line.After(300).empty());
    EXPECT_FALSE(line.module.IsUnplugged());
    EXPECT_EQ(line.Exchange("ss"), "");
    EXPECT_TRUE(line.module.IsUnplugged());
}

TEST(ModuleSimTest, AWrongGainEchoAndAForeignIdentification) {
    ModuleConfig config;
    config.wrongGainEcho = true;
    config.major = '2';
    Line line(config);
    line.Wake();
    EXPECT_EQ(line.Exchange("gg\x32"), "\x33");
    // The line break takes two bytes and the name with "Ver. " fifteen, so the major digit is at
    // index 17.
    EXPECT_EQ(line.Exchange("ss").substr(17, 5), "2.05a");
}

}  // namespace

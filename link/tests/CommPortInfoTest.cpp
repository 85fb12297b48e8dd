#include "link/CommPortInfo.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "link/CLineReader.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/PumpUntil.h"
#include "tools/analyser-sim/CAnalyserSim.h"

namespace {

using namespace std::chrono_literals;

constexpr int kComPort = 9;

// A main window in miniature: the port record, and on each data message
// either the real line reader (framed lines collected) or, held, a record of
// the chunk that keeps the reader waiting until the test releases it.
class PortWindow : public platform::MessageTarget, public ILineReaderHost {
public:
    PortWindow() : loop(clock) { port.SetDefaults(); }
    ~PortWindow() override { port.Close(); }

    int Open(const std::string& device) {
        ::setenv(("ORVANE_COM" + std::to_string(kComPort)).c_str(), device.c_str(), 1);
        port.comPort = kComPort;
        return port.Open(loop, *this);
    }

    intptr_t OnMessage(uint32_t msg, uintptr_t wParam, intptr_t) override {
        EXPECT_EQ(msg, CommPortInfo::kDataMessage);
        if (wParam == CommPortInfo::kLinkLost) {
            ++linkLost;
            return 1;
        }
        if (hold) {
            const int n = port.TakeChunk();
            if (n >= 0) {
                chunks.emplace_back(port.receiveBuffer, static_cast<size_t>(n));
            }
            return 1;
        }
        return CLineReader(pendingText, lineCount, *this).OnSerialData(port, wParam);
    }

    // Handles posted messages until pred holds or the time is up.
    template <class Pred>
    bool PumpUntil(Pred pred, int64_t timeoutMs = platform::kRealTimeBoundMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!pred()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            loop.WaitForPosted(left.count());
        }
        return true;
    }

    bool IsPortOpen() const override { return port.IsOpen(); }
    void ReleaseReader() override { port.ReleaseReader(); }
    bool HandshakeComplete() const override { return true; }
    // Keeps what has the form of an analyser line; the rest the dispatcher
    // refuses.
    int DispatchLine(std::string_view line) override {
        if (line.size() != 79 || line[0] != ' ') {
            return 0;
        }
        lines.emplace_back(line);
        return 1;
    }
    bool NoDataWatchdogRunning() const override { return true; }
    void StartNoDataWatchdog() override {}
    void StopNoDataWatchdog() override {}
    bool PcBatteryKnown() const override { return false; }
    unsigned PressInterval() const override { return 1; }
    void PressIdleKey() override {}
    void OnLinkLost() override { ++linkLost; }

    platform::SteadyClock clock;
    platform::EventLoop loop;
    CommPortInfo port;
    bool hold = false;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    std::string pendingText;
    unsigned lineCount = 0;
    int linkLost = 0;
};

AnalyserConfig Quiet() {
    AnalyserConfig config;
    config.sendMeasurements = false;
    return config;
}

std::string Frame(char letter, const std::string& body) {
    return sim::FrameLine(letter, body);
}

TEST(CommPortInfoTest, OpenReportsTheSystemsCodes) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    PortWindow first;
    PortWindow second;
    struct Case {
        const char* name;
        PortWindow& window;
        std::string device;
        int result;
    };
    const Case cases[] = {
        {"no such device", first, "/dev/orvane-no-such-port", 2},
        {"opened", first, analyser.DevicePath(), 1},
        {"already open", first, analyser.DevicePath(), 0},
        {"held by another", second, analyser.DevicePath(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.window.Open(c.device), c.result);
    }
    EXPECT_TRUE(first.port.IsOpen());
    EXPECT_FALSE(second.port.IsOpen());
    first.port.Close();
    EXPECT_EQ(second.Open(analyser.DevicePath()), 1);
}

TEST(CommPortInfoTest, DevicePathComesFromTheEnvironmentOrTheComNumber) {
    ::unsetenv("ORVANE_COM3");
    EXPECT_EQ(platform::SerialPort::DevicePath(3), "/dev/ttyS2");
    ::setenv("ORVANE_COM3", "/dev/ttyUSB0", 1);
    EXPECT_EQ(platform::SerialPort::DevicePath(3), "/dev/ttyUSB0");
    ::unsetenv("ORVANE_COM3");
}

TEST(CommPortInfoTest, BurstArrivesInChunksOfEightyEachAfterTheRelease) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    PortWindow window;
    window.hold = true;
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    std::string burst;
    for (int i = 0; i < 200; ++i) {
        burst += static_cast<char>('0' + i % 10);
    }
    analyser.SendRaw(burst);

    for (size_t expected : {80u, 80u, 40u}) {
        ASSERT_TRUE(window.PumpUntil([&] { return !window.chunks.empty(); }));
        ASSERT_EQ(window.chunks.size(), 1u);
        EXPECT_EQ(window.chunks[0].size(), expected);
        // Nothing more comes while the chunk is not released.
        EXPECT_FALSE(window.loop.WaitForPosted(100));
        burst.erase(0, std::min(burst.size(), window.chunks[0].size()));
        window.chunks.clear();
        window.port.ReleaseReader();
    }
    EXPECT_TRUE(burst.empty());
}

// What has reached the port never reads as less while the reader takes it
// off the line: a command sent then would count the lines before it as sent
// after it, and the program would ask the analyser again.
TEST(CommPortInfoTest, BytesArrivedNeverFallsWhileTheReaderReads) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    PortWindow window;
    window.hold = true;
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    constexpr uint64_t kBurst = 40 * 80;  // well within the line's buffer
    uint64_t total = 0;
    uint64_t looks = 0;
    std::vector<uint64_t> less;
    for (int round = 0; round < 250 && less.empty(); ++round) {
        analyser.SendRaw(std::string(kBurst, 'x'));
        total += kBurst;
        // The burst reaches the port while the reader holds its first chunk:
        // no message says so.
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(platform::kRealTimeBoundMs);
        while (window.port.BytesArrived() < total && std::chrono::steady_clock::now() < end) {
            window.loop.WaitForPosted(1);
        }
        ASSERT_GE(window.port.BytesArrived(), total);
        // Each chunk taken lets the reader read the next while this looks.
        while (window.port.BytesTaken() < total) {
            if (!window.chunks.empty()) {
                window.chunks.clear();
                window.port.ReleaseReader();
            }
            for (int i = 0; i < 20; ++i, ++looks) {
                if (const uint64_t arrived = window.port.BytesArrived(); arrived != total) {
                    less.push_back(arrived);
                }
            }
            ASSERT_TRUE(window.PumpUntil([&] { return !window.chunks.empty(); }));
        }
        window.chunks.clear();
        window.port.ReleaseReader();
    }
    EXPECT_TRUE(less.empty()) << less.size() << " of " << looks << " looks counted less than "
                              << total << ", first " << less.front();
}

TEST(CommPortInfoTest, SendWritesExactlyTheText) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    PortWindow window;
    EXPECT_EQ(window.port.Send("Q"), 0);  // not open
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    EXPECT_EQ(window.port.Send(""), 0);
    EXPECT_EQ(window.port.Send("Q"), 1);
    EXPECT_EQ(window.port.Send("4,2.50,300,380,10,25,1500,1,0\r"), 1);
    const std::string tooLong(300, '7');
    EXPECT_EQ(window.port.Send(tooLong), 1);
    const std::string expected = "Q4,2.50,300,380,10,25,1500,1,0\r" + std::string(259, '7');
    ASSERT_TRUE(analyser.WaitForReceived(expected, platform::kRealTimeBoundMs));
    EXPECT_EQ(analyser.Received(), expected);
    window.port.Close();
    EXPECT_EQ(window.port.Send("Q"), 0);
}

TEST(CommPortInfoTest, ClosingWhileTheReaderWaitsForItsReleaseEndsIt) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    PortWindow window;
    window.hold = true;
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    analyser.SendLine('W', ",235");
    ASSERT_TRUE(window.PumpUntil([&] { return !window.chunks.empty(); }));
    const auto start = std::chrono::steady_clock::now();
    window.port.Close();  // joins the reader, which waits for its release
    // Unreleased, the reader would wait for ever: any bound a loaded machine
    // keeps tells the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(platform::kRealTimeBoundMs));
    EXPECT_FALSE(window.port.IsOpen());
}

TEST(CommPortInfoTest, ClosingWhileSendWaitsReturnsZeroPromptly) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    analyser.SetReading(false);
    PortWindow window;
    window.port.writeTimeoutMs = 60000;  // only the close may end the wait
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    std::atomic<int> sent{0};
    auto sender = std::async(std::launch::async, [&] {
        const std::string command(259, '5');
        for (int i = 0; i < 100000; ++i) {
            if (window.port.Send(command) == 0) {
                return 0;
            }
            ++sent;
        }
        return 1;
    });
    // Wait until the line has backed up and Send is stuck.
    int last = -1;
    while (sent.load() != last) {
        last = sent.load();
        std::this_thread::sleep_for(200ms);
    }
    const auto start = std::chrono::steady_clock::now();
    window.port.Close();
    ASSERT_EQ(sender.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(sender.get(), 0);
    // Well inside the write's own time-out: the close ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

TEST(CommPortInfoTest, AWriteThatCannotCompleteIsALostLink) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    analyser.SetReading(false);
    PortWindow window;
    window.port.writeTimeoutMs = 100;
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    const std::string command(259, '5');
    int result = 1;
    for (int i = 0; i < 100000 && result == 1; ++i) {
        result = window.port.Send(command);
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(window.port.IsOpen());
    ASSERT_TRUE(window.PumpUntil([&] { return window.linkLost > 0; }));
    EXPECT_EQ(window.linkLost, 1);
}

TEST(CommPortInfoTest, APulledCableIsReportedAtOnce) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    PortWindow window;
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    analyser.Disconnect();
    ASSERT_TRUE(window.PumpUntil([&] { return window.linkLost > 0; }));
    EXPECT_EQ(window.linkLost, 1);
    window.port.Close();
}

TEST(CommPortInfoTest, FramesTheAnalysersLinesEndToEnd) {
    AnalyserConfig config = Quiet();
    config.brokenFirstLine = true;
    config.chunkSizes = {50};  // every line arrives as 50 + 30
    CAnalyserSim analyser(config);
    ASSERT_TRUE(analyser.Start());
    PortWindow window;
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    sim::Measurement m;
    analyser.SendLine('M', sim::MeasurementBody(m));
    ASSERT_TRUE(window.PumpUntil([&] { return window.lines.size() >= 1; }));
    // A bad byte replaces all that is pending, so it waits for the M line.
    analyser.SendLine('W', ",2x5");
    analyser.SendLine('Z', ",3");
    ASSERT_TRUE(window.PumpUntil([&] { return window.lines.size() >= 3; }));
    const std::vector<std::string> expected = {
        Frame('M', sim::MeasurementBody(m)).substr(0, 79),
        " E,+60" + std::string(73, ' '),
        Frame('Z', ",3").substr(0, 79),
    };
    EXPECT_EQ(window.lines, expected);
}

TEST(CommPortInfoTest, AnIdleOpenPortUsesNoMeasurableCpu) {
    CAnalyserSim analyser(Quiet());
    ASSERT_TRUE(analyser.Start());
    PortWindow window;
    ASSERT_EQ(window.Open(analyser.DevicePath()), 1);
    auto cpuMs = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    };
    const double before = cpuMs();
    window.loop.WaitForPosted(2000);
    const double used = cpuMs() - before;
    // The simulator's own thread is in this figure too; a spinning reader
    // would take the whole 2,000 ms.
    EXPECT_LT(used, 100.0) << used << " ms of CPU in 2 s";
}

}  // namespace

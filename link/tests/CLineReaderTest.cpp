/*
 * Feeds chunks of bytes to CLineReader and checks which lines it dispatches, what text it leaves
 * pending and what it asks of its host. The fake host answers from plain fields and counts or
 * collects the calls the tests look at, so a test sets those fields before it feeds. The fixture
 * owns the pending text and the line count the reader works on, which lets a test read or reset
 * them between feeds. Time moves through AdvanceBy on the host's loop, so the five-second no-data
 * limit is tested without sleeping.
 */
#include "link/CLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"

namespace {

// Pads with blanks to 79 characters and adds the carriage return, which gives 80 bytes. resize
// also cuts, so a body of more than 77 characters would lose its end. Lines are dispatched without
// the return, hence the substr(0, 79) in the expectations.
std::string Line(char letter, const std::string& body) {
    std::string line = std::string(" ") + letter + body;
    line.resize(79, ' ');
    return line + "\r";
}

// The dialog's side of the line reader, with the no-data watchdog as a real
// timer on a manual clock.
class FakeHost : public ILineReaderHost {
public:
    // Members are built in the order of their declaration, so clock must stay declared before
    // loop, which is constructed from it.
    FakeHost() : loop(clock) {}

    bool IsPortOpen() const override { return portOpen; }
    void ReleaseReader() override { ++releases; }
    bool HandshakeComplete() const override { return handshakeComplete; }
    int DispatchLine(std::string_view line) override {
        lines.emplace_back(line);
        // Closes the port from inside the dispatch, while the reader may still have more lines of
        // the same chunk to frame.
        if (closeOnDispatch) {
            portOpen = false;
        }
        return 1;
    }
    bool NoDataWatchdogRunning() const override { return loop.HasTimer(this, 101); }
    void StartNoDataWatchdog() override {
        // The callback kills its own timer, so one start expires at most once and
        // NoDataWatchdogRunning answers false afterwards.
        loop.SetTimer(this, 101, 5000, [this] {
            loop.KillTimer(this, 101);
            ++noDataExpired;
        });
    }
    void StopNoDataWatchdog() override { loop.KillTimer(this, 101); }
    bool PcBatteryKnown() const override { return batteryKnown; }
    unsigned PressInterval() const override { return pressInterval; }
    void PressIdleKey() override { ++keyPresses; }
    void OnLinkLost() override { ++linkLost; }

    platform::ManualClock clock;
    platform::EventLoop loop;
    bool portOpen = true;
    bool handshakeComplete = true;
    bool closeOnDispatch = false;
    bool batteryKnown = false;
    unsigned pressInterval = 1;
    std::vector<std::string> lines;
    int releases = 0;
    int keyPresses = 0;
    int noDataExpired = 0;
    int linkLost = 0;
};

class CLineReaderTest : public ::testing::Test {
protected:
    void Feed(const std::string& bytes) { reader.OnChunk(bytes.data(), bytes.size()); }

    FakeHost host;
    std::string pendingText;
    unsigned lineCount = 0;
    // Declared last because it is constructed from the three members above.
    CLineReader reader{pendingText, lineCount, host};
};

TEST_F(CLineReaderTest, FramesLinesAcrossChunks) {
    const std::string m =
        Line('M', "1506103000010380501012312001250012524525030000150250125110530280101300112512");
    const std::string w = Line('W', ",235");
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;  // dispatched, without the CR
        std::string pending;             // left over
    };
    const Case cases[] = {
        {"split 50 + 30", {m.substr(0, 50), m.substr(50)}, {m.substr(0, 79)}, ""},
        {"two lines, three chunks",
         {m.substr(0, 70), m.substr(70) + w.substr(0, 20), w.substr(20)},
         {m.substr(0, 79), w.substr(0, 79)},
         ""},
        // The tail of a line whose start was lost is dropped unseen.
        {"broken first line", {m.substr(40) + w}, {w.substr(0, 79)}, ""},
        {"noise before the first space", {"12AB" + w}, {w.substr(0, 79)}, ""},
        {"no space at all", {"ABC123"}, {}, ""},
        {"line without its end waits", {w + m.substr(0, 30)}, {w.substr(0, 79)}, m.substr(0, 30)},
        // A short line that comes first counts as broken; later ones are
        // framed and left to the dispatcher to refuse.
        {"short line after a good one", {w + " W,1\r"}, {w.substr(0, 79), " W,1"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        host.releases = 0;
        // The cases share one reader, so text left by one would run into the next: "line without
        // its end waits" leaves 30 characters behind.
        pendingText.clear();
        for (const std::string& chunk : c.chunks) {
            Feed(chunk);
        }
        EXPECT_EQ(host.lines, c.lines);
        EXPECT_EQ(pendingText, c.pending);
        // The release goes with the chunk, not with the line: three chunks holding two lines give
        // three releases, and a chunk without any line still gives one.
        EXPECT_EQ(host.releases, static_cast<int>(c.chunks.size()));
    }
}

TEST_F(CLineReaderTest, FiltersCharactersOutsideTheLineSet) {
    struct Case {
        const char* name;
        bool handshakeComplete;
        std::string chunk;
        std::vector<std::string> lines;
    };
    // In the connected ",2x5" case the x turns the pending " W,2" into this line, which is
    // dispatched at once. The rest, "5" and 73 blanks up to the carriage return, then comes as a
    // line of 74 characters.
    const std::string badLine = " E,+60" + std::string(73, ' ');
    const Case cases[] = {
        {"during the handshake a bad byte reads as 0",
         false,
         Line('W', ",2x5"),
         {Line('W', ",205").substr(0, 79)}},
        // What follows the bad byte is framed too, and refused by the
        // dispatcher for its length.
        {"connected, the pending text becomes error 60",
         true,
         Line('W', ",2x5"),
         {badLine, "5" + std::string(73, ' ')}},
        {"connected, bytes after the bad one follow the error line",
         true,
         "\x80" + Line('Z', ",3"),
         {badLine, Line('Z', ",3").substr(0, 79)}},
        {"line feed and the five signs pass",
         true,
         Line('M', "*+,-.\n"),
         {Line('M', "*+,-.\n").substr(0, 79)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        pendingText.clear();
        host.handshakeComplete = c.handshakeComplete;
        Feed(c.chunk);
        EXPECT_EQ(host.lines, c.lines);
    }
    // The 79 characters of badLine and the carriage return that lets the reader frame it like a
    // received line.
    EXPECT_EQ(CLineReader::BadCharacterLine().size(), 80u);
}

TEST_F(CLineReaderTest, EmptiesPendingTextAtThreeThousandCharacters) {
    const std::string chunk = " " + std::string(79, '1');
    for (int i = 0; i < 37; ++i) {
        Feed(chunk);
    }
    // 37 chunks of 80 make 2,960 characters, still under the limit, so nothing has been dropped
    // yet.
    EXPECT_EQ(pendingText.size(), 37u * 80u);
    Feed(chunk);  // 3,040 characters without a carriage return
    EXPECT_TRUE(pendingText.empty());
    EXPECT_TRUE(host.lines.empty());
    // The overflow costs only the text that was pending: the next full line is framed as usual.
    Feed(Line('W', ",1"));
    EXPECT_EQ(host.lines.size(), 1u);
}

TEST_F(CLineReaderTest, ClosingDuringDispatchLeavesTheReaderUnreleased) {
    host.closeOnDispatch = true;
    // Both lines come in one chunk, so the second is already in the reader's hands when the first
    // dispatch closes the port. It must not be dispatched, and neither the release nor the
    // watchdog start may follow.
    Feed(Line('F', "") + Line('W', ",1"));
    EXPECT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.releases, 0);
    EXPECT_FALSE(host.NoDataWatchdogRunning());

    // The other order: the port is closed before the chunk arrives, and not even its first line is
    // dispatched.
    host.portOpen = false;
    host.lines.clear();
    Feed(Line('W', ",1"));
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(CLineReaderTest, PressesTheIdleKeyAfterPressIntervalLines) {
    host.batteryKnown = true;
    host.pressInterval = 40;
    const std::string w = Line('W', ",1");
    for (int i = 0; i < 40; ++i) {
        Feed(w);
    }
    EXPECT_EQ(host.keyPresses, 0);
    // The press needs the count to go past the interval, not just reach it, and it sets the count
    // back to 0.
    Feed(w);  // the 41st line
    EXPECT_EQ(host.keyPresses, 1);
    EXPECT_EQ(lineCount, 0u);
    // Counted from 0, the next 100 lines would bring two more presses, at the 41st and the 82nd,
    // if the battery state were still known.
    host.batteryKnown = false;
    for (int i = 0; i < 100; ++i) {
        Feed(w);
    }
    EXPECT_EQ(host.keyPresses, 1);
}

TEST_F(CLineReaderTest, NoDataWatchdogIsRearmedByCompleteLinesOnly) {
    const std::string w = Line('W', ",1");
    Feed(w);
    ASSERT_TRUE(host.NoDataWatchdogRunning());
    host.loop.AdvanceBy(4000);
    Feed(w);  // a complete line first: the watchdog starts again from 5 s
    host.loop.AdvanceBy(4000);
    EXPECT_EQ(host.noDataExpired, 0);

    // A stream of broken lines keeps the watchdog running down.
    for (int i = 0; i < 4; ++i) {
        // The last good line came at 4,000 ms, so the watchdog is due at 9,000. These feeds start
        // at 8,000 and end at 9,200; had any of them rearmed it, it would not have expired by
        // then.
        Feed(" W,1\r");
        host.loop.AdvanceBy(300);
    }
    EXPECT_EQ(host.noDataExpired, 1);
}

}  // namespace

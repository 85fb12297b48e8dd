// The lines of a run of records found in its bytes: every CR and every line's
// TABs found 64 bytes at a time as a byte-by-byte search finds them, a run
// ended where a line is no record of it, the year followed through the
// months, and the stretches a load found taken whole or not at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CDataLine.h"
#include "analysis/model/CRunMarks.h"
#include "analysis/model/RunScan.h"

namespace {

constexpr int kData = 8000;
constexpr int kDump = 9000;

// Lines of every length from 0 to 150 bytes (digits, with a TAB every few
// bytes), each with its CR LF, so that line ends fall on every byte of a
// 64-byte block, several in one block or none.
std::string LinesOfEveryLength() {
    std::string text;
    for (size_t length = 0; length <= 150; ++length) {
        for (size_t i = 0; i < length; ++i) {
            text += i % (1 + length % 7) == 0 ? '\t' : static_cast<char>('0' + i % 10);
        }
        text += "\r\n";
    }
    return text;
}

// The TABs of line as LineTabs gives them: their count, and bit i for byte
// i of the first 64.
struct Tabs {
    uint32_t count = 0;
    uint64_t head = 0;
};
Tabs TabsOf(std::string_view line) {
    Tabs tabs;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            ++tabs.count;
            if (i < 64) {
                tabs.head |= uint64_t{1} << i;
            }
        }
    }
    return tabs;
}

// Where the CRs of text[from, size) are, one by one.
std::vector<size_t> CrsOf(const std::string& text, size_t from, size_t size) {
    std::vector<size_t> crs;
    for (size_t i = from; i < size; ++i) {
        if (text[i] == '\r') {
            crs.push_back(i);
        }
    }
    return crs;
}

TEST(RunScan, CrFinderFindsEveryCrAndTheTabsOfEachLine) {
    const std::string all = LinesOfEveryLength();
    // Texts shorter than a block, a few blocks long and whole, each cut after
    // its last CR LF or inside its last line; scanned from each line start.
    for (const size_t lines : {1U, 3U, 20U, 151U}) {
        size_t whole = 0;
        for (size_t n = 0; n < lines; ++n) {
            whole = all.find("\r\n", whole) + 2;
        }
        for (const size_t size : {whole, whole - 1, whole + 5}) {
            const std::string text = all.substr(0, size);
            std::vector<size_t> starts = {0};
            for (size_t end = text.find("\r\n"); end != std::string::npos;
                 end = text.find("\r\n", end + 2)) {
                if (end + 2 < text.size()) {
                    starts.push_back(end + 2);
                }
            }
            for (const size_t from : starts) {
                SCOPED_TRACE(testing::Message() << "size " << size << ", from " << from);
                const std::vector<size_t> expected = CrsOf(text, from, text.size());
                CrFinder<false> crs(text.data(), text.size(), from);
                CrFinder<true> crsAndTabs(text.data(), text.size(), from);
                size_t lineStart = from;
                for (const size_t cr : expected) {
                    bytebits::LineTabs tabs;
                    ASSERT_EQ(crs.Next(lineStart), cr);
                    ASSERT_EQ(crsAndTabs.Next(lineStart, &tabs), cr);
                    const Tabs want =
                        TabsOf(std::string_view(text).substr(lineStart, cr - lineStart));
                    EXPECT_EQ(tabs.Count(), want.count) << "line at " << lineStart;
                    EXPECT_EQ(tabs.Head(), want.head) << "line at " << lineStart;
                    // Only a CR LF is asked past.
                    if (cr + 1 >= text.size()) {
                        lineStart = text.size();
                        break;
                    }
                    lineStart = cr + 2;
                }
                if (lineStart < text.size()) {
                    bytebits::LineTabs tabs;
                    EXPECT_EQ(crs.Next(lineStart), text.size());
                    EXPECT_EQ(crsAndTabs.Next(lineStart, &tabs), text.size());
                }
            }
        }
    }
}

// The month at a line's start, as one compare of four bytes, says what the
// plain reading says, for every month and for lines that only look alike.
TEST(RunScan, MonthStartSaysWhatSameMonthSays) {
    const char* const lines[] = {"1\t",   "1\t5", "01\t",  "1 \t", "10\t", "11\t4", "12\t",
                                 "13\t",  "2\t",  "9\t",   "10",   "12",   "1x",    "\t1\t",
                                 "121\t", "0\t",  "3.0\t", "12\r", ";1\t", "7\t\t"};
    for (int month = -1; month <= 13; ++month) {
        const MonthStart start(month);
        for (const char* line : lines) {
            SCOPED_TRACE(testing::Message() << "month " << month << ", line '" << line << "'");
            // As in a run: the line's CR LF after it.
            const std::string bytes = std::string(line) + "\r\n";
            EXPECT_EQ(start.Starts(bytes.data()), RunScan::SameMonth(line, 0, month));
        }
    }
}

TEST(RunScan, SameMonthReadsTheMonthFieldItIsGiven) {
    struct Case {
        const char* line;
        int slot;
        int month;
        bool same;
    };
    const Case cases[] = {
        {"3\t14\t9", 0, 3, true},   {"12\t14\t9", 0, 12, true}, {"12\t14\t9", 0, 1, false},
        {"1\t12\t9", 0, 12, false}, {"7\t12\t9", 1, 12, true},  {"7\t2\t9", 1, 2, true},
        {"7\t2\t9", 1, 12, false},  {"7\t02\t9", 1, 2, false},  {"7\t12", 1, 12, false},
        {"712\t3", 1, 12, false},   {"3\t14", 0, 0, false},     {"13\t1", 0, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "'" << c.line << "' slot " << c.slot << " month " << c.month);
        EXPECT_EQ(RunScan::SameMonth(c.line, c.slot, c.month), c.same);
    }
}

std::string Record(int month, const std::string& rest = "14\t9\t30\t5\t4\t365.20\t-12.40") {
    return std::to_string(month) + "\t" + rest + "\r\n";
}

// What a run's lines are, one line after another, by the rules the scan
// keeps without its shortcuts: a line ends in CR LF before limit, is neither
// empty nor keyed, the stop test lets it, and its month is a number (one
// lower than the last starts the next year).
RunScan ScanLineByLine(const std::string& data, size_t limit, int fileType, int year, int month,
                       const std::function<bool(std::string_view)>& stop = nullptr) {
    RunScan scan;
    scan.year = year;
    scan.lastMonth = month;
    while (scan.at < limit) {
        const size_t cr = data.find('\r', scan.at);
        if (cr == std::string::npos || cr + 1 >= limit || data[cr + 1] != '\n') {
            break;
        }
        const std::string_view line = std::string_view(data).substr(scan.at, cr - scan.at);
        if (line.empty() || line[0] == ';' || (stop && stop(line))) {
            break;
        }
        int read = 0;
        const int date = CDataLine::PeekMonth(line, fileType, read);
        if (date < 0) {
            break;
        }
        if (date == 1) {
            scan.year += read < scan.lastMonth ? 1 : 0;
            scan.lastMonth = read;
        }
        scan.lastStart = scan.at;
        scan.at = cr + 2;
        ++scan.lines;
    }
    return scan;
}

void ExpectSame(const RunScan& got, const RunScan& want) {
    EXPECT_EQ(got.at, want.at);
    EXPECT_EQ(got.lastStart, want.lastStart);
    EXPECT_EQ(got.lines, want.lines);
    EXPECT_EQ(got.year, want.year);
    EXPECT_EQ(got.lastMonth, want.lastMonth);
}

RunScan Scan(const std::string& data, size_t limit, int fileType, int year, int month,
             const RunScan::Stop* stop = nullptr) {
    RunScan scan;
    scan.year = year;
    scan.lastMonth = month;
    scan.Lines(data.data(), limit, fileType, stop);
    return scan;
}

// Where a run ends and the year it leaves, with and without a stop test,
// for the data file's month in the first field and the dump's in the second.
TEST(RunScan, ARunEndsAtTheFirstLineThatIsNoRecordOfIt) {
    const std::string three = Record(11) + Record(11) + Record(12);
    struct Case {
        const char* what;
        std::string data;
        int fileType;
        int month;
        // Lines of the run, and the year state after them (from 2003).
        uint32_t lines;
        int year;
        int lastMonth;
        // Bytes the scan may look at; 0: all.
        size_t limit = 0;
    };
    const Case cases[] = {
        {"a keyed line", three + ";Comment=x\r\n" + Record(12), kData, 11, 3, 2003, 12},
        {"an empty line", three + "\r\n" + Record(12), kData, 11, 3, 2003, 12},
        {"a last line without its CR LF", three + "12\t1\t9", kData, 11, 3, 2003, 12},
        {"a CR without its LF", Record(11) + "11\t1\r9\t4\r\n" + Record(11), kData, 11, 1, 2003,
         11},
        {"a month that is no number", three + "3.0\t14\t9\r\n" + Record(12), kData, 11, 3, 2003,
         12},
        {"a first field of more than 7 digits", three + "00000001\t1\r\n", kData, 11, 3, 2003, 12},
        {"the end of what it may look at", three + Record(12), kData, 11, 3, 2003, 12,
         three.size() + 4},
        {"a CR at the last byte it may look at", three + Record(12), kData, 11, 3, 2003, 12,
         three.size() + Record(12).size() - 1},
        {"New Year twice", Record(12) + Record(1) + Record(3) + Record(2) + Record(2), kData, 12, 5,
         2005, 2},
        {"a month that is no month leaves the year", Record(5) + Record(13) + Record(0) + Record(4),
         kData, 5, 4, 2004, 4},
        {"the year from the month a run starts after", Record(1) + Record(1), kData, 12, 2, 2004,
         1},
        {"a month written with a leading zero is the same month",
         Record(11) + "011\t14\t9\r\n" + Record(11), kData, 11, 3, 2003, 11},
        {"a dump's month with a leading zero", "1\t12\t1\r\n2\t012\t1\r\n", kDump, 12, 2, 2003, 12},
        {"a dump's month is its second field",
         "1\t12\t31\t9\r\n2\t12\t31\t9\r\n3\t1\t1\t9\r\n4\t14\t1\t9\r\n5\tx\r\n", kDump, 12, 4,
         2004, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t limit = c.limit == 0 ? c.data.size() : c.limit;
        const RunScan want = ScanLineByLine(c.data, limit, c.fileType, 2003, c.month);
        ASSERT_EQ(want.lines, c.lines);
        ASSERT_EQ(want.year, c.year);
        ASSERT_EQ(want.lastMonth, c.lastMonth);
        ExpectSame(Scan(c.data, limit, c.fileType, 2003, c.month), want);
        const RunScan::Stop never = [](std::string_view, const bytebits::LineTabs&) {
            return false;
        };
        ExpectSame(Scan(c.data, limit, c.fileType, 2003, c.month, &never), want);
    }
}

// Records of every length from 20 to 220 bytes, the month changing every
// 37 and falling back at New Year: the scan with its shortcuts, from any
// record on and with any end, finds what reading line by line finds.
TEST(RunScan, LongRunsAreFoundAsLineByLine) {
    std::string data;
    for (int n = 0; n < 400; ++n) {
        const int month = 1 + (n / 37 + 10) % 12;
        data += Record(
            month, "1\t9\t" + std::string(static_cast<size_t>(n % 201), '7') + "\t365\t-12\t1200");
    }
    for (const size_t from : {size_t{0}, data.find("\r\n", 3000) + 2}) {
        const std::string tail = data.substr(from);
        for (const size_t limit : {tail.size(), tail.size() - 1, size_t{20011}, size_t{300}}) {
            SCOPED_TRACE(testing::Message() << "from " << from << ", limit " << limit);
            const RunScan want = ScanLineByLine(tail, limit, kData, 2010, 11);
            EXPECT_GT(want.lines, 0U);
            ExpectSame(Scan(tail, limit, kData, 2010, 11), want);
        }
    }
}

// A stop test sees each line with its TABs and ends the run before the line
// it refuses.
TEST(RunScan, AStopTestEndsTheRunBeforeTheLineItRefuses) {
    std::string data;
    for (int n = 0; n < 30; ++n) {
        data += Record(6, std::string(static_cast<size_t>(n * 7), 'x') + (n == 17 ? "\tSTOP" : "") +
                              "\t9\t\t4");
    }
    std::vector<std::string> seen;
    const RunScan::Stop stop = [&](std::string_view line, const bytebits::LineTabs& tabs) {
        const Tabs want = TabsOf(line);
        EXPECT_EQ(tabs.Count(), want.count) << line;
        EXPECT_EQ(tabs.Head(), want.head) << line;
        seen.emplace_back(line);
        return line.find("STOP") != std::string_view::npos;
    };
    const RunScan got = Scan(data, data.size(), kData, 2003, 6, &stop);
    ExpectSame(got, ScanLineByLine(data, data.size(), kData, 2003, 6, [](std::string_view line) {
                   return line.find("STOP") != std::string_view::npos;
               }));
    EXPECT_EQ(got.lines, 17U);
    ASSERT_EQ(seen.size(), 18U);
    EXPECT_NE(seen.back().find("STOP"), std::string::npos);
}

// Stretches a load found in the file, kept for a walk of the same file.
class MarkedRuns : public testing::Test {
protected:
    // Where data starts in the file.
    static constexpr int64_t kStart = 1000;

    void SetUp() override {
        // Three stretches of 4, 2 and 3 records, the second across New Year.
        const std::vector<std::vector<int>> stretches = {{11, 11, 11, 12}, {12, 1}, {1, 1, 2}};
        marks.StartRecording();
        int month = 11;
        int year = 2003;
        for (const std::vector<int>& months : stretches) {
            CRunMarks::Mark mark;
            mark.start = kStart + static_cast<int64_t>(data.size());
            mark.yearIn = year;
            mark.monthIn = month;
            for (const int m : months) {
                mark.lastStart =
                    static_cast<uint32_t>(kStart + static_cast<int64_t>(data.size()) - mark.start);
                data += Record(m);
                year += m < month ? 1 : 0;
                month = m;
                ++mark.lines;
            }
            mark.bytes =
                static_cast<uint32_t>(kStart + static_cast<int64_t>(data.size()) - mark.start);
            mark.yearOut = year;
            mark.monthOut = month;
            mark.facts.runRecords = months.size() != 2;
            marks.Add(mark);
            ends.push_back(data.size());
        }
        data += ";Comment=after\r\n";
        marks.Seal(file);
        marks.StartWalk(file);
    }

    RunScan Take(size_t& limit, const RunScan::Marked* marked = nullptr, int month = 11) {
        RunScan scan;
        scan.year = 2003;
        scan.lastMonth = month;
        scan.TakeMarkedRuns(marks, kStart, data.data(), limit, marked);
        return scan;
    }

    const platform::File::Identity file{1, 2, 5000, 3, 4};
    CRunMarks marks;
    std::string data;
    std::vector<size_t> ends;
};

TEST_F(MarkedRuns, StretchesAreTakenWholeAsFarAsTheyFit) {
    size_t limit = data.size();
    const RunScan all = Take(limit);
    EXPECT_EQ(all.lines, 9U);
    EXPECT_EQ(all.at, ends[2]);
    EXPECT_EQ(all.lastStart, ends[2] - Record(2).size());
    EXPECT_EQ(all.year, 2004);
    EXPECT_EQ(all.lastMonth, 2);
    EXPECT_EQ(limit, data.size());
    EXPECT_EQ(marks.Taken(), 3U);

    // A stretch that ends past the limit is left.
    marks.StartWalk(file);
    limit = ends[1] + 3;
    const RunScan two = Take(limit);
    EXPECT_EQ(two.lines, 6U);
    EXPECT_EQ(two.at, ends[1]);
    EXPECT_EQ(two.year, 2004);
    EXPECT_EQ(two.lastMonth, 1);
    EXPECT_EQ(marks.Taken(), 5U);
}

TEST_F(MarkedRuns, AStretchNotTakenCutsTheLinesReadOneByOneAtItsEdge) {
    // The walk's test refuses the second stretch: the first is taken, and
    // nothing after it.
    const RunScan::Marked allRuns = [](const CRunMarks::Facts& facts) { return facts.runRecords; };
    size_t limit = data.size();
    const RunScan first = Take(limit, &allRuns);
    EXPECT_EQ(first.lines, 4U);
    EXPECT_EQ(first.at, ends[0]);
    EXPECT_EQ(limit, data.size());

    // Nothing taken: the lines read one by one end where the stretch they
    // are in ends, so that the one after it is taken whole.
    const RunScan::Marked none = [](const CRunMarks::Facts&) { return false; };
    limit = data.size();
    EXPECT_EQ(Take(limit, &none).lines, 0U);
    EXPECT_EQ(limit, ends[0]);

    // Another year state than the load's at the stretch: not taken either.
    limit = data.size();
    EXPECT_EQ(Take(limit, nullptr, 10).lines, 0U);
    EXPECT_EQ(limit, ends[0]);
    EXPECT_EQ(marks.Count(), 3U);
}

TEST_F(MarkedRuns, BytesThatAreNotTheStretchsLinesDropEveryStretch) {
    // The file changed in place: where the first stretch ended there is no
    // line end now.
    data[ends[0] - 2] = '5';
    size_t limit = data.size();
    const RunScan scan = Take(limit);
    EXPECT_EQ(scan.lines, 0U);
    EXPECT_EQ(marks.Count(), 0U);
    EXPECT_EQ(limit, data.size());
}

}  // namespace

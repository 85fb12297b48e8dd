#include "analysis/dialogs/CExportRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/dialogs/tests/InformationFixture.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"

namespace {

using infotest::operator+;

using namespace exportflags;

// The export of a file with the given choices, as the bytes written.
struct Exported {
    int result = 0;
    int written = 0;
    int total = 0;
    int error = 0;
    int errorLineType = 0;
    std::string text;
    // The messages shown.
    std::vector<std::string> messages;

    bool operator==(const Exported&) const = default;
};

void PrintTo(const Exported& e, std::ostream* os) {
    *os << "result " << e.result << ", " << e.written << " of " << e.total << " written, error "
        << e.error << " at line type " << e.errorLineType << ", messages:";
    for (const std::string& message : e.messages) {
        *os << " [" << message << "]";
    }
    *os << "\n" << e.text;
}

// How the run spreads its rows: threads that make them, records a batch,
// and bytes of records taken from the reader at once (0: one by one).
struct Spread {
    unsigned workers = 0;
    size_t batch = 2048;
    size_t runBytes = 256 * 1024;
};

std::string Describe(const Spread& spread) {
    return std::to_string(spread.workers) + " workers, batches of " + std::to_string(spread.batch) +
           ", runs of " + std::to_string(spread.runBytes) + " bytes";
}

// Line by line on the walk's thread, then spread out in many ways.
const Spread kOneByOne{0, 100000, 0};
const Spread kSpreads[] = {{0, 3, 256 * 1024},    {0, 100000, 150}, {3, 1, 1}, {3, 4, 300},
                           {3, 2048, 256 * 1024}, {7, 16, 4096},    {2, 5, 0}};

// afterLoad: changes the file between the load and the export.
Exported Export(const std::string& path, const ExportChoices& choices, Spread spread = {},
                const std::function<void()>& afterLoad = {}) {
    platform::ScriptedHost host;
    CRecordFileReader reader(host);
    Exported e;
    EXPECT_EQ(reader.Open(path, choices.fileType), 1) << path;
    EXPECT_EQ(reader.Load(nullptr, 0), 1) << path << " status " << reader.GetStatusCode();
    if (afterLoad) {
        afterLoad();
        host.ExpectMessageBox("Errors encountered processing", 0,
                              platform::ScriptedHost::Match::Contains);
    }
    testfiles::ScratchFolder folder;
    const std::string out = folder.File("out.tab");
    {
        CExportOutputFile output(out);
        EXPECT_EQ(output.Create(), 1);
        CExportRun run(reader, output.Writer(), choices);
        run.SetWorkers(spread.workers);
        run.SetBatchRecords(spread.batch);
        run.SetRunBytes(spread.runBytes);
        e.result = run.Run();
        e.written = run.GetRecordsWritten();
        e.total = run.GetTotalRecords();
        e.error = run.GetErrorCode();
        e.errorLineType = run.GetErrorLineType();
        EXPECT_EQ(output.Finish(), 1);
    }
    for (const platform::ScriptedHost::Shown& shown : host.Log()) {
        e.messages.push_back(shown.text);
    }
    e.text = testfiles::ReadBytes(out);
    return e;
}

std::string Golden(const std::string& name) {
    return std::string(ORVANE_FIXTURES) + "/export/" + name;
}

// Compares with the golden file; ORVANE_UPDATE_GOLDEN=1 rewrites it.
void ExpectGolden(const std::string& name, const std::string& text) {
    if (std::getenv("ORVANE_UPDATE_GOLDEN") != nullptr) {
        testfiles::WriteBytes(Golden(name), text);
    }
    EXPECT_TRUE(testfiles::SameBytes(testfiles::ReadBytes(Golden(name)), text)) << name;
}

struct GoldenCase {
    std::string fixture;
    int fileType;
    int32_t fields;
    int32_t info;
    int date;
    int format;
    std::string golden;
};

TEST(ExportRun, GoldenFiles) {
    const GoldenCase cases[] = {
        {"every-line.dat", 8000, kAllFields, kDataOnly, kDateDmy, kTabDot, "all-dmy-data-only.tab"},
        {"every-line.dat", 8000, kAllFields, kDataOnly, kDateNone, kTabDot, "all-none.tab"},
        {"every-line.dat", 8000, kDateTime | kCa | kHa | kPn, kDataOnly, kDateMdy, kTabDot,
         "ca-ha-mdy.tab"},
        {"every-line.dat", 8000, kProbeType | kVpdRh, kDataOnly, kDateDmy, kTabDot, "vpd-rh.tab"},
        {"every-line.dat", 8000, kAllFields, kDataOnly, kDateDmy, kCsvDot, "csv-dot.csv"},
        {"every-line.dat", 8000, kAllFields, kDataOnly, kDateDmy, kTabComma, "tab-comma.tab"},
        {"every-line.dat", 8000, kCr | kCd,
         kSessionInfo | kSessionTime | kUserInfo | kUserName | kHeaderComment | kSystemInfo |
             kInstrument | kProbe,
         kDateDmy, kTabDot, "session-info.tab"},
        {"every-line.dat", 8000, kPn, kBodyInfo | kTreatments | kComments, kDateDmy, kTabDot,
         "prefix-treatments.tab"},
        {"every-line.dat", 8000, kPn, kBodyInfo | kTreatments | kGroupByTreatment, kDateDmy,
         kTabDot, "grouped.tab"},
        {"every-line.dat", 8000, kPn, kBodyInfo | kTreatments | kDropKflTraces, kDateDmy, kTabDot,
         "kfl-drop.tab"},
        {"dump.dmp", 9000, kAllFields, kSessionInfo | kSessionTime | kSystemInfo, kDateDmy, kTabDot,
         "dump.tab"},
        {"dump.dmp", 9000, kRecordNo | kPn, kDataOnly, kDateDmy, kTabDot, "dump-record.tab"},
        {"closed-system.csc", 11000, kAllFields, kDataOnly, kDateDmy, kTabDot, "closed-system.tab"},
        {"recalculated.dat", 10000, kAllFields, kDataOnly, kDateDmy, kTabDot, "recalculated.tab"},
        {"@batch-two-levels.dat", 8000, kDateTime | kPn,
         kBodyInfo | kTreatments | kGroupByTreatment, kDateMdy, kTabDot, "batch-grouped.tab"},
        {"@batch-two-levels.dat", 8000, kAllFields, kDataOnly, kDateMdy, kTabDot, "batch-mdy.tab"},
        {"@kfl-traces.dat", 8000, kDateTime | kProbeType | kPn | kVpdRh,
         kBodyInfo | kTreatments | kComments, kDateDmy, kTabDot, "kfl-traces.tab"},
        {"@kfl-traces.dat", 8000, kPn, kBodyInfo | kComments | kDropKflTraces, kDateDmy, kTabDot,
         "kfl-traces-drop.tab"},
        {"@kfl-traces.dat", 8000, kPn, kBodyInfo | kTreatments | kGroupByTreatment | kComments,
         kDateDmy, kTabDot, "kfl-traces-grouped.tab"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string path = c.fixture[0] == '@'
                                     ? std::string(ORVANE_FIXTURES) + "/" + c.fixture.substr(1)
                                     : infotest::Fixture(c.fixture);
        const Exported e = Export(path, {c.fileType, c.fields, c.info, c.date, c.format});
        EXPECT_EQ(e.result, 1) << "error " << e.error;
        ExpectGolden(c.golden, e.text);
    }
}

// A record of the generated file: its month, day and second, and its probe
// type.
std::string Record(int month, int day, int second, int probeType = 4) {
    return platform::Format(
        "%d\t%d\t9\t31\t%d\t%d\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00"
        "\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
        month, day, second, probeType);
}

const infotest::Lines kPlots{";[TRTBLOCK]=3\tPlots\tNorth field",
                             ";[TRTBLOCKINFO]=3\t1\tPlot 1\tfirst",
                             ";[TRTBLOCKINFO]=3\t2\tPlot 2\tsecond"};

// Sessions of many records over two treatments, with comments between them
// and a year's end in the middle.
std::string ManyRecords() {
    infotest::Lines first;
    infotest::Lines second;
    for (int i = 0; i < 40; ++i) {
        first.push_back(platform::Format(";Treatment=3\t%d\t0", i % 7 == 0 ? 2 : 1));
        if (i % 5 == 0) {
            first.push_back(platform::Format(";Comment=note %d", i));
        }
        first.push_back(Record(i < 20 ? 12 : 1, i < 20 ? 31 : 1, i % 60, i % 3 == 0 ? 2 : 4));
        second.push_back(Record(3, 14, i % 60));
    }
    return infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 3, kPlots, first) +
                              infotest::Session(";[NEWSESSION]=", 2, {}, second));
}

// A session's header comment (a ";Comment=" before its column line) is the
// session's: it shows in the session's information when asked for, never in
// a record's cell, for the first session and the later ones alike. Only the
// comments among the records go into the cells of the records after them.
// A session whose header comment is empty, or that has none, shows none:
// no "Missing" comment appears. Grouped by treatment, each pass over a
// session reads its header comment again, and leaves it out again.
TEST(ExportRun, HeaderCommentsBelongToTheirSessionsInformation) {
    testfiles::ScratchFolder folder;
    const std::string path = folder.Write(
        "comments.dat",
        infotest::DataFile(
            infotest::Session(";[SESSIONTIME]=", 2, kPlots + infotest::Lines{";Comment=dry soil"},
                              {";Treatment=3\t1\t0", Record(3, 14, 1), ";Comment=after rain",
                               ";Treatment=3\t2\t0", Record(3, 14, 2)}) +
            infotest::Session(
                ";[NEWSESSION]=", 2, kPlots + infotest::Lines{";Comment="},
                {";Treatment=3\t1\t0", Record(3, 14, 3), ";Treatment=3\t2\t0", Record(3, 14, 4)}) +
            infotest::Session(";[NEWSESSION]=", 2, kPlots,
                              {";Treatment=3\t2\t0", Record(3, 14, 5), ";Comment=wind\\tgusts",
                               Record(3, 14, 6)})));
    const int32_t sessionInfo = kSessionInfo | kUserInfo | kUserName | kHeaderComment;
    struct Case {
        const char* what;
        int32_t info;
        std::string text;
    };
    const Case cases[] = {
        {"session information and comments", sessionInfo | kBodyInfo | kComments,
         "\"Session : 1\"\r\n"
         "\"Recorded By : Anna [anna@example.org]\nComment : dry soil\"\r\n"
         "\tDMY\tPN\r\n"
         "\t14/3/2024 9:31:1\t9.80\r\n"
         "\"Comment : after rain\"\t14/3/2024 9:31:2\t9.80\r\n"
         "\"Session : 2\"\r\n"
         "\"Recorded By : Anna [anna@example.org]\"\r\n"
         "\tDMY\tPN\r\n"
         "\t14/3/2024 9:31:3\t9.80\r\n"
         "\t14/3/2024 9:31:4\t9.80\r\n"
         "\"Session : 3\"\r\n"
         "\"Recorded By : Anna [anna@example.org]\"\r\n"
         "\tDMY\tPN\r\n"
         "\t14/3/2024 9:31:5\t9.80\r\n"
         "\"Comment : wind      gusts\"\t14/3/2024 9:31:6\t9.80\r\n"},
        {"comments without the session information", kBodyInfo | kComments,
         "\"Session : 1\"\r\n"
         "\tDMY\tPN\r\n"
         "\t14/3/2024 9:31:1\t9.80\r\n"
         "\"Comment : after rain\"\t14/3/2024 9:31:2\t9.80\r\n"
         "\"Session : 2\"\r\n"
         "\tDMY\tPN\r\n"
         "\t14/3/2024 9:31:3\t9.80\r\n"
         "\t14/3/2024 9:31:4\t9.80\r\n"
         "\"Session : 3\"\r\n"
         "\tDMY\tPN\r\n"
         "\t14/3/2024 9:31:5\t9.80\r\n"
         "\"Comment : wind      gusts\"\t14/3/2024 9:31:6\t9.80\r\n"},
        {"grouped by treatment", kBodyInfo | kComments | kTreatments | kGroupByTreatment,
         "\"Session : 1\"\r\n"
         "\"Treatment Description : Plots [North field]\"\r\n"
         "\tDMY\tPN\r\n"
         "\"Treatment : Plot 1 [first]\"\r\n"
         "\t14/3/2024 9:31:1\t9.80\r\n"
         "\"Treatment : Plot 2 [second]\"\r\n"
         "\"Comment : after rain\"\t14/3/2024 9:31:2\t9.80\r\n"
         "\"Session : 2\"\r\n"
         "\"Treatment Description : Plots [North field]\"\r\n"
         "\tDMY\tPN\r\n"
         "\"Treatment : Plot 1 [first]\"\r\n"
         "\t14/3/2024 9:31:3\t9.80\r\n"
         "\"Treatment : Plot 2 [second]\"\r\n"
         "\t14/3/2024 9:31:4\t9.80\r\n"
         "\"Session : 3\"\r\n"
         "\"Treatment Description : Plots [North field]\"\r\n"
         "\tDMY\tPN\r\n"
         "\"Treatment : Plot 2 [second]\"\r\n"
         "\t14/3/2024 9:31:5\t9.80\r\n"
         "\"Comment : wind      gusts\"\t14/3/2024 9:31:6\t9.80\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ExportChoices choices{8000, kDateTime | kPn, c.info, kDateDmy, kTabDot};
        const Exported one = Export(path, choices, kOneByOne);
        ASSERT_EQ(one.result, 1) << "error " << one.error;
        EXPECT_TRUE(testfiles::SameBytes(c.text, one.text)) << one.text;
        for (const Spread& spread : kSpreads) {
            SCOPED_TRACE(Describe(spread));
            EXPECT_EQ(Export(path, choices, spread), one);
        }
    }
}

// Rows made on workers, batch by batch, give the bytes that rows made one by
// one on the walk's thread give: whatever the batch size, also when a batch
// holds a session's end, a comment or a treatment heading.
TEST(ExportRun, BatchesOnWorkersWriteTheSameBytes) {
    testfiles::ScratchFolder folder;
    const std::string many = folder.Write("many.dat", ManyRecords());
    const std::string fixtures = std::string(ORVANE_FIXTURES) + "/";
    struct Case {
        std::string path;
        ExportChoices choices;
    };
    const Case cases[] = {
        {many, {8000, kAllFields, kDataOnly, kDateDmy, kTabDot}},
        {many, {8000, kDateTime | kCa | kVpdRh, kDataOnly, kDateMdy, kTabComma}},
        {many, {8000, kPn, kBodyInfo | kTreatments | kComments, kDateMdy, kCsvDot}},
        {many,
         {8000, kDateTime | kPn, kBodyInfo | kTreatments | kGroupByTreatment, kDateMdy, kTabDot}},
        {many, {8000, kCr, kSessionInfo | kSessionTime | kSystemInfo | kProbe, kDateNone, kTabDot}},
        {fixtures + "kfl-traces.dat",
         {8000, kDateTime | kPn, kBodyInfo | kTreatments | kComments, kDateDmy, kTabDot}},
        {fixtures + "batch-two-levels.dat",
         {8000, kDateTime | kPn, kBodyInfo | kTreatments | kGroupByTreatment, kDateMdy, kTabDot}},
        {infotest::Fixture("closed-system.csc"), {11000, kAllFields, kDataOnly, kDateDmy, kTabDot}},
        // Rows of every column, each after its first column, in each data
        // format, with VPD and RH or the session's settings columns.
        {many, {8000, kAllFields, kBodyInfo | kTreatments | kComments, kDateDmy, kCsvDot}},
        {many, {8000, kAllFields | kVpdRh, kBodyInfo | kComments, kDateNone, kTabComma}},
        {infotest::Fixture("closed-system.csc"),
         {11000, kAllFields, kBodyInfo | kComments, kDateMdy, kCsvDot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " fields " + std::to_string(c.choices.fieldFlags) + " info " +
                     std::to_string(c.choices.infoFlags));
        const Exported inline1 = Export(c.path, c.choices, kOneByOne);
        ASSERT_EQ(inline1.result, 1) << "error " << inline1.error;
        EXPECT_GT(inline1.written, 0);
        for (const Spread& spread : kSpreads) {
            SCOPED_TRACE(Describe(spread));
            EXPECT_EQ(Export(c.path, c.choices, spread), inline1);
        }
    }
}

// A failure in the middle of the file leaves the same output, error and
// message however the rows are spread: everything before the line that
// failed is written, nothing after it.
TEST(ExportRun, AFailureAmongBatchesStopsAtItsLine) {
    testfiles::ScratchFolder folder;
    infotest::Lines records;
    for (int i = 0; i < 30; ++i) {
        records.push_back(Record(3, 14, i));
    }
    const std::string good =
        infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 2, {}, records));
    const std::string path = folder.Write("fail.dat", good);
    const ExportChoices choices{8000, kDateTime | kPn, kDataOnly, kDateDmy, kTabDot};
    const std::string kCutAfterDate = "3\t14\t9\t31\t1\t4\t365.20";
    struct Case {
        const char* what;
        // The record that fails (its second), and what it becomes.
        int record;
        std::string becomes;
        // Written between the load and the export, else before the load.
        bool afterLoad;
        // What three records later becomes too: the first error is the
        // one reported.
        std::string later = {};
    };
    const Case cases[] = {
        // A record cut short after loading: the reader fails and says so,
        // the first after the record read alone, in the middle of the
        // records and the last; cut after its date or inside it.
        {"cut record", 1, kCutAfterDate, true},
        {"cut record", 17, kCutAfterDate, true},
        {"cut record", 29, kCutAfterDate, true},
        {"record cut in its date", 17, "3\t14\t9", true},
        // A month no date has: its row cannot be made.
        {"month 13", 17, Record(13, 14, 17), false},
        {"cut record, a line of no kind after it", 17, kCutAfterDate, true, ";Nonsense=1"},
        {"cut record, a session after it", 17, kCutAfterDate, true, ";[NEWSESSION]=11\t1\t2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at record " + std::to_string(c.record));
        const std::string record = Record(3, 14, c.record);
        const size_t at = good.find(record);
        ASSERT_NE(at, std::string::npos);
        std::string bad = good;
        if (!c.later.empty()) {
            const std::string later = Record(3, 14, c.record + 3);
            bad.replace(bad.find(later), later.size(), c.later);
        }
        bad.replace(at, record.size(), c.becomes);
        const auto change = [&] { testfiles::WriteBytes(path, bad); };
        const auto exportWith = [&](Spread spread) {
            testfiles::WriteBytes(path, c.afterLoad ? good : bad);
            return Export(path, choices, spread, c.afterLoad ? change : std::function<void()>());
        };
        const Exported one = exportWith(kOneByOne);
        EXPECT_EQ(one.result, 0);
        EXPECT_NE(one.error, 0);
        EXPECT_EQ(one.errorLineType, DataLineType::kDataLine);
        EXPECT_EQ(one.written, c.afterLoad ? c.record : c.record + 1);
        ASSERT_EQ(one.messages.size(), c.afterLoad ? 1U : 0U);
        if (c.afterLoad) {
            // The reader's message names the line's number.
            const auto lineNumber = std::count(good.begin(), good.begin() + at, '\n') + 1;
            EXPECT_NE(one.messages[0].find(std::to_string(lineNumber)), std::string::npos)
                << one.messages[0];
        }
        // The session line, the header and the records before the bad
        // line; nothing after it.
        EXPECT_EQ(std::count(one.text.begin(), one.text.end(), '\n'), 2 + c.record) << one.text;
        EXPECT_EQ(one.text.find(platform::Format(":%d\t", c.record)), std::string::npos)
            << one.text;
        EXPECT_NE(one.text.find(platform::Format(":%d\t", c.record - 1)), std::string::npos)
            << one.text;
        for (const Spread& spread : kSpreads) {
            SCOPED_TRACE(Describe(spread));
            EXPECT_EQ(exportWith(spread), one);
        }
    }
}

// A record's cell names its treatment as the block in force writes it: the
// same treatment line read again after a session or a batch level whose
// block has the same number but other names gets the new names.
TEST(ExportRun, TreatmentCellsFollowTheBlockInForce) {
    testfiles::ScratchFolder folder;
    const infotest::Lines otherPlots{";[TRTBLOCK]=3\tRows\tSouth field",
                                     ";[TRTBLOCKINFO]=3\t1\tRow 1\tnarrow",
                                     ";[TRTBLOCKINFO]=3\t2\tRow 2\twide"};
    // The stretch ends with the treatment it starts with.
    const infotest::Lines records{";Treatment=3\t2\t0", Record(3, 14, 1),     ";Treatment=3\t1\t0",
                                  Record(3, 14, 2),     ";Treatment=3\t2\t0", Record(3, 14, 3)};
    const std::string sessions = folder.Write(
        "sessions.dat",
        infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 3, kPlots, records) +
                           infotest::Session(";[NEWSESSION]=", 3, otherPlots, records)));
    const auto level = [](int n, const infotest::Lines& block) {
        return infotest::Lines{platform::Format(";BatchResponseLevel=%d\t1\t0", n),
                               platform::Format(";ResponseDetails=1\t0\t0\t1\t0\t1\t2.50\t30.00"
                                                "\t10.00\t3\tCurve\t%c",
                                                'A' + n - 1),
                               ";ResponseLevel=0\t400\t10.5\t25\t1000\t0"} +
               block;
    };
    const std::string levels = folder.Write(
        "levels.dat", infotest::DataFile(infotest::Session(
                          ";[SESSIONTIME]=", 10, {},
                          infotest::Lines{";BatchResponseDetails=Run\tTwo"} + level(1, kPlots) +
                              records + level(2, otherPlots) + records)));
    const ExportChoices choices{8000, kDateTime, kBodyInfo | kTreatments, kDateDmy, kTabDot};
    const std::string cells[] = {"\"Treatment : Plot 2 [second]\"\t14/3/2024 9:31:1",
                                 "\"Treatment : Plot 1 [first]\"\t14/3/2024 9:31:2",
                                 "\"Treatment : Plot 2 [second]\"\t14/3/2024 9:31:3",
                                 "\"Treatment : Row 2 [wide]\"\t14/3/2024 9:31:1",
                                 "\"Treatment : Row 1 [narrow]\"\t14/3/2024 9:31:2",
                                 "\"Treatment : Row 2 [wide]\"\t14/3/2024 9:31:3"};
    for (const std::string& path : {sessions, levels}) {
        SCOPED_TRACE(path);
        const Exported one = Export(path, choices, kOneByOne);
        ASSERT_EQ(one.result, 1) << "error " << one.error;
        size_t from = 0;
        for (const std::string& cell : cells) {
            const size_t at = one.text.find(cell, from);
            EXPECT_NE(at, std::string::npos) << cell << "\n" << one.text;
            from = at == std::string::npos ? from : at + cell.size();
        }
        for (const Spread& spread : kSpreads) {
            SCOPED_TRACE(Describe(spread));
            EXPECT_EQ(Export(path, choices, spread), one);
        }
    }
}

// Records carry no year: a record's is the session's, and the next one's
// from a month lower than the last record's in the session. Grouped by
// treatment, a record's year still counts every record before it, of every
// treatment, from the session's start on each pass.
TEST(ExportRun, GroupedRecordsKeepTheYearOfTheirPlaceInTheSession) {
    testfiles::ScratchFolder folder;
    const std::string path =
        folder.Write("year.dat", infotest::DataFile(infotest::Session(
                                     ";[SESSIONTIME]=", 3, kPlots,
                                     {";Treatment=3\t1\t0", Record(12, 30, 1), ";Treatment=3\t2\t0",
                                      Record(12, 31, 2), Record(1, 1, 3), ";Treatment=3\t1\t0",
                                      Record(2, 1, 4), ";Treatment=3\t2\t0", Record(12, 31, 5)})));
    const Exported e = Export(
        path, {8000, kDateTime, kBodyInfo | kTreatments | kGroupByTreatment, kDateMdy, kTabDot});
    ASSERT_EQ(e.result, 1) << "error " << e.error;
    // Plot 1's February after the New Year of Plot 2's records.
    EXPECT_NE(e.text.find("12/30/2024 9:31:1"), std::string::npos) << e.text;
    EXPECT_NE(e.text.find("2/1/2025 9:31:4"), std::string::npos) << e.text;
    // Plot 2's pass starts again from the session's year.
    EXPECT_NE(e.text.find("12/31/2024 9:31:2"), std::string::npos) << e.text;
    EXPECT_NE(e.text.find("1/1/2025 9:31:3"), std::string::npos) << e.text;
    EXPECT_NE(e.text.find("12/31/2025 9:31:5"), std::string::npos) << e.text;
}

// A record's year follows the records before it however they were taken:
// a New Year inside a stretch of records and across two, and a record whose
// date no calendar has (its year the last record's) after such a stretch.
TEST(ExportRun, YearsCountOverStretchesOfRecords) {
    testfiles::ScratchFolder folder;
    struct Case {
        const char* what;
        infotest::Lines records;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"new year inside",
         {Record(12, 30, 1), Record(12, 31, 2), Record(1, 1, 3), Record(1, 2, 4)},
         {"30/12/2024 9:31:1", "1/1/2025 9:31:3", "2/1/2025 9:31:4"}},
        {"new year after a comment",
         {Record(12, 30, 1), Record(12, 31, 2), ";Comment=midnight", Record(1, 1, 3),
          Record(3, 1, 4)},
         {"31/12/2024 9:31:2", "1/1/2025 9:31:3", "1/3/2025 9:31:4"}},
        {"no such date after a new year",
         {Record(12, 31, 1), Record(1, 1, 2), Record(1, 3, 3), ";Comment=odd", Record(2, 30, 4),
          Record(2, 1, 5)},
         {"31/12/2024 9:31:1", "3/1/2025 9:31:3", "30/2/2025 9:31:4", "1/2/2025 9:31:5"}},
        // The month alone moves the year, whatever the day says: 29 February
        // is no date of the new year, 30 February none of any.
        {"29 February after December",
         {Record(12, 31, 1), Record(12, 31, 2), Record(2, 29, 3), Record(3, 1, 4)},
         {"31/12/2024 9:31:2", "29/2/2025 9:31:3", "1/3/2025 9:31:4"}},
        {"29 February after a comment",
         {Record(12, 31, 1), ";Comment=leap", Record(2, 29, 2), Record(2, 29, 3), Record(3, 1, 4)},
         {"31/12/2024 9:31:1", "29/2/2025 9:31:2", "29/2/2025 9:31:3", "1/3/2025 9:31:4"}},
        {"no such date after March",
         {Record(3, 31, 1), Record(3, 31, 2), Record(2, 30, 3), Record(3, 1, 4)},
         {"31/3/2024 9:31:2", "30/2/2025 9:31:3", "1/3/2025 9:31:4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Write(
            "year.dat", infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 2, {}, c.records)));
        const ExportChoices choices{8000, kDateTime, kDataOnly, kDateDmy, kTabDot};
        const Exported one = Export(path, choices, kOneByOne);
        ASSERT_EQ(one.result, 1) << "error " << one.error;
        for (const std::string& row : c.rows) {
            EXPECT_NE(one.text.find(row), std::string::npos) << row << "\n" << one.text;
        }
        for (const Spread& spread : kSpreads) {
            SCOPED_TRACE(Describe(spread));
            EXPECT_EQ(Export(path, choices, spread), one);
        }
    }
}

// A 29 February record after December moved byte by byte across the edge
// of a read block: inside a stretch of records, on the line that crosses
// the edge, first after it. Its row is 29/2/2025 wherever it lies, and the
// export is the same as read line by line.
TEST(ExportRun, TheYearOfALeapDayRecordIsTheSameWhereverItLies) {
    testfiles::ScratchFolder folder;
    constexpr size_t kReadBlock = 128 * 1024;
    const std::string leapDay = Record(2, 29, 59) + "\r\n";
    infotest::Lines december;
    for (int i = 0; i < 40; ++i) {
        december.push_back(Record(12, 31, i % 59));
    }
    // The head comment's length moves the records (it is not exported): a
    // long one stands for the records a real file has before them.
    const auto file = [&](size_t pad) {
        return infotest::DataFile(
            infotest::Session(";[SESSIONTIME]=", 2, {";Comment=" + std::string(pad, 'x')},
                              december + infotest::Lines{Record(2, 29, 59), Record(3, 1, 58)}));
    };
    const size_t at = file(0).find(leapDay);
    ASSERT_LT(at + leapDay.size(), kReadBlock);
    const ExportChoices choices{8000, kDateTime, kDataOnly, kDateDmy, kTabDot};
    std::string first;
    for (size_t pad = kReadBlock - at - leapDay.size() - 2; pad <= kReadBlock - at + 2; ++pad) {
        SCOPED_TRACE("29 February at byte " + std::to_string(at + pad));
        const std::string path = folder.Write("leap.dat", file(pad));
        for (const Spread& spread : {Spread{3, 16, 256 * 1024}, kOneByOne}) {
            SCOPED_TRACE(Describe(spread));
            const Exported e = Export(path, choices, spread);
            ASSERT_EQ(e.result, 1) << "error " << e.error;
            if (first.empty()) {
                first = e.text;
                EXPECT_NE(first.find("\r\n29/2/2025 9:31:59\r\n1/3/2025 9:31:58\r\n"),
                          std::string::npos)
                    << first.substr(first.size() - 200);
            }
            ASSERT_TRUE(testfiles::SameBytes(e.text, first));
        }
    }
}

}  // namespace

#include "analysis/dialogs/CExportRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "analysis/dialogs/tests/InformationFixture.h"
#include "analysis/model/CRecordFileReader.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"

namespace {

using namespace exportflags;

// The export of a file with the given choices, as the bytes written.
struct Exported {
    int result = 0;
    int written = 0;
    int total = 0;
    int error = 0;
    std::string text;
};

Exported Export(const std::string& path, const ExportChoices& choices,
                platform::ScriptedHost* expecting = nullptr) {
    platform::ScriptedHost quiet;
    platform::ScriptedHost& host = expecting != nullptr ? *expecting : quiet;
    CRecordFileReader reader(host);
    Exported e;
    EXPECT_EQ(reader.Open(path, choices.fileType), 1) << path;
    EXPECT_EQ(reader.Load(nullptr, 0), 1) << path << " status " << reader.GetStatusCode();
    testfiles::ScratchFolder folder;
    const std::string out = folder.File("out.tab");
    {
        CExportOutputFile output(out);
        EXPECT_EQ(output.Create(), 1);
        CExportRun run(reader, output.Writer(), choices);
        e.result = run.Run();
        e.written = run.GetRecordsWritten();
        e.total = run.GetTotalRecords();
        e.error = run.GetErrorCode();
        EXPECT_EQ(output.Finish(), 1);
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

}  // namespace

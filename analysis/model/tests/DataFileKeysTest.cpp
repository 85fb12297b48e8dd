/*
 * Holds the key constants of the data file reader against the shared string table, entry by entry.
 * A key changed on one side alone fails here, before files written with one spelling meet a reader
 * that expects the other.
 */
#include "analysis/model/DataFileKeys.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/SharedStrings.h"

namespace {

// The classifier compares with these constants; they must spell the keys
// exactly as the writers' string table does.
TEST(DataFileKeysTest, SameSpellingAsTheSharedStringTable) {
    struct Case {
        uint32_t id;
        const char* key;
    };
    // A new key needs its own row, since the loop compares just what is listed. 31061 and 31062
    // are separate keys with different spellings and must not be merged.
    const Case cases[] = {
        {31001, datakeys::kFileHead},
        {31002, datakeys::kSessionTime},
        {31003, datakeys::kNewSession},
        {31004, datakeys::kHeader},
        {31005, datakeys::kGeneral},
        {31010, datakeys::kCurrentData},
        {31011, datakeys::kRealTimeData},
        {31012, datakeys::kDataDump},
        {31013, datakeys::kClosedSystemMeasurement},
        {31020, datakeys::kProbeInfoGeneral},
        {31021, datakeys::kProbeInfoVars},
        {31022, datakeys::kRecording},
        {31023, datakeys::kSystemSettings},
        {31024, datakeys::kComment},
        {31025, datakeys::kAddOn},
        {31026, datakeys::kKflInfo},
        {31027, datakeys::kKflSettings},
        {31028, datakeys::kAddOnPhase},
        {31029, datakeys::kKflAdapt},
        {31030, datakeys::kTreatment},
        {31031, datakeys::kTrtBlock},
        {31032, datakeys::kTrtBlockInfo},
        {31040, datakeys::kControl},
        {31041, datakeys::kControlB4},
        {31042, datakeys::kSteadyPn},
        {31043, datakeys::kMissedData},
        {31044, datakeys::kRecordingReset},
        {31045, datakeys::kControlB2},
        {31046, datakeys::kKeyPress},
        {31050, datakeys::kResponseDetails},
        {31051, datakeys::kResponseLevel},
        {31052, datakeys::kResponseControl},
        {31055, datakeys::kBatchResponseDetails},
        {31056, datakeys::kBatchResponseLevel},
        {31060, datakeys::kExpected},
        {31061, datakeys::kRecieved},
        {31062, datakeys::kReceived},
        {31065, datakeys::kClosedSystemInfo},
        {31066, datakeys::kClosedSystemSettings},
        {31070, datakeys::kRecalVars},
        {31100, datakeys::kKflCalcResults},
        {31101, datakeys::kKflCalcParam},
        {31102, datakeys::kKflPreData},
        {31103, datakeys::kKflData},
        {31104, datakeys::kKflPostData},
        {31105, datakeys::kKflPreDataSet},
        {31106, datakeys::kKflDataSet},
        {31107, datakeys::kKflPostDataSet},
        {31108, datakeys::kKflRecalcResults},
        // Column lines without their line end.
        {30820, datakeys::kColumnsData},
        {30825, datakeys::kColumnsDump},
        {30827, datakeys::kColumnsClosedSystem},
    };
    const res::StringTable& table = res::SharedStringTable();
    for (const Case& c : cases) {
        // Names the id in a failure, because the two texts alone do not tell which row they came
        // from.
        SCOPED_TRACE(c.id);
        std::string text = table.Get(c.id);
        // Column lines, the ids below 31000, may end in CR LF in the table, and the constants
        // leave it out. For other ids nothing is cut, so a stray line end in a key fails the
        // comparison. The size check keeps substr within the text when an entry is shorter than
        // two characters.
        if (c.id < 31000 && text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") {
            text.resize(text.size() - 2);
        }
        EXPECT_EQ(text, c.key);
    }
}

}  // namespace

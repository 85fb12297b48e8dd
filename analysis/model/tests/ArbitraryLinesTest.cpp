/*
 * Throws random but repeatable text at the line parsers and formatters, mostly looking for crashes
 * rather than wrong answers. One test glues fragments into lines, classifies them and hands line,
 * body and code to the items and to a phase object. The other joins fields with TABs into data
 * lines that are tokenized, recalculated, exported and turned into graph points. The objects under
 * test mostly live outside the loops, so a round works on whatever the rounds before left in them.
 * Return values only decide which calls follow; the one result checked is the character set of a
 * recalculated line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/model/CAddOnItem.h"
#include "analysis/model/CAddOnPhaseItem.h"
#include "analysis/model/CBatchResponseDetailsItem.h"
#include "analysis/model/CBatchResponseLevelItem.h"
#include "analysis/model/CClosedSystemInfoItem.h"
#include "analysis/model/CClosedSystemSettingsItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CControlB2Item.h"
#include "analysis/model/CControlB4Item.h"
#include "analysis/model/CDataLine.h"
#include "analysis/model/CGeneralItem.h"
#include "analysis/model/CKeyPressItem.h"
#include "analysis/model/CKflCalcParamItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CKflInfoItem.h"
#include "analysis/model/CKflMeasurementPair.h"
#include "analysis/model/CKflSettingsItem.h"
#include "analysis/model/CLineClassifier.h"
#include "analysis/model/CProbeInfoGeneralItem.h"
#include "analysis/model/CProbeInfoVarsItem.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecalVarsItem.h"
#include "analysis/model/CReceivedItem.h"
#include "analysis/model/CRecordingItem.h"
#include "analysis/model/CResponseControlItem.h"
#include "analysis/model/CResponseDetailsItem.h"
#include "analysis/model/CResponseLevelItem.h"
#include "analysis/model/CSessionGraphPoints.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/CSteadyPnItem.h"
#include "analysis/model/CSystemSettingsItem.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockInfoItem.h"
#include "analysis/model/CTrtBlockItem.h"
#include "analysis/model/DataLineType.h"

namespace {

// Lines put together from fragments that matter to the parsers: keys, field
// separators, numbers at and past every limit, escapes and stray bytes.
// Run under the sanitizers, any out-of-bounds access or undefined
// conversion fails the test.
TEST(ArbitraryLinesTest, EveryParserSurvivesThem) {
    // The TAB is listed three times so that it is drawn three times as often as any other
    // fragment, which gives more lines with several fields. Numbers sit at or past a type's edge:
    // 32767 and 40000 around 16 bits, 2147483648 one past a signed 32-bit int, 3.4e39 past a
    // float. "\\n" is a backslash and a letter, while "\r" is a real CR. "\xC3" starts a UTF-8
    // sequence that nothing completes. Neighbours also merge: "0x" before "100" reads 0x100.
    const std::vector<std::string> fragments = {";Comment=",
                                                ";[SESSIONTIME]=",
                                                ";[NEWSESSION]=",
                                                ";General=",
                                                ";KFLCalcResults=",
                                                ";KFLRecalcResults=",
                                                ";KFLDataSet=",
                                                ";KFLData=",
                                                ";KFLPreDataSet=",
                                                ";KFLPostData=",
                                                ";KFLInfo=",
                                                ";KFLSettings=",
                                                ";KFLCalcParam=",
                                                ";AddOn=",
                                                ";AddOnPhase=",
                                                ";Received=",
                                                ";Recieved=",
                                                ";[TRTBLOCK]=",
                                                ";[TRTBLOCKINFO]=",
                                                ";Treatment=",
                                                ";ResponseDetails=",
                                                ";BatchResponseDetails=",
                                                ";ControlB2=",
                                                "\t",
                                                "\t",
                                                "\t",
                                                " of ",
                                                "::",
                                                "0",
                                                "1",
                                                "-1",
                                                "15",
                                                "100",
                                                "32767",
                                                "40000",
                                                "-32768",
                                                "2147483648",
                                                "-2147483649",
                                                "99999999999999999999",
                                                "1e38",
                                                "-1e38",
                                                "3.4e39",
                                                "nan",
                                                "inf",
                                                "0x41",
                                                "0x",
                                                "010",
                                                "\\n",
                                                "\\t",
                                                "\\",
                                                "\r",
                                                "\xFF",
                                                "\xC3",
                                                "\xF0\x9F\x98\x80",
                                                "x",
                                                ";",
                                                "="};
    // The fixed seed repeats the same lines on every run with the same standard library, so a
    // failure can be reproduced. Lengths and picks draw from this one generator: adding a fragment
    // or another draw changes the lines that follow.
    std::mt19937 random(20240301);
    // Both ends of the distribution are included, hence the size less one; the size itself would
    // index past the last fragment.
    std::uniform_int_distribution<size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    CLineClassifier classifier;
    classifier.SetAddOnFlag(1);
    // Kept across all the rounds, so results and trace lines meet what earlier lines left here,
    // not just a fresh object.
    CKflPhaseData phase;
    // Every item takes the whole line and the body with the code it got.
    const std::vector<std::unique_ptr<CFileLineItem>> items = [] {
        // Filled by push_back because unique_ptr can only be moved and the elements of a braced
        // list are const. The lambda lets the finished vector be const.
        std::vector<std::unique_ptr<CFileLineItem>> v;
        v.push_back(std::make_unique<CSessionTimeItem>());
        v.push_back(std::make_unique<CGeneralItem>());
        v.push_back(std::make_unique<CProbeInfoGeneralItem>());
        v.push_back(std::make_unique<CProbeInfoVarsItem>());
        v.push_back(std::make_unique<CRecordingItem>());
        v.push_back(std::make_unique<CSystemSettingsItem>());
        v.push_back(std::make_unique<CControlB2Item>());
        v.push_back(std::make_unique<CControlB4Item>());
        v.push_back(std::make_unique<CAddOnItem>());
        v.push_back(std::make_unique<CClosedSystemInfoItem>());
        v.push_back(std::make_unique<CClosedSystemSettingsItem>());
        v.push_back(std::make_unique<CCommentItem>());
        v.push_back(std::make_unique<CKeyPressItem>());
        v.push_back(std::make_unique<CSteadyPnItem>());
        v.push_back(std::make_unique<CAddOnPhaseItem>());
        v.push_back(std::make_unique<CRecalVarsItem>());
        v.push_back(std::make_unique<CReceivedItem>());
        v.push_back(std::make_unique<CTreatmentItem>());
        v.push_back(std::make_unique<CTrtBlockItem>());
        v.push_back(std::make_unique<CTrtBlockInfoItem>());
        v.push_back(std::make_unique<CResponseDetailsItem>());
        v.push_back(std::make_unique<CResponseLevelItem>());
        v.push_back(std::make_unique<CResponseControlItem>());
        v.push_back(std::make_unique<CBatchResponseDetailsItem>());
        v.push_back(std::make_unique<CBatchResponseLevelItem>());
        v.push_back(std::make_unique<CKflInfoItem>());
        v.push_back(std::make_unique<CKflSettingsItem>());
        v.push_back(std::make_unique<CKflCalcResultsItem>());
        v.push_back(std::make_unique<CKflCalcParamItem>());
        return v;
    }();
    for (int n = 0; n < 4000; ++n) {
        std::string line;
        // Zero parts is a possible draw, so the empty line is tried too.
        const int parts = length(random);
        for (int i = 0; i < parts; ++i) {
            line += fragments[pick(random)];
        }
        // Classify works on a copy, so line stays whole for the calls below that need the text
        // with its key.
        std::string body = line;
        std::string full;
        const int code = classifier.Classify(body, 1, full);
        for (const auto& item : items) {
            // The three calls differ in text, code and pointer. The first and last pass a fixed
            // code whatever the classifier said, so items also meet codes that do not belong to
            // the text. Their results are ignored, as refusing a line is as good as taking it.
            item->Parse(line, -100, nullptr);
            item->Parse(body, code, &n);
            item->Parse(body, 61, nullptr);
        }
        CKflCalcResultsItem results;
        // Only results that parsed are stored in phase and formatted. The item is new in each
        // round, so nothing from an earlier line can pass for this one's values.
        if (results.Parse(body, code, nullptr) == 1) {
            phase.SetResults(results, {});
            results.FormatExportColumns(1, 1);
        }
        // Called for every code, not just those of trace lines. The set filled below is new each
        // round, while phase is not.
        phase.ParseTraceLine(code, body, nullptr);
        CFluorTraceSet set;
        phase.FillTraceSet(set, 1);
        set.FormatRecordText(0x06);
        phase.FormatTraceColumns(0x06);
        CFileLineItem::FormatInfoLine("", line);
    }
    // Nothing is compared in this test; getting here without a crash or a sanitizer report is the
    // pass.
    SUCCEED();
}

// Data lines of every file type's field count, their fields drawn from
// texts that are numbers at and past every limit, empty or no numbers at
// all: tokenized, exported, recalculated and made into graph points.
TEST(ArbitraryLinesTest, DataLinesSurviveArbitraryFields) {
    // No field holds a TAB, so a line has exactly as many fields as were joined. The empty text
    // gives adjacent TABs, or a line that starts or ends with one. 3e39 is past a float's range,
    // 1e-40 is below its smallest normal value, and the twenty-digit number is past a signed
    // 64-bit integer.
    const std::vector<std::string> fields = {
        "",     "0",    "4",    "5",        "-0",    "13",   "1e38",  "-1e38",
        "3e39", "nan",  "inf",  "0x10",     "1e7",   "-1e7", "1e-40", "12345678901234567890",
        "x",    "\xFF", "\xC3", "99999999", "0.005", "-"};
    std::mt19937 random(20240302);
    std::uniform_int_distribution<size_t> pick(0, fields.size() - 1);
    const int counts[] = {17, 21, 22, 32, 39, 40};
    const int fileTypes[] = {8000, 9000, 10000, 11000};
    CDataLine line;
    CRecalLine recal;
    // The callable returns fixed figures, so the memory status handed to points does not vary with
    // the machine running the test.
    CSessionGraphPoints points([] { return CSessionGraphPoints::PhysicalMemoryStatus{4096, 0}; });
    for (int n = 0; n < 3000; ++n) {
        // Takes the counts in turn, 500 lines each over the 3000 rounds: n = 8 gives index 2, a
        // line of 22 fields.
        const int count = counts[static_cast<size_t>(n) % std::size(counts)];
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += (i == 0 ? "" : "\t") + fields[pick(random)];
        }
        // The settings vary with n independently of the random fields. For n = 7 they are 7, 1,
        // 500, 1, 0.17, 0.5 and 300; the cast comes before the division by 4, which in integers
        // would lose the quarters. The combinations repeat after 1920 rounds, the least common
        // multiple of 128, 3 and 5, so the loop reaches them all.
        recal.SetValues(0, n % 128, static_cast<float>(n % 3), 500, static_cast<float>(n % 2),
                        0.17f, static_cast<float>(n % 5) / 4, 300);
        if (recal.Parse(text, 1000, &n) == 1) {
            recal.Recalculate();
            // A recalculated line holds numbers only; a passed-through one
            // is the recorded text.
            if (recal.GetResultText() != text) {
                // Letters are what this catches: "nan", "inf" or an exponent's "e" in the result
                // fails, with the input printed beside it.
                EXPECT_EQ(recal.GetResultText().find_first_not_of("0123456789.-\t\r\n"),
                          std::string::npos)
                    << text << " -> " << recal.GetResultText();
            }
        }
        // Each line is tried as every file type, including those its field count does not suit.
        for (int fileType : fileTypes) {
            if (line.Tokenize(text, fileType) == 1) {
                line.GetDateTime();
                points.AddMeasuredPoint(&line, fileType, {});
            }
            // Outside the checks on Parse and Tokenize, so recal and line are also used after they
            // refused the text.
            points.AddRecalculatedPoint(&recal, fileType, n % 2, {});
            for (int isValues : {0, 1}) {
                // Copied anew for each isValues, so the second call does not start from the first
                // one's output. n * 7919 reaches 23749081 at most; it would overflow an int,
                // itself undefined, only with n above 271181.
                std::string out = text;
                line.FormatExportLineWithDate(out, fileType, n % 4, n * 7919, isValues);
            }
            std::string empty;
            line.FormatEmptyFields(empty, fileType, n % 4, n * 7919);
        }
    }
    SUCCEED();
}

}  // namespace

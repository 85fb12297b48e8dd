#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/model/CKflDataItem.h"
#include "analysis/model/CKflMeasurementPair.h"
#include "analysis/model/CKflPhaseData.h"
#include "analysis/model/CKflPostDataItem.h"
#include "analysis/model/CKflPreDataItem.h"
#include "analysis/model/CKflTraceItem.h"
#include "analysis/model/CLineClassifier.h"
#include "analysis/model/DataLineType.h"

namespace {

std::string SampleLine(int index, int first, int count) {
    std::string s = std::to_string(index);
    for (int i = 0; i < count; ++i) {
        s += "\t" + std::to_string(first + i);
    }
    return s;
}

TEST(CKflTraceItemTest, SetLineAndSampleLinesMakeACompleteTrace) {
    CKflDataItem item;
    EXPECT_EQ(item.GetTraceCode(), 3504);
    ASSERT_EQ(item.Parse("2\t24", 3504, nullptr), 1);
    // Sample lines are taken in any order, their samples as they come.
    ASSERT_EQ(item.Parse(SampleLine(2, 200, 8), 3505, nullptr), 1);
    ASSERT_EQ(item.Parse(SampleLine(0, 0, 8), 3505, nullptr), 1);
    EXPECT_EQ(item.IsComplete(), 0);
    EXPECT_EQ(item.FormatSamples(), "");
    ASSERT_EQ(item.Parse(";KFLData=" + SampleLine(1, 100, 8), -1, nullptr), 1);
    EXPECT_EQ(item.IsComplete(), 1);
    EXPECT_EQ(item.GetSampleLineCount(), 3);
    EXPECT_EQ(item.GetLineType(), 3504);
    EXPECT_EQ(item.FormatSamples().substr(0, 12), "\t200\t201\t202");
    std::istringstream fields(item.FormatSamples());
    int count = 0;
    for (std::string f; std::getline(fields, f, '\t');) {
        count += f.empty() ? 0 : 1;
    }
    EXPECT_EQ(count, 24);

    // A second set line starts again.
    ASSERT_EQ(item.Parse(";KFLDataSet=1\t2", -1, nullptr), 1);
    EXPECT_EQ(item.GetSampleCount(), 0);
}

TEST(CKflTraceItemTest, RefusedSampleLines) {
    struct Case {
        const char* name;
        std::string line;
        int lineType;
        int status;
    };
    const Case cases[] = {
        {"index above the last line index", SampleLine(3, 0, 8), 3505, 26},
        {"negative index", SampleLine(-1, 0, 8), 3505, 26},
        {"17 fields", SampleLine(0, 0, 16), 3505, 20},
        {"index only", "0", 3505, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKflDataItem item;
        ASSERT_EQ(item.Parse("2\t24", 3504, nullptr), 1);
        ASSERT_EQ(item.Parse(SampleLine(0, 0, 4), 3505, nullptr), 1);
        EXPECT_EQ(item.Parse(c.line, c.lineType, nullptr), 0);
        EXPECT_EQ(item.GetStatusCode(), c.status);
        EXPECT_EQ(item.GetSampleCount(), 4);  // the samples stay
    }
    CKflDataItem item;
    ASSERT_EQ(item.Parse("1\t15", 3504, nullptr), 1);
    EXPECT_EQ(item.Parse(SampleLine(0, 0, 15), 3505, nullptr), 1);
    EXPECT_EQ(item.GetSampleCount(), 15);
    EXPECT_EQ(item.ParseDataLine("0\t1", 3504), 0);
    EXPECT_EQ(item.GetStatusCode(), 35);
    EXPECT_EQ(item.ParseSetLine("0\t1", 3505), 0);
    EXPECT_EQ(item.GetStatusCode(), 35);
}

TEST(CKflTraceItemTest, SamplesAreSixteenBit) {
    CKflPostDataItem item;
    ASSERT_EQ(item.Parse("0\t2", 3506, nullptr), 1);
    ASSERT_EQ(item.Parse("0\t40000\t-1", 3507, nullptr), 1);
    EXPECT_EQ(item.FormatSamples(), "\t-25536\t-1");
}

TEST(CKflTraceItemTest, EmptyTraceWrittenAsZeroZeroIsComplete) {
    CKflPreDataItem never;
    EXPECT_EQ(never.IsComplete(), 0);  // no set line read: not there at all
    CKflPreDataItem empty;
    ASSERT_EQ(empty.Parse(";KFLPreDataSet=0\t0", -1, nullptr), 1);
    EXPECT_EQ(empty.IsComplete(), 1);
    EXPECT_EQ(empty.FormatSamples(), "");
    CKflPreDataItem partial;
    ASSERT_EQ(partial.Parse(";KFLPreDataSet=1\t3", -1, nullptr), 1);
    EXPECT_EQ(partial.IsComplete(), 0);
}

TEST(CKflTraceItemTest, CopyIsDeep) {
    CKflDataItem a;
    ASSERT_EQ(a.Parse("1\t2", 3504, nullptr), 1);
    ASSERT_EQ(a.Parse("0\t5\t6", 3505, nullptr), 1);
    CKflDataItem b;
    b.CopyFrom(a);
    EXPECT_EQ(b.GetTraceCode(), 3504);
    EXPECT_EQ(b.FormatSamples(), "\t5\t6");
    a.Clear();
    EXPECT_EQ(b.GetSampleCount(), 2);
    EXPECT_EQ(a.GetTraceCode(), 3504);  // kept by Clear
}

// Reads the lines of a record text into a phase, as the reader does.
CKflPhaseData ReadPhase(const std::string& text, const FluorSystemTime& time) {
    CKflPhaseData phase;
    CLineClassifier classifier;
    classifier.SetAddOnFlag(1);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string full;
        const int code = classifier.Classify(line, 1, full);
        if (code == DataLineType::kKflCalcResults) {
            CKflCalcResultsItem r;
            EXPECT_EQ(r.Parse(line, code, nullptr), 1) << line;
            phase.SetResults(r, time);
        } else if (code == DataLineType::kKflRecalcResults) {
            CKflCalcResultsItem r;
            EXPECT_EQ(r.Parse(line, code, nullptr), 1) << line;
            phase.SetRecalcResults(r);
        } else if (code == DataLineType::kKflCalcParam) {
            CKflCalcParamItem p;
            EXPECT_EQ(p.Parse(line, code, nullptr), 1) << line;
            EXPECT_EQ(phase.SetCalcParam(p), 1);
        } else {
            EXPECT_EQ(phase.ParseTraceLine(code, line, nullptr), 1) << line;
        }
    }
    return phase;
}

FluorParamBlock Block(int16_t type, int16_t phase) {
    FluorParamBlock b;
    b.type = type;
    b.phase = phase;
    b.duration = 10;
    b.pulseDrive = 200;
    b.pulseWidth = 8;
    b.gain = 60;
    b.modulationLevel = 4;
    b.modulatingLed = 1;
    b.pulseIntensity = 3000;
    b.pulsePar = 1500;
    b.par = 250;
    b.pn = 4.5f;
    b.time = {2024, 3, 0, 5, 14, 7, 9, 0};
    b.resultsPresent = 1;
    b.status = 0x41;
    b.resultA = 400;
    b.resultB = 2000;
    b.resultC = 1600;
    b.resultD = 0.8f;
    b.qP = 0.5f;
    b.qN = 0.25f;
    b.npq = 1.125f;
    b.etr = 63.0f;
    return b;
}

TEST(CKflPhaseDataTest, WrittenRecordReadsBackIntoTheSameRecord) {
    struct Case {
        int16_t type;
        int16_t phase;
        int flags;
    };
    const Case cases[] = {{2, 100, 0x06}, {3, 100, 0x02}, {40, 100, 0x06}, {0, 100, 0x01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " flags " << c.flags);
        CFluorTraceSet written;
        written.m_params = Block(c.type, c.phase);
        written.SetTrace(CFluorTraceSet::kPre, std::vector<int16_t>{1, 2, 3});
        std::vector<int16_t> data;
        for (int i = 0; i < 31; ++i) {
            data.push_back(static_cast<int16_t>(1000 + i));
        }
        written.SetTrace(CFluorTraceSet::kData, data);
        const std::string text = written.FormatRecordText(c.flags);

        const CKflPhaseData phase = ReadPhase(text, written.m_params.time);
        CFluorTraceSet read;
        ASSERT_EQ(phase.FillTraceSet(read, 0), 1);
        EXPECT_EQ(read.FormatRecordText(c.flags), text);
        EXPECT_EQ(read.m_params.time, written.m_params.time);
    }
}

TEST(CKflPhaseDataTest, HasTracesFollowsTheFlagsAndEmptyTracesCount) {
    CFluorTraceSet written;
    written.m_params = Block(2, 100);
    written.SetTrace(CFluorTraceSet::kData, std::vector<int16_t>{7, 8});
    // Written with pre and post: neither was filled, both come as "0\t0".
    const CKflPhaseData all = ReadPhase(written.FormatRecordText(0x06), {});
    // Written with the data trace only.
    const CKflPhaseData dataOnly = ReadPhase(written.FormatRecordText(0x02), {});
    struct Case {
        const char* name;
        const CKflPhaseData* phase;
        int flags;
        int has;
        const char* columns;
    };
    const Case cases[] = {
        {"all written, all asked", &all, 0x06, 1, "\t7\t8"},
        {"all written, data asked", &all, 0x02, 1, "\t7\t8"},
        {"data written, data asked", &dataOnly, 0x02, 1, "\t7\t8"},
        {"data written, all asked", &dataOnly, 0x06, 0, ""},
        {"no traces asked", &all, 0x01, 0, ""},
        {"nothing asked", &all, 0x00, 0, ""},
        {"pre and post bit alone", &all, 0x04, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.phase->HasTraces(c.flags), c.has);
        EXPECT_EQ(c.phase->FormatTraceColumns(c.flags), c.columns);
    }
    EXPECT_EQ(CKflPhaseData::WantsTraces(0x04), 1);
    EXPECT_EQ(CKflPhaseData::WantsTraces(0x03), 0);
}

TEST(CKflMeasurementPairTest, PhasesAndRecalculatedResults) {
    CFluorTraceSet phase3;
    phase3.m_params = Block(5, 3);
    CFluorTraceSet phase4;
    phase4.m_params = Block(5, 4);
    CKflMeasurementPair pair;
    pair.StorePhase(ReadPhase(phase3.FormatRecordText(0x01), {}));
    pair.StorePhase(ReadPhase(phase4.FormatRecordText(0x01), {}));
    EXPECT_EQ(pair.m_first.m_results.GetPhase(), 3);
    EXPECT_EQ(pair.m_second.m_results.GetPhase(), 4);

    CKflCalcResultsItem recalc4;
    ASSERT_EQ(recalc4.Parse("5\t4\t250\t0\t950\t0.79\t0\t0\t0\t0\t250\t4.5\t0x00", 3508, nullptr),
              1);
    EXPECT_EQ(pair.StoreRecalcResults(recalc4, 1), 1);
    EXPECT_EQ(pair.m_second.m_recalcResults.GetValue(1), 250.0f);
    CKflCalcResultsItem recalc3;
    ASSERT_EQ(
        recalc3.Parse("5\t3\t300\t1200\t0\t0.7\t0.9\t0.4\t0\t0\t250\t4.5\t0x00", 3508, nullptr), 1);
    EXPECT_EQ(pair.StoreRecalcResults(recalc3, 1), 1);

    CFluorMeasurement m;
    ASSERT_EQ(pair.FillTraceStore(m), 1);
    EXPECT_EQ(m.m_sets[0].m_params.type, 5);
    EXPECT_EQ(m.m_sets[0].m_recalc.resultA, 300);
    EXPECT_FLOAT_EQ(m.m_sets[0].m_recalc.qN, 0.4f);
    EXPECT_EQ(m.m_sets[1].m_recalc.resultC, 950);

    CKflMeasurementPair single;
    CFluorTraceSet psii;
    psii.m_params = Block(3, 100);
    single.StorePhase(ReadPhase(psii.FormatRecordText(0x01), {}));
    EXPECT_EQ(single.StoreRecalcResults(recalc4, 1), 0);  // not a pair
    EXPECT_EQ(single.StoreRecalcResults(recalc4, 0), 1);
    CFluorMeasurement one;
    ASSERT_EQ(single.FillTraceStore(one), 1);
    EXPECT_EQ(one.m_sets[0].m_params.type, 3);
    EXPECT_EQ(one.m_sets[1].m_params.type, 100);
}

}  // namespace

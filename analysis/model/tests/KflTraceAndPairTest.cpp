/*
 * Checks that fluorescence trace lines, phases and measurement pairs keep their content on the way
 * from record text into line items and back. The first tests feed set and sample lines to a single
 * trace item and pin its status codes and when it counts as complete. The later ones fill a
 * CFluorTraceSet, let it write record text, send that text through ReadPhase, and compare what
 * FillTraceSet or FillTraceStore hands back with the start.
 */
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "platform/core/Text.h"

namespace {

// Gives the line index and then count consecutive samples, each behind a tab, so the line has
// count + 1 fields: index 2, first 200, count 3 gives the fields 2, 200, 201, 202.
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
    // With 16 of 24 samples read, FormatSamples gives an empty text rather than part of a trace.
    EXPECT_EQ(item.IsComplete(), 0);
    EXPECT_EQ(item.FormatSamples(), "");
    // With a line type of -1 the key in front of the text tells what the line is; the bare lines
    // above need their code passed in.
    ASSERT_EQ(item.Parse(";KFLData=" + SampleLine(1, 100, 8), -1, nullptr), 1);
    EXPECT_EQ(item.IsComplete(), 1);
    EXPECT_EQ(item.GetSampleLineCount(), 3);
    EXPECT_EQ(item.GetLineType(), 3504);
    EXPECT_EQ(item.FormatSamples().substr(0, 12), "\t200\t201\t202");
    std::istringstream fields(item.FormatSamples());
    int count = 0;
    for (std::string f; std::getline(fields, f, '\t');) {
        // The text starts with a tab, so the first field is empty and must not count as a sample.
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
    // Status 26 is for an index outside 0 to the last line index, which is 2 here, and 20 for a
    // wrong number of fields.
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
    // The field limit from the accepted side: 15 samples and the index make 16 fields, one fewer
    // than the refused line above.
    EXPECT_EQ(item.Parse(SampleLine(0, 0, 15), 3505, nullptr), 1);
    EXPECT_EQ(item.GetSampleCount(), 15);
    // The code must fit the method: 3504 is this item's set line and 3505 its sample line, and
    // each is refused with 35 when given to the other's parser.
    EXPECT_EQ(item.ParseDataLine("0\t1", 3504), 0);
    EXPECT_EQ(item.GetStatusCode(), 35);
    EXPECT_EQ(item.ParseSetLine("0\t1", 3505), 0);
    EXPECT_EQ(item.GetStatusCode(), 35);
}

TEST(CKflTraceItemTest, SamplesAreSixteenBit) {
    CKflPostDataItem item;
    ASSERT_EQ(item.Parse("0\t2", 3506, nullptr), 1);
    ASSERT_EQ(item.Parse("0\t40000\t-1", 3507, nullptr), 1);
    // 40000 does not fit a signed 16-bit sample and wraps round: 40000 - 65536 = -25536.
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
    // If b shared its samples with a, they would be gone after this call.
    a.Clear();
    EXPECT_EQ(b.GetSampleCount(), 2);
    EXPECT_EQ(a.GetTraceCode(), 3504);  // kept by Clear
}

// Reads the lines of a record text into a phase, as the reader does.
CKflPhaseData ReadPhase(const std::string& text, const FluorSystemTime& time) {
    // The checks here are EXPECTs because gtest's ASSERT macros return without a value and so need
    // a void function; a refused line is reported and reading goes on.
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
        // Results and parameters are parsed into items of their own and handed to the phase, the
        // results together with the caller's time. Any other code goes to ParseTraceLine, so the
        // phase must accept every remaining line or the test fails.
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

// The same values go into every block whatever its type, so it may hold fields that the lines of
// that type do not carry. That is enough for comparing texts or single fields; the field by field
// test builds its own blocks.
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
    // Bit 0x02 asks for the data trace, 0x04 for the pre and post traces, and 0x01 for no trace.
    // The post trace is never set, so with 0x06 it travels as an empty one.
    const Case cases[] = {{2, 100, 0x06}, {3, 100, 0x02}, {40, 100, 0x06}, {0, 100, 0x01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " flags " << c.flags);
        CFluorTraceSet written;
        written.m_params = Block(c.type, c.phase);
        written.SetTrace(CFluorTraceSet::kPre, std::vector<int16_t>{1, 2, 3});
        std::vector<int16_t> data;
        // A sample line takes at most 15 samples, so 31 need at least three lines, 15 + 15 + 1,
        // and the trace has to be joined across them.
        for (int i = 0; i < 31; ++i) {
            data.push_back(static_cast<int16_t>(1000 + i));
        }
        written.SetTrace(CFluorTraceSet::kData, data);
        const std::string text = written.FormatRecordText(c.flags);

        const CKflPhaseData phase = ReadPhase(text, written.m_params.time);
        CFluorTraceSet read;
        ASSERT_EQ(phase.FillTraceSet(read, 0), 1);
        // Equal texts prove only what the text shows; a field that both writes leave out needs the
        // field by field test below.
        EXPECT_EQ(read.FormatRecordText(c.flags), text);
        EXPECT_EQ(read.m_params.time, written.m_params.time);
    }
}

// Floats are compared exactly. That works because the blocks given here hold values of at most
// four decimals, which come back from the text as the same float. A new field of the block has to
// be added here, or its loss goes unnoticed.
void ExpectSameBlock(const FluorParamBlock& read, const FluorParamBlock& written) {
    EXPECT_EQ(read.type, written.type) << "type";
    EXPECT_EQ(read.phase, written.phase) << "phase";
    EXPECT_EQ(read.duration, written.duration) << "duration";
    EXPECT_EQ(read.pulseDrive, written.pulseDrive) << "pulse drive";
    EXPECT_EQ(read.pulseWidth, written.pulseWidth) << "pulse width";
    EXPECT_EQ(read.spare, written.spare) << "spare";
    EXPECT_EQ(read.gain, written.gain) << "gain";
    EXPECT_EQ(read.modulationLevel, written.modulationLevel) << "modulation level";
    EXPECT_EQ(read.modulatingLed, written.modulatingLed) << "modulating LED";
    EXPECT_EQ(read.pulseIntensity, written.pulseIntensity) << "pulse intensity";
    EXPECT_EQ(read.pulsePar, written.pulsePar) << "pulse PAR";
    EXPECT_EQ(read.par, written.par) << "PAR";
    EXPECT_EQ(read.parSetPoint, written.parSetPoint) << "PAR set point";
    EXPECT_EQ(read.pn, written.pn) << "Pn";
    EXPECT_EQ(read.time, written.time) << "time";
    EXPECT_EQ(read.resultsPresent, written.resultsPresent) << "results present";
    EXPECT_EQ(read.status, written.status) << "status";
    EXPECT_EQ(read.resultA, written.resultA) << "A";
    EXPECT_EQ(read.resultB, written.resultB) << "B";
    EXPECT_EQ(read.resultC, written.resultC) << "C";
    EXPECT_EQ(read.resultD, written.resultD) << "D";
    EXPECT_EQ(read.qP, written.qP) << "qP";
    EXPECT_EQ(read.qN, written.qN) << "qN";
    EXPECT_EQ(read.npq, written.npq) << "NPQ";
    EXPECT_EQ(read.etr, written.etr) << "ETR";
}

// A record text as the fluorescence control writes it, read back through the
// line items, gives the parameter block it was written from, field by field:
// every field that the lines of its type carry.
TEST(CKflPhaseDataTest, RecordTextReadsBackIntoItsParameterBlock) {
    // Sets what all the types tested here have in common. Fields that only some types carry are
    // added further down, since a value that a type's lines leave out would not come back and the
    // comparison would fail.
    auto base = [](int16_t type, int16_t phase) {
        FluorParamBlock b;
        b.type = type;
        b.phase = phase;
        b.duration = 12;
        b.gain = 61;
        b.modulatingLed = 2;
        b.modulationLevel = 5;
        b.par = -3;  // PAR may be read below zero
        b.pn = -1.25f;
        b.time = {2024, 3, 4, 14, 9, 30, 5, 0};
        b.resultsPresent = 1;
        b.status = 0xA5;
        b.resultA = -9999;  // the absent value travels too
        return b;
    };
    auto flash = [](FluorParamBlock b) {
        b.pulseDrive = 210;
        b.pulseWidth = 9;
        return b;
    };
    FluorParamBlock fo = base(0, 100);
    FluorParamBlock fs = base(1, 100);
    fs.resultA = 612;
    FluorParamBlock fvfm = flash(base(2, 100));
    fvfm.pulseIntensity = 3100;
    fvfm.pulsePar = 1490;
    fvfm.resultA = 400;
    fvfm.resultB = 2000;
    fvfm.resultC = 1600;
    fvfm.resultD = 0.8125f;
    FluorParamBlock psii = flash(base(30, 100));
    psii.pulseIntensity = 2900;
    psii.pulsePar = 1450;
    psii.resultA = 500;
    psii.resultB = 1800;
    psii.resultD = 0.7222f;
    psii.qP = 0.5f;
    psii.qN = -9999.0f;
    psii.npq = 1.125f;
    psii.etr = 63.25f;
    FluorParamBlock foPrime = flash(base(4, 100));
    foPrime.resultA = 350;
    foPrime.resultC = 1450;
    foPrime.resultD = 0.7586f;
    // The two phases of a pair reuse the results of single measurements: phase 3 those of phiPSII,
    // phase 4 those of Fo'. Only type and phase differ.
    FluorParamBlock paired3 = psii;
    paired3.type = 5;
    paired3.phase = 3;
    FluorParamBlock paired4 = foPrime;
    paired4.type = 5;
    paired4.phase = 4;
    FluorParamBlock none = base(100, 100);
    none.resultA = 0;
    none.resultsPresent = 0;  // no results line read
    // The index is the place in the pair given to FillTraceSet: 0 for phase 3 or a measurement of
    // one phase, 1 for phase 4.
    const struct {
        const char* name;
        FluorParamBlock block;
        int index;
    } cases[] = {{"Fo", fo, 0},
                 {"Fs", fs, 0},
                 {"Fv/Fm", fvfm, 0},
                 {"phiPSII LA", psii, 0},
                 {"Fo'", foPrime, 0},
                 {"pair phase 3", paired3, 0},
                 {"pair phase 4", paired4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFluorTraceSet written;
        written.m_params = c.block;
        const CKflPhaseData phase = ReadPhase(written.FormatRecordText(0x01), c.block.time);
        CFluorTraceSet read;
        ASSERT_EQ(phase.FillTraceSet(read, c.index), 1);
        ExpectSameBlock(read.m_params, c.block);
    }
    // A pair's second phase that never came is drawn as none.
    CFluorTraceSet read;
    ASSERT_EQ(CKflPhaseData().FillTraceSet(read, 1), 1);
    none.time = {};
    none.gain = none.modulatingLed = none.modulationLevel = none.duration = 0;
    none.par = 0;
    none.pn = 0;
    none.status = 0;
    ExpectSameBlock(read.m_params, none);
    // Only the second place may be empty; a missing first phase is reported with 0.
    EXPECT_EQ(CKflPhaseData().FillTraceSet(read, 0), 0);

    // The recalculated results of a pair, written and read back.
    CFluorMeasurement measurement;
    measurement.m_sets[0].m_params = paired3;
    measurement.m_sets[1].m_params = paired4;
    std::string recalcLines;
    // This call also works out m_recalc of both sets, which the comparison at the end reads, so it
    // has to come first.
    ASSERT_EQ(measurement.FormatRecalcLines(recalcLines, 2100), 1);
    CKflMeasurementPair pair;
    pair.StorePhase(ReadPhase(measurement.m_sets[0].FormatRecordText(0x01), paired3.time));
    pair.StorePhase(ReadPhase(measurement.m_sets[1].FormatRecordText(0x01), paired4.time));
    std::istringstream in(recalcLines);
    for (std::string line; std::getline(in, line);) {
        line.pop_back();  // the CR
        CKflCalcResultsItem r;
        ASSERT_EQ(r.Parse(line, -1, nullptr), 1) << line;
        EXPECT_EQ(pair.StoreRecalcResults(r, 1), 1);
    }
    CFluorMeasurement back;
    ASSERT_EQ(pair.FillTraceStore(back), 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ExpectSameBlock(back.m_sets[i].m_params, measurement.m_sets[i].m_params);
        // The worked-out ratios travel with four decimals.
        FluorParamBlock recalc = measurement.m_sets[i].m_recalc;
        // Rounding through the text and strtof, rather than by arithmetic, gives the very float
        // that reading four decimals gives, so the exact comparison holds.
        recalc.qP =
            std::strtof(platform::Format("%.4f", static_cast<double>(recalc.qP)).c_str(), nullptr);
        recalc.qN =
            std::strtof(platform::Format("%.4f", static_cast<double>(recalc.qN)).c_str(), nullptr);
        ExpectSameBlock(back.m_sets[i].m_recalc, recalc);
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
    // The data bit must be among the flags, and every trace asked for must have been read. Data
    // written but all asked gives 0, as the pre and post set lines never came. Written with zero
    // samples they count as there but add no columns, so the text stays at 7 and 8.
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
    // WantsTraces asks something else than HasTraces: it is 1 for 0x04 alone, where HasTraces is
    // 0, and 0 for 0x03 although that has the data bit.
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
    // Phase 4 comes before phase 3 here: the phase in the second field, not the order of arrival,
    // picks the place in the pair. The third field is A, 250, and the fifth is C, 950, as the
    // checks below read them.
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
    // With 0 as second argument no pair is demanded: the same results are taken, although they
    // carry type 5 and phase 4 and the stored measurement is of type 3.
    EXPECT_EQ(single.StoreRecalcResults(recalc4, 0), 1);
    CFluorMeasurement one;
    ASSERT_EQ(single.FillTraceStore(one), 1);
    EXPECT_EQ(one.m_sets[0].m_params.type, 3);
    // The place of the missing second phase is filled with the type 100 block that stands for
    // none.
    EXPECT_EQ(one.m_sets[1].m_params.type, 100);
}

}  // namespace

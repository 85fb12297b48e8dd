/*
 * Checks CFluorTraceSet, which holds a measurement's parameter block and its pre, data and post
 * sample traces, and writes them as tab-separated record text. MakeBlock and Ramp build known
 * inputs, MakeSet joins them, and the expected text is spelled out byte for byte, so a change in
 * field order, number format or line ending shows. The other tests cover the buffers behind that
 * text: allocation before appending, growth when full, one running index over the three traces,
 * clearing, copying and the display texts.
 */
#include "controls/fluorescence/results/CFluorTraceSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A phase with every field distinct, so a field in the wrong place shows.
FluorParamBlock MakeBlock(int16_t type, int16_t phase) {
    FluorParamBlock b;
    b.type = type;
    b.phase = phase;
    b.duration = 10;
    b.pulseDrive = 200;
    b.pulseWidth = 8;
    b.spare = 0;
    b.gain = 60;
    // The parameter line writes these two the other way round, LED 1 before level 4, so it ends in
    // 60, 1, 4.
    b.modulationLevel = 4;
    b.modulatingLed = 1;
    b.pulseIntensity = 3000;
    b.pulsePar = 1500;
    b.par = 250;
    b.parSetPoint = 300;
    b.pn = 4.5f;
    // The fifth to seventh values are the hour, minute and second that GetTypeAndTime shows; 7 and
    // 9 have one digit, so the expected 14:07:09 also proves the zero padding.
    b.time = {2024, 3, 2, 5, 14, 7, 9, 0};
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
    // The record text must print these absent markers as -9999.0000 and not turn them into 0.
    if (type == kFluorTypeLaPsii) {
        b.qN = kFluorAbsentFloat;
        b.npq = kFluorAbsentFloat;
    }
    // One integer and one float field are absent here, so type 40 covers both printed forms, -9999
    // and -9999.0000.
    if (type == kFluorTypeLaFoPrime) {
        b.resultC = kFluorAbsentInt;
        b.resultD = kFluorAbsentFloat;
    }
    return b;
}

// Consecutive values make a lost, repeated or swapped sample visible: Ramp(100, 3) gives 100, 101,
// 102.
std::vector<int16_t> Ramp(int16_t first, int n) {
    std::vector<int16_t> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(static_cast<int16_t>(first + i));
    }
    return v;
}

// Pre trace of 3 samples, data trace of 16 (two sample lines), post trace
// never recorded.
CFluorTraceSet MakeSet(int16_t type, int16_t phase) {
    CFluorTraceSet set;
    set.m_params = MakeBlock(type, phase);
    set.SetTrace(CFluorTraceSet::kPre, Ramp(100, 3));
    set.SetTrace(CFluorTraceSet::kData, Ramp(1000, 16));
    return set;
}

// The set line gives the number of sample lines, then the number of samples; each sample line
// begins with its own number, counted from 0.
const std::string kPreLines =
    ";KFLPreDataSet=1\t3\r\n"
    ";KFLPreData=0\t100\t101\t102\r\n";
const std::string kDataLines =
    ";KFLDataSet=2\t16\r\n"
    ";KFLData=0\t1000\t1001\t1002\t1003\t1004\t1005\t1006\t1007\t1008\t1009\t1010\t1011\t1012"
    "\t1013\t1014\r\n"
    ";KFLData=1\t1015\r\n";
// A trace that was never recorded still gets its set line, with no sample lines after it.
const std::string kMissingPostLines = ";KFLPostDataSet=0\t0\r\n";

TEST(CFluorTraceSetTest, FormatRecordTextGoldenByTypeAndTraceFlags) {
    struct Case {
        int16_t type;
        int16_t phase;
        const char* results;
        const char* param;
    };
    // A 0 can mean a field left out for the type although the block holds a value: resultB is 2000
    // throughout, yet type 0 prints 0 where type 2 prints 2000. Type 5 goes by its phase: 3 prints
    // the same fields as type 3, and 4 the same as type 4.
    const Case cases[] = {
        {0, 100, ";KFLCalcResults=0\t100\t400\t0\t0\t0\t0\t0\t0\t0\t250\t4.5000\t0x41\r\n",
         ";KFLCalcParam=0\t100\t10\t0\t0\t0\t0\t0\t60\t1\t4\r\n"},
        {1, 100, ";KFLCalcResults=1\t100\t400\t0\t0\t0\t0\t0\t0\t0\t250\t4.5000\t0x41\r\n",
         ";KFLCalcParam=1\t100\t10\t0\t0\t0\t0\t0\t60\t1\t4\r\n"},
        {2, 100,
         ";KFLCalcResults=2\t100\t400\t2000\t1600\t0.8000\t0\t0\t0\t0\t250\t4.5000\t0x41\r\n",
         ";KFLCalcParam=2\t100\t10\t200\t8\t0\t3000\t1500\t60\t1\t4\r\n"},
        {3, 100,
         ";KFLCalcResults=3\t100\t400\t2000\t0\t0.8000\t0.5000\t0.2500\t1.1250\t63.0000\t250"
         "\t4.5000\t0x41\r\n",
         ";KFLCalcParam=3\t100\t10\t200\t8\t0\t3000\t1500\t60\t1\t4\r\n"},
        {4, 100, ";KFLCalcResults=4\t100\t400\t0\t1600\t0.8000\t0\t0\t0\t0\t250\t4.5000\t0x41\r\n",
         ";KFLCalcParam=4\t100\t10\t200\t8\t0\t0\t0\t60\t1\t4\r\n"},
        {30, 100,
         ";KFLCalcResults=30\t100\t400\t2000\t0\t0.8000\t0.5000\t-9999.0000\t-9999.0000"
         "\t63.0000\t250\t4.5000\t0x41\r\n",
         ";KFLCalcParam=30\t100\t10\t200\t8\t0\t3000\t1500\t60\t1\t4\r\n"},
        {40, 100,
         ";KFLCalcResults=40\t100\t400\t0\t-9999\t-9999.0000\t0\t0\t0\t0\t250\t4.5000\t0x41\r\n",
         ";KFLCalcParam=40\t100\t10\t200\t8\t0\t0\t0\t60\t1\t4\r\n"},
        {5, 3,
         ";KFLCalcResults=5\t3\t400\t2000\t0\t0.8000\t0.5000\t0.2500\t1.1250\t63.0000\t250"
         "\t4.5000\t0x41\r\n",
         ";KFLCalcParam=5\t3\t10\t200\t8\t0\t3000\t1500\t60\t1\t4\r\n"},
        {5, 4, ";KFLCalcResults=5\t4\t400\t0\t1600\t0.8000\t0\t0\t0\t0\t250\t4.5000\t0x41\r\n",
         ";KFLCalcParam=5\t4\t10\t200\t8\t0\t0\t0\t60\t1\t4\r\n"},
    };
    struct Flags {
        int flags;
        std::string traces;
    };
    // Bit 0x02 writes the data trace, and 0x04 together with it puts the pre trace before and the
    // post trace after. The results and parameter lines come out whatever the flags are.
    const Flags flagCases[] = {
        {0x01, ""}, {0x07, ""},  // "none" wins over the other bits
        {0x00, ""}, {0x02, kDataLines}, {0x06, kPreLines + kDataLines + kMissingPostLines},
    };
    for (const Case& c : cases) {
        const CFluorTraceSet set = MakeSet(c.type, c.phase);
        for (const Flags& f : flagCases) {
            SCOPED_TRACE(testing::Message()
                         << "type " << c.type << " phase " << c.phase << " flags " << f.flags);
            EXPECT_EQ(set.FormatRecordText(f.flags), std::string(c.results) + c.param + f.traces);
        }
    }
}

TEST(CFluorTraceSetTest, TraceSplitsIntoLinesOfFifteen) {
    struct Case {
        int samples;
        std::string setLine;
        int sampleLines;
    };
    // The counts sit on both sides of a full line: 15 samples fill one line, the 16th opens a
    // second and the 31st a third. An allocated trace without samples counts 0 lines.
    const Case cases[] = {
        {0, ";KFLDataSet=0\t0", 0},   {1, ";KFLDataSet=1\t1", 1},   {15, ";KFLDataSet=1\t15", 1},
        {16, ";KFLDataSet=2\t16", 2}, {30, ";KFLDataSet=2\t30", 2}, {31, ";KFLDataSet=3\t31", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        CFluorTraceSet set;
        set.m_params = MakeBlock(0, 100);
        // Room for 5 samples only, so the cases from 15 up also pass through growth while
        // appending.
        set.AllocSamples(CFluorTraceSet::kData, 5, 1);
        for (int i = 0; i < c.samples; ++i) {
            ASSERT_EQ(set.AppendSample(CFluorTraceSet::kData, static_cast<int16_t>(i)), 1);
        }
        const std::string text = set.FormatRecordText(0x02);
        const size_t at = text.find(";KFLDataSet=");
        ASSERT_NE(at, std::string::npos);
        // The two extra characters take in the line end; without them the expected "1\t1" would
        // also match the start of "1\t15".
        EXPECT_EQ(text.compare(at, c.setLine.size() + 2, c.setLine + "\r\n"), 0) << text;
        int lines = 0;
        // The equals sign in the search text keeps the ";KFLDataSet=" line out of the count.
        for (size_t p = text.find(";KFLData="); p != std::string::npos;
             p = text.find(";KFLData=", p + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, c.sampleLines);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

TEST(CFluorTraceSetTest, SampleValuesAndStatusByteFormats) {
    CFluorTraceSet set;
    set.m_params = MakeBlock(0, 100);
    set.m_params.status = 0;
    // Samples are printed as signed 16-bit numbers, so the bit pattern of 40000 appears as -25536
    // (40000 - 65536).
    set.SetTrace(CFluorTraceSet::kData, std::vector<int16_t>{-25536, 0, 32767});
    EXPECT_EQ(set.FormatRecordText(0x02),
              ";KFLCalcResults=0\t100\t400\t0\t0\t0\t0\t0\t0\t0\t250\t4.5000\t0x00\r\n"
              ";KFLCalcParam=0\t100\t10\t0\t0\t0\t0\t0\t60\t1\t4\r\n"
              ";KFLDataSet=1\t3\r\n"
              ";KFLData=0\t-25536\t0\t32767\r\n");
}

// Clearing puts the none marker in both type and phase and makes the recalculated block equal to
// the emptied one. The cursor stays at 4, so a caller that wants the -1 of a new set has to set it
// separately.
TEST(CFluorTraceSetTest, ClearResetsBlocksAndTracesButKeepsCursor) {
    CFluorTraceSet set = MakeSet(2, 100);
    set.SetCursor(4);
    set.Clear();
    EXPECT_EQ(set.m_params.type, kFluorTypeNone);
    EXPECT_EQ(set.m_params.phase, kFluorTypeNone);
    EXPECT_EQ(set.m_params.resultA, 0);
    EXPECT_EQ(set.m_recalc, set.m_params);
    EXPECT_EQ(set.GetTotalSamples(), 0);
    EXPECT_FALSE(set.GetTrace(CFluorTraceSet::kData).Exists());
    EXPECT_EQ(set.GetCursor(), 4);
    EXPECT_EQ(CFluorTraceSet().GetCursor(), -1);
}

TEST(CFluorTraceSetTest, AllocationGrowthAndAppend) {
    CFluorTraceSet set;
    // Only data and post traces take appended samples, and only once allocated.
    EXPECT_EQ(set.AppendSample(CFluorTraceSet::kData, 1), 0);
    EXPECT_EQ(set.AppendSample(CFluorTraceSet::kPre, 1), 0);
    // A negative size and a trace number past the last one are refused with 0.
    EXPECT_EQ(set.AllocSamples(CFluorTraceSet::kData, -1, 1), 0);
    EXPECT_EQ(set.AllocSamples(3, 5, 1), 0);
    EXPECT_EQ(set.GrowSamples(CFluorTraceSet::kData, 5), 0);  // nothing to grow

    // Data trace allocated for duration + 5, grows 5 at a time past that.
    ASSERT_EQ(set.AllocSamples(CFluorTraceSet::kData, 7, 1), 1);
    EXPECT_EQ(set.GetTrace(CFluorTraceSet::kData).capacity, 7);
    // Seven samples fill the buffer; the eighth makes it grow by 5, from 7 to 12.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(set.AppendSample(CFluorTraceSet::kData, static_cast<int16_t>(i)), 1);
    }
    EXPECT_EQ(set.GetTrace(CFluorTraceSet::kData).capacity, 12);
    EXPECT_EQ(set.GetTrace(CFluorTraceSet::kData).Count(), 8);

    // Non-exact allocation hands over to growth, which keeps the samples.
    ASSERT_EQ(set.AllocSamples(CFluorTraceSet::kData, 3, 0), 1);
    EXPECT_EQ(set.GetTrace(CFluorTraceSet::kData).capacity, 15);
    EXPECT_EQ(set.GetSample(7), 7);
    // The pre trace was never allocated, so there is nothing to grow, even though the data trace
    // exists.
    EXPECT_EQ(set.GrowSamples(CFluorTraceSet::kPre, 3), 0);
    EXPECT_EQ(set.GrowSamples(CFluorTraceSet::kData, 0), 1);  // empties
    EXPECT_FALSE(set.GetTrace(CFluorTraceSet::kData).Exists());
}

TEST(CFluorTraceSetTest, SamplesAcrossTracesAndCursor) {
    CFluorTraceSet set = MakeSet(0, 100);
    set.SetTrace(CFluorTraceSet::kPost, Ramp(500, 2));
    EXPECT_EQ(set.GetTotalSamples(), 21);
    struct Case {
        int index;
        int sample;
    };
    // The index runs through the traces in order: 0 to 2 are pre, 3 to 18 data, 19 and 20 post.
    // Index 18 is therefore data sample 15, value 1015. Below the range the answer is 0, past the
    // end it is -10.
    const Case cases[] = {{-1, 0},   {0, 100},  {2, 102},  {3, 1000},  {18, 1015},
                          {19, 500}, {20, 501}, {21, -10}, {1000, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(set.GetSample(c.index), c.sample);
    }
    // The cursor may stand one past the last sample, at 21 of 21; anything further, as 22 here,
    // goes back to 0.
    set.SetCursor(21);
    EXPECT_EQ(set.GetCursor(), 21);
    set.SetCursor(22);
    EXPECT_EQ(set.GetCursor(), 0);
}

TEST(CFluorTraceSetTest, CopyIsDeepAndKeepsMissingTracesMissing) {
    CFluorTraceSet original = MakeSet(3, 100);
    CFluorTraceSet copy;
    copy.CopyFrom(original);
    EXPECT_EQ(copy.m_params, original.m_params);
    EXPECT_EQ(copy.FormatRecordText(0x06), original.FormatRecordText(0x06));
    EXPECT_FALSE(copy.GetTrace(CFluorTraceSet::kPost).Exists());
    // Appending to the original after the copy shows that the buffers are separate: the copy keeps
    // its 16 samples.
    original.AppendSample(CFluorTraceSet::kData, 7);
    EXPECT_EQ(copy.GetTrace(CFluorTraceSet::kData).Count(), 16);
}

TEST(CFluorTraceSetTest, TypeAndTimeTexts) {
    struct Case {
        int16_t type;
        int16_t phase;
        const char* typeText;
        const char* timeText;
        int result;
    };
    // Type 5 has a text only with phase 3 or 4. An unknown combination returns 0 but still fills
    // both strings with placeholders, so a caller can show them without checking the result.
    const Case cases[] = {
        {0, 100, "Fo", "14:07:09", 1},        {1, 100, "Fs", "14:07:09", 1},
        {2, 100, "Fv/Fm", "14:07:09", 1},     {3, 100, "PSII", "14:07:09", 1},
        {4, 100, "Fo'", "14:07:09", 1},       {30, 100, "[LA] PSII", "14:07:09", 1},
        {40, 100, "[LA] Fo'", "14:07:09", 1}, {5, 3, "phiPSR@PSII", "14:07:09", 1},
        {5, 4, "phiPSR@Fo'", "14:07:09", 1},  {5, 100, "Unknown", "??:??:??", 0},
        {50, 100, "Unknown", "??:??:??", 0},  {100, 100, "Unknown", "??:??:??", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.phase);
        CFluorTraceSet set;
        set.m_params = MakeBlock(c.type, c.phase);
        std::string type;
        std::string time;
        EXPECT_EQ(set.GetTypeAndTime(type, time), c.result);
        EXPECT_EQ(type, c.typeText);
        EXPECT_EQ(time, c.timeText);
    }
}

}  // namespace

/*
 * Checks the lines the control appends to its data file: records, key-press comments, steady-Pn
 * marks and add-on phases. SetTabrixName names a file that must already exist, the Load calls set
 * the values a record is built from, and each writer then adds its lines at the end. The record
 * and phase writers answer 1 when they have written and 7 when the file cannot be opened. SteadyPN
 * gathers samples over several calls, so its result depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/livedata/tests/NimbrelFixture.h"

namespace {

using nimbreltest::Line;
using nimbreltest::NimbrelFixture;
using nimbreltest::ReadBytes;
using nimbreltest::SameBytes;

// A record line: the 22 measured fields, ten empty ones, CR LF.
std::string Record(const std::vector<std::string>& fields) {
    // The first field has no tab before it; each of the ten tabs at the end adds an empty field,
    // so 22 fields give 32 columns.
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : "\t") + fields[i];
    }
    return line + std::string(10, '\t') + "\r\n";
}

// Put into the file by the tests, not by the control; it has to stay in front of everything the
// writers append.
const std::string kHead = Line(";[FILEHEAD]=1\t2\t1\t0") + Line(";[SESSIONTIME]=3\t14\t2024\t9\t0");

using RecordLines = NimbrelFixture;

TEST_F(RecordLines, ScriptedSequenceGivesTheGoldenDataFile) {
    const std::string path = folder.Write("leaf.tbx", kHead);
    ctrl->SetTabrixName(path);

    // Nothing loaded yet: every field 0.
    EXPECT_EQ(ctrl->RecordData(""), 1);

    ctrl->LoadTime(14, 3, 9, 5, 7);
    ctrl->LoadCalculated(1.25f, 0.5f, 26.75f, 12.34f, 280.5f, 1013.0f);
    ctrl->LoadVarious(4, 1, 25.5f, 0.5f, 850, 300.0f);
    // The 5 and 2 given here replace the 4 and 1 from LoadVarious, and the record shows them under
    // PT and LTC.
    ctrl->LoadOthers(5, 2, 1013, 3);
    ctrl->LoadGases(402.5f, -12.25f, 18.5f, 1.75f);
    // A comment without line end gets one; a text with one keeps it.
    EXPECT_EQ(ctrl->RecordKeyPressData("Comment=leaf one"), 1);
    EXPECT_EQ(ctrl->RecordData(";Treatment=shade\r\n"), 1);

    int16_t count = -1;
    // Seven calls only collect samples; the eighth judges them and writes the ;SteadyPN line, but
    // no record.
    for (int call = 1; call <= 7; ++call) {
        EXPECT_EQ(ctrl->SteadyPN(1.0f, 12.34f, count), 0);
    }
    EXPECT_EQ(ctrl->SteadyPN(1.0f, 12.34f, count), 1);

    ctrl->NimbrelMode(40);
    // Entering a module phase from no record writes the record first.
    EXPECT_EQ(ctrl->WritePluginRecordPhase(1, 5, 100, 3, 0), 1);
    EXPECT_EQ(ctrl->WritePluginRecordPhase(1, 5, 3, 4, 0), 1);
    // With 2 as the first argument nothing is written, so the expected text has no line for this
    // call.
    EXPECT_EQ(ctrl->WritePluginRecordPhase(2, 5, 100, 3, 0), 0);

    const std::string zeros =
        Record({"0",    "0",    "0",    "0",    "0",    "0", "0.00", "0.00", "0",    "0.00", "0.00",
                "0.00", "0.00", "0.00", "0.00", "0.00", "0", "0.00", "0.00", "0.00", "0",    "0"});
    // MTH DAY HR MIN SEC PT CO2R CO2D PAR MBR MBD TC LAR FLOW EVAP GS LTC TL PN CI ATMP SC
    const std::string loaded =
        Record({"3",   "14",    "9",     "5",      "7",    "5",      "402.50", "-12.25",
                "850", "18.50", "1.75",  "25.50",  "0.50", "300.00", "1.25",   "0.50",
                "2",   "26.75", "12.34", "280.50", "1013", "3"});
    // The pieces stand in the order of the calls. A text handed to a record writer goes ahead of
    // its record, and a key press puts ;KeyPress=0 between the two.
    const std::string expected = kHead + zeros + Line("Comment=leaf one") + Line(";KeyPress=0") +
                                 loaded + Line(";Treatment=shade") + loaded +
                                 Line(";SteadyPN=12.30") + loaded +
                                 Line(";AddOnPhase=1\t40\t3\t14\t9\t5\t7\t5\t100\t3") +
                                 Line(";AddOnPhase=1\t40\t3\t14\t9\t5\t7\t5\t3\t4");
    EXPECT_TRUE(SameBytes(expected, ReadBytes(path)));
}

TEST_F(RecordLines, BlockTwoProbeTypeAndLedTuningFeedTheRecord) {
    const std::string path = folder.Write("led.tbx", kHead);
    ctrl->SetTabrixName(path);
    ctrl->LoadVarious(4, 1, 0, 0, 850, 0);
    // The type 5 given here takes the place of the 4 from LoadVarious in the PT column.
    ctrl->LoadBLine2Values(5, 1, 0, 0, 0, 0, 1, 0);
    // Outside LED tuning the tuning PAR is not taken.
    ctrl->LEDTuning(123);
    ctrl->NimbrelMode(101);
    // In mode 101 this value takes the place of the 850 from LoadVarious in the PAR column.
    ctrl->LEDTuning(456);
    ASSERT_EQ(ctrl->RecordData(""), 1);
    EXPECT_EQ(ReadBytes(path),
              kHead + Record({"0",   "0",    "0",    "0",    "0",    "5",    "0.00", "0.00",
                              "456", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                              "1",   "0.00", "0.00", "0.00", "0",    "0"}));
}

TEST_F(RecordLines, ADataFileThatCannotBeOpenedFailsEveryWriter) {
    // The folder exists but the file does not; the last check shows that no writer creates it.
    ctrl->SetTabrixName(folder.File("missing.tbx"));
    struct Case {
        const char* name;
        int (*write)(CNimbrelCtrl&);
        int expected;
    };
    const Case cases[] = {
        {"record", [](CNimbrelCtrl& c) -> int { return c.RecordData("x"); }, 7},
        {"key press", [](CNimbrelCtrl& c) -> int { return c.RecordKeyPressData(""); }, 7},
        {"phase with its record",
         [](CNimbrelCtrl& c) -> int { return c.WritePluginRecordPhase(1, 2, 100, 1, 0); }, 7},
        {"phase alone",
         [](CNimbrelCtrl& c) -> int { return c.WritePluginRecordPhase(1, 2, 1, 2, 1); }, 7},
        {"steady Pn found but not written",
         [](CNimbrelCtrl& c) -> int {
             int16_t count = 0;
             // Fills the seven samples, so that the call after the loop finds a steady value and
             // then fails to write it; the count goes back to 0 all the same.
             for (int i = 0; i < 7; ++i) {
                 c.SteadyPN(1.0f, 5.0f, count);
             }
             const int result = c.SteadyPN(1.0f, 5.0f, count);
             EXPECT_EQ(count, 0);
             return result;
         },
         CNimbrelCtrl::kSteadyNotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(*ctrl), c.expected);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing.tbx")));
}

// Each step: threshold, Pn, the expected result and out count.
struct SteadyStep {
    float threshold;
    float pn;
    int result;
    int count;
};

struct SteadyCase {
    const char* name;
    std::vector<SteadyStep> steps;
    const char* steadyLine;  // written on the last step, or nullptr
};

// Builds seven collecting calls with counts 1 to 7, then the judging call. Its Pn of 50.0 is not a
// sample: if it were counted, the constant case would not be steady.
std::vector<SteadyStep> Ramp(float start, float step, float threshold, int lastResult) {
    std::vector<SteadyStep> steps;
    for (int i = 0; i < 7; ++i) {
        steps.push_back({threshold, start + step * static_cast<float>(i), 0, i + 1});
    }
    steps.push_back({threshold, 50.0f, lastResult, 0});
    return steps;
}

TEST_F(RecordLines, SteadyPnCollectsSevenSamplesAndTestsTheirSlope) {
    // Threshold 1.0 is spread over the six intervals between seven samples, 1 / 6 = 0.167, so a
    // slope of 0.2 fails and 0.1 passes. The value written belongs to the first sample, not to the
    // mean: the slow rise runs from 10.05 to 10.65 with a mean of 10.35, and the line says 10.00.
    const SteadyCase cases[] = {
        {"constant", Ramp(12.34f, 0.0f, 1.0f, 1), ";SteadyPN=12.30"},
        // Limit 1/6 per interval.
        {"rising 0.2 is not steady", Ramp(10.0f, 0.2f, 1.0f, 0), nullptr},
        {"rising 0.1 is steady, value at the first sample", Ramp(10.05f, 0.1f, 1.0f, 1),
         ";SteadyPN=10.00"},
        {"falling 0.1 is steady", Ramp(8.05f, -0.1f, 1.0f, 1), ";SteadyPN=8.00"},
        {"threshold out of range",
         {{0.1f, 5.0f, 0, 0}, {2.5f, 5.0f, 0, 0}, {0.0f, 0.0f, 0, 0}},
         nullptr},
        {"a new threshold restarts",
         {{1.0f, 5.0f, 0, 1}, {1.0f, 5.0f, 0, 2}, {1.5f, 5.0f, 0, 1}, {1.5f, 5.0f, 0, 2}},
         nullptr},
        {"Pn 99.9 restarts",
         {{1.0f, 5.0f, 0, 1}, {1.0f, 99.9f, 0, 0}, {1.0f, 5.0f, 0, 1}},
         nullptr},
        {"a restart call drops the samples",
         {{1.0f, 5.0f, 0, 1}, {0, 0, 0, 0}, {1.0f, 5.0f, 0, 1}},
         nullptr},
    };
    for (const SteadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("steady.tbx", kHead);
        // Each case gets a new control, since samples and threshold stay in the control between
        // calls.
        CNimbrelCtrl fresh(events, ui);
        fresh.SetTabrixName(path);
        int step = 0;
        for (const SteadyStep& s : c.steps) {
            SCOPED_TRACE(++step);
            // No step expects -1, so a call that failed to set the count would show.
            int16_t count = -1;
            EXPECT_EQ(fresh.SteadyPN(s.threshold, s.pn, count), s.result);
            EXPECT_EQ(count, s.count);
        }
        EXPECT_EQ(ReadBytes(path), kHead + (c.steadyLine ? Line(c.steadyLine) : std::string()));
    }
}

}  // namespace

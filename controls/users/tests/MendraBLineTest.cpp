/*
 * Checks the text lines the control builds for the analyser's parameter blocks and the rules for
 * sending them. A typical test loads a set into a fresh MendraFixture, asks the control for a line
 * and compares it character for character, closing carriage return included. The values come from
 * the loaded set, the caller, an override by the main window or what was last reported through the
 * QInfo calls. The later tests cover state that outlives one call: the saved block 4, the block 3
 * prepared for recording and the connection flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/users/tests/MendraCtrlFixture.h"

namespace {

using mendratest::ChamberSet;
using mendratest::CuvetteSet;
using mendratest::MendraFixture;

// The numbers trace back to CuvetteSet: block 4 is fLAR 2.5, fFlow 150, iControlC 380, iControlH
// 50, iControlT 25, iControlP 1200, iCType 2 and iHType 1, in that order.
TEST(MendraBLines, BlocksOneToFiveOfTheCurrentSet) {
    struct Case {
        const char* name;
        ParamSet set;
        int block;
        const char* line;
    };
    // Some fields are not copied as they stand: iProbeType 1 becomes class 5 in block 2, and the
    // iZType 1 of a chamber set goes out as 3 in block 1.
    const Case cases[] = {
        {"cuvette block 1", CuvetteSet(), 1, "1,1,30,100,1,6\r"},
        {"cuvette block 2: auto HQV is class 5", CuvetteSet(), 2, "2,5,1,0.15,0.30,0,1,0.50\r"},
        {"cuvette block 3 from the definition", CuvetteSet(), 3,
         "3,20.00,190.00,2000,1.00,0.50,1.02,0.95\r"},
        {"cuvette block 4", CuvetteSet(), 4, "4,2.50,150,380,50,25,1200,2,1\r"},
        {"cuvette block 5", CuvetteSet(), 5, "5,0,0,2000,75,25,5,100,10.50\r"},
        {"closed chamber zeroes manually without warnings", ChamberSet(26), 1, "1,3,30,100,1,6\r"},
        {"closed chamber 26 is the canopy class", ChamberSet(26), 2, "2,6,1,0.15,0.30,0,1,0.50\r"},
        {"other closed chambers are class 1", ChamberSet(16), 2, "2,1,1,0.15,0.30,0,1,0.50\r"},
        {"block 0 is none", CuvetteSet(), 0, ""},
        {"block 6 is none", CuvetteSet(), 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new control for each case keeps the set of one case from reaching the next.
        MendraFixture f;
        f.ctrl.SetCurrentParams(c.set);
        EXPECT_EQ(f.ctrl.GetNextBLine(static_cast<int16_t>(c.block)), c.line);
    }
}

TEST(MendraBLines, DefaultsAreSentBeforeAnySetLoads) {
    MendraFixture f;
    EXPECT_EQ(f.ctrl.GetNextBLine(1), "1,1,30,100,1,0\r");
    EXPECT_EQ(f.ctrl.GetNextBLine(4), "4,2.50,150,1000,50,50,1000,1,1\r");
    EXPECT_EQ(f.ctrl.GetNextBLine(5), "5,0,0,2000,75,25,5,100,10.00\r");
}

TEST(MendraBLines, BlockThreeShowsInTheQuickInformationUntilTheAnalyserReports) {
    MendraFixture f;
    f.ctrl.SetCurrentParams(CuvetteSet());
    f.ctrl.QInfoB3(1, 2, 3, 4, 5, 6, 7);
    // The returned line does not matter here: building it replaces the 1 to 7 reported above with
    // the set's definition in the quick information.
    f.ctrl.GetNextBLine(3);
    EXPECT_EQ(f.ctrl.GetQuickInfo().m_B3, mendratest::CuvetteDefinition());
}

// The module may replace iControlP, the 1200 in block 4. Results 1 and 3 take its value and drop
// the fraction, so 99.9 goes out as 99.
TEST(MendraBLines, FluorescenceModuleMayOverrideThePARSetPoint) {
    struct Case {
        const char* name;
        int16_t pluginType;
        int16_t result;
        float value;
        const char* line;
        int calls;
    };
    const Case cases[] = {
        {"result 3 takes the value cut toward zero", 1, 3, 12.7f, "4,2.50,150,380,50,25,12,2,1\r",
         1},
        {"result 1 takes the value", 1, 1, 99.9f, "4,2.50,150,380,50,25,99,2,1\r", 1},
        {"result 2 keeps the set's value", 1, 2, 12.7f, "4,2.50,150,380,50,25,1200,2,1\r", 1},
        {"without the module nobody is asked", 0, 3, 12.7f, "4,2.50,150,380,50,25,1200,2,1\r", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MendraFixture f;
        f.ctrl.SetCurrentParams(CuvetteSet());
        f.ctrl.SetIPluginType(c.pluginType);
        f.events.overrideResult = c.result;
        f.events.overrideValue = c.value;
        EXPECT_EQ(f.ctrl.GetNextBLine(4), c.line);
        // Result 2 and plugin type 0 give the same line; the count, 1 against 0, tells a declined
        // override from one that was not requested.
        EXPECT_EQ(f.events.overrideCalls, c.calls);
    }
}

TEST(MendraBLines, RestorableBlockFourPutsTheAnalyserBack) {
    MendraFixture f;
    f.ctrl.SetCurrentParams(CuvetteSet());
    const char* const setLine = "4,2.50,150,380,50,25,1200,2,1\r";

    // Without a save the set's own values come back, whatever is asked.
    EXPECT_EQ(f.ctrl.FormatRestorableBLine4(0, 9, 9, 9, 9, 9, 9, 3, 3), setLine);

    // The analyser runs other values; a temporary line saves them.
    f.ctrl.QInfoB4(3.0f, 200.0f, 400.7f, 20.2f, 0.0f, 500.0f, 1, 3);
    // The line carries the caller's values, while those reported through QInfoB4 are kept for the
    // next call with 0 as first argument.
    EXPECT_EQ(f.ctrl.FormatRestorableBLine4(1, 1.5f, 100, 800, 10, 30, 1500, 3, 2),
              "4,1.50,100,800,10,30,1500,3,2\r");
    // The 9s and 3s are ignored. The saved values come back with the whole-number fields cut, so
    // 400.7 is sent as 400 and 20.2 as 20.
    EXPECT_EQ(f.ctrl.FormatRestorableBLine4(0, 9, 9, 9, 9, 9, 9, 3, 3),
              "4,3.00,200,400,20,0,500,1,3\r");
    // The save is used once.
    EXPECT_EQ(f.ctrl.FormatRestorableBLine4(0, 9, 9, 9, 9, 9, 9, 3, 3), setLine);
}

TEST(MendraBLines, CallerValueLines) {
    MendraFixture f;
    EXPECT_EQ(f.ctrl.FormatBLine2(6, 0, 0.14f, 1.5f, 800, 2, 1.0f), "2,6,0,0.14,1.50,800,2,1.00\r");
    EXPECT_EQ(f.ctrl.FormatBLine4(2.5f, 150, 380, -5, 50, 0, 1, 4), "4,2.50,150,380,-5,50,0,1,4\r");
    // Block 6 fields are padded to two digits, so 5 becomes 05; a value that needs three, such as
    // 100, gives an empty line instead of a longer one.
    EXPECT_EQ(f.ctrl.FormatBLine6(5, 3, 9, 10, 7), "6,05,03,09,10,07\r");
    EXPECT_EQ(f.ctrl.FormatBLine6(31, 12, 99, 23, 59), "6,31,12,99,23,59\r");
    EXPECT_EQ(f.ctrl.FormatBLine6(5, 3, 100, 10, 7), "");
}

TEST(MendraBLines, PreparedBlockThreeForRecording) {
    MendraFixture f;
    ParamSet set = CuvetteSet();
    f.ctrl.SetCurrentParams(set);
    ASSERT_EQ(f.ctrl.PrepareB3ForRecording(0), 1);
    const std::string prepared = f.ctrl.GetPreparedB3ForRecording();
    EXPECT_EQ(prepared.substr(0, 2), "3,");
    EXPECT_EQ(prepared.back(), '\r');

    // A light type the table does not know keeps what was prepared.
    set.iLightType = 7;
    f.ctrl.SetCurrentParams(set);
    EXPECT_EQ(f.ctrl.PrepareB3ForRecording(1), 0);
    EXPECT_EQ(f.ctrl.GetPreparedB3ForRecording(), prepared);
    EXPECT_EQ(f.ctrl.GetTransForRecording(9), 0.0f);

    // Starting a recording keeps the prepared line and stopping clears it, so the next recording
    // needs a new preparation.
    f.ctrl.Recording(1);
    EXPECT_EQ(f.ctrl.GetPreparedB3ForRecording(), prepared);
    f.ctrl.Recording(0);
    EXPECT_EQ(f.ctrl.GetPreparedB3ForRecording(), "");
}

TEST(MendraBLines, EventsThatNeedTheAnalyserWaitForTheConnection) {
    MendraFixture f;
    f.ctrl.FireSetBLine1("1,1,30,100,1,6\r");
    f.ctrl.FireSetBLine6("6,05,03,09,10,07\r");
    f.ctrl.FireStartParameterBlockTransfer(2);
    EXPECT_TRUE(f.events.bLines.empty());
    EXPECT_TRUE(f.events.transfers.empty());

    f.ctrl.SetPelnoConnected(1);
    f.ctrl.FireSetBLine1("1,1,30,100,1,6\r");
    f.ctrl.FireSetBLine6("6,05,03,09,10,07\r");
    f.ctrl.FireStartParameterBlockTransfer(2);
    // Each line appears once, so the calls made before the connection were dropped, not queued; a
    // caller has to fire again after connecting.
    EXPECT_EQ(f.events.bLines,
              (std::vector<std::string>{"1:1,1,30,100,1,6\r", "6:6,05,03,09,10,07\r"}));
    EXPECT_EQ(f.events.transfers, std::vector<int16_t>{2});
}

}  // namespace

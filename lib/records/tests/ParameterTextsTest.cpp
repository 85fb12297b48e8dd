/*
 * Pins down the exact wording and the lookup rules of the parameter text classes: captions for
 * codes, comma-separated lines ending in a carriage return, and yes/no answers given as 1 or 0.
 * Most tests walk a table whose rows hold the inputs and the expected results, so a new code is
 * usually covered by adding a row. The CBLine4Texts tests also cover kept state: a setter takes a
 * list item, the getters then give its mode or value and its text, and Clear empties them. Strings
 * are compared whole, so a changed space or unit fails a test.
 */
#include <gtest/gtest.h>

#include "lib/records/CBLine1Texts.h"
#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/records/CPluginTexts.h"

namespace {

// The second argument selects the form: 0 gives the long text, 1 the short one. Types 0 to 4 have
// captions; the rows 5 and -1 show that a code on either side of that range is put into an error
// text instead of being rejected or clamped.
TEST(CBLine1Texts, ZeroPumpAndRecordingTexts) {
    struct Case {
        int type;
        const char* longText;
        const char* shortText;
    } zero[] = {
        {0, "Manual With Warnings", "Man [Warn]"},
        {1, "Automatic", "Auto"},
        {2, "Auto Zero with Stored Diff Bal", "Auto [SDB]"},
        {3, "Manual Without Warnings", "Manual"},
        {4, "Suppress [Initiate 5V]", "Off [5V]"},
        {5, "ZType Error [5]", "ZT Err[5]"},
        {-1, "ZType Error [-1]", "ZT Err[-1]"},
    };
    CBLine1Texts texts;
    for (const Case& c : zero) {
        // All rows share the same two checks, so the trace is what tells which type failed.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(texts.GetZeroTypeText(c.type, 0), c.longText);
        EXPECT_EQ(texts.GetZeroTypeText(c.type, 1), c.shortText);
    }
    EXPECT_EQ(texts.GetPumpModeText(0), "Off");
    EXPECT_EQ(texts.GetPumpModeText(1), "On");
    EXPECT_EQ(texts.GetPumpModeText(2), "PmpMode Err [2]");
    EXPECT_EQ(texts.GetRecordingIntervalText(3, 1), "On (30 s)");
    EXPECT_EQ(texts.GetRecordingIntervalText(3, 0), "Recording at 30 second intervals");
    EXPECT_EQ(texts.GetRecordingIntervalText(0, 1), "OFF");
    EXPECT_EQ(texts.GetRecordingIntervalText(0, 0), "Not Enabled");
    // The line opens with its block number 1, then repeats the five arguments in call order, and
    // ends in a carriage return without a line feed.
    EXPECT_EQ(texts.FormatBLine1(3, 10, 100, 1, 0), "1,3,10,100,1,0\r");
}

TEST(CBLine1Texts, AveragingAndMinimumFlowByProbe) {
    CBLine1Texts texts;
    // The position in the array is the probe type, so the single 0 means that type 5 is the one
    // refused.
    const int averaging[] = {1, 1, 1, 1, 1, 0, 1, 1};  // probe types 0..7
    for (int type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(texts.IsAveragingAllowed(type), averaging[type]);
    }
    // The values next to either end of the table, -1 and 8, count as not allowed.
    EXPECT_EQ(texts.IsAveragingAllowed(-1), 0);
    EXPECT_EQ(texts.IsAveragingAllowed(8), 0);
    // The position is the probe class: classes 0 to 2 have no minimum, classes 3 to 6 need a flow
    // of 50.
    const int minFlow[] = {0, 0, 0, 50, 50, 50, 50};  // probe classes 0..6
    for (int probeClass = 0; probeClass < 7; ++probeClass) {
        SCOPED_TRACE(probeClass);
        EXPECT_EQ(texts.GetMinAnalysisFlow(probeClass), minFlow[probeClass]);
    }
}

TEST(CBLine2Texts, LightLeafTemperatureAndControlTexts) {
    // Code -1 has a caption of its own and is not treated as an error, unlike 4, which gets the
    // error text. Both read the same in the long and the short form, as does LED.
    struct Case {
        int type;
        const char* longText;
        const char* shortText;
    } light[] = {
        {0, "Ambient", "AMB"},
        {1, "LED", "LED"},
        {2, "Tungsten Halogen", "TH"},
        {3, "LED(AB)", "LED(AB)"},
        {-1, "Light Type not Applicable", "Light Type not Applicable"},
        {4, "LType Error [4]", "LType Error [4]"},
    };
    CBLine2Texts texts;
    for (const Case& c : light) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(texts.GetLightTypeText(c.type, 0), c.longText);
        EXPECT_EQ(texts.GetLightTypeText(c.type, 1), c.shortText);
    }
    EXPECT_EQ(texts.GetLeafTempMethodText(0), "Energy Balance");
    EXPECT_EQ(texts.GetLeafTempMethodText(1), "Thermistor");
    EXPECT_EQ(texts.GetLeafTempMethodText(2), "IR Sensor");
    EXPECT_EQ(texts.GetLeafTempMethodText(3), "LTCal Error [3]");
    EXPECT_EQ(texts.GetLightControlText(0), "Auto");
    // Light control has no error text for this value: 0 reads Auto, and 5 simply reads Set.
    EXPECT_EQ(texts.GetLightControlText(5), "Set");
}

TEST(CBLine2Texts, LightTypeAllowedByProbeAndChamber) {
    // The answer depends on probe and chamber together. Probe type 1 normally takes light types 0,
    // 1 and 2, but with chamber 22 it loses type 2 and gains type 3. Probe type 2 with the same
    // chamber 22 keeps 0, 1 and 2, so the chamber number alone decides nothing.
    struct Case {
        int probeType;
        int chamberType;
        int allowed[5];  // light types 0..4
    } cases[] = {
        {0, 0, {0, 0, 0, 0, 0}},  {1, 0, {1, 1, 1, 0, 0}}, {1, 22, {1, 1, 0, 1, 0}},
        {2, 22, {1, 1, 1, 0, 0}}, {3, 5, {1, 1, 1, 0, 0}}, {4, 13, {0, 0, 0, 0, 0}},
    };
    CBLine2Texts texts;
    for (const Case& c : cases) {
        for (int light = 0; light < 5; ++light) {
            SCOPED_TRACE(testing::Message() << c.probeType << "/" << c.chamberType << "/" << light);
            EXPECT_EQ(texts.IsLightTypeAllowed(c.probeType, c.chamberType, light),
                      c.allowed[light]);
        }
        // Light type -1 has a display text, yet it can't be chosen for any of these pairs.
        EXPECT_EQ(texts.IsLightTypeAllowed(c.probeType, c.chamberType, -1), 0);
    }
    // Types 1 and 3 count as cuvette probes and 0 and 4 do not, which agrees with the table above,
    // where the rows of types 0 and 4 allow no light at all.
    EXPECT_EQ(texts.IsCuvetteProbe(0), 0);
    EXPECT_EQ(texts.IsCuvetteProbe(1), 1);
    EXPECT_EQ(texts.IsCuvetteProbe(3), 1);
    EXPECT_EQ(texts.IsCuvetteProbe(4), 0);
}

TEST(CBLine2Texts, LeafTemperatureMethodsByProbeAndChamber) {
    // A method that is allowed is its own choice; otherwise another allowed one replaces it, and
    // -1 means that there is none. For probe 1 with chamber 0, methods 0 and 2 are allowed, so
    // asking for 1 gives 2; with chamber 22 only 0 is left, so 1 and 2 both give 0. The base type
    // doesn't decide alone: chambers 1005 and 1000 both have base type 8, but only 1005 allows a
    // method.
    struct Case {
        int probeType;
        int chamberType;
        int baseType;
        int allowed[3];    // methods 0..2
        int chosenFor[3];  // GetAllowedLeafTempMethod of methods 0..2
    } cases[] = {
        {2, 0, 0, {1, 1, 0}, {0, 1, 0}},       {3, 5, 0, {1, 1, 0}, {0, 1, 0}},
        {1, 0, 0, {1, 0, 1}, {0, 2, 2}},       {1, 9, 0, {1, 0, 1}, {0, 2, 2}},
        {1, 11, 0, {1, 1, 0}, {0, 1, 0}},      {1, 22, 0, {1, 0, 0}, {0, 0, 0}},
        {1, 13, 0, {0, 0, 0}, {-1, -1, -1}},   {1, 1005, 8, {1, 0, 1}, {0, 2, 2}},
        {1, 1000, 8, {0, 0, 0}, {-1, -1, -1}}, {0, 0, 0, {0, 0, 0}, {-1, -1, -1}},
        {4, 13, 0, {0, 0, 0}, {-1, -1, -1}},
    };
    CBLine2Texts texts;
    for (const Case& c : cases) {
        for (int method = 0; method < 3; ++method) {
            SCOPED_TRACE(testing::Message()
                         << c.probeType << "/" << c.chamberType << "/" << method);
            // The two calls take the same four integers in a different order: here the method
            // comes last, in GetAllowedLeafTempMethod it comes second. A mix-up would still
            // compile.
            EXPECT_EQ(texts.IsLeafTempMethodAllowed(c.probeType, c.chamberType, c.baseType, method),
                      c.allowed[method]);
            EXPECT_EQ(
                texts.GetAllowedLeafTempMethod(c.probeType, method, c.chamberType, c.baseType),
                c.chosenFor[method]);
        }
    }
}

TEST(CBLine2Texts, BlockTwoLineWithProbeTypeOrClass) {
    CBLine2Texts texts;
    // With a first argument of 0 the probe type is written as it is, here 3. The fractional values
    // get two decimals, so 0.5 becomes 0.50.
    EXPECT_EQ(texts.FormatBLine2(0, 3, 1, 0.85f, 0.25f, 0, 2, 0.5f), "2,3,1,0.85,0.25,0,2,0.50\r");
    // With a first argument of 1 the line carries the probe class in place of the type: type 3 is
    // written as 4, type 4 as 3. The unknown type 9 gives class 0, the same as type 0.
    struct Case {
        int probeType;
        int probeClass;
    } classes[] = {{0, 0}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 1}, {6, 2}, {7, 1}, {9, 0}};
    for (const Case& c : classes) {
        SCOPED_TRACE(c.probeType);
        EXPECT_EQ(texts.FormatBLine2(1, c.probeType, 0, 1, 1, 0, 0, 1),
                  "2," + std::to_string(c.probeClass) + ",0,1.00,1.00,0,0,1.00\r");
    }
}

TEST(CBLine4Texts, ControlModeTexts) {
    CBLine4Texts texts;
    // The same mode number means different things for CO2 and H2O: 0 is an error for CO2 but a
    // valid H2O mode, and 4 likewise. The unit is a percentage for modes 0 and 1 and mb for the
    // other rows, even for mode 5, which has no H2O caption.
    struct Case {
        int mode;
        const char* co2;
        const char* h2o;
        const char* unit;
    } cases[] = {
        {0, "CType Error [0]", "Cuvette (An) % RH (vs Leaf T)", "%"},
        {1, "Supply (Ref) Approximate ppm", "Supply (Ref) % Ambient", "%"},
        {2, "Supply (Ref) Set ppm", "Supply (Ref) Set mb (0 to Ambient)", "mb"},
        {3, "Cuvette (An) Set ppm", "Cuvette (An) Set mb (0 to Dewpoint)", "mb"},
        {4, "CType Error [4]", "Leaf to Cuvette VPD", "mb"},
        {5, "CType Error [5]", "HType Error [5]", "mb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(texts.GetCO2ControlText(c.mode, 1), c.co2);
        EXPECT_EQ(texts.GetH2OControlText(c.mode, 1), c.h2o);
        EXPECT_EQ(texts.GetH2OUnitText(c.mode), c.unit);
        // A last argument of 0 wins over the mode, so even a mode with an error text reads as
        // unavailable.
        EXPECT_EQ(texts.GetCO2ControlText(c.mode, 0), "CO2 Control Unavailable");
        EXPECT_EQ(texts.GetH2OControlText(c.mode, 0), "H2O Control Unavailable");
    }
    // The temperature value doubles as a mode: exactly 50 tracks ambient, exactly 0 means none,
    // and values between them, up to 49.99 here, are entered ones. Above 50 or below 0 the text is
    // an error with the value to two decimals.
    struct TempCase {
        float value;
        const char* text;
    } temps[] = {{50.0f, "Track Ambient"},       {0.0f, "None"},
                 {25.0f, "Entered Values"},      {49.99f, "Entered Values"},
                 {50.5f, "TType Error [50.50]"}, {-1.0f, "TType Error [-1.00]"}};
    for (const TempCase& t : temps) {
        SCOPED_TRACE(t.value);
        EXPECT_EQ(texts.GetTempControlText(t.value), t.text);
    }
}

TEST(CBLine4Texts, ListItemsKeepTheirModes) {
    CBLine4Texts texts;
    // The CO2 list starts at mode 1, so the item is one less than its mode: item 0 gives mode 1,
    // item 2 gives mode 3.
    const int co2Modes[] = {1, 2, 3};
    for (int item = 0; item <= CBLine4Texts::kLastCO2Item; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(texts.SetCO2ControlItem(item), 1);
        EXPECT_EQ(texts.GetCO2Mode(), co2Modes[item]);
        EXPECT_EQ(texts.GetCO2Text(), texts.GetCO2ControlText(co2Modes[item], 1));
    }
    // A refused item returns 0 but still changes the kept text, which now shows the error for 3.
    EXPECT_EQ(texts.SetCO2ControlItem(3), 0);
    EXPECT_EQ(texts.GetCO2Text(), "CType Error [3]");

    // The H2O list isn't in mode order: mode 0 stands third. Items must therefore go through this
    // mapping and can't be used as modes.
    const int h2oModes[] = {1, 2, 0, 3, 4};
    for (int item = 0; item <= CBLine4Texts::kLastH2OItem; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(texts.SetH2OControlItem(item), 1);
        EXPECT_EQ(texts.GetH2OMode(), h2oModes[item]);
    }
    // Item 2 stands for mode 0, so the text is the relative humidity one and not that of mode 2.
    EXPECT_EQ(texts.SetH2OControlItem(2), 1);
    EXPECT_EQ(texts.GetH2OText(), "Cuvette (An) % RH (vs Leaf T)");
    EXPECT_EQ(texts.SetH2OControlItem(5), 0);

    // Each item stores a stand-for value, and the text then follows from that value by the same
    // rule as GetTempControlText: item 0 stores 50, which reads as Track Ambient.
    struct TempCase {
        int item;
        int value;
        const char* text;
    } temps[] = {{0, 50, "Track Ambient"}, {1, 25, "Entered Values"}, {2, 0, "None"}};
    for (const TempCase& t : temps) {
        SCOPED_TRACE(t.item);
        EXPECT_EQ(texts.SetTempControlItem(t.item), 1);
        EXPECT_EQ(texts.GetTempValue(), t.value);
        EXPECT_EQ(texts.GetTempText(), t.text);
    }
    EXPECT_EQ(texts.SetTempControlItem(3), 0);
    // After the setters above have filled mode, value and text, Clear must bring the mode back to
    // 0 and leave the text empty, not at None.
    texts.Clear();
    EXPECT_EQ(texts.GetCO2Mode(), 0);
    EXPECT_EQ(texts.GetTempText(), "");
}

TEST(CBLine4Texts, ControlAvailabilityByProbeClassPumpAndProbe) {
    // Kinds in the order leaf area, flow, CO2/H2O, temperature, PAR.
    const int kinds[] = {0, 1, 2, 4, 5};
    // The columns of available follow the positions in kinds, not the kind numbers, so the fourth
    // column is kind 4. Class 4 needs both the pump and PAR type 1 for PAR control, while class 5
    // has it with the pump off and type 0. An absent probe takes everything from class 5 but
    // leaves class 3 its leaf area.
    struct Case {
        int probeClass;
        int pumpOn;
        int parType;
        int present;
        int available[5];
    } cases[] = {
        {0, 1, 0, 1, {0, 1, 1, 0, 0}}, {1, 1, 0, 0, {0, 1, 1, 0, 0}}, {2, 0, 0, 1, {0, 0, 0, 0, 0}},
        {3, 1, 1, 1, {1, 0, 0, 0, 0}}, {3, 0, 0, 0, {1, 0, 0, 0, 0}}, {4, 1, 0, 1, {1, 1, 1, 0, 0}},
        {4, 1, 1, 1, {1, 1, 1, 0, 1}}, {4, 0, 1, 1, {1, 1, 0, 0, 0}}, {5, 1, 0, 1, {1, 1, 1, 1, 1}},
        {5, 0, 0, 1, {1, 1, 0, 1, 1}}, {5, 1, 1, 0, {0, 0, 0, 0, 0}}, {6, 1, 1, 1, {0, 0, 0, 0, 0}},
    };
    CBLine4Texts texts;
    for (const Case& c : cases) {
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message()
                         << "class " << c.probeClass << " pump " << c.pumpOn << " par " << c.parType
                         << " present " << c.present << " kind " << kinds[k]);
            EXPECT_EQ(
                texts.IsControlAvailable(c.probeClass, c.pumpOn, c.parType, c.present, kinds[k], 1),
                c.available[k]);
        }
    }
}

TEST(CBLine4Texts, PanelTextsByProbeClass) {
    // Some entries are a single space and not an empty string, such as the probe text of class 0.
    // The PAR type changes the wording for class 4, whereas class 3 reads Use Sensor even with
    // type 1. In class 5 an absent probe outweighs the pump: the flow text names the external unit
    // although the pump is on.
    struct Case {
        int probeClass;
        int present;
        int pumpOn;
        int parType;
        const char* par;
        const char* leafArea;
        const char* flow;
        const char* temperature;
        const char* probe;
    } cases[] = {
        {0, 1, 1, 0, "No PAR Control", "Not Available", "Using Internal ASU", "Not Available", " "},
        {2, 0, 0, 0, "No PAR Control", "Not Available", "Disabled", "Not Available",
         "Probe not Present"},
        {3, 1, 1, 1, "PAR = Use Sensor", "Enabled", "Not Available", " ", "Probe Present"},
        {4, 1, 1, 1, "PAR = Entered Values", "Enabled", "Using Internal ASU", "Not Available",
         "Probe Present"},
        {4, 1, 0, 0, "PAR = Use Sensor", "Enabled", "Using External ASU?", "Not Available",
         "Probe Present"},
        {5, 0, 1, 1, "No PAR Control", "Disabled", "Using External ASU?", "Disabled",
         "Probe not Present"},
        {5, 1, 1, 0, "PAR = Use Sensor", "Enabled", "Using Internal ASU", "Enabled",
         "Probe Present"},
        {6, 1, 1, 1, "No PAR Control", "Unknown", " ", " ", "Probe Present"},
    };
    CBLine4Texts texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.probeClass << " present " << c.present);
        EXPECT_EQ(texts.GetPARControlText(c.probeClass, c.parType, c.present), c.par);
        EXPECT_EQ(texts.GetLeafAreaAvailability(c.probeClass, c.present), c.leafArea);
        EXPECT_EQ(texts.GetFlowAvailability(c.probeClass, c.present, c.pumpOn), c.flow);
        EXPECT_EQ(texts.GetTempAvailability(c.probeClass, c.present), c.temperature);
        EXPECT_EQ(texts.GetProbePresentText(c.probeClass, c.present), c.probe);
    }
    EXPECT_EQ(texts.GetPumpText(5, 1), "Internal Pump is On");
    EXPECT_EQ(texts.GetPumpText(5, 0), "Internal Pump is Off");
    EXPECT_FLOAT_EQ(texts.GetMaxFlow(1), 470.0f);
    EXPECT_FLOAT_EQ(texts.GetMaxFlow(0), 2500.0f);
}

TEST(CBLine4Texts, BlockFourLineAndControlSummary) {
    CBLine4Texts texts;
    // Leaf area keeps two decimals, while the other measured values are rounded to whole numbers:
    // 300.4 becomes 300 and 15.6 becomes 16. The two modes close the line unchanged.
    EXPECT_EQ(texts.FormatBLine4(2.5f, 300.4f, 380.0f, 15.6f, 25.0f, 1200.0f, 2, 3),
              "4,2.50,300,380,16,25,1200,2,3\r");
    // The name has to be set before the summary is built, since the first line of the summary
    // quotes it and it isn't an argument of the call.
    texts.SetProbeName("Auto HQV (Light Only)");
    // The summary joins the texts that the tests above check singly. H2O mode 3 brings the unit
    // mb, temperature 50 reads as Track Ambient, and class 5 with its probe present makes the
    // sections enabled.
    EXPECT_EQ(texts.FormatControlSummary(5, 380, 2, 15, 3, 50.0f, 1200, 2.5, 300, 1, 0, 1),
              "PELNO set to Auto HQV (Light Only)\r\n\r\n"
              "CO2 Control\t= 380 ppm\r\n\t[Mode = Supply (Ref) Set ppm]\r\n\r\n"
              "H2O Control\t= 15 mb\r\n\t[Mode = Cuvette (An) Set mb (0 to Dewpoint)]\r\n\r\n"
              "Temperature Control\t= Track Ambient\r\n\t[Enabled]\r\n\r\n"
              "PAR Control\t= 1200 µmol/m²/s\r\n\t[PAR = Use Sensor]\r\n\r\n"
              "Leaf Area\t\t= 2.50 cm²\r\n\t[Enabled]\r\n\r\n"
              "Flow\t\t= 300 cm³/min\r\n\t[Using Internal ASU]\r\n"
              "Internal Pump is On\r\nProbe Present");
}

// Here 1 selects the longer name and 0 the short one, the reverse of the flag in CBLine1Texts.
// Index 0 reads None in both forms, and an index without a name gets a fixed text without its
// number.
TEST(CPluginTexts, AddOnNames) {
    CPluginTexts texts;
    EXPECT_EQ(texts.GetPluginName(0, 0), "None");
    EXPECT_EQ(texts.GetPluginName(0, 1), "None");
    EXPECT_EQ(texts.GetPluginName(1, 0), "KFL");
    EXPECT_EQ(texts.GetPluginName(1, 1), "Kelvane");
    EXPECT_EQ(texts.GetPluginName(2, 1), "UnKnown");
}

}  // namespace

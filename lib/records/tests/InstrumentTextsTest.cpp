/*
 * Pins the wording that instrument codes are turned into: mode names, type names, and error and
 * status texts. CStatusTexts returns the text and keeps a kind, an action code and an advice text
 * for that last lookup, so these are read after the call and are replaced by the next one. Codes
 * without an entry of their own get a fallback text.
 */
#include <gtest/gtest.h>

#include "lib/records/CInstrumentTypeTexts.h"
#include "lib/records/CModeTexts.h"
#include "lib/records/CStatusTexts.h"
#include "resources/SharedStrings.h"

namespace {

// Advice is compared by string id through the shared table, so rewording an advice string does not
// break these tests.
std::string Shared(uint32_t id) {
    return res::SharedStringTable().Get(id);
}

// Two kinds of fallback must be kept apart: 20, 51 and -1 are given a single blank, while codes
// without a name, such as 7 or 0, give "Mode Error".
TEST(CModeTexts, ModeNames) {
    struct Case {
        int mode;
        const char* text;
    } cases[] = {
        {1, "Warm Up"},
        {5, "Zero"},
        {6, "Diff-Bal"},
        {10, "Calibration"},
        {11, "Calibration"},
        {15, "<-Parameters"},
        {16, "Parameters->"},
        {25, "Confirmation"},
        {26, "Pelno Busy"},
        {27, "Calib Check"},
        {30, "Data Dump"},
        {40, "Data Mode"},
        {50, "Stored Diff-Bal"},
        {60, "HQV Key"},
        {90, "Diagnostics->"},
        {91, "<-Diagnostics->"},
        {92, "Diag. Error"},
        {93, "Diagnostics 1"},
        {94, "Stored Zeros"},
        {95, "Diagnostics 2"},
        {96, "Diagnostics 3"},
        {97, "Diagnostics 4"},
        {98, "Diagnostics 5"},
        {100, "Alarm Pulse"},
        {101, "LED Tuning"},
        {102, "KFL Tuning"},
        {105, "MaxC"},
        {-2, "Error Mode"},
        {-3, "General Error"},
        {20, " "},
        {51, " "},
        {-1, " "},
        {7, "Mode Error"},
        {0, "Mode Error"},
        {1000, "Mode Error"},
    };
    CModeTexts texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(texts.GetModeText(c.mode), c.text);
    }
}

// Expected outcome of one lookup. An action of -1000 means that there is none; 0 cannot serve for
// that, as codes start at 0. An advice of 0 stands for an empty advice text.
struct TextCase {
    int code;
    std::string text;
    int kind;
    int action;
    uint32_t advice;  // 0: none
};

// The lookup is an argument of this call, so it has finished before the body reads the kind,
// action and advice it left behind.
void ExpectText(CStatusTexts& texts, const std::string& got, const TextCase& c) {
    EXPECT_EQ(got, c.text);
    EXPECT_EQ(texts.GetKind(), c.kind);
    EXPECT_EQ(texts.GetActionCode(), c.action);
    EXPECT_EQ(texts.GetAdvice(), c.advice == 0 ? std::string() : Shared(c.advice));
}

// The action is not always the code itself: 83 leads to action 1002. Codes 93 and 1004 share text,
// action and advice, while 1200 and 1201 share action 1200 but differ in advice. An unlisted code
// such as 84 keeps its number in the text.
TEST(CStatusTexts, ErrorTextsWithActionAndAdvice) {
    const TextCase cases[] = {
        {0, "ERROR - Fatal (PELNO) Error. Re-Boot has occured.[00]", 1, 1000, 30509},
        {20, "ERROR - Divide By Zero (PELNO) [20]", 1, 1000, 30509},
        {50, "ERROR - Bad Argument (PELNO) [50]", 1, 1000, 30509},
        {60, "Bad character received", 1, -1000, 0},
        {77, "Attempt by PC to initiate action before PELNO ready [77]", 1, 1003, 30512},
        {78, "Zero Showing Progressive Change [78]", 1, 78, 30520},
        {79, "New Zero Significantly different from previous [79]", 1, 79, 30520},
        {82, "Stored Diff-Bal cannot be calculated [82]", 1, -1000, 0},
        {83, "Temp of FESO4 too hot. (Risk of Condensation) [83]", 1, 1002, 30511},
        {90, "Diff-Bal (H20) Out of range [90]", 1, -1000, 0},
        {92, "Zero too Low [92]", 1, 1001, 30510},
        {93, "Board supply voltage < 10.2 V [93]", 1, 1004, 30513},
        {1004, "Board supply voltage < 10.2 V [93]", 1, 1004, 30513},
        {1005,
         "Pelno Memory has been Reset. Any data stored on the PELNO will have been lost [1005]", 1,
         1005, 30519},
        {1006, "Probe\\Chamber detected but Pelno not set to that mode [1006]", 1, 1006, 30514},
        {1007, "Pelno cannot detect a Chamber/Cuvette [1007]", 1, 1007, 30515},
        {1200, "PELNO Clock appears corrupted [1200]", 1, 1200, 30521},
        {1201, "PC Clock less than 2000 [1201]", 1, 1200, 30525},
        {1210, "Unexpected PELNO initialization [1210]", 1, 1210, 30523},
        {1211, "User Requested PELNO initialization [1211]", 1, 1211, 30528},
        {6000, "Arabidopsis Light Unit [LED(AB)] is not compatible with the Current PELNO EPROM", 1,
         6000, 30530},
        {-99, " ", 0, -1000, 0},
        {-2, "OFFLINE", 1, -1000, 0},
        {84, "Unknown Error/Status [84]", 1, -1000, 0},
        {-7, "Unknown Error/Status [-7]", 1, -1000, 0},
    };
    CStatusTexts texts;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.code);
        // A fatal error first, so that each row must clear what it does not set.
        texts.GetErrorText(0);
        ExpectText(texts, texts.GetErrorText(c.code), c);
    }
}

// The same number can mean different things in the two lookups: 0 is a fatal error as an error but
// "System OK" as a status. Code 79 has the same text in both, yet as a status it has kind 3 and no
// action.
TEST(CStatusTexts, StatusTextsWithKindAndOtherCodesAsErrors) {
    const TextCase cases[] = {
        {0, "System OK. Cuvette open if present [00]", 2, -1000, 0},
        {1, "Diff-Bal Required. Cuvette open if present [01]", 2, -1000, 0},
        {12, "Zero Required. Cuvette closed if present [12]", 2, -1000, 0},
        {22, "Record Key - Zero Required [22]", 2, -1000, 0},
        {72, "Thermistor or IR Sensor not present [72]", 3, -1000, 0},
        {75, "Probetype set to Analyser Only, Probe Present", 3, -1000, 0},
        {79, "New Zero Significantly different from previous [79]", 3, -1000, 0},
        {80, "Cuvette % Relative Humidity > 75% [80]", 1, -1000, 0},
        {91, "Cuvette Flow 20% Out from Set Value  [91]", 1, -1000, 0},
        {99, "Analyser Temperature < 50° [99]", 1, -1000, 0},
        {50, "ERROR - Bad Argument (PELNO) [50]", 1, 1000, 30509},
        {3, "Unknown Error/Status [3]", 1, -1000, 0},
        {-99, " ", 0, -1000, 0},
    };
    CStatusTexts texts;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Leaves kind 1, action 1000 and an advice text behind, so a status row that fails to
        // clear them shows up.
        texts.GetErrorText(0);
        ExpectText(texts, texts.GetStatusText(c.code), c);
    }
}

// Code 1201 sets kind, action and advice, so the reset has something to clear in each of them.
TEST(CStatusTexts, NewAndResetHoldNoText) {
    CStatusTexts texts;
    EXPECT_EQ(texts.GetKind(), 0);
    EXPECT_EQ(texts.GetActionCode(), -1000);
    texts.GetErrorText(1201);
    texts.Reset();
    EXPECT_EQ(texts.GetKind(), 0);
    EXPECT_EQ(texts.GetActionCode(), -1000);
    EXPECT_EQ(texts.GetAdvice(), "");
}

// An unlisted type code appears in the fallback name, negative ones included: 13 gives "Unknown
// Pelno Type [13]".
TEST(CInstrumentTypeTexts, TypeNames) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {{10, "PELNO-1"},
                 {11, "PELNO-1 DC"},
                 {12, "PELNO-1 SC"},
                 {20, "PELNO-2"},
                 {21, "PELNO-2 DC"},
                 {22, "PELNO-2 SC"},
                 {13, "Unknown Pelno Type [13]"},
                 {-1, "Unknown Pelno Type [-1]"}};
    CInstrumentTypeTexts texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(texts.GetTypeName(c.code), c.name);
    }
}

}  // namespace

/*
 * Feeds single lines to a classifier and checks the number it returns, the text it leaves in the
 * line and the full line it hands back for an old spelling. Check does the work for the tables: it
 * runs a line once with key removal and once without, on fresh classifiers, since a classifier
 * remembers its last codes and its add-on flag. The tables cover keys known under either flag,
 * keys that need the add-on flag, and lines that give -1.
 */
#include "analysis/model/CLineClassifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A column row is matched as a whole: extra TABs at the end are accepted, but a trailing blank or
// a missing last column gives -1. There is no key to cut off, so the row stays whole even when
// removal is asked for.
const std::string kColumns =
    ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN"
    "\tCI\tATMP\tSC";
// RECORD in front and an end at CI, without ATMP and SC, make this row 2002 instead of 2000.
const std::string kDumpColumns =
    ";RECORD\tMTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
    "\tTL\tPN\tCI";
const std::string kClosedColumns =
    ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tDCO2\tPAR\tMBR\tDMB\tTC\tSR\tEVAP\tETIME\tATMP\tSC";

// Expected outcome for one line. The full line is filled for old spellings: ;MissedData=2 leaves 2
// in the line and hands back ;RecordingReset=2, the same line under its present key.
struct Case {
    std::string line;
    int code;
    std::string body;      // the line after removing the key
    std::string fullLine;  // "" when left alone
};

void Check(const Case& c, int addOn) {
    SCOPED_TRACE(testing::Message() << "line '" << c.line << "' add-on " << addOn);
    CLineClassifier classifier;
    classifier.SetAddOnFlag(addOn);
    std::string line = c.line;
    std::string full;
    EXPECT_EQ(classifier.Classify(line, 1, full), c.code);
    EXPECT_EQ(line, c.body);
    EXPECT_EQ(full, c.fullLine);

    // Without removal the line stays whole.
    CLineClassifier keep;
    keep.SetAddOnFlag(addOn);
    std::string whole = c.line;
    std::string unused;
    // Without removal even an old spelling stays in the line as it was, while the code is the
    // same.
    EXPECT_EQ(keep.Classify(whole, 0, unused), c.code);
    EXPECT_EQ(whole, c.line);
}

TEST(CLineClassifierTest, EveryKeyOfTheCatalogue) {
    // The code follows from the key, not from the values behind it. A line of values with no
    // semicolon counts as a data line, 1000.
    const Case cases[] = {
        {";[FILEHEAD]=1\t2\t1\t0", 1, "1\t2\t1\t0", ""},
        {";[SESSIONTIME]=3\t14\t2024\t9\t30", 2, "3\t14\t2024\t9\t30", ""},
        {";[NEWSESSION]=3\t14\t2024\t9\t30", 3, "3\t14\t2024\t9\t30", ""},
        {";[HEADER]", 4, "", ""},
        {";General=0\t10\t1234\t1.20\t2\tAnna\ta@b", 5, "0\t10\t1234\t1.20\t2\tAnna\ta@b", ""},
        {";Comment=hello", 6, "hello", ""},
        {";Recording=2\t1.00\t0.00\t0\t0.00", 7, "2\t1.00\t0.00\t0\t0.00", ""},
        {";ResponseDetails=1\t2", 8, "1\t2", ""},
        {";ResponseControl=1\t2", 9, "1\t2", ""},
        {";ResponseLevel=0\t1", 10, "0\t1", ""},
        {";SteadyPN=3.20", 11, "3.20", ""},
        {";Treatment=0\t1\t0", 50, "0\t1\t0", ""},
        {";SystemSettings=1.00\t2.00", 60, "1.00\t2.00", ""},
        {";ProbeInfoGeneral=1", 70, "1", ""},
        {";ProbeInfoVars=1", 71, "1", ""},
        {";[CURRENTDATA]", 100, "", ""},
        {";[REALTIMEDATA]", 101, "", ""},
        {";[DATADUMP]", 102, "", ""},
        {";[CLOSEDSYSTEMMEASUREMENT]", 103, "", ""},
        {";ControlB2=4\t1", 152, "4\t1", ""},
        {";ControlB4=350\t0", 154, "350\t0", ""},
        {"3\t14\t9\t30\t0\t4\t350.00", 1000, "3\t14\t9\t30\t0\t4\t350.00", ""},
        {";RecordingReset=2", 1002, "2", ""},
        {";MissedData=2", 1002, "2", ";RecordingReset=2"},
        {kColumns, 2000, kColumns, ""},
        {kColumns + "\t", 2000, kColumns + "\t", ""},
        {kColumns + "\t\t\t\t\t\t\t\t\t\t", 2000, kColumns + "\t\t\t\t\t\t\t\t\t\t", ""},
        {kClosedColumns, 2001, kClosedColumns, ""},
        {kDumpColumns, 2002, kDumpColumns, ""},
        {";[TRTBLOCK]=0\tPlots\tdesc", 2100, "0\tPlots\tdesc", ""},
        {";[TRTBLOCKINFO]=0\t1\tPlot 1\t", 2101, "0\t1\tPlot 1\t", ""},
        {";BatchResponseDetails=n\td", 2200, "n\td", ""},
        {";BatchResponseLevel=1\t0\t0", 2210, "1\t0\t0", ""},
        {";ClosedSystemInfo=1.00\t2.00", 2300, "1.00\t2.00", ""},
        {";ClosedSystemSettings=1.00", 2301, "1.00", ""},
        {";KeyPress=0", 2305, "0", ""},
        {";Received=250 of 256", 2310, "250 of 256", ""},
        {";Recieved=250 of 256", 2310, "250 of 256", ";Received=250 of 256"},
        {";Expected=256", 2311, "256", ""},
        {";RecalVars=0.90\t1.42\t0.50", 2350, "0.90\t1.42\t0.50", ""},
    };
    // The add-on flag adds keys and must not disturb these, so a row has to give the same result
    // under 0 and 1.
    for (const Case& c : cases) {
        Check(c, 0);
        Check(c, 1);
    }
}

TEST(CLineClassifierTest, AddOnKeysOnlyWithTheAddOnFlag) {
    struct AddOnCase {
        std::string line;
        int code;
        std::string body;
    };
    const AddOnCase cases[] = {
        {";AddOn=1\tKFL\tKFL", 3000, "1\tKFL\tKFL"},
        {";KFLInfo=1\t1\t2\tb\tdate", 3100, "1\t1\t2\tb\tdate"},
        {";KFLSettings=1", 3101, "1"},
        {";AddOnPhase=1", 3102, "1"},
        {";KFLAdapt=1", 3103, "1"},
        {";KFLCalcResults=0", 3500, "0"},
        {";KFLCalcParam=0", 3501, "0"},
        {";KFLPreDataSet=1\t3", 3502, "1\t3"},
        {";KFLPreData=0\t1", 3503, "0\t1"},
        {";KFLDataSet=1\t3", 3504, "1\t3"},
        {";KFLData=0\t1", 3505, "0\t1"},
        {";KFLPostDataSet=1\t3", 3506, "1\t3"},
        {";KFLPostData=0\t1", 3507, "0\t1"},
        {";KFLRecalcResults=5", 3508, "5"},
    };
    for (const AddOnCase& c : cases) {
        Check({c.line, c.code, c.body, ""}, 1);
        // With the flag at 0 the same line gives -1 and keeps its key, although removal is asked
        // for.
        Check({c.line, -1, c.line, ""}, 0);
    }
}

TEST(CLineClassifierTest, LinesThatAreNotRecognised) {
    // Keys match exactly: case counts, and a section line may have nothing after its bracket. A
    // semicolon further in also keeps a line from being a data line, as the second entry shows.
    const std::string lines[] = {
        "",
        "3\t;14",
        ";[HEADER] ",  // a section line with a trailing blank
        ";[HEADER]x",
        ";[DATAMODEERROR7]",
        ";[UNKNOWN]=1",
        ";ControlB3=1\t2",  // any other control line
        ";Controls",
        kColumns + " ",  // a blank after the last column name
        kColumns.substr(0, kColumns.size() - 3),
        ";Unknown=1",
        ";comment=lower case",
        ";",
    };
    for (const std::string& line : lines) {
        // Run with the add-on flag on, where more keys are known, so a refusal here is not due to
        // the flag.
        Check({line, -1, line, ""}, 1);
    }
}

TEST(CLineClassifierTest, OnlyTheLeadingKeyIsRemoved) {
    CLineClassifier classifier;
    std::string line = ";Comment=see ;Comment= and ;Comment=";
    std::string full;
    EXPECT_EQ(classifier.Classify(line, 1, full), 6);
    EXPECT_EQ(line, "see ;Comment= and ;Comment=");

    // For an old spelling the full line is the present key followed by the body. The second
    // ;Recieved= belongs to the values, so it keeps its spelling in both texts.
    std::string received = ";Recieved=1 of 2 ;Recieved=";
    EXPECT_EQ(classifier.Classify(received, 1, full), 2310);
    EXPECT_EQ(received, "1 of 2 ;Recieved=");
    EXPECT_EQ(full, ";Received=1 of 2 ;Recieved=");
}

TEST(CLineClassifierTest, RemembersTheLastTwoCodesAndGuardsTheFlag) {
    CLineClassifier classifier;
    EXPECT_EQ(classifier.GetLastCode(), -100);
    EXPECT_EQ(classifier.GetPreviousCode(), -100);
    std::string full;
    std::string a = ";[HEADER]";
    std::string b = "1\t2";
    classifier.Classify(a, 0, full);
    classifier.Classify(b, 0, full);
    // A call moves the last code into the previous one: ;[HEADER] gave 4, then the data line gave
    // 1000 and pushed the 4 back.
    EXPECT_EQ(classifier.GetPreviousCode(), 4);
    EXPECT_EQ(classifier.GetLastCode(), 1000);

    classifier.SetAddOnFlag(1);
    EXPECT_EQ(classifier.GetAddOnFlag(), 1);
    // A flag of 2 is stored as 0, so it switches the add-on keys off even after a 1.
    classifier.SetAddOnFlag(2);
    EXPECT_EQ(classifier.GetAddOnFlag(), 0);
}

}  // namespace

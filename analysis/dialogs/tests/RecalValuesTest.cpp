/*
 * Drives a recalculation run through scripted dialog edits and checks what it accepts, fills in,
 * refuses or puts back. The tests of the edits load an input file, start the run, write text into
 * the view's edits and call OnOk, then read the outcome from the edits, their states and the place
 * where the run is paused. Message boxes are scripted on the host before the call that raises
 * them. The last test needs no run, as it asks only for the wording of a failed open.
 */
#include "analysis/dialogs/tests/RecalFixture.h"
#include "lib/settings/CFileHelper.h"

using namespace recalfiles;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

constexpr int kLar = CRecalLine::kLar;
constexpr int kPar = CRecalLine::kPar;
constexpr int kRb = CRecalLine::kRb;
constexpr int kTrans = CRecalLine::kTrans;
constexpr int kRsFract = CRecalLine::kRsFract;
constexpr int kFlow = CRecalLine::kFlow;
constexpr int kBalance = CRecalLine::kLeafTempByBalance;

}  // namespace

// The edits of overridden values at OK: what passes, what an empty edit is
// filled with, and what is refused with its range warning.
TEST_F(RecalFixture, ValueEditsAreCheckedAtOk) {
    struct Case {
        int code;
        const char* text;
        bool passes;
        const char* filled;  // the edit after OK
        const char* warning;
    };
    // An empty edit that passes is filled with zero in the value's own format, "0" for kPar and
    // "0.00" for kRsFract. The four values refused when empty have lower limits above zero. 2001
    // is one past the PAR limit, and "2.5x" is refused although its leading number lies within the
    // LAR range.
    const Case cases[] = {
        {kPar, "", true, "0", nullptr},
        {kRsFract, "", true, "0.00", nullptr},
        {kPar, "1500", true, "1500", nullptr},
        {kLar, "", false, "", "Leaf Area Error\r\nLAR must be between 0.10 and 9999.90."},
        {kRb, "", false, "", "Boundary Layer Edit Error\r\nRB must be between 0.10 and 1.20."},
        {kTrans, "", false, "",
         "Transmission Coefficient Error\r\nTRANS must be between 0.10 and 1.20."},
        {kFlow, "", false, "", "Flow Error\r\nFlow must be between 150.00 and 470.00."},
        {kLar, "2.5x", false, "2.5x", "Leaf Area Error\r\nLAR must be between 0.10 and 9999.90."},
        {kPar, "2001", false, "2001", "PAR Error\r\nPAR must be between 0 and 2000."},
    };
    const std::string input = folder.Write("in.dat", TwoSessions());
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(CRecalRun::Values()[static_cast<size_t>(CRecalRun::SlotOf(c.code))].name) +
            " '" + c.text + "'");
        ASSERT_TRUE(Load(input));
        run.SetProcessingOptions(CRecalRun::kStepByStep);
        run.Start(input, folder.File("out.mod"));
        ASSERT_EQ(run.IsPaused(), 1);
        run.SetOverrideFlags(c.code | kBalance);
        view.edits[c.code] = c.text;
        if (c.warning != nullptr) {
            // Cancel in the warning box keeps what was typed.
            host.ExpectMessageBox(c.warning, IDCANCEL);
        }
        run.OnOk();
        EXPECT_EQ(view.edits[c.code], c.filled);
        EXPECT_EQ(view.states[c.code], c.passes ? 0 : 1);
        // An accepted OK carries the run from pause 1 to pause 3; a refused one leaves it at 1
        // with the edit still open to correction.
        EXPECT_EQ(PausedAt(), c.passes ? 3 : 1);
        EXPECT_EQ(view.hidden > 0, !c.passes);
        // One view and one run serve the whole loop, so the mark of a refused case is cleared and
        // the paused run cancelled before the next case starts over on the same files.
        view.hidden = 0;
        host.ExpectMessageBox("Halt processing of Data File?", platform::IDYES);
        host.ExpectMessageBox("Delete output file?", platform::IDYES,
                              platform::ScriptedHost::Match::Contains);
        run.OnCancel();
    }
}

TEST_F(RecalFixture, OverrideFlagsAreChecked) {
    struct Case {
        int flags;
        const char* message;
    };
    // The known flags fill the low seven bits: 127 sets them all and passes, while 128 is the
    // first unknown bit. A known flag does not excuse an unknown one, as kLar | 256 shows.
    const Case cases[] = {{0, "No recalculation options set."},
                          {128, "An unknown recalculation options is set."},
                          {kLar | 256, "An unknown recalculation options is set."}};
    for (const Case& c : cases) {
        host.ExpectMessageBox(c.message, platform::MB_OK | platform::MB_ICONEXCLAMATION, IDOK);
        EXPECT_EQ(run.CheckOverrideFlags(c.flags), 0);
    }
    EXPECT_EQ(run.CheckOverrideFlags(127), 1);
}

// A warning answered with OK puts the file's value back in the edit.
TEST_F(RecalFixture, WarningAnsweredOkPutsTheFileValueBack) {
    const std::string input = folder.Write("in.dat", TwoSessions());
    ASSERT_TRUE(Load(input));
    run.Start(input, folder.File("out.mod"));
    // Zero is below the LAR minimum of 0.10, so OK raises the warning. The run stays at pause 1
    // even though the edit is valid again afterwards.
    view.edits[kLar] = "0";
    host.ExpectMessageBox("Leaf Area Error", IDOK, platform::ScriptedHost::Match::Contains);
    run.OnOk();
    EXPECT_EQ(view.edits[kLar], "5.00");
    EXPECT_EQ(view.states[kLar], 0) << "the value put back is read again";
    EXPECT_EQ(PausedAt(), 1);
}

// An older head is called older, a newer one newer; an older minor version
// is read all the same.
TEST(RecalOpen, FailureTextNamesOlderAndNewerFiles) {
    struct Case {
        int status, major, minor;
        const char* text;
    };
    // Status 2 goes with a differing major version, status 3 with a differing minor one. The cases
    // lie around 1.2: 1.3 is newer, while 1.0 and 1.1 give an empty text because such files are
    // still read. Another status, such as 15 below, gets the general file text.
    const Case cases[] = {
        {2, 0, 2, "File created with an older version of the software."},
        {2, 2, 0, "File created with a newer version of the software."},
        {3, 1, 3, "File created with a newer version of the software."},
        {3, 1, 0, ""},
        {3, 1, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRecalRun::OpenFailureText(c.status, c.major, c.minor), c.text)
            << c.status << " " << c.major << "." << c.minor;
    }
    EXPECT_EQ(CRecalRun::OpenFailureText(15, 1, 2), CFileHelper::GetStatusText(15));
}

/*
 * Checks the text that tells a user which line of a data file failed. The name of the line type
 * depends on both the status and the type, and ShowMessage puts it into one message box with the
 * file, the line number and the line itself. A scripted host takes the place of the screen, so no
 * window is needed.
 */
#include "analysis/model/CLineErrorReport.h"

#include <gtest/gtest.h>

#include "platform/testing/ScriptedHost.h"

namespace {

TEST(CLineErrorReportTest, LineTypeNames) {
    struct Case {
        int status;
        int lineType;
        const char* name;
    };
    // Status 27 wins over the line type: type 6 gives ;Comment= with status 20 but the programming
    // error text with 27. A code without a name shows its number in brackets, while -1, -100 and
    // -101 have texts of their own.
    const Case cases[] = {
        {20, 2, ";[SESSIONTIME]="},
        {20, 6, ";Comment="},
        {20, 61, ";SystemSettings="},
        {20, 100, "Current Data"},
        {20, 102, "DataDump Data"},
        {20, 103, "Closed System Data"},
        {20, 1000, "Data Line"},
        {20, 3507, ";KFLPostData="},
        {20, -100, "Unknown or No Line Type"},
        {20, -101, "Unknown or No Line Type"},
        {20, -1, "Error found in Line Type"},
        {20, 1, "Unknown Line Type [1]"},
        {20, 2310, "Unknown Line Type [2310]"},
        {20, 3508, "Unknown Line Type [3508]"},
        {27, 6, "Programming Error\r\n\t**- Please report the error to Dravik -**"},
        {27, -100, "Programming Error\r\n\t**- Please report the error to Dravik -**"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << "/" << c.lineType);
        EXPECT_EQ(CLineErrorReport::GetLineTypeName(CDataStatus(c.status, c.lineType)), c.name);
    }
}

TEST(CLineErrorReportTest, ShowsTheReportWithAnOkButton) {
    platform::ScriptedHost host;
    // Status 20 supplies the words in square brackets and type 6 the key below them. The box has
    // to be scripted before ShowMessage asks for it.
    host.ExpectMessageBox(
        "Errors encountered processing\r\n'run1.dat'\r\n\r\n"
        "\tFile Error [Invalid Number of Fields]\r\n\t;Comment=\r\n\t\tAt line 17"
        "\r\n\r\n\tLine = ';Comment=a\tb'\r\n\r\nStopping.",
        platform::MB_OK, platform::IDOK);
    CLineErrorReport(host).ShowMessage(CDataStatus(20, 6), "run1.dat", ";Comment=a\tb", 17);
    host.Verify();
}

}  // namespace

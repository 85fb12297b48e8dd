/*
 * Checks how the main window's watchdog handles a silent or failed connection: a simulated clock
 * drives its ticks up to the confirmation, then scripted answers show which ones keep the port,
 * close it or reconnect.
 */
#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"

namespace {

class CMainDlgConnectionTest : public MainDlgFixture {};

TEST_F(CMainDlgConnectionTest, NoLineAfterConnectingEndsInTheConfirmationAfterTheEleventhTick) {
    MakeDialog();
    OpenPortOnSim();
    dlg->StartTimer(kWatchdogTimer, 500);
    mendra->Answer("DoConnectionConfirmation", -100);  // the dialog stays as it is

    loop.AdvanceBy(500);
    EXPECT_EQ(dlg->watchdogTicks, 1);
    EXPECT_EQ(loop.TimerDueIn(dlg.get(), kWatchdogTimer), 1000);
    // Ticks fall at 500, 1500 and so on to 9500 ms, so the 10499 ms elapsed here hold ten; the
    // eleventh is due at 10500, one millisecond later.
    loop.AdvanceBy(9999);
    loop.RunUntilIdle();
    EXPECT_EQ(dlg->watchdogTicks, 10);
    EXPECT_EQ(mendra->Count("DoConnectionConfirmation"), 0);

    loop.AdvanceBy(1);
    loop.RunUntilIdle();
    // The eleventh tick also ends the watchdog, whose id returns to 0.
    EXPECT_EQ(dlg->watchdogTimerId, 0u);
    EXPECT_TRUE(mendra->Called("DoConnectionConfirmation(1,0,0,0,0)"));
}

TEST_F(CMainDlgConnectionTest, TheConfirmationsAnswerDecidesWhatFollows) {
    struct Case {
        const char* name;
        int answer;
        bool disconnected;
        bool reconnecting;  // a new connection attempt on the chosen port
    };
    const Case cases[] = {
        {"keep waiting", -1, false, false}, {"nothing", -100, false, false},
        {"another port", 200, true, true},  {"retry", 300, true, true},
        {"work offline", 100, true, false}, {"anything else", 500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDialog();
        OpenPortOnSim();
        // Starts above zero so that the reset by answer -1 shows.
        dlg->watchdogTicks = 4;
        mendra->Answer("DoConnectionConfirmation", c.answer);
        // Differs from the open port 1, so comPort reveals whether the choice was taken.
        mendra->Answer("GetIComPort", 7);
        vardle->Answer("GetPCBatteryProperties", 0.5);

        dlg->OnConnectionError(2, 0);

        EXPECT_TRUE(mendra->Called("DoConnectionConfirmation(1,2,0,0,0)"));
        EXPECT_EQ(dlg->port->IsOpen(), !c.disconnected);
        if (c.answer == -1) {
            EXPECT_EQ(dlg->watchdogTicks, 0);
        }
        // Reconnecting takes the user's port; COM 7 does not exist here.
        EXPECT_EQ(dlg->port->comPort, c.reconnecting ? 7 : 1);
        EXPECT_EQ(vardle->Count("StatusMode"), c.reconnecting ? 1 : 0);
        // Each case starts with a new dialog and port.
        dlg.reset();
    }
}

}  // namespace

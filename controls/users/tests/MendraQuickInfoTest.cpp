/*
 * Feeds instrument blocks into the control and checks what its quick info object makes of them:
 * two report texts, memory and probe checks, a log appended to a file and a live dialog. Data goes
 * in through the control's QInfoB calls and is stored there whether or not the dialog is open, so
 * tests can read it straight from GetQuickInfo. The current parameter set is a second input, since
 * some checks compare it with the received blocks. Report texts are spelled out in full, so a
 * changed tab or line end fails the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/users/tests/MendraCtrlFixture.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"

namespace {

using mendratest::CuvetteSet;
using mendratest::MendraFixture;
using platform::Dialog;
using platform::ScriptedHost;
using recordtest::ReadBytes;
using recordtest::SameBytes;
using recordtest::ScratchFolder;

// Every block as a connected analyser with an auto cuvette reports it.
void ReceiveAll(CMendraCtrl& ctrl) {
    // Comes before the blocks because block eight compares the firmware with the light type of the
    // current set as it arrives.
    ctrl.SetCurrentParams(CuvetteSet());
    // These numbers agree with each other: 100 free of 1023 records leaves 923 in use, and 923 *
    // 32 = 29536, the record pointer. Change one and the memory text turns to "Memory Corrupt.".
    ctrl.QInfoB8(123456, 29536, 100, 1.05f, 7, 20, 1);
    // The final 6 is shown as "60 second intervals", so the report multiplies it by ten.
    ctrl.QInfoB1(1, 30, 100, 1, 6);
    // The same values read differently in the two reports: the 0 for the PAR type is "Use Sensor"
    // in one and "Auto" in the other, and 0.5 is "50 % [Top]" in one and "0.50" in the other.
    ctrl.QInfoB2(5, 1, 1, 0.15f, 0.3f, 0, 1, 0.5f);
    // 2000.6 has to appear as MaxPAR 2000, which shows that the fraction is cut off and not
    // rounded to 2001.
    ctrl.QInfoB3(20.0f, 190.0f, 2000.6f, 1.0f, 0.5f, 1.02f, 0.95f);
    ctrl.QInfoB4(2.5f, 150.0f, 380.0f, 50.0f, 50.0f, 1200.0f, 2, 1);
    // 100.9 is cut to 100 for Cal CO2, while 10.5 keeps two decimals as 10.50 for Cal H2O.
    ctrl.QInfoB5(0, 0, 2000, 75, 25, 5, 100.9f, 10.5f);
    ctrl.QInfoB7(1.0012f, 0.9987f, 1.0503f, 0.95f, 1, 1, 1, 1);
}

// Shared by both reports, so a change in its wording has to reach both.
const std::string kMemoryOk = "Memory OK. Free Records = 100 [923 in Memory]";

// Joined from kMemoryOk at start-up, so that constant must stay above this one: objects at
// namespace scope in one source file are initialised in the order they are defined. The serial
// number 7 is padded to 007 here.
const std::string kQuickText =
    "****** PELNO - ON Line ******\r\n"
    "Hardware Information\r\n\t" +
    kMemoryOk +
    "\r\n\tPELNO-2\tSerial Number 007\tFirm Ware V1.05\r\n"
    "\r\n"
    "Parameters Settings\r\n\tSystem\t\t\t= Auto HQV (Temp. and Light)\r\n"
    "\tProbe\t\t\t= HQV6 (U) Narrow [LED]\r\n"
    "System Settings\r\n\tProbe Type\t\t= Auto Cuvette\t Probe Present\r\n"
    "\tInternal Pump\t\t= On\r\n"
    "Analyser Control\r\n\tCO2 Control\t\t= 380 ppm\r\n\tH2O Control\t\t= 50 %\r\n"
    "\tTemperature Control\t= Track Ambient\r\n\tPAR Control\t\t= 1200 \xc2\xb5mol m\xc2\xb2 "
    "s-\xc2\xb9\r\n"
    "\tCO2 Control Type\t\t= Supply (Ref) Set ppm\r\n"
    "\tH2O Control Type\t\t= Supply (Ref) % Ambient\r\n"
    "Cuvette Control\r\n\tLight Type\t\t= LED\r\n\tTrans Factor\t\t= 0.15\r\n"
    "\tBoundary Layer\t\t= 0.30\r\n\tStomatal Ratio\t\t= 50 % [Top]\r\n"
    "\tPAR Type\t\t= Use Sensor\r\n\tTemp. Control\t\t= Track Ambient\r\n";

// Holds the same data closer to its received form: the serial number stays 7, and codes are
// printed with their meaning in brackets. Block eight leads as "PELNO System", and there is no
// section for a block 6, which ReceiveAll does not send either.
const std::string kDetailsText =
    "****** PELNO - ON Line ******\r\n"
    "Full record of Parameters received from PELNO\r\n"
    "PELNO System\r\nCheck Sum\t= 123456\r\nRecPtr\t\t= 29536\r\n"
    "FreeRecords\t= 100\t(" +
    kMemoryOk +
    ")\r\nEpromVer\t\t= 1.05\r\nSerialNo\t\t= 7\r\n"
    "PELNOType \t= 20\t[PELNO-2]\r\nDataFrequency\t= 1\r\n"
    "Block 1 - Analyser Settings\r\nZeroType\t= 1\t[Automatic]\r\nAvLimit\t\t= 30\r\n"
    "SampleFlow\t= 100\r\nPumpMode\t= 1\t[On]\r\n"
    "RecTimeStore\t= 6\t[Recording at 60 second intervals]\r\n"
    "Block 2 - System Setup\r\nProbeType\t= 5\t[Auto Cuvette]\r\nLTCal\t\t= 1\t[Thermistor]\r\n"
    "Trans\t\t= 0.15\r\nRB\t\t= 0.30\r\nParType\t\t= 0\t[Auto]\r\nLightType\t= 1\t[LED]\r\n"
    "RSFract\t\t= 0.50\r\n"
    "Block 3 - Cuvette Constants\r\nDeltaCool\t= 20.00\r\nMaxCool\t\t= 190.00\r\n"
    "MaxPAR\t\t= 2000\r\nRadFactor\t= 1.00\r\nFlowZero\t= 0.50\r\nFlowFactor\t= 1.02\r\n"
    "PARFactor\t= 0.95\r\n"
    "Block 4 - Cuvette Environment\r\nLAR\t\t= 2.50\r\nFlow\t\t= 150.00\r\n"
    "CO2 Control\t= 380 ppm\r\nH2O Control\t= 50 %\r\nTemp Control\t= 50\t[Track Ambient]\r\n"
    "PAR Control\t= 1200\r\nCType\t\t= 2\t[Supply (Ref) Set ppm]\r\n"
    "HType\t\t= 1\t[Supply (Ref) % Ambient]\r\n"
    "Block 5 - Analog Outputs\r\nLow CO2\t\t= 0\r\nLow H2O\t\t= 0\r\nHigh CO2\t= 2000\r\n"
    "High H2O\t= 75\r\nCO2 Diff\t= 25\r\nH2O Diff\t= 5\r\nCal CO2\t\t= 100\r\n"
    "Cal H2O\t\t= 10.50\r\n"
    "Block 7 - Calibration Constants\r\nRef CO2\t\t= 1.0012\r\nRef H2O\t\t= 0.9987\r\n"
    "An CO2\t\t= 1.0503\r\nAn H2O\t\t= 0.9500\r\nDefault Ref CO2\t= 1.0000\r\n"
    "Default Ref H2O\t= 1.0000\r\nDefault An CO2\t= 1.0000\r\nDefault An H2O\t= 1.0000\r\n";

TEST(MendraQuickInfo, QuickAndDetailsTextsOfTheReceivedBlocks) {
    MendraFixture f;
    ReceiveAll(f.ctrl);
    // A reference into the control, not a copy, so the text built after ToOff below shows the new
    // state.
    QuickInfo& info = f.ctrl.GetQuickInfo();
    info.m_szAppPath = "/app";
    EXPECT_TRUE(SameBytes(kQuickText, info.BuildQuickText()));
    EXPECT_TRUE(SameBytes(kDetailsText, info.BuildDetailsText()));

    f.ctrl.ToOff(0);
    EXPECT_EQ(f.ctrl.GetPelnoConnected(), 0);
    // 32 is the length of the heading with its line end, one more than for the ON heading.
    EXPECT_EQ(info.BuildQuickText().substr(0, 32), "****** PELNO - OFF Line ******\r\n");
}

TEST(MendraQuickInfo, MemoryCheckCountsRecordsInUseAgainstTheSameSize) {
    struct Case {
        int32_t checksum;
        int32_t recPtr;
        int16_t free;
        const char* text;
    };
    // The pointer must equal the records in use times 32, with the records in use taken as 1023
    // less the free ones. 29535 is one short of 923 * 32, and pointer 0 goes with 1023 free. The
    // last row has a fitting pointer, so its check sum of 123455 alone makes it fail.
    const Case cases[] = {
        {123456, 29536, 100, "Memory OK. Free Records = 100 [923 in Memory]"},
        {123456, 29535, 100, "Memory Corrupt."},
        {123456, 0, 1023, "Memory OK. Free Records = 1023 [0 in Memory]"},
        {123455, 29536, 100, "Memory Corrupt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new control for each row, so that no block from an earlier row counts.
        MendraFixture f;
        f.ctrl.QInfoB8(c.checksum, c.recPtr, c.free, 1.8f, 1, 20, 1);
        EXPECT_EQ(f.ctrl.GetQuickInfo().GetMemoryText(), c.text);
    }
}

TEST(MendraQuickInfo, BlockEightChecksMemoryAndLightUnitFirmware) {
    struct Case {
        const char* name;
        int32_t checksum;
        float firmware;
        int16_t setLightType;
        std::vector<int16_t> errors;
    };
    // Light type 3 needs firmware 1.78 or later, and 1.78 itself passes. The firmware does not
    // matter with light type 1. When both checks fail, 1005 is reported ahead of 6000, and the
    // vector comparison fixes that order.
    const Case cases[] = {
        {"memory reset", 0, 1.80f, 1, {1005}},
        {"LED(AB) on old firmware", 123456, 1.77f, 3, {6000}},
        {"LED(AB) on 1.78", 123456, 1.78f, 3, {}},
        {"old firmware without LED(AB)", 123456, 1.77f, 1, {}},
        {"both", 0, 1.5f, 3, {1005, 6000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MendraFixture f;
        ParamSet set = CuvetteSet();
        set.iLightType = c.setLightType;
        // Has to come before QInfoB8, which reads the light type from this set and raises its
        // errors during the call.
        f.ctrl.SetCurrentParams(set);
        f.ctrl.QInfoB8(c.checksum, 29536, 100, c.firmware, 9, 20, 2);
        EXPECT_EQ(f.events.errors, c.errors);
        // An error does not stop the connection: the control counts as connected and online in all
        // five rows.
        EXPECT_EQ(f.ctrl.GetPelnoConnected(), 1);
        EXPECT_EQ(f.ctrl.GetQuickInfo().GetOnline(), 1);
        EXPECT_EQ(f.ctrl.GetQuickInfo().m_B8.iCheckSum, c.checksum) << "stored all the same";
    }
}

TEST(MendraQuickInfo, BlockTwoChecksTheProbe) {
    struct Case {
        int16_t probeClass;
        int16_t present;
        int16_t status;
    };
    // Classes 3, 4 and 5 give 1007 when no probe is present, and classes 0 and 1 give 1006 when
    // one is. The value -1000 stands for no error, as for class 5 with its probe or classes 2 and
    // 6 without.
    const Case cases[] = {{5, 0, 1007}, {5, 1, -1000}, {3, 0, 1007},  {4, 0, 1007},
                          {1, 1, 1006}, {0, 1, 1006},  {2, 0, -1000}, {6, 0, -1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.probeClass << "/" << c.present);
        MendraFixture f;
        EXPECT_EQ(f.ctrl.CheckPelnoProbeStatus(c.probeClass, c.present), c.status);
        // The direct query above must not raise an event itself: the list below expects one error
        // at most, and that one comes from this block.
        f.ctrl.QInfoB2(c.probeClass, c.present, 0, 0.15f, 0.3f, 0, 0, 0.5f);
        EXPECT_EQ(f.events.errors,
                  c.status == -1000 ? std::vector<int16_t>{} : std::vector<int16_t>{c.status});
    }
    MendraFixture f;
    // Takes a status code in place of the present flag. Class 0 gives 1006 with 75 but 1007 with
    // 76, so the code has a say in the result and not just the class.
    EXPECT_EQ(f.ctrl.CheckPelnoProbeStatusCode(0, 75), 1006);
    EXPECT_EQ(f.ctrl.CheckPelnoProbeStatusCode(0, 76), 1007);
    EXPECT_EQ(f.ctrl.CheckPelnoProbeStatusCode(5, 77), -1000);
}

TEST(MendraQuickInfo, LogDetailsAppendBothParts) {
    ScratchFolder folder;
    // The file already has content, which must still stand in front of the new parts afterwards.
    const std::string path = folder.Write("errors.txt", "Vardle's part\r\n");
    MendraFixture f;
    ReceiveAll(f.ctrl);
    f.ctrl.SetParamFile("/u/Settings/a.prm", 2, 345);
    // Stands in for the code that describes the software parameters. The control has to hand it
    // the current set together with the index and id given to SetParamFile.
    f.ctrl.SetParamLogBuilder([](CMendraCtrl&, const ParamSet& set, int32_t index, int32_t id) {
        EXPECT_EQ(set, CuvetteSet());
        EXPECT_EQ(index, 2);
        EXPECT_EQ(id, 345);
        // The log tidies this text too: the two tabs and "= " before the 1 end up as one tab, and
        // the space before the bracket goes.
        return std::string("B1\r\nZeroType\t\t= 1\t [Automatic]\r\n");
    });
    f.host.ExpectMessageBox("Log File\r\n'" + path + "'\r\nGenerated", platform::MB_OK,
                            platform::IDOK);
    // An assertion that stops the test, because the comparisons below mean nothing if the log was
    // not written.
    ASSERT_EQ(f.ctrl.GetLogDetails(path, 0), 1);

    const std::string separator = "\r\n" + std::string(80, '_') + "\r\n";
    const std::string log = ReadBytes(path);
    // The log is matched exactly at its start and its end, and by sample lines in between, so the
    // long report need not be repeated here.
    const std::string start = "Vardle's part\r\n" + separator +
                              "\r\n********Quick Info Log********\r\n"
                              "\r\n********Pelno Parameter Details********\r\n"
                              "****** PELNO - ON Line ******\r\n";
    const std::string end = separator +
                            "\r\n********Software Parameters Log********\r\n"
                            "B1\r\nZeroType\t1\t[Automatic]\r\n" +
                            separator;
    EXPECT_EQ(log.substr(0, start.size()), start);
    // Guards the subtraction below: sizes are unsigned, so a log shorter than the expected end
    // would wrap to a huge position and make substr throw.
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(log.substr(log.size() - end.size()), end);
    // Each of the three replacements runs once over the text.
    for (const char* line : {"\r\nCheck Sum\t123456\r\n", "\r\nRecPtr\t29536\r\n",
                             "\r\n\tSystem\t\tAuto HQV (Temp. and Light)\r\n",
                             "\r\n********Pelno Parameter Quick Info********\r\n"}) {
        // The System line shows the single pass: its three tabs become two, because a pair is
        // folded once and the result is not looked at again.
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

TEST(MendraQuickInfo, LogThatCannotBeWrittenIsNotReportedAsGenerated) {
    ScratchFolder folder;
    MendraFixture f;
    // The folders on this path do not exist, so the file cannot be opened and the result is 0. No
    // message box is queued, since none announcing a generated log should appear.
    EXPECT_EQ(f.ctrl.GetLogDetails(folder.File("no/such/folder/errors.txt"), 0), 0);
}

TEST(MendraQuickInfo, DialogShowsTabsRefreshesAndRequestsUpdates) {
    MendraFixture f;
    // The blocks arrive before the dialog opens, so its first text must come from stored data.
    ReceiveAll(f.ctrl);
    f.host.ExpectDialog(QuickInfo::IDD, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "PELNO 2 - Received Settings");
             auto* tab = d.GetDlgItemAs<platform::TabCtrl>(QuickInfo::IDC_TAB);
             // Stops this lambda before the pointer is used below; it does not end the whole test.
             ASSERT_NE(tab, nullptr);
             EXPECT_EQ(tab->GetItemText(0), "&Quick Info");
             EXPECT_EQ(tab->GetItemText(1), "&Details");
             EXPECT_EQ(d.GetDlgItemText(QuickInfo::IDC_TEXT), kQuickText);
             // No status has arrived yet, and until one allows it the update button stays
             // disabled.
             EXPECT_FALSE(d.GetDlgItem(QuickInfo::IDC_UPDATE)->IsWindowEnabled());
             // State 1 keeps the button disabled and state 2 enables it. Further down, state 1
             // takes it away again and -1 gives it back, so both directions are covered while the
             // dialog is open.
             f.ctrl.PelnoStatus(40, 1, 0);
             EXPECT_FALSE(d.GetDlgItem(QuickInfo::IDC_UPDATE)->IsWindowEnabled());
             f.ctrl.PelnoStatus(40, 2, 0);
             EXPECT_TRUE(d.GetDlgItem(QuickInfo::IDC_UPDATE)->IsWindowEnabled());
             // A recording that starts in data mode takes it away again.
             f.ctrl.PelnoStatus(40, 1, 0);
             EXPECT_FALSE(d.GetDlgItem(QuickInfo::IDC_UPDATE)->IsWindowEnabled());
             f.ctrl.PelnoStatus(40, -1, 0);
             EXPECT_TRUE(d.GetDlgItem(QuickInfo::IDC_UPDATE)->IsWindowEnabled());
         })
            .Select(QuickInfo::IDC_TAB, 1)
            .Do([&](Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(QuickInfo::IDC_TEXT), kDetailsText);
                // A block arriving while it shows refreshes it in place.
                f.ctrl.QInfoB1(3, 30, 100, 1, 6);
                EXPECT_NE(d.GetDlgItemText(QuickInfo::IDC_TEXT).find("ZeroType\t= 3\t"),
                          std::string::npos);
            })
            .Click(QuickInfo::IDC_HELP)
            .Click(QuickInfo::IDC_UPDATE)
            .Do([&](Dialog& d) {
                // One click raises one request event, and the waiting text replaces the old report
                // so that stale values are not taken for the answer.
                EXPECT_EQ(f.events.dataUpdates, 1);
                EXPECT_EQ(d.GetDlgItemText(QuickInfo::IDC_TEXT),
                          "Requesting Parameters Update.\r\n\tPlease Wait...");
            })
            .Click(platform::IDOK);
    });
    // Queued before DoQuickInfo, because the script clicks the help button while that call is
    // still running.
    f.host.ExpectHelp("/app/Help/Pelno2.hlp", QuickInfo::kHelpContext);
    f.ctrl.DoQuickInfo();
    EXPECT_FALSE(f.ctrl.GetQuickInfo().IsWindow());
    // Status while it is closed is dropped.
    f.ctrl.PelnoStatus(40, 0, 0);
    // The last state taken in while the dialog was open was -1, which allowed updates, and the 0
    // sent after closing does not replace it.
    EXPECT_TRUE(f.ctrl.GetQuickInfo().IsUpdateAllowed()) << "keeps the last state it was shown";
    f.host.Verify();
}

TEST(MendraQuickInfo, AboutProgramVersionLine) {
    struct Case {
        int16_t major;
        int16_t minor;
        int16_t build;
        const char* version;
    };
    // Minor and build numbers are padded to two digits, so 7 becomes 07 and 3 becomes 03. A build
    // of 0 drops the whole "Build" part.
    const Case cases[] = {{1, 7, 0, "Version 1.07"},
                          {1, 7, 3, "Version 1.07 - Build 03"},
                          {2, 12, 15, "Version 2.12 - Build 15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        MendraFixture f;
        f.host.ExpectDialog(202, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](Dialog& d) {
                 EXPECT_EQ(d.GetWindowText(), "About Orvane");
                 EXPECT_EQ(d.GetDlgItemText(205), "Orvane");
                 EXPECT_EQ(d.GetDlgItemText(206), "Gas exchange");
                 EXPECT_EQ(d.GetDlgItemText(207), c.version);
             }).Click(326);
        });
        EXPECT_EQ(f.ctrl.AboutPelnoApp("Orvane", "Gas exchange", c.major, c.minor, c.build), 1);
        f.host.Verify();
    }
}

TEST(MendraQuickInfo, AboutInstrument) {
    MendraFixture f;
    f.host.ExpectMessageBox("PELNO Not Connected", platform::MB_OK, platform::IDOK);
    // The call returns 1 even though the box replaces the about dialog, so the result does not
    // tell whether an instrument was connected.
    EXPECT_EQ(f.ctrl.AboutPelno(0, 0, 0, "", 1, 20, 1.0f), 1);
    EXPECT_EQ(f.ctrl.GetMemoryOK(), 0) << "no memory check while offline";

    // Puts the control online with a pointer one short of 29536, so the dialog has details to show
    // and a memory error to report. Serial 42 becomes "042", and type 21 reads "PELNO-2 DC" where
    // 20 reads "PELNO-2".
    f.ctrl.QInfoB8(123456, 29535, 100, 1.82f, 42, 21, 1);
    // The time is not part of block eight; it arrives in its own call and has to be there before
    // the dialog opens.
    f.ctrl.PlnSysTime("05/03/24 14:07");
    f.host.ExpectDialog(203, [](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(208), "Memory Corrupt.");
             EXPECT_EQ(d.GetDlgItemText(209), "05/03/24 14:07");
             EXPECT_EQ(d.GetDlgItemText(211), "PELNO-2 DC , SN 042");
             EXPECT_EQ(d.GetDlgItemText(212), "Eprom Version 1.82");
         })
            .Key(platform::VK_F1)
            .Key(platform::VK_RETURN);
    });
    // Answers the F1 key in the script above, which opens help while the dialog stays up for the
    // Return key that follows.
    f.host.ExpectHelp("/app/Help/Pelno2.hlp", 10121);
    f.ctrl.ShowAboutInstrument();
    EXPECT_EQ(f.ctrl.GetMemoryOK(), 0);
    f.host.Verify();
}

}  // namespace

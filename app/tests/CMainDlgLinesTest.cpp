#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CMainDlg.h"
#include "app/tests/SimDlgFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/EventLoop.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/testing/PumpUntil.h"
#include "tools/analyser-sim/CAnalyserSim.h"

namespace {

// A measurement body written column by column from the record layout.
struct Record {
    std::string co2r = "0380";
    std::string probeType = "01";
    std::string lar = "025";  // whole and tenth
    std::string pnSign = "1";
    std::string ci = "0290";

    std::string Body() const {
        std::string b;
        b += "14"
             "12"
             "09"
             "30"
             "15";        // day, month, hour, minute, second
        b += probeType;   // 10
        b += co2r + "5";  // 12 CO2R 0380.5
        b += "1012"
             "4";     // 17 CO2D -012.4
        b += "1500";  // 22 PAR
        b += "12"
             "3";  // 26 MBR 12.3
        b += "001"
             "25";  // 29 MBD +01.25
        b += "24"
             "6";     // 34 TC 24.6
        b += lar;     // 37 LAR
        b += "0300";  // 40 FLOW
        b += "01"
             "75";    // 44 EVAP 1.75
        b += "0250";  // 48 GS
        b += "1";     // 52 LTC
        b += "25"
             "1";  // 53 TL 25.1
        b += pnSign +
             "05"
             "3";     // 56 PN 5.3 with its sign
        b += ci;      // 60 CI
        b += "1013";  // 64 ATMP
        b += "07";    // 68 status code
        b += "1"
             "124"
             "118";  // 70 battery in use, left, right x 10
        return b;
    }
};

// A framed analyser line: a space, the letter, the body padded to 77.
std::string Line(char letter, const std::string& body) {
    std::string line = std::string(" ") + letter + body;
    line.resize(79, ' ');
    return line;
}

// The main dialog on the simulated analyser's port (quiet unless told), the
// controls as doubles, and the manual clock set to the real calendar so that
// the analyser's clock lines can be written relative to it.
class CMainDlgLinesTest : public SimDlgFixture<> {
protected:
    void SetUp() override {
        clock.SetWallTime(std::time(nullptr));
        ASSERT_NO_FATAL_FAILURE(StartAnalyser());
        AttachDoubles();
        vardle->Answer("GetBatteryStatus", 1);
        folder =
            platform::PathJoin(::testing::TempDir(), "orvane-lines-" + std::to_string(::getpid()));
        platform::CreateDirectories(folder);
        dlg.appFolder = folder + "/";
        ASSERT_NO_FATAL_FAILURE(OpenPort());
    }
    void TearDown() override {
        dlg.CloseConnectionLog();
        SimDlgFixture::TearDown();
    }

    void Connected() {
        dlg.connecting = 0;
        dlg.online = 1;
        dlg.clockChecked = 1;
        dlg.rateConfirmed = 1;
    }

    // What the analyser has received once the expected text has arrived.
    std::string Sent(const std::string& expected) {
        if (!expected.empty()) {
            analyser->WaitForReceived(expected, platform::kRealTimeBoundMs);
        }
        return analyser->Received();
    }

    bool Journaled(const std::string& call) const {
        for (const std::string& c : journal) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    // Posted messages of the dialog, handled now.
    void RunPosted() { loop.RunUntilIdle(); }

    std::string folder;
};

// ---- measurement line ----

TEST_F(CMainDlgLinesTest, MeasurementLineIsCutIntoValuesAndReachesTheControls) {
    Connected();
    nimbrel->Answer("GetRealTimeCount", 5);
    nimbrel->Answer("GetRealTimeValues", 1.5);
    ASSERT_EQ(dlg.DispatchLine(Line('M', Record().Body())), 1);
    const MeasurementValues& m = dlg.measured;
    EXPECT_EQ(dlg.instrumentMode, 40);
    EXPECT_EQ(m.day, 14);
    EXPECT_EQ(m.second, 15);
    EXPECT_FLOAT_EQ(m.co2r, 380.5f);
    EXPECT_FLOAT_EQ(m.co2d, -12.4f);
    EXPECT_FLOAT_EQ(m.mbd, 1.25f);
    EXPECT_FLOAT_EQ(m.pn, -5.3f);
    EXPECT_EQ(m.pressure, 1013);
    EXPECT_EQ(m.status, 7);
    EXPECT_FLOAT_EQ(dlg.analyserLeftBattery, 12.4f);
    // Only the VPD comes from the live data control when it has not 13 values.
    EXPECT_FLOAT_EQ(m.vpd, 1.5f);
    EXPECT_TRUE(Journaled("Vardle.GetBatteryStatus(1,12.4,11.8,0)"));
    EXPECT_TRUE(Journaled("Nimbrel.LoadTime(14,12,9,30,15)"));
    EXPECT_TRUE(Journaled("Nimbrel.LoadOthers(1,1,1013,7)"));
    EXPECT_TRUE(Journaled("Plotwick.PelnoMode(40)"));
    EXPECT_TRUE(Journaled("Plotwick.MeasuredVariables(380.5,-12.4,12.3,1.25,1500)"));
    EXPECT_TRUE(Journaled("Recording.PelnoMode(40)"));
    EXPECT_TRUE(Journaled("Vardle.PelnoStatus(7,-99,40)"));
}

TEST_F(CMainDlgLinesTest, MeasurementRecordEdgeCases) {
    struct Case {
        const char* name;
        Record record;
        float pn;
        float co2r;
        float lar;
        float flow;
    };
    Record plus;
    plus.pnSign = "0";
    Record letters;
    letters.co2r = "abcd";
    Record probe3;
    probe3.probeType = "03";
    probe3.ci = "0003";
    const Case cases[] = {
        {"sign digit 1 is minus", Record(), -5.3f, 380.5f, 2.5f, 300.0f},
        {"sign digit 0 is plus", plus, 5.3f, 380.5f, 2.5f, 300.0f},
        // Not a number: that value is 0, the line is still taken.
        {"letters in a field", letters, -5.3f, 0.0f, 2.5f, 300.0f},
        {"probe type 3 scales LAR and flow", probe3, -5.3f, 380.5f, 25.0f, 900.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(dlg.ParseFixedRecord('M', c.record.Body()), 1);
        EXPECT_FLOAT_EQ(dlg.measured.pn, c.pn);
        EXPECT_FLOAT_EQ(dlg.measured.co2r, c.co2r);
        EXPECT_FLOAT_EQ(dlg.measured.lar, c.lar);
        EXPECT_FLOAT_EQ(dlg.measured.flow, c.flow);
    }
    // A dump record of full length is refused and the values stay.
    EXPECT_EQ(dlg.ParseFixedRecord('P', Record().Body()), 0);
    EXPECT_FLOAT_EQ(dlg.measured.lar, 25.0f);
    // A short M line is a general error.
    Connected();
    EXPECT_EQ(dlg.DispatchLine(Line('M', Record().Body().substr(0, 70))), 0);
    EXPECT_EQ(dlg.instrumentMode, -3);
}

TEST_F(CMainDlgLinesTest, RefusedAnalyserBatteryDisconnectsButKeepsTheRecord) {
    Connected();
    vardle->Answer("GetBatteryStatus", 0);
    EXPECT_EQ(dlg.ParseFixedRecord('M', Record().Body()), 1);
    EXPECT_TRUE(Journaled("Vardle.DoMessageBox(100)"));
    EXPECT_FALSE(dlg.port->IsOpen());
    EXPECT_FLOAT_EQ(dlg.measured.co2r, 380.5f);
}

TEST_F(CMainDlgLinesTest, ThirteenLiveValuesReplaceTheLinesOwnForTheGraph) {
    Connected();
    nimbrel->Answer("GetRealTimeCount", 13);
    nimbrel->Answer("GetRealTimeValues", 2);
    ASSERT_EQ(dlg.DispatchLine(Line('M', Record().Body())), 1);
    EXPECT_TRUE(Journaled("Plotwick.MeasuredVariables(2,2,2,2,1500)"));
    EXPECT_TRUE(Journaled("Plotwick.CalculatedVariables(2,2,2,2,2,2)"));
}

// ---- parameter blocks ----

TEST_F(CMainDlgLinesTest, ParameterBlocksReachTheirControls) {
    Connected();
    struct Case {
        const char* body;
        int result;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"1,2,1,300,1,10",
         1,
         {"Nimbrel.ParameterValues(12,300)", "Nimbrel.ParameterValues(13,1)",
          "Mendra.QInfoB1(2,1,300,1,10)"}},
        {"2,1,1,0,0.9,0.3,2,1,0.5",
         1,
         {"Nimbrel.ParameterValues(25,1)", "Mendra.QInfoB2(1,1,0,0.9,0.3,2,1,0.5)",
          "Nimbrel.LoadBLine2Values(1,1,0,0.9,0.3,2,1,0.5)"}},
        {"3,1,2,1999.7,4,5,6,7",
         1,
         {"Mendra.QInfoB3(1,2,1999.7,4,5,6,7)", "Nimbrel.ParameterValues(32,1999)"}},
        {"4,2.5,300,380,12,25,1200,1,2",
         1,
         {"Nimbrel.LoadControlValues(2.5,300,380,12,25,1200,1,2)",
          "Mendra.QInfoB4(2.5,300,380,12,25,1200,1,2)"}},
        {"5,100,5,2000,20,50,3,700,15.5", 1, {"Mendra.QInfoB5(100,5,2000,20,50,3,700,15.5)"}},
        {"7,1,2,3,4,5,6,7,8",
         1,
         {"Mendra.QInfoB7(1,2,3,4,5,6,7,8)", "Zerova.BLine7(1,2,3,4,5,6,7,8)",
          "Diagnostics.BLine7(1,2,3,4,5,6,7,8)"}},
        // Refused: wrong count, block number out of range, no comma.
        {"4,2.5,300,380,12,25,1200,1", 0, {}},
        {"9,1", 0, {}},
        {"0,1", 0, {}},
        {"41,2", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        journal.clear();
        EXPECT_EQ(dlg.OnBLine(c.body), c.result);
        for (const std::string& call : c.calls) {
            EXPECT_TRUE(Journaled(call)) << call << " in " << ::testing::PrintToString(journal);
        }
        if (c.result == 0) {
            EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
        }
    }
    EXPECT_EQ(dlg.block4.temperatureSet, 25);
    EXPECT_EQ(dlg.probePresent, 1);
}

TEST_F(CMainDlgLinesTest, TemperatureClassChangeReachesTheRecording) {
    Connected();
    ASSERT_EQ(dlg.OnBLine("4,2.5,300,380,12,25,1200,1,2"), 1);
    struct Case {
        const char* body;
        bool sent;
    };
    // 25 and 30 are one class; 50 is its own.
    const Case cases[] = {{"4,2.5,300,380,12,30,1200,1,2", false},
                          {"4,2.5,300,380,12,50,1200,1,2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        recording->ClearCalls();
        ASSERT_EQ(dlg.OnBLine(c.body), 1);
        EXPECT_EQ(recording->Count("PelnoParameters"), c.sent ? 1 : 0);
    }
}

TEST_F(CMainDlgLinesTest, EmptyBLineResendsTheStoredCommand) {
    Connected();
    dlg.storedCommand = "5,1\r";
    EXPECT_EQ(dlg.OnBLine(""), 1);
    EXPECT_EQ(Sent("5,1\r"), "5,1\r");
    analyser->ClearReceived();
    dlg.storedCommand.clear();
    EXPECT_EQ(dlg.OnBLine(""), 1);
    EXPECT_EQ(Sent(""), "");
}

TEST_F(CMainDlgLinesTest, MalformedBlock5AbandonsAWaitingCalibration) {
    Connected();
    dlg.setupOperation = 11;
    EXPECT_EQ(dlg.OnBLine("5,1,2"), 0);
    EXPECT_EQ(dlg.setupOperation, -1);
    EXPECT_EQ(Sent("Q"), "Q");
    analyser->ClearReceived();
    dlg.setupOperation = 13;
    EXPECT_EQ(dlg.OnBLine("5,100,5,2000,20,50,3,700,15.5"), 1);
    EXPECT_EQ(Sent("C"), "C");
}

// ---- handshake ----

std::string Block6Behind(std::time_t now, int secondsBehind) {
    const std::time_t t = now - secondsBehind;
    std::tm tm{};
    localtime_r(&t, &tm);
    return platform::Format("6,%d,%d,%d,%d,%d,%d", tm.tm_mday, tm.tm_mon + 1,
                            (tm.tm_year + 1900) % 1000, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

TEST_F(CMainDlgLinesTest, Block8OutcomesByMemoryAndDataRate) {
    struct Case {
        const char* name;
        const char* body;
        int answer;  // to the memory question; 0 when none is asked
        const char* sent;
        const char* stored;
        int transferOn;
        int rateConfirmed;
    };
    const Case cases[] = {
        {"consistent memory starts the transfer", "8,123456,544,1006,1.81,212,2,0", 0, "", "", 1,
         1},
        {"inconsistent memory cleared with consent", "8,123456,544,1007,1.81,212,2,0",
         platform::IDYES, "MB", "8", 0, 1},
        {"inconsistent memory kept on refusal", "8,123456,544,1007,1.81,212,2,0", platform::IDNO,
         "", "", 1, 1},
        {"slow data rate asks for the fast one", "8,123456,544,1006,1.81,212,2,1", 0, "S", "8,0\r",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.ResetSessionState(1);
        dlg.connecting = 1;
        dlg.transferStep = 0;
        dlg.transferOn = 0;
        diagnostics->ClearCalls();
        analyser->ClearReceived();
        journal.clear();
        if (c.answer != 0) {
            host.ExpectMessageBox(
                "PELNO Memory is Corrupt.\r\nClear the PELNO record memory?\r\nRecords stored in "
                "the PELNO will be lost.",
                c.answer);
        }
        EXPECT_EQ(dlg.OnBLine(c.body), 1);
        EXPECT_EQ(dlg.online, 1);
        EXPECT_EQ(dlg.connecting, 0);
        EXPECT_EQ(dlg.firmwareSupportsTuning, 1);
        EXPECT_EQ(Sent(c.sent), c.sent);
        EXPECT_EQ(dlg.storedCommand, c.stored);
        EXPECT_EQ(dlg.transferOn, c.transferOn);
        EXPECT_EQ(dlg.rateConfirmed, c.rateConfirmed);
        EXPECT_EQ(diagnostics->Count("BLine8"), 1);
        EXPECT_TRUE(Journaled(c.rateConfirmed ? "Plotwick.DataFrequency(1.6)"
                                              : "Plotwick.DataFrequency(3.2)"));
        dlg.CloseConnectionLog();
    }
}

// Once online, an LED tuning is asked for only when the set's light unit is
// one to tune: otherwise the request poll would try it and show the refusal
// (no cuvette) that nobody asked for.
TEST_F(CMainDlgLinesTest, Block8AsksForAnLedTuningOnlyForALightUnitToTune) {
    struct Case {
        int canTune;
        int state;
        int count;
    };
    const Case cases[] = {{2, 50, -1}, {0, 80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canTune);
        dlg.ResetSessionState(1);
        dlg.connecting = 1;
        mendra->Answer("CanLEDTune", c.canTune);
        EXPECT_EQ(dlg.OnBLine("8,123456,544,1006,1.81,212,2,0"), 1);
        EXPECT_EQ(dlg.ledTuneState, c.state);
        EXPECT_EQ(dlg.ledTuneCount, c.count);
        dlg.CloseConnectionLog();
    }
}

TEST_F(CMainDlgLinesTest, FirmwareOfAnotherMajorVersionIsRefusedWithItsText) {
    struct Case {
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {"8,123456,544,1006,2.00,212,2,0",
         "PELNO Eprom is a newer version than the software\r\nCannot Run the current PELNO with "
         "this software\r\nReceived = 2.00\r\nExpected Major Version = 1"},
        {"8,123456,544,1006,0.95,212,2,0",
         "Incorrect Eprom Version. Connection Closed\r\nCannot Run the current PELNO with this "
         "software\r\nReceived = 0.95\r\nExpected Major Version = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        if (!dlg.port->IsOpen()) {
            ASSERT_EQ(dlg.OpenPort(), 1);
        }
        dlg.connecting = 1;
        host.ExpectMessageBox(c.text, platform::IDOK);
        EXPECT_EQ(dlg.OnBLine(c.body), 0);
        EXPECT_EQ(dlg.online, 0);
        EXPECT_FALSE(dlg.port->IsOpen());
        EXPECT_FALSE(dlg.connectionLog.IsOpen());
    }
}

TEST_F(CMainDlgLinesTest, AnalyserClockIsSetOnlyWhenHoursApart) {
    mendra->AnswerText("FormatBLine6", "6,1,1,26,12,0\r");
    struct Case {
        const char* name;
        int secondsBehind;
        int result;
        int clockChecked;
        const char* sent;
    };
    const Case cases[] = {
        {"59 minutes behind passes", 59 * 60, 1, 1, ""},
        {"2 hours behind is set", 2 * 3600, 0, 0, "S"},
        // Whole days apart with the same time of day is wrong too.
        {"2 days behind is set", 2 * 86400, 0, 0, "S"},
    };
    const std::time_t now = clock.WallTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.connecting = 0;
        dlg.clockChecked = 0;
        dlg.storedCommand.clear();
        analyser->ClearReceived();
        EXPECT_EQ(dlg.OnBLine(Block6Behind(now, c.secondsBehind)), c.result);
        EXPECT_EQ(dlg.clockChecked, c.clockChecked);
        EXPECT_EQ(Sent(c.sent), c.sent);
        EXPECT_EQ(dlg.storedCommand, c.result ? "" : "6,1,1,26,12,0\r");
    }
    // An analyser clock of all zeros cannot be judged: error 1200, handshake on.
    dlg.clockChecked = 0;
    EXPECT_EQ(dlg.OnBLine("6,0,0,0,0,33,0"), 1);
    EXPECT_TRUE(Journaled("Vardle.ErrorMode(1200)"));
    EXPECT_EQ(dlg.clockChecked, 1);
}

// A clock field out of its range is a malformed block: nothing is computed
// from it, no clock is set and the handshake asks again.
TEST_F(CMainDlgLinesTest, AClockOutOfRangeIsAMalformedBlock) {
    mendra->AnswerText("FormatBLine6", "6,1,1,26,12,0\r");
    const char* bodies[] = {
        "6,1,1,24,596524,0,0",  // the hour that overflowed the clock difference
        "6,1,1,24,24,0,0",     "6,1,1,24,-1,0,0",  "6,32,1,24,12,0,0",  "6,0,1,24,12,0,0",
        "6,1,13,24,12,0,0",    "6,1,0,24,12,0,0",  "6,1,1,1000,12,0,0", "6,1,1,-1,12,0,0",
        "6,1,1,24,12,60,0",    "6,1,1,24,12,0,60", "6,1,1,24,12,0,-1",  "6,0,0,0,0,0,9999999",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        dlg.connecting = 0;
        dlg.clockChecked = 0;
        dlg.storedCommand.clear();
        analyser->ClearReceived();
        EXPECT_EQ(dlg.OnBLine(body), 0);
        EXPECT_EQ(dlg.clockChecked, 0);
        EXPECT_EQ(dlg.storedCommand, "");
        EXPECT_EQ(Sent(""), "");
    }
    // The line as the analyser frames it, through the dispatcher during the
    // clock step of the handshake: asked again, not set.
    dlg.connecting = 0;
    dlg.clockChecked = 0;
    dlg.handshakeRetries = 0;
    analyser->ClearReceived();
    EXPECT_EQ(dlg.DispatchLine(" B6,1,1,24,596524,0,0"), 0);
    EXPECT_EQ(dlg.clockChecked, 0);
    EXPECT_EQ(dlg.storedCommand, "");
    EXPECT_FALSE(Journaled("Vardle.ErrorMode(1201)"));
}

TEST_F(CMainDlgLinesTest, SixUnansweredLinesEndTheBlock8StepWithError4) {
    dlg.connecting = 1;
    dlg.handshakeRetries = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(dlg.port->IsOpen()) << i;
        dlg.DispatchLine(Line('M', Record().Body()));
    }
    EXPECT_FALSE(dlg.port->IsOpen());
    // Five "B" requests went out before the sixth line gave up.
    EXPECT_EQ(dlg.handshakeRetries, 0);
    int errorCode = -1;
    mendra->Answer("DoConnectionConfirmation", -100);
    RunPosted();
    for (const std::string& c : journal) {
        if (c.rfind("Mendra.DoConnectionConfirmation(", 0) == 0) {
            errorCode = std::stoi(c.substr(c.find(',') + 1));
        }
    }
    EXPECT_EQ(errorCode, 4);
}

// ---- connection log ----

TEST_F(CMainDlgLinesTest, ConnectionLogIsAppendedToAndTakesTheDLines) {
    const platform::DateTime now = platform::LocalNow(clock);
    const std::string path =
        platform::PathJoin(folder, platform::Format("PLN2_212_%02d%02d_%02d%02d.log", now.hour,
                                                    now.minute, now.day, now.month));
    {
        platform::File earlier(path, platform::File::modeCreate | platform::File::modeWrite);
        earlier.Write(std::string("D1,earlier\r\n"));
        earlier.Close();
    }
    dlg.connecting = 1;
    ASSERT_EQ(dlg.OnBLine("8,123456,544,1006,1.81,212,2,0"), 1);
    ASSERT_TRUE(dlg.connectionLog.IsOpen());
    Connected();
    // A page with 9 values where 10 are due is refused but still logged.
    EXPECT_EQ(dlg.OnDLine("3,1,2,3,4,5,6,7,8,9"), 0);
    EXPECT_EQ(dlg.OnDLine("5,12.1,5.0,124,118,1"), 1);
    EXPECT_EQ(dlg.instrumentMode, 98);
    EXPECT_TRUE(Journaled("Vardle.GetBatteryStatus(1,12.4,11.8,0)"));
    dlg.CloseConnectionLog();
    EXPECT_EQ(platform::File::ReadAll(path),
              "D1,earlier\r\nD3,1,2,3,4,5,6,7,8,9\r\nD5,12.1,5.0,124,118,1\r\n");
}

// A log is kept when it holds lines, of this connection or of one before in
// the same minute; a connection without diagnostics lines leaves none.
TEST_F(CMainDlgLinesTest, AnEmptyConnectionLogIsNotKept) {
    const struct {
        const char* name;
        const char* earlier;  // nullptr: no log before
        const char* dLine;    // nullptr: none received
        const char* kept;     // nullptr: no file
    } cases[] = {
        {"no lines", nullptr, nullptr, nullptr},
        {"an empty log before", "", nullptr, nullptr},
        {"a line", nullptr, "5,12.1,5.0,124,118,1", "D5,12.1,5.0,124,118,1\r\n"},
        {"a log before", "D1,earlier\r\n", nullptr, "D1,earlier\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::DateTime now = platform::LocalNow(clock);
        const std::string path =
            platform::PathJoin(folder, platform::Format("PLN2_212_%02d%02d_%02d%02d.log", now.hour,
                                                        now.minute, now.day, now.month));
        if (platform::File::Exists(path)) {
            platform::File::Remove(path);
        }
        if (c.earlier != nullptr) {
            platform::File earlier(path, platform::File::modeCreate | platform::File::modeWrite);
            earlier.Write(std::string(c.earlier));
            earlier.Close();
        }
        dlg.connecting = 1;
        ASSERT_EQ(dlg.OnBLine("8,123456,544,1006,1.81,212,2,0"), 1);
        ASSERT_TRUE(dlg.connectionLog.IsOpen());
        Connected();
        if (c.dLine != nullptr) {
            dlg.OnDLine(c.dLine);
        }
        dlg.CloseConnectionLog();
        EXPECT_FALSE(dlg.connectionLog.IsOpen());
        ASSERT_EQ(platform::File::Exists(path), c.kept != nullptr);
        if (c.kept != nullptr) {
            EXPECT_EQ(platform::File::ReadAll(path), c.kept);
        }
    }
}

// ---- status, calibration and stored balance lines ----

TEST_F(CMainDlgLinesTest, ShortLinesByValueCount) {
    Connected();
    struct Case {
        const char* name;
        int (CMainDlg::*handler)(std::string_view);
        const char* body;
        int result;
        const char* call;  // expected at the controls, "" for none
    };
    const Case cases[] = {
        {"C empty", &CMainDlg::OnCLine, "", 1, ""},
        {"C 7 values", &CMainDlg::OnCLine, ",1,2,3,4,5,6,7", 0, ""},
        {"C gases", &CMainDlg::OnCLine, ",1,2,3,4,5,6,1,124,118", 1, "Vardle.StatusMode(60)"},
        {"C result", &CMainDlg::OnCLine, ",2,1,2,3,4", 1, "Vardle.StatusMode(61)"},
        {"C factors", &CMainDlg::OnCLine, ",1,2,3,4,5,6,7,8", 1, "Mendra.QInfoB7(1,2,3,4,5,6,7,8)"},
        {"G empty", &CMainDlg::OnGLine, "", 0, ""},
        {"G gases", &CMainDlg::OnGLine, ",1,2,3,4,5,6,1,124,118", 1, "Vardle.StatusMode(62)"},
        {"X confirmation", &CMainDlg::OnXLine, ",6,1,2,3,4,5,6", 1,
         "Zerova.StoredDBConfirmation(1,2,3,4,5,6)"},
        {"X comma not first", &CMainDlg::OnXLine, "6,1", 0, ""},
        {"debug 10 values", &CMainDlg::OnDebugLine, "1,2,3,4,5,6,7,8,9,10", 1,
         "Zerova.DebugData(1,2,3,4,5,6,7,8,9,10)"},
        {"debug 9 values", &CMainDlg::OnDebugLine, "1,2,3,4,5,6,7,8,9", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        EXPECT_EQ((dlg.*c.handler)(c.body), c.result);
        if (*c.call != '\0') {
            EXPECT_TRUE(Journaled(c.call)) << ::testing::PrintToString(journal);
        }
    }
    EXPECT_FLOAT_EQ(dlg.calibrationFactors.values[7], 8.0f);
}

TEST_F(CMainDlgLinesTest, ValueLines) {
    Connected();
    EXPECT_EQ(dlg.OnValueLine('W', ",235"), 1);
    EXPECT_TRUE(Journaled("Vardle.WarmUp(23.5)"));
    EXPECT_EQ(dlg.OnValueLine('E', ",77"), 1);
    EXPECT_EQ(dlg.errorCode, 77);
    EXPECT_EQ(dlg.OnValueLine('E', "77"), 0);
    // A stored set asked for while an operation runs, with none left.
    dlg.setupOperation = 51;
    EXPECT_EQ(dlg.OnXLine(",3"), 0);
    EXPECT_TRUE(Journaled("Zerova.GetNextStoredDiffBal(3,0,0,0,0,0,0)"));
    zerova->AnswerText("GetNextStoredDiffBal", "3,1,2\r");
    EXPECT_EQ(dlg.OnXLine(",3"), 1);
    EXPECT_EQ(Sent("S"), "S");
    EXPECT_EQ(dlg.storedCommand, "3,1,2\r");
}

TEST_F(CMainDlgLinesTest, ALineSendsTheQueuedCommandOnly) {
    Connected();
    EXPECT_EQ(dlg.OnALine(1), 0);
    EXPECT_EQ(Sent(""), "");
    dlg.queuedCommand = "Z";
    EXPECT_EQ(dlg.OnALine(1), 1);
    EXPECT_EQ(Sent("Z"), "Z");
    EXPECT_TRUE(dlg.queuedCommand.empty());
}

// ---- error log ----

// A users control whose part of the error log fails in the given way.
class FailingLogMendra : public CMendraDouble {
public:
    FailingLogMendra(_DMendraEvents& events, CallJournal* journal, int how)
        : CMendraDouble(events, journal), how_(how) {}
    int GetLogDetails(const std::string&, int16_t) override {
        if (how_ == 1) {
            throw platform::FileException(5, "/logs/error.log");
        }
        if (how_ == 2) {
            throw 42;
        }
        return 1;
    }

private:
    int how_;
};

TEST_F(CMainDlgLinesTest, ErrorLogFailuresAreReportedAsFailures) {
    struct Case {
        int how;
        const char* box;  // part of the box, "" for none
    };
    const Case cases[] = {
        {0, ""},
        {1, "Exception writing log file - "},
        {2, "Exception writing log file - unknown error\r\nLog may be incomplete."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        dlg.mendraCtrl.Attach(std::make_unique<FailingLogMendra>(mendraEvents, &journal, c.how));
        if (*c.box != '\0') {
            host.ExpectMessageBox(c.box, platform::IDOK, platform::ScriptedHost::Match::Contains);
        }
        dlg.OnVardleGetLogInfo("/logs/error.log", 1);
    }
}

// ---- a whole handshake with the simulated analyser ----

class CMainDlgHandshakeSessionTest : public CMainDlgLinesTest {
protected:
    // Handles what the reader posts until pred holds (bounded, real time).
    bool PumpUntil(const std::function<bool()>& pred) {
        return platform::PumpUntil(loop, pred, platform::kRealTimeBoundMs, 100);
    }
};

TEST_F(CMainDlgHandshakeSessionTest, BlockEightThenTheClockTwoHoursBehindIsSet) {
    // The analyser runs two hours behind; the users control formats the
    // PC's time into the block-6 line as the analyser takes it.
    dlg.ClosePort();
    AnalyserConfig config;
    config.sendMeasurements = false;
    // Two hours and ten minutes: the analyser's clock runs on real time while
    // the program's is the test's, so a few real seconds must not make it
    // "within the hour".
    config.clockOffsetSeconds = -2 * 3600 - 600;
    analyser = std::make_unique<CAnalyserSim>(config);
    ASSERT_TRUE(analyser->Start());
    ::setenv("ORVANE_COM1", analyser->DevicePath().c_str(), 1);
    ASSERT_EQ(dlg.OpenPort(), 1);
    const platform::DateTime now = platform::LocalNow(clock);
    const std::string clockLine = platform::Format("6,%d,%d,%d,%d,%d\r", now.day, now.month,
                                                   now.year % 1000, now.hour, now.minute);
    mendra->AnswerText("FormatBLine6", clockLine);
    dlg.ResetSessionState(1);
    dlg.transferStep = 0;
    dlg.clockChecked = 0;

    // Block-8 step: any data line makes the program ask for a block.
    analyser->SendLine('M', Record().Body());
    ASSERT_TRUE(PumpUntil([&] { return dlg.online == 1; })) << analyser->Received();
    EXPECT_EQ(dlg.connecting, 0);
    EXPECT_EQ(dlg.block8.serialNumber, 212);
    EXPECT_EQ(dlg.transferOn, 1);
    ASSERT_TRUE(dlg.connectionLog.IsOpen());

    // Clock step: block 6 two hours behind; the clock line goes through "S".
    analyser->SendLine('M', Record().Body());
    ASSERT_TRUE(PumpUntil([&] {
        return analyser->Received().find(clockLine) != std::string::npos;
    })) << analyser->Received();
    EXPECT_EQ(dlg.clockChecked, 0);
    // The analyser's next block 6 is right: the handshake is over.
    analyser->SendLine('M', Record().Body());
    ASSERT_TRUE(PumpUntil([&] { return dlg.clockChecked == 1; })) << analyser->Received();
    EXPECT_EQ(analyser->Received(), "B8B6S" + clockLine + "B6");
    EXPECT_TRUE(Journaled("Vardle.StatusMode(41)"));
}

// A program behind the analyser takes, after its request for block 8, the
// data lines that were on their way before it: they are no unanswered
// request. Asking again for each would put requests in the way of the
// answer and end the handshake with error 4 on a slow machine.
TEST_F(CMainDlgHandshakeSessionTest, LinesSentBeforeTheRequestDoNotAskAgain) {
    dlg.ClosePort();
    AnalyserConfig config;
    config.sendMeasurements = false;
    analyser = std::make_unique<CAnalyserSim>(config);
    ASSERT_TRUE(analyser->Start());
    ::setenv("ORVANE_COM1", analyser->DevicePath().c_str(), 1);
    ASSERT_EQ(dlg.OpenPort(), 1);
    dlg.ResetSessionState(1);
    dlg.handshakeRetries = 0;
    // Six lines wait at the port before the program takes the first.
    for (int i = 0; i < 6; ++i) {
        analyser->SendLine('M', Record().Body());
    }
    // Nothing is handled until all six are there (the terminal hands them on
    // on a thread of its own).
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::kRealTimeBoundMs);
    while (dlg.port->BytesArrived() < 6 * 80 && std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
    }
    ASSERT_EQ(dlg.port->BytesArrived(), 6u * 80);
    ASSERT_TRUE(PumpUntil([&] { return dlg.online == 1; })) << analyser->Received();
    EXPECT_EQ(analyser->Received(), "B8");
    EXPECT_TRUE(dlg.port->IsOpen());
}

// ---- power events ----

TEST_F(CMainDlgLinesTest, ResumeFromSuspendDisconnectsWithItsCode) {
    mendra->Answer("DoConnectionConfirmation", -100);
    for (const uintptr_t event : {uintptr_t{7}, uintptr_t{18}}) {
        SCOPED_TRACE(event);
        if (!dlg.port->IsOpen()) {
            ASSERT_EQ(dlg.OpenPort(), 1);
        }
        Connected();
        journal.clear();
        EXPECT_EQ(dlg.OnPowerBroadcast(event, 0), 1);
        EXPECT_FALSE(dlg.port->IsOpen());
        EXPECT_EQ(dlg.online, 0);
        RunPosted();
        EXPECT_TRUE(Journaled("Mendra.DoConnectionConfirmation(1,3,0,0,0)"))
            << ::testing::PrintToString(journal);
    }
    // With the port closed a power event changes nothing.
    journal.clear();
    EXPECT_EQ(dlg.OnPowerBroadcast(7, 0), 1);
    RunPosted();
    EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
}

TEST_F(CMainDlgLinesTest, CountsAndCalibrationReachTheCalibrationControlOnlyDuringItsOperation) {
    Connected();
    struct Case {
        const char* name;
        char letter;
        const char* body;
        int operation;  // setupOperation, and setupActive when not -1
        std::vector<std::string> calls;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"Y outside an operation",
         'Y',
         ",4",
         -1,
         {"Vardle.ZeroDiffBal(6,4)"},
         {"Zerova.ZeroDiffBal(1,4)"}},
        {"Y during a calibration",
         'Y',
         ",4",
         11,
         {"Vardle.ZeroDiffBal(6,4)", "Zerova.PelnoMode(6)", "Zerova.ZeroDiffBal(1,4)"},
         {}},
        {"Z during the MaxC determination",
         'Z',
         ",2",
         105,
         {"Vardle.ZeroDiffBal(5,2)", "Zerova.PelnoMode(5)", "Zerova.ZeroDiffBal(0,2)"},
         {}},
        {"C gases outside an operation",
         'C',
         ",1,2,3,4,5,6,1,124,118",
         -1,
         {"Vardle.Mode(10)", "Vardle.StatusMode(60)"},
         {"Zerova.CalibGases(1,2,3,4,5,6)"}},
        {"C gases during a calibration",
         'C',
         ",1,2,3,4,5,6,1,124,118",
         11,
         {"Zerova.PelnoMode(10)", "Zerova.CalibGases(1,2,3,4,5,6)", "Vardle.StatusMode(60)"},
         {}},
        // The factors in use reach every control that shows them, also
        // when the analyser reports them after its function ended.
        {"C factors after a calibration ended",
         'C',
         ",1,2,3,4,5,6,7,8",
         -1,
         {"Mendra.QInfoB7(1,2,3,4,5,6,7,8)", "Zerova.BLine7(1,2,3,4,5,6,7,8)",
          "Diagnostics.BLine7(1,2,3,4,5,6,7,8)", "Vardle.StatusMode(59)"},
         {"Zerova.PelnoMode(40)"}},
        {"G factors as a check starts",
         'G',
         ",1,2,3,4,5,6,7,8",
         27,
         {"Mendra.QInfoB7(1,2,3,4,5,6,7,8)", "Zerova.PelnoMode(27)",
          "Zerova.BLine7(1,2,3,4,5,6,7,8)", "Diagnostics.BLine7(1,2,3,4,5,6,7,8)"},
         {}},
        {"G gases during a check",
         'G',
         ",1,2,3,4,5,6,1,124,118",
         27,
         {"Vardle.StatusMode(62)", "Zerova.PelnoMode(27)", "Zerova.CalibCheckGases(1,2,3,4,5,6)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.setupOperation = c.operation;
        dlg.setupActive = c.operation != -1 ? 1 : 0;
        dlg.recordTimer.willAutoZero = 1;
        journal.clear();
        int result = 0;
        if (c.letter == 'C') {
            result = dlg.OnCLine(c.body);
        } else if (c.letter == 'G') {
            result = dlg.OnGLine(c.body);
        } else {
            result = dlg.OnValueLine(c.letter, c.body);
        }
        EXPECT_EQ(result, 1);
        for (const std::string& call : c.calls) {
            EXPECT_TRUE(Journaled(call)) << call << " in " << ::testing::PrintToString(journal);
        }
        for (const std::string& call : c.absent) {
            EXPECT_FALSE(Journaled(call)) << call;
        }
        if (c.letter == 'Z') {
            EXPECT_EQ(dlg.recordTimer.willAutoZero, 0);
        }
    }
    EXPECT_FLOAT_EQ(dlg.analyserRightBattery, 11.8f);
}

TEST_F(CMainDlgLinesTest, ResponseRecordingAsksForTheNextBlocks) {
    Connected();
    dlg.transferStep = 100;
    dlg.recordTimer.recordingType = 3;
    mendra->AnswerText("GetPreparedB3ForRecording", "3,1,2\r");

    // First settle: the prepared block 3 is sent.
    dlg.recordTimer.firstSettle = 1;
    ASSERT_EQ(dlg.OnBLine("2,1,1,0,0.9,0.3,2,1,0.5"), 1);
    EXPECT_EQ(Sent("S"), "S");
    EXPECT_EQ(dlg.storedCommand, "3,1,2\r");
    EXPECT_EQ(dlg.requestedBlock, 3);
    EXPECT_EQ(dlg.blockRequestWaiting, 1);

    // Otherwise block 4 is asked for, and its arrival takes the next level.
    analyser->ClearReceived();
    dlg.recordTimer.firstSettle = 0;
    ASSERT_EQ(dlg.OnBLine("3,1,2,1999.7,4,5,6,7"), 1);
    EXPECT_EQ(Sent("B"), "B");
    EXPECT_EQ(dlg.storedCommand, "4");
    EXPECT_EQ(dlg.recordTimer.responseLevelRequested, 1);
    ASSERT_EQ(dlg.OnBLine("4,2.5,300,380,12,25,1200,1,2"), 1);
    EXPECT_EQ(recording->Count("GetNextResponse"), 1);
    EXPECT_EQ(dlg.recordTimer.responseLevelRequested, 0);

    // While a transfer runs the blocks request nothing.
    dlg.transferStep = 3;
    dlg.storedCommand = "1";
    dlg.recordTimer.responseLevelRequested = 0;
    ASSERT_EQ(dlg.OnBLine("3,1,2,1999.7,4,5,6,7"), 1);
    EXPECT_EQ(dlg.storedCommand, "1");
    EXPECT_EQ(dlg.recordTimer.responseLevelRequested, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "app/tests/CBrevikDouble.h"
#include "app/tests/CGlimmetDouble.h"
#include "app/tests/CMendraDouble.h"
#include "app/tests/CPlotwickDouble.h"
#include "app/tests/CVardleDouble.h"
#include "app/tests/CZerovaDouble.h"
#include "app/tests/RecordingFileFixture.h"
#include "app/tests/SimExchange.h"
#include "controls/livedata/CNimbrelCtrl.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "lib/settings/CResponseFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/FileFaults.h"
#include "platform/core/Text.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScopedTimeZone.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"
#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/analyser-sim/SimLines.h"

namespace {

// The users control's add-on lines land in the data file, in the order the
// main window asks for them; their own formatting is the users control's.
class CAddOnLinesMendra : public CMendraDouble {
public:
    using CMendraDouble::CMendraDouble;
    std::string dataPath;
    int16_t SavePluginData(const std::string& szPluginData, int16_t iPluginType) override {
        CMendraDouble::SavePluginData(szPluginData, iPluginType);
        return Append(szPluginData);
    }
    int16_t WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                      const std::string& szPluginInfo, int16_t iMode) override {
        CMendraDouble::WritePluginFileHeaderInfo(szTabrixName, iPluginType, szPluginInfo, iMode);
        return szTabrixName == dataPath ? Append(szPluginInfo) : 0;
    }

private:
    int16_t Append(const std::string& text) {
        std::ofstream out(dataPath, std::ios::binary | std::ios::app);
        out << text;
        return out.good() ? 1 : 0;
    }
};

// The module's header lines, one text for each kind.
class CHeadersGlimmet : public CGlimmetDouble {
public:
    using CGlimmetDouble::CGlimmetDouble;
    std::string GetFileHeaders(int16_t iType) override {
        CGlimmetDouble::GetFileHeaders(iType);
        return iType == 0 ? ";KFLInfo=1\t3\r\n" : ";KFLAdapt=1\t10\t0\t3\t14\t9\t26\t53\r\n";
    }
};

using rectest::Line;
using rectest::ReadBytes;
using rectest::SameBytes;

// The main dialog with the real recording and live data controls on the
// simulated analyser's line, the module's control a double with its header
// lines.
class CMainDlgRecordingFileTest : public RecordingFileFixture<::testing::Test, CAddOnLinesMendra> {
public:
    void AttachGlimmet() override {
        glimmet = AttachDouble<CHeadersGlimmet>(dlg.glimmetCtrl, glimmetEvents, journal);
    }

    // A timed set: records every interval s, in blocks of perBlock records
    // spacing s apart, after a settle of 10 s.
    void SaveTimedSet(float interval, float spacing, int perBlock) {
        set.CreateDefaultFile(setPath);
        set.m_Set.RecordingType = CRecordingCtrl::kTypeTimed;
        set.m_Set.DataFileMode = 1;
        set.m_Set.DataMode = 201;
        set.m_Set.RecordInterval = interval;
        set.m_Set.BlockFrequency = spacing;
        set.m_Set.RecordsPerBlock = perBlock;
        set.m_Set.SettleTime = 10;
        set.m_Set.UseSteadyPn = 0;
        ASSERT_EQ(set.DoSave(), 1);
    }

    // A timed recording in the middle of its first block: two records taken,
    // the data file as they left it.
    void TwoTimedRecords(std::string& written) {
        SaveTimedSet(60, 5, 3);
        ASSERT_EQ(Begin(), 1);
        Tick();
        recording->ExtReadyPressed(1);
        Ticks(18);
        written = ReadBytes(dataPath);
        ASSERT_EQ(written, Head() + Line(";Treatment=0\t1\t0") + Record(30, 12) + Record(30, 17));
    }

    // An automatic response curve in the set: its levels all disabled, then
    // shaped by the test; the users control formats its parameter lines.
    void SaveResponseSet(const std::function<void(Response&)>& shape) {
        CResponseFile rsp(host, clock);
        rsp.path = folder.File("curve.rsp");
        rsp.current.Automatic = 1;
        for (ResponseLevel& level : rsp.current.Levels) {
            level.Enabled = 0;
        }
        shape(rsp.current);
        ASSERT_EQ(rsp.DoSave(), 1);
        SaveTimedSet(60, 5, 3);
        set.m_Set.RecordingType = CRecordingCtrl::kTypeResponse;
        set.m_Set.Response = {rsp.current.Index, rsp.current.Id, rsp.path};
        ASSERT_EQ(set.DoSave(), 1);
        mendra->AnswerText("FormatBLine2", "2,1,0,0.90,0.50,0,2,0.20\r");
        mendra->AnswerText("GetPreparedB3ForRecording", "3,5,10,2000,1,0,1,1\r");
        mendra->AnswerText("FormatBLine4", "4,2.5,300,400,0,25,0,1,0\r");
    }
    // "&Begin", and lines until the first level has reached the analyser.
    void BeginUntilTheFirstLevel() {
        ASSERT_EQ(Begin(), 1);
        for (int i = 0; i < 40 && dlg.recordTimer.firstSettle == 1 && !HasFatalFailure(); ++i) {
            Tick();
        }
        ASSERT_EQ(dlg.recordTimer.firstSettle, 0) << analyser->Received();
    }

    // The names in the test's folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    int Alarms() {
        dlg.SendCommand("#");
        EXPECT_TRUE(analyser->WaitForReceived("#", platform::kRealTimeBoundMs));
        const std::string sent = analyser->Received();
        return static_cast<int>(std::count(sent.begin(), sent.end(), 'R'));
    }

    // A record line of the simulated analyser's values at the given time.
    static std::string Record(int minute, int second) {
        return platform::Format(
                   "6\t15\t10\t%d\t%d\t1\t380.50\t-12.30\t1200\t12.50\t1.25\t24.50\t2.50\t300."
                   "00\t1.50"
                   "\t250.00\t1\t25.10\t5.30\t280.00\t1013\t0",
                   minute, second) +
               std::string(10, '\t') + "\r\n";
    }
    static std::string Head(
        const std::string& recordingLine = ";Recording=2\t60.00\t5.00\t3\t0.00") {
        std::string head = Line(";[FILEHEAD]=1\t2\t1\t0") +
                           Line(";[SESSIONTIME]=6\t15\t2024\t10\t30") + Line(";Comment=Leaf 3") +
                           Line(recordingLine) +
                           Line(";[TRTBLOCK]=0\tDefault Plots\tAutoGenerated Plots");
        for (int k = 1; k <= 10; ++k) {
            head += Line(platform::Format(";[TRTBLOCKINFO]=0\t%d\tPlot %d\tNA", k, k));
        }
        return head + Line(";[CURRENTDATA]") +
               Line(
                   ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP"
                   "\tGS\tLTC\tTL\tPN\tCI\tATMP\tSC");
    }

    CHeadersGlimmet* glimmet = nullptr;
};

// Blocks of three records 5 s apart, 60 s between blocks: the records land
// in the data file at their virtual times, each after one alarm pulse.
TEST_F(CMainDlgRecordingFileTest, TimedBlocksGiveTheGoldenDataFile) {
    SaveTimedSet(60, 5, 3);
    ASSERT_EQ(Begin(), 1);
    Tick();                         // 10:30:01
    recording->ExtReadyPressed(1);  // Start
    Ticks(95);

    // The settle's zero at :02, 10 s of settle, then the blocks.
    const std::string expected = Head() + Line(";Treatment=0\t1\t0") + Record(30, 12) +
                                 Record(30, 17) + Record(30, 22) + Record(31, 22) + Record(31, 27) +
                                 Record(31, 32);
    EXPECT_TRUE(SameBytes(expected, ReadBytes(dataPath)));
    EXPECT_EQ(Alarms(), 6);
}

// A key press is made ready by the main window itself; each Single press
// writes one record, and a second press on the same line writes none.
TEST_F(CMainDlgRecordingFileTest, KeyPressRecordsOnePerLineWithoutAStartPress) {
    SaveTimedSet(60, 5, 3);
    set.m_Set.RecordingType = CRecordingCtrl::kTypeKeyPress;
    ASSERT_EQ(set.DoSave(), 1);
    ASSERT_EQ(Begin(), 1);
    EXPECT_EQ(recording->SteadyPressed(), 1) << "no Start press is awaited";
    Tick();  // 10:30:01
    recording->ExtSinglePressed();
    recording->ExtSinglePressed();
    Ticks(2);
    recording->ExtSinglePressed();
    // The analyser's record key on the next line: a marked key-press record.
    Tick();
    ASSERT_NO_FATAL_FAILURE(KeyOnTheCuvette());

    const std::string expected = Head(";Recording=0\t0.00\t0.00\t0\t0.00") +
                                 Line(";Treatment=0\t1\t0") + Record(30, 1) + Record(30, 3) +
                                 Line(";KeyPress=0") + Record(30, 4);
    EXPECT_TRUE(SameBytes(expected, ReadBytes(dataPath)));
    EXPECT_EQ(Alarms(), 3);
}

// An automatic response curve of two levels: each level goes to the
// analyser through its parameter lines, settles and gets its records; the
// end asks whether to restart and then gives the user's parameters back.
TEST_F(CMainDlgRecordingFileTest, ResponseCurveRunsItsLevelsThroughTheAnalyser) {
    ASSERT_NO_FATAL_FAILURE(SaveResponseSet([](Response& r) {
        r.RepeatsPerLevel = 2;
        r.RecordInterval = 5;
        r.ZeroSettleTime = 45;
        for (int k : {0, 1}) {
            ResponseLevel& level = r.Levels[static_cast<size_t>(k)];
            level.Enabled = 1.0f;
            level.CO2 = static_cast<float>(400 + 100 * k);
            level.PAR = static_cast<float>(100 * k);
            level.Settle = 10;
        }
    }));
    // The first level reaches the analyser; then the control waits for Start.
    ASSERT_NO_FATAL_FAILURE(BeginUntilTheFirstLevel());
    EXPECT_EQ(recording->SteadyPressed(), 0);
    recording->ExtReadyPressed(1);
    host.ExpectMessageBox("Response Curve Completed.\r\nRestart?", platform::IDNO);
    for (int i = 0; i < 200 && dlg.recordTimer.IsActive() && !HasFatalFailure(); ++i) {
        Tick();
    }
    EXPECT_FALSE(dlg.recordTimer.IsActive());
    EXPECT_EQ(dlg.transferOn, 1) << "the user's parameters go back to the analyser";

    // Each level's line, then its two records.
    std::vector<std::string> kinds;
    const std::string bytes = ReadBytes(dataPath);
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end - at);
        if (line.rfind(";ResponseLevel=", 0) == 0) {
            kinds.push_back(line.substr(0, 16));
        } else if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            kinds.push_back("record");
        }
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{";ResponseLevel=0", "record", "record",
                                               ";ResponseLevel=1", "record", "record"}))
        << bytes;
    EXPECT_EQ(Alarms(), 4);
}

// The first level's settle begins with the analyser's zero, which its
// differential balance completes; the settle then lasts the response's zero
// settle time and counts it. Until the balance is seen it says it is due.
TEST_F(CMainDlgRecordingFileTest, TheFirstLevelCountsItsSettleOnceTheZeroIsBalanced) {
    ASSERT_NO_FATAL_FAILURE(SaveResponseSet([](Response& r) {
        r.ZeroSettleTime = 120;
        r.Levels[0].Enabled = 1.0f;
        r.Levels[0].Settle = 45;
    }));
    ASSERT_NO_FATAL_FAILURE(BeginUntilTheFirstLevel());
    recording->ExtReadyPressed(1);
    // The next line's poll asks for the zero, which the analyser begins at once.
    Ticks(3);
    EXPECT_EQ(recording->GetStatusLine(), "Settling for Level 1 [DiffBal Due]");

    const int modes = vardle->Count("Mode");
    analyser->SendLine('Y', ",1");
    ASSERT_TRUE(platform::PumpUntil(
        loop, [&] { return vardle->Count("Mode") > modes; }, platform::kRealTimeBoundMs, 50));
    // The zero settle time runs from the balance.
    Ticks(2);
    EXPECT_EQ(recording->GetStatusLine(), "Settling for Level 1 [0:02 of 2:00m]");
}

// Pulling the cable in the middle of a block ends the recording; what was
// written stays byte for byte and no handle on the file remains.
TEST_F(CMainDlgRecordingFileTest, DisconnectEndsTheRecordingWithTheFileIntactAndClosed) {
    std::string before;
    ASSERT_NO_FATAL_FAILURE(TwoTimedRecords(before));

    analyser->Disconnect();
    loop.AdvanceBy(5000);  // the line stays silent
    ASSERT_TRUE(platform::PumpUntil(
        loop, [&] { return !dlg.port->IsOpen(); }, platform::kRealTimeBoundMs, 50));
    loop.RunUntilIdle();

    EXPECT_FALSE(dlg.recordTimer.IsActive());
    EXPECT_EQ(recording->GetRecordingInfo(0, -1), 100.0f) << "the control stopped too";
    EXPECT_EQ(ReadBytes(dataPath), before);
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(fd.path(), ec);
        EXPECT_NE(target.string(), dataPath) << "the data file is still open";
    }
}

// A disk that fills (or fails, or turns read-only) in the middle of a timed
// recording: the record is not written, the recording stops and the message
// names the data file and the cause; the records written before stay as
// they were.
TEST_F(CMainDlgRecordingFileTest, ADiskThatFillsStopsTheRecordingNamingTheFileAndTheCause) {
    struct Case {
        int error;
        const char* cause;
    };
    const Case cases[] = {
        {ENOSPC, "File Error [Disk is Full]"},
        {EIO, "File Error [Hardware Error]"},
        {EACCES, "File Error [Access Denied]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        std::filesystem::remove(dataPath);
        SaveTimedSet(60, 5, 3);
        ASSERT_EQ(Begin(), 1);
        Tick();
        recording->ExtReadyPressed(1);
        Ticks(12);  // the first record
        const std::string before = ReadBytes(dataPath);
        // A record line ends in its ten empty fields.
        ASSERT_TRUE(before.ends_with(std::string(10, '\t') + "\r\n")) << before;
        {
            // From now on every write near the data file fails, as on a disk
            // that stays full; a refused access refuses its opening too.
            platform::FileFaults faults;
            faults.Fail(platform::FileOp::write, 1, c.error, "leaf.dat", true);
            if (c.error == EACCES) {
                faults.Fail(platform::FileOp::openForWriting, 1, c.error, "leaf.dat", true);
            }
            host.ExpectMessageBox(
                "An Error occured saving Recording Data.\r\n'" + dataPath + "'\r\n" + c.cause,
                platform::IDOK);
            Ticks(6);
            loop.RunUntilIdle();
            host.Verify();
        }
        EXPECT_FALSE(dlg.recordTimer.IsActive());
        EXPECT_EQ(ReadBytes(dataPath), before) << "the records written are kept";
        EXPECT_EQ(Files(), std::vector<std::string>({"leaf.dat", "user.set"}))
            << "nothing is left beside the data file";
    }
}

// A key-press recording with the module and a dark adaptation of 10 s: the
// module's adaptation line after the head, then each analyser record
// followed by the module's own lines.
TEST_F(CMainDlgRecordingFileTest, KeyPressWithADarkAdaptationGivesTheGoldenDataFile) {
    SaveTimedSet(60, 5, 3);
    set.m_Set.RecordingType = CRecordingCtrl::kTypeKeyPress;
    ASSERT_EQ(set.DoSave(), 1);
    dlg.addOnType = 1;
    dlg.block4 = {6.0f, 500.0f, 400, 10, 25, 1500, 1, 0};
    for (const char* member : {"Connected", "TakeRecord", "WorkMode", "LoadKFLFile"}) {
        glimmet->Answer(member, 1);
    }
    glimmet->Answer("KFLTune", 100);  // tuned
    glimmet->Answer("PluginStatus", 0);
    glimmet->Answer("Connect", 10004);
    glimmet->Answer("GetDarkAdaptation", 1);
    glimmet->Answer("GetDarkAdaptation.psRelevant", 1);
    glimmet->Answer("GetDarkAdaptation.plDuration", 10);
    glimmet->Answer("GetRecoveryTime", 0.0);
    ASSERT_EQ(Begin(), 1);
    ASSERT_EQ(dlg.workModeTimer.GetState(), 1001) << "the adaptation runs";
    // The analyser acknowledges the dark block 4.
    dlg.storedCommand.clear();
    dlg.sendBlock4Wanted = 0;
    dlg.blockRequestWaiting = 0;
    dlg.requestedBlock = 100;
    dlg.RestartSettling();
    for (int i = 0; i < 30 && !glimmet->Called("TakeRecord(1001,199)") && !HasFatalFailure(); ++i) {
        Tick();
    }
    ASSERT_TRUE(glimmet->Called("TakeRecord(1001,199)")) << "the adaptation ends in a record";
    const int adaptEnd = seconds;
    // The Fv/Fm record of the adapted leaf.
    glimmet->sink.FluorRecordDone("KFL=2\t100\t0.812\r\nKFLTrace=2\t1\t2\r\n", 2, 100);
    loop.RunUntilIdle();
    // The recovery wait (the set's settle time), then a press: the analyser
    // record, the module's.
    Ticks(12);
    glimmet->ClearCalls();
    // The press records the latest line's values.
    const int pressed = seconds;
    recording->ExtSinglePressed();
    Tick();
    // The module picks the kind of its record.
    ASSERT_TRUE(glimmet->Called("TakeRecord(199,199)"));
    glimmet->sink.FluorRecordDone("KFL=1\t100\t0.650\r\n", 1, 100);
    loop.RunUntilIdle();

    // The module's own header follows the users control's, before the
    // recording control's lines.
    std::string head = Head(";Recording=0\t0.00\t0.00\t0\t0.00");
    const std::string session = Line(";[SESSIONTIME]=6\t15\t2024\t10\t30");
    head.insert(head.find(session) + session.size(), Line(";KFLInfo=1\t3"));
    const std::string expected = head + Line(";KFLAdapt=1\t10\t0\t3\t14\t9\t26\t53") +
                                 Line(";Treatment=0\t1\t0") + Record(30, adaptEnd) +
                                 Line("KFL=2\t100\t0.812") + Line("KFLTrace=2\t1\t2") +
                                 Record(30, pressed) + Line("KFL=1\t100\t0.650");
    EXPECT_TRUE(SameBytes(expected, ReadBytes(dataPath)));
}

// A manual response curve with the module: each level's settle ends in the
// level's record with its module measurement after it; after the module's
// wait the level is complete and waits for the person ("Multi" or "Single"),
// its level buttons there; the next level, chosen with ">", goes the same
// way. No record comes that nobody asked for.
TEST_F(CMainDlgRecordingFileTest, AManualCurveWithTheModuleTakesOneRecordALevel) {
    ASSERT_NO_FATAL_FAILURE(SaveResponseSet([](Response& r) {
        r.Automatic = 0;
        r.RepeatsPerLevel = 1;
        r.ZeroSettleTime = 45;
        for (int k : {0, 1}) {
            ResponseLevel& level = r.Levels[static_cast<size_t>(k)];
            level.Enabled = 1.0f;
            level.CO2 = static_cast<float>(400 + 100 * k);
            level.PAR = static_cast<float>(100 * k);
        }
    }));
    dlg.addOnType = 1;
    dlg.block4 = {6.0f, 500.0f, 400, 10, 25, 1500, 1, 0};
    for (const char* member : {"Connected", "TakeRecord", "WorkMode", "LoadKFLFile"}) {
        glimmet->Answer(member, 1);
    }
    glimmet->Answer("KFLTune", 100);
    glimmet->Answer("PluginStatus", 0);
    glimmet->Answer("Connect", 10004);
    glimmet->Answer("GetDarkAdaptation", 1);  // no adaptation
    glimmet->Answer("GetRecoveryTime", 5.0);  // a Fs record's wait
    ASSERT_NO_FATAL_FAILURE(BeginUntilTheFirstLevel());
    recording->ExtReadyPressed(1);

    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        const int asked = glimmet->Count("TakeRecord");
        // The level's settle (its zero settle time), then its record.
        for (int i = 0; i < 90 && glimmet->Count("TakeRecord") == asked && !HasFatalFailure();
             ++i) {
            Tick();
        }
        ASSERT_EQ(glimmet->Count("TakeRecord"), asked + 1) << "the level's record";
        glimmet->sink.FluorRecordDone("KFL=1\t100\t0.650\r\n", 1, 100);
        loop.RunUntilIdle();
        // The module's wait; then the level waits for the person.
        Ticks(20);
        EXPECT_EQ(glimmet->Count("TakeRecord"), asked + 1) << "no record nobody asked for";
        EXPECT_EQ(recording->GetStatusLine(),
                  platform::Format("Level %d Records completed.", level));
        EXPECT_EQ(recording->GetInstructionLine(), "\"Multi\" or \"Single\" to Record");
        for (int id : {CRecordingCtrl::kPrevLevel, CRecordingCtrl::kNextLevel}) {
            EXPECT_TRUE(recording->GetButton(id).enabled) << id;
        }
        if (level == 1) {
            host.ExpectMessageBox(
                "Apply Response Level 2?\nCO2\t\t= 500\nH2O\t\t= 50\nTemperature\t= 25\nPAR\t\t= "
                "100",
                platform::IDYES);
            recording->OnButtonClicked(CRecordingCtrl::kNextLevel);
            loop.RunUntilIdle();
            host.Verify();
        }
    }

    // Each level's line, its record and the module's line after it.
    std::vector<std::string> kinds;
    const std::string bytes = ReadBytes(dataPath);
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end - at);
        if (line.rfind(";ResponseLevel=", 0) == 0) {
            kinds.push_back(line.substr(0, 16));
        } else if (line.rfind("KFL=", 0) == 0) {
            kinds.push_back("module");
        } else if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            kinds.push_back("record");
        }
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{";ResponseLevel=0", "record", "module",
                                               ";ResponseLevel=1", "record", "module"}))
        << bytes;
    EXPECT_EQ(Alarms(), 0) << "no pulse alarm with the module";
}

// The system asks the program to end in the middle of a timed recording (a
// signal): no question is asked, the recording stops as its Stop stops it,
// every record taken stays in the data file as written, the analyser is let
// go and the main dialog ends as File > Exit ends it.
TEST_F(CMainDlgRecordingFileTest, EndingWithoutQuestionsKeepsEveryRecord) {
    std::string before;
    ASSERT_NO_FATAL_FAILURE(TwoTimedRecords(before));

    // The scripted person answers nothing: a question would fail the test.
    dlg.EndWithoutQuestions();
    loop.RunUntilIdle();

    EXPECT_FALSE(dlg.recordTimer.IsActive());
    EXPECT_EQ(recording->GetRecordingInfo(0, -1), 100.0f) << "the control stopped too";
    EXPECT_FALSE(dlg.port->IsOpen());
    EXPECT_EQ(ReadBytes(dataPath), before);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(vardle->Count("EndBatteryTimeOutDisable"), 1) << "the PC is let sleep again";
}

}  // namespace

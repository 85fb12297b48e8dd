// Every kind of recording with every accessory, one cell each: the main
// window with the real recording, live data and fluorescence controls, the
// simulated analyser on its pseudo-terminal and the simulated module on its
// line, all on the manual clock. A cell runs its recording as a person
// would (Start, Single, Multi, a level chosen, a treatment changed on the
// way) and checks that the data file holds the records the options promise,
// each with the module's lines after it where the module records, that the
// session's head holds its lines in their order, and that the recording
// ends by itself or waits for the press it says it waits for. Every wait is
// bounded on the manual clock: a recording that stalls fails its cell by
// name, never the test's time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "app/tests/CMendraDouble.h"
#include "app/tests/RecordingFileFixture.h"
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CResponseFile.h"
#include "platform/core/Text.h"
#include "platform/testing/ScriptedHost.h"
#include "resources/dialogs/OrvaneMenus.h"
#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/module-sim/CMemoryModuleLine.h"
#include "tools/module-sim/CModuleSim.h"

namespace recordingkinds {
namespace {

using rectest::Line;
using rectest::ReadBytes;

enum class Kind { KeyPress, Timed, TimedBlocks, ManualResponse, AutoResponse, BatchRepeats };
enum class Column { LeafProbe, Module, ModuleDark, SoilChamber };

struct Cell {
    Kind kind;
    Column column;
};

std::string KindName(Kind k) {
    switch (k) {
        case Kind::KeyPress:
            return "KeyPress";
        case Kind::Timed:
            return "Timed";
        case Kind::TimedBlocks:
            return "TimedInBlocks";
        case Kind::ManualResponse:
            return "ManualResponseCurve";
        case Kind::AutoResponse:
            return "AutomaticResponseCurve";
        case Kind::BatchRepeats:
            return "BatchResponseWithRepeats";
    }
    return "?";
}

std::string ColumnName(Column c) {
    switch (c) {
        case Column::LeafProbe:
            return "LeafProbeAlone";
        case Column::Module:
            return "WithTheModule";
        case Column::ModuleDark:
            return "WithTheModuleDarkAdapted";
        case Column::SoilChamber:
            return "SoilChamber";
    }
    return "?";
}

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << KindName(cell.kind) << " " << ColumnName(cell.column);
}

std::string CellName(const ::testing::TestParamInfo<Cell>& info) {
    return KindName(info.param.kind) + "_" + ColumnName(info.param.column);
}

// The users control's lines, written where the real one writes them, each
// with its key: the session's head can then be checked in its order. Its
// own formatting is the users control's.
class CHeadLinesMendra : public CMendraDouble {
public:
    using CMendraDouble::CMendraDouble;
    std::string dataPath;

    int WriteFileHeaderInfo(const std::string& szTabrixName, int16_t iMode) override {
        CMendraDouble::WriteFileHeaderInfo(szTabrixName, iMode);
        return Append(szTabrixName, Line(";General=0\t1\t77\t1.81\t1\tAna Ruiz\t"));
    }
    int16_t WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                      const std::string& szPluginInfo, int16_t iMode) override {
        CMendraDouble::WritePluginFileHeaderInfo(szTabrixName, iPluginType, szPluginInfo, iMode);
        const std::string addOn = iMode == 0 ? Line(";AddOn=1\tKFL\tKelvane") : std::string();
        return Append(szTabrixName, addOn + szPluginInfo);
    }
    int16_t SavePluginData(const std::string& szPluginData, int16_t iPluginType) override {
        CMendraDouble::SavePluginData(szPluginData, iPluginType);
        return Append(dataPath, szPluginData);
    }
    int WriteControlValues() override {
        CMendraDouble::WriteControlValues();
        return Append(dataPath, Line(";ControlB4=1\t1\t25\t1\t0\t0"));
    }
    int WriteControlValuesB2() override {
        CMendraDouble::WriteControlValuesB2();
        return Append(dataPath, Line(";ControlB2=1\t1\t0\t0.90\t0.50\t0\t2\t0.20"));
    }
    int WriteSystemSettings() override {
        CMendraDouble::WriteSystemSettings();
        return Append(dataPath, Line(";SystemSettings=0.90\t0.50\t0.20\t1\t0\t1"));
    }
    int DoPlaceHolderRecording(int16_t iModeReason) override {
        CMendraDouble::DoPlaceHolderRecording(iModeReason);
        return Append(dataPath, Line(platform::Format(";RecordingReset=%d", iModeReason)));
    }

private:
    int16_t Append(const std::string& path, const std::string& text) {
        if (path != dataPath) {
            return 0;
        }
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << text;
        return out.good() ? 1 : 0;
    }
};

// The control's windows, with a person who answers the module's question
// at the end of an adaptation with OK.
class CTableDialogs : public rectest::ScriptedDialogs {
public:
    std::vector<std::string> addOnPrompts;
    int ShowAddOnPrompt(const std::string& text, int state) override {
        addOnPrompts.push_back(text);
        return state;
    }
};

// The lines of a data file, without their CR LF.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        lines.push_back(bytes.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
        fields.push_back(line.substr(at, tab - at));
    }
    fields.push_back(line.substr(at));
    return fields;
}

bool IsRecord(const std::string& line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

bool IsModuleResult(const std::string& line) {
    return line.rfind(";KFLCalcResults=", 0) == 0;
}

// A key line by its key (";Recording="); the column line by its first name.
std::string KeyOf(const std::string& line) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) {
        return line.substr(0, equals + 1);
    }
    return line.substr(0, line.find('\t'));
}

class RecordingKindsTable
    : public RecordingFileFixture<::testing::TestWithParam<Cell>, CHeadLinesMendra, CTableDialogs> {
public:
    // The module's own settings for the cells that use it.
    static constexpr int kModulePort = 2;

    void SetUp() override {
        cell = GetParam();
        module = std::make_unique<CModuleSim>(ModuleConfig{});
        RecordingFileFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        dlg.SetMenu(platform::Menu::FromTemplate(res::menus::OrvaneMainMenu()));
        dlg.block8.firmwareVersion = 1.81f;
        dlg.block4 = {6.0f, 500.0f, 400, 10, 25, 1500, 1, 0};
        mendra->AnswerText("GetSzUserDir", folder.Path());
        mendra->AnswerText("FormatBLine2", "2,1,0,0.90,0.50,0,2,0.20\r");
        mendra->AnswerText("GetPreparedB3ForRecording", "3,5,10,2000,1,0,1,1\r");
        mendra->AnswerText("FormatBLine4", "4,2.5,300,400,0,25,0,1,0\r");
        mendra->AnswerText("FormatRestorableBLine4", "4,2.5,300,400,0,25,0,1,0\r");
        if (WithModule()) {
            ASSERT_NO_FATAL_FAILURE(ModuleOnline());
        }
    }
    // The real fluorescence control, on the simulated module's line.
    void AttachGlimmet() override {
        auto fluorescence = std::make_unique<CGlimmetCtrl>(
            glimmetEvents, ui, nullptr, 1031, std::make_unique<CMemoryModuleLine>(*module, clock));
        kfl = fluorescence.get();
        dlg.glimmetCtrl.Attach(std::move(fluorescence));
    }
    void TearDown() override {
        analyser->Stop();
        // The control closes its link on the module as it goes: it goes
        // while the module still exists.
        dlg.glimmetCtrl.Detach();
        RecordingFileFixture::TearDown();
    }

    bool WithModule() const {
        return cell.column == Column::Module || cell.column == Column::ModuleDark;
    }
    bool Dark() const { return cell.column == Column::ModuleDark; }
    bool IsResponse() const {
        return cell.kind == Kind::ManualResponse || cell.kind == Kind::AutoResponse ||
               cell.kind == Kind::BatchRepeats;
    }

    // The module's definition in its file, the module on its line, awake,
    // identified and with its light unit tuned; the user's set names it.
    void ModuleOnline() {
        CKflFile file(host, clock);
        ASSERT_EQ(file.CreateNewFile(folder.File("module.kfl")), 1);
        KflDefinition& d = file.current;
        d.AdaptationType = Dark() ? 1 : 0;
        d.AdaptBeforeRecording = Dark() ? 1 : 0;
        d.AdaptEachBatchLevel = 0;
        // Shorter than the editor allows: the table runs many cells.
        d.AdaptationPeriod = 10;
        d.RecoveryPeriod = 5;
        d.AfterAdaptationCalc = 2;  // Fv/Fm ends the dark adaptation
        d.OnRecordCalc = 1;         // Fs with each record
        d.PromptWhenExpired = 0;
        ASSERT_EQ(file.DoSave(), 1);
        mendra->AnswerText("GetSzPluginFileName", file.path);
        mendra->Answer("GetIPluginIndex", 0);
        mendra->Answer("GetIPluginID", file.current.Id);
        mendra->Answer("GetIPluginPort", kModulePort);
        ASSERT_EQ(kfl->Connect(1, kModulePort), CGlimmetCtrl::kConnectStarting);
        kfl->Port().JoinWakeUp();
        loop.RunUntilIdle();
        ASSERT_TRUE(loop.HasTimer(kfl, CGlimmetCtrl::kPollTimer)) << "the module is online";
        CKflModule& m = kfl->Module();
        m.ResetTuning();
        for (int reading : {4000, 2500, 3000}) {
            m.NextTuneDrive();
            m.RecordTuneReading(reading, 20.0);
        }
        m.EvaluateTuning(1);
        ASSERT_EQ(kfl->KFLTune(3, 0, 0, 0, 0), 100) << "the module's light unit is tuned";
        dlg.addOnType = 1;
    }

    // ---- the settings the cell records with ----

    // A response of two levels, CO2 and light changing together.
    int32_t SaveResponse(const std::string& name, int automatic, int perLevel, std::string& path) {
        CResponseFile rsp(host, clock);
        rsp.path = folder.File(name);
        rsp.current.Automatic = automatic;
        rsp.current.RepeatsPerLevel = perLevel;
        rsp.current.RecordInterval = 5;
        rsp.current.ZeroSettleTime = 45;
        rsp.current.LightType = 1;
        rsp.current.PAREntered = 0;
        rsp.current.TempControl = 25;
        for (ResponseLevel& level : rsp.current.Levels) {
            level.Enabled = 0;
        }
        for (int k : {0, 1}) {
            ResponseLevel& level = rsp.current.Levels[static_cast<size_t>(k)];
            level.Enabled = 1.0f;
            level.CO2 = static_cast<float>(400 + 200 * k);
            level.H2O = 50;
            level.Temp = 25;
            level.PAR = static_cast<float>(500 + 500 * k);
            level.Settle = 10;
        }
        EXPECT_EQ(rsp.DoSave(), 1);
        path = rsp.path;
        return rsp.current.Id;
    }

    void SaveSet() {
        set.CreateDefaultFile(setPath);
        set.m_Set.DataFileMode = 1;
        set.m_Set.DataMode = 201;
        set.m_Set.SettleTime = 10;
        set.m_Set.UseSteadyPn = 0;
        set.m_Set.RecordInterval = 20;
        set.m_Set.BlockFrequency = 0;
        set.m_Set.RecordsPerBlock = 1;
        std::string rsp;
        switch (cell.kind) {
            case Kind::KeyPress:
                set.m_Set.RecordingType = CRecordingCtrl::kTypeKeyPress;
                break;
            case Kind::Timed:
                set.m_Set.RecordingType = CRecordingCtrl::kTypeTimed;
                break;
            case Kind::TimedBlocks:
                set.m_Set.RecordingType = CRecordingCtrl::kTypeTimed;
                set.m_Set.BlockFrequency = 5;
                set.m_Set.RecordsPerBlock = 3;
                break;
            case Kind::ManualResponse:
            case Kind::AutoResponse: {
                const int automatic = cell.kind == Kind::AutoResponse ? 1 : 0;
                const int32_t id = SaveResponse("curve.rsp", automatic, 2, rsp);
                set.m_Set.RecordingType = CRecordingCtrl::kTypeResponse;
                set.m_Set.Response = SetFileLink{0, id, rsp};
                break;
            }
            case Kind::BatchRepeats: {
                const int32_t id = SaveResponse("curve.rsp", 1, 1, rsp);
                CBatchResponseFile batch(host, clock);
                batch.path = folder.File("batch.rsb");
                for (int k : {0, 1}) {
                    BatchLevel& level =
                        rectest::RecordsResponse(batch.levels[static_cast<size_t>(k)], rsp, id);
                    level.AutoSettle = 1;
                    level.ForceZero = 0;
                    level.RepeatCount = k == 0 ? 2 : 0;
                }
                ASSERT_EQ(batch.DoSave(0), 1);
                dialogs.batchTestLevels = 2;
                set.m_Set.RecordingType = CRecordingCtrl::kTypeBatch;
                set.m_Set.Response = SetFileLink{0, 0, batch.path};
                break;
            }
        }
        ASSERT_EQ(set.DoSave(), 1);
    }

    // ---- the person and the analyser ----

    // One second and its line; while the module works Multi is never
    // offered: a block started then would not be taken.
    void Step() {
        Tick();
        if (WithModule() && recording->GetAddOnActionState() != 199) {
            EXPECT_FALSE(recording->GetButton(CRecordingCtrl::kMulti).enabled)
                << "Multi offered at " << seconds << " s while the module works ("
                << recording->GetAddOnActionState() << ")";
        }
    }

    // Lines until done holds; a recording that stalls fails here, naming
    // what never came, within at most seconds of virtual time.
    bool Until(const std::string& what, const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) {
                return true;
            }
            Step();
            if (HasFatalFailure()) {
                return false;
            }
        }
        if (done()) {
            return true;
        }
        ADD_FAILURE() << what << ": not within " << most << " s (" << seconds
                      << " s in; records so far " << Records() << "; status \""
                      << recording->GetStatusLine() << "\", instruction \""
                      << recording->GetInstructionLine() << "\", add-on \""
                      << recording->GetAddOnText() << "\"; work state "
                      << dlg.workModeTimer.GetState() << "/" << dlg.workModeTimer.GetNextState()
                      << ")\n"
                      << Outline();
        return false;
    }
    bool Offered(int button) const {
        const CRecordingCtrl::Button& b = recording->GetButton(button);
        return b.shown && b.enabled;
    }
    // The person presses a button of the control once it is offered.
    bool Press(int button, const std::string& what, int most = 60) {
        if (!Until(
                what + " offered", [&] { return Offered(button); }, most)) {
            return false;
        }
        recording->OnButtonClicked(button);
        loop.RunUntilIdle();
        return true;
    }
    // Start, once the first level has reached the analyser. After the
    // module's dark block the program presses it itself where the kind
    // needs no press of the person's.
    bool PressStart() {
        const auto offered = [&] {
            return Offered(CRecordingCtrl::kStart) &&
                   (!IsResponse() || dlg.recordTimer.firstSettle == 0) &&
                   dlg.workModeTimer.GetNextState() != 201;
        };
        const auto pressed = [&] { return dlg.recordTimer.timingStarted == 1; };
        if (!Until(
                "Start offered", [&] { return offered() || pressed(); }, 60)) {
            return false;
        }
        if (!pressed()) {
            recording->OnButtonClicked(CRecordingCtrl::kStart);
            loop.RunUntilIdle();
        }
        return true;
    }
    // The treatment becomes the second plot; its line goes before the next
    // record.
    void ChangeTreatment() {
        CommentTreatmentRequest answer;
        answer.treatmentIndex = 1;
        dialogs.commentAnswers.push_back(answer);
        recording->OnButtonClicked(CRecordingCtrl::kCommentTreat);
        loop.RunUntilIdle();
        EXPECT_TRUE(dialogs.commentAnswers.empty()) << "the treatment dialog opened";
    }
    // The person stops the recording.
    void Stop() {
        host.ExpectMessageBox("Stop Recording?", platform::IDYES);
        recording->OnButtonClicked(CRecordingCtrl::kStop);
        loop.RunUntilIdle();
        host.Verify();
    }

    // ---- what the data file holds ----

    // The data file's lines but the module's traces, to tell what happened.
    std::string Outline() const {
        std::string out;
        for (const std::string& line : FileLines()) {
            if (line.rfind(";KFL", 0) == 0 && !IsModuleResult(line) &&
                line.rfind(";KFLAdapt=", 0) != 0) {
                continue;
            }
            if (line.rfind(";[TRTBLOCKINFO]=", 0) != 0) {
                out += line.substr(0, 60) + "\n";
            }
        }
        return out;
    }

    std::vector<std::string> FileLines() const { return LinesOf(ReadBytes(dataPath)); }
    int Records() const {
        const std::vector<std::string> lines = FileLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), IsRecord));
    }
    int ModuleResults() const {
        const std::vector<std::string> lines = FileLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), IsModuleResult));
    }
    // The n-th record and, with the module, its result after it.
    bool RecordDone(int n) const {
        return Records() >= n && (!WithModule() || ModuleResults() >= n);
    }
    // When each record was taken, in seconds of the test.
    std::vector<int> RecordTimes() const {
        std::vector<int> out;
        for (const std::string& line : FileLines()) {
            if (!IsRecord(line)) {
                continue;
            }
            const std::vector<std::string> f = Fields(line);
            if (f.size() > 4) {
                out.push_back(std::atoi(f[3].c_str()) * 60 + std::atoi(f[4].c_str()));
            }
        }
        return out;
    }

    // The head of the session: the keys of its lines up to the first record
    // or level, in their order.
    std::vector<std::string> HeadKeys() const {
        std::vector<std::string> keys;
        for (const std::string& line : FileLines()) {
            if (IsRecord(line) || line.rfind(";ResponseLevel=", 0) == 0 ||
                line.rfind(";ResponseControl=", 0) == 0 || line.rfind(";Treatment=", 0) == 0) {
                break;
            }
            const std::string key = KeyOf(line);
            if (keys.empty() || keys.back() != key || key.rfind(";[TRTBLOCKINFO]", 0) != 0) {
                keys.push_back(key);
            }
        }
        return keys;
    }
    std::vector<std::string> ExpectedHead() const {
        std::vector<std::string> head = {";[FILEHEAD]=", ";[SESSIONTIME]=", ";General="};
        if (WithModule()) {
            head.push_back(";AddOn=");
            for (const std::string& line : LinesOf(kfl->GetFileHeaders(0))) {
                head.push_back(KeyOf(line));
            }
        }
        head.push_back(";Comment=");
        head.push_back(";Recording=");
        const std::vector<std::string> treatments = {";[TRTBLOCK]=", ";[TRTBLOCKINFO]="};
        if (cell.kind == Kind::BatchRepeats) {
            head.push_back(";BatchResponseDetails=");
        } else {
            if (IsResponse()) {
                head.push_back(";ResponseDetails=");
            }
            head.insert(head.end(), treatments.begin(), treatments.end());
        }
        head.push_back(";[CURRENTDATA]");
        head.push_back(";MTH");
        if (cell.kind == Kind::BatchRepeats) {
            head.push_back(";BatchResponseLevel=");
            head.push_back(";ResponseDetails=");
            head.insert(head.end(), treatments.begin(), treatments.end());
        }
        head.push_back(";ControlB4=");
        head.push_back(";ControlB2=");
        head.push_back(";SystemSettings=");
        if (Dark()) {
            // The adaptation's line, as the recording starts it.
            head.push_back(";KFLAdapt=");
        }
        return head;
    }

    // ---- the cells ----

    // The records that the row's options promise; a dark adaptation adds
    // the record that ends it.
    int Promised() const {
        int n = 0;
        switch (cell.kind) {
            case Kind::KeyPress:
                n = 4;  // three Single presses and the cuvette's key
                break;
            case Kind::Timed:
                n = 3;
                break;
            case Kind::TimedBlocks:
                n = 6;  // two blocks of three
                break;
            case Kind::ManualResponse:
                // A level's block of 2 after its settle (none after an
                // adaptation), a Multi block of 2, level 2's block and the
                // Multi block pressed during it, a Single.
                n = Dark() ? 7 : 9;
                break;
            case Kind::AutoResponse:
                n = 4;  // two levels of two
                break;
            case Kind::BatchRepeats:
                n = 6;  // (level 1 twice, level 2 once) x two response levels
                break;
        }
        return n + (Dark() ? 1 : 0);
    }
    int First() const { return Dark() ? 1 : 0; }

    // Key press: three Single presses and the cuvette's key, the treatment
    // changed after the first; then the recording waits for the next press.
    void RunKeyPress() {
        if (WithModule()) {
            // With the module the person says when the leaf is ready.
            ASSERT_TRUE(PressStart());
        }
        if (Dark()) {
            // The module asks once the leaf is dark adapted; its record
            // comes first.
            ASSERT_TRUE(Until(
                "the adaptation's record", [&] { return RecordDone(1); }, 60));
            EXPECT_EQ(dialogs.addOnPrompts,
                      std::vector<std::string>{"Sample Dark Adapted.\r\nContinue?"});
        }
        for (int press = 1; press <= 4; ++press) {
            SCOPED_TRACE(press);
            if (press == 4) {
                ASSERT_TRUE(Until(
                    "the cuvette's key taken", [&] { return Offered(CRecordingCtrl::kSingle); },
                    60));
                ASSERT_NO_FATAL_FAILURE(KeyOnTheCuvette());
            } else {
                ASSERT_TRUE(Press(CRecordingCtrl::kSingle, "Single"));
            }
            ASSERT_TRUE(Until(
                "the record", [&] { return RecordDone(First() + press); }, 60));
            if (press == 1) {
                ChangeTreatment();
            }
        }
        WaitsForItsPress();
    }

    // Timed: Start, the settle, then records at their interval (in blocks
    // with blocks), the treatment changed after the first.
    void RunTimed() {
        ASSERT_TRUE(PressStart());
        const int promised = Promised();
        ASSERT_TRUE(Until(
            "the first record", [&] { return RecordDone(First() + 1); }, 120));
        ChangeTreatment();
        ASSERT_TRUE(Until(
            "every record", [&] { return RecordDone(promised); }, 300));
        // The spacing the options promise: with the module the module's
        // measurement and its wait come before the interval.
        const std::vector<int> times = RecordTimes();
        ASSERT_EQ(static_cast<int>(times.size()), promised);
        for (int k = First() + 1; k < promised; ++k) {
            const int gap = times[static_cast<size_t>(k)] - times[static_cast<size_t>(k - 1)];
            int wanted = 20;
            if (cell.kind == Kind::TimedBlocks && (k - First()) % 3 != 0) {
                wanted = 5;
            }
            SCOPED_TRACE(k);
            if (WithModule()) {
                EXPECT_GE(gap, wanted);
                EXPECT_LE(gap, wanted + 15) << "the interval after the module's wait";
            } else {
                EXPECT_EQ(gap, wanted);
            }
        }
        Stop();
    }

    // Manual response: Start, the first level's block after its settle (after
    // a dark adaptation the module's wait takes the settle's place and the
    // level waits for the person); the treatment changed; Multi takes a
    // block; ">" and the second level's block, with Multi pressed while it
    // runs (that block follows it); Single; then the curve waits.
    void RunManualResponse() {
        ASSERT_TRUE(PressStart());
        const auto completed = [&](int level) {
            return recording->GetStatusLine() ==
                   platform::Format("Level %d Records completed.", level);
        };
        if (Dark()) {
            ASSERT_TRUE(Until(
                "level 1 waiting for the person after the adaptation",
                [&] {
                    return RecordDone(1) && Offered(CRecordingCtrl::kMulti) &&
                           recording->GetInstructionLine() == "\"Multi\" or \"Single\" to Record";
                },
                150));
        } else {
            ASSERT_TRUE(Until(
                "level 1's records", [&] { return completed(1); }, 150));
        }
        const int before = Records();
        EXPECT_EQ(before, Dark() ? 1 : 2);
        ChangeTreatment();
        ASSERT_TRUE(Press(CRecordingCtrl::kMulti, "Multi"));
        ASSERT_TRUE(Until(
            "the block of level 1", [&] { return RecordDone(before + 2); }, 90));
        ASSERT_TRUE(Until(
            "level 1 complete", [&] { return completed(1); }, 90));
        host.ExpectMessageBox(
            "Apply Response Level 2?\nCO2\t\t= 600\nH2O\t\t= 50\nTemperature\t= 25\nPAR\t\t= 1000",
            platform::IDYES);
        ASSERT_TRUE(Press(CRecordingCtrl::kNextLevel, ">"));
        host.Verify();
        ASSERT_TRUE(Until(
            "level 2's first record", [&] { return RecordDone(before + 3); }, 150));
        ASSERT_TRUE(Press(CRecordingCtrl::kMulti, "Multi while level 2's block runs", 30));
        EXPECT_FALSE(completed(2)) << "pressed while the level's records ran";
        ASSERT_TRUE(Until(
            "level 2's block and the block pressed during it",
            [&] { return RecordDone(before + 6); }, 150));
        ASSERT_TRUE(Until(
            "level 2 complete", [&] { return completed(2); }, 90));
        ASSERT_TRUE(Press(CRecordingCtrl::kSingle, "Single"));
        ASSERT_TRUE(Until(
            "the single record", [&] { return RecordDone(before + 7); }, 60));
        WaitsForItsPress();
    }

    // Automatic response: Start, then the curve runs to its end and asks
    // whether to restart.
    void RunAutoResponse() {
        ASSERT_TRUE(PressStart());
        ASSERT_TRUE(Until(
            "the first record", [&] { return RecordDone(First() + 1); }, 150));
        ChangeTreatment();
        host.ExpectMessageBox("Response Curve Completed.\r\nRestart?", platform::IDNO);
        EndsByItself(300);
    }

    // Batch response: Start, then every batch level and repeat, each an
    // automatic curve, to "Batch Response Completed.".
    void RunBatch() {
        ASSERT_TRUE(PressStart());
        ASSERT_TRUE(Until(
            "the first record", [&] { return RecordDone(First() + 1); }, 150));
        ChangeTreatment();
        host.ExpectMessageBox("Batch Response Completed.", platform::IDOK);
        EndsByItself(600);
    }

    void EndsByItself(int most) {
        ASSERT_TRUE(Until(
            "the end of the recording", [&] { return !dlg.recordTimer.IsActive(); }, most));
        loop.RunUntilIdle();
        host.Verify();
        EXPECT_EQ(recording->GetRecordingInfo(0, -1), 100.0f) << "the control stopped too";
        EXPECT_EQ(dlg.transferOn, 1) << "the user's parameters go back to the analyser";
    }

    // After its last record the recording waits for the person: more lines
    // bring no record; Stop ends it and leaves the file as it was.
    void WaitsForItsPress() {
        const int records = Records();
        for (int i = 0; i < 40 && !HasFatalFailure(); ++i) {
            Step();
        }
        EXPECT_EQ(Records(), records) << "no record that nobody asked for";
        EXPECT_TRUE(dlg.recordTimer.IsActive()) << "the recording waits for its press";
        const std::string before = ReadBytes(dataPath);
        Stop();
        EXPECT_FALSE(dlg.recordTimer.IsActive());
        EXPECT_EQ(ReadBytes(dataPath), before);
    }

    // What every cell checks once its recording is over.
    void CheckTheFile() {
        const std::vector<std::string> lines = FileLines();
        EXPECT_EQ(Records(), Promised()) << ReadBytes(dataPath);
        EXPECT_EQ(HeadKeys(), ExpectedHead()) << ReadBytes(dataPath);
        // The treatment changed on the way: its line goes with the next
        // record, once (a new batch level names it again with its own).
        int changed = 0;
        for (size_t k = 0; k + 1 < lines.size(); ++k) {
            if (lines[k].rfind(";Treatment=", 0) != 0) {
                continue;
            }
            EXPECT_TRUE(IsRecord(lines[k + 1]) || lines[k + 1].rfind(";KeyPress=", 0) == 0)
                << "the treatment's line goes with the next record";
            if (Fields(lines[k].substr(11)).at(1) == "2") {
                ++changed;
            }
        }
        const int batchLevels = cell.kind == Kind::BatchRepeats ? 2 : 1;
        EXPECT_GE(changed, 1) << Outline();
        EXPECT_LE(changed, batchLevels) << Outline();
        if (WithModule()) {
            // Each record, the module's measurement after it.
            int pending = 0;
            for (const std::string& line : lines) {
                if (IsRecord(line)) {
                    EXPECT_EQ(pending, 0) << "a record without the module's measurement";
                    pending = 1;
                } else if (IsModuleResult(line)) {
                    pending = 0;
                }
            }
            EXPECT_EQ(pending, 0) << "the last record without the module's measurement";
            EXPECT_EQ(ModuleResults(), Promised());
            const std::vector<std::string> sent = analyser->Commands();
            EXPECT_EQ(std::count(sent.begin(), sent.end(), "R"), 0)
                << "no pulse alarm with the module";
        } else {
            EXPECT_EQ(ModuleResults(), 0);
        }
    }

    Cell cell{};
    std::unique_ptr<CModuleSim> module;
    CGlimmetCtrl* kfl = nullptr;
};

TEST_P(RecordingKindsTable, RunsToItsEnd) {
    if (cell.column == Column::SoilChamber) {
        // The soil chamber records its own closed-system cycle: in its mode
        // the analyser's lines go to the chamber and no recording of the
        // recording control may begin.
        ASSERT_TRUE(dlg.GetMenu()->IsCommandEnabled(res::menus::ID_RECORDING_BEGIN))
            << "with the leaf probe a recording may begin";
        dlg.SetSoilChamberMode(1);
        EXPECT_FALSE(dlg.GetMenu()->IsCommandEnabled(res::menus::ID_RECORDING_BEGIN))
            << KindName(cell.kind) << " is not a recording of the soil chamber";
        EXPECT_FALSE(dlg.recordTimer.IsActive());
        std::cout << "[ forbidden ] " << KindName(cell.kind)
                  << " with the soil chamber: Recording > Begin is greyed in its mode\n";
        return;
    }
    ASSERT_NO_FATAL_FAILURE(SaveSet());
    ASSERT_EQ(Begin(WithModule() ? 1 : 0), 1);
    host.Verify();
    switch (cell.kind) {
        case Kind::KeyPress:
            ASSERT_NO_FATAL_FAILURE(RunKeyPress());
            break;
        case Kind::Timed:
        case Kind::TimedBlocks:
            ASSERT_NO_FATAL_FAILURE(RunTimed());
            break;
        case Kind::ManualResponse:
            ASSERT_NO_FATAL_FAILURE(RunManualResponse());
            break;
        case Kind::AutoResponse:
            ASSERT_NO_FATAL_FAILURE(RunAutoResponse());
            break;
        case Kind::BatchRepeats:
            ASSERT_NO_FATAL_FAILURE(RunBatch());
            break;
    }
    CheckTheFile();
    if (Dark()) {
        // The adaptation's record comes first, with its Fv/Fm.
        const std::vector<std::string> lines = FileLines();
        const auto first = std::find_if(lines.begin(), lines.end(), IsRecord);
        ASSERT_NE(first, lines.end());
        EXPECT_TRUE(std::any_of(first, lines.end(), IsModuleResult));
    }
    std::cout << "[ cell ] " << KindName(cell.kind) << " " << ColumnName(cell.column) << ": "
              << Records() << " records of " << Promised() << " promised in " << seconds << " s\n";
}

std::vector<Cell> AllCells() {
    std::vector<Cell> cells;
    for (Kind k : {Kind::KeyPress, Kind::Timed, Kind::TimedBlocks, Kind::ManualResponse,
                   Kind::AutoResponse, Kind::BatchRepeats}) {
        for (Column c :
             {Column::LeafProbe, Column::Module, Column::ModuleDark, Column::SoilChamber}) {
            cells.push_back({k, c});
        }
    }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Cells, RecordingKindsTable, ::testing::ValuesIn(AllCells()), CellName);

}  // namespace
}  // namespace recordingkinds

#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/recording/CRecordingCtrl.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"

namespace rectest {

// The main window as the control sees it: every event is logged as a short
// text; out-parameters are answered from queues.
class ScriptedSink : public _DRecordingEvents {
public:
    std::vector<std::string> events;
    std::deque<int16_t> checkMaxMinAnswers;  // empty: 1
    int32_t quickCheckResult = 1;
    int32_t quickCheckChanged = 1000;
    std::string quickCheckName;

    // Hands over the log and empties it in one step, so the next call shows only events that came
    // after this one. A comparison with the result therefore covers the whole stretch since the
    // last Take, unexpected events included.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    void TakeRecord() override { events.push_back("TakeRecord"); }
    void RecordingStopped() override { events.push_back("RecordingStopped"); }
    void SteadyPressed() override { events.push_back("SteadyPressed"); }
    void DoApplyNewResponseLevel(int16_t iCO2, int16_t iH2O, int16_t iTemp, int16_t iPAR,
                                 int16_t iManualPAR, int16_t iCType, int16_t iHType) override {
        events.push_back(platform::Format("DoApplyNewResponseLevel(%d,%d,%d,%d,%d,%d,%d)", iCO2,
                                          iH2O, iTemp, iPAR, iManualPAR, iCType, iHType));
    }
    // Only the name is logged here, as in OnMaxMin, DoSettingsEditor and EditPluginRecordingOpts,
    // so a test cannot tell from the log which values were passed.
    void RecordingOptionsChanged(float, float) override {
        events.push_back("RecordingOptionsChanged");
    }
    void OnMaxMin(int16_t, int16_t, int16_t, int16_t, int16_t) override {
        events.push_back("OnMaxMin");
    }
    void DoSettingsEditor(const std::string&, int16_t, int16_t) override {
        events.push_back("DoSettingsEditor");
    }
    void BlockPressed() override { events.push_back("BlockPressed"); }
    void SetB2Control(int16_t iParType, int16_t iLightType) override {
        events.push_back(platform::Format("SetB2Control(%d,%d)", iParType, iLightType));
    }
    void TimedPauseResume(int16_t b) override {
        events.push_back(platform::Format("TimedPauseResume(%d)", b));
    }
    void SetNextBatchLevel(int16_t bRepeat) override {
        events.push_back(platform::Format("SetNextBatchLevel(%d)", bRepeat));
    }
    void EditPluginRecordingOpts(int16_t, int16_t, int32_t& iResult, int32_t, int32_t,
                                 const std::string&) override {
        events.push_back("EditPluginRecordingOpts");
        // Answers as if the module's options had been accepted; a caller that looks at iResult
        // finds 1 on return.
        iResult = 1;
    }
    void TakeTerminalPluginRecord(int16_t iPluginType, int16_t bFromButton, int16_t iRecordingType,
                                  const std::string& szPrompt) override {
        events.push_back(platform::Format("TakeTerminalPluginRecord(%d,%d,%d,%s)", iPluginType,
                                          bFromButton, iRecordingType, szPrompt.c_str()));
    }
    void PluginActionWanted(int16_t iPluginType, int16_t iPluginAction, int16_t iResult) override {
        events.push_back(
            platform::Format("PluginActionWanted(%d,%d,%d)", iPluginType, iPluginAction, iResult));
    }
    void CheckMaxMin(int16_t sContext, int16_t& psResult, int16_t sContextIDX, float fMax,
                     float fMin, int16_t sPluginContext) override {
        // The limits are logged without decimals: 1999.6 appears as 2000. Expected texts must be
        // written with the rounded number.
        events.push_back(platform::Format("CheckMaxMin(%d,%d,%.0f,%.0f,%d)", sContext, sContextIDX,
                                          static_cast<double>(fMax), static_cast<double>(fMin),
                                          sPluginContext));
        // Queued answers are used up one per call; once they run out, the answer is 1 again. A
        // test needs to queue only as far as the last answer that differs.
        if (checkMaxMinAnswers.empty()) {
            psResult = 1;
        } else {
            psResult = checkMaxMinAnswers.front();
            checkMaxMinAnswers.pop_front();
        }
    }
    void GetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                       int32_t& iFileChanged, int16_t iEditorType,
                       int16_t iEditorSpecific) override {
        // Logged before the out-parameters are assigned, so the text shows the control's own
        // starting values for iResult and iFileChanged.
        events.push_back(platform::Format("GetQuickCheck(%d,%d,%d,%d,%d)", iFileType, iResult,
                                          iFileChanged, iEditorType, iEditorSpecific));
        iResult = quickCheckResult;
        iFileChanged = quickCheckChanged;
        // An empty quickCheckName leaves the caller's file name untouched, which is how a test
        // says that the name was not changed.
        if (!quickCheckName.empty()) {
            szTabrixName = quickCheckName;
        }
    }
};

// The repair library as the person answers it: every call logged.
class FakeRepair : public ISettingsRepair {
public:
    std::vector<std::string> calls;
    int fixResult = 0;
    std::string fixedPath;

    int FixRspFile(const std::string& path, std::string& newPath, const std::string&,
                   const std::string& userName) override {
        calls.push_back("FixRspFile " + platform::PathFileName(path) + " " + userName);
        // Assigned whatever fixResult says, so with the default result of 0 the caller's newPath
        // is overwritten with fixedPath too.
        newPath = fixedPath;
        return fixResult;
    }
    int FixTrtFile(const std::string& path, std::string& newPath, const std::string&,
                   const std::string& userName) override {
        calls.push_back("FixTrtFile " + platform::PathFileName(path) + " " + userName);
        newPath = fixedPath;
        return fixResult;
    }
    int MinorFileError(int fileType, int status, std::string&, const std::string& folder) override {
        calls.push_back(platform::Format("MinorFileError %d %d ", fileType, status) + folder);
        return 1;
    }
    // The last batch block handed over, and its current level.
    std::string rsbBlock;
    // Stays at -1 until ShowRsbDetails has been called, which tells no call apart from a call with
    // level 0.
    int rsbLevel = -1;
    void ShowRsbDetails(const std::string& path, const std::string& block, int level) override {
        calls.push_back("ShowRsbDetails " + platform::PathFileName(path));
        rsbBlock = block;
        rsbLevel = level;
    }
    void ShowRspDetails(const std::string& path, const Response& response) override {
        calls.push_back("ShowRspDetails " + platform::PathFileName(path) + " " +
                        response.Name.Get());
    }
    void ShowTrtDetails(const std::string& path, const TreatmentGroup& group) override {
        calls.push_back("ShowTrtDetails " + platform::PathFileName(path) + " " + group.Name.Get());
    }
};

// One run of the options dialog.
struct OptionsRun {
    int result = platform::IDOK;
    int pluginType = 0;
    std::string comment;
};

// One options dialog as the control sees it. The control owns and destroys the object, so queues,
// counts and the last run live in Shared, which belongs to ScriptedDialogs and can be filled
// before the dialog exists and read after it has gone.
struct ScriptedOptions : IRecordingOptionsDialog {
    struct Shared {
        OptionsDialogSetup setup;
        std::deque<OptionsRun> runs;
        std::deque<std::string> browseAnswers;  // empty text: cancelled
        int runCount = 0;
        int browseCount = 0;
        OptionsRun last;
    };
    explicit ScriptedOptions(Shared& s) : shared(s) {}

    int RunModal() override {
        // Counted before the queue is looked at, so a run that no test expected shows up in
        // runCount as well.
        ++shared.runCount;
        if (shared.runs.empty()) {
            ADD_FAILURE() << "unexpected run of the options dialog";
            return platform::IDCANCEL;
        }
        // Kept after the run because the control asks for plugin type and comment only through the
        // getters, which read from last.
        shared.last = shared.runs.front();
        shared.runs.pop_front();
        return shared.last.result;
    }
    std::string GetSetFile() const override { return shared.setup.setFile; }
    int GetSetIDX() const override { return shared.setup.setIDX; }
    int GetSetID() const override { return shared.setup.setID; }
    // Written to the shared setup, where the three getters read it back. The next
    // CreateOptionsDialog replaces it with the setup passed in.
    void NewSet(const std::string& f, int idx, int id) override {
        shared.setup.setFile = f;
        shared.setup.setIDX = idx;
        shared.setup.setID = id;
    }
    int GetPluginType() const override { return shared.last.pluginType; }
    std::string GetHeaderComment() const override { return shared.last.comment; }
    int BrowseDatFile(const std::string&) override {
        ++shared.browseCount;
        if (shared.browseAnswers.empty()) {
            ADD_FAILURE() << "unexpected data file dialog";
            return 0;
        }
        // An empty answer also clears a name chosen earlier in this dialog, so after a cancelled
        // browse GetDatFile returns an empty text along with the result of 0.
        file = shared.browseAnswers.front();
        shared.browseAnswers.pop_front();
        return file.empty() ? 0 : 1;
    }
    std::string GetDatFile() const override { return file; }
    // Leaves the record as it is, so a recording runs with the values that the test saved in the
    // set.
    void CopyChoicesTo(SetRecord&) const override {}

    Shared& shared;
    std::string file;
};

// The control's windows in a test: answers from queues, and fails on a
// window that the test did not expect.
class ScriptedDialogs : public IRecordingDialogs {
public:
    ScriptedOptions::Shared options;
    std::deque<CommentTreatmentRequest> commentAnswers;  // what the person leaves on OK
    std::vector<CommentTreatmentRequest> commentShown;
    std::vector<std::string> manualPar;
    int batchTestResult = 0;
    int batchTestLevels = 1;
    // When set, the batch test at a recording's start runs here instead.
    std::function<int(const std::string&, int addOnType, int& enabledLevels)> batchTest;
    int beeps = 0;
    int fronts = 0;

    std::unique_ptr<IRecordingOptionsDialog> CreateOptionsDialog(
        const OptionsDialogSetup& setup) override {
        // Only the setup is replaced. Queued runs, browse answers and counts carry over from one
        // dialog to the next.
        options.setup = setup;
        return std::make_unique<ScriptedOptions>(options);
    }
    // Runs inside RunCommentTreatment, after the request is recorded and before an answer is
    // taken. It can let time pass while the dialog counts as open, or queue the answer for that
    // very dialog.
    std::function<void()> whileCommentOpen;

    int RunCommentTreatment(CommentTreatmentRequest& request) override {
        // Copied before the answer goes in, so commentShown holds the request as the control made
        // it and not the comment that the person left.
        commentShown.push_back(request);
        if (whileCommentOpen) {
            whileCommentOpen();
        }
        if (commentAnswers.empty()) {
            ADD_FAILURE() << "unexpected comment and treatment dialog: " << request.text;
            return platform::IDCANCEL;
        }
        // A copy, because pop_front destroys the queued element. Only comment and treatmentIndex
        // are passed on; a default request in the queue therefore means OK with the default values
        // of those two.
        const CommentTreatmentRequest answer = commentAnswers.front();
        commentAnswers.pop_front();
        request.comment = answer.comment;
        request.treatmentIndex = answer.treatmentIndex;
        return platform::IDOK;
    }
    void EndCommentTreatment() override {}
    int RunResponseSelection(const std::string&, Response&, int&, const std::string&) override {
        ADD_FAILURE() << "unexpected response selection";
        return platform::IDCANCEL;
    }
    void ShowManualPar(const std::string& message) override { manualPar.push_back(message); }
    // Without the hook, the preset result and level count are returned and the file is not looked
    // at. With it, the test supplies both, for example by calling a real batch test.
    int RunBatchTestForRecording(const std::string& file, int, int, int, int, int, int addOnType,
                                 int& enabledLevels) override {
        if (batchTest) {
            return batchTest(file, addOnType, enabledLevels);
        }
        enabledLevels = batchTestLevels;
        return batchTestResult;
    }
    int ShowAddOnPrompt(const std::string& text, int) override {
        ADD_FAILURE() << "unexpected add-on prompt: " << text;
        // The real dialogs return the same value when the question is closed without an answer.
        return -1000;
    }
    bool IsAddOnPromptOpen() const override { return false; }
    void CloseAddOnPrompt() override {}
    void ShowRecordingInformation(const std::string&) override {}
    int RunTreatmentEditor(EditorRequest&) override { return platform::IDCANCEL; }
    int RunResponseEditor(EditorRequest&) override { return platform::IDCANCEL; }
    int RunBatchResponseEditor(EditorRequest&) override { return platform::IDCANCEL; }
    int RunKeypressOptions(EditorRequest&) override { return platform::IDCANCEL; }
    void BringMainWindowToFront() override { ++fronts; }
    void Beep(int, int) override { ++beeps; }
};

// A folder of the test's own, unique even when another checkout runs the
// same test at the same time.
using ScratchFolder = testfiles::ScratchFolder;

using testfiles::ReadBytes;
using testfiles::SameBytes;

// An enabled batch level that records the response rspId of rspPath.
inline BatchLevel& RecordsResponse(BatchLevel& level, const std::string& rspPath, int32_t rspId) {
    level.Enabled = 1;
    level.RspIndex = 0;
    level.RspId = rspId;
    level.RspPath.Set(rspPath);
    return level;
}

// Adds the line end of the data files. Text built with it has to be written in binary mode, or
// Windows would turn the line feed into another CR LF pair.
inline std::string Line(const std::string& text) {
    return text + "\r\n";
}

// A control with its loop, person, main window and windows, and the
// settings files of one user in a scratch folder.
class RecordingFixture : public ::testing::Test {
protected:
    RecordingFixture()
        : loop(clock), control(sink, loop, host, &dialogs), setPath(folder.File("user.set")) {
        // A fixed wall time of 5 March 2024, 14:07:00 makes whatever is stamped from this clock
        // the same in each run.
        clock.SetWallTime(platform::FromLocalDateTime({2024, 3, 5, 14, 7, 0}));
        // Connected by default, because a start on an unconnected control returns 0 and creates no
        // data file.
        control.SetPelnoConnected(1);
        control.SetSzAppPath(folder.File("app"));
    }
    void TearDown() override { host.Verify(); }

    // A set of the given type; the caller fills the rest before it is saved.
    CSetFile& NewSet(int type) {
        set.CreateDefaultFile(setPath);
        set.m_Set.RecordingType = type;
        set.m_Set.DataFileMode = 1;
        return set;
    }
    // A failed ASSERT returns from this function only. The test is marked as failed, but its body
    // runs on.
    void SaveSet() { ASSERT_EQ(set.DoSave(), 1); }

    // A response with the given levels enabled (CO2 400 + 100 k, PAR 100 k).
    std::string SaveResponse(const std::string& name, std::initializer_list<int> enabled,
                             int automatic, int32_t& id,
                             const std::function<void(Response&)>& change = {}) {
        CResponseFile rsp(host, clock);
        rsp.path = folder.File(name);
        rsp.current.Automatic = automatic;
        rsp.current.RepeatsPerLevel = 3;
        rsp.current.ZeroSettleTime = 120;
        // Switched off first, so that exactly the levels named in enabled are on, whatever a new
        // response starts with.
        for (ResponseLevel& level : rsp.current.Levels) {
            level.Enabled = 0;
        }
        // k counts from 0 and must be a valid index into Levels. For k = 2 the level gets CO2 400
        // + 200 = 600 and PAR 200.
        for (int k : enabled) {
            ResponseLevel& level = rsp.current.Levels[static_cast<size_t>(k)];
            level.Enabled = 1.0f;
            level.CO2 = static_cast<float>(400 + 100 * k);
            level.PAR = static_cast<float>(100 * k);
            level.Settle = 30;
        }
        // Runs after the levels are filled and before the save, so a test can override anything
        // set above and still have it in the file.
        if (change) {
            change(rsp.current);
        }
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(rsp.DoSave(), 1);
        id = rsp.current.Id;
        return rsp.path;
    }

    // Starts a recording of the saved set into a new data file.
    int Prepare(const std::string& dataFile, int pluginType = 0) {
        control.SetFileInfo(setPath, 0, set.m_Set.Id);
        dialogs.options.runs.push_back({platform::IDOK, pluginType, comment});
        dialogs.options.browseAnswers.push_back(dataFile);
        host.ExpectMessageBox("Create\n\"" + dataFile + "\" ?", platform::IDYES);
        return control.StartRecording(0, 1);
    }

    // The order of these members matters. They are built from top to bottom, and control takes the
    // sink, loop, host and dialogs, while setPath needs the folder. Destruction runs the other
    // way, so the control goes while the objects it was given still exist.
    platform::ManualClock clock;
    platform::EventLoop loop;
    platform::ScriptedHost host;
    ScriptedSink sink;
    ScriptedDialogs dialogs;
    ScratchFolder folder;
    CRecordingCtrl control;
    std::string setPath;
    CSetFile set{host, clock};
    std::string comment;
};

}  // namespace rectest

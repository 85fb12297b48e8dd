/*
 * Drives the recording control through the start of a recording and checks what the person is
 * asked, what is refused and what stays on disk. A test saves a settings file, queues the answers
 * for dialogs and message boxes, and only then calls StartRecording, directly or through Prepare;
 * it expects 1 for a prepared recording and 0 for a refused one. The batch test goes on into
 * CommenceRecording and the changes of level. Rounds of a case loop share one control, so each
 * sets up its files and answers again.
 */
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/recording/CRecordingDialogs.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "platform/core/FileFaults.h"

namespace rectest {
namespace {

class RecordingStartTest : public RecordingFixture {};

// Code 75 with second argument 0 refuses the start before the options dialog opens, so runCount
// stays 0. StartRecording is called directly because Prepare would queue dialog answers that
// nobody takes, and the next start would find them. With second argument 1 the same 75 does not
// refuse.
TEST_F(RecordingStartTest, MisconfiguredAnalyserRefusesTheRecording) {
    NewSet(CRecordingCtrl::kTypeTimed);
    SaveSet();
    control.PelnoSCEC(75, 0);
    host.ExpectMessageBox(
        "Recording\r\n\r\nPELNO is incorrectly configured.\r\nStatus/Error Code 75.\r\n",
        platform::IDOK, platform::ScriptedHost::Match::Contains);
    EXPECT_EQ(control.StartRecording(0, 1), 0);
    EXPECT_EQ(dialogs.options.runCount, 0);

    // 74 is not a configuration fault; clearing the code lets the recording start.
    control.PelnoSCEC(74, 0);
    ASSERT_EQ(Prepare(folder.File("ok.dat")), 1);
    control.StartRecording(-4, 0);
    control.PelnoSCEC(75, 1);
    ASSERT_EQ(Prepare(folder.File("ok2.dat")), 1);
}

// Prepare scripts the dialogs as for a connected start, so the test rests on the return of 0 and
// on the disk: not even an empty data file may appear.
TEST_F(RecordingStartTest, NotConnectedLeavesTheFileUnopened) {
    NewSet(CRecordingCtrl::kTypeTimed);
    SaveSet();
    control.SetPelnoConnected(0);
    EXPECT_EQ(Prepare(folder.File("offline.dat")), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("offline.dat")));
}

// Appending to an existing data file asks the quick check first.
TEST_F(RecordingStartTest, ExistingFileInAppendModeGoesThroughTheQuickCheck) {
    struct Box {
        std::string text;
        unsigned type;
        int answer;
    };
    // result and changed are the sink's answers to GetQuickCheck, boxes the questions that must
    // follow, prepared the expected return of StartRecording; overwritten tells whether the old
    // header must be gone from the old path.
    struct Case {
        const char* name;
        int32_t result;
        int32_t changed;
        std::vector<Box> boxes;
        int prepared;
        bool overwritten;
    };
    const unsigned question = platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION;
    const std::string path = folder.File("old.dat");
    const std::string other = folder.File("old_2.dat");
    const Box append{"Append data to\n\"" + path + "\" ?", question, platform::IDYES};
    const Box newName{"Use new filename?\r\n'" + other + "'", platform::MB_YESNO, platform::IDYES};
    // A changed value of 1000 keeps the file name, 1001 comes with a new one. With the name kept,
    // result 1 leads to the append question and 37 to the overwrite question. Refusing the new
    // name does not end the start: the append question for the old path follows, and Cancel there
    // gives 0.
    const std::vector<Case> cases = {
        {"append", 1, 1000, {append}, 1, false},
        {"new name", 1, 1001, {newName}, 1, false},
        {"new name refused",
         1,
         1001,
         {{newName.text, newName.type, platform::IDNO},
          {append.text, question, platform::IDCANCEL}},
         0,
         false},
        {"overwrite",
         37,
         1000,
         {{"Overwrite\n\"" + path + "\" ?", question, platform::IDYES}},
         1,
         true},
    };
    const std::string old =
        Line(";[FILEHEAD]=1\t2\t1\t0") + Line(";[SESSIONTIME]=1\t2\t2024\t3\t4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the control looks for them.
        std::ofstream(path, std::ios::binary) << old;
        std::filesystem::remove(other);
        CSetFile& set = NewSet(CRecordingCtrl::kTypeTimed);
        set.m_Set.DataFileMode = 0;
        set.m_Set.DataFile = path;
        SaveSet();
        control.SetFileInfo(setPath, 0, set.m_Set.Id);
        sink.quickCheckResult = c.result;
        sink.quickCheckChanged = c.changed;
        sink.quickCheckName = c.changed == 1000 ? std::string() : other;
        dialogs.options.runs.push_back({platform::IDOK, 0, ""});
        for (const Box& box : c.boxes) {
            host.ExpectMessageBox(box.text, box.type, box.answer);
        }
        EXPECT_EQ(control.StartRecording(0, 1), c.prepared);
        // The sink logs the arguments before it overwrites them, so 0 and 1000 are what the
        // control passed in. The overwrite case logs the same text although it answers 37.
        EXPECT_EQ(sink.Take(), std::vector<std::string>{"GetQuickCheck(8000,0,1000,4,101)"});
        host.Verify();
        if (c.prepared) {
            EXPECT_EQ(control.GetTabrixName(), c.changed == 1000 ? path : other);
            // Read from the old path even when the recording goes to the new name, which shows
            // that the old file keeps its header there.
            const std::string bytes = ReadBytes(path);
            EXPECT_EQ(bytes.find(";[SESSIONTIME]=1\t2\t2024") == std::string::npos, c.overwritten);
        }
        control.StartRecording(-4, 0);
    }
}

// A data file whose first line cannot be written (a full disk, a failing
// disk, a folder without access) is reported with the write error and its
// cause, and leaves no empty file behind; a file it was to replace keeps its
// bytes.
TEST_F(RecordingStartTest, AFirstLineThatCannotBeWrittenLeavesNoFile) {
    struct Case {
        const char* name;
        platform::FileOp op;
        int error;
        bool existed;
        std::string reason;
    } cases[] = {
        {"full disk", platform::FileOp::write, ENOSPC, false,
         "[Error = File Error [Error Writing to File]]\r\nFile Error [Disk is Full]"},
        {"failing disk", platform::FileOp::flush, EIO, false,
         "[Error = File Error [Error Writing to File]]\r\nFile Error [Hardware Error]"},
        {"full disk over a file", platform::FileOp::write, ENOSPC, true,
         "[Error = File Error [Error Writing to File]]\r\nFile Error [Disk is Full]"},
        {"no access", platform::FileOp::openForWriting, EACCES, false,
         "[Error = File Error [Access Denied]]"},
    };
    const std::string old = Line(";[FILEHEAD]=1\t2\t1\t0") + "an older file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("full.dat");
        // The third case leaves its older file behind, and the no access case after it must start
        // without one.
        std::filesystem::remove(path);
        if (c.existed) {
            std::ofstream(path, std::ios::binary) << old;
        }
        CSetFile& created = NewSet(CRecordingCtrl::kTypeTimed);
        created.m_Set.DataFileMode = 2;
        SaveSet();
        // Created after the older file and the set have been written, so that neither of those
        // writes can meet the fault. It ends with the round, before the next case prepares its
        // files.
        platform::FileFaults faults;
        faults.Fail(c.op, 1, c.error, "full.dat", true);
        control.SetFileInfo(setPath, 0, set.m_Set.Id);
        dialogs.options.runs.push_back({platform::IDOK, 0, comment});
        dialogs.options.browseAnswers.push_back(path);
        host.ExpectMessageBox((c.existed ? "Overwrite\n\"" : "Create\n\"") + path + "\" ?",
                              platform::IDYES);
        host.ExpectMessageBox("Unable to write to\r\n'" + path + "'\r\n" + c.reason,
                              platform::MB_OK, platform::IDOK);
        EXPECT_EQ(control.StartRecording(0, 1), 0);
        host.Verify();
        EXPECT_EQ(c.existed ? ReadBytes(path) : std::string("-"),
                  c.existed ? old : (std::filesystem::exists(path) ? "left" : "-"));
        // Counting the folder's entries also catches a leftover under another name: user.set alone
        // gives 1, together with the older full.dat 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  c.existed ? 2 : 1)
            << "the set file (and the older data file) alone";
    }
}

TEST_F(RecordingStartTest, BatchLevelPromptBeepsWhileItIsOpen) {
    NewSet(CRecordingCtrl::kTypeBatch);
    int32_t id = 0;
    const std::string rsp = SaveResponse("p.rsp", {0}, 1, id);
    CBatchResponseFile batch(host, clock);
    batch.path = folder.File("p.rsb");
    for (int k : {0, 1}) {
        BatchLevel& level = RecordsResponse(batch.levels[static_cast<size_t>(k)], rsp, id);
        level.ShowPrompt = 1;
        level.RepeatCount = 3;
    }
    batch.levels[1].Prompt.Set("Change the leaf");
    ASSERT_EQ(batch.DoSave(0), 1);
    // The batch test itself: it finds nothing, shows nothing and counts the
    // two levels.
    CRecordingDialogs own(control);
    dialogs.batchTest = [&own](const std::string& file, int addOnType, int& levels) {
        return own.RunBatchTestForRecording(file, 1, 2, 1, 0, 25, addOnType, levels);
    };
    set.m_Set.Response = SetFileLink{0, 0, batch.path};
    SaveSet();
    ASSERT_EQ(Prepare(folder.File("prompt.dat")), 1);

    // The clock moves while the prompt is open: an advance of 12000 gives two beeps. The same
    // advance after the prompt has closed adds none, so the beeping has to stop with it.
    dialogs.whileCommentOpen = [this] { loop.AdvanceBy(12000); };
    dialogs.commentAnswers.resize(2);
    ASSERT_EQ(control.CommenceRecording(), 1);
    EXPECT_EQ(dialogs.beeps, 2);
    loop.AdvanceBy(12000);
    EXPECT_EQ(dialogs.beeps, 2);
    ASSERT_EQ(dialogs.commentShown.size(), 1u);
    EXPECT_EQ(dialogs.commentShown[0].text,
              "Batch Level 1 of 2 - Repeat 1 of 3\r\n\r\n--- No Message ---");

    // Through the repeats to the second level.
    dialogs.commentAnswers.resize(3);
    // Commencing showed repeat 1 of 3. The first two calls bring repeats 2 and 3 and log
    // SetNextBatchLevel(1); the third moves to level 2 and logs 0. That makes 1 + 3 = 4 prompts,
    // the last at index 3.
    for (int k = 0; k < 3; ++k) {
        control.GetNextBatchLevel();
        loop.RunUntilIdle();
    }
    EXPECT_EQ(sink.Take(), (std::vector<std::string>{"SetNextBatchLevel(1)", "SetNextBatchLevel(1)",
                                                     "SetNextBatchLevel(0)"}));
    ASSERT_EQ(dialogs.commentShown.size(), 4u);
    EXPECT_EQ(dialogs.commentShown[3].text,
              "Batch Level 2 of 2 - Repeat 1 of 3\r\n\r\nChange the leaf");
}

}  // namespace
}  // namespace rectest

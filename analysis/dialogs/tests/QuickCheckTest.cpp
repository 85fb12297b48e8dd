// The quick check's count, its questions and what it makes of the file.

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/dialogs/tests/QuickCheckFixture.h"

namespace {

using datafiles::File;
using datafiles::Full;
using datafiles::Rewritten;
using testfiles::SameBytes;

// These tests write a data file, script what the person does in the dialogs, run the check through
// Check, and then compare its codes, names and report as well as the bytes left on disk.
// Expectations are queued before Check in the order the windows open: the check's own dialog, then
// a question, then a closing message box. The files come from lists holding the record count of
// each session, where 0 is an empty session. The same lists give the expected output through
// Rewritten, so input and expectation must change together.
constexpr int kData = 8000;
// The file type decides which askers are accepted. In these tests 8000 goes with askers 4 and 9,
// and 11000 goes with 5; the other pairings tried are refused before any dialog opens.
constexpr int kClosedSystem = 11000;
constexpr int kRecordingAsker = 4;
constexpr int kSoilAsker = 5;
constexpr int kExportAsker = 9;

// Asked compares questions character for character, so line ends and quote marks here must match
// the dialog exactly. The recording asker gets this wording and the export asker the next one, for
// the same file.
const std::string kRemoveForMoreData =
    "Removing 'empty' Sessions from the file will allow more data to be saved into it.\r\n"
    "Delete them from the file?";
const std::string kRemoveForProcessing =
    "Removing 'empty' Sessions from the file will allow processing of the file.\r\n"
    "Delete them from the file?";

// The number counts empty sessions too: the closed system file below has 13 sessions, one of them
// empty, and is announced as 13. The note is appended without a separator, so it must bring its
// own leading line end; the export case passes an empty one.
std::string SplitQuestion(int sessions, const std::string& recordingNote) {
    return "This file contains " + std::to_string(sessions) +
           " Sessions.\r\nThe Export and Recalculation functions will only allow 10 "
           "Sessions.\r\nSplit file into correct sizes?." +
           recordingNote;
}

using QuickCheck = QuickCheckFixture;

// Nine sessions with data and none empty pass without a question. Only Runs is scripted, so no
// answer is prepared for an action dialog.
TEST_F(QuickCheck, AFileInOrderIsUsedWithoutAQuestion) {
    const std::string bytes = File(Full(9));
    const std::string path = folder.Write("leaf.dat", bytes);
    Runs();
    const Outcome out = Check(path, kData, kRecordingAsker);
    EXPECT_EQ(out.result, 1);
    // 1000 is the changed code wherever no split was made, even after a clean-up has rewritten the
    // file under its own name.
    EXPECT_EQ(out.changed, 1000);
    EXPECT_EQ(out.name, path);
    EXPECT_TRUE(SameBytes(bytes, Read("leaf.dat")));
    EXPECT_EQ(Files(), std::vector<std::string>{"leaf.dat"});
    std::string report;
    // Session n is stamped n minutes past nine, so n = 3 gives "Session  3" and 09:03:00. The
    // session number is padded with a space and the minute with a zero.
    for (int n = 1; n <= 9; ++n) {
        report += platform::Format("Session %2d\t03/14/2024 09:%02d:00\tRecords = 2\r\n", n, n);
    }
    report += "----------------\t----------------\t----------------\r\n\t9 Sessions [0 Empty]\r\n";
    EXPECT_EQ(out.report, report);
}

// The boundary case: one session more than the test above, with nothing empty to remove and too
// few sessions to split. The person can only press OK, and the result is 29 with the file
// untouched.
TEST_F(QuickCheck, TenSessionsAskForAnotherFile) {
    const std::string bytes = File(Full(10));
    const std::string path = folder.Write("leaf.dat", bytes);
    Runs();
    Asked(
        "This file contains 10 Sessions.\r\nThe Export and Recalculation functions will only "
        "allow 10 Sessions.\r\nPlease select another file.",
        true, false, kOk);
    const Outcome out = Check(path, kData, kRecordingAsker);
    EXPECT_EQ(out.result, 29);
    EXPECT_EQ(out.changed, 1000);
    EXPECT_TRUE(SameBytes(bytes, Read("leaf.dat")));
}

// Empty sessions go from the file when the user agrees; the file is then
// written anew beside itself and nothing else is left in the folder.
TEST_F(QuickCheck, EmptySessionsAreRemovedWhenTheUserAgrees) {
    // 12 sessions, 3 of them empty; 5 sessions, 2 of them empty.
    const std::vector<int> twelve = {2, 0, 3, 1, 2, 0, 2, 2, 1, 2, 0, 4};
    // Removing the empty sessions leaves nine in the longer list and three in this one. The number
    // before removal selects the question: with 12 it speaks of more data or processing, with 5 it
    // just gives the number of empty sessions.
    const std::vector<int> five = {0, 2, 0, 1, 3};
    const std::string fewerCancel =
        "Cancelling will leave the empty session(s) in place.\r\nHowever this prompt will be "
        "shown again the next time ";
    // Result depends on the button and on the size of the file: OK gives 1 for both sizes, while
    // Cancel gives 29 for 12 sessions and 36 for 5.
    struct Case {
        const char* what;
        std::vector<int> records;
        int asker;
        std::string question;
        int button;
        int result;
    };
    const Case cases[] = {
        {"12 sessions, recording, OK", twelve, kRecordingAsker, kRemoveForMoreData, kOk, 1},
        {"12 sessions, recording, Cancel", twelve, kRecordingAsker, kRemoveForMoreData, kCancel,
         29},
        {"12 sessions, export, OK", twelve, kExportAsker, kRemoveForProcessing, kOk, 1},
        {"12 sessions, export, Cancel", twelve, kExportAsker, kRemoveForProcessing, kCancel, 29},
        {"5 sessions, OK", five, kRecordingAsker,
         "File contains 2 'emtpy' Session(s).\r\nDelete them from the file?", kOk, 1},
        {"5 sessions, Cancel", five, kRecordingAsker,
         "File contains 2 'emtpy' Session(s).\r\nDelete them from the file?", kCancel, 36},
    };
    // The cases share one folder and one file name, so each writes leaf.dat afresh; the case
    // before may have left it cleaned up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = File(c.records);
        const std::string path = folder.Write("leaf.dat", bytes);
        Runs();
        Asked(c.question, true, true, c.button);
        // The closing message box is expected only after OK. Its number is the count of zeros in
        // the list, 3 for the long one and 2 for the short one.
        if (c.button == kOk) {
            CleanedUp(path, static_cast<int>(std::count(c.records.begin(), c.records.end(), 0)));
        }
        const Outcome out = Check(path, kData, c.asker);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.changed, 1000);
        EXPECT_EQ(out.name, path);
        const int sessions = static_cast<int>(c.records.size());
        // Rewritten takes a range of session numbers from the original list, counted from 1 with
        // the empty ones included. The range therefore ends at 12 or 5, not at the number of
        // sessions that remain.
        EXPECT_TRUE(SameBytes(c.button == kOk ? Rewritten(c.records, 1, sessions) : bytes,
                              Read("leaf.dat")));
        EXPECT_EQ(Files(), std::vector<std::string>{"leaf.dat"}) << "no copy is left behind";
    }
    // What Cancel leaves behind is said by the asker's kind.
    folder.Write("leaf.dat", File(five));
    Runs();
    // This dialog is scripted by hand because Asked does not look at the Cancel text or the file
    // text. Capturing by reference works since the script runs inside Check below, while
    // fewerCancel is still in scope.
    host.ExpectDialog(CFileActionDlg::IDD, [&](auto& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdCancelText),
                       fewerCancel + "the file is loaded.");
             EXPECT_EQ(
                 d.GetDlgItemText(CFileActionDlg::kIdFileText),
                 "Data File : '" + folder.File("leaf.dat") + "'\r\n\r\n\t5 Session(s) [2 Empty]");
         }).Click(kCancel);
    });
    EXPECT_EQ(Check(folder.File("leaf.dat"), kData, kExportAsker).result, 36);
}

// More sessions with data than the reader takes: new files of ten sessions
// each beside the file, which itself stays as it was.
TEST_F(QuickCheck, ALongFileIsSplitIntoFilesOfTenSessions) {
    // A recording asker is handed the last split file, which may have room, and an export asker
    // the first. With 25 sessions the last file holds 21 to 25 and the result is 1; with 20 it
    // holds 11 to 20, is full, and the result is 29 as for any file of ten.
    struct Case {
        const char* what;
        int sessions;
        int asker;
        std::string note;
        int result;
        // 1002 goes with the last file being named and 1003 with the first.
        int changed;
        int named;  // which split file the output name is
    };
    const Case cases[] = {
        {"25, recording", 25, kRecordingAsker, "\r\n\t(Data may be saved into the last file.)", 1,
         1002, 3},
        {"25, export", 25, kExportAsker, "", 1, 1003, 1},
        {"20, recording", 20, kRecordingAsker, "\r\n\t(All resulting files will be full.)", 29,
         1002, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder because all of them make files called leaf_Split1.dat and
        // so on; a shared one would still hold the files of the case before.
        testfiles::ScratchFolder own;
        const std::vector<int> records = Full(c.sessions);
        const std::string bytes = File(records);
        const std::string path = own.Write("leaf.dat", bytes);
        Runs();
        Asked(SplitQuestion(c.sessions, c.note), true, true, kOk);
        std::vector<std::string> made;
        // The division rounds up: 25 sessions give 34 / 10 = 3 files, and 20 give 29 / 10 = 2,
        // with no empty third file.
        for (int k = 1; k <= (c.sessions + 9) / 10; ++k) {
            made.push_back(own.File(platform::Format("leaf_Split%d.dat", k)));
        }
        SplitInto(path, made);
        const Outcome out = Check(path, kData, c.asker);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.changed, c.changed);
        EXPECT_EQ(out.name, own.File(platform::Format("leaf_Split%d.dat", c.named)));
        EXPECT_TRUE(SameBytes(bytes, testfiles::ReadBytes(path)));
        ASSERT_EQ(out.outputs.size(), static_cast<size_t>((c.sessions + 9) / 10));
        for (size_t k = 0; k < out.outputs.size(); ++k) {
            // Ranges are counted from 1 and the last is cut at the end of the list. For 25
            // sessions, k = 2 gives first = 21 and a last session of min(30, 25) = 25.
            const int first = static_cast<int>(k) * 10 + 1;
            EXPECT_EQ(out.outputs[k], own.File(platform::Format("leaf_Split%zu.dat", k + 1)));
            EXPECT_TRUE(SameBytes(Rewritten(records, first, std::min(first + 9, c.sessions)),
                                  testfiles::ReadBytes(out.outputs[k])));
        }
        EXPECT_FALSE(std::filesystem::exists(path + "~.tmp")) << "the copy is gone";
        // When the file is split, the report puts the record count in brackets, unlike the report
        // of a file in order. Both session counts have two digits, so the minute needs no padding
        // here.
        EXPECT_NE(out.report.find(platform::Format("Session %d\t03/14/2024 09:%d:00\t[Records = "
                                                   "2]\r\n",
                                                   c.sessions, c.sessions)),
                  std::string::npos);
    }
    // Loading askers are told what Cancel means to them.
    const std::string path = folder.Write("leaf.dat", File(Full(12)));
    Runs();
    host.ExpectDialog(CFileActionDlg::IDD, [](auto& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdCancelText),
                       "Cancelling will leave the file 'un-processable'.");
         }).Click(kCancel);
    });
    // Cancel gives 29, and the folder check below shows that no split file was begun.
    EXPECT_EQ(Check(path, kData, kExportAsker).result, 29);
    EXPECT_EQ(Files(), std::vector<std::string>{"leaf.dat"});
}

TEST_F(QuickCheck, AClosedSystemFileIsSplitUnderItsOwnName) {
    // Thirteen sessions, the third of them empty, so twelve hold data.
    const std::vector<int> records = {2, 1, 0, 2, 3, 2, 2, 2, 1, 2, 2, 2, 1};
    const std::string bytes = File(records, true);
    const std::string path = folder.Write("soil.csc", bytes);
    Runs();
    Asked(SplitQuestion(13, "\r\n\t(Data may be saved into the last file.)"), true, true, kOk);
    SplitInto(path, {folder.File("soil_Split1.csc"), folder.File("soil_Split2.csc")});
    const Outcome out = Check(path, kClosedSystem, kSoilAsker);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.changed, 1002);
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"soil.csc", "soil_Split1.csc", "soil_Split2.csc"}));
    // The soil asker is treated like a recording one: it gets the note about the last file, the
    // code 1002 and the last file's name.
    EXPECT_EQ(out.name, folder.File("soil_Split2.csc"));
    EXPECT_TRUE(SameBytes(bytes, Read("soil.csc")));
    // A split file is filled by sessions with data, not by position. Sessions 1 to 11 less the
    // empty third make ten, so the second file starts at session 12. The last argument asks for
    // the closed system form, as it does in File above.
    EXPECT_TRUE(SameBytes(Rewritten(records, 1, 11, true), Read("soil_Split1.csc")));
    EXPECT_TRUE(SameBytes(Rewritten(records, 12, 13, true), Read("soil_Split2.csc")));
}

// The family name is the file's name less its final extension, whatever
// that extension is, and never empty.
TEST_F(QuickCheck, SplitFilesAreNamedAfterTheNameLessItsExtension) {
    // Only the final extension goes, so data.dat.old keeps its .dat. A name that is nothing but an
    // extension is kept whole. The new files end in .dat whatever the source ended in, while the
    // closed system type above gives .csc.
    const std::pair<const char*, const char*> cases[] = {
        {"leaf.dat", "leaf_Split1.dat"},
        {"leaf.csv", "leaf_Split1.dat"},
        {"data.dat.old", "data.dat_Split1.dat"},
        {"plain", "plain_Split1.dat"},
        {".dat", ".dat_Split1.dat"},
    };
    for (const auto& [name, first] : cases) {
        SCOPED_TRACE(name);
        testfiles::ScratchFolder own;
        // Eleven is the smallest number of sessions with data that is split, giving one file of
        // ten and one of a single session.
        const std::string path = own.Write(name, File(Full(11)));
        Runs();
        Asked(SplitQuestion(11, "\r\n\t(Data may be saved into the last file.)"), true, true, kOk);
        std::string second = first;
        second.replace(second.rfind("_Split1"), 7, "_Split2");
        SplitInto(path, {own.File(first), own.File(second)});
        const Outcome out = Check(path, kData, kRecordingAsker);
        // This has to stop the test when it does not hold, because outputs[0] is read next.
        ASSERT_EQ(out.outputs.size(), 2u);
        EXPECT_EQ(out.outputs[0], own.File(first));
    }
}

// A recording that stopped in the middle of a line (a power cut) left its
// last record without CR LF: a half record. No rewritten file takes it as a
// line; it goes, byte for byte, into a side file beside the data file, and
// the closing message names that file.
TEST_F(QuickCheck, ALastLineWithoutItsLineEndGoesIntoASideFile) {
    // The incomplete line must survive both ways of rewriting, so one case is a clean-up (12
    // sessions, 3 empty, nine left) and the other a split (12 with data, the second file starting
    // at session 11).
    struct Case {
        const char* what;
        std::vector<int> records;
        std::string question;
        const char* lastFile;
        int firstSession;  // of the last file
        int splitFiles;    // 0: a clean-up
    };
    const Case cases[] = {
        {"clean-up", {2, 0, 0, 2, 2, 2, 2, 2, 2, 2, 0, 3}, kRemoveForMoreData, "leaf.dat", 1, 0},
        {"split", Full(12), SplitQuestion(12, "\r\n\t(Data may be saved into the last file.)"),
         "leaf_Split2.dat", 11, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::ScratchFolder own;
        const std::string whole = File(c.records);
        // The last record, cut after its first 30 bytes.
        const size_t cut = whole.rfind("3\t14\t9\t");
        const std::string fragment = whole.substr(cut, 30);
        const std::string bytes = whole.substr(0, cut) + fragment;
        const std::string path = own.Write("leaf.dat", bytes);
        const std::string side = own.File("leaf.dat.partial");
        Runs();
        // The note on the incomplete line follows the usual question, so the person learns the
        // side file's name before agreeing. The closing message names it again through KeptIn.
        Asked(c.question +
                  "\r\n\r\nThe file ends in an incomplete line (30 bytes, as a power cut leaves "
                  "them): it will be kept, as it is, in\r\n'" +
                  side + "'",
              true, true, kOk);
        if (c.splitFiles == 0) {
            CleanedUp(path, 3, KeptIn(30, side));
        } else {
            SplitInto(path, {own.File("leaf_Split1.dat"), own.File("leaf_Split2.dat")},
                      KeptIn(30, side));
        }
        const Outcome out = Check(path, kData, kRecordingAsker);
        EXPECT_EQ(out.result, 1);
        EXPECT_NE(out.report.find("Damaged\tIncomplete last line\t[30 bytes]\r\n"),
                  std::string::npos);
        // The last session keeps the records before the cut one.
        std::vector<int> kept = c.records;
        // The cut record no longer counts: the last session goes from 3 records to 2 in the
        // clean-up case and from 2 to 1 in the split case.
        --kept.back();
        const int sessions = static_cast<int>(c.records.size());
        EXPECT_TRUE(SameBytes(Rewritten(kept, c.firstSession, sessions),
                              testfiles::ReadBytes(own.File(c.lastFile))));
        EXPECT_EQ(testfiles::ReadBytes(side), fragment);
        // Only a split leaves the source alone; a clean-up has replaced it, and lastFile is then
        // the data file itself.
        if (c.splitFiles > 0) {
            EXPECT_TRUE(SameBytes(bytes, testfiles::ReadBytes(path))) << "a split changes no byte";
        }
        EXPECT_FALSE(std::filesystem::exists(path + "~.tmp"));
    }
}

// A head without sessions is not a failure: the result is 40 for both kinds of asker. The
// recording asker gets it without a question, and the export asker must first press OK, the only
// button enabled.
TEST_F(QuickCheck, AFileOfOnlyItsHead) {
    const std::string path = folder.Write("leaf.dat", datafiles::Head());
    Runs();
    EXPECT_EQ(Check(path, kData, kRecordingAsker).result, 40);
    // Loading askers are told first.
    Runs();
    host.ExpectDialog(CFileActionDlg::IDD, [&](auto& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdQuestion),
                       "This file has had all sessions erased (contains no information).\r\nIt "
                       "can however be 'recorded' into, or deleted.");
             EXPECT_FALSE(d.GetDlgItem(CFileActionDlg::kIdCancel)->IsWindowEnabled());
             // The owner is the check's own dialog, whose report is already filled in while the
             // question is open.
             EXPECT_EQ(d.GetOwner()->GetDlgItemText(CSessionCountDlg::kIdReport), "'Empty File'");
         }).Click(kOk);
    });
    const Outcome out = Check(path, kData, kExportAsker);
    EXPECT_EQ(out.result, 40);
    EXPECT_EQ(out.changed, 1000);
    EXPECT_EQ(Read("leaf.dat"), datafiles::Head());
}

TEST_F(QuickCheck, AFileOfOnlyEmptySessions) {
    const std::string only = "Data file contains only 'emtpy' Session(s).";
    // The value of specific selects what a recording asker is offered: 100 removal, 101
    // overwriting, 0 only advice. The export asker can only cancel. Of the cases here, only
    // removal touches the file; agreeing to overwrite returns 37 and leaves the bytes as they are.
    struct Case {
        const char* what;
        int asker;
        int specific;
        std::string question;
        bool ok;
        bool cancel;
        int button;
        int result;
        bool headOnly;  // the file afterwards
    };
    const Case cases[] = {
        {"may remove, OK", kRecordingAsker, 100, only + "\r\nRemove Empty Session(s)?", true, true,
         kOk, 40, true},
        {"may remove, Cancel", kRecordingAsker, 100, only + "\r\nRemove Empty Session(s)?", true,
         true, kCancel, 1, false},
        {"may overwrite, OK", kRecordingAsker, 101, only + "\r\nOverwrite File?", true, true, kOk,
         37, false},
        {"neither, OK", kRecordingAsker, 0, only + "\r\nFile should be deleted or overwritten.",
         true, true, kOk, 0, false},
        {"export", kExportAsker, 0, only + "\r\nThis file can be safely deleted (by the user).",
         false, true, kCancel, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = File({0, 0, 0});
        const std::string path = folder.Write("leaf.dat", bytes);
        Runs();
        Asked(c.question, c.ok, c.cancel, c.button);
        // Removing all three sessions leaves just the head, and the result is 40, the same as for
        // a file that had no sessions to begin with.
        if (c.headOnly) {
            CleanedUp(path, 3);
        }
        EXPECT_EQ(Check(path, kData, c.asker, c.specific).result, c.result);
        EXPECT_TRUE(SameBytes(c.headOnly ? datafiles::Head() : bytes, Read("leaf.dat")));
        EXPECT_EQ(Files(), std::vector<std::string>{"leaf.dat"});
    }
}

// Files the check cannot read: it says why and waits for Cancel.
TEST_F(QuickCheck, AFileItCannotReadIsReportedUntilCancelled) {
    // An empty box means that no message box is expected. Only the stray line brings one up, and
    // it is matched by a part of its text.
    struct Case {
        const char* what;
        std::string bytes;
        std::string status;
        std::string box;  // the reader's own report, if any
    };
    const Case cases[] = {
        {"head 2.0", datafiles::Head(2, 0) + datafiles::Session(";[SESSIONTIME]=", 1, 2),
         "File Head Error [Ver MAJ]", ""},
        {"head 1.3", datafiles::Head(1, 3) + datafiles::Session(";[SESSIONTIME]=", 1, 2),
         "File Head Error [Ver MIN]", ""},
        {"no head", datafiles::Session(";[SESSIONTIME]=", 1, 2), "File Error [Could not Open File]",
         ""},
        {"a stray line", File(Full(2)) + "stray ;line\r\n",
         "File Error [Line not Found/Identified]", "Errors encountered processing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Write("leaf.dat", c.bytes);
        // Fails comes before the message box because its script belongs to the check's dialog,
        // which opens first and stays open until Cancel.
        Fails(c.status);
        if (!c.box.empty()) {
            host.ExpectMessageBox(c.box, platform::IDOK, platform::ScriptedHost::Match::Contains);
        }
        const Outcome out = Check(path, kData, kRecordingAsker);
        EXPECT_EQ(out.result, 36);
        EXPECT_EQ(out.changed, 1000);
        EXPECT_EQ(out.name, path);
        // A file that cannot be read must come out byte for byte as it went in.
        EXPECT_EQ(Read("leaf.dat"), c.bytes);
    }
    // A file that does not exist gives the same status text as one without a head.
    Fails("File Error [Could not Open File]");
    EXPECT_EQ(Check(folder.File("missing.dat"), kData, kRecordingAsker).result, 36);
    // An older minor version is read all the same.
    const std::string older = datafiles::Head(1, 1) + datafiles::Session(";[SESSIONTIME]=", 1, 2);
    Runs();
    EXPECT_EQ(Check(folder.Write("old.dat", older), kData, kRecordingAsker).result, 1);
}

// Neither Runs nor Asked is scripted: a refusal is a single message box, with result 0 and the
// path handed back as the output name. The last two cases show that a valid file type is not
// enough without an asker that goes with it.
TEST_F(QuickCheck, RefusesOtherFileTypesAndAskers) {
    const std::string path = folder.Write("leaf.dat", File(Full(3)));
    struct Case {
        int type;
        int asker;
        std::string box;
    };
    const Case cases[] = {
        {9000, kRecordingAsker, "Unable to Process file."},
        {kData, kSoilAsker, "Unknown 'configuration' for FileChecking."},
        {kClosedSystem, kRecordingAsker, "Unknown 'configuration' for FileChecking."},
        {kClosedSystem, 10, "Unknown 'configuration' for FileChecking."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box + " " + std::to_string(c.type));
        host.ExpectMessageBox(c.box, platform::IDOK);
        const Outcome out = Check(path, c.type, c.asker);
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(out.changed, 1000);
        EXPECT_EQ(out.name, path);
    }
}

// The clean-up puts its working copy at the data file's path plus "~.tmp", so a file already there
// has to be dealt with first. The two halves run in order on the same folder: the second is asked
// again only because the first left the old copy in place.
TEST_F(QuickCheck, ATemporaryCopyInTheWayIsDeletedOnlyWhenTheUserSaysSo) {
    const std::vector<int> records = {2, 0, 2};
    const std::string bytes = File(records);
    const std::string path = folder.Write("leaf.dat", bytes);
    const std::string question =
        "File contains 1 'emtpy' Session(s).\r\nDelete them from the file?";
    const std::string tmpQuestion =
        "The temporary file\r\n'" + path + "~.tmp'\r\nexists.\r\nDelete?";
    folder.Write("leaf.dat~.tmp", "an old copy");

    // Refused: the check fails with "no result", and both files stay.
    Fails("Undefined Error");
    Asked(question, true, true, kOk);
    host.ExpectMessageBox(tmpQuestion, platform::IDNO);
    EXPECT_EQ(Check(path, kData, kRecordingAsker).result, 36);
    EXPECT_TRUE(SameBytes(bytes, Read("leaf.dat")));
    EXPECT_EQ(Read("leaf.dat~.tmp"), "an old copy");

    // Deleted: the clean-up goes on, and its own copy goes at its end.
    Runs();
    Asked(question, true, true, kOk);
    host.ExpectMessageBox(tmpQuestion, platform::IDYES);
    CleanedUp(path, 1);
    EXPECT_EQ(Check(path, kData, kRecordingAsker).result, 1);
    // The range 1 to 3 covers the empty second session too, which is the one removed.
    EXPECT_TRUE(SameBytes(Rewritten(records, 1, 3), Read("leaf.dat")));
    EXPECT_EQ(Files(), std::vector<std::string>{"leaf.dat"});
}

}  // namespace

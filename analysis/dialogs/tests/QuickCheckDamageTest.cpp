// Damage the quick check finds and says: a last line a power cut stopped
// (no line end), and a second file head (two files one after the other).
// Nothing of the file is lost, and every file it writes opens.

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/dialogs/tests/QuickCheckFixture.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/tests/DataFileText.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/testing/ScriptedHost.h"

namespace {

using datafiles::File;
using datafiles::Full;
using datafiles::Rewritten;
using testfiles::SameBytes;

constexpr int kData = 8000;
constexpr int kRecordingAsker = 4;
constexpr int kExportAsker = 9;

const char kFragmentNote[] =
    "\r\n\r\nThe file ends in an incomplete line (%d bytes, as a power cut leaves them): it will "
    "be kept, as it is, in\r\n'%s'";

// The file cut inside its last record, after `keep` bytes of it.
struct Cut {
    std::string bytes;
    std::string fragment;
};
Cut CutLastRecord(const std::string& whole, size_t keep) {
    const size_t at = whole.rfind("3\t14\t9\t");
    return {whole.substr(0, at + keep), whole.substr(at, keep)};
}

using QuickCheckDamage = QuickCheckFixture;

// A file in order but for its cut last record: the check asks before
// anything is appended to it. OK moves the bytes into the side file and
// leaves the file as it would be without them; Cancel leaves it as it is
// and, for a recording, asks for another file.
TEST_F(QuickCheckDamage, AnIncompleteLastLineAloneIsDamage) {
    struct Case {
        const char* what;
        int asker;
        int button;
        int result;
    };
    const Case cases[] = {
        {"recording, OK", kRecordingAsker, kOk, 1},
        {"recording, Cancel", kRecordingAsker, kCancel, 29},
        {"export, Cancel", kExportAsker, kCancel, 36},
    };
    const std::string whole = File(Full(3));
    const Cut cut = CutLastRecord(whole, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::ScratchFolder own;
        const std::string path = own.Write("leaf.dat", cut.bytes);
        const std::string side = own.File("leaf.dat.partial");
        Runs();
        host.ExpectDialog(CFileActionDlg::IDD, [&](auto& s) {
            s.Do([&](platform::Dialog& d) {
                 const std::string question =
                     "The file ends in an incomplete line (17 bytes without a line end, as a "
                     "power cut leaves them).\r\nKeep it, as it is, in\r\n'" +
                     side + "'\r\nand clean up the file?";
                 EXPECT_EQ(dynamic_cast<CFileActionDlg&>(d).m_szQuestion, question);
                 ShownWhole(d, question);
                 EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdCancelText),
                           c.asker == kRecordingAsker
                               ? "Cancelling will result in a new file needing to be specified."
                               : "Cancelling will leave the file as it is.");
             }).Click(static_cast<uint32_t>(c.button));
        });
        if (c.button == kOk) {
            CleanedUp(path, 0, KeptIn(17, side));
        }
        const Outcome out = Check(path, kData, c.asker);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.changed, 1000);
        EXPECT_NE(out.report.find("\t3 Sessions [0 Empty]\r\nDamaged\tIncomplete last line\t[17 "
                                  "bytes]\r\n"),
                  std::string::npos)
            << out.report;
        if (c.button == kOk) {
            std::vector<int> kept = Full(3);
            kept.back() = 1;
            EXPECT_TRUE(SameBytes(Rewritten(kept, 1, 3), testfiles::ReadBytes(path)));
            EXPECT_EQ(testfiles::ReadBytes(side), cut.fragment);
        } else {
            EXPECT_EQ(testfiles::ReadBytes(path), cut.bytes);
            EXPECT_FALSE(std::filesystem::exists(side));
        }
    }
}

// After the clean-up the recording appends to the file as to any other;
// before it, it appends nothing: no session line is glued onto the cut
// record.
TEST_F(QuickCheckDamage, ARecordingAppendsOnlyOnceTheFileIsCleanedUp) {
    const Cut cut = CutLastRecord(File(Full(2)), 40);
    const std::string path = folder.Write("leaf.dat", cut.bytes);
    CRecordFile before;
    EXPECT_EQ(before.OpenTabrix(path, 0), CRecordFile::kLastLineIncomplete);
    EXPECT_EQ(Read("leaf.dat"), cut.bytes);

    Runs();
    host.ExpectDialog(CFileActionDlg::IDD, [](auto& s) { s.Click(kOk); });
    CleanedUp(path, 0, KeptIn(40, folder.File("leaf.dat.partial")));
    ASSERT_EQ(Check(path, kData, kRecordingAsker).result, 1);
    const std::string cleaned = Read("leaf.dat");
    platform::ManualClock clock;
    clock.SetWallTime(platform::FromLocalDateTime({2024, 3, 15, 8, 5, 0}));
    CRecordFile after(clock);
    EXPECT_EQ(after.OpenTabrix(path, 0), 1);
    EXPECT_EQ(Read("leaf.dat"), cleaned + ";[NEWSESSION]=3\t15\t2024\t8\t5\r\n");
    EXPECT_EQ(Read("leaf.dat.partial"), cut.fragment);
}

// The side file never takes the place of a file there: the next free name
// is taken, and the question names it.
TEST_F(QuickCheckDamage, TheSideFileNeverWritesOverAFile) {
    const Cut cut = CutLastRecord(File(Full(2)), 5);
    const std::string path = folder.Write("leaf.dat", cut.bytes);
    folder.Write("leaf.dat.partial", "an older one");
    folder.Write("leaf.dat.2.partial", "and another");
    const std::string side = folder.File("leaf.dat.3.partial");
    Runs();
    host.ExpectDialog(CFileActionDlg::IDD, [&](auto& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_NE(dynamic_cast<CFileActionDlg&>(d).m_szQuestion.find("'" + side + "'"),
                       std::string::npos);
         }).Click(kOk);
    });
    CleanedUp(path, 0, KeptIn(5, side));
    EXPECT_EQ(Check(path, kData, kRecordingAsker).result, 1);
    EXPECT_EQ(Read("leaf.dat.partial"), "an older one");
    EXPECT_EQ(Read("leaf.dat.2.partial"), "and another");
    EXPECT_EQ(Read("leaf.dat.3.partial"), cut.fragment);
}

// A file of only empty sessions whose last line was cut: removing them, or
// letting the recording write over the file, keeps the bytes first; Cancel
// leaves a file nothing may be appended to.
TEST_F(QuickCheckDamage, OnlyEmptySessionsAndAnIncompleteLastLine) {
    const std::string only = "Data file contains only 'emtpy' Session(s).";
    const std::string cutLine = "3\t14\t9\t3\t1\t4\t351.";
    const std::string bytes = File({0, 0, 0}) + cutLine;
    struct Case {
        const char* what;
        int specific;
        std::string question;
        int button;
        int result;
        bool headOnly;
        bool kept;
    };
    const Case cases[] = {
        {"may remove, OK", 100, only + "\r\nRemove Empty Session(s)?", kOk, 40, true, true},
        {"may remove, Cancel", 100, only + "\r\nRemove Empty Session(s)?", kCancel, 29, false,
         false},
        {"may overwrite, OK", 101, only + "\r\nOverwrite File?", kOk, 37, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::ScratchFolder own;
        const std::string path = own.Write("leaf.dat", bytes);
        const std::string side = own.File("leaf.dat.partial");
        Runs();
        Asked(c.question +
                  platform::Format(kFragmentNote, static_cast<int>(cutLine.size()), side.c_str()),
              true, true, c.button);
        if (c.headOnly) {
            CleanedUp(path, 3, KeptIn(cutLine.size(), side));
        } else if (c.kept) {
            host.ExpectMessageBox("'" + path + "'" + KeptIn(cutLine.size(), side), platform::IDOK);
        }
        EXPECT_EQ(Check(path, kData, kRecordingAsker, c.specific).result, c.result);
        EXPECT_EQ(testfiles::ReadBytes(path), c.headOnly ? datafiles::Head() : bytes);
        if (c.kept) {
            EXPECT_EQ(testfiles::ReadBytes(side), cutLine);
        } else {
            EXPECT_FALSE(std::filesystem::exists(side));
        }
    }
}

// Sessions that the data-file reader loads: a full header before records.
std::string LoadableSession(const char* key, int minute, int records) {
    std::string s = datafiletext::SessionHead(key, minute);
    for (int r = 0; r < records; ++r) {
        s += platform::Format(
            "3\t14\t9\t%d\t%d\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
            "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0\r\n",
            minute, r);
    }
    return s;
}

// A data file of its own head and sessions with these record counts.
std::string LoadableFile(const std::string& head, const std::vector<int>& records, int first) {
    std::string s = head;
    for (size_t i = 0; i < records.size(); ++i) {
        s += LoadableSession(
            i == 0 ? ";[SESSIONTIME]=" : ";[NEWSESSION]=", first + static_cast<int>(i), records[i]);
    }
    return s;
}

// Sessions a file loads into as the export loads it (an older minor
// version is read all the same), or -status when it does not load.
int LoadedSessions(const std::string& path) {
    platform::ScriptedHost host;
    CRecordFileReader reader(host);
    if (reader.Open(path, kData) != 1 &&
        !(reader.GetStatusCode() == CRecordFile::kMinorDiffers && reader.GetHeadValue(1) < 2)) {
        return -reader.GetStatusCode();
    }
    if (reader.Load(nullptr, 0) != 1) {
        return -reader.GetStatusCode();
    }
    return reader.GetSessionCount();
}

// Two data files one after the other: the second file's sessions cannot be
// read after the first's. The check says so and splits the file at each
// head, each part into files of at most ten sessions, each starting with
// the head of its part; every file it writes opens.
TEST_F(QuickCheckDamage, ASecondFileHeadSplitsTheFileThere) {
    const std::string head12 = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    const std::string head11 = ";[FILEHEAD]=1\t1\t1\t0\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        int asker;
        std::string note;
        int headLine;
        std::vector<int> sessions;  // of each file written
        std::vector<std::string> heads;
        int changed;
        size_t named;  // which file the output names, from 0
        int headCount;
        // What the closing message says of the parts without records.
        std::string notWritten;
    };
    const std::string tail = "3\t14\t9\t8";
    const Case cases[] = {
        {"3 sessions, then 4",
         LoadableFile(head12, {2, 1, 2}, 0) + LoadableFile(head11, Full(4), 10),
         kRecordingAsker,
         "\r\n\t(Data may be saved into the last file.)",
         2 + 3 * 11 + 5,
         {3, 4},
         {head12, head11},
         1002,
         1,
         2,
         ""},
        {"12 sessions, then 3, a cut record",
         LoadableFile(head12, Full(12), 0) + LoadableFile(head12, Full(3), 20) + tail,
         kExportAsker,
         "",
         2 + 12 * 11 + 24,
         {10, 2, 3},
         {head12, head12, head12},
         1003,
         0,
         2,
         ""},
        {"empty sessions, then 2",
         LoadableFile(head12, {0, 0}, 0) + LoadableFile(head11, Full(2), 10),
         kRecordingAsker,
         "\r\n\t(Data may be saved into the last file.)",
         2 + 2 * 11,
         {2},
         {head11},
         1002,
         0,
         2,
         "\r\n1 part without records was not written."},
        {"2 sessions between two parts of empty sessions",
         LoadableFile(head12, {0}, 0) + LoadableFile(head11, Full(2), 10) +
             LoadableFile(head12, {0, 0}, 20),
         kExportAsker,
         "",
         2 + 11,
         {2},
         {head11},
         1003,
         0,
         3,
         "\r\n2 parts without records were not written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::ScratchFolder own;
        const std::string path = own.Write("two.dat", c.bytes);
        // Not read as one file today.
        ASSERT_LT(LoadedSessions(path), 0);
        std::vector<std::string> made;
        for (size_t k = 1; k <= c.sessions.size(); ++k) {
            made.push_back(own.File(platform::Format("two_Split%zu.dat", k)));
        }
        const bool cutRecord = c.bytes.ends_with(tail);
        const std::string side = own.File("two.dat.partial");
        Runs();
        Asked(platform::Format("This file holds %d file heads: it is %d data files one after the "
                               "other.\r\nSplit it into one file for each, of at most 10 Sessions?",
                               c.headCount, c.headCount) +
                  c.note +
                  (cutRecord ? platform::Format(kFragmentNote, static_cast<int>(tail.size()),
                                                side.c_str())
                             : std::string()),
              true, true, kOk);
        SplitInto(path, made, cutRecord ? KeptIn(tail.size(), side) : std::string(), c.notWritten);
        const Outcome out = Check(path, kData, c.asker);
        EXPECT_EQ(out.result, 1);
        EXPECT_EQ(out.changed, c.changed);
        EXPECT_EQ(out.outputs, made);
        EXPECT_EQ(out.name, made[c.named]);
        EXPECT_NE(out.report.find(
                      platform::Format("Damaged\tSecond file head\tAt line %d\r\n", c.headLine)),
                  std::string::npos)
            << out.report;
        EXPECT_EQ(testfiles::ReadBytes(path), c.bytes) << "a split changes no byte";
        for (size_t k = 0; k < made.size(); ++k) {
            SCOPED_TRACE(made[k]);
            const std::string written = testfiles::ReadBytes(made[k]);
            EXPECT_TRUE(written.starts_with(c.heads[k] + ";[SESSIONTIME]="));
            EXPECT_TRUE(written.ends_with("\r\n"));
            EXPECT_EQ(written.find(";[FILEHEAD]=", 1), std::string::npos);
            EXPECT_EQ(LoadedSessions(made[k]), c.sessions[k]);
        }
        if (cutRecord) {
            EXPECT_EQ(testfiles::ReadBytes(side), tail);
        }
    }
    // Cancel: nothing is written, and the file is not for recording into.
    const std::string path = folder.Write(
        "two.dat", LoadableFile(head12, Full(2), 0) + LoadableFile(head12, Full(2), 10));
    Runs();
    host.ExpectDialog(CFileActionDlg::IDD, [](auto& s) { s.Click(kCancel); });
    EXPECT_EQ(Check(path, kData, kRecordingAsker).result, 29);
    EXPECT_EQ(Files(), std::vector<std::string>{"two.dat"});
}

}  // namespace

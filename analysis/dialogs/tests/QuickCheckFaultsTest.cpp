// Writes that fail during a clean-up or split: the data file stays as it was
// and nothing half-made is left beside it.

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/dialogs/tests/QuickCheckFixture.h"
#include "platform/core/FileException.h"
#include "platform/core/FileFaults.h"

namespace {

using datafiles::File;
using datafiles::Full;
using testfiles::SameBytes;

constexpr int kData = 8000;
constexpr int kRecordingAsker = 4;

// A check whose writes fail as a full disk, or a folder the program may not
// write into, makes them fail.
class FailingCheck : public CSessionCountDlg {
public:
    using CSessionCountDlg::CSessionCountDlg;

    // Bytes the rewritten files may still take; -1 for no limit.
    int64_t outputBudget = -1;
    // Nothing can be written at all.
    bool refuseAll = false;

protected:
    size_t CopyBlock(platform::File& from, platform::File& to, size_t count) override {
        if (refuseAll) {
            Refuse(to);
        }
        return CSessionCountDlg::CopyBlock(from, to, count);
    }
    // Only the rewritten files are written block by block.
    void WriteBlock(platform::File& file, std::string_view bytes) override {
        if (refuseAll) {
            Refuse(file);
        }
        if (outputBudget >= 0) {
            if (static_cast<int64_t>(bytes.size()) > outputBudget) {
                CSessionCountDlg::WriteBlock(file,
                                             bytes.substr(0, static_cast<size_t>(outputBudget)));
                outputBudget = 0;
                throw platform::FileException(platform::FileException::diskFull, file.GetFilePath(),
                                              ENOSPC);
            }
            outputBudget -= static_cast<int64_t>(bytes.size());
        }
        CSessionCountDlg::WriteBlock(file, bytes);
    }

private:
    [[noreturn]] static void Refuse(const platform::File& file) {
        throw platform::FileException(platform::FileException::accessDenied, file.GetFilePath(),
                                      EACCES);
    }
};

class QuickCheckFaults : public QuickCheckFixture {
protected:
    std::string KeptCopy(const std::string& path) const {
        return "\r\n\r\nThe data file\r\n'" + path +
               "'\r\nhas not been changed. A copy of it is kept as\r\n'" + path + "~.tmp'";
    }
};

TEST_F(QuickCheckFaults, AWriteFailingHalfWayLeavesTheDataFileAsItWas) {
    const std::vector<int> twelve = {2, 0, 3, 1, 2, 0, 2, 2, 1, 2, 0, 4};
    struct Case {
        const char* what;
        std::vector<int> records;
        std::string question;
        int64_t budget;
    };
    const int64_t cleaned = static_cast<int64_t>(datafiles::Rewritten(twelve, 1, 12).size());
    const int64_t firstSplit = static_cast<int64_t>(datafiles::Rewritten(Full(25), 1, 10).size());
    const Case cases[] = {
        {"clean-up", twelve,
         "Removing 'empty' Sessions from the file will allow more data to be saved into it.\r\n"
         "Delete them from the file?",
         cleaned / 2},
        {"split, in its second file", Full(25),
         "This file contains 25 Sessions.\r\nThe Export and Recalculation functions will only "
         "allow 10 Sessions.\r\nSplit file into correct sizes?.\r\n\t(Data may be saved into the "
         "last file.)",
         firstSplit + firstSplit / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::ScratchFolder own;
        const std::string bytes = File(c.records);
        const std::string path = own.Write("leaf.dat", bytes);
        Fails("Too many BLOCK items found");
        Asked(c.question, true, true, kOk);
        host.ExpectMessageBox(KeptCopy(path), platform::IDOK,
                              platform::ScriptedHost::Match::Contains);
        FailingCheck dlg(ui);
        dlg.outputBudget = c.budget;
        const Outcome out = Check(dlg, path, kData, kRecordingAsker, 101);
        EXPECT_EQ(out.result, 36);
        EXPECT_EQ(out.changed, 1000);
        EXPECT_EQ(out.name, path);
        EXPECT_TRUE(out.outputs.empty());
        EXPECT_TRUE(SameBytes(bytes, testfiles::ReadBytes(path)));
        EXPECT_TRUE(SameBytes(bytes, testfiles::ReadBytes(path + "~.tmp"))) << "the kept copy";
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(own.Path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"leaf.dat", "leaf.dat~.tmp"}));
    }
}

// Every file a clean-up or split makes is written aside and put in place
// only whole. Any write of it (its first, one in the middle, its last), its
// flush, its close or the rename that puts it in place can fail, as a full
// or failing disk makes it: the data file keeps every byte, nothing half
// made is left (only the copy that is kept), and the message names the file
// and the cause.
TEST_F(QuickCheckFaults, EveryWriteFlushCloseAndRenameOfTheRewriteCanFail) {
    using platform::FileOp;
    struct Scenario {
        const char* what;
        std::vector<int> records;
        std::string question;
        // What each made file's temporary name holds, and the file it names.
        std::vector<std::pair<std::string, std::string>> made;
    };
    const std::string keptNote =
        "\r\n\r\nThe file ends in an incomplete line (12 bytes, as a power cut leaves them): it "
        "will be kept, as it is, in\r\n'";
    const Scenario scenarios[] = {
        {"clean-up",
         {2, 0, 3, 1, 2, 0, 2, 2, 1, 2, 0, 4},
         "Removing 'empty' Sessions from the file will allow more data to be saved into it.\r\n"
         "Delete them from the file?",
         {{"/.leaf.dat.tmp-", "leaf.dat"}, {"/.leaf.dat.partial.tmp-", "leaf.dat.partial"}}},
        {"split",
         Full(12),
         "This file contains 12 Sessions.\r\nThe Export and Recalculation functions will only "
         "allow 10 Sessions.\r\nSplit file into correct sizes?.\r\n\t(Data may be saved into the "
         "last file.)",
         {{"/.leaf_Split1.dat.tmp-", "leaf_Split1.dat"},
          {"/.leaf_Split2.dat.tmp-", "leaf_Split2.dat"},
          {"/.leaf.dat.partial.tmp-", "leaf.dat.partial"}}},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.what);
        const std::string whole = File(sc.records);
        const std::string bytes = whole.substr(0, whole.rfind("3\t14\t9\t") + 12);
        // The writes each file takes when nothing fails.
        std::vector<int> writes;
        {
            testfiles::ScratchFolder own;
            const std::string path = own.Write("leaf.dat", bytes);
            platform::FileFaults counting;
            Runs();
            host.ExpectDialog(CFileActionDlg::IDD, [](auto& s) { s.Click(kOk); });
            host.ExpectMessageBox("has been", platform::IDOK,
                                  platform::ScriptedHost::Match::Contains);
            CSessionCountDlg dlg(ui);
            dlg.SetOutputBlock(256);
            ASSERT_EQ(Check(dlg, path, kData, kRecordingAsker, 101).result, 1);
            for (const auto& [part, name] : sc.made) {
                writes.push_back(counting.Count(FileOp::write, part));
                EXPECT_GT(writes.back(), 0) << part;
                EXPECT_EQ(counting.Count(FileOp::rename, part), 1) << part;
            }
        }
        for (size_t m = 0; m < sc.made.size(); ++m) {
            const auto& [part, name] = sc.made[m];
            const struct {
                const char* what;
                FileOp op;
                int nth;
                int error;
            } faults[] = {
                {"first write", FileOp::write, 1, ENOSPC},
                {"middle write", FileOp::write, (writes[m] + 1) / 2, ENOSPC},
                {"last write", FileOp::write, writes[m], ENOSPC},
                {"flush", FileOp::flush, 1, EIO},
                {"close", FileOp::close, 1, EIO},
                {"rename", FileOp::rename, 1, EIO},
            };
            for (const auto& f : faults) {
                SCOPED_TRACE(name + ", " + f.what);
                testfiles::ScratchFolder own;
                const std::string path = own.Write("leaf.dat", bytes);
                const std::string named = own.File(name);
                const std::string cause =
                    f.error == ENOSPC ? "The disk is full: " + named + " was not written."
                                      : "A hardware error occurred while accessing " + named + ".";
                platform::FileFaults faults;
                faults.Fail(f.op, f.nth, f.error, part);
                Fails("Too many BLOCK items found");
                Asked(sc.question + keptNote + own.File("leaf.dat.partial") + "'", true, true, kOk);
                host.ExpectMessageBox(cause + KeptCopy(path), platform::IDOK);
                CSessionCountDlg dlg(ui);
                dlg.SetOutputBlock(256);
                const Outcome out = Check(dlg, path, kData, kRecordingAsker, 101);
                EXPECT_EQ(faults.Injected(), 1);
                EXPECT_EQ(out.result, 36);
                EXPECT_EQ(out.changed, 1000);
                EXPECT_EQ(out.name, path);
                EXPECT_TRUE(out.outputs.empty());
                EXPECT_TRUE(SameBytes(bytes, testfiles::ReadBytes(path)));
                std::vector<std::string> names;
                for (const auto& e : std::filesystem::directory_iterator(own.Path())) {
                    names.push_back(e.path().filename().string());
                }
                std::sort(names.begin(), names.end());
                EXPECT_EQ(names, (std::vector<std::string>{"leaf.dat", "leaf.dat~.tmp"}));
            }
        }
    }
}

// A check during which someone's file takes a name it writes.
class RacedCheck : public CSessionCountDlg {
public:
    using CSessionCountDlg::CSessionCountDlg;
    // At the first write of the file whose temporary name holds part, the
    // file path comes into being.
    std::string part;
    std::string path;

protected:
    void WriteBlock(platform::File& file, std::string_view bytes) override {
        if (!part.empty() && file.GetFilePath().find(part) != std::string::npos) {
            testfiles::WriteBytes(path, "someone's");
            part.clear();
        }
        CSessionCountDlg::WriteBlock(file, bytes);
    }
};

// A name taken while the check writes is not written over: a split file, or
// the side file, that appears meanwhile stops the rewrite and stays as it
// is.
TEST_F(QuickCheckFaults, ANameTakenMeanwhileIsNotWrittenOver) {
    const std::string whole = File(Full(12));
    const std::string bytes = whole.substr(0, whole.rfind("3\t14\t9\t") + 12);
    for (const char* name : {"leaf_Split2.dat", "leaf.dat.partial"}) {
        SCOPED_TRACE(name);
        testfiles::ScratchFolder own;
        const std::string path = own.Write("leaf.dat", bytes);
        Fails("Too many BLOCK items found");
        host.ExpectDialog(CFileActionDlg::IDD, [](auto& s) { s.Click(kOk); });
        host.ExpectMessageBox(
            "'" + own.File(name) + "'\r\nexists already: it is not written over." + KeptCopy(path),
            platform::IDOK);
        RacedCheck dlg(ui);
        dlg.part = std::string("/.") + name + ".tmp-";
        dlg.path = own.File(name);
        const Outcome out = Check(dlg, path, kData, kRecordingAsker, 101);
        EXPECT_EQ(out.result, 36);
        EXPECT_TRUE(SameBytes(bytes, testfiles::ReadBytes(path)));
        EXPECT_EQ(testfiles::ReadBytes(own.File(name)), "someone's");
        EXPECT_FALSE(std::filesystem::exists(own.File("leaf_Split1.dat")));
    }
}

// A folder that takes no writes: the copy cannot be made, so nothing is
// changed and the check ends without a result.
TEST_F(QuickCheckFaults, AFolderThatTakesNoWritesChangesNothing) {
    const std::string bytes = File({2, 0, 2});
    const std::string path = folder.Write("leaf.dat", bytes);
    Runs();
    Asked("File contains 1 'emtpy' Session(s).\r\nDelete them from the file?", true, true, kOk);
    host.ExpectMessageBox("Unable to create temporary file\r\n'" + path + "~.tmp'", platform::IDOK);
    FailingCheck dlg(ui);
    dlg.refuseAll = true;
    const Outcome out = Check(dlg, path, kData, kRecordingAsker, 101);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.changed, 1000);
    EXPECT_TRUE(SameBytes(bytes, Read("leaf.dat")));
    EXPECT_EQ(Files(), std::vector<std::string>{"leaf.dat"});
}

TEST_F(QuickCheckFaults, ASplitFileThatExistsStopsTheSplit) {
    const std::string bytes = File(Full(15));
    const std::string path = folder.Write("leaf.dat", bytes);
    folder.Write("leaf_Split2.dat", "someone's file");
    Fails("Undefined Error");
    Asked(
        "This file contains 15 Sessions.\r\nThe Export and Recalculation functions will only "
        "allow 10 Sessions.\r\nSplit file into correct sizes?.\r\n\t(Data may be saved into the "
        "last file.)",
        true, true, kOk);
    host.ExpectMessageBox("One or more of files exists to split into.\r\nStopping.",
                          platform::IDOK);
    const Outcome out = Check(path, kData, kRecordingAsker);
    EXPECT_EQ(out.result, 36);
    EXPECT_TRUE(SameBytes(bytes, Read("leaf.dat")));
    EXPECT_EQ(Read("leaf_Split2.dat"), "someone's file");
    EXPECT_EQ(Files(), (std::vector<std::string>{"leaf.dat", "leaf_Split2.dat"}));
}

}  // namespace

// Writes that fail during a clean-up or split: the data file stays as it was
// and nothing half-made is left beside it.

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/dialogs/tests/QuickCheckFixture.h"
#include "platform/core/FileException.h"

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

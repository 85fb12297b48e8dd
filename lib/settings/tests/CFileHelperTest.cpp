/*
 * Checks the helper that judges and repairs the common parts of settings files: the 16-byte
 * header, the total length and the 8-byte index block behind the header. Most tests are tables:
 * each case writes its bytes to a scratch folder, opens the file and compares the returned status
 * code. The text tests then cover how such codes become messages, and a scripted host stands in
 * for the user where a box is shown. The last tests cover path strings, which need no file, and
 * calls that create files and folders on disk.
 */
#include "lib/settings/CFileHelper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/settings/tests/SettingsTestBytes.h"
#include "platform/testing/ScriptedHost.h"

using namespace s1test;
using platform::File;
using platform::ScriptedHost;

namespace {

// modeNoTruncate keeps the bytes a test has just written; the checks need them intact, while
// modeCreate lets the open succeed when the file is not there yet.
File OpenRW(const std::string& path) {
    return File(path, File::modeReadWrite | File::modeCreate | File::modeNoTruncate);
}

// The fields are compared in the order major, minor, platform, reserved, and a later mismatch
// replaces the code of an earlier one. For header(2, 0) the major version gives 2, then the minor
// version turns it into 3. The platform takes part only when checkPlatform is set, and a header
// shorter than 16 bytes gives 6.
TEST(CFileHelperHead, ResultNamesTheLastFieldThatDiffers) {
    struct Case {
        const char* what;
        std::string bytes;
        int checkPlatform;
        int expected;
    };
    const Case cases[] = {
        {"matching", header(1, 1), 0, 1},
        {"major", header(2, 1), 0, 2},
        {"minor", header(1, 0), 0, 3},
        {"major and minor", header(2, 0), 0, 3},
        {"platform, not checked", header(1, 1, 7), 0, 1},
        {"platform, checked", header(1, 1, 7), 1, 4},
        {"major and platform, checked", header(2, 1, 7), 1, 4},
        {"major, minor and reserved", header(2, 0, 1, 9), 0, 5},
        {"reserved beats platform", header(1, 1, 7, 9), 1, 5},
        {"short header", header(1, 1).substr(0, 10), 0, 6},
        {"header and more", header(1, 1) + zeros(30), 1, 1},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir.File("f"), c.bytes);
        File file = OpenRW(dir.File("f"));
        CFileHelper helper;
        EXPECT_EQ(c.expected, helper.CheckFileHead(file, 1, 1, 1, 0, c.checkPlatform));
        EXPECT_EQ(c.bytes, ReadBytes(dir.File("f"))) << "a check never changes a file";
    }
}

TEST(CFileHelperHead, KeepsTheHeaderReadAndInitialisesAnEmptyFile) {
    ScratchFolder dir;
    WriteBytes(dir.File("f"), header(3, 4, 5, 6));
    File file = OpenRW(dir.File("f"));
    CFileHelper helper;
    // All four fields differ from the expected values and from each other, so a mix-up of fields
    // in GetFileHead would show. The result is 5 because the reserved field is compared last.
    EXPECT_EQ(5, helper.CheckFileHead(file, 1, 1, 1, 0, 0));
    EXPECT_EQ((FileHead{3, 4, 5, 6}), helper.GetFileHead());

    WriteBytes(dir.File("empty"), "");
    File empty = OpenRW(dir.File("empty"));
    // An empty file is not an error here: the expected values are written to it as a new header
    // and the check passes, whereas a partial header gives 6.
    EXPECT_EQ(1, helper.CheckFileHead(empty, 1, 2, 1, 0, 1));
    EXPECT_EQ(header(1, 2), ReadBytes(dir.File("empty")));
    EXPECT_EQ((FileHead{1, 2, 1, 0}), helper.GetFileHead());

    File closed;
    // The helper is reused on purpose. It still holds 1, 2, 1, 0 from the check before, so an
    // equal empty FileHead proves that even a check on a closed file resets it.
    EXPECT_EQ(7, helper.CheckFileHead(closed, 1, 1, 1, 0, 0));
    EXPECT_EQ(FileHead{}, helper.GetFileHead()) << "cleared at the start of every check";
}

TEST(CFileHelperSize, WholeRecordsUpToTheMaximum) {
    // Head block 8, records of 100 bytes, at most 3.
    struct Case {
        size_t length;
        int maxRecords;
        int expected;
    };
    // What remains after 16 bytes of header and 8 of head block must be a whole number of records
    // within the maximum. For 324 bytes that is 300, so 3 records; for 174 it is 150 and fails.
    // With a maximum of -5 the two records of a 224-byte file are refused.
    const Case cases[] = {
        {0, 3, 10},    // empty
        {24, 3, 1},    // header and head block only
        {25, 3, 14},   // one byte more
        {10, 3, 14},   // shorter than the header: wraps to a huge rest
        {124, 3, 1},   // one record
        {324, 3, 1},   // the maximum
        {424, 3, 14},  // one record too many
        {174, 3, 14},  // half a record
        {124, 0, 1},   // a maximum of 0 counts as 1
        {224, -5, 14},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes, max " << c.maxRecords);
        // The header is zeros as well, so a result of 1 shows that only the length counts here;
        // the version is left to CheckFileHead.
        WriteBytes(dir.File("f"), zeros(c.length));
        File file = OpenRW(dir.File("f"));
        CFileHelper helper;
        EXPECT_EQ(c.expected, helper.CheckFileSize(file, 8, 100, c.maxRecords));
    }
    File closed;
    CFileHelper helper;
    EXPECT_EQ(7, helper.CheckFileSize(closed, 8, 100, 3));
}

TEST(CFileHelperIndexBlock, ReadsWithinTheBoundsComparedUnsigned) {
    struct Case {
        std::string block;
        int maxIndex;
        int minIndex;
        int expected;
    };
    // Both bounds are inclusive: 9 passes with maximum 9, and 4 passes with minimum 4. An index of
    // -1 compares as 4294967295, so it fails against the maximum and not against the minimum.
    const Case cases[] = {
        {le32(9) + le32(321), 9, 0, 1},   {le32(10) + le32(321), 9, 0, 16},
        {le32(-1) + le32(321), 9, 0, 16}, {le32(3) + le32(321), 9, 4, 16},
        {le32(4) + le32(321), 9, 4, 1},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxIndex << ", min " << c.minIndex);
        WriteBytes(dir.File("f"), header(1, 0) + c.block);
        File file = OpenRW(dir.File("f"));
        CFileHelper helper;
        EXPECT_EQ(c.expected, helper.ReadIndexBlock(file, 0, c.maxIndex, c.minIndex));
        // The id is looked at only after a successful read, since the cases that end in 16 make no
        // promise about the stored block.
        if (c.expected == 1) {
            EXPECT_EQ(321, helper.GetIndexBlock().CurrentId);
        }
    }
}

TEST(CFileHelperIndexBlock, HeaderOnlyReadsAsIndexZeroAndOutValuesFollow) {
    ScratchFolder dir;
    WriteBytes(dir.File("f"), header(1, 0));
    File file = OpenRW(dir.File("f"));
    CFileHelper helper;
    // Starting from -5 shows that both values are really assigned. A file that ends after its
    // header counts as index 0 and id 0, not as an error.
    int index = -5;
    int id = -5;
    EXPECT_EQ(1, helper.ReadIndexBlock(file, 0, 9, index, id));
    EXPECT_EQ(0, index);
    EXPECT_EQ(0, id);
}

TEST(CFileHelperIndexBlock, WritesAfterTheHeaderOr18OnAFileError) {
    ScratchFolder dir;
    WriteBytes(dir.File("f"), header(1, 0) + le32(0) + le32(0) + "tail");
    {
        // The inner block closes the file before its bytes are read back. The 8 bytes behind the
        // header are overwritten in place, so the tail must survive.
        File file = OpenRW(dir.File("f"));
        CFileHelper helper;
        EXPECT_EQ(1, helper.WriteIndexBlock(file, 0, 7, 4242));
    }
    EXPECT_EQ(header(1, 0) + le32(7) + le32(4242) + "tail", ReadBytes(dir.File("f")));

    ScriptedHost host;
    host.ExpectMessageBox(dir.File("f"), platform::IDOK, ScriptedHost::Match::Contains);
    // Opening for reading only makes the write fail, which shows a box naming the file and returns
    // 18.
    File readOnly(dir.File("f"), File::modeRead);
    CFileHelper helper(host);
    EXPECT_EQ(18, helper.WriteIndexBlock(readOnly, 0, 1, 1));
}

TEST(CFileHelperTexts, StatusTexts) {
    struct Case {
        int code;
        const char* text;
    };
    // Codes without a text of their own fall back to the unknown text with their number, among
    // them 15, 16 and 18. The block ranges are tested at their edges: 1000 to 1003 belong to the
    // user file, 2000 to 2002 to the settings file, and 1004 and 2003 are already unknown.
    const Case cases[] = {
        {0, "Undefined Error"},
        {1, "File OK"},
        {4, "File Head Error [File from Different OS]"},
        {14, "File Error [Unexpected Size]"},
        {15, "Unknown Error Type [15]"},
        {16, "Unknown Error Type [16]"},
        {18, "Unknown Error Type [18]"},
        {22, "File Error [Error Writing to File]"},
        {32, "Programming Error.\r\nPlease report this to Dravik."},
        {37, "Unknown Error Type [37]"},
        {39, "User should delete the file specifie manually."},
        {40, "File contains no data, but is valid [FILEHEAD]."},
        {90, "File Error [Requested Index Not Found]"},
        {91, "File Error [ID Different]"},
        {103, "File Error [File Handle {App Err}]"},
        {111, "Unknown Error Type [111]"},
        {112, "File Error [Reached EOF {App Err}]"},
        {201, "Failed to convert file"},
        {999, "Unknown Error Type [999]"},
        {1000, "Error Reading User file [Block=1000]"},
        {1001, "Error Reading User file [Block=1001]"},
        {1003, "Error Reading User file [Block=1003]"},
        {1004, "Unknown Error Type [1004]"},
        {2000, "Error Reading Settings file [Block=2000]"},
        {2002, "Error Reading Settings file [Block=2002]"},
        {2003, "Unknown Error Type [2003]"},
        {-3, "Unknown Error Type [-3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.text, CFileHelper::GetStatusText(c.code));
    }
    EXPECT_EQ("Error Reading User file [Block=1002]", CFileHelper::GetBlockErrorText(1002));
    // GetBlockErrorText knows the block codes but not the general ones: 1 is "File OK" in
    // GetStatusText and unknown here.
    EXPECT_EQ("Unknown Error Type [1]", CFileHelper::GetBlockErrorText(1));
}

TEST(CFileHelperTexts, StatusFromCause) {
    // The position in the array is the cause. Causes 3 to 13 map to the cause plus 97, so 3 gives
    // 100 and 13 gives 110; cause 14 skips 111 and gives 112. Values outside 0 to 14 give 0.
    const int expected[] = {1, 0, 15, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 112};
    for (int cause = 0; cause <= 14; ++cause) {
        SCOPED_TRACE(cause);
        EXPECT_EQ(expected[cause], CFileHelper::GetStatusFromCause(cause));
    }
    EXPECT_EQ(0, CFileHelper::GetStatusFromCause(15));
    EXPECT_EQ(0, CFileHelper::GetStatusFromCause(-1));
}

TEST(CFileHelperTexts, FileErrorBoxNamesKindDetailAndStatus) {
    struct Case {
        int fileType;
        int kind;
        int status;
        const char* text;
    };
    // The box lists the file type, the quoted path, the kind with the status in brackets, and the
    // status text. Kind 0 drops the whole kind line, as the third case shows, and an unknown kind
    // such as 9 is shown by its number.
    const Case cases[] = {
        {1000, 5, 14,
         "User File Error\r\n'/u/a.usr'\r\nFile size invalid [14]\r\nFile Error [Unexpected Size]"},
        {2000, 4, 3,
         "Set File Error\r\n'/u/a.usr'\r\nFile Head invalid [3]\r\nFile Head Error [Ver MIN]"},
        {6000, 0, 1, "PelnoUser.lst Error\r\n'/u/a.usr'\r\nFile OK"},
        {7000, 9, 13,
         "Error in Unknown File Type\r\n'/u/a.usr'\r\nUnknown Error type [9] [13]\r\nFile Error "
         "[Could not Open File]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileType);
        ScriptedHost host;
        host.ExpectMessageBox(c.text, platform::MB_OK, platform::IDOK);
        CFileHelper helper(host);
        EXPECT_EQ(0, helper.ShowFileError("/u/a.usr", c.fileType, c.kind, c.status));
    }
}

TEST(CFileHelperPaths, PathHelpers) {
    struct Case {
        std::string got;
        const char* expected;
    };
    using H = CFileHelper;
    // JoinPath removes at most one slash from each side of the joint, so "/a/b//" keeps one of its
    // two. EnsureExtension ignores case and leaves "f.USR" alone; ReplaceExtension compares case
    // and does not treat "USR" as "usr". GetFolderFromPath gives an empty string for a file
    // directly under the root.
    const Case cases[] = {
        {H::JoinPath("/a/b/", "/c.usr"), "/a/b/c.usr"},
        {H::JoinPath("/a/b", "c.usr"), "/a/b/c.usr"},
        {H::JoinPath("/a/b//", "c"), "/a/b//c"},
        {H::GetFolderFromPath("/u/x/f.usr", 0), "/u/x"},
        {H::GetFolderFromPath("/u/x/f.usr", 1), "/u/x/"},
        {H::GetFolderFromPath("/u/x/", 0), "/u/x/"},
        {H::GetFolderFromPath("f.usr", 1), ""},
        {H::GetFolderFromPath("/f.usr", 1), ""},
        {H::GetFolderFromPath("", 1), ""},
        {H::GetNameFromPath("/u/x/f.usr"), "f.usr"},
        {H::GetNameFromPath("f.usr"), "f.usr"},
        {H::GetNameFromPath("/u/x/"), ""},
        {H::GetDriveFromPath("C:/x/f.usr"), ""},
        {H::GetDriveFromPath("/x/f.usr"), ""},
        {H::EnsureExtension("/u/f", "usr"), "/u/f.usr"},
        {H::EnsureExtension("/u/f", ".usr"), "/u/f.usr"},
        {H::EnsureExtension("/u/f.USR", "usr"), "/u/f.USR"},
        {H::EnsureExtension("/u/f.", "usr"), "/u/f.usr"},
        {H::EnsureExtension("/u/f.set", "usr"), "/u/f.set.usr"},
        {H::EnsureExtension("a", ".usr"), "a.usr"},
        {H::EnsureExtension("", "usr"), ""},
        {H::EnsureExtension("/u/f", ""), "/u/f"},
        {H::ReplaceExtension("/u/f.usr", "usr", "set"), "/u/f.set"},
        {H::ReplaceExtension("/u/f.usr", ".usr", ".set"), "/u/f.set"},
        {H::ReplaceExtension("/u/f.usr.bak", "usr", "set"), ""},
        {H::ReplaceExtension("/u/f.dat", "usr", "set"), "/u/f.dat"},
        {H::ReplaceExtension("/u/f.USR", "usr", "set"), "/u/f.USR"},
        {H::ReplaceExtension("/u/f.usr", "usr", ""), "/u/f"},
        {H::ReplaceExtension("", "usr", "set"), ""},
        {H::ReplaceExtension("/u/f.usr", "", "set"), ""},
        {H::StripTrailingBackslash("/u/x/"), "/u/x"},
        {H::StripTrailingBackslash("/u/x"), "/u/x"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The results were computed while the table was built, so the row number is the only hint
        // to a failing case.
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].expected, cases[i].got);
    }
}

TEST(CFileHelperFiles, ExistsMakeAndFolders) {
    ScratchFolder dir;
    WriteBytes(dir.File("f"), "abc");
    EXPECT_EQ(1, CFileHelper::FileExists(dir.File("f"), 0));
    EXPECT_EQ(0, CFileHelper::FileExists(dir.File("missing"), 1));
    EXPECT_EQ(0, CFileHelper::FileExists("", 1));
    // A folder counts as existing too. With a slash at the end it is found only when the second
    // argument is 1.
    EXPECT_EQ(1, CFileHelper::FileExists(dir.Path(), 0));
    EXPECT_EQ(0, CFileHelper::FileExists(dir.Path() + "/", 0));
    EXPECT_EQ(1, CFileHelper::FileExists(dir.Path() + "/", 1));

    CFileHelper helper;
    EXPECT_EQ(1, helper.MakeFile(dir.File("f"), 0));
    EXPECT_EQ("abc", ReadBytes(dir.File("f")));
    // The second argument decides about old content: 0 above kept "abc", 1 empties the file.
    EXPECT_EQ(1, helper.MakeFile(dir.File("f"), 1));
    EXPECT_EQ("", ReadBytes(dir.File("f")));

    ScriptedHost host;
    host.ExpectMessageBox("nofolder", platform::IDOK, ScriptedHost::Match::Contains);
    CFileHelper reporting(host);
    EXPECT_EQ(0, reporting.MakeFile(dir.File("nofolder/f"), 0));

    const std::string tree = dir.File("a/b/c");
    // Missing parents are created as well. A result of 0 does not have to mean that the folder is
    // missing, since an existing one gives 0 too.
    EXPECT_EQ(1, CFileHelper::CreateFolderTree(tree));
    EXPECT_TRUE(std::filesystem::is_directory(tree));
    EXPECT_EQ(0, CFileHelper::CreateFolderTree(tree)) << "a folder that exists is not created";

    // The scratch path may lead through a symbolic link, so the expected folder is resolved with
    // canonical first.
    EXPECT_EQ(std::filesystem::canonical(dir.Path()).string() + "/",
              CFileHelper::GetExistingFileFolder(dir.File("f")));
    EXPECT_EQ("f", CFileHelper::GetExistingFileName(dir.File("f")));
    EXPECT_EQ("", CFileHelper::GetExistingFileFolder(dir.File("missing")));
    EXPECT_EQ("", CFileHelper::GetExistingFileName(dir.File("missing")));
}

TEST(CFileHelperFiles, CheckPathValidTellsWhatIsWrong) {
    ScratchFolder dir;
    WriteBytes(dir.File("f"), "abc");
    ScriptedHost host;
    CFileHelper helper(host);
    EXPECT_EQ(1, helper.CheckPathValid(dir.File("f"), 1));
    EXPECT_EQ(1, helper.CheckPathValid(dir.File("new.usr"), 1)) << "its folder exists";
    EXPECT_EQ(0, helper.CheckPathValid("", 1));
    EXPECT_EQ(0, helper.CheckPathValid(dir.File("none/new.usr"), 0));
    // The box is scripted just before the last call: the same path with argument 0 is refused
    // without one, and it is the folder, not the file, that the box names.
    host.ExpectMessageBox("Directory\r\n'" + dir.File("none/") + "'\r\nInvalid.", platform::IDOK);
    EXPECT_EQ(0, helper.CheckPathValid(dir.File("none/new.usr"), 1));
}

}  // namespace

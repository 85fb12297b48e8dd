/*
 * Checks files, paths and dates, with the file tests working on the real file system and looking
 * at what each failure leaves behind. Errors arrive either as a thrown FileException or, from
 * Open, as false with the exception filled in. Some failures are natural, such as a missing
 * folder; others are injected by a FileFaults object, which acts while it is in scope. The atomic
 * replacement tests compare the target's bytes and count folder entries, so both a damaged old
 * file and a leftover temporary show up.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "platform/core/AtomicFile.h"
#include "platform/core/Dates.h"
#include "platform/core/File.h"
#include "platform/core/FileFaults.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {

// A folder for one test, removed with its contents at scope end. Tests declare it first so that it
// is destroyed last, after the File objects opened in it.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name into this buffer, so it has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/orvane-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return PathJoin(path, name); }
};

TEST(File, ModesLengthSeekReadWrite) {
    TempDir dir;
    const std::string p = dir / "a.bin";
    {
        File f(p, File::modeCreate | File::modeWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11);
    }
    {
        // modeNoTruncate keeps what is there although modeCreate is given; the same open without
        // it, at the end of this test, empties the file.
        File f(p, File::modeCreate | File::modeNoTruncate | File::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 11);
        f.Seek(6, File::begin);
        f.Write("there", 5);
        f.SeekToBegin();
        char buf[32] = {};
        // Asking for more than the file holds is no error: the read returns the 11 bytes there
        // are, and the next one returns 0 at the end.
        EXPECT_EQ(f.Read(buf, sizeof buf), 11u);
        EXPECT_EQ(std::string(buf, 11), "hello there");
        EXPECT_EQ(f.Read(buf, 4), 0u);
        f.SetLength(5);
        // SeekToEnd returns the new position, so it doubles as a check of the shortened length.
        EXPECT_EQ(f.SeekToEnd(), 5);
    }
    File f(p, File::modeCreate | File::modeWrite);  // truncates
    EXPECT_EQ(f.GetLength(), 0);
}

TEST(File, ErrorsCarryCauseAndPath) {
    TempDir dir;
    const std::string p = dir / "ro.bin";
    WriteFileAtomically(p, "x");
    // The write below is refused because of this open mode, whatever permissions the file itself
    // has.
    File ro(p, File::modeRead);
    try {
        ro.Write("y", 1);
        FAIL() << "write to a read-only file succeeded";
    } catch (const FileException& e) {
        EXPECT_EQ(e.m_cause, FileException::accessDenied);
        EXPECT_EQ(e.m_strFileName, p);
    }
    FileException err(FileException::none, "");
    File missing;
    EXPECT_FALSE(missing.Open(dir / "missing.bin", File::modeRead, &err));
    EXPECT_EQ(err.m_cause, FileException::fileNotFound);
    // modeCreate makes the file but not the folders above it, so a missing parent is reported as
    // fileNotFound.
    EXPECT_FALSE(missing.Open(dir / "no/such/dir.bin", File::modeCreate | File::modeWrite, &err));
    EXPECT_EQ(err.m_cause, FileException::fileNotFound);
    EXPECT_FALSE(missing.Open(dir.path, File::modeRead, &err));
    EXPECT_TRUE(err.IsNotRegularFile());
}

// Opening never waits and only a file on disk is opened: a FIFO, device,
// folder or socket is refused at once, for reading and writing, as "not a
// regular file", and nothing is written into it.
TEST(File, OnlyARegularFileIsOpenedAndNothingElseIsWaitedForOrWritten) {
    TempDir dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader on the FIFO: a write opened on it would succeed and land here.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK let the open return at once; a plain read-only open of a FIFO waits for a writer.
    ASSERT_GE(reader, 0);
    const std::string socketPath = dir / "sock";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is enough to make the socket's entry in the folder; nobody has to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Reading and writing, with and without creation and truncation, so that no flag combination
    // slips past the check for a regular file.
    const unsigned modes[] = {
        File::modeRead,
        File::modeReadWrite | File::modeNoTruncate,
        File::modeWrite | File::modeCreate,
        File::modeReadWrite | File::modeCreate | File::modeNoTruncate,
    };
    for (const std::string& path :
         {fifo, socketPath, std::string("/dev/null"), std::string("/dev/zero"), dir.path}) {
        for (const unsigned mode : modes) {
            SCOPED_TRACE(path + " mode " + std::to_string(mode));
            // Fresh for every attempt, so an earlier refusal cannot satisfy the checks below.
            FileException err(FileException::none, "");
            File f;
            EXPECT_FALSE(f.Open(path, mode, &err));
            EXPECT_TRUE(err.IsNotRegularFile());
            EXPECT_EQ(err.m_strFileName, path);
        }
        SCOPED_TRACE(path);
        // An atomic write ends in a rename, which would put a regular file in the place of the
        // FIFO or socket; the refusal has to come before that.
        EXPECT_THROW(WriteFileAtomically(path, "new"), FileException);
    }
    char byte = 0;
    // With nothing written the read gives 0 when no writer has the FIFO open, or -1 when one does;
    // only a byte that arrived gives 1.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "something was written into the FIFO";
    ::close(reader);
    ::close(sock);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path));
}

// The seam: each operation can be made to fail with the error of the test's
// choosing, at the call it names; what a failure leaves is what the system
// would leave.
TEST(FileFaults, EachOperationFailsWhereTheTestSays) {
    TempDir dir;
    const std::string p = dir / "out.tab";
    // nth counts from 1, error is the errno to inject, and cause is the FileException cause it
    // must turn into.
    struct Case {
        FileOp op;
        int nth;
        int error;
        int cause;
        // The file's bytes afterwards ("-" when it is not there).
        const char* left;
    } cases[] = {
        {FileOp::openForWriting, 1, EACCES, FileException::accessDenied, "-"},
        {FileOp::write, 1, ENOSPC, FileException::diskFull, "ab"},
        {FileOp::write, 2, EIO, FileException::hardIO, "abcdef"},
        {FileOp::flush, 1, EIO, FileException::hardIO, "abcdefgh"},
        {FileOp::close, 1, ENOSPC, FileException::diskFull, "abcdefgh"},
    };
    for (const Case& c : cases) {
        // Only a label for the case: the operation's number times ten plus nth.
        SCOPED_TRACE(static_cast<int>(c.op) * 10 + c.nth);
        // Without this the file of the previous case would still be there, and a failed open could
        // not be told by its absence.
        std::filesystem::remove(p);
        // A new object for each case starts the counts again at zero.
        FileFaults faults;
        faults.Fail(c.op, c.nth, c.error, "out.tab");
        int cause = FileException::none;
        std::string named;
        // Declared outside the try block so that its state can be examined after the exception.
        File f;
        try {
            f = File(p, File::modeCreate | File::modeWrite);
            f.Write("abcd", 4);
            // An injected write failure still leaves half of its bytes, as a disk filling up
            // might: failing the first write leaves "ab", failing this one leaves "abcdef". A
            // failed flush or close leaves all eight.
            f.Write("efgh", 4);
            f.Flush();
            f.Close();
        } catch (const FileException& e) {
            cause = e.m_cause;
            named = e.m_strFileName;
        }
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(named, p);
        EXPECT_EQ(faults.Injected(), 1);
        EXPECT_FALSE(f.IsOpen() && c.op == FileOp::close) << "a failed close still closes";
        EXPECT_EQ(std::filesystem::exists(p) ? File::ReadAll(p) : std::string("-"), c.left);
        // The File remembers the errno of a failed write, flush or close. When opening fails the
        // assignment never happens, so f is still the default object with error 0.
        EXPECT_EQ(f.GetWriteError(), c.op == FileOp::openForWriting ? 0 : c.error);
    }
    {
        // Counted on every path; failed only on the one named.
        WriteFileAtomically(dir / "a.dat", "a");
        FileFaults faults;
        faults.Fail(FileOp::rename, 1, EACCES, "b.dat");
        File::Rename(dir / "a.dat", dir / "c.dat");
        // The second rename overall but the first that concerns b.dat, so it is the one that
        // fails; nth counts only operations matching the given name.
        EXPECT_THROW(File::Rename(dir / "c.dat", dir / "b.dat"), FileException);
        EXPECT_EQ(File::ReadAll(dir / "c.dat"), "a");
        EXPECT_FALSE(std::filesystem::exists(dir / "b.dat"));
        EXPECT_EQ(faults.Count(FileOp::rename), 2);
        EXPECT_EQ(faults.Count(FileOp::rename, "b.dat"), 1);
    }
    {
        // A disk that stays full.
        FileFaults faults;
        // The final true makes the fault last: the first write passes, and the second and all
        // later ones fail. That is why two failures are counted below.
        faults.Fail(FileOp::write, 2, ENOSPC, "", true);
        File f(p, File::modeCreate | File::modeWrite);
        f.Write("ab", 2);
        EXPECT_THROW(f.Write("cd", 2), FileException);
        EXPECT_THROW(f.Write("ef", 2), FileException);
        EXPECT_EQ(faults.Injected(), 2);
        EXPECT_EQ(f.GetWriteError(), ENOSPC);
    }
    // Without a FileFaults object nothing is counted or failed.
    File f(p, File::modeCreate | File::modeWrite);
    f.Write("ok", 2);
    f.Close();
    EXPECT_EQ(File::ReadAll(p), "ok");
}

// Writing aside and renaming: whatever step fails, and with whatever error,
// the old file keeps its bytes, no temporary file is left, and the error
// names the file being replaced with its cause.
TEST(AtomicFile, EveryFailurePointLeavesTheOldFileByteIdentical) {
    TempDir dir;
    const std::string p = dir / "user.usr";
    // The length is passed because the text contains a NUL: 11 letters and blanks, CR, LF, NUL and
    // one control byte make 15. A comparison that stopped at the NUL would miss damage after it.
    const std::string old("old content\r\n\0\x01", 15);
    const std::string content(3 * 1000, 'n');
    const auto write = [&](File& out) {
        // Three writes of 1000 bytes, so that the first, middle and last write can each be made to
        // fail by number.
        for (size_t at = 0; at < content.size(); at += 1000) {
            out.Write(content.data() + at, 1000);
        }
    };
    struct Point {
        const char* name;
        FileOp op;
        int nth;
    } points[] = {
        {"open", FileOp::openForWriting, 1}, {"first write", FileOp::write, 1},
        {"middle write", FileOp::write, 2},  {"last write", FileOp::write, 3},
        {"flush", FileOp::flush, 1},         {"close", FileOp::close, 1},
        {"rename", FileOp::rename, 1},
    };
    for (const Point& point : points) {
        // Each of the seven points is tried with three errors, 21 runs in all, because the
        // clean-up must not depend on which errno came back.
        for (const int error : {ENOSPC, EIO, EACCES}) {
            SCOPED_TRACE(std::string(point.name) + " errno " + std::to_string(error));
            // Puts the old content back before the fault object exists, so these writes are
            // neither counted nor failed.
            WriteFileAtomically(p, old);
            FileFaults faults;
            // The filter names the target, yet it must also catch the operations on the temporary
            // file, since that is where the new bytes go.
            faults.Fail(point.op, point.nth, error, "user.usr");
            try {
                ReplaceFileAtomically(p, write);
                // ADD_FAILURE records the miss and carries on with the remaining points; FAIL
                // would leave the test here.
                ADD_FAILURE() << "no failure reported";
            } catch (const FileException& e) {
                EXPECT_EQ(e.m_cause, FileException::CauseFromErrno(error));
                // The caller knows only the target, so the error must name it and not the
                // temporary file.
                EXPECT_EQ(e.m_strFileName, p);
            }
            EXPECT_EQ(File::ReadAll(p), old);
            // The one entry is the target itself; a second would be a leftover temporary file.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
    // A writer that went on after a failed write: the content is not whole,
    // and the commit refuses it.
    {
        FileFaults faults;
        faults.Fail(FileOp::write, 2, EIO);
        AtomicReplacement replacement(p);
        replacement.Out().Write("a", 1);
        EXPECT_THROW(replacement.Out().Write("b", 1), FileException);
        // Only the second write is set to fail, so this one succeeds. The earlier error must still
        // be remembered, or Commit would put "ac" in place of the old file.
        replacement.Out().Write("c", 1);
        EXPECT_THROW(replacement.Commit(), FileException);
    }
    EXPECT_EQ(File::ReadAll(p), old);
    // The fault object is gone by now, and the same target can be replaced normally: the earlier
    // failures left nothing in the way.
    ReplaceFileAtomically(p, write);
    EXPECT_EQ(File::ReadAll(p), content);
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string p = dir / "user.usr";
    WriteFileAtomically(p, "old content");
    // Here no fault is injected: the writer itself throws after a good write. The exception must
    // reach the caller and the half-written content must be dropped.
    EXPECT_THROW(ReplaceFileAtomically(p,
                                       [](File& f) {
                                           f.Write("new", 3);
                                           throw FileException(FileException::diskFull,
                                                               f.GetFilePath());
                                       }),
                 FileException);
    EXPECT_EQ(File::ReadAll(p), "old content");
    // No temporary file is left behind.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    WriteFileAtomically(p, "new content");
    EXPECT_EQ(File::ReadAll(p), "new content");
}

TEST(File, CreateNewNeverWritesOverAFile) {
    TempDir dir;
    const std::string p = dir / "copy.tmp";
    {
        File f(p, File::modeCreateNew | File::modeWrite);
        f.Write("first", 5);
    }
    FileException err(FileException::none, "");
    File again;
    EXPECT_FALSE(again.Open(p, File::modeCreateNew | File::modeWrite, &err));
    // A name already taken is reported as accessDenied, and the file must be neither emptied nor
    // opened.
    EXPECT_EQ(err.m_cause, FileException::accessDenied);
    EXPECT_EQ(File::ReadAll(p), "first");
}

// A new file put in place never takes the place of one there: the name
// that is taken fails, and both files keep their bytes; the seam fails it as
// any rename.
TEST(File, RenameNoReplaceNeverRenamesOverAFile) {
    TempDir dir;
    const auto write = [](const std::string& path, const char* text) {
        File f(path, File::modeCreate | File::modeWrite);
        f.Write(text, std::strlen(text));
    };
    write(dir / "new.tmp", "new");
    File::RenameNoReplace(dir / "new.tmp", dir / "made.dat");
    EXPECT_EQ(File::ReadAll(dir / "made.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.tmp"));

    write(dir / "new.tmp", "newer");
    try {
        File::RenameNoReplace(dir / "new.tmp", dir / "made.dat");
        ADD_FAILURE() << "renamed over a file";
    } catch (const FileException& e) {
        // The raw errno tells a taken name from a refused permission; the create-new test shows
        // that a taken name can have the cause accessDenied, as EACCES does.
        EXPECT_EQ(e.m_lOsError, EEXIST);
        // The error names the destination, which is the name in the way, not the source.
        EXPECT_EQ(e.m_strFileName, dir / "made.dat");
    }
    EXPECT_EQ(File::ReadAll(dir / "made.dat"), "new");
    EXPECT_EQ(File::ReadAll(dir / "new.tmp"), "newer");

    FileFaults faults;
    // The fault is matched against the destination, since the source here is new.tmp.
    faults.Fail(FileOp::rename, 1, EIO, "other.dat");
    EXPECT_THROW(File::RenameNoReplace(dir / "new.tmp", dir / "other.dat"), FileException);
    EXPECT_FALSE(std::filesystem::exists(dir / "other.dat"));
    EXPECT_EQ(File::ReadAll(dir / "new.tmp"), "newer");
}

TEST(File, CopyFromCopiesToTheEndOfTheSource) {
    TempDir dir;
    const std::string from = dir / "from.dat";
    // More than four full blocks of 65536 (262144 bytes), so the copy takes several calls and ends
    // on a partial block.
    std::string bytes(300000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The pattern repeats every 26 bytes, which does not divide 65536, so a block that is
        // repeated or swapped changes the content.
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    WriteFileAtomically(from, bytes);
    File source(from, File::modeRead);
    File target(dir / "to.dat", File::modeCreateNew | File::modeWrite);
    size_t copied = 0;
    // The limit is an upper bound for one call; 0 means the source is at its end and stops the
    // loop.
    while (const size_t n = target.CopyFrom(source, 65536)) {
        EXPECT_LE(n, 65536u);
        copied += n;
    }
    // Closed explicitly before reading back, so that an error on closing would throw here instead
    // of being met in a destructor.
    target.Close();
    EXPECT_EQ(copied, bytes.size());
    EXPECT_EQ(File::ReadAll(dir / "to.dat"), bytes);
    File readOnly(from, File::modeRead);
    // The source is already at its end, so the refusal must come from the target's mode even with
    // nothing left to copy.
    EXPECT_THROW(readOnly.CopyFrom(source, 10), FileException);
}

// New content written in steps: the old file stays as it was until Commit,
// and nothing is left behind when the replacement is dropped or fails.
TEST(AtomicFile, ReplacementInStepsCommitsOrLeavesTheOldFile) {
    TempDir dir;
    const std::string p = dir / "data.dat";
    WriteFileAtomically(p, "old content");
    const auto entries = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
            (void)e;
            ++n;
        }
        return n;
    };
    {
        // Never committed: leaving the scope must remove the temporary file and leave the target
        // alone.
        AtomicReplacement dropped(p);
        dropped.Out().Write("half", 4);
        // The temporary file has to share the target's folder, because a rename works only within
        // one file system.
        EXPECT_EQ(PathParent(dropped.TemporaryPath()), dir.path);
        EXPECT_EQ(File::ReadAll(p), "old content");
    }
    EXPECT_EQ(File::ReadAll(p), "old content");
    EXPECT_EQ(entries(), 1);

    {
        AtomicReplacement failing(p);
        failing.Out().Write("new", 3);
        // The temporary file is gone by the time of the rename: Commit fails.
        std::filesystem::remove(failing.TemporaryPath());
        EXPECT_THROW(failing.Commit(), FileException);
    }
    EXPECT_EQ(File::ReadAll(p), "old content");
    EXPECT_EQ(entries(), 1);

    AtomicReplacement replacement(p);
    replacement.Out().Write("new ", 4);
    replacement.Out().Write("content", 7);
    EXPECT_EQ(File::ReadAll(p), "old content");
    replacement.Commit();
    EXPECT_EQ(File::ReadAll(p), "new content");
    // Commit renames the temporary file onto the target, so no second entry remains.
    EXPECT_EQ(entries(), 1);
}

TEST(Paths, JoinSplitAndContainment) {
    EXPECT_EQ(PathJoin("/a/b", "c.dat"), "/a/b/c.dat");
    // Separators on both sides of the joint collapse into one.
    EXPECT_EQ(PathJoin("/a/b/", "/c.dat"), "/a/b/c.dat");
    EXPECT_EQ(PathParent("/a/b/c.dat"), "/a/b");
    EXPECT_EQ(PathParent("c.dat"), "");
    EXPECT_EQ(PathFileName("/a/b/c.dat"), "c.dat");
    EXPECT_TRUE(IsPathWithin("/a/b", "/a/b/c/d"));
    // The ".." climbs out again: the path names /a/x, so comparing the leading text alone would be
    // wrong.
    EXPECT_FALSE(IsPathWithin("/a/b", "/a/b/../x"));
    // A prefix counts only when it ends at a separator; "bc" merely begins with "b".
    EXPECT_FALSE(IsPathWithin("/a/b", "/a/bc"));
    EXPECT_TRUE(IsSafeFileName("Anna Smith"));
    // A backslash and a newline are legal in Linux file names but are refused here along with
    // separators and the dot names.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a\nb"}) {
        EXPECT_FALSE(IsSafeFileName(bad)) << bad;
    }
}

TEST(Paths, UserDataFolderFollowsTheBaseDirectorySpecification) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    };
    // An absolute data folder wins; otherwise .local/share under the home folder is used; with no
    // home either, the result is empty. Null stands for an unset variable and is treated like an
    // empty one, and a trailing slash on the home folder is not doubled.
    const Case cases[] = {
        {"/data/share", "/home/anna", "/data/share"},
        {nullptr, "/home/anna", "/home/anna/.local/share"},
        {"", "/home/anna/", "/home/anna/.local/share"},
        {"share", "/home/anna", "/home/anna/.local/share"},  // relative: ignored
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " | " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), c.folder);
    }
}

TEST(Dates, OleDates) {
    struct Case {
        DateTime dt;
        double ole;
    };
    // Whole days count from 1899-12-30, and the fraction is the time of day, counted forward even
    // for negative values: -1.25 is day -1 plus a quarter day, 06:00 on the 29th, not 18:00 on the
    // 28th.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},
        {{2000, 1, 1, 12, 0, 0}, 36526.5},
        {{1899, 12, 29, 6, 0, 0}, -1.25},
        {{1900, 1, 1, 18, 0, 0}, 2.75},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ToOleDate(c.dt), c.ole);
        DateTime back;
        ASSERT_TRUE(FromOleDate(c.ole, back));
        EXPECT_EQ(back, c.dt);
    }
    // First minus second: 60 seconds to midnight and 5 after it. The 596524 hours of the next
    // check make 2147486400 seconds, just beyond the 32-bit maximum of 2147483647.
    EXPECT_EQ(DiffSeconds({2000, 1, 1, 0, 0, 5}, {1999, 12, 31, 23, 59, 0}), 65);
    // Fields far out of range give the exact difference, without overflow.
    EXPECT_EQ(DiffSeconds({2024, 1, 1, 596524, 0, 0}, {2024, 1, 1, 0, 0, 0}), int64_t{2147486400});
    // 2001 has no 29 February; 2000 has one, being divisible by 400.
    EXPECT_FALSE(IsValidDateTime({2001, 2, 29, 0, 0, 0}));
    EXPECT_TRUE(IsValidDateTime({2000, 2, 29, 0, 0, 0}));
    // A day is valid when the day count gives it back, in every month of
    // the leap-year cases.
    for (const int year : {100, 1900, 2000, 2023, 2024, 2100, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            // Days 0 and 32 lie outside every month, so both edges are covered as well as the
            // varying month lengths.
            for (int day = 0; day <= 32; ++day) {
                const DateTime dt{year, month, day, 0, 0, 0};
                DateTime back;
                // A date that does not exist must fail to come back as itself. The years include
                // 1900 and 2100, which are divisible by 100 but not by 400 and so have no leap
                // day.
                const bool roundTrip = FromOleDate(ToOleDate(dt), back) && back == dt;
                EXPECT_EQ(IsValidDateTime(dt), roundTrip) << year << "-" << month << "-" << day;
            }
        }
    }
    ManualClock clock;
    // Converted from local time here and back to it by LocalNow, so the result does not hang on
    // the machine's time zone. The 61000 ms added make one minute and one second.
    clock.SetWallTime(FromLocalDateTime({2026, 12, 14, 9, 30, 0}));
    clock.Advance(61000);
    EXPECT_EQ(LocalNow(clock), (DateTime{2026, 12, 14, 9, 31, 1}));
}

}  // namespace
}  // namespace platform

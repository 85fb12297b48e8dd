/*
 * Supplies the shared groundwork for settings files: checking headers and sizes, reading and
 * writing the index block, turning failures into texts, and handling paths and folders. A check
 * returns a status code, which GetStatusText puts into words; a platform::FileException is caught
 * near the call, shown through Show and turned into a status or 0. Checks on an open file leave
 * what they read in m_FileHead and m_IndexBlock. CheckFileHead should run before CheckFileSize on
 * a file that may be empty, since it writes the missing header that the size check counts on.
 */
#include "lib/settings/CFileHelper.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "lib/settings/ByteFields.h"
#include "platform/core/Paths.h"
#include "platform/core/RuntimeRandom.h"
#include "platform/core/Text.h"

namespace {

constexpr char kSep = '/';

// Follows symbolic links and accepts folders too. A path that cannot be reached, say for lack of
// permission, counts as missing.
bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one level, so the parent must exist. An existing entry of that name is a failure, and the
// process's umask can narrow the 0755 mode.
bool MakeOneFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0;
}

bool EndsWith(const std::string& s, char c) {
    return !s.empty() && s.back() == c;
}

// Lets callers pass "rsb" or ".rsb" alike. An empty extension stays empty instead of becoming a
// lone dot, which lets ReplaceExtension remove an extension.
std::string WithDot(const std::string& extension) {
    if (extension.empty() || extension.front() == '.') {
        return extension;
    }
    return "." + extension;
}

}  // namespace

// Without a host nothing is shown and the answer is IDOK, as if the user had confirmed, so the
// checks also run where there is no window to show.
int CFileHelper::Show(const std::string& text, unsigned type) {
    if (m_host == nullptr) {
        return platform::IDOK;
    }
    return m_host->MessageBox(text, kCaption, type);
}

// Reads the four header integers into m_FileHead and compares them with the expected values.
// Because an empty file gets its header written here, the file must be open for writing if it can
// be empty. On a mismatch m_FileHead keeps the values found, so the caller can still look at them.
// The platform field is compared only when checkPlatform is exactly 1.
int CFileHelper::CheckFileHead(platform::File& file, int major, int minor, int platformId,
                               int reserved, int checkPlatform) {
    // Cleared first, so that after a failed read no values of a previously checked file remain.
    m_FileHead = FileHead{};
    if (!file.IsOpen()) {
        return kStatusNotOpen;
    }
    try {
        if (file.GetLength() == 0) {
            // An empty file is a valid file without records: give it its header.
            uint8_t head[FileHead::kSize];
            le::PutI32(head + 0, major);
            le::PutI32(head + 4, minor);
            le::PutI32(head + 8, platformId);
            le::PutI32(head + 12, reserved);
            file.Seek(0, platform::File::begin);
            file.Write(head, sizeof head);
            // Flushed inside the try block, so a write error that surfaces here is reported
            // instead of being taken for success.
            file.Flush();
            m_FileHead = FileHead{major, minor, platformId, reserved};
            return kStatusOk;
        }
        uint8_t head[FileHead::kSize];
        file.Seek(0, platform::File::begin);
        // A file with some bytes but less than a whole header is a read error; the empty file was
        // dealt with above.
        if (file.Read(head, sizeof head) < sizeof head) {
            return kStatusReadError;
        }
        m_FileHead.Major = le::GetI32(head + 0);
        m_FileHead.Minor = le::GetI32(head + 4);
        m_FileHead.PlatformId = le::GetI32(head + 8);
        m_FileHead.Reserved = le::GetI32(head + 12);
        // A later field's failure replaces an earlier one's: the code names
        // the last field that differs.
        int result = kStatusOk;
        if (m_FileHead.Major != major) {
            result = kStatusHeadMajor;
        }
        if (m_FileHead.Minor != minor) {
            result = kStatusHeadMinor;
        }
        if (checkPlatform == 1 && m_FileHead.PlatformId != platformId) {
            result = kStatusHeadPlatform;
        }
        if (m_FileHead.Reserved != reserved) {
            result = kStatusHeadReserved;
        }
        return result;
    } catch (const platform::FileException& e) {
        ShowExceptionReport(e);
        return kStatusUndefined;
    }
}

// Checks that what follows the header and head block is a whole number of records, from none up to
// maxRecords. With a 292-byte head block, 1580-byte records and a maximum of 10, a file of 16108
// bytes leaves 15800, exactly ten records, and passes; one byte more exceeds the limit. A file
// that has just its header passes if headBlockSize is 0.
int CFileHelper::CheckFileSize(platform::File& file, int headBlockSize, int recordSize,
                               int maxRecords) {
    if (!file.IsOpen()) {
        return kStatusNotOpen;
    }
    int64_t length = 0;
    try {
        length = file.GetLength();
    } catch (const platform::FileException& e) {
        ShowExceptionReport(e);
        return kStatusUndefined;
    }
    if (length == 0) {
        return kStatusFileEmpty;
    }
    const int64_t rest = length - FileHead::kSize - headBlockSize;
    // A maxRecords of 0 or less counts as 1. The cast comes before the multiplication, so the
    // product is formed in 64 bits and a large record count cannot overflow int.
    const int64_t limit = static_cast<int64_t>(maxRecords > 0 ? maxRecords : 1) * recordSize;
    // A file shorter than header and head block counts as far too long.
    if (rest < 0 || rest > limit || rest < recordSize) {
        // A positive record size gets here with rest 0 when the file has no records yet, which is
        // valid. A part of a first record, say 700 of 1580 bytes, is not.
        return rest == 0 ? kStatusOk : kStatusUnexpectedSize;
    }
    // The test for a positive size comes first and keeps a zero recordSize from being used as
    // divisor. Of 1580-byte records, 3160 bytes pass, while 2000 leave 420 over and fail.
    return recordSize > 0 && rest % recordSize == 0 ? kStatusOk : kStatusUnexpectedSize;
}

// Reads the index and identifier stored headBlockOffset bytes after the file header. m_IndexBlock
// changes only on success, so after an error it still holds the pair from an earlier read.
int CFileHelper::ReadIndexBlock(platform::File& file, int headBlockOffset, int maxIndex,
                                int minIndex) {
    try {
        // Bytes missing at the end of a file that holds its header only read
        // as zero: index 0, identifier 0.
        uint8_t block[IndexBlock::kSize] = {};
        file.Seek(FileHead::kSize + headBlockOffset, platform::File::begin);
        file.Read(block, sizeof block);
        const int32_t index = le::GetI32(block);
        const int32_t id = le::GetI32(block + 4);
        // Compared as unsigned, so a negative index becomes a huge number and fails the upper
        // limit: with maxIndex 99, a stored -1 turns into 4294967295. One test thus covers both
        // damaged and oversized values.
        if (static_cast<uint32_t>(index) > static_cast<uint32_t>(maxIndex) ||
            static_cast<uint32_t>(index) < static_cast<uint32_t>(minIndex)) {
            return kStatusIndexOutOfRange;
        }
        m_IndexBlock = IndexBlock{index, id};
        return kStatusOk;
    } catch (const platform::FileException& e) {
        ShowExceptionReport(e);
        return kStatusUndefined;
    }
}

// Convenience form with a lower limit of 0. On failure index and id keep the caller's values, so
// the status must be looked at before they are used.
int CFileHelper::ReadIndexBlock(platform::File& file, int headBlockOffset, int maxIndex, int& index,
                                int& id) {
    const int result = ReadIndexBlock(file, headBlockOffset, maxIndex, 0);
    if (result == kStatusOk) {
        index = m_IndexBlock.CurrentIndex;
        id = m_IndexBlock.CurrentId;
    }
    return result;
}

// Writes the pair to the place ReadIndexBlock reads it from. The index is not range-checked here,
// and m_IndexBlock is not updated, so a caller that relies on that copy has to read the block
// again.
int CFileHelper::WriteIndexBlock(platform::File& file, int headBlockOffset, int index, int id) {
    try {
        uint8_t block[IndexBlock::kSize];
        le::PutI32(block, index);
        le::PutI32(block + 4, id);
        file.Seek(FileHead::kSize + headBlockOffset, platform::File::begin);
        file.Write(block, sizeof block);
        file.Flush();
        return kStatusOk;
    } catch (const platform::FileException& e) {
        ShowExceptionReport(e);
        return kStatusIndexBlockNotWritten;
    }
}

// Maps a status code to its text. The cases are plain numbers, so they must stay in step with the
// kStatus constants and with the numbers GetStatusFromCause returns, which fill the range from 100
// to 112. Codes without a case go on to GetBlockErrorText, so some text comes back for every
// number.
std::string CFileHelper::GetStatusText(int code) {
    switch (code) {
        case 0:
            return "Undefined Error";
        case 1:
            return "File OK";
        case 2:
            return "File Head Error [Ver MAJ]";
        case 3:
            return "File Head Error [Ver MIN]";
        case 4:
            return "File Head Error [File from Different OS]";
        case 5:
            return "File Head Error [RESERVED]";
        case 6:
            return "File Error [Reading from file]";
        case 7:
            return "Programming Error. File Not Open";
        case 8:
            return "File Error [Line not Found/Identified]";
        case 9:
            return "File Head Error [Not Found]";
        case 10:
            return "File Error [File Empty]";
        case 11:
            return "File Error [No File Name]";
        case 12:
            return "File Error [Could not Create File]";
        case 13:
            return "File Error [Could not Open File]";
        case 14:
            return "File Error [Unexpected Size]";
        case 17:
            return "File Error [Allocating Buffer]";
        case 19:
            return "File Error [Invalid Values]";
        case 20:
            return "File Error [Invalid Number of Fields]";
        case 21:
            return "File Error [Found Line is in Invalid Range]";
        case 22:
            return "File Error [Error Writing to File]";
        case 23:
            return "File Error [Import File Type Incorrect]";
        case 24:
            return "File Error [Line Type Invalid for File Type]";
        case 25:
            return "Invalid order for Block Item";
        case 26:
            return "Invalid Block Item";
        case 27:
            return "Invalid Processing Action";
        case 28:
            return "Cannot interpret this type of data";
        case 29:
            return "Too many BLOCK items found";
        case 30:
            return "File contents changed during processing.";
        case 31:
            return "Unknown File Type.";
        case 32:
            return "Programming Error.\r\nPlease report this to Dravik.";
        case 33:
            return "Error in an Index Item";
        case 34:
            return "File Error [Line Type Invalid for Recording Type]";
        case 35:
            return "Unknown/Invalid Identifier";
        case 36:
            return "Action cancelled by user.";
        case 38:
            return "Wrong Filetype for specified action.";
        case 39:
            return "User should delete the file specifie manually.";
        case 40:
            return "File contains no data, but is valid [FILEHEAD].";
        case 41:
            return "File Error [Last Line Incomplete]";
        case 42:
            return "File Error [Not a Regular File]";
        case 43:
            return "File Error [File Too Large]";
        case 90:
            return "File Error [Requested Index Not Found]";
        case 91:
            return "File Error [ID Different]";
        case 92:
            return "Referenced Item is Disabled";
        case 100:
            return "File Error [Path Error]";
        case 101:
            return "File Error [Too Many files open]";
        case 102:
            return "File Error [Access Denied]";
        case 103:
            return "File Error [File Handle {App Err}]";
        case 104:
            return "File Error [Cannot delete Current Directory]";
        case 105:
            return "File Error [Directory is Full]";
        case 106:
            return "File Error [Seek Failed]";
        case 107:
            return "File Error [Hardware Error]";
        case 108:
            return "File Error [Sharing Violation]";
        case 109:
            return "File Error [Locked File {App Err}]";
        case 110:
            return "File Error [Disk is Full]";
        case 112:
            return "File Error [Reached EOF {App Err}]";
        case 200:
            return "Successfully converted file";
        case 201:
            return "Failed to convert file";
        default:
            return GetBlockErrorText(code);
    }
}

// Last stop for codes GetStatusText has no case for. The number goes into the text: 1002 gives
// "Error Reading User file [Block=1002]", while 1004 lies outside both ranges and gives "Unknown
// Error Type [1004]".
std::string CFileHelper::GetBlockErrorText(int code) {
    if (code >= 1000 && code <= 1003) {
        return platform::Format("Error Reading User file [Block=%d]", code);
    }
    if (code >= 2000 && code <= 2002) {
        return platform::Format("Error Reading Settings file [Block=%d]", code);
    }
    return platform::Format("Unknown Error Type [%d]", code);
}

// Turns an exception's cause into a status number for GetStatusText. A new cause needs a case here
// and a text there; until then it falls to 0, the undefined error.
int CFileHelper::GetStatusFromCause(int cause) {
    switch (cause) {
        case platform::FileException::none:
            return 1;
        case platform::FileException::genericException:
            return 0;
        case platform::FileException::fileNotFound:
            return 15;
        case platform::FileException::badPath:
            return 100;
        case platform::FileException::tooManyOpenFiles:
            return 101;
        case platform::FileException::accessDenied:
            return 102;
        case platform::FileException::invalidFile:
            return 103;
        case platform::FileException::removeCurrentDir:
            return 104;
        case platform::FileException::directoryFull:
            return 105;
        case platform::FileException::badSeek:
            return 106;
        case platform::FileException::hardIO:
            return 107;
        case platform::FileException::sharingViolation:
            return 108;
        case platform::FileException::lockViolation:
            return 109;
        case platform::FileException::diskFull:
            return 110;
        case platform::FileException::endOfFile:
            return 112;
        default:
            return 0;
    }
}

// Builds one message from three parts: a title naming the file, a line for the kind of check that
// failed, and the text of the status. Kind 5 with status 14 gives "File size invalid [14]"
// followed by "File Error [Unexpected Size]". The result is 0 in every case, so a caller can
// return it directly as its own failure.
int CFileHelper::ShowFileError(const std::string& path, int fileType, int kind, int status) {
    const char* title = nullptr;
    switch (fileType) {
        case kFileTypeUser:
            // Each title is a format string with exactly one %s, filled with the path after the
            // switch; a new one must keep to that.
            title = "User File Error\r\n'%s'\r\n";
            break;
        case kFileTypeSettings:
            title = "Set File Error\r\n'%s'\r\n";
            break;
        case kFileTypeParameters:
            title = "Parameters File Error\r\n'%s'\r\n";
            break;
        case kFileTypeTreatment:
            title = "Treatment File Error\r\n'%s'\r\n";
            break;
        case kFileTypeResponse:
            title = "Response File Error\r\n'%s'\r\n";
            break;
        case kFileTypeUserList:
            title = "PelnoUser.lst Error\r\n'%s'\r\n";
            break;
        default:
            title = "Error in Unknown File Type\r\n'%s'\r\n";
            break;
    }
    std::string text = platform::Format(title, path.c_str());
    switch (kind) {
        // Kind 0 adds no line of its own, so the status text follows the title directly.
        case 0:
            break;
        case 4:
            text += platform::Format("File Head invalid [%d]", status) + "\r\n";
            break;
        case 5:
            text += platform::Format("File size invalid [%d]", status) + "\r\n";
            break;
        default:
            text += platform::Format("Unknown Error type [%d] [%d]", kind, status) + "\r\n";
            break;
    }
    text += GetStatusText(status);
    Show(text, platform::MB_OK);
    return 0;
}

void CFileHelper::ReportFileException(const platform::FileException& e, const std::string& path) {
    // Paths have no drive letters here; without a drive to look for, the
    // standard report says what happened.
    const std::string drive = GetDriveFromPath(path);
    if (e.m_cause == platform::FileException::hardIO && !drive.empty() &&
        FileExists(drive, 0) == 0) {
        Show(platform::Format("Cannot locate '%s'", drive.c_str()), platform::MB_OK);
        return;
    }
    ShowExceptionReport(e);
}

// Shared by the catch blocks of this class. It shows the message and returns, so the caller still
// has to hand back a failure status.
void CFileHelper::ShowExceptionReport(const platform::FileException& e) {
    Show(GetExceptionText(e), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

std::string CFileHelper::GetExceptionText(const platform::FileException& e) {
    const char* name = e.m_strFileName.empty() ? "an unnamed file" : e.m_strFileName.c_str();
    // Asked before the cause, since "not a regular file" is a separate property of the exception
    // and the text chosen by cause would hide it.
    if (e.IsNotRegularFile()) {
        return platform::Format("'%s' is not a regular file.", name);
    }
    const char* format = nullptr;
    switch (e.m_cause) {
        case platform::FileException::fileNotFound:
            format = "%s was not found.";
            break;
        case platform::FileException::badPath:
            format = "%s is not a valid path.";
            break;
        case platform::FileException::tooManyOpenFiles:
            format = "%s could not be opened: too many files are open.";
            break;
        case platform::FileException::accessDenied:
            format = "Access to %s was denied.";
            break;
        case platform::FileException::invalidFile:
            format = "%s was used through an invalid file handle.";
            break;
        case platform::FileException::removeCurrentDir:
            format = "%s could not be removed: it is the current folder.";
            break;
        case platform::FileException::directoryFull:
            format = "%s could not be created: the folder is full.";
            break;
        case platform::FileException::badSeek:
            format = "Seeking in %s failed.";
            break;
        case platform::FileException::hardIO:
            format = "A hardware error occurred while accessing %s.";
            break;
        case platform::FileException::sharingViolation:
            format = "%s is in use by another program.";
            break;
        case platform::FileException::lockViolation:
            format = "%s could not be accessed: a part of it is locked.";
            break;
        case platform::FileException::diskFull:
            format = "The disk is full: %s was not written.";
            break;
        case platform::FileException::endOfFile:
            format = "An attempt was made to read %s past its end.";
            break;
        default:
            format = "An unexpected error occurred while accessing %s.";
            break;
    }
    return platform::Format(format, name);
}

// Gives a text for a failed write without showing it. Most causes pass through GetStatusFromCause
// and GetStatusText, so a full disk becomes 110 and then "File Error [Disk is Full]"; the
// exceptions to this are handled first.
std::string CFileHelper::GetWriteFailureText(const platform::FileException& e) {
    if (e.IsNotRegularFile()) {
        return GetExceptionText(e);
    }
    // A file that cannot be made where its folder is missing: its path is wrong.
    if (e.m_cause == platform::FileException::fileNotFound) {
        return GetStatusText(GetStatusFromCause(platform::FileException::badPath));
    }
    const int status = GetStatusFromCause(e.m_cause);
    // A generic cause would otherwise read "Undefined Error", and a cause of none "File OK", in a
    // message about a failure. Both become the general write error.
    if (status == kStatusUndefined || status == kStatusOk) {
        return GetStatusText(kStatusWriteError);
    }
    return GetStatusText(status);
}

// Shows nothing itself: on false the details are in error, and the caller decides how to report
// them.
bool CFileHelper::OpenForUpdate(platform::File& file, const std::string& path,
                                platform::FileException& error) {
    return file.Open(path, kUpdateMode, &error);
}

// Refuses an entry that is no regular file or is larger than kMaxSettingsFileBytes, and tells the
// user why. It looks at the entry without opening it, so a pipe or device cannot block the program
// here.
int CFileHelper::CheckLoadable(const std::string& path) {
    struct stat st {};
    // An empty path or one that cannot be looked up passes as OK. That result therefore does not
    // mean the file exists, and opening it can still fail.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        return kStatusOk;
    }
    // The kind comes before the size, because st_size tells nothing useful about a folder or a
    // device.
    const int status = !S_ISREG(st.st_mode)                 ? kStatusNotRegularFile
                       : st.st_size > kMaxSettingsFileBytes ? kStatusTooLarge
                                                            : kStatusOk;
    if (status != kStatusOk) {
        Show(GetUnloadableText(path, status), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return status;
}

// Returns an empty string for a status other than the two CheckLoadable refuses with.
std::string CFileHelper::GetUnloadableText(const std::string& path, int status) {
    if (status == kStatusNotRegularFile) {
        return GetExceptionText(platform::FileException::NotRegularFile(path));
    }
    if (status != kStatusTooLarge) {
        return {};
    }
    // Asks for the size again, as the caller passes just the path. If the file has gone in the
    // meantime, the message leaves the number out.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return platform::Format("'%s' is too large to be a settings file.", path.c_str());
    }
    // The type of st_size differs between systems, so the cast makes it match %lld.
    return platform::Format("'%s' is too large to be a settings file (%lld bytes).", path.c_str(),
                            static_cast<long long>(st.st_size));
}

// Makes sure a file exists, leaving it closed again. Returns 1 on success; a failure to open or
// close is shown and gives 0.
int CFileHelper::MakeFile(const std::string& path, int truncate) {
    // With truncate set, an existing file loses its contents. Otherwise modeNoTruncate keeps them,
    // and the call creates the file just where it is missing.
    const unsigned flags = truncate != 0
                               ? platform::File::modeReadWrite | platform::File::modeCreate
                               : platform::File::modeRead | platform::File::modeCreate |
                                     platform::File::modeNoTruncate;
    platform::File file;
    platform::FileException error(platform::FileException::none, path);
    if (!file.Open(path, flags, &error)) {
        ShowExceptionReport(error);
        return 0;
    }
    try {
        // Closed by hand rather than left to the destructor, so that an error on closing is caught
        // and counts as failure.
        file.Close();
    } catch (const platform::FileException& e) {
        ShowExceptionReport(e);
        return 0;
    }
    return 1;
}

// Returns 1 for a folder as well when its path has no separator at the end. alsoFolder matters for
// the other form: "/data/" gives 0 without it and 1 with it, if the folder exists.
int CFileHelper::FileExists(const std::string& path, int alsoFolder) {
    if (path.empty()) {
        return 0;
    }
    // A search for a name ending in the separator finds nothing; the folder
    // form below finds it.
    if (!EndsWith(path, kSep) && EntryExists(path)) {
        return 1;
    }
    // Joining with "." makes "/data/" into "/data/.", which can be looked up only if "/data" is a
    // folder, so a plain file does not match.
    if (alsoFolder == 1 && EntryExists(JoinPath(path, "."))) {
        return 1;
    }
    return 0;
}

// Creates a folder together with its missing parents and returns 1 if the last one was made by
// this call. A folder that already exists gives 0, so callers that accept this must test for it
// beforehand. Parents made before a failure are left in place.
int CFileHelper::CreateFolderTree(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    // The usual case, with the parent already there, needs no walk through the path.
    if (MakeOneFolder(path)) {
        return 1;
    }
    // Goes through the path from left to right, since a folder can be made only inside an existing
    // one. For "a/b/c" the prefixes are "a" and "a/b"; the full path itself follows after the
    // loop.
    for (size_t pos = path.find(kSep); pos != std::string::npos; pos = path.find(kSep, pos + 1)) {
        const std::string prefix = path.substr(0, pos);
        // The root (an empty prefix) always exists.
        if (prefix.empty() || IsFolder(prefix)) {
            continue;
        }
        // Also reached when a prefix exists but is a file, and then mkdir fails and ends the walk.
        if (!MakeOneFolder(prefix)) {
            return 0;
        }
    }
    return MakeOneFolder(path) ? 1 : 0;
}

// Opening the file proves that it exists and can be read; if not, the result is empty. The folder
// keeps its trailing separator, so a canonical path "/data/set/a.rsb" gives "/data/set/".
std::string CFileHelper::GetExistingFileFolder(const std::string& path) {
    platform::File file;
    if (!file.Open(path, platform::File::modeRead)) {
        return {};
    }
    std::string full = platform::CanonicalPath(path);
    try {
        file.Close();
    } catch (const platform::FileException&) {
        return {};
    }
    const size_t slash = full.rfind(kSep);
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

// Same proof by opening as in GetExistingFileFolder, but the name is cut from the path as given,
// so a symbolic link keeps its own name.
std::string CFileHelper::GetExistingFileName(const std::string& path) {
    platform::File file;
    if (!file.Open(path, platform::File::modeRead)) {
        return {};
    }
    try {
        file.Close();
    } catch (const platform::FileException&) {
        return {};
    }
    return GetNameFromPath(path);
}

// Accepts a path that exists, or one whose folder exists so that a file could be placed there. It
// does not test for write permission. A message appears only when warn is 1.
int CFileHelper::CheckPathValid(const std::string& path, int warn) {
    if (path.empty()) {
        return 0;
    }
    if (FileExists(path, 0) == 1) {
        return 1;
    }
    // The separator stays with the folder: "/new.rsb" yields "/", the root, where cutting before
    // it would leave an empty string and refuse the path. A bare name has no folder part and
    // passes only if it exists.
    const size_t slash = path.rfind(kSep);
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (!folder.empty() && IsFolder(folder)) {
        return 1;
    }
    // Without drive letters the file system's root always exists, so what is
    // wrong is the folder.
    const std::string drive = GetDriveFromPath(path);
    if (drive.empty() || IsFolder(drive + kSep)) {
        if (warn == 1) {
            Show(platform::Format("Directory\r\n'%s'\r\nInvalid.", folder.c_str()),
                 platform::MB_OK);
        }
        return 0;
    }
    if (warn == 1) {
        Show(platform::Format("Drive '%s' Invlaid.", drive.c_str()), platform::MB_OK);
    }
    return 0;
}

// Puts one separator between the parts, dropping at most one from each side: "a/" and "/b" give
// "a/b". An empty folder leads to "/b", a path from the root.
std::string CFileHelper::JoinPath(const std::string& folder, const std::string& name) {
    std::string left = folder;
    if (EndsWith(left, kSep)) {
        left.pop_back();
    }
    std::string right = name;
    if (!right.empty() && right.front() == kSep) {
        right.erase(0, 1);
    }
    return left + kSep + right;
}

// Works on the text alone and does not ask the file system. "/data/a.rsb" gives "/data/" when
// keepBackslash is 1 and "/data" otherwise. A path ending in a separator counts as a folder
// already and comes back whole, whatever keepBackslash says.
std::string CFileHelper::GetFolderFromPath(const std::string& path, int keepBackslash) {
    if (path.empty()) {
        return {};
    }
    if (EndsWith(path, kSep)) {
        return path;
    }
    const size_t slash = path.rfind(kSep);
    // A file directly under the root, such as "/a.rsb", gives an empty string just like a bare
    // name, so callers cannot tell the two apart by the result.
    if (slash == std::string::npos || slash == 0) {
        return {};
    }
    return path.substr(0, keepBackslash == 1 ? slash + 1 : slash);
}

// A path that ends in a separator has an empty name.
std::string CFileHelper::GetNameFromPath(const std::string& path) {
    const size_t slash = path.rfind(kSep);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The empty result is what steers its callers: ReportFileException goes on to the standard report,
// and CheckPathValid blames the folder rather than a drive.
std::string CFileHelper::GetDriveFromPath(const std::string&) {
    return {};
}

// Adds the extension unless the path already ends in it, ignoring case: with "rsb", "A.RSB" stays
// as it is, and both "A" and "A." become "A.rsb". A different extension is kept, so "A.txt"
// becomes "A.txt.rsb".
std::string CFileHelper::EnsureExtension(const std::string& path, const std::string& extension) {
    if (path.empty() || extension.empty()) {
        return path;
    }
    const std::string dotted = WithDot(extension);
    // The length test has to come first: for a path shorter than the dotted extension the
    // subtraction would wrap around and substr would throw.
    if (path.size() >= extension.size() && path.size() >= dotted.size() &&
        platform::EqualsNoCase(std::string_view(path).substr(path.size() - dotted.size()),
                               dotted)) {
        return path;
    }
    // Exactly one '.' between the name and the extension.
    return EndsWith(path, '.') ? path + dotted.substr(1) : path + dotted;
}

// Has three outcomes to tell apart: "a.rsb" with "rsb" and "txt" gives "a.txt"; a path without the
// old extension comes back unchanged; and "a.rsb.bak", where it stands before the end, gives an
// empty string. Unlike EnsureExtension this is case-sensitive, so "a.RSB" counts as not having it.
// An empty new extension removes the old one.
std::string CFileHelper::ReplaceExtension(const std::string& path, const std::string& oldExtension,
                                          const std::string& newExtension) {
    if (path.empty() || oldExtension.empty()) {
        return {};
    }
    const std::string oldDotted = WithDot(oldExtension);
    const std::string newDotted = WithDot(newExtension);
    // Searches from the right, so in "a.rsb.rsb" the last occurrence is the one replaced.
    const size_t at = path.rfind(oldDotted);
    if (at == std::string::npos) {
        return path;
    }
    if (at + oldDotted.size() != path.size()) {
        return {};
    }
    return path.substr(0, at) + newDotted;
}

// Removes a single separator; the root "/" therefore becomes an empty string.
std::string CFileHelper::StripTrailingBackslash(const std::string& path) {
    return EndsWith(path, kSep) ? path.substr(0, path.size() - 1) : path;
}

// Each call seeds a new generator from the clock's wall time and takes one id from it. The id is
// not compared with those already in use, so a caller that needs it to be unique has to check
// that.
int32_t CFileHelper::NewRecordId(const platform::Clock& clock) {
    return platform::RuntimeRandom::SeededWithTime(clock.WallTime()).NextId();
}

// The static is built on the first call, which C++ makes safe between threads, and lives until the
// program ends, so the reference can be kept.
const platform::Clock& CFileHelper::SystemClock() {
    static const platform::SteadyClock clock;
    return clock;
}

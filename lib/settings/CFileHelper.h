#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/ui/Host.h"

// The 16 bytes at the start of every settings file.
struct FileHead {
    static constexpr int kSize = 16;
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t PlatformId = 0;
    int32_t Reserved = 0;

    bool operator==(const FileHead&) const = default;
};

// The 8 bytes after the header of the kinds that remember their last record.
struct IndexBlock {
    static constexpr int kSize = 8;
    int32_t CurrentIndex = 0;
    int32_t CurrentId = 0;
};

// File-type codes: they name a file kind in error boxes and repair calls.
inline constexpr int kFileTypeUser = 1000;
inline constexpr int kFileTypeSettings = 2000;
inline constexpr int kFileTypeParameters = 3000;
inline constexpr int kFileTypeTreatment = 4000;
inline constexpr int kFileTypeResponse = 5000;
inline constexpr int kFileTypeUserList = 6000;
inline constexpr int kFileTypeBatchResponse = 7000;
inline constexpr int kFileTypeDataFile = 8000;
inline constexpr int kFileTypeDataDump = 9000;
inline constexpr int kFileTypeRecalculated = 10000;
inline constexpr int kFileTypeClosedSystem = 11000;
inline constexpr int kFileTypeModule = 13000;
inline constexpr int kFileTypeProbeChamber = 14000;

// File status codes that callers test by name; every code has its text in
// CFileHelper::GetStatusText.
inline constexpr int kStatusUndefined = 0;
inline constexpr int kStatusOk = 1;
inline constexpr int kStatusHeadMajor = 2;
inline constexpr int kStatusHeadMinor = 3;
inline constexpr int kStatusHeadPlatform = 4;
inline constexpr int kStatusHeadReserved = 5;
inline constexpr int kStatusReadError = 6;
inline constexpr int kStatusNotOpen = 7;
inline constexpr int kStatusFileEmpty = 10;
inline constexpr int kStatusNoFileName = 11;
inline constexpr int kStatusCannotCreate = 12;
inline constexpr int kStatusCannotOpen = 13;
inline constexpr int kStatusUnexpectedSize = 14;
inline constexpr int kStatusFileMissing = 15;
inline constexpr int kStatusIndexOutOfRange = 16;
inline constexpr int kStatusNoMemory = 17;
inline constexpr int kStatusIndexBlockNotWritten = 18;
inline constexpr int kStatusInvalidValues = 19;
inline constexpr int kStatusWriteError = 22;
// A path that names a folder, FIFO, socket or device; a file far larger
// than any settings file.
inline constexpr int kStatusNotRegularFile = 42;
inline constexpr int kStatusTooLarge = 43;
inline constexpr int kStatusIndexItemError = 33;
inline constexpr int kStatusIndexNotFound = 90;
inline constexpr int kStatusIdDifferent = 91;
inline constexpr int kStatusItemDisabled = 92;

// Header, size and index-block checks of the settings files, their status
// texts and error boxes, and the file and path helpers. It owns no file:
// every check works on a file its caller opened and closes.
//
// Paths use '/' where the settings files' original paths used the
// backslash; there are no drive letters.
class CFileHelper {
public:
    // Without a host the helper shows nothing: only for the path and status
    // services.
    CFileHelper() = default;
    explicit CFileHelper(platform::Host& host) : m_host(&host) {}
    virtual ~CFileHelper() = default;

    // Header, size and index block; each returns a file status code, 0 when a
    // file exception occurred (and was reported).
    int CheckFileHead(platform::File& file, int major, int minor, int platformId, int reserved,
                      int checkPlatform);
    int CheckFileSize(platform::File& file, int headBlockSize, int recordSize, int maxRecords);
    // On 1 the index block read is kept (GetIndexBlock).
    int ReadIndexBlock(platform::File& file, int headBlockOffset, int maxIndex, int minIndex = 0);
    // The same, handing the block's values to the caller as well.
    int ReadIndexBlock(platform::File& file, int headBlockOffset, int maxIndex, int& index,
                       int& id);
    int WriteIndexBlock(platform::File& file, int headBlockOffset, int index, int id);
    static int GetPlatformId() { return 1; }

    const FileHead& GetFileHead() const { return m_FileHead; }
    const IndexBlock& GetIndexBlock() const { return m_IndexBlock; }

    // Status texts and reports.
    static std::string GetStatusText(int code);
    static std::string GetBlockErrorText(int code);
    static int GetStatusFromCause(int cause);
    // Shows the file kind's error box; returns 0.
    int ShowFileError(const std::string& path, int fileType, int kind, int status);
    // Shows what went wrong when opening path raised the exception.
    void ReportFileException(const platform::FileException& e, const std::string& path);
    // The program's standard report of a file exception, and its text.
    void ShowExceptionReport(const platform::FileException& e);
    static std::string GetExceptionText(const platform::FileException& e);
    // Why a file could not be written, as the person reads it: the status
    // text of the exception's cause ("File Error [Disk is Full]", "File
    // Error [Access Denied]", "File Error [Hardware Error]"; a missing folder
    // is a path error), the report of a path that names no regular file, and
    // the text of status 22 when the cause tells nothing more.
    static std::string GetWriteFailureText(const platform::FileException& e);

    // Files and folders.
    // No settings file of the program comes near this size (the largest
    // hold a few hundred KiB): a larger one is a runaway or sparse file,
    // refused before anything of it is read.
    static constexpr int64_t kMaxSettingsFileBytes = 16LL << 20;
    // Whether a loader may go on to open path: kStatusOk when nothing is
    // there (the loader's own case of a missing file) or a regular file of
    // at most kMaxSettingsFileBytes; else kStatusNotRegularFile or
    // kStatusTooLarge, with one message naming the file and the cause
    // (shown when the helper has a host). Opening itself stays the final
    // guard: File::Open refuses whatever is no regular file by then.
    int CheckLoadable(const std::string& path);
    // What CheckLoadable says of path for kStatusNotRegularFile or
    // kStatusTooLarge, naming the file ("'...' is not a regular file.");
    // empty for any other status.
    static std::string GetUnloadableText(const std::string& path, int status);
    int MakeFile(const std::string& path, int truncate);
    // Reading and writing, made when missing and never truncated.
    static constexpr unsigned kUpdateMode =
        platform::File::modeReadWrite | platform::File::modeCreate | platform::File::modeNoTruncate;
    // Opens 'path' in kUpdateMode; false with 'error' filled when that fails.
    static bool OpenForUpdate(platform::File& file, const std::string& path,
                              platform::FileException& error);
    static int FileExists(const std::string& path, int alsoFolder);
    static int CreateFolderTree(const std::string& path);
    static std::string GetExistingFileFolder(const std::string& path);
    static std::string GetExistingFileName(const std::string& path);
    int CheckPathValid(const std::string& path, int warn);

    // Paths (text in, text out).
    static std::string JoinPath(const std::string& folder, const std::string& name);
    static std::string GetFolderFromPath(const std::string& path, int keepBackslash);
    static std::string GetNameFromPath(const std::string& path);
    static std::string GetDriveFromPath(const std::string& path);
    static std::string EnsureExtension(const std::string& path, const std::string& extension);
    static std::string ReplaceExtension(const std::string& path, const std::string& oldExtension,
                                        const std::string& newExtension);
    static std::string StripTrailingBackslash(const std::string& path);

    // A new record identifier, 1..32767: the runtime's generator seeded with
    // the calendar time in seconds, drawn again while 0.
    static int32_t NewRecordId(const platform::Clock& clock);
    // The program's clock, for objects that are not given one.
    static const platform::Clock& SystemClock();

    // Caption of the boxes the settings files show.
    static constexpr const char* kCaption = "Orvane";

protected:
    int Show(const std::string& text, unsigned type);

    platform::Host* m_host = nullptr;
    FileHead m_FileHead;
    IndexBlock m_IndexBlock;
};

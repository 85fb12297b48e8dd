#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/settings/CFileHelper.h"
#include "lib/settings/INameList.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/ui/Host.h"

// ToBytes and FromBytes of a fixed-size record (kSize) from its Read and
// Write.
template <class Record>
struct RecordBytes {
    std::string ToBytes() const {
        std::string bytes(Record::kSize, '\0');
        static_cast<const Record&>(*this).Write(reinterpret_cast<uint8_t*>(bytes.data()));
        return bytes;
    }
    static Record FromBytes(const uint8_t* in) {
        Record record;
        record.Read(in);
        return record;
    }
    bool operator==(const RecordBytes&) const = default;
};

// The shared engine of the settings files that hold up to ten fixed-size
// records after the header and the index block (parameters, responses,
// treatments, module definitions), and the pieces the batch-response file
// shares with them. Every rewrite assembles the whole new content in memory
// first and replaces the file through a temporary file, so that a failure
// never leaves a half-written file behind.
class CIndexedFile {
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kIndexBlockOffset = 16;
    static constexpr size_t kIndexBlockSize = 8;
    static constexpr size_t kRecordsOffset = kHeaderSize + kIndexBlockSize;
    static constexpr int kMaxRecords = 10;
    static constexpr int32_t kFreeIndex = 100;
    static constexpr size_t kRecordIndexOffset = 0;
    static constexpr size_t kRecordIdOffset = 4;
    static constexpr int32_t kPlatformId = 1;

    struct Entry {
        int32_t index = kFreeIndex;
        std::string name;
    };
    using IndexTable = std::array<Entry, kMaxRecords>;

    // Index table.
    static bool IsValidIndex(int32_t index) { return static_cast<uint32_t>(index) < kMaxRecords; }
    static void ClearTable(IndexTable& table);
    static void SetEntry(IndexTable& table, int32_t index, const std::string& name);
    static void FreeEntry(IndexTable& table, int32_t index);
    static bool IsUsed(const IndexTable& table, int slot);
    // First free slot, or -1.
    static int FirstFree(const IndexTable& table);
    // From 'from' up to 9, then from 'from' down to 0; -1 when none is used.
    static int NearestUsedUpThenDown(const IndexTable& table, int from);
    // Below 'from' (nearest first), then above it (nearest first); -1 when none.
    static int NearestUsedDownThenUp(const IndexTable& table, int from);
    // Puts a slot found above into 'into': 1, or 0 (nothing changed) for -1.
    static int TakeSlot(int slot, int32_t& into) {
        if (slot < 0) {
            return 0;
        }
        into = slot;
        return 1;
    }
    // Names of the used entries in slot order with the slot as item data; selects
    // the item of 'select'. 1 when it was found, else 0 and nothing selected.
    static int FillNameList(const IndexTable& table, INameList& list, int32_t select);

    // 1 for the codes of a record that was not found or has another id.
    static int IsIndexError(int code) {
        return code == kStatusIndexNotFound || code == kStatusIdDifferent ? 1 : 0;
    }
    // The text of a file kind's index error from its three strings in a row:
    // not found, another id, and any other code (formatted with it).
    static std::string IndexErrorText(int code, uint32_t firstStringId);

    // A new record identifier, 1..32767: the runtime generator seeded with the
    // calendar time in seconds.
    static int32_t NewRecordId(const platform::Clock& clock);

    // The 16-byte header and the 8-byte index block as bytes.
    static std::string MakeHeader(int32_t major, int32_t minor);
    static std::string MakeIndexBlock(int32_t index, int32_t id);

    // The whole records of an in-memory copy from 'offset' on, and the size of
    // a piece of a record left at its end.
    struct Records {
        std::vector<std::string_view> whole;
        size_t pieceBytes = 0;
    };
    static Records SplitRecords(std::string_view copy, size_t offset, size_t recordSize);
    static int32_t RecordIndex(std::string_view record);
    static int32_t RecordId(std::string_view record);

    // The new content of a file: its header, the given index block, and the
    // records of the copy with 'current' merged in by index: it replaces the
    // record of its index (further ones with that index are dropped), goes
    // before the first record with a greater index (unsigned), or at the end.
    // 1, 6 when a piece of a record is left, 19 when refuseInvalid is set and
    // a record's index is not 0-9. 'written' counts the records of the result.
    static int BuildMerged(std::string_view copy, size_t recordSize, std::string_view current,
                           int32_t currentIndex, int32_t blockIndex, int32_t blockId,
                           bool refuseInvalid, std::string& out, int* written = nullptr);
    // The copy without the records whose index is 'index' (header and index
    // block unchanged). 1, 6 or 19 as above; 'removed' counts what was left out.
    static int BuildWithout(std::string_view copy, size_t recordSize, int32_t index,
                            bool refuseInvalid, std::string& out, int* removed = nullptr);

    // What ScanRecords found in a copy.
    template <class Record>
    struct Scan {
        int count = 0;              // records entered into the index table
        bool invalidIndex = false;  // stopped at a record whose index is not 0-9
        bool found = false;
        Record wanted{};  // the last record with the wanted index
        size_t pieceBytes = 0;

        // The loaders' verdict, in the order they check: 'invalidIndexStatus',
        // kStatusReadError for a piece of a record (when it counts),
        // kStatusIndexNotFound, kStatusIdDifferent, else kStatusOk.
        int Status(int invalidIndexStatus, bool idMatches, bool pieceCounts = true) const {
            if (invalidIndex) {
                return invalidIndexStatus;
            }
            if (pieceCounts && pieceBytes != 0) {
                return kStatusReadError;
            }
            if (!found) {
                return kStatusIndexNotFound;
            }
            return idMatches ? kStatusOk : kStatusIdDifferent;
        }
    };
    // Enters the whole records of a copy (read by Record::FromBytes) into the
    // index table in file order and keeps the one whose index is 'wanted'.
    // Stops at the first record with an index outside 0-9, the entries before
    // it made, and after 'limit' records when limit > 0.
    template <class Record, class Name>
    static Scan<Record> ScanRecords(std::string_view copy, int32_t wanted, IndexTable& table,
                                    int32_t Record::*indexField, Name Record::*nameField,
                                    int limit = 0) {
        Scan<Record> scan;
        const Records records = SplitRecords(copy, kRecordsOffset, Record::kSize);
        scan.pieceBytes = records.pieceBytes;
        for (std::string_view bytes : records.whole) {
            if (limit > 0 && scan.count >= limit) {
                break;
            }
            Record record = Record::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()));
            const int32_t index = record.*indexField;
            if (!IsValidIndex(index)) {
                scan.invalidIndex = true;
                return scan;
            }
            SetEntry(table, index, (record.*nameField).Get());
            ++scan.count;
            if (index == wanted) {
                scan.found = true;
                scan.wanted = std::move(record);
            }
        }
        return scan;
    }
    // Id 0 asks for the record whatever its id.
    static bool IdMatches(int32_t wantedId, int32_t recordId) {
        return wantedId == 0 || wantedId == recordId;
    }

    // Files.
    // The whole file; false with 'error' filled when it cannot be opened or read.
    static bool ReadWhole(const std::string& path, std::string& out,
                          platform::FileException& error);
    // Replaces the file with 'content' through a temporary file in its folder;
    // false with 'error' filled when that fails, the old file then untouched.
    static bool ReplaceContent(const std::string& path, std::string_view content,
                               platform::FileException& error);
    static bool FileExists(const std::string& path);
    // The whole of an open file from its start, then closes it; false when the
    // read comes short. A FileException reaches the caller.
    static bool ReadAndClose(platform::File& file, std::string& copy);
    // The status a failed write reports: that of the exception's cause, never
    // success.
    static int FailureStatus(const platform::FileException& error);

    // Loading.
    // Opens the file for reading and checks header (checkPlatform as for
    // CheckFileHead; 'head' gets what was read), size and index block, whose
    // values it hands over. kStatusOk with the file open; else the failing
    // step's status, with the report shown for a file that cannot be opened
    // or a header that cannot be read (in a box of that caption). A
    // FileException from reading reaches the caller.
    static int OpenForLoad(platform::Host& host, const std::string& path, int32_t major,
                           int32_t minor, int checkPlatform, size_t recordSize, const char* caption,
                           platform::File& file, int32_t& storedIndex, int32_t& storedId,
                           FileHead* head = nullptr);

    // Saving.
    // Makes a missing file, checks the header (checkPlatform as for
    // CheckFileHead; 'head' gets what was read), then writes the index block of
    // a new file or checks the size of an existing one. True when the file is
    // ready for the record; else false with 'status' set, or left as it is
    // when a file exception occurred and was reported.
    static bool PrepareSave(platform::Host& host, const std::string& path, int32_t major,
                            int32_t minor, int checkPlatform, size_t recordSize, int32_t blockIndex,
                            int32_t blockId, int& status, FileHead* head = nullptr);
    // Reads the file, merges 'record' in as BuildMerged does (invalid indexes
    // kept) and replaces the file. kStatusOk; kStatusCannotOpen when it cannot
    // be read, kStatusUnexpectedSize when it is shorter than header and index
    // block, BuildMerged's status, or kStatusUndefined with 'error' filled when
    // it could not be replaced.
    static int MergeIntoFile(const std::string& path, size_t recordSize, std::string_view record,
                             int32_t recordIndex, int32_t blockIndex, int32_t blockId,
                             platform::FileException& error);
    // Rewrites the file without the records of 'index'; false when the path is
    // empty or the file cannot be read, is too short or cannot be replaced.
    static bool RemoveFromFile(const std::string& path, size_t recordSize, int32_t index);
    // Replaces the file by one of header, index block and the one record;
    // false with 'error' filled (bad path for an empty one) on failure.
    static bool WriteSingleRecordFile(const std::string& path, int32_t major, int32_t minor,
                                      int32_t blockIndex, int32_t blockId, std::string_view record,
                                      platform::FileException& error);
    // Writes the index block in place; 1, or 0 when the path is empty or the
    // file cannot be opened or written.
    static int WriteIndexBlockInPlace(const std::string& path, int32_t index, int32_t id);
};

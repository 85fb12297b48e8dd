/*
 * Keeps a ten-slot table of record indexes and names, and reads, checks and rewrites files made of
 * a 16-byte header, an 8-byte index block and fixed-size records from byte 24 on. The byte
 * functions work purely in memory: SplitRecords cuts a copy into views, and BuildMerged and
 * BuildWithout assemble a new content from them. The file functions wrap these with reading and
 * replacing, and turn file exceptions into a status or a bool, except where the caller handles
 * them. A save first lets PrepareSave make or check the file, then MergeIntoFile reads it afresh
 * and replaces it. WriteIndexBlockInPlace is the exception that changes an existing file directly.
 */
#include "lib/settings/CIndexedFile.h"

#include <cstring>

#include "lib/settings/ByteFields.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RuntimeRandom.h"
#include "platform/core/Text.h"

// A slot is free when its index holds kFreeIndex (100), a value outside 0-9 that no valid record
// index can equal.
void CIndexedFile::ClearTable(IndexTable& table) {
    for (Entry& e : table) {
        e.index = kFreeIndex;
        e.name.clear();
    }
}

// The record index is also the slot number, so entering the same index again overwrites the
// earlier name. An index outside 0-9 is ignored without notice.
void CIndexedFile::SetEntry(IndexTable& table, int32_t index, const std::string& name) {
    if (IsValidIndex(index)) {
        table[index].index = index;
        table[index].name = name;
    }
}

void CIndexedFile::FreeEntry(IndexTable& table, int32_t index) {
    if (IsValidIndex(index)) {
        table[index].index = kFreeIndex;
        table[index].name.clear();
    }
}

// The range test must come first because it guards the array access; -1 or 10 simply counts as not
// used.
bool CIndexedFile::IsUsed(const IndexTable& table, int slot) {
    return IsValidIndex(slot) && table[slot].index != kFreeIndex;
}

int CIndexedFile::FirstFree(const IndexTable& table) {
    for (int k = 0; k < kMaxRecords; ++k) {
        if (!IsUsed(table, k)) {
            return k;
        }
    }
    return -1;
}

// The slot 'from' itself is a candidate. With slots 2 and 7 used, both 4 and 8 give 7: from 4
// upwards, from 8 on the way down. A negative start is raised to 0 and one above 9 is lowered to 9
// for the downward pass, so no slot is missed.
int CIndexedFile::NearestUsedUpThenDown(const IndexTable& table, int from) {
    for (int k = from < 0 ? 0 : from; k < kMaxRecords; ++k) {
        if (IsUsed(table, k)) {
            return k;
        }
    }
    for (int k = from >= kMaxRecords ? kMaxRecords - 1 : from; k >= 0; --k) {
        if (IsUsed(table, k)) {
            return k;
        }
    }
    return -1;
}

// Unlike the search above, 'from' itself is never returned, which suits moving away from a slot.
// With 2 and 7 used, 4 gives 2, and 2 gives 7; if only 'from' is used the result is -1. Passing 10
// starts at slot 9, and a negative value makes the second loop start at 0.
int CIndexedFile::NearestUsedDownThenUp(const IndexTable& table, int from) {
    for (int k = (from > kMaxRecords ? kMaxRecords : from) - 1; k >= 0; --k) {
        if (IsUsed(table, k)) {
            return k;
        }
    }
    for (int k = (from < 0 ? -1 : from) + 1; k < kMaxRecords; ++k) {
        if (IsUsed(table, k)) {
            return k;
        }
    }
    return -1;
}

int CIndexedFile::FillNameList(const IndexTable& table, INameList& list, int32_t select) {
    list.ResetContent();
    int selected = -1;
    for (int k = 0; k < kMaxRecords; ++k) {
        if (!IsUsed(table, k)) {
            continue;
        }
        // The position that AddString returns need not be the slot number, as free slots are
        // skipped. Selection therefore works with the position, while the item data carries the
        // slot.
        const int item = list.AddString(table[k].name);
        list.SetItemData(item, table[k].index);
        if (selected < 0 && table[k].index == select) {
            selected = item;
        }
    }
    list.SetCurSel(selected);
    return selected >= 0 ? 1 : 0;
}

std::string CIndexedFile::IndexErrorText(int code, uint32_t firstStringId) {
    switch (code) {
        case kStatusIndexNotFound:
            return res::IndexedFileString(firstStringId);
        case kStatusIdDifferent:
            return res::IndexedFileString(firstStringId + 1);
        default:
            // The third string serves as a format and has to take exactly one int, the code.
            return platform::Format(res::IndexedFileString(firstStringId + 2).c_str(), code);
    }
}

// A generator is seeded anew on each call, so the id depends on the clock alone: calls that see
// the same time get the same id.
int32_t CIndexedFile::NewRecordId(const platform::Clock& clock) {
    return platform::RuntimeRandom::SeededWithTime(clock.WallTime()).NextId();
}

// Four 32-bit values at bytes 0, 4, 8 and 12. Version 1.1 gives 1, 1, 1, 0, the third being
// kPlatformId.
std::string CIndexedFile::MakeHeader(int32_t major, int32_t minor) {
    std::string bytes(kHeaderSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    le::PutI32(p, major);
    le::PutI32(p + 4, minor);
    le::PutI32(p + 8, kPlatformId);
    le::PutI32(p + 12, 0);
    return bytes;
}

std::string CIndexedFile::MakeIndexBlock(int32_t index, int32_t id) {
    std::string bytes(kIndexBlockSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    le::PutI32(p, index);
    le::PutI32(p + 4, id);
    return bytes;
}

// The views point into 'copy', which must stay alive and unchanged while they are used. With an
// offset of 24, a copy of 274 bytes and records of 100 give two whole records and a piece of 50. A
// copy that ends at or before the offset gives no records and no piece, so a cut-off header has to
// be detected by the caller.
CIndexedFile::Records CIndexedFile::SplitRecords(std::string_view copy, size_t offset,
                                                 size_t recordSize) {
    Records r;
    // A record size of 0 would never shorten 'rest', and the loop below would not end.
    if (recordSize == 0 || copy.size() <= offset) {
        return r;
    }
    std::string_view rest = copy.substr(offset);
    while (rest.size() >= recordSize) {
        r.whole.push_back(rest.substr(0, recordSize));
        rest.remove_prefix(recordSize);
    }
    r.pieceBytes = rest.size();
    return r;
}

// No length is checked here: the view must hold at least the four index bytes, as the whole
// records of SplitRecords do for any real record size.
int32_t CIndexedFile::RecordIndex(std::string_view record) {
    return le::GetI32(reinterpret_cast<const uint8_t*>(record.data()) + kRecordIndexOffset);
}

int32_t CIndexedFile::RecordId(std::string_view record) {
    return le::GetI32(reinterpret_cast<const uint8_t*>(record.data()) + kRecordIdOffset);
}

// With records 1, 4, 7 a current index of 4 replaces the middle one, and 5 gives 1, 4, 5, 7.
// Existing records keep their relative order; nothing is sorted. The copy must hold the full 16
// header bytes, since they are taken over as they are and the index block is appended straight
// behind them.
int CIndexedFile::BuildMerged(std::string_view copy, size_t recordSize, std::string_view current,
                              int32_t currentIndex, int32_t blockIndex, int32_t blockId,
                              bool refuseInvalid, std::string& out, int* written) {
    const Records records = SplitRecords(copy, kRecordsOffset, recordSize);
    if (records.pieceBytes != 0) {
        return kStatusReadError;
    }
    std::string content;
    content.reserve(kRecordsOffset + (records.whole.size() + 1) * recordSize);
    content.append(copy.substr(0, kHeaderSize));
    content.append(MakeIndexBlock(blockIndex, blockId));
    int count = 0;
    bool done = false;
    // Compared as unsigned, a stored index of -1 becomes 4294967295, so such a record ends up
    // behind a current one of 0-9.
    const auto wanted = static_cast<uint32_t>(currentIndex);
    for (std::string_view record : records.whole) {
        const int32_t index = RecordIndex(record);
        if (refuseInvalid && !IsValidIndex(index)) {
            return kStatusInvalidValues;
        }
        if (index == currentIndex) {
            // Replaced; a second record with the same index is dropped.
            if (!done) {
                content.append(current);
                ++count;
                done = true;
            }
            continue;
        }
        // 'done' also covers a file out of order: merging 4 into 7, 4 puts the new record before
        // 7, and the old 4 is then dropped above.
        if (!done && wanted < static_cast<uint32_t>(index)) {
            content.append(current);
            ++count;
            done = true;
        }
        content.append(record);
        ++count;
    }
    // Reached with 'done' unset when there are no records or none has the same or a greater index.
    if (!done) {
        content.append(current);
        ++count;
    }
    // Assigned only after all records passed, so a failure leaves the caller's 'out' as it was.
    out = std::move(content);
    if (written) {
        *written = count;
    }
    return kStatusOk;
}

// All records with the index are left out, duplicates included. When none matches, the result is
// still kStatusOk, with 'out' equal to the copy and a removed count of 0.
int CIndexedFile::BuildWithout(std::string_view copy, size_t recordSize, int32_t index,
                               bool refuseInvalid, std::string& out, int* removed) {
    const Records records = SplitRecords(copy, kRecordsOffset, recordSize);
    if (records.pieceBytes != 0) {
        return kStatusReadError;
    }
    std::string content(copy.substr(0, kRecordsOffset));
    int left = 0;
    for (std::string_view record : records.whole) {
        const int32_t recordIndex = RecordIndex(record);
        if (refuseInvalid && !IsValidIndex(recordIndex)) {
            return kStatusInvalidValues;
        }
        if (recordIndex == index) {
            ++left;
            continue;
        }
        content.append(record);
    }
    out = std::move(content);
    if (removed) {
        *removed = left;
    }
    return kStatusOk;
}

// 'out' keeps its old value when reading throws, because the assignment comes after the read.
bool CIndexedFile::ReadWhole(const std::string& path, std::string& out,
                             platform::FileException& error) {
    try {
        out = platform::File::ReadAll(path);
        return true;
    } catch (const platform::FileException& e) {
        error = e;
        return false;
    }
}

bool CIndexedFile::ReplaceContent(const std::string& path, std::string_view content,
                                  platform::FileException& error) {
    try {
        platform::WriteFileAtomically(path, content);
        return true;
    } catch (const platform::FileException& e) {
        error = e;
        return false;
    }
}

bool CIndexedFile::FileExists(const std::string& path) {
    return !path.empty() && platform::File::Exists(path);
}

// After a short read the file is left open for the caller, and 'copy' already has its full length,
// so its content must not be used.
bool CIndexedFile::ReadAndClose(platform::File& file, std::string& copy) {
    copy.assign(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (file.Read(copy.data(), copy.size()) < copy.size()) {
        return false;
    }
    file.Close();
    return true;
}

// A cause that maps to kStatusOk becomes kStatusUndefined, so a caller can return this value
// directly from its failure branch.
int CIndexedFile::FailureStatus(const platform::FileException& error) {
    const int status = CFileHelper::GetStatusFromCause(error.m_cause);
    return status == kStatusOk ? kStatusUndefined : status;
}

// The checks run from the start of the file onwards, and the first failure ends them. The file
// object belongs to the caller and is not closed here when a check after opening fails.
int CIndexedFile::OpenForLoad(platform::Host& host, const std::string& path, int32_t major,
                              int32_t minor, int checkPlatform, size_t recordSize,
                              const char* caption, platform::File& file, int32_t& storedIndex,
                              int32_t& storedId, FileHead* head) {
    platform::FileException error(platform::FileException::none, path);
    if (!file.Open(path, platform::File::modeRead, &error)) {
        CFileHelper(host).ReportFileException(error, path);
        return kStatusCannotOpen;
    }
    CFileHelper helper(host);
    const int checked =
        helper.CheckFileHead(file, major, minor, CFileHelper::GetPlatformId(), 0, checkPlatform);
    if (head) {
        *head = helper.GetFileHead();
    }
    if (checked != kStatusOk) {
        if (checked == kStatusReadError) {
            host.MessageBox(
                platform::Format("Error reading Header information from file '%s'", path.c_str()),
                caption, platform::MB_OK | platform::MB_ICONWARNING);
        }
        // The header's own code tells the caller why, also for a version mismatch.
        return checked;
    }
    const int size =
        helper.CheckFileSize(file, IndexBlock::kSize, static_cast<int>(recordSize), kMaxRecords);
    if (size != kStatusOk) {
        return size;
    }
    // The accepted range for the stored index is 0 to 9, the slots of the index table.
    return helper.ReadIndexBlock(file, 0, kMaxRecords - 1, storedIndex, storedId);
}

// Since an exception leaves 'status' alone, the caller has to give it a failure value before the
// call. No record is written here.
bool CIndexedFile::PrepareSave(platform::Host& host, const std::string& path, int32_t major,
                               int32_t minor, int checkPlatform, size_t recordSize,
                               int32_t blockIndex, int32_t blockId, int& status, FileHead* head) {
    bool created = false;
    if (!FileExists(path)) {
        if (!CFileHelper(host).MakeFile(path, 0)) {
            status = kStatusCannotCreate;
            return false;
        }
        created = true;
    }
    platform::File file;
    platform::FileException error(platform::FileException::none, path);
    if (!CFileHelper::OpenForUpdate(file, path, error)) {
        CFileHelper(host).ReportFileException(error, path);
        status = kStatusCannotOpen;
        return false;
    }
    try {
        CFileHelper helper(host);
        const int checked = helper.CheckFileHead(file, major, minor, CFileHelper::GetPlatformId(),
                                                 0, checkPlatform);
        if (head) {
            *head = helper.GetFileHead();
        }
        if (checked != kStatusOk) {
            status = checked;
            return false;
        }
        // A file made just now gets its index block at this point, so the size check applies only
        // to one that existed before.
        if (created) {
            if (helper.WriteIndexBlock(file, 0, blockIndex, blockId) != kStatusOk) {
                status = kStatusIndexOutOfRange;
                return false;
            }
        } else if (helper.CheckFileSize(file, IndexBlock::kSize, static_cast<int>(recordSize),
                                        kMaxRecords) != kStatusOk) {
            status = kStatusUnexpectedSize;
            return false;
        }
        // Closed inside the try so that an exception from closing is reported too, and before the
        // caller goes on to replace the file by its path.
        file.Close();
    } catch (const platform::FileException& e) {
        CFileHelper(host).ShowExceptionReport(e);
        return false;
    }
    return true;
}

int CIndexedFile::MergeIntoFile(const std::string& path, size_t recordSize, std::string_view record,
                                int32_t recordIndex, int32_t blockIndex, int32_t blockId,
                                platform::FileException& error) {
    std::string copy;
    if (!ReadWhole(path, copy, error)) {
        return kStatusCannotOpen;
    }
    // Without this test a copy of 10 bytes would yield a 10-byte header with the index block
    // directly behind it, and every later offset would be wrong.
    if (copy.size() < kRecordsOffset) {
        return kStatusUnexpectedSize;
    }
    std::string content;
    const int merged =
        BuildMerged(copy, recordSize, record, recordIndex, blockIndex, blockId, false, content);
    if (merged != kStatusOk) {
        return merged;
    }
    if (!ReplaceContent(path, content, error)) {
        return kStatusUndefined;
    }
    return kStatusOk;
}

// Success does not mean that a record was removed: an index that is not there gives true as well.
// The index block stays as it was and may still name the removed record, so updating it is up to
// the caller.
bool CIndexedFile::RemoveFromFile(const std::string& path, size_t recordSize, int32_t index) {
    std::string copy;
    platform::FileException error(platform::FileException::none, path);
    if (path.empty() || !ReadWhole(path, copy, error) || copy.size() < kRecordsOffset) {
        return false;
    }
    std::string content;
    return BuildWithout(copy, recordSize, index, false, content) == kStatusOk &&
           ReplaceContent(path, content, error);
}

// Records already in the file are lost. The length of 'record' is not checked, so it must be
// exactly one full record, or later loads find a piece left over.
bool CIndexedFile::WriteSingleRecordFile(const std::string& path, int32_t major, int32_t minor,
                                         int32_t blockIndex, int32_t blockId,
                                         std::string_view record, platform::FileException& error) {
    // 'error' is reset first, so after a success it does not carry an earlier failure.
    error = platform::FileException(
        path.empty() ? platform::FileException::badPath : platform::FileException::none, path);
    if (path.empty()) {
        return false;
    }
    std::string content = MakeHeader(major, minor) + MakeIndexBlock(blockIndex, blockId);
    content.append(record);
    return ReplaceContent(path, content, error);
}

int CIndexedFile::WriteIndexBlockInPlace(const std::string& path, int32_t index, int32_t id) {
    if (path.empty()) {
        return 0;
    }
    platform::File file;
    // modeNoTruncate is needed because only the index block is written; the records behind it have
    // to survive the opening.
    if (!file.Open(path, platform::File::modeWrite | platform::File::modeNoTruncate)) {
        return 0;
    }
    const int written = CFileHelper().WriteIndexBlock(file, 0, index, id);
    file.Abort();
    return written == kStatusOk ? 1 : 0;
}

/*
 * Keeps one treatment group in memory as the current one, together with a table of the names found
 * in its file, and moves groups between memory and that file. Saving and deleting read a checked
 * copy of the whole file, build the complete new content in a string and then replace the file
 * with it; WriteCurrentIndex instead writes into the open file. The file operations return 1 or 0
 * and leave the reason for a 0 in status. currentIndex and currentId name the record they act on,
 * and LoadOrReport sets both from the group it has loaded.
 */
#include "lib/settings/CTreatmentFile.h"

#include <cstring>

#include "lib/settings/ByteFields.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/Text.h"

using platform::File;
using platform::FileException;

// Fields come from fixed offsets with no length check, so the caller must pass a full record of
// kSize bytes.
void TreatmentGroup::Read(const uint8_t* in) {
    Index = le::GetI32(in + kOffIndex);
    Id = le::GetI32(in + kOffId);
    Name.Read(in + kOffName);
    Description.Read(in + kOffDescription);
    // The padding is kept so that loading and saving a group writes these bytes back as they were.
    std::memcpy(padding.data(), in + kOffPadding, padding.size());
    for (int k = 0; k < kItems; ++k) {
        // Items lie in three parallel arrays, one per property, not item by item: the flag of item
        // 2 is 8 bytes after kOffItemEnabled, its name two name widths after kOffItemNames.
        ItemEnabled[k] = le::GetI32(in + kOffItemEnabled + 4 * k);
        ItemName[k].Read(in + kOffItemNames + k * WideText<25>::kBytes);
        ItemDescription[k].Read(in + kOffItemDescriptions + k * WideText<80>::kBytes);
    }
}

// Uses the same offsets and strides as Read; a layout change must be made in both, or saved groups
// load back with shifted fields.
void TreatmentGroup::Write(uint8_t* out) const {
    le::PutI32(out + kOffIndex, Index);
    le::PutI32(out + kOffId, Id);
    Name.Write(out + kOffName);
    Description.Write(out + kOffDescription);
    std::memcpy(out + kOffPadding, padding.data(), padding.size());
    for (int k = 0; k < kItems; ++k) {
        le::PutI32(out + kOffItemEnabled + 4 * k, ItemEnabled[k]);
        ItemName[k].Write(out + kOffItemNames + k * WideText<25>::kBytes);
        ItemDescription[k].Write(out + kOffItemDescriptions + k * WideText<80>::kBytes);
    }
}

CTreatmentFile::CTreatmentFile(platform::Host& host, const platform::Clock& clock)
    : host_(host), clock_(clock) {
    // SetDefaultGroup also enters the default name in the index table, so the table is cleared
    // after it. In the other order the table would list a group that no file has supplied.
    SetDefaultGroup(0);
    ClearIndexTable();
    SetDefaultPlots();
}

CTreatmentFile::~CTreatmentFile() = default;

void CTreatmentFile::ClearIndexTable() {
    CIndexedFile::ClearTable(indexTable);
}

// Builds the group for the slot in currentIndex, which must be set beforehand. 'state' is the
// enabled flag given to the items. Indexes count from 0 but the texts get index + 1, so slot 0 is
// numbered 1.
void CTreatmentFile::SetDefaultGroup(int state) {
    current = TreatmentGroup{};
    current.Index = currentIndex;
    current.Name.Set(platform::Format(res::IndexedFileString(31651).c_str(), currentIndex + 1));
    current.Description.Set(
        platform::Format(res::IndexedFileString(31652).c_str(), currentIndex + 1));
    CIndexedFile::SetEntry(indexTable, currentIndex, current.Name.Get());
    current.Id = CIndexedFile::NewRecordId(clock_);
    // Kept equal to current.Id because CreateNewFile passes currentId alongside the bytes of the
    // group.
    currentId = current.Id;
    for (int k = 0; k < TreatmentGroup::kItems; ++k) {
        current.ItemEnabled[k] = state;
        current.ItemName[k].Set(platform::Format(res::IndexedFileString(31653).c_str(), k + 1));
        current.ItemDescription[k].Set(
            platform::Format(res::IndexedFileString(31654).c_str(), k + 1));
    }
    // Must follow the loop, which would overwrite it: the first item is enabled even when state is
    // 0.
    current.ItemEnabled[0] = 1;
}

void CTreatmentFile::SetDefaultPlots() {
    for (int k = 0; k < static_cast<int>(plots.size()); ++k) {
        plots[k] =
            TreatmentPlot{0, platform::Format(res::IndexedFileString(31655).c_str(), k + 1), 1};
    }
}

// Each check runs only if the one before it passed, so status gets the first failure. On success
// status is left alone, and the caller has to set it.
int CTreatmentFile::CheckFile(File& file) {
    CFileHelper helper(host_);
    int result = helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 1);
    if (result == kStatusOk) {
        result = helper.CheckFileSize(file, IndexBlock::kSize, TreatmentGroup::kSize,
                                      CIndexedFile::kMaxRecords);
    }
    if (result == kStatusOk) {
        result = helper.ReadIndexBlock(file, 0, CIndexedFile::kMaxRecords - 1, 0);
    }
    if (result != kStatusOk) {
        status = result;
        return 0;
    }
    return 1;
}

void CTreatmentFile::ReportUnlessQuiet(int quiet, const FileException& e) {
    if (!quiet) {
        CFileHelper(host_).ShowExceptionReport(e);
    }
}

// 'copy' may be used only after a return of 1. Success does not touch status; ReplaceWith sets it
// at the end of a save or delete.
int CTreatmentFile::ReadCheckedCopy(unsigned openMode, int quiet, std::string& copy) {
    File file;
    FileException error(FileException::none, path);
    if (!file.Open(path, openMode, &error)) {
        ReportUnlessQuiet(quiet, error);
        status = CFileHelper::GetStatusFromCause(error.m_cause);
        return 0;
    }
    try {
        if (!CheckFile(file)) {
            return 0;
        }
        if (!CIndexedFile::ReadAndClose(file, copy)) {
            status = kStatusReadError;
            return 0;
        }
    } catch (const FileException& e) {
        ReportUnlessQuiet(quiet, e);
        status = CFileHelper::GetStatusFromCause(e.m_cause);
        return 0;
    }
    return 1;
}

// 'content' must be the entire file, index block and records, since nothing of the old content is
// merged in here.
int CTreatmentFile::ReplaceWith(const std::string& content, int quiet) {
    FileException error(FileException::none, path);
    if (!CIndexedFile::ReplaceContent(path, content, error)) {
        ReportUnlessQuiet(quiet, error);
        status = CIndexedFile::FailureStatus(error);
        return 0;
    }
    status = kStatusOk;
    return 1;
}

// Fills current, count and the index table but not currentIndex and currentId, which LoadOrReport
// sets after a success. A return of 0 can still leave the table and current changed, because the
// id is compared after the record has been taken over.
int CTreatmentFile::Load(int32_t index, int32_t id, int useStoredIndex, int quiet) {
    status = kStatusOk;
    ClearIndexTable();
    status = quiet ? CFileHelper().CheckLoadable(path) : CFileHelper(host_).CheckLoadable(path);
    if (status != kStatusOk) {
        return 0;
    }
    File file;
    FileException error(FileException::none, path);
    if (!file.Open(path, File::modeRead, &error)) {
        ReportUnlessQuiet(quiet, error);
        status = CFileHelper::GetStatusFromCause(error.m_cause);
        return 0;
    }
    try {
        if (!CheckFile(file)) {
            return 0;
        }
        int32_t storedIndex = 0;
        int32_t storedId = 0;
        CFileHelper().ReadIndexBlock(file, 0, CIndexedFile::kMaxRecords - 1, storedIndex, storedId);
        // Only the value 1 selects the stored index. With 4 stored and index 2 passed,
        // useStoredIndex 1 loads record 4, while 0 loads record 2.
        const int32_t wanted = useStoredIndex == 1 ? storedIndex : index;
        std::string copy;
        if (!CIndexedFile::ReadAndClose(file, copy)) {
            status = kStatusReadError;
            return 0;
        }
        if (copy.size() < CIndexedFile::kRecordsOffset) {
            status = kStatusUnexpectedSize;
            return 0;
        }
        const auto scan = CIndexedFile::ScanRecords(copy, wanted, indexTable,
                                                    &TreatmentGroup::Index, &TreatmentGroup::Name);
        count = scan.count;
        // When the wanted record is missing, the previous group stays in current.
        if (scan.found) {
            current = scan.wanted;
        }
        // The id is compared only when the caller chose the index; with the stored index the
        // passed id is ignored.
        status = scan.Status(kStatusInvalidValues,
                             useStoredIndex == 1 || CIndexedFile::IdMatches(id, current.Id));
        return status == kStatusOk ? 1 : 0;
    } catch (const FileException& e) {
        ReportUnlessQuiet(quiet, e);
        file.Abort();
        status = CFileHelper::GetStatusFromCause(e.m_cause);
        return 0;
    }
}

int CTreatmentFile::LoadOrReport(int32_t index, int32_t id, int useStoredIndex, int quiet) {
    if (Load(index, id, useStoredIndex, quiet)) {
        // Taken from the loaded group, not from the arguments, which need not match it when the
        // stored index was used.
        currentIndex = current.Index;
        currentId = current.Id;
        return 1;
    }
    // What the load told already is not told again.
    const bool told = status == kStatusNotRegularFile || status == kStatusTooLarge;
    if (!quiet && !told) {
        host_.MessageBox("Treatment File\r\n" + CFileHelper::GetStatusText(status),
                         CFileHelper::kCaption, platform::MB_OK);
    }
    return 0;
}

int CTreatmentFile::CreateNewFile(const std::string& newPath) {
    // Written whole to a temporary file and renamed: an existing file is only
    // replaced once the new one is complete.
    FileException error(FileException::none, newPath);
    // The file starts with the current group as its one record. currentIndex and currentId are
    // passed separately from the group's bytes, so they must agree with current.Index and
    // current.Id.
    if (!CIndexedFile::WriteSingleRecordFile(newPath, kMajor, kMinor, currentIndex, currentId,
                                             current.ToBytes(), error)) {
        CFileHelper(host_).ReportFileException(error, newPath);
        status = CIndexedFile::FailureStatus(error);
        return 0;
    }
    status = kStatusOk;
    return 1;
}

int CTreatmentFile::DoSave(int quiet) {
    status = kStatusOk;
    // A missing file is created first and then goes through the same merge as an existing one. The
    // more exact status from CreateNewFile is replaced by kStatusCannotCreate.
    if (!CIndexedFile::FileExists(path) && !CreateNewFile(path)) {
        status = kStatusCannotCreate;
        return 0;
    }
    std::string copy;
    // Write access is requested although this handle is only read, so a file that cannot be opened
    // for writing stops the save before new content is built.
    if (!ReadCheckedCopy(File::modeReadWrite | File::modeNoTruncate, quiet, copy)) {
        return 0;
    }
    if (copy.size() < CIndexedFile::kRecordsOffset) {
        status = kStatusReadError;
        return 0;
    }
    // The index block ends up naming the saved group.
    std::string content;
    const int merged =
        CIndexedFile::BuildMerged(copy, TreatmentGroup::kSize, current.ToBytes(), currentIndex,
                                  current.Index, current.Id, true, content, &count);
    // The merge worked on strings only, so a failure here leaves the file as it was read.
    if (merged != kStatusOk) {
        status = merged;
        return 0;
    }
    return ReplaceWith(content, quiet);
}

// Removes the record from the file only. The index table keeps its entry until
// FreeCurrentIndexEntry is called, and current still holds the group.
int CTreatmentFile::DeleteCurrentRecord(int quiet) {
    std::string copy;
    if (!ReadCheckedCopy(File::modeRead, quiet, copy)) {
        return 0;
    }
    if (copy.size() < CIndexedFile::kRecordsOffset) {
        status = kStatusUnexpectedSize;
        return 0;
    }
    std::string content;
    const int built =
        CIndexedFile::BuildWithout(copy, TreatmentGroup::kSize, currentIndex, true, content);
    if (built != kStatusOk) {
        status = built;
        return 0;
    }
    return ReplaceWith(content, quiet);
}

void CTreatmentFile::FreeCurrentIndexEntry() {
    CIndexedFile::FreeEntry(indexTable, currentIndex);
}

// The result goes to newIndex, not currentIndex, so file operations still act on the old record
// until the caller switches over.
int CTreatmentFile::SelectNeighbourIndex() {
    return CIndexedFile::TakeSlot(CIndexedFile::NearestUsedDownThenUp(indexTable, currentIndex),
                                  newIndex);
}

int CTreatmentFile::SelectFreeIndex() {
    return CIndexedFile::TakeSlot(CIndexedFile::FirstFree(indexTable), newIndex);
}

// Changes which record the index block names without rewriting the records. The file is checked
// first so that nothing is written into one that fails the checks. Success leaves status
// unchanged, so go by the return value.
int CTreatmentFile::WriteCurrentIndex() {
    File file;
    FileException error(FileException::none, path);
    if (!file.Open(path, File::modeReadWrite | File::modeNoTruncate, &error)) {
        CFileHelper(host_).ReportFileException(error, path);
        status = CFileHelper::GetStatusFromCause(error.m_cause);
        return 0;
    }
    if (!CheckFile(file)) {
        return 0;
    }
    const int written = CFileHelper(host_).WriteIndexBlock(file, 0, currentIndex, currentId);
    file.Abort();
    if (written != kStatusOk) {
        status = written;
        return 0;
    }
    return 1;
}

int CTreatmentFile::IsIndexError(int code) {
    return CIndexedFile::IsIndexError(code);
}

std::string CTreatmentFile::GetIndexErrorText(int code) {
    return CIndexedFile::IndexErrorText(code, 31657);
}

std::string CTreatmentFile::GetDefaultPlotSetName(int index) {
    switch (index) {
        case 0:
            return res::IndexedFileString(31660);
        case 1:
            return res::IndexedFileString(31661);
        case 2:
            return res::IndexedFileString(31662);
        default:
            // An index outside 0 to 2 yields a visible text instead of an empty one: 3 gives
            // "Default Plot [Unknown Index 3]-Programming Error".
            return platform::Format("Default Plot [Unknown Index %d]-Programming Error", index);
    }
}

// Lists the table in memory without reading the file, so it shows the names from the last load
// plus later changes to the table.
int CTreatmentFile::FillNameCombo(INameList& combo, int32_t selectIndex) const {
    return CIndexedFile::FillNameList(indexTable, combo, selectIndex);
}

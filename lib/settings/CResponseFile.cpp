/*
 * Keeps up to ten response programmes in one binary file and holds one of them, current, in
 * memory. A record passes through Response::Read and Response::Write at fixed offsets, while
 * CIndexedFile scans, merges and replaces whole files. Load fills the name table and current;
 * saving and deleting build the new content in memory first and then replace the file. The file
 * methods return 1 or 0 and leave the reason in status, which a later call overwrites. They work
 * on path, which no method here sets, so the owner has to fill it in before the first disk access.
 */
#include "lib/settings/CResponseFile.h"

#include "lib/settings/ByteFields.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/Text.h"

using platform::File;
using platform::FileException;

// Decodes one record; in must point at kSize readable bytes, since no length is passed. Values are
// taken over unjudged and CheckRecordValues tests them later. An offset or type changed here has
// to change in Write as well, or saved records read back shifted.
void Response::Read(const uint8_t* in) {
    Index = le::GetI32(in + kOffIndex);
    Id = le::GetI32(in + kOffId);
    RepeatsPerLevel = le::GetI32(in + kOffRepeatsPerLevel);
    RecordInterval = le::GetF32(in + kOffRecordInterval);
    ZeroSettleTime = le::GetF32(in + kOffZeroSettleTime);
    Automatic = le::GetI32(in + kOffAutomatic);
    CO2ControlType = le::GetI32(in + kOffCO2ControlType);
    H2OControlType = le::GetI32(in + kOffH2OControlType);
    LightType = le::GetI32(in + kOffLightType);
    PAREntered = le::GetI32(in + kOffPAREntered);
    TempControl = le::GetI32(in + kOffTempControl);
    UseSteadyPn = le::GetI32(in + kOffUseSteadyPn);
    SteadyPnValue = le::GetF32(in + kOffSteadyPnValue);
    Name.Read(in + kOffName);
    Description.Read(in + kOffDescription);
    // Level k starts at 212 + 24 * k: level 1 at byte 236 and level 29 at byte 908, which ends
    // exactly at 932, the record size.
    for (int k = 0; k < kLevels; ++k) {
        const uint8_t* p = in + kOffLevels + k * ResponseLevel::kSize;
        ResponseLevel& l = Levels[k];
        l.CO2 = le::GetF32(p);
        l.H2O = le::GetF32(p + 4);
        l.Temp = le::GetF32(p + 8);
        l.PAR = le::GetF32(p + 12);
        l.Settle = le::GetF32(p + 16);
        l.Enabled = le::GetF32(p + 20);
    }
}

// Encodes the record with the offsets Read uses. The fields adjoin from byte 0 to 932, the two
// texts taking the 60 bytes from 52 and the 100 bytes from 112, so a new field needs a new record
// size and a new file version.
void Response::Write(uint8_t* out) const {
    le::PutI32(out + kOffIndex, Index);
    le::PutI32(out + kOffId, Id);
    le::PutI32(out + kOffRepeatsPerLevel, RepeatsPerLevel);
    le::PutF32(out + kOffRecordInterval, RecordInterval);
    le::PutF32(out + kOffZeroSettleTime, ZeroSettleTime);
    le::PutI32(out + kOffAutomatic, Automatic);
    le::PutI32(out + kOffCO2ControlType, CO2ControlType);
    le::PutI32(out + kOffH2OControlType, H2OControlType);
    le::PutI32(out + kOffLightType, LightType);
    le::PutI32(out + kOffPAREntered, PAREntered);
    le::PutI32(out + kOffTempControl, TempControl);
    le::PutI32(out + kOffUseSteadyPn, UseSteadyPn);
    le::PutF32(out + kOffSteadyPnValue, SteadyPnValue);
    Name.Write(out + kOffName);
    Description.Write(out + kOffDescription);
    for (int k = 0; k < kLevels; ++k) {
        uint8_t* p = out + kOffLevels + k * ResponseLevel::kSize;
        const ResponseLevel& l = Levels[k];
        le::PutF32(p, l.CO2);
        le::PutF32(p + 4, l.H2O);
        le::PutF32(p + 8, l.Temp);
        le::PutF32(p + 12, l.PAR);
        le::PutF32(p + 16, l.Settle);
        le::PutF32(p + 20, l.Enabled);
    }
}

// The table is cleared first because SetDefaultRecord searches it for a free slot and enters the
// new name there. Host and clock are kept as references, so both must outlive this object.
CResponseFile::CResponseFile(platform::Host& host, const platform::Clock& clock)
    : host_(host), clock_(clock) {
    ClearIndexTable();
    SetDefaultRecord(0);
}

CResponseFile::~CResponseFile() = default;

int CResponseFile::ClearIndexTable() {
    CIndexedFile::ClearTable(indexTable);
    return 1;
}

int CResponseFile::FindFreeIndex() const {
    return CIndexedFile::FirstFree(indexTable);
}

// Makes current a fresh default record in the first free slot and reserves that slot in the name
// table. A second call without clearing the table therefore takes another slot. The texts count
// from 1, so slot 0 is shown as number 1. Nothing is written to disk.
void CResponseFile::SetDefaultRecord(int /*flag: the add-on type makes no difference*/) {
    current = Response{};
    if (!CIndexedFile::IsValidIndex(currentIndex)) {
        currentIndex = 0;
    }
    // With a full table current stays zeroed and currentIndex keeps its value. The zero Id then
    // makes CheckRecordValues refuse the record.
    const int slot = FindFreeIndex();
    if (slot < 0) {
        return;
    }
    currentIndex = slot;
    current.Index = slot;
    current.Id = CIndexedFile::NewRecordId(clock_);
    current.Name.Set(platform::Format(res::IndexedFileString(30401).c_str(), slot + 1));
    current.Description.Set(platform::Format(res::IndexedFileString(30402).c_str(), slot + 1));
    CIndexedFile::SetEntry(indexTable, slot, current.Name.Get());
    // The thirty levels start enabled and equal, with values inside the ranges that
    // CheckRecordValues demands, so a new record can be loaded back through LoadAndCheck.
    for (ResponseLevel& l : current.Levels) {
        l = ResponseLevel{388.0f, 50.0f, 25.0f, 1000.0f, 45.0f, 1.0f};
    }
    current.RepeatsPerLevel = 1;
    current.RecordInterval = 10.0f;
    current.ZeroSettleTime = 120.0f;
    current.Automatic = 1;
    current.CO2ControlType = 1;
    current.H2OControlType = 1;
    current.LightType = 1;
    current.PAREntered = 0;
    current.TempControl = 25;
    current.UseSteadyPn = 0;
    current.SteadyPnValue = 0.5f;
}

// Checks head, size and index block in that order and stops at the first failure, whose code goes
// into status. Success leaves status as it was, so the callers set it themselves. lastHeader is
// refreshed even when the head is refused.
int CResponseFile::CheckFile(File& file) {
    lastHeader = FileHead{};
    CFileHelper helper(host_);
    // Taken before the head check, so that it describes the file as it was handed in. A file that
    // came in empty has no records or index block to check, and an accepted head is enough for it.
    const bool wasEmpty = file.IsOpen() && file.GetLength() == 0;
    const int head = helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 1);
    lastHeader = helper.GetFileHead();
    if (head != kStatusOk) {
        status = head;
        return 0;
    }
    if (wasEmpty) {
        return 1;
    }
    const int size =
        helper.CheckFileSize(file, IndexBlock::kSize, Response::kSize, CIndexedFile::kMaxRecords);
    if (size != kStatusOk) {
        status = size;
        return 0;
    }
    const int block = helper.ReadIndexBlock(file, 0, CIndexedFile::kMaxRecords - 1, 0);
    if (block != kStatusOk) {
        status = block;
        return 0;
    }
    return 1;
}

// Opens and checks the file, then scans an in-memory copy that fills the name table and picks out
// one record. The table is cleared up front, so after a failure the earlier names are gone. A
// quiet call skips the message boxes of the local report function.
int CResponseFile::Load(int32_t index, int32_t id, int useStoredIndex, int quiet) {
    status = kStatusOk;
    ClearIndexTable();
    auto report = [&](const FileException& e) {
        if (!quiet) {
            host_.MessageBox(CFileHelper::GetStatusText(CFileHelper::GetStatusFromCause(e.m_cause)),
                             CFileHelper::kCaption, platform::MB_OK);
        }
    };
    status = quiet ? CFileHelper().CheckLoadable(path) : CFileHelper(host_).CheckLoadable(path);
    if (status != kStatusOk) {
        return 0;
    }
    File file;
    FileException error(FileException::none, path);
    if (!file.Open(path, File::modeRead, &error)) {
        report(error);
        status = kStatusCannotOpen;
        return 0;
    }
    try {
        if (!CheckFile(file)) {
            return 0;
        }
        int32_t storedIndex = 0;
        int32_t storedId = 0;
        if (CFileHelper().ReadIndexBlock(file, 0, CIndexedFile::kMaxRecords - 1, storedIndex,
                                         storedId) != kStatusOk) {
            status = kStatusIndexOutOfRange;
            return 0;
        }
        // Exactly 1 selects the record named by the index block, and another value uses the index
        // argument. In the first case the id argument is not compared either, as the status
        // expression below shows.
        const int32_t wanted = useStoredIndex == 1 ? storedIndex : index;
        std::string copy;
        if (!CIndexedFile::ReadAndClose(file, copy)) {
            status = kStatusReadError;
            return 0;
        }
        const auto scan = CIndexedFile::ScanRecords(copy, wanted, indexTable, &Response::Index,
                                                    &Response::Name, CIndexedFile::kMaxRecords);
        count = scan.count;
        // The record is taken over before its id is judged, because the comparison reads
        // current.Id. A result of 0 for a different id thus leaves the found record in current,
        // while a record that is not found leaves the previous one there.
        if (scan.found) {
            current = scan.wanted;
            currentIndex = current.Index;
        }
        // What follows ten records is not read, a piece of one included.
        status = scan.Status(kStatusUndefined,
                             useStoredIndex == 1 || CIndexedFile::IdMatches(id, current.Id),
                             count < CIndexedFile::kMaxRecords);
        return status == kStatusOk ? 1 : 0;
    } catch (const FileException& e) {
        report(e);
        file.Abort();
        status = kStatusUndefined;
        return 0;
    }
}

// The value check runs only after a successful load and then overwrites status with its own
// verdict.
int CResponseFile::LoadAndCheck(int32_t index, int32_t id, int useStoredIndex, int quiet) {
    if (!Load(index, id, useStoredIndex, quiet)) {
        return 0;
    }
    return CheckRecordValues(0);
}

// Tests current against the permitted ranges and, with fix set, replaces what lies outside. status
// starts as invalid, so both early returns report it without setting it again. Without fix nothing
// in the record changes.
int CResponseFile::CheckRecordValues(int fix) {
    status = kStatusInvalidValues;
    // A bad index or id cannot be repaired: the response could not be found again.
    if (!CIndexedFile::IsValidIndex(current.Index) || current.Id < 1 || current.Id > 32767) {
        return 0;
    }
    // Every value outside its range is replaced in one pass when fixing, so
    // that one fixing run leaves a response that passes.
    bool bad = false;
    // The replacement is passed as a callable so that it runs only for a bad value in a fixing
    // run. No check returns early, which lets one run reach every field.
    auto check = [&](bool valid, auto replace) {
        if (!valid) {
            bad = true;
            if (fix) {
                replace();
            }
        }
    };
    // Both ends are included, and a NaN fails because its comparisons are false. Bounds such as
    // 1.6f are floats on purpose: widened to double they equal the stored replacement exactly, so
    // a repaired value passes the next run.
    auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    Response& r = current;
    check(within(r.RepeatsPerLevel, 1, 200), [&] { r.RepeatsPerLevel = 1; });
    check(within(r.RecordInterval, 1.6f, 3600), [&] { r.RecordInterval = 1.6f; });
    check(within(r.ZeroSettleTime, 45, 3600), [&] { r.ZeroSettleTime = 45; });
    check(r.Automatic == 0 || r.Automatic == 1, [&] { r.Automatic = 1; });
    check(within(r.CO2ControlType, 1, 3), [&] { r.CO2ControlType = 1; });
    // The unsigned cast tests both ends at once: -1 becomes 4294967295 and fails the comparison
    // with 4, just as 5 does.
    check(static_cast<uint32_t>(r.H2OControlType) <= 4, [&] { r.H2OControlType = 1; });
    check(static_cast<uint32_t>(r.LightType) <= 1, [&] { r.LightType = 0; });
    check(static_cast<uint32_t>(r.PAREntered) <= 1, [&] { r.PAREntered = 0; });
    check(static_cast<uint32_t>(r.TempControl) <= 50, [&] { r.TempControl = 25; });
    check(r.UseSteadyPn == 0 || r.UseSteadyPn == 1, [&] { r.UseSteadyPn = 0; });
    check(within(r.SteadyPnValue, 0.2f, 2.0f), [&] { r.SteadyPnValue = 0.2f; });
    check(!r.Name.IsEmpty() && r.Name.IsTerminated(), [&] { r.Name.Set("...Fixed..."); });
    check(!r.Description.IsEmpty() && r.Description.IsTerminated(),
          [&] { r.Description.Set("...Fixed..."); });
    // The levels come after the common fields because they depend on them. With TempControl 99 and
    // a level at 70, TempControl is first set to 25 and the level then takes 25; in the reverse
    // order the level would receive 99. Disabled levels are checked too.
    for (ResponseLevel& l : r.Levels) {
        check(within(l.CO2, 0, 2000), [&] { l.CO2 = 0; });
        check(within(l.H2O, 0, 100), [&] { l.H2O = 0; });
        check(within(l.Temp, 0, 50), [&] { l.Temp = static_cast<float>(r.TempControl); });
        // The permitted range depends on PAREntered: 0 passes unless it is 1, and 2500 passes only
        // if it is 1. The replacement 500 lies inside both ranges.
        const bool parValid = r.PAREntered == 1 ? within(l.PAR, 1, 3000) : within(l.PAR, 0, 2000);
        check(parValid, [&] { l.PAR = 500; });
        check(within(l.Settle, 10, 3600), [&] { l.Settle = 45; });
        check(l.Enabled == 1.0f || l.Enabled == 0.0f, [&] { l.Enabled = 0.0f; });
    }
    if (bad && !fix) {
        return 0;
    }
    status = kStatusOk;
    if (bad) {
        host_.MessageBox("Fixed 'fixable' value errors in Response File.", CFileHelper::kCaption,
                         platform::MB_OK);
    }
    return 1;
}

// The first pass repairs and its result is dropped; the second pass gives the verdict without a
// further message. A bad index or id makes both passes refuse, so the result can still be 0.
int CResponseFile::FixRecordValues() {
    CheckRecordValues(1);
    return CheckRecordValues(0);
}

// Invalid values and index errors count as fixable. A bad index or id carries the same
// invalid-values code, so 1 means that a repair may be tried, not that it will succeed.
int CResponseFile::IsFixableStatus(int code) {
    return code == kStatusInvalidValues || CIndexedFile::IsIndexError(code) ? 1 : 0;
}

std::string CResponseFile::GetStatusText(int code) {
    if (code == kStatusInvalidValues) {
        return res::IndexedFileString(30408);
    }
    return CIndexedFile::IndexErrorText(code, 30405);
}

std::string CResponseFile::GetResponseTypeText(int type) {
    return res::IndexedFileString(type == 1 ? 30403 : 30404);
}

// Saves in two stages: the file is opened, checked and, if new, given its index block; then
// InsertRecord merges current into a copy and replaces the file. The record becomes the one that
// Load finds through the stored index.
int CResponseFile::DoSave() {
    status = kStatusOk;
    File file;
    FileException error(FileException::none, path);
    if (!CFileHelper::OpenForUpdate(file, path, error)) {
        CFileHelper(host_).ReportFileException(error, path);
        status = kStatusCannotOpen;
        return 0;
    }
    try {
        // Has to be read before CheckFile, for the same reason as there; it decides below whether
        // the index block is written directly.
        const bool wasEmpty = file.GetLength() == 0;
        if (!CheckFile(file)) {
            return 0;
        }
        // A new file gets its index block here; an existing one gets it with the
        // rewrite, so that nothing of it changes before the new content is whole.
        if (wasEmpty &&
            CFileHelper(host_).WriteIndexBlock(file, 0, current.Index, current.Id) != kStatusOk) {
            status = kStatusIndexBlockNotWritten;
            return 0;
        }
        // InsertRecord reads and replaces the file by its path, so this handle must be closed
        // first.
        file.Close();
    } catch (const FileException& e) {
        CFileHelper(host_).ShowExceptionReport(e);
        status = kStatusUndefined;
        return 0;
    }
    return InsertRecord(true);
}

// Adds or replaces current but keeps the stored selection, so a load by stored index still goes to
// the record selected before.
int CResponseFile::DoInsertNewRecord() {
    return InsertRecord(false);
}

// Shared end of both saving methods. Every return path sets status, and the file on disk is not
// touched until the merged content is complete.
int CResponseFile::InsertRecord(bool newIndexBlock) {
    std::string copy;
    FileException error(FileException::none, path);
    if (!CIndexedFile::ReadWhole(path, copy, error)) {
        CFileHelper(host_).ReportFileException(error, path);
        status = kStatusCannotOpen;
        return 0;
    }
    // Guarantees that the eight index block bytes read below lie inside the copy.
    if (copy.size() < CIndexedFile::kRecordsOffset) {
        status = kStatusUndefined;
        return 0;
    }
    const auto* block =
        reinterpret_cast<const uint8_t*>(copy.data()) + CIndexedFile::kIndexBlockOffset;
    const int32_t blockIndex = newIndexBlock ? current.Index : le::GetI32(block);
    const int32_t blockId = newIndexBlock ? current.Id : le::GetI32(block + 4);
    std::string content;
    int written = 0;
    const int merged =
        CIndexedFile::BuildMerged(copy, Response::kSize, current.ToBytes(), current.Index,
                                  blockIndex, blockId, false, content, &written);
    if (merged != kStatusOk) {
        status = merged;
        return 0;
    }
    if (!CIndexedFile::ReplaceContent(path, content, error)) {
        CFileHelper(host_).ShowExceptionReport(error);
        status = kStatusUndefined;
        return 0;
    }
    count = written;
    status = kStatusOk;
    return 1;
}

// Starts a file over with one default record. Index and table are cleared first, so that the
// default record finds a free slot even if the table was full. The records held in the old table
// are no longer listed afterwards.
int CResponseFile::RecreateFile(int flag) {
    currentIndex = 0;
    ClearIndexTable();
    SetDefaultRecord(flag);
    FileException error(FileException::none, path);
    if (!CIndexedFile::WriteSingleRecordFile(path, kMajor, kMinor, current.Index, current.Id,
                                             current.ToBytes(), error)) {
        CFileHelper(host_).ReportFileException(error, path);
        status = kStatusCannotCreate;
        return 0;
    }
    count = 1;
    status = kStatusOk;
    return 1;
}

// Removes the record numbered currentIndex, not current.Index, by building the content without it
// and replacing the file. The record in current stays in memory.
int CResponseFile::DeleteCurrentRecord() {
    File file;
    FileException error(FileException::none, path);
    if (!file.Open(path, File::modeReadWrite | File::modeNoTruncate, &error)) {
        CFileHelper(host_).ReportFileException(error, path);
        status = kStatusCannotOpen;
        return 0;
    }
    try {
        if (!CheckFile(file)) {
            return 0;
        }
        std::string copy;
        if (!CIndexedFile::ReadAndClose(file, copy)) {
            status = kStatusReadError;
            return 0;
        }
        // There must be room for at least one whole record. This also stops a file that was empty,
        // which CheckFile accepts.
        if (copy.size() < CIndexedFile::kRecordsOffset + Response::kSize) {
            status = kStatusUnexpectedSize;
            return 0;
        }
        std::string content;
        int removed = 0;
        const int built = CIndexedFile::BuildWithout(copy, Response::kSize, currentIndex, false,
                                                     content, &removed);
        if (built != kStatusOk) {
            status = built;
            return 0;
        }
        if (!CIndexedFile::ReplaceContent(path, content, error)) {
            CFileHelper(host_).ShowExceptionReport(error);
            status = kStatusUndefined;
            return 0;
        }
        // The slot is freed only once the file has been replaced and a record really went, so the
        // table does not run ahead of the disk.
        if (removed > 0) {
            CIndexedFile::FreeEntry(indexTable, currentIndex);
        }
        status = kStatusOk;
        return 1;
    } catch (const FileException& e) {
        CFileHelper(host_).ShowExceptionReport(e);
        status = kStatusUndefined;
        return 0;
    }
}

int CResponseFile::FillNameCombo(INameList& combo, int32_t selectIndex) const {
    return CIndexedFile::FillNameList(indexTable, combo, selectIndex);
}

// out needs room for twelve floats. Enabled levels with CO2 400 and 800 give out[0] = 800 and
// out[1] = 400. Without an enabled level the result is 0 and the start values remain, largest
// below smallest, so the caller should look at the result first.
int CResponseFile::GetLevelRanges(float* out) const {
    for (int k = 0; k < 6; ++k) {
        out[2 * k] = -9999.9f;
        out[2 * k + 1] = 9999.9f;
    }
    int enabled = 0;
    for (const ResponseLevel& l : current.Levels) {
        if (l.Enabled != 1.0f) {
            continue;
        }
        ++enabled;
        const float values[6] = {l.CO2, l.H2O, l.Temp, l.PAR, l.Settle, l.Enabled};
        // The two tests are independent because the first enabled level has to replace both start
        // values.
        for (int k = 0; k < 6; ++k) {
            if (values[k] > out[2 * k])
                out[2 * k] = values[k];
            if (values[k] < out[2 * k + 1])
                out[2 * k + 1] = values[k];
        }
    }
    return enabled;
}

// A flag other than 1 is answered with 1 without looking at the record. For 1 the record must have
// a valid index, a light unit and no manual entry.
int CResponseFile::UsesAutomaticLightUnit(int flag) const {
    if (flag != 1) {
        return 1;
    }
    return CIndexedFile::IsValidIndex(currentIndex) && current.LightType != 0 &&
                   current.PAREntered == 0
               ? 1
               : 0;
}

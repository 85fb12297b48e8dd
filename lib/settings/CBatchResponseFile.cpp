/*
 * Loads, saves and checks a batch of levels, each naming a response file and optionally a
 * treatment file. The file has a fixed size: a 16-byte header, one BatchHead and kLevels
 * BatchLevel records. ReadFile lets CheckFile approve version and size before it takes over any
 * record, and DoSave writes the same layout. The level checks open the files a level refers to and
 * leave their outcome in status fields and iCheckLevel, which ReportErrors turns into a message,
 * so it belongs after a load or a check.
 */
#include "lib/settings/CBatchResponseFile.h"

#include "lib/settings/ByteFields.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/Text.h"

using platform::File;
using platform::FileException;

// The buffer must hold a whole record of kSize bytes, as no length is passed. Write uses the same
// offsets, so a field added here must be added there too.
void BatchHead::Read(const uint8_t* in) {
    Id = le::GetI32(in + kOffId);
    Reserved1 = le::GetI32(in + kOffReserved1);
    Reserved2 = le::GetI32(in + kOffReserved2);
    Name.Read(in + kOffName);
    Description.Read(in + kOffDescription);
}

void BatchHead::Write(uint8_t* out) const {
    le::PutI32(out + kOffId, Id);
    le::PutI32(out + kOffReserved1, Reserved1);
    le::PutI32(out + kOffReserved2, Reserved2);
    Name.Write(out + kOffName);
    Description.Write(out + kOffDescription);
}

void BatchLevel::Read(const uint8_t* in) {
    Enabled = le::GetI32(in + kOffEnabled);
    RspIndex = le::GetI32(in + kOffRspIndex);
    RspId = le::GetI32(in + kOffRspId);
    RspPath.Read(in + kOffRspPath);
    RspName.Read(in + kOffRspName);
    TrtIndex = le::GetI32(in + kOffTrtIndex);
    TrtId = le::GetI32(in + kOffTrtId);
    TrtPath.Read(in + kOffTrtPath);
    TrtName.Read(in + kOffTrtName);
    UseTreatment = le::GetI32(in + kOffUseTreatment);
    ShowPrompt = le::GetI32(in + kOffShowPrompt);
    Prompt.Read(in + kOffPrompt);
    AutoSettle = le::GetI32(in + kOffAutoSettle);
    ForceZero = le::GetI32(in + kOffForceZero);
    RepeatCount = le::GetI32(in + kOffRepeatCount);
    TrtItemIndex = le::GetI32(in + kOffTrtItemIndex);
    TrtItemState = le::GetI32(in + kOffTrtItemState);
    TrtItemName.Read(in + kOffTrtItemName);
    TrtItemDescription.Read(in + kOffTrtItemDescription);
    // The two padding bytes are carried along so that loading and saving a file gives them back
    // unchanged.
    padding = {in[kOffPadding], in[kOffPadding + 1]};
}

void BatchLevel::Write(uint8_t* out) const {
    le::PutI32(out + kOffEnabled, Enabled);
    le::PutI32(out + kOffRspIndex, RspIndex);
    le::PutI32(out + kOffRspId, RspId);
    RspPath.Write(out + kOffRspPath);
    RspName.Write(out + kOffRspName);
    le::PutI32(out + kOffTrtIndex, TrtIndex);
    le::PutI32(out + kOffTrtId, TrtId);
    TrtPath.Write(out + kOffTrtPath);
    TrtName.Write(out + kOffTrtName);
    le::PutI32(out + kOffUseTreatment, UseTreatment);
    le::PutI32(out + kOffShowPrompt, ShowPrompt);
    Prompt.Write(out + kOffPrompt);
    le::PutI32(out + kOffAutoSettle, AutoSettle);
    le::PutI32(out + kOffForceZero, ForceZero);
    le::PutI32(out + kOffRepeatCount, RepeatCount);
    le::PutI32(out + kOffTrtItemIndex, TrtItemIndex);
    le::PutI32(out + kOffTrtItemState, TrtItemState);
    TrtItemName.Write(out + kOffTrtItemName);
    TrtItemDescription.Write(out + kOffTrtItemDescription);
    out[kOffPadding] = padding[0];
    out[kOffPadding + 1] = padding[1];
}

CBatchResponseFile::CBatchResponseFile(platform::Host& host, const platform::Clock& clock)
    : host_(host), clock_(clock) {
    SetDefaults();
}

CBatchResponseFile::~CBatchResponseFile() = default;

void CBatchResponseFile::Clear() {
    lastHeader = FileHead{};
    head = BatchHead{};
    for (int k = 0; k < kLevels; ++k) {
        ClearLevel(k);
    }
}

// Level 0 comes back enabled and the others disabled, because CheckAllLevels refuses a batch whose
// first level is off. A level number out of range changes nothing and returns 0.
int CBatchResponseFile::ClearLevel(int level) {
    if (!IsValidLevel(level)) {
        return 0;
    }
    levels[level] = BatchLevel{};
    levels[level].Enabled = level == 0 ? 1 : 0;
    return 1;
}

// Clear has to run first, as it replaces the whole head and would wipe the name, description and
// id set after it.
void CBatchResponseFile::SetDefaults() {
    Clear();
    head.Name.Set(res::IndexedFileString(31791));
    head.Description.Set(res::IndexedFileString(31792));
    head.Id = CIndexedFile::NewRecordId(clock_);
    levels[0].Enabled = 1;
}

// Returns 1 or 0 and leaves the reason in status. The size is compared only once the header has
// passed.
int CBatchResponseFile::CheckFile(File& file) {
    lastHeader = FileHead{};
    CFileHelper helper(host_);
    int result = helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 0);
    // Copied before the result is looked at, so the header that was found is available even when
    // it is refused.
    lastHeader = helper.GetFileHead();
    if (result != kStatusOk) {
        status = result;
        return 0;
    }
    result = helper.CheckFileSize(file, BatchHead::kSize, kLevels * BatchLevel::kSize, 0);
    status = result;
    return result == kStatusOk ? 1 : 0;
}

// Returns 1 after a complete read. The two checks before opening return their status code, while
// later failures return 0 and leave the code in status, so status is the place to learn the
// reason.
int CBatchResponseFile::ReadFile(int quiet) {
    status = quiet ? CFileHelper().CheckLoadable(path) : CFileHelper(host_).CheckLoadable(path);
    if (status != kStatusOk) {
        return status;
    }
    if (!CIndexedFile::FileExists(path)) {
        status = kStatusFileMissing;
        if (!quiet) {
            host_.MessageBox(
                path.empty()
                    ? std::string("Attempt to load unnamed Response Batch File")
                    : platform::Format("Response batch file\r\n'%s'\r\nNot found.", path.c_str()),
                CFileHelper::kCaption, platform::MB_OK);
        }
        return kStatusFileMissing;
    }
    File file;
    FileException error(FileException::none, path);
    if (!file.Open(path, File::modeReadWrite | File::modeNoTruncate, &error)) {
        if (!quiet)
            CFileHelper(host_).ReportFileException(error, path);
        status = CFileHelper::GetStatusFromCause(error.m_cause);
        return 0;
    }
    try {
        if (!CheckFile(file)) {
            file.Abort();
            return 0;
        }
        // One buffer serves the header, the head and the levels in turn, so BatchLevel::kSize must
        // not become smaller than BatchHead::kSize.
        uint8_t bytes[BatchLevel::kSize];
        // CheckFile has worked on the same open file, so the position is set back before the
        // header is read again.
        file.SeekToBegin();
        if (file.Read(bytes, 16) < 16) {
            status = kStatusReadError;
            return 0;
        }
        lastHeader = FileHead{le::GetI32(bytes), le::GetI32(bytes + 4), le::GetI32(bytes + 8),
                              le::GetI32(bytes + 12)};
        if (file.Read(bytes, BatchHead::kSize) < BatchHead::kSize) {
            status = kStatusReadError;
            return 0;
        }
        head.Read(bytes);
        // Each level is taken over as soon as it is read; after a short read the head and the
        // earlier levels already hold the new values.
        for (BatchLevel& level : levels) {
            if (file.Read(bytes, BatchLevel::kSize) < BatchLevel::kSize) {
                status = kStatusReadError;
                return 0;
            }
            level.Read(bytes);
        }
        file.Close();
        status = kStatusOk;
        return 1;
    } catch (const FileException& e) {
        if (!quiet)
            CFileHelper(host_).ShowExceptionReport(e);
        file.Abort();
        status = CFileHelper::GetStatusFromCause(e.m_cause);
        return 0;
    }
}

int CBatchResponseFile::DoSave(int quiet) {
    status = kStatusOk;
    // The whole file is assembled first and replaces the old one only when written.
    std::string content = CIndexedFile::MakeHeader(kMajor, kMinor);
    // The string gets its final size before the pointer is taken, because growing it later could
    // move the bytes. kFileSize must cover the header, the head and all levels, or the writes
    // below would run past the end.
    content.resize(kFileSize);
    auto* p = reinterpret_cast<uint8_t*>(content.data()) + 16;
    head.Write(p);
    p += BatchHead::kSize;
    for (const BatchLevel& level : levels) {
        level.Write(p);
        p += BatchLevel::kSize;
    }
    // An empty path never reaches ReplaceContent, so the error is set to badPath beforehand to
    // give the report and the status a cause.
    FileException error(path.empty() ? FileException::badPath : FileException::none, path);
    if (path.empty() || !CIndexedFile::ReplaceContent(path, content, error)) {
        if (!quiet)
            CFileHelper(host_).ReportFileException(error, path);
        status = CIndexedFile::FailureStatus(error);
        return 0;
    }
    status = kStatusOk;
    return 1;
}

// The search includes the starting level itself. With only level 0 enabled, a start at 0 gives 0
// and a start at 1 gives -1.
int CBatchResponseFile::FindEnabledLevelFrom(int level) const {
    if (!IsValidLevel(level))
        return -1;
    for (int k = level; k < kLevels; ++k) {
        if (levels[k].Enabled == 1)
            return k;
    }
    return -1;
}

// The range is tested first because FindEnabledLevelFrom answers -1 on both sides of it: a
// negative level lies before the list and gives 0, one beyond the end gives 1.
int CBatchResponseFile::IsPastLastEnabledLevel(int level) const {
    if (level < 0)
        return 0;
    if (level >= kLevels)
        return 1;
    return FindEnabledLevelFrom(level) == -1 ? 1 : 0;
}

// The checks run in the order repeat, response, treatment and stop at the first failure.
// iCheckLevel then keeps the failing index for ReportErrors; it goes back to -1 only when
// everything has passed.
int CBatchResponseFile::CheckLevel(int index, BatchLevel level, int checkLightUnit, int quiet) {
    iCheckLevel = index;
    if (!CheckLevelRepeat(index, level, quiet))
        return 0;
    if (!CheckResponseReference(index, level.Enabled, level, checkLightUnit, quiet))
        return 0;
    if (level.UseTreatment == 1 && !CheckTreatmentReference(level, level.TrtItemIndex, quiet)) {
        return 0;
    }
    iCheckLevel = -1;
    return 1;
}

int CBatchResponseFile::CheckLevelRepeat(int, const BatchLevel& level, int quiet) {
    // A count of 0 means no repeat and 2 to 10 are real repeats; 1 is refused, as are 11 and
    // negative counts.
    if (level.RepeatCount == 0 || (level.RepeatCount >= 2 && level.RepeatCount <= 10))
        return 1;
    if (quiet != 1) {
        host_.MessageBox("Error in Batch Level Repeat", CFileHelper::kCaption, platform::MB_OK);
    }
    return 0;
}

int CBatchResponseFile::CheckResponseReference(int, int enabled, const BatchLevel& reference,
                                               int checkLightUnit, int quiet) {
    // A disabled level needs no response file. It passes before the fields below are reset, so
    // they keep the result of an earlier check.
    if (enabled == 0)
        return 1;
    iRspCheckStatus = kStatusOk;
    bPluginCompatible = 1;
    if (reference.RspPath.IsEmpty()) {
        iRspCheckStatus = kStatusNoFileName;
        ShowSectionError(quiet, "Response", "No file Specified");
        return 0;
    }
    CResponseFile response(host_, clock_);
    response.path = reference.RspPath.Get();
    if (!response.LoadAndCheck(reference.RspIndex, reference.RspId, 0, quiet)) {
        // The status is copied out here because the response object ends with this function.
        iRspCheckStatus = response.status;
        return 0;
    }
    // An unsuitable light unit doesn't fail the check: the result is still 1, and callers must
    // look at bPluginCompatible as well.
    if (checkLightUnit == 1 && response.UsesAutomaticLightUnit(1) != 1) {
        bPluginCompatible = 0;
    }
    return 1;
}

// Passes only if the file is named, loads with the expected index and id, and has the chosen item
// enabled. Each failure leaves its own code in iTrtCheckStatus.
int CBatchResponseFile::CheckTreatmentReference(const BatchLevel& reference, int itemIndex,
                                                int quiet) {
    iTrtCheckStatus = kStatusOk;
    if (reference.TrtPath.IsEmpty()) {
        ShowSectionError(quiet, "Treatment", "No file Specified");
        iTrtCheckStatus = kStatusNoFileName;
        return 0;
    }
    CTreatmentFile treatment(host_, clock_);
    treatment.path = reference.TrtPath.Get();
    if (!treatment.LoadOrReport(reference.TrtIndex, reference.TrtId, 0, quiet)) {
        iTrtCheckStatus = treatment.status;
        return 0;
    }
    // An item index outside the group names no item: it counts as disabled.
    const bool enabled = itemIndex >= 0 && itemIndex < TreatmentGroup::kItems &&
                         treatment.current.ItemEnabled[itemIndex] != 0;
    if (!enabled) {
        ShowSectionError(quiet, "Treatment", "Referenced treatment is Disabled");
        iTrtCheckStatus = kStatusItemDisabled;
        return 0;
    }
    return 1;
}

void CBatchResponseFile::ShowSectionError(int quiet, const std::string& section,
                                          const std::string& error) {
    // Only the value 1 silences this message, whereas ReadFile and DoSave take any nonzero value
    // as quiet, so callers should keep to 0 and 1.
    if (quiet == 1)
        return;
    const std::string s = section.empty() ? "Unnamed Section" : section;
    const std::string e = error.empty() ? "Unnamed  Error" : error;
    host_.MessageBox(
        platform::Format("Batch Resonse File\r\nError in %s Section\r\n%s", s.c_str(), e.c_str()),
        CFileHelper::kCaption, platform::MB_OK);
}

int CBatchResponseFile::CheckAllLevels(int flag) {
    if (levels[0].Enabled != 1) {
        ShowSectionError(flag, "Batch Level", "First Level must be enabled.");
        return 0;
    }
    // Disabled levels are skipped. The level checks run quietly and the first failure ends the
    // loop, leaving its level in iCheckLevel for ReportErrors to show.
    for (int k = 0; k < kLevels; ++k) {
        if (levels[k].Enabled == 1 && !CheckLevel(k, levels[k], flag, 1))
            return 0;
    }
    return 1;
}

int CBatchResponseFile::CheckLevelAt(int index, int checkLightUnit) {
    if (!IsValidLevel(index))
        return 0;
    return CheckLevel(index, levels[index], checkLightUnit, 1);
}

// Shows one message at most: a problem with the batch file itself comes first, then the response,
// then the treatment. Levels count from 0 inside but from 1 for the user, so iCheckLevel 2 appears
// as Level 3.
void CBatchResponseFile::ReportErrors() {
    if (status != kStatusOk) {
        ShowSectionError(0, "Batch Response File", CFileHelper::GetStatusText(status));
    } else if (iRspCheckStatus != kStatusOk) {
        ShowSectionError(0, platform::Format("Response Section [Level %d]", iCheckLevel + 1),
                         CFileHelper::GetStatusText(iRspCheckStatus));
    } else if (iTrtCheckStatus != kStatusOk) {
        ShowSectionError(0, platform::Format("Treatment Section [Level %d]", iCheckLevel + 1),
                         CFileHelper::GetStatusText(iTrtCheckStatus));
    }
}

// Changes every level that shares path, id and index with the given one, in memory only; DoSave is
// needed to keep the result.
void CBatchResponseFile::ReplaceResponseReference(int levelIndex, const std::string& newPath,
                                                  int32_t newIndex, int32_t newId,
                                                  const std::string& newName) {
    if (!IsValidLevel(levelIndex))
        return;
    // This must be a copy: the loop also overwrites the given level, and a reference would then
    // compare the remaining levels with the new values.
    const BatchLevel old = levels[levelIndex];
    int replaced = 0;
    for (BatchLevel& level : levels) {
        if (level.RspPath == old.RspPath && level.RspId == old.RspId &&
            level.RspIndex == old.RspIndex) {
            level.RspIndex = newIndex;
            level.RspId = newId;
            level.RspPath.Set(newPath);
            level.RspName.Set(newName);
            ++replaced;
        }
    }
    if (replaced > 0) {
        host_.MessageBox(platform::Format("%d occurences replaced", replaced),
                         CFileHelper::kCaption, platform::MB_OK);
    }
}

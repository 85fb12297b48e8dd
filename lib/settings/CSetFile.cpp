/*
 * Stores up to ten sets in one binary file and keeps one of them in memory as m_Set, m_Graph and
 * m_Ranges. On disk a set is these three blocks in a row, and the sets follow a file head and an
 * index block that names the selected one. GetDetails checks a file, lists its names in
 * m_IndexTable and decodes the wanted set; the saving methods encode the current set, merge it
 * into a copy of the old bytes and replace the file in one step. They work on m_Path, which
 * GetDetails, RecreateFile and CreateDefaultFile set. m_Status holds the outcome of the checks and
 * file operations.
 */
#include "lib/settings/CSetFile.h"

#include <cstring>

#include "lib/settings/ByteFields.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Text.h"

namespace {

// Main part of a set record.
constexpr size_t kOffIndex = 0;
constexpr size_t kOffId = 4;
constexpr size_t kOffName = 8;
constexpr size_t kOffDescription = 58;
// Three links of the same shape follow, each an index, an id and a path field of 520 bytes. One
// link takes 528 bytes, so they start at 160, 688 and 1216, and the next field is at 1744.
constexpr size_t kOffParamsIndex = 160;
constexpr size_t kOffParamsId = 164;
constexpr size_t kOffParamsPath = 168;
constexpr size_t kOffResponseIndex = 688;
constexpr size_t kOffResponseId = 692;
constexpr size_t kOffResponsePath = 696;
constexpr size_t kOffTreatmentIndex = 1216;
constexpr size_t kOffTreatmentId = 1220;
constexpr size_t kOffTreatmentPath = 1224;
constexpr size_t kOffUseTreatments = 1744;
constexpr size_t kOffDataMode = 1748;
constexpr size_t kOffRecordingType = 1752;
constexpr size_t kOffRecordInterval = 1756;
constexpr size_t kOffBlockFrequency = 1760;
constexpr size_t kOffRecordsPerBlock = 1764;
constexpr size_t kOffSettleTime = 1768;
constexpr size_t kOffSteadyPnValue = 1772;
constexpr size_t kOffUseSteadyPn = 1776;
constexpr size_t kOffDataFile = 1780;
constexpr size_t kOffDataFileMode = 2300;
constexpr size_t kOffSoilDataFile = 2304;
constexpr size_t kOffSoilDataFileMode = 2824;
constexpr size_t kOffSoilUseTreatments = 2828;
constexpr size_t kOffSoilDeltaCO2 = 2832;
constexpr size_t kOffSoilMaxTime = 2836;
constexpr size_t kOffSoilTemperature = 2840;
constexpr size_t kOffSoilResultsUnits = 2844;

// Graph block.
constexpr size_t kOffTimePlotVar = 0;
// The limits are 16-bit values, so four of them take 8 bytes, while the four variables before them
// take 16.
constexpr size_t kOffTimePlotMax = 16;
constexpr size_t kOffTimePlotMin = 24;
constexpr size_t kOffTimeSpan = 32;
constexpr size_t kOffPadding = 34;
constexpr size_t kOffFontSize = 36;
constexpr size_t kOffDataPlotX = 40;
constexpr size_t kOffDataPlotY = 44;
// The limits of Y are stored ahead of those of X, although the variables stand in the order X, Y.
// Swapping them would exchange the axes of existing files.
constexpr size_t kOffDataPlotYMax = 48;
constexpr size_t kOffDataPlotYMin = 50;
constexpr size_t kOffDataPlotXMax = 52;
constexpr size_t kOffDataPlotXMin = 54;
constexpr size_t kOffTimePlotTitle = 56;
constexpr size_t kOffDataPlotTitle = 86;

// Variables 13 and 14 exist only with an add-on. ValidateGraphs and RemovePluginPlots take them
// out where no add-on may plot.
constexpr int kFirstAddOnVar = 13;
constexpr int kSecondAddOnVar = 14;
constexpr int kVarCount = 15;  // 0 to 14
// Marks a time plot slot that shows nothing. It must stay at or above kVarCount, so that it cannot
// be taken for a variable.
constexpr int kNoPlot = 1000;

// A view into the string, valid only until the string is changed or destroyed.
const uint8_t* U8(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

bool IsAddOnVar(int var) {
    return var == kFirstAddOnVar || var == kSecondAddOnVar;
}

// The unsigned comparison refuses negative indexes as well, since -1 turns into a very large
// number.
bool IsValidSetIndex(int index) {
    return static_cast<unsigned>(index) < static_cast<unsigned>(CSetFile::kMaxSets);
}

// The set count of a file of this length: its whole sets, or 1 without any.
int CountSets(size_t length) {
    // The comparison comes before the subtraction because size_t would wrap round for a file
    // shorter than its head. Two and a half sets count as 2, and a file with a head alone counts
    // as 1.
    const size_t body = length > CSetFile::kRecordsOffset ? length - CSetFile::kRecordsOffset : 0;
    const int count = static_cast<int>(body / CSetFile::kRecordSize);
    return count == 0 ? 1 : count;
}

}  // namespace

// Without a host the object reports nothing on screen, as Helper then returns a helper without
// one. The clock has to be set before Reset, which draws a record id from it.
CSetFile::CSetFile() : m_clock(&CFileHelper::SystemClock()) {
    Reset(1);
}

// The addresses of host and clock are kept, so both must live at least as long as this object.
CSetFile::CSetFile(platform::Host& host, const platform::Clock& clock)
    : m_host(&host), m_clock(&clock) {
    Reset(1);
}

CSetFile::~CSetFile() {
    Reset(0);
}

// Returns the counters, the status and the set's index and id to their start values. The index is
// zeroed before SetDefaultSet because the default names are derived from it. With a value other
// than 1 the other set fields and the name table keep their content.
void CSetFile::Reset(int withDefaults) {
    m_Set.Index = 0;
    m_Set.Id = 0;
    m_NextFreeIndex = 0;
    m_SetCount = 0;
    m_Status = kStatusOk;
    if (withDefaults == 1) {
        SetDefaultSet(0);
    }
}

// Returns the index on success. A refused index leaves m_Set.Index and m_Status unchanged.
int CSetFile::SetIndex(int index) {
    // The index table has ten entries; anything else would be stored in a
    // record that no reader can place.
    if (!IsValidSetIndex(index)) {
        return kStatusNoFileName;
    }
    m_Set.Index = index;
    return index;
}

// Chooses whether errors reach the user. m_quiet covers methods that take no quiet argument, such
// as CheckFile when GetDetails calls it.
CFileHelper CSetFile::Helper(bool quiet) const {
    return m_host != nullptr && !quiet && !m_quiet ? CFileHelper(*m_host) : CFileHelper();
}

// Checks head, size and index block in turn, with m_Status holding the result of the last step
// taken. The length is read before the head check, so that it tells how the file came in; an empty
// one has no sets to check and passes with its head alone.
int CSetFile::CheckFile(platform::File& file) {
    CFileHelper helper = Helper();
    bool wasEmpty = false;
    try {
        wasEmpty = file.IsOpen() && file.GetLength() == 0;
    } catch (const platform::FileException& e) {
        helper.ShowExceptionReport(e);
        m_Status = kStatusUndefined;
        return 0;
    }
    m_Status = helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 0);
    if (m_Status != kStatusOk) {
        return 0;
    }
    if (wasEmpty) {
        return 1;
    }
    m_Status = helper.CheckFileSize(file, static_cast<int>(IndexBlock::kSize),
                                    static_cast<int>(kRecordSize), kMaxSets);
    if (m_Status != kStatusOk) {
        return 0;
    }
    m_Status = helper.ReadIndexBlock(file, 0, kMaxSets - 1, 0);
    return m_Status == kStatusOk ? 1 : 0;
}

// Loads the set with the given index, or the stored one, and lists the names of the sets in the
// file. An id of 0 accepts a set with any id. A result of 0 does not mean that nothing changed:
// the name table and the current set may already have been overwritten.
int CSetFile::GetDetails(const std::string& path, int index, int id, int useStoredIndex,
                         int quiet) {
    CFileHelper helper = Helper(quiet != 0);
    m_quiet = quiet != 0;
    // Clears m_quiet on every way out of the method, so that a quiet load does not silence later
    // calls.
    struct QuietEnd {
        bool& flag;
        ~QuietEnd() { flag = false; }
    } quietEnd{m_quiet};
    m_Status = kStatusOk;
    if (path.empty()) {
        m_Status = kStatusNoFileName;
        return 0;
    }
    m_Status = helper.CheckLoadable(path);
    if (m_Status != kStatusOk) {
        return 0;
    }
    // Tested before the open, so that a missing file gets its own status and is not treated as one
    // that cannot be opened.
    if (!platform::File::Exists(path)) {
        m_Status = kStatusFileMissing;
        return 0;
    }
    platform::File file;
    platform::FileException error(platform::FileException::none, path);
    if (!CFileHelper::OpenForUpdate(file, path, error)) {
        m_Status = kStatusCannotOpen;
        helper.ReportFileException(error, path);
        return 0;
    }
    std::string bytes;
    int wanted = index;
    try {
        if (CheckFile(file) == 0) {
            file.Close();
            return 0;
        }
        // The path is taken over once the file has passed its checks. After a refused file, saving
        // therefore still goes to the earlier path.
        m_Path = path;
        // CheckFile read the block into a helper of its own that is gone by now. It is read again
        // so that GetIndexBlock below has the stored index.
        m_Status = helper.ReadIndexBlock(file, 0, kMaxSets - 1, 0);
        if (m_Status != kStatusOk) {
            file.Close();
            return 0;
        }
        if (useStoredIndex == 1) {
            wanted = helper.GetIndexBlock().CurrentIndex;
        }
        bytes = platform::File::ReadAll(path);
        file.Close();
    } catch (const platform::FileException& e) {
        helper.ShowExceptionReport(e);
        m_Status = kStatusUndefined;
        return 0;
    }
    m_SetCount = CountSets(bytes.size());

    ClearIndexTable();
    bool found = false;
    bool idMatches = false;
    bool foreignIndex = false;
    size_t pos = kRecordsOffset;
    // The loop goes on after the wanted set is found, because the names of the later sets are
    // still needed. If two sets share the wanted index, the later one ends up in memory.
    for (int n = 0; n < kMaxSets; ++n) {
        // Skipping a set can move pos beyond the end when the last one is cut short. This test
        // also keeps the subtraction below from wrapping round.
        if (pos >= bytes.size()) {
            break;
        }
        if (bytes.size() - pos < kMainSize) {
            m_Status = kStatusShortMain;
            return 0;
        }
        const uint8_t* record = U8(bytes) + pos;
        const int32_t recordIndex = le::GetI32(record + kOffIndex);
        if (!IsValidSetIndex(recordIndex)) {
            // A set that no entry of the table can describe is left out.
            foreignIndex = true;
            pos += kRecordSize;
            continue;
        }
        // The entry is chosen by the index in the record, not by its place in the file, so a file
        // holding sets 0 and 3 fills entries 0 and 3.
        m_IndexTable[recordIndex].Name = le::GetText(record + kOffName, kNameChars);
        m_IndexTable[recordIndex].Index = recordIndex;
        if (recordIndex != wanted) {
            pos += kRecordSize;
            continue;
        }
        MainBytes main;
        std::memcpy(main.data(), record, kMainSize);
        // Main part, graph and ranges are decoded one after another. If the file ends after the
        // main part, m_Set is already new while m_Graph and m_Ranges are still those of the
        // previous set.
        FromRecord(main);
        pos += kMainSize;
        // The set's next block; false with the status set when the file ends first.
        auto nextBlock = [&](auto& block, int shortStatus) {
            // pos advances by the block's own size, so after the range block it stands at the next
            // set, just as after a skipped one.
            if (bytes.size() - pos < block.size()) {
                m_Status = shortStatus;
                return false;
            }
            std::memcpy(block.data(), U8(bytes) + pos, block.size());
            pos += block.size();
            return true;
        };
        GraphBytes graph;
        if (!nextBlock(graph, kStatusShortGraph)) {
            return 0;
        }
        FromGraphBlock(graph);
        RangeBytes range;
        if (!nextBlock(range, kStatusShortRange)) {
            return 0;
        }
        FromRangeBlock(range);
        found = true;
        idMatches = id == 0 || m_Set.Id == id;
    }
    if (!found) {
        m_Status = kStatusIndexNotFound;
        return 0;
    }
    if (!idMatches) {
        m_Status = kStatusIdDifferent;
        return 0;
    }
    // The wanted set is loaded; the status tells that the file holds a set
    // outside the table.
    m_Status = foreignIndex ? kStatusIndexItemError : kStatusOk;
    return 1;
}

// Opens m_Path in the given mode and turns a failure into a message and a status, so that callers
// need only test for 0.
int CSetFile::OpenFile(platform::File& file, unsigned mode) {
    platform::FileException error(platform::FileException::none, m_Path);
    if (!file.Open(m_Path, mode, &error)) {
        Helper().ShowExceptionReport(error);
        m_Status = kStatusCannotOpen;
        return 0;
    }
    return 1;
}

// A trial opening ahead of a rewrite. The file is closed again before the return, because the
// methods that follow read and replace it by path.
int CSetFile::OpenAndCheck() {
    CFileHelper helper = Helper();
    platform::File file;
    if (!OpenFile(file, CFileHelper::kUpdateMode)) {
        return 0;
    }
    try {
        const int ok = CheckFile(file);
        file.Close();
        return ok;
    } catch (const platform::FileException& e) {
        file.Abort();
        helper.ShowExceptionReport(e);
        m_Status = kStatusUndefined;
        return 0;
    }
}

bool CSetFile::ReadWhole(std::string& bytes) {
    try {
        bytes = platform::File::ReadAll(m_Path);
        return true;
    } catch (const platform::FileException& e) {
        CFileHelper helper = Helper();
        helper.ShowExceptionReport(e);
        m_Status = kStatusCannotOpen;
        return false;
    }
}

// Replaces the file by way of ReplaceFileAtomically, so readers see the old content or the new
// one.
int CSetFile::ReplaceContent(const std::string& bytes) {
    bool writing = false;
    try {
        platform::ReplaceFileAtomically(m_Path, [&](platform::File& out) {
            // Set as the first act of the callback, it tells the two failures apart: an exception
            // before this point means that the output could not be opened, a later one that
            // writing failed.
            writing = true;
            out.Write(bytes);
        });
        return 1;
    } catch (const platform::FileException& e) {
        CFileHelper helper = Helper();
        helper.ShowExceptionReport(e);
        m_Status = writing ? kStatusWriteError : kStatusCannotOpen;
        return 0;
    }
}

// Saves the current set and makes it the stored selection. Without a path it returns 0 and leaves
// m_Status alone.
int CSetFile::DoSave() {
    if (m_Path.empty()) {
        return 0;
    }
    m_Status = kStatusOk;
    if (OpenAndCheck() == 0) {
        return 0;
    }
    // The index block goes into the new content with the set, so that the
    // file changes in one step or not at all.
    return InsertCurrentSet(true);
}

// Inserts the current set but keeps the index block of the file, so the stored selection stays as
// it was.
int CSetFile::DoInsertNewSet() {
    return InsertCurrentSet(false);
}

// Joins the three blocks in the order in which GetDetails takes them apart. Changing the order on
// one side only would make saved sets unreadable.
std::string CSetFile::CurrentSetBytes() const {
    std::string out(kRecordSize, '\0');
    MainBytes main;
    GraphBytes graph;
    RangeBytes range;
    ToRecord(main);
    ToGraphBlock(graph);
    ToRangeBlock(range);
    std::memcpy(out.data(), main.data(), kMainSize);
    std::memcpy(out.data() + kMainSize, graph.data(), kGraphSize);
    std::memcpy(out.data() + kMainSize + kGraphSize, range.data(), kRangeSize);
    return out;
}

// Merges the current set into the old bytes in ascending index order. FindFreeIndex depends on
// that order, as it compares a set's place with its index.
int CSetFile::InsertCurrentSet(bool withIndexBlock) {
    std::string old;
    if (!ReadWhole(old)) {
        return 0;
    }
    m_SetCount = CountSets(old.size());
    std::string head = old.substr(0, kRecordsOffset);
    // A file shorter than its head area is filled up with zeros, so that the first set still lands
    // at kRecordsOffset.
    head.resize(kRecordsOffset, '\0');
    if (withIndexBlock) {
        le::PutI32(reinterpret_cast<uint8_t*>(head.data()) + kIndexBlockOffset, m_Set.Index);
        le::PutI32(reinterpret_cast<uint8_t*>(head.data()) + kIndexBlockOffset + 4, m_Set.Id);
    }
    const size_t body = old.size() > kRecordsOffset ? old.size() - kRecordsOffset : 0;
    // A leftover piece would make the loop below read an index from an incomplete set, so such a
    // file is refused and stays unchanged.
    if (body % kRecordSize != 0) {
        m_Status = kStatusReadError;
        return 0;
    }
    const std::string current = CurrentSetBytes();
    std::string out = head;
    out.reserve(old.size() + kRecordSize);
    bool placed = false;
    // Saving set 3 into a file with 0, 2 and 5 gives 0, 2, 3, 5, because the set goes in ahead of
    // the first larger index. Saving set 2 replaces it where it stands. With no larger index in
    // the file the set is appended after the loop.
    for (size_t pos = kRecordsOffset; pos < old.size(); pos += kRecordSize) {
        const int32_t recordIndex = le::GetI32(U8(old) + pos + kOffIndex);
        if (recordIndex == m_Set.Index) {
            // Replaced once; a further record of the same index is dropped.
            if (!placed) {
                out += current;
                placed = true;
            }
            continue;
        }
        if (recordIndex > m_Set.Index && !placed) {
            out += current;
            placed = true;
        }
        out.append(old, pos, kRecordSize);
    }
    if (!placed) {
        out += current;
    }
    if (ReplaceContent(out) == 0) {
        return 0;
    }
    m_Status = kStatusOk;
    return 1;
}

// Writes a default set 0 to path. It goes through DoSave, so an existing file is merged with and
// keeps its sets of other indexes. With an empty path DoSave returns 0, but the set in memory has
// been reset by then.
int CSetFile::RecreateFile(const std::string& path) {
    m_Set.Index = 0;
    SetDefaultNames();
    SetDefaultSet(0);
    m_Set.Params = SetFileLink{};
    m_Set.DataFile.clear();
    m_Path = path;
    return DoSave();
}

// Unlike RecreateFile it refuses an empty path before anything in memory changes. The index is set
// ahead of the defaults because the default names contain it.
int CSetFile::CreateDefaultFile(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    m_Set.Index = 0;
    m_Path = path;
    SetDefaultSet(0);
    SetDefaultNames();
    return DoSave();
}

// Drops the sets whose index equals m_Set.Index and keeps the others in their order. The head and
// index block are copied unchanged, and the set in memory and its name entry stay as well. If no
// set matches, the same content is written back and the result is still 1.
int CSetFile::DoDelete() {
    if (m_Path.empty()) {
        return 0;
    }
    m_Status = kStatusOk;
    if (OpenAndCheck() == 0) {
        return 0;
    }
    std::string old;
    if (!ReadWhole(old)) {
        return 0;
    }
    const size_t body = old.size() > kRecordsOffset ? old.size() - kRecordsOffset : 0;
    if (body % kRecordSize != 0) {
        m_Status = kStatusReadError;
        return 0;
    }
    std::string out = old.substr(0, kRecordsOffset);
    for (size_t pos = kRecordsOffset; pos < old.size(); pos += kRecordSize) {
        if (le::GetI32(U8(old) + pos + kOffIndex) != m_Set.Index) {
            out.append(old, pos, kRecordSize);
        }
    }
    if (ReplaceContent(out) == 0) {
        return 0;
    }
    m_Status = kStatusOk;
    return 1;
}

// Changes the stored selection without rewriting the sets. CheckFile comes first, so that nothing
// is written into a file that is not a valid set file.
int CSetFile::SaveIndexBlock() {
    if (m_Path.empty()) {
        return 0;
    }
    CFileHelper helper = Helper();
    platform::File file;
    if (!OpenFile(file, CFileHelper::kUpdateMode)) {
        return 0;
    }
    if (CheckFile(file) == 0) {
        return 0;
    }
    m_Status = helper.WriteIndexBlock(file, 0, m_Set.Index, m_Set.Id);
    file.Abort();
    return m_Status == kStatusOk ? 1 : 0;
}

// Puts the lowest unused index into m_NextFreeIndex and returns 1. A result of 0 covers a missing
// path or file, a failed check and ten used indexes, and m_NextFreeIndex then keeps its old value.
int CSetFile::FindFreeIndex() {
    if (m_Path.empty() || !platform::File::Exists(m_Path)) {
        return 0;
    }
    platform::File file;
    if (!OpenFile(file, platform::File::modeRead)) {
        return 0;
    }
    if (CheckFile(file) == 0) {
        return 0;
    }
    file.Abort();
    std::string bytes;
    if (!ReadWhole(bytes)) {
        return 0;
    }
    m_SetCount = 0;
    size_t pos = kRecordsOffset;
    for (int i = 0; i < kMaxSets; ++i) {
        if (pos >= bytes.size()) {
            m_NextFreeIndex = i;
            return 1;
        }
        if (bytes.size() - pos < kRecordSize) {
            return 0;
        }
        // In a sorted file without gaps set i stands at place i, so the first mismatch is the gap.
        // With sets 0, 1 and 3, place 2 holds index 3 and 2 is reported as free; m_SetCount is
        // then 2, the sets ahead of the gap.
        if (le::GetI32(U8(bytes) + pos + kOffIndex) != i) {
            m_NextFreeIndex = i;
            return 1;
        }
        ++m_SetCount;
        pos += kRecordSize;
    }
    return 0;
}

// With add 1 the current set is replaced by a default set for this index, otherwise just the name
// entry is emptied. An index outside the table changes nothing and also returns 1.
int CSetFile::SetIndexEntry(int index, int add) {
    if (!IsValidSetIndex(index)) {
        return 1;
    }
    if (add == 1) {
        m_Set.Index = index;
        SetDefaultSet(0);
        m_IndexTable[index].Name = m_Set.Name;
        m_IndexTable[index].Index = index;
    } else {
        m_IndexTable[index] = SetNameEntry{};
    }
    return 1;
}

// Fills the current set with defaults and draws a new id. The index is kept unless resetIndex is
// 1, so a caller can prepare a default set for a chosen slot.
void CSetFile::SetDefaultSet(int resetIndex) {
    m_Set.RecordInterval = 1.6f;
    m_Set.BlockFrequency = 1.6f;
    m_Set.RecordsPerBlock = 1;
    m_Set.RecordingType = 0;
    m_Set.DataMode = 201;
    m_Set.DataFileMode = 1;
    m_Set.SteadyPnValue = 0.2f;
    m_Set.UseSteadyPn = 0;
    m_Set.UseTreatments = 0;
    m_Set.SettleTime = 45;
    if (resetIndex == 1) {
        m_Set.Index = 0;
    }
    m_Set.Id = CFileHelper::NewRecordId(*m_clock);
    m_Set.Params = SetFileLink{};
    m_Set.Response = SetFileLink{};
    m_Set.Treatment = SetFileLink{};
    m_Set.DataFile.clear();
    // Must come before SetDefaultNames, which enters the current set into the table again; the
    // other way round that entry would be lost.
    ClearIndexTable();
    SetDefaultGraphs();
    SetDefaultNames();
    SetDefaultRanges();
    SetDefaultCriteria();
}

// Builds name and description from the index, counted from 1, so index 0 gives "Default Set Name
// 1". An index outside the table still gets its texts but no entry.
void CSetFile::SetDefaultNames() {
    m_Set.Name = le::FitText(platform::Format("Default Set Name %d", m_Set.Index + 1), kNameChars);
    m_Set.Description =
        le::FitText(platform::Format("Default Set Description\r\nFor Set %d", m_Set.Index + 1),
                    kDescriptionChars);
    if (IsValidSetIndex(m_Set.Index)) {
        m_IndexTable[m_Set.Index].Name = m_Set.Name;
        m_IndexTable[m_Set.Index].Index = m_Set.Index;
    }
}

// Shows variables 0 to 3 in the time plots and plots 5 against 6 in the data plot, with the limits
// of a table built without add-on definitions. The casts are needed because the block stores its
// limits in 16 bits.
void CSetFile::SetDefaultGraphs() {
    const CGraphVarTable table;
    m_Graph = SetGraphBlock{};
    for (int i = 0; i < 4; ++i) {
        m_Graph.TimePlotVar[i] = i;
        m_Graph.TimePlotMax[i] = static_cast<int16_t>(table.GetDefaultMax(i));
        m_Graph.TimePlotMin[i] = static_cast<int16_t>(table.GetDefaultMin(i));
    }
    m_Graph.DataPlotX = 6;
    m_Graph.DataPlotY = 5;
    m_Graph.DataPlotYMax = static_cast<int16_t>(table.GetDefaultMax(5));
    m_Graph.DataPlotYMin = static_cast<int16_t>(table.GetDefaultMin(5));
    m_Graph.DataPlotXMax = static_cast<int16_t>(table.GetDefaultMax(6));
    m_Graph.DataPlotXMin = static_cast<int16_t>(table.GetDefaultMin(6));
    m_Graph.TimePlotTitle = "Timed Title";
    m_Graph.DataPlotTitle = "Data Title";
}

// The order is that of the file: ToRangeBlock puts 2000 at byte 0 and the fifth value, -100, at
// byte 16.
void CSetFile::SetDefaultRanges() {
    m_Ranges = {2000, 100, 10, 0, -100, 0};
}

void CSetFile::SetDefaultCriteria() {
    m_Set.SoilDataFile.clear();
    m_Set.SoilDataFileMode = 0;
    m_Set.SoilUseTreatments = 0;
    m_Set.SoilDeltaCO2 = 60;
    m_Set.SoilMaxTime = 60;
    m_Set.SoilTemperature = 25;
    m_Set.SoilResultsUnits = 0;
}

void CSetFile::ClearIndexTable() {
    m_IndexTable.fill(SetNameEntry{});
}

// Repairs a pair of limits in place and returns false if it replaced one. The maximum is settled
// first because the minimum is then compared with the final maximum. For 50 and 80 as maximum and
// minimum, the maximum goes to its default, and 80 stays if it is below that and not under the
// lower limit.
bool CSetFile::CheckRange(const CGraphVarTable& table, int var, int16_t& max, int16_t& min) const {
    bool ok = true;
    if (max > table.GetMaxLimit(var) || max <= min) {
        max = static_cast<int16_t>(table.GetDefaultMax(var));
        ok = false;
    }
    if (min < table.GetMinLimit(var) || min >= max) {
        min = static_cast<int16_t>(table.GetDefaultMin(var));
        ok = false;
    }
    return ok;
}

// Repairs the graph block in place and returns 1 only if nothing had to be changed. On 0 the
// graphs in memory differ from those loaded, and the caller decides whether to save them.
int CSetFile::ValidateGraphs(int addOnPlotsAllowed, const PlotDefinitions& addOnPlotDefinitions) {
    const CGraphVarTable table(addOnPlotDefinitions);
    bool valid = true;
    if (addOnPlotsAllowed == 0) {
        for (int32_t var : m_Graph.TimePlotVar) {
            // One add-on variable among the time plots is enough to put the whole block back to
            // its defaults, after which the remaining plots need no look.
            if (IsAddOnVar(var)) {
                SetDefaultGraphs();
                valid = false;
                break;
            }
        }
    }
    // The first plot cannot be left empty: kNoPlot is also above the limit, so it becomes variable
    // 0 here, with that variable's default limits.
    if (m_Graph.TimePlotVar[0] >= kVarCount) {
        m_Graph.TimePlotVar[0] = 0;
        m_Graph.TimePlotMax[0] = static_cast<int16_t>(table.GetDefaultMax(0));
        m_Graph.TimePlotMin[0] = static_cast<int16_t>(table.GetDefaultMin(0));
        valid = false;
    }
    for (int i = 1; i < 4; ++i) {
        const int32_t var = m_Graph.TimePlotVar[i];
        if (var < kVarCount) {
            // The &= makes the call even when valid is already false. A short-circuiting && would
            // leave the later plots unrepaired after the first fault.
            valid &= CheckRange(table, var, m_Graph.TimePlotMax[i], m_Graph.TimePlotMin[i]);
        } else if (var != kNoPlot) {
            m_Graph.TimePlotVar[i] = kNoPlot;
            valid = false;
        }
    }
    // The data plot needs two different variables. The limits still belong to the old choice at
    // this point, so the two range checks below must follow and measure them against the new one.
    if (m_Graph.DataPlotX >= kVarCount || m_Graph.DataPlotY >= kVarCount ||
        m_Graph.DataPlotX == m_Graph.DataPlotY) {
        m_Graph.DataPlotX = 5;
        m_Graph.DataPlotY = 6;
        valid = false;
    }
    valid &= CheckRange(table, m_Graph.DataPlotX, m_Graph.DataPlotXMax, m_Graph.DataPlotXMin);
    valid &= CheckRange(table, m_Graph.DataPlotY, m_Graph.DataPlotYMax, m_Graph.DataPlotYMin);
    return valid ? 1 : 0;
}

// Takes add-on variables out of the graphs and returns 1 if the block changed. Time plots 0, 1, 2
// and 13 become 0, 1, 2 and 1000.
int CSetFile::RemovePluginPlots() {
    int removed = 0;
    int remaining = 0;
    for (int32_t& var : m_Graph.TimePlotVar) {
        if (IsAddOnVar(var)) {
            var = kNoPlot;
            ++removed;
        } else if (var != kNoPlot) {
            ++remaining;
        }
    }
    // An axis of the data plot cannot be blanked as a time plot can, so an add-on variable there
    // brings back the default block.
    if (remaining - removed <= 0 || IsAddOnVar(m_Graph.DataPlotX) ||
        IsAddOnVar(m_Graph.DataPlotY)) {
        SetDefaultGraphs();
        return 1;
    }
    return removed > 0 ? 1 : 0;
}

// Copies the content of the set but not the path, status or name table, so the other object goes
// on saving to its own file.
void CSetFile::CopyTo(CSetFile& other) const {
    other.m_Set = m_Set;
    other.m_Graph = m_Graph;
    other.m_Ranges = m_Ranges;
}

// Fills the list from m_IndexTable, so a load has to come first. Returns 0 without selecting an
// entry if selectedIndex is not in the table.
int CSetFile::FillSetCombo(INameList& combo, int selectedIndex) const {
    combo.ResetContent();
    int selected = -1;
    for (const SetNameEntry& entry : m_IndexTable) {
        if (entry.Index == kFreeEntry) {
            continue;
        }
        const int item = combo.AddString(entry.Name);
        // Free entries are skipped, so a position in the list need not equal the set index. The
        // index travels as item data for that reason.
        combo.SetItemData(item, entry.Index);
        if (entry.Index == selectedIndex) {
            selected = item;
        }
    }
    if (selected < 0) {
        return 0;
    }
    combo.SetCurSel(selected);
    return 1;
}

std::string CSetFile::GetRecordingText() const {
    switch (m_Set.RecordingType) {
        case 0:
            return "Keypress Recording";
        case 2: {
            const std::string steady =
                m_Set.UseSteadyPn == 1 ? platform::Format("\r\nSteady PN = %.2f",
                                                          static_cast<double>(m_Set.SteadyPnValue))
                                       : std::string();
            std::string text =
                platform::Format("Timed Recording\r\nInterval = %.2f%s",
                                 static_cast<double>(m_Set.RecordInterval), steady.c_str());
            if (m_Set.BlockFrequency != 0) {
                text += platform::Format("\r\n%d Records @ %.2f", m_Set.RecordsPerBlock,
                                         static_cast<double>(m_Set.BlockFrequency));
            }
            return text;
        }
        case 3:
            return "Response Recording";
        case 10:
            return "Batch Response Recording";
        default:
            return "Error in Set file.";
    }
}

std::string CSetFile::GetDeltaCO2Text() const {
    return platform::Format("Delta CO2 = %.2f\r\nMax Time = %.2f",
                            static_cast<double>(m_Set.SoilDeltaCO2),
                            static_cast<double>(m_Set.SoilMaxTime));
}

// Only supplies the text. The default setting it mentions has to be selected by the caller.
std::string CSetFile::GetErrorText(int status) {
    switch (status) {
        case kStatusIndexNotFound:
            return "Index not found\r\nDefault Setting has been selected";
        case kStatusIdDifferent:
            return "The ID of the definition differs from when last used\r\nDefault Setting has "
                   "been selected";
        default:
            return platform::Format("Unknown Error in Settings file [%d]", status);
    }
}

void CSetFile::ToRecord(MainBytes& record) const {
    uint8_t* p = record.data();
    // Zeroing first gives the bytes that no field covers a fixed value, so equal sets produce
    // equal records.
    std::memset(p, 0, kMainSize);
    le::PutI32(p + kOffIndex, m_Set.Index);
    le::PutI32(p + kOffId, m_Set.Id);
    le::PutText(p + kOffName, m_Set.Name, kNameChars);
    le::PutText(p + kOffDescription, m_Set.Description, kDescriptionChars);
    le::PutI32(p + kOffParamsIndex, m_Set.Params.Index);
    le::PutI32(p + kOffParamsId, m_Set.Params.Id);
    le::PutText(p + kOffParamsPath, m_Set.Params.Path, kPathChars);
    le::PutI32(p + kOffResponseIndex, m_Set.Response.Index);
    le::PutI32(p + kOffResponseId, m_Set.Response.Id);
    le::PutText(p + kOffResponsePath, m_Set.Response.Path, kPathChars);
    le::PutI32(p + kOffTreatmentIndex, m_Set.Treatment.Index);
    le::PutI32(p + kOffTreatmentId, m_Set.Treatment.Id);
    le::PutText(p + kOffTreatmentPath, m_Set.Treatment.Path, kPathChars);
    le::PutI32(p + kOffUseTreatments, m_Set.UseTreatments);
    le::PutI32(p + kOffDataMode, m_Set.DataMode);
    le::PutI32(p + kOffRecordingType, m_Set.RecordingType);
    le::PutF32(p + kOffRecordInterval, m_Set.RecordInterval);
    le::PutF32(p + kOffBlockFrequency, m_Set.BlockFrequency);
    le::PutI32(p + kOffRecordsPerBlock, m_Set.RecordsPerBlock);
    le::PutI32(p + kOffSettleTime, m_Set.SettleTime);
    le::PutF32(p + kOffSteadyPnValue, m_Set.SteadyPnValue);
    le::PutI32(p + kOffUseSteadyPn, m_Set.UseSteadyPn);
    le::PutText(p + kOffDataFile, m_Set.DataFile, kPathChars);
    le::PutI32(p + kOffDataFileMode, m_Set.DataFileMode);
    le::PutText(p + kOffSoilDataFile, m_Set.SoilDataFile, kPathChars);
    le::PutI32(p + kOffSoilDataFileMode, m_Set.SoilDataFileMode);
    le::PutI32(p + kOffSoilUseTreatments, m_Set.SoilUseTreatments);
    le::PutF32(p + kOffSoilDeltaCO2, m_Set.SoilDeltaCO2);
    le::PutF32(p + kOffSoilMaxTime, m_Set.SoilMaxTime);
    le::PutF32(p + kOffSoilTemperature, m_Set.SoilTemperature);
    le::PutI32(p + kOffSoilResultsUnits, m_Set.SoilResultsUnits);
}

// Counterpart of ToRecord with the same offsets and text lengths; a field added to one has to be
// added to the other. Only the index has been checked before, by GetDetails, and the other values
// are taken as they stand.
void CSetFile::FromRecord(const MainBytes& record) {
    const uint8_t* p = record.data();
    m_Set.Index = le::GetI32(p + kOffIndex);
    m_Set.Id = le::GetI32(p + kOffId);
    m_Set.Name = le::GetText(p + kOffName, kNameChars);
    m_Set.Description = le::GetText(p + kOffDescription, kDescriptionChars);
    m_Set.Params = {le::GetI32(p + kOffParamsIndex), le::GetI32(p + kOffParamsId),
                    le::GetText(p + kOffParamsPath, kPathChars)};
    m_Set.Response = {le::GetI32(p + kOffResponseIndex), le::GetI32(p + kOffResponseId),
                      le::GetText(p + kOffResponsePath, kPathChars)};
    m_Set.Treatment = {le::GetI32(p + kOffTreatmentIndex), le::GetI32(p + kOffTreatmentId),
                       le::GetText(p + kOffTreatmentPath, kPathChars)};
    m_Set.UseTreatments = le::GetI32(p + kOffUseTreatments);
    m_Set.DataMode = le::GetI32(p + kOffDataMode);
    m_Set.RecordingType = le::GetI32(p + kOffRecordingType);
    m_Set.RecordInterval = le::GetF32(p + kOffRecordInterval);
    m_Set.BlockFrequency = le::GetF32(p + kOffBlockFrequency);
    m_Set.RecordsPerBlock = le::GetI32(p + kOffRecordsPerBlock);
    m_Set.SettleTime = le::GetI32(p + kOffSettleTime);
    m_Set.SteadyPnValue = le::GetF32(p + kOffSteadyPnValue);
    m_Set.UseSteadyPn = le::GetI32(p + kOffUseSteadyPn);
    m_Set.DataFile = le::GetText(p + kOffDataFile, kPathChars);
    m_Set.DataFileMode = le::GetI32(p + kOffDataFileMode);
    m_Set.SoilDataFile = le::GetText(p + kOffSoilDataFile, kPathChars);
    m_Set.SoilDataFileMode = le::GetI32(p + kOffSoilDataFileMode);
    m_Set.SoilUseTreatments = le::GetI32(p + kOffSoilUseTreatments);
    m_Set.SoilDeltaCO2 = le::GetF32(p + kOffSoilDeltaCO2);
    m_Set.SoilMaxTime = le::GetF32(p + kOffSoilMaxTime);
    m_Set.SoilTemperature = le::GetF32(p + kOffSoilTemperature);
    m_Set.SoilResultsUnits = le::GetI32(p + kOffSoilResultsUnits);
}

void CSetFile::ToGraphBlock(GraphBytes& block) const {
    uint8_t* p = block.data();
    std::memset(p, 0, kGraphSize);
    // Variables are 4 bytes apart and limits 2, so plot 3 has its variable at byte 12, its maximum
    // at 22 and its minimum at 30.
    for (size_t i = 0; i < 4; ++i) {
        le::PutI32(p + kOffTimePlotVar + 4 * i, m_Graph.TimePlotVar[i]);
        le::PutI16(p + kOffTimePlotMax + 2 * i, m_Graph.TimePlotMax[i]);
        le::PutI16(p + kOffTimePlotMin + 2 * i, m_Graph.TimePlotMin[i]);
    }
    le::PutI16(p + kOffTimeSpan, m_Graph.TimeSpan);
    le::PutI16(p + kOffPadding, m_Graph.Padding);
    le::PutI32(p + kOffFontSize, m_Graph.FontSize);
    le::PutI32(p + kOffDataPlotX, m_Graph.DataPlotX);
    le::PutI32(p + kOffDataPlotY, m_Graph.DataPlotY);
    le::PutI16(p + kOffDataPlotYMax, m_Graph.DataPlotYMax);
    le::PutI16(p + kOffDataPlotYMin, m_Graph.DataPlotYMin);
    le::PutI16(p + kOffDataPlotXMax, m_Graph.DataPlotXMax);
    le::PutI16(p + kOffDataPlotXMin, m_Graph.DataPlotXMin);
    le::PutText(p + kOffTimePlotTitle, m_Graph.TimePlotTitle, kTitleChars);
    le::PutText(p + kOffDataPlotTitle, m_Graph.DataPlotTitle, kTitleChars);
}

// Reads what ToGraphBlock writes. Padding is carried along too, so loading and saving a set
// returns those two bytes unchanged. The variables are not checked here; ValidateGraphs does that.
void CSetFile::FromGraphBlock(const GraphBytes& block) {
    const uint8_t* p = block.data();
    for (size_t i = 0; i < 4; ++i) {
        m_Graph.TimePlotVar[i] = le::GetI32(p + kOffTimePlotVar + 4 * i);
        m_Graph.TimePlotMax[i] = le::GetI16(p + kOffTimePlotMax + 2 * i);
        m_Graph.TimePlotMin[i] = le::GetI16(p + kOffTimePlotMin + 2 * i);
    }
    m_Graph.TimeSpan = le::GetI16(p + kOffTimeSpan);
    m_Graph.Padding = le::GetI16(p + kOffPadding);
    m_Graph.FontSize = le::GetI32(p + kOffFontSize);
    m_Graph.DataPlotX = le::GetI32(p + kOffDataPlotX);
    m_Graph.DataPlotY = le::GetI32(p + kOffDataPlotY);
    m_Graph.DataPlotYMax = le::GetI16(p + kOffDataPlotYMax);
    m_Graph.DataPlotYMin = le::GetI16(p + kOffDataPlotYMin);
    m_Graph.DataPlotXMax = le::GetI16(p + kOffDataPlotXMax);
    m_Graph.DataPlotXMin = le::GetI16(p + kOffDataPlotXMin);
    m_Graph.TimePlotTitle = le::GetText(p + kOffTimePlotTitle, kTitleChars);
    m_Graph.DataPlotTitle = le::GetText(p + kOffDataPlotTitle, kTitleChars);
}

void CSetFile::ToRangeBlock(RangeBytes& block) const {
    for (size_t i = 0; i < m_Ranges.size(); ++i) {
        le::PutI32(block.data() + 4 * i, m_Ranges[i]);
    }
}

// Takes the values in the order ToRangeBlock wrote them, four bytes apart, without checking them.
void CSetFile::FromRangeBlock(const RangeBytes& block) {
    for (size_t i = 0; i < m_Ranges.size(); ++i) {
        m_Ranges[i] = le::GetI32(block.data() + 4 * i);
    }
}

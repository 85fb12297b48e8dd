/*
 * Keeps one session as two parts: a shared, counted state (header, structure, latest items,
 * cursors) and the graph points. Readers use m_state directly, while changes go through State(),
 * which clones a state other sessions still share. Structure lines and treatment queries are
 * routed by the header's recording type to the batch response, the response blocks or the
 * treatment blocks, so the header must be filled first. Loading appends blocks and moves cursors
 * to them; AddRecord then counts each record at those cursors and takes its point. A later pass
 * starts with RestartPass, walks the same structure again and finishes with EndPass.
 */
#include "analysis/model/CDataSession.h"

#include <algorithm>
#include <utility>

#include "analysis/model/CAddOnItem.h"
#include "analysis/model/CDataLine.h"
#include "analysis/model/CKflSettingsItem.h"
#include "analysis/model/CRecalLine.h"

namespace {

// Records in this mode count as unflagged and may add a measured point; any other mode counts them
// as flagged and adds none.
constexpr int kModeLoad = 1231;

// The first element whose owner number is `owner`, or -1. Owner numbers
// come from counters that only grow, so they are searched by halving while
// they stay in ascending order.
template <typename Array, typename Owner>
int FindByOwner(const Array& array, bool ascending, int owner, Owner ownerOf) {
    const int count = array.GetSize();
    if (ascending) {
        int lo = 0;
        // The search keeps to the half-open range lo to hi. With owners 2, 5, 9 and 5 wanted: mid
        // 1 gives hi = 1, mid 0 gives lo = 1, and index 1 matches. With 6 wanted, lo ends at 2,
        // where 9 differs, so the result is -1.
        int hi = count;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (ownerOf(array[mid]) < owner) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        // An owner above all others, or an empty array, leaves lo at count, so the bound is tested
        // before the element is read.
        return lo < count && ownerOf(array[lo]) == owner ? lo : -1;
    }
    for (int i = 0; i < count; ++i) {
        if (ownerOf(array[i]) == owner) {
            return i;
        }
    }
    return -1;
}

}  // namespace

CDataSession::CDataSession(int index) : m_state(std::make_shared<SessionState>()) {
    // Reset puts a new state in place, so the index is written after it; set earlier, it would be
    // lost.
    Reset();
    m_state->index = index;
}

// Copies the pointer to the state, not the state. The first State() call on either side that finds
// it shared parts the two.
CDataSession::CDataSession(const CDataSession& other)
    : CDataStatus(other), m_state(other.m_state), m_points(other.m_points) {}

// A plain copy: unlike CopyFrom, it keeps the fluorescence result count.
CDataSession& CDataSession::operator=(const CDataSession& other) {
    if (this != &other) {
        CopyStatus(other);
        m_state = other.m_state;
        m_points = other.m_points;
    }
    return *this;
}

// The probe is given when the points object is made, so the whole object is replaced. Set it
// before points are taken.
void CDataSession::SetMemoryProbe(CSessionGraphPoints::MemoryProbe probe) {
    CSessionGraphPoints fresh(std::move(probe));
    m_points = std::move(fresh);
}

// Any reference from here is good for one change only: if the session is copied while a caller
// holds it, writes through it reach both sessions. Fetch it again after a copy.
CDataSession::SessionState& CDataSession::State() {
    if (m_state.use_count() > 1) {
        m_state = std::make_shared<SessionState>(*m_state);
    }
    return *m_state;
}

void CDataSession::Assign(const CDataSession& source) {
    FreeGraphPoints();
    CopyFrom(source);
}

void CDataSession::CopyFrom(const CDataSession& source) {
    // Without this test, the Reset below would empty the source before it is read.
    if (this == &source) {
        return;
    }
    Reset();
    CopyStatus(source);
    m_state = source.m_state;
    // The fluorescence result count starts again for the copy.
    if (m_state->kflResultCount != 0) {
        // State() gives the copy its own state first, so the source keeps its count. A count
        // already at zero skips this and the two go on sharing.
        State().kflResultCount = 0;
    }
    m_points = source.m_points;
}

void CDataSession::Reset() {
    CDataStatus::Reset();
    // A new state replaces the old one instead of clearing it, because other sessions may still
    // share the old one. Nobody shares the new one yet, so the lines below write to it directly.
    // The index returns to 0 as well.
    m_state = std::make_shared<SessionState>();
    m_state->header.Reset();
    m_state->batchResponse.Reset();
    m_state->phase.Reset();
    m_state->currentPair.Reset();
    m_points.Reset();
}

void CDataSession::FreeGraphPoints() {
    m_points.FreeGraphPoints();
}

void CDataSession::FreeRecalculatedPoints() {
    m_points.FreeRecalculatedPoints();
}

void CDataSession::PassRecalculatedStorage(CDataSession& next) {
    m_points.PassRecalculatedStorage(next.m_points);
}

void CDataSession::RestartRecalculatedPoints() {
    m_points.RestartRecalculatedPoints();
}

void CDataSession::FreeMeasuredPoints() {
    m_points.FreeMeasuredPoints();
}

void CDataSession::DeferMeasuredPoints() {
    m_points.SetCountOnly(1);
}

// The header, the recording structure and the pass counters stay as they are; only the points and
// the fluorescence work in progress start again.
void CDataSession::RestartMeasuredPoints() {
    m_points.Reset();
    SessionState& s = State();
    s.phase.Reset();
    s.currentPair.Reset();
}

void CDataSession::TakeMeasuredPoints(const CDataSession& built) {
    m_points.TakeMeasuredPoints(built.m_points);
}

// Puts the session's own cursors back but does not rewind the positions inside the blocks or the
// place in the system settings; RestartPass with a nonzero bRewind does that.
int CDataSession::EndPass() {
    m_points.FreeRecalculatedPoints();
    SessionState& s = State();
    s.passRecordCount = 0;
    s.currentTrtBlock = 0;
    s.currentResponseBlock = 0;
    s.currentBatchLevel = 0;
    s.dataStarted = 0;
    s.headerClosed = 0;
    s.sectionKind = kSectionNone;
    return 1;
}

// System settings, closed system settings and recalculation variables are not part of this and
// keep their last values.
void CDataSession::ResetControlItems() {
    SessionState& s = State();
    s.comment.Reset();
    s.controlB2.Reset();
    s.controlB4.Reset();
    s.steadyPn.Reset();
    s.responseControl.Reset();
}

// With bRewind 0 the pass starts at the data: the header counts as closed, and the blocks keep
// their inner positions and the current response block. Otherwise it starts at the header, and
// everything a walk moves forward goes back to its beginning.
void CDataSession::RestartPass(int bRewind) {
    SessionState& s = State();
    s.dataStarted = bRewind == 0 ? 1 : 0;
    s.headerClosed = s.dataStarted;
    s.currentTrtBlock = 0;
    s.currentBatchLevel = 0;
    s.passRecordCount = 0;
    if (bRewind != 0) {
        // MatchSystemSettings compares by place, so a walk from the top must start at the first
        // settings loaded.
        s.systemSettingsWalked = 0;
        s.currentResponseBlock = 0;
        s.batchResponse.Rewind();
        RewindTrtBlocks();
        for (int i = 0; i < s.responseBlocks.GetSize(); ++i) {
            s.responseBlocks[i].Rewind();
        }
    }
}

void CDataSession::RewindTrtBlocks() {
    SessionState& s = State();
    for (int i = 0; i < s.trtBlocks.GetSize(); ++i) {
        s.trtBlocks[i].Rewind();
    }
}

void CDataSession::SetHeaderClosed(int flag) {
    // Tested on the shared state first, so that setting the same flag again does not clone it.
    if (m_state->headerClosed != flag) {
        State().headerClosed = flag;
    }
}

void CDataSession::SetFileOffset(const uint32_t* pOffset) {
    // A null pointer stores offset 0.
    State().fileOffset = pOffset != nullptr ? static_cast<int>(*pOffset) : 0;
}

int CDataSession::AddTrtBlock(const CTrtBlockItem& block, int owner) {
    SessionState& s = State();
    if (GetRecordingType() == kRecordingBatch) {
        return s.batchResponse.SetTrtBlock(block, owner);
    }
    const int count = s.trtBlocks.GetSize();
    // An equal owner clears the flag too: after 3, 7 another 7 turns it off. AddTrtBlockInfo
    // relies on this, since it looks for further blocks of the same owner only when the flag is
    // off. Later blocks do not turn it on again.
    if (count > 0 && s.trtBlocks[count - 1].GetOwnerNumber() >= owner) {
        s.trtOwnersAscending = false;
    }
    // The new block becomes the current one, so the records that follow are counted in it.
    s.currentTrtBlock = s.trtBlocks.Add(CTrtBlockItem(owner, block));
    return IsTrtBlockIndexValid(s.currentTrtBlock);
}

int CDataSession::AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner) {
    SessionState& s = State();
    if (GetRecordingType() == kRecordingBatch) {
        return s.batchResponse.AddTrtBlockInfo(info, owner);
    }
    const int found = FindByOwner(s.trtBlocks, s.trtOwnersAscending, owner,
                                  [](const CTrtBlockItem& b) { return b.GetOwnerNumber(); });
    if (found >= 0 && s.trtBlocks[found].GetBlockNumber() == info.GetBlockNumber()) {
        return s.trtBlocks[found].AddInfo(info, owner);
    }
    // With owners 4, 4 and block numbers 1, 2, an info for owner 4 and block 2 first finds index
    // 0, whose block number differs, and the loop then reaches index 1. While owners ascend
    // strictly there is no second candidate, and the result is 0.
    if (found >= 0 && !s.trtOwnersAscending) {
        // Owner numbers repeat: the first block that matches both.
        for (int i = found + 1; i < s.trtBlocks.GetSize(); ++i) {
            CTrtBlockItem& b = s.trtBlocks[i];
            if (b.GetOwnerNumber() == owner && b.GetBlockNumber() == info.GetBlockNumber()) {
                return b.AddInfo(info, owner);
            }
        }
    }
    return 0;
}

int CDataSession::AddResponseBlock(const CResponseDetailsItem& details, int number) {
    const int type = GetRecordingType();
    if (type == kRecordingBatch) {
        return State().batchResponse.SetResponseDetails(details, number);
    }
    // Leaves before State() is called, so a line this recording type does not use costs no clone.
    if (type != kRecordingResponse) {
        return 0;
    }
    SessionState& s = State();
    const int count = s.responseBlocks.GetSize();
    // The same rule as for treatment blocks: a number that does not rise ends the halving search
    // for this array.
    if (count > 0 && s.responseBlocks[count - 1].GetOwnerNumber() >= number) {
        s.responseOwnersAscending = false;
    }
    s.currentResponseBlock = s.responseBlocks.Add(CResponseBlock(number, details));
    return s.responseBlocks.IsIndexValid(s.currentResponseBlock) ? 1 : 0;
}

int CDataSession::FindResponseBlock(int number) const {
    return FindByOwner(m_state->responseBlocks, m_state->responseOwnersAscending, number,
                       [](const CResponseBlock& b) { return b.GetOwnerNumber(); });
}

int CDataSession::AddResponseLevel(const CResponseLevelItem& level, int number) {
    const int type = GetRecordingType();
    if (type == kRecordingBatch) {
        return State().batchResponse.AddResponseLevel(level, number);
    }
    if (type != kRecordingResponse) {
        return 0;
    }
    const int found = FindResponseBlock(number);
    // The index found stays good across State(), which may replace the array by a copy; a
    // reference taken before it would still point into the shared one. The current response block
    // is not moved here, unlike in NextResponseLevel.
    return found >= 0 ? State().responseBlocks[found].AddLevel(level) : 0;
}

int CDataSession::NextResponseLevel(const CResponseLevelItem& level, int number) {
    const int type = GetRecordingType();
    if (type == kRecordingBatch) {
        return State().batchResponse.NextResponseLevel(level, number);
    }
    if (type != kRecordingResponse) {
        return 0;
    }
    const int found = FindResponseBlock(number);
    // An unknown number leaves the current block where it was.
    if (found < 0) {
        return 0;
    }
    // A pass follows the file into the block, so that its records count
    // there and the counters show it.
    State().currentResponseBlock = found;
    return State().responseBlocks[found].NextLevel(level);
}

int CDataSession::SetBatchResponseDetails(const CBatchResponseDetailsItem& details) {
    State().batchResponse.SetDetails(details);
    return 1;
}

int CDataSession::AddBatchLevel(const CBatchResponseLevelItem& level) {
    SessionState& s = State();
    const int result = s.batchResponse.AddLevel(level);
    // Only an added level becomes current: with three levels now held, the index is 2. Any other
    // result leaves the earlier level current.
    if (result == 1) {
        s.currentBatchLevel = s.batchResponse.GetLevelCount() - 1;
    }
    return result;
}

int CDataSession::SelectTreatment(const CTreatmentItem& treatment) {
    // The index is checked on the shared state, so a treatment with no block or level to go to
    // returns 0 without a clone.
    if (GetRecordingType() == kRecordingBatch) {
        return IsBatchLevelIndexValid(m_state->currentBatchLevel) == 1
                   ? State().batchResponse.SelectTreatment(treatment)
                   : 0;
    }
    return IsTrtBlockIndexValid(m_state->currentTrtBlock) == 1
               ? State().trtBlocks[m_state->currentTrtBlock].SelectTreatment(treatment)
               : 0;
}

int CDataSession::RewindBatchResponse() {
    return State().batchResponse.Rewind();
}

int CDataSession::SelectBatchLevel(const CBatchResponseLevelItem& level) {
    return State().batchResponse.SelectLevel(level);
}

// Both the latest value and the list are updated. SetSystemSettings changes only the latest, so a
// later pass can use it without growing the list that MatchSystemSettings walks.
void CDataSession::AddSystemSettings(const CSystemSettingsItem& item) {
    SessionState& s = State();
    s.systemSettings = item;
    s.systemSettingsSeen.push_back(item);
}

int CDataSession::MatchSystemSettings(const CSystemSettingsItem& item) {
    SessionState& s = State();
    if (s.systemSettingsWalked >= s.systemSettingsSeen.size()) {
        return 0;
    }
    // The place moves on even when the line differs, so one mismatch does not shift the rest. With
    // A, B, A loaded, a walk over A, C, A gives 1, 0, 1, and a fourth line gives 0.
    return s.systemSettingsSeen[s.systemSettingsWalked++].IsEqual(item) ? 1 : 0;
}

int CDataSession::IsTrtBlockIndexValid(int index) const {
    return m_state->trtBlocks.IsIndexValid(index) ? 1 : 0;
}

int CDataSession::IsBatchLevelIndexValid(int index) const {
    return m_state->batchResponse.IsLevelIndexValid(index);
}

void CDataSession::GetTreatmentBlocks(CTrtBlockArray& blocks) const {
    if (GetRecordingType() == kRecordingBatch) {
        // The caller's array is left untouched, not emptied, so what it held before is still
        // there.
        return;
    }
    blocks = m_state->trtBlocks;
}

void CDataSession::GetBatchLevelTrtBlocks(CTrtBlockArray& blocks, int level, int repeat) const {
    if (GetRecordingType() != kRecordingBatch) {
        return;
    }
    // For a batch recording the caller's array is replaced by exactly one block, that of the level
    // and repeat.
    blocks.RemoveAll();
    blocks.Add(m_state->batchResponse.GetLevelTrtBlock(level, repeat));
}

void CDataSession::GetResponseBlocks(CResponseBlockArray& blocks) const {
    blocks = m_state->responseBlocks;
}

CTreatmentItem CDataSession::GetCurrentTreatment() const {
    if (GetRecordingType() == kRecordingBatch) {
        return m_state->batchResponse.GetCurrentTreatment();
    }
    return IsTrtBlockIndexValid(m_state->currentTrtBlock) == 1
               ? m_state->trtBlocks[m_state->currentTrtBlock].GetCurrentTreatment()
               : CTreatmentItem();
}

CTrtBlockInfoItem CDataSession::GetCurrentTrtBlockInfo() const {
    if (GetRecordingType() == kRecordingBatch) {
        return m_state->batchResponse.GetCurrentTrtBlockInfo();
    }
    return IsTrtBlockIndexValid(m_state->currentTrtBlock) == 1
               ? m_state->trtBlocks[m_state->currentTrtBlock].GetCurrentInfo()
               : CTrtBlockInfoItem();
}

CTrtBlockItem CDataSession::GetCurrentTrtBlock() const {
    if (GetRecordingType() == kRecordingBatch) {
        return m_state->batchResponse.GetCurrentTrtBlock();
    }
    return m_state->trtBlocks.GetAt(m_state->currentTrtBlock);
}

CResponseBlock CDataSession::GetCurrentResponseBlock() const {
    return m_state->responseBlocks.GetAt(m_state->currentResponseBlock);
}

void CDataSession::AddRecord(int mode, int prevType, const CDataLine* line, int fileType,
                             const FluorSystemTime& time) {
    SessionState& s = State();
    ++s.passRecordCount;
    s.dataStarted = 1;
    const int flagged = mode != kModeLoad ? 1 : 0;
    // The three counts are independent: one record can count in a treatment block, a response
    // block and the batch response, whichever are present.
    if (s.trtBlocks.GetSize() > 0 && s.trtBlocks.IsIndexValid(s.currentTrtBlock)) {
        s.trtBlocks[s.currentTrtBlock].CountRecord(prevType, flagged);
    }
    if (s.responseBlocks.GetSize() > 0 && s.responseBlocks.IsIndexValid(s.currentResponseBlock)) {
        s.responseBlocks[s.currentResponseBlock].CountRecord(prevType, flagged);
    }
    if (s.batchResponse.GetLevelCount() > 0) {
        s.batchResponse.CountRecord(prevType, flagged);
    }
    // Past this point only loading goes on. A null line is still counted above but gives no point.
    if (mode != kModeLoad || line == nullptr) {
        return;
    }
    // A new point starts with an empty phase and pair, so nothing from the record before leaks
    // into it. The empty pair added keeps the pair list as long as the point list, which
    // LatestPointPaired tests.
    if (m_points.AddMeasuredPoint(line, fileType, time) == 1 && IsFluorescenceSession() == 1) {
        s.phase.Reset();
        s.currentPair.Reset();
        if (m_points.IsCountOnly() == 0) {
            m_points.AddPair(CKflMeasurementPair());
        }
    }
}

bool CDataSession::CountsRecordsOnly(int mode) const {
    // Fluorescence rules it out in every mode, because AddRecord may also have a phase and pair to
    // restart.
    if (IsFluorescenceSession() == 1) {
        return false;
    }
    return mode != kModeLoad || m_points.IsCountOnly() == 1;
}

void CDataSession::AddRecords(int mode, int prevType, int count) {
    // Returns before State(), so a zero count neither marks the data as started nor clones the
    // state.
    if (count == 0) {
        return;
    }
    SessionState& s = State();
    // Adding 50 and then -3 leaves 47. Records are taken back from the blocks current at that
    // moment, so do it with the same mode and type and before a cursor moves. The data stays
    // marked as started.
    s.passRecordCount += count;
    s.dataStarted = 1;
    const int flagged = mode != kModeLoad ? 1 : 0;
    if (s.trtBlocks.GetSize() > 0 && s.trtBlocks.IsIndexValid(s.currentTrtBlock)) {
        s.trtBlocks[s.currentTrtBlock].CountRecord(prevType, flagged, count);
    }
    if (s.responseBlocks.GetSize() > 0 && s.responseBlocks.IsIndexValid(s.currentResponseBlock)) {
        s.responseBlocks[s.currentResponseBlock].CountRecord(prevType, flagged, count);
    }
    if (s.batchResponse.GetLevelCount() > 0) {
        s.batchResponse.CountRecord(prevType, flagged, count);
    }
    if (mode == kModeLoad) {
        m_points.CountRecords(count);
    }
}

bool CDataSession::LatestPointPaired() const {
    if (m_points.IsCountOnly() == 1) {
        // Each record counted stands for its point and that point's pair.
        return m_points.GetRecordCount() > 0 && IsFluorescenceSession() == 1;
    }
    const int points = m_points.GetMeasuredCount();
    // AddRecord adds a pair with each fluorescence point, so equal counts mean the last point has
    // one. In a session without fluorescence, 12 points stand against 0 pairs and the answer is
    // false.
    return points > 0 && points == m_points.GetPairCount();
}

void CDataSession::AddRecalculatedPoint(const CRecalLine* recalLine, int fileType,
                                        int bRecalculated, const FluorSystemTime& time) {
    m_points.AddRecalculatedPoint(recalLine, fileType, bRecalculated, time);
}

void CDataSession::AddRecalculatedPoints(std::span<const GraphPoint> points) {
    m_points.AddRecalculatedPoints(points, GetRecordCount());
}

// Read from the header at each call, so the add-on must be in the header before records are added,
// or their points get no pairs.
int CDataSession::IsFluorescenceSession() const {
    return m_state->header.AddOn().GetAddOnType() == CAddOnItem::kAddOnFluorescence ? 1 : 0;
}

int CDataSession::GetTraceFlags() const {
    return m_state->header.AddOn().GetKflAddOn().GetSettings().Get(CKflSettingsItem::kTraceFlags);
}

int CDataSession::AddKflResults(const CKflCalcResultsItem& results, const FluorSystemTime& time) {
    SessionState& s = State();
    // Cleared first, so that calculation parameters or traces of earlier results do not stay
    // beside the new ones. The pair is not touched until UpdateKflPhase or StoreKflMeasurement.
    s.phase.Reset();
    s.phase.SetResults(results, time);
    ++s.kflResultCount;
    return 1;
}

void CDataSession::UpdateKflPhase(const CKflPhaseData& phase) {
    SessionState& s = State();
    s.phase.CopyFrom(phase);
    const int flags = GetTraceFlags();
    // When the settings ask for traces and the phase has none yet, the phase is kept but not
    // stored in the pair; a later call that brings them does that.
    if (CKflPhaseData::WantsTraces(flags) == 1 && s.phase.HasTraces(flags) == 0) {
        return;
    }
    if (LatestPointPaired()) {
        // The current pair is a working copy; the list shows the change only once SetPairAt has
        // written it back.
        s.currentPair.StorePhase(s.phase);
        m_points.SetPairAt(m_points.GetMeasuredCount() - 1, s.currentPair);
    }
}

int CDataSession::StoreKflMeasurement(const CKflCalcResultsItem& results) {
    SessionState& s = State();
    // A refused result returns 0 before the list is written, so the stored pair keeps its earlier
    // content.
    if (s.currentPair.StoreRecalcResults(results, s.phase.HasTraces(GetTraceFlags())) != 1) {
        return 0;
    }
    m_points.SetPairAt(m_points.GetMeasuredCount() - 1, s.currentPair);
    return 1;
}

int CDataSession::SetKflCalcParams(const CKflCalcParamItem& params) {
    // Parameters belong to results already present, so AddKflResults must come first; it resets
    // the phase and would drop parameters set before it.
    if (m_state->phase.m_results.IsPresent() == 0) {
        return 0;
    }
    return State().phase.SetCalcParam(params);
}

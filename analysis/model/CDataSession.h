#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "analysis/model/CBatchResponseBlock.h"
#include "analysis/model/CClosedSystemSettingsItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CControlB2Item.h"
#include "analysis/model/CControlB4Item.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CKflCalcParamItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CKflMeasurementPair.h"
#include "analysis/model/CKflPhaseData.h"
#include "analysis/model/CModelArray.h"
#include "analysis/model/CRecalVarsItem.h"
#include "analysis/model/CResponseBlock.h"
#include "analysis/model/CResponseControlItem.h"
#include "analysis/model/CSessionGraphPoints.h"
#include "analysis/model/CSessionHeader.h"
#include "analysis/model/CSteadyPnItem.h"
#include "analysis/model/CSystemSettingsItem.h"
#include "analysis/model/CTrtBlockItem.h"

class CDataLine;
class CRecalLine;

using CTrtBlockArray = CModelArray<CTrtBlockItem>;
using CResponseBlockArray = CModelArray<CResponseBlock>;

// One session of a data file: its header, its recording structure
// (treatment blocks, response blocks or the batch response), the latest
// control, comment and settings lines, its fluorescence records and its
// graph points.
//
// A session is a value. Copies share what they have not changed since they
// were made, so that handing one out costs the same for a long file as for
// a short one; changing either side leaves the other as it was.
class CDataSession : public CDataStatus {
public:
    // Section kinds.
    static constexpr int kSectionNone = 100;
    static constexpr int kSectionData = 201;
    static constexpr int kSectionDump = 202;
    static constexpr int kSectionClosedSystem = 203;
    // Recording types the structure follows.
    static constexpr int kRecordingResponse = 3;
    static constexpr int kRecordingBatch = 10;

    explicit CDataSession(int index = 0);
    CDataSession(const CDataSession& other);
    CDataSession& operator=(const CDataSession& other);
    ~CDataSession() override = default;

    // The memory status that decides the thinning of the points.
    void SetMemoryProbe(CSessionGraphPoints::MemoryProbe probe);

    void Assign(const CDataSession& source);
    void CopyFrom(const CDataSession& source);
    void Reset();
    void FreeGraphPoints();
    // A walk that leaves the session gives up its recalculated points.
    void FreeRecalculatedPoints();
    // Gives up the recalculated points, their storage going to next's.
    void PassRecalculatedStorage(CDataSession& next);
    // Neither recalculated points nor records counted for them: they are
    // taken again from the file the recalculation wrote
    // (CRecordFileReader::ReadRecalculatedPoints).
    void RestartRecalculatedPoints();
    // Another session shown gives up this one's measured points.
    void FreeMeasuredPoints();
    // Loading: records are counted, their points are taken when the session
    // is shown, from a copy that reads the session's lines again: it starts
    // from no points with the fluorescence phase and pair reset, and hands
    // its points over with TakeMeasuredPoints.
    void DeferMeasuredPoints();
    void RestartMeasuredPoints();
    void TakeMeasuredPoints(const CDataSession& built);
    int EndPass();
    void ResetControlItems();
    void RestartPass(int bRewind);
    // Every treatment block back to its first entry, where a later pass
    // starts: records before the session's first treatment line belong to
    // it.
    void RewindTrtBlocks();
    void SetHeaderClosed(int flag);
    void SetFileOffset(const uint32_t* pOffset);
    int GetFileOffset() const { return m_state->fileOffset; }

    // Recording structure, routed by the recording type.
    int AddTrtBlock(const CTrtBlockItem& block, int owner);
    int AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner);
    int AddResponseBlock(const CResponseDetailsItem& details, int number);
    int AddResponseLevel(const CResponseLevelItem& level, int number);
    int NextResponseLevel(const CResponseLevelItem& level, int number);
    int SetBatchResponseDetails(const CBatchResponseDetailsItem& details);
    int AddBatchLevel(const CBatchResponseLevelItem& level);
    int SelectTreatment(const CTreatmentItem& treatment);
    // The later passes: the batch response from its start, and the level and
    // repeat a ";BatchResponseLevel=" line names.
    int RewindBatchResponse();
    int SelectBatchLevel(const CBatchResponseLevelItem& level);
    int IsTrtBlockIndexValid(int index) const;
    int IsBatchLevelIndexValid(int index) const;
    void GetTreatmentBlocks(CTrtBlockArray& blocks) const;
    void GetBatchLevelTrtBlocks(CTrtBlockArray& blocks, int level, int repeat) const;
    void GetResponseBlocks(CResponseBlockArray& blocks) const;
    CTreatmentItem GetCurrentTreatment() const;
    CTrtBlockInfoItem GetCurrentTrtBlockInfo() const;
    CTrtBlockItem GetCurrentTrtBlock() const;
    CResponseBlock GetCurrentResponseBlock() const;

    // Records and points.
    void AddRecord(int mode, int prevType, const CDataLine* line, int fileType,
                   const FluorSystemTime& time);
    // Whether a record of this mode does no more than be counted: no point
    // taken, no fluorescence pair; then AddRecords counts many at once.
    bool CountsRecordsOnly(int mode) const;
    // count records, each following a line of type prevType, as AddRecord
    // counts them (CountsRecordsOnly must hold); a negative count takes
    // records counted so back.
    void AddRecords(int mode, int prevType, int count);
    void AddRecalculatedPoint(const CRecalLine* recalLine, int fileType, int bRecalculated,
                              const FluorSystemTime& time);
    // Points filled on other threads, one per record in order.
    void AddRecalculatedPoints(std::span<const GraphPoint> points);

    // Fluorescence records.
    int AddKflResults(const CKflCalcResultsItem& results, const FluorSystemTime& time);
    void UpdateKflPhase(const CKflPhaseData& phase);
    int StoreKflMeasurement(const CKflCalcResultsItem& results);
    int SetKflCalcParams(const CKflCalcParamItem& params);
    CKflPhaseData GetKflPhase() const { return m_state->phase; }

    // The header and the session's own items.
    CSessionHeader GetHeader() const { return m_state->header; }
    const CSessionHeader& Header() const { return m_state->header; }
    CSessionHeader& MutableHeader() { return State().header; }
    CCommentItem GetCurrentComment() const { return m_state->comment; }
    void SetComment(const CCommentItem& item) { State().comment = item; }
    CSystemSettingsItem GetSystemSettings() const { return m_state->systemSettings; }
    void SetSystemSettings(const CSystemSettingsItem& item) { State().systemSettings = item; }
    // Load: the session's system settings, remembered in file order. A walk
    // then compares each line with the one loaded at the same place, so a
    // session whose settings changed between records is not taken for a
    // changed file. 1 when the line is the one loaded there.
    void AddSystemSettings(const CSystemSettingsItem& item);
    int MatchSystemSettings(const CSystemSettingsItem& item);
    CControlB2Item GetControlB2() const { return m_state->controlB2; }
    void SetControlB2(const CControlB2Item& item) { State().controlB2 = item; }
    CControlB4Item GetControlB4() const { return m_state->controlB4; }
    void SetControlB4(const CControlB4Item& item) { State().controlB4 = item; }
    CSteadyPnItem GetSteadyPn() const { return m_state->steadyPn; }
    void SetSteadyPn(const CSteadyPnItem& item) { State().steadyPn = item; }
    CClosedSystemSettingsItem GetClosedSystemSettings() const {
        return m_state->closedSystemSettings;
    }
    void SetClosedSystemSettings(const CClosedSystemSettingsItem& item) {
        State().closedSystemSettings = item;
    }
    CResponseControlItem GetResponseControl() const { return m_state->responseControl; }
    void SetResponseControl(const CResponseControlItem& item) { State().responseControl = item; }
    CRecalVarsItem GetRecalcVars() const { return m_state->recalcVars; }
    void SetRecalcVars(const CRecalVarsItem& item) { State().recalcVars = item; }
    int GetRecordingType() const { return m_state->header.GetRecordingType(); }

    // Counters and positions.
    int GetIndex() const { return m_state->index; }
    int GetPassRecordCount() const { return m_state->passRecordCount; }
    int GetRecordCount() const { return m_points.GetRecordCount(); }
    int GetRecalculatedPointCounter() const { return m_points.GetRecalculatedCounter(); }
    int GetSectionKind() const { return m_state->sectionKind; }
    void SetSectionKind(int kind) { State().sectionKind = kind; }
    int IsRecalculable() const { return m_state->recalculable; }
    void SetRecalculable(int flag) { State().recalculable = flag; }
    int IsDataStarted() const { return m_state->dataStarted; }
    int IsHeaderClosed() const { return m_state->headerClosed; }
    int GetKflResultCount() const { return m_state->kflResultCount; }
    int GetTrtBlockCount() const { return m_state->trtBlocks.GetSize(); }
    int GetCurrentTrtBlockIndex() const { return m_state->currentTrtBlock; }
    int GetResponseBlockCount() const { return m_state->responseBlocks.GetSize(); }
    int GetCurrentResponseBlockIndex() const { return m_state->currentResponseBlock; }
    int GetCurrentBatchLevel() const { return m_state->currentBatchLevel; }
    const CBatchResponseBlock& GetBatchResponse() const { return m_state->batchResponse; }

    // Graph points and the fluorescence pair of each measured point.
    int GetPointStep() const { return m_points.GetStep(); }
    int GetMeasuredPointCount() const { return m_points.GetMeasuredCount(); }
    int GetRecalculatedPointCount() const { return m_points.GetRecalculatedCount(); }
    std::span<const GraphPoint> GetMeasuredPoints() const { return m_points.GetMeasuredPoints(); }
    std::span<const GraphPoint> GetRecalculatedPoints() const {
        return m_points.GetRecalculatedPoints();
    }
    const CKflMeasurementPairList& GetMeasurementPairs() const { return m_points.GetPairs(); }
    const CSessionGraphPoints& GetGraphPoints() const { return m_points; }

private:
    struct SessionState {
        int passRecordCount = 0;
        int index = 0;
        int sectionKind = kSectionNone;
        int recalculable = 0;
        int kflResultCount = 0;
        CSessionHeader header;
        CTrtBlockArray trtBlocks;
        bool trtOwnersAscending = true;
        CSystemSettingsItem systemSettings;
        std::vector<CSystemSettingsItem> systemSettingsSeen;
        size_t systemSettingsWalked = 0;
        int currentTrtBlock = 0;
        CResponseBlockArray responseBlocks;
        bool responseOwnersAscending = true;
        int currentResponseBlock = 0;
        int dataStarted = 0;
        int headerClosed = 0;
        CCommentItem comment;
        int fileOffset = 0;
        CBatchResponseBlock batchResponse;
        CKflPhaseData phase;
        CKflMeasurementPair currentPair;
        int currentBatchLevel = 0;
        CClosedSystemSettingsItem closedSystemSettings;
        CResponseControlItem responseControl;
        CControlB2Item controlB2;
        CControlB4Item controlB4;
        CSteadyPnItem steadyPn;
        CRecalVarsItem recalcVars;
    };

    // The state to change, made this session's own first.
    SessionState& State();
    int GetTraceFlags() const;
    int IsFluorescenceSession() const;
    // The latest measured point has its fluorescence pair to fill.
    bool LatestPointPaired() const;
    // The first response block of that owner number; -1 when none.
    int FindResponseBlock(int number) const;

    std::shared_ptr<SessionState> m_state;
    CSessionGraphPoints m_points;
};

#pragma once

#include "analysis/model/CBatchLevelGroup.h"
#include "analysis/model/CBatchResponseDetailsItem.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CModelArray.h"

using CBatchLevelGroupArray = CModelArray<CBatchLevelGroup>;

// The batch response of a batch-response recording: its details and its
// levels, each run as one or more repeats, with the level the records now
// belong to.
class CBatchResponseBlock : public CDataStatus {
public:
    static constexpr int kMaxLevels = 10;

    CBatchResponseBlock() { Reset(); }
    ~CBatchResponseBlock() override = default;

    void Reset();
    void CopyFrom(const CBatchResponseBlock& other);
    // A second details line starts the batch response afresh.
    int SetDetails(const CBatchResponseDetailsItem& details);
    int AddLevel(const CBatchResponseLevelItem& level);
    int SetResponseDetails(const CResponseDetailsItem& details, int number);
    int AddResponseLevel(const CResponseLevelItem& level, int number);
    int NextResponseLevel(const CResponseLevelItem& level, int number);
    int SetTrtBlock(const CTrtBlockItem& block, int owner);
    int AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner);
    int SelectTreatment(const CTreatmentItem& treatment);
    // Counts `count` records at once.
    void CountRecord(int prevType, int flagged, int count = 1);
    int IsLevelIndexValid(int index) const { return m_levels.IsIndexValid(index) ? 1 : 0; }
    // The level keeps its new place even when its repeat is refused.
    int SelectLevel(const CBatchResponseLevelItem& level);
    int Rewind();

    CBatchLevelGroup GetLevel(int index) const { return m_levels.GetAt(index); }
    CBatchLevelGroup GetCurrentLevel() const { return m_levels.GetAt(m_currentLevel); }
    CTrtBlockItem GetLevelTrtBlock(int level, int repeat) const;
    CBatchResponseDetailsItem GetDetails() const { return m_details; }
    // The treatment entry and block of the current repeat of the current level.
    CTreatmentItem GetCurrentTreatment() const;
    CTrtBlockInfoItem GetCurrentTrtBlockInfo() const;
    CTrtBlockItem GetCurrentTrtBlock() const;

    int GetLevelCount() const { return m_levels.GetSize(); }
    int GetCurrentLevelIndex() const { return m_currentLevel; }

private:
    CBatchResponseDetailsItem m_details;
    CBatchLevelGroupArray m_levels;
    int m_currentLevel = 0;
};

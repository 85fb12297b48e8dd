#pragma once

#include "analysis/model/CBatchLevelBlock.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CModelArray.h"

using CBatchLevelBlockArray = CModelArray<CBatchLevelBlock>;

// One level of a batch response: its repeats and the one the records now
// belong to.
class CBatchLevelGroup : public CDataStatus {
public:
    CBatchLevelGroup() { Reset(); }
    ~CBatchLevelGroup() override = default;

    void Reset();
    void CopyFrom(const CBatchLevelGroup& other);
    int IsIndexValid(int index) const { return m_repeats.IsIndexValid(index) ? 1 : 0; }
    // Later repeats start from copies of the first one's response details and
    // treatment block, with the treatments' counts cleared.
    int AddRepeat(const CBatchResponseLevelItem& level);

    int SetResponseDetails(const CResponseDetailsItem& details, int number);
    int AddResponseLevel(const CResponseLevelItem& level, int number);
    int NextResponseLevel(const CResponseLevelItem& level, int number);
    int SetTrtBlock(const CTrtBlockItem& block, int owner);
    int AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner);
    int SelectTreatment(const CTreatmentItem& treatment);
    // Counts `count` records at once.
    void CountRecord(int prevType, int flagged, int count = 1);
    int SelectRepeat(const CBatchResponseLevelItem& level);
    int Rewind();

    CResponseBlock GetResponseBlock(int index) const;
    CTrtBlockItem GetTrtBlock(int index) const;
    CTrtBlockItem GetCurrentTrtBlock() const { return GetTrtBlock(m_currentRepeat); }
    CBatchLevelBlock GetCurrentBlock() const;
    // The current repeat's treatment entry, without copying the block.
    CTreatmentItem GetCurrentTreatment() const;
    CTrtBlockInfoItem GetCurrentTrtBlockInfo() const;

    int GetRepeatCount() const { return m_repeats.GetSize(); }
    int GetCurrentRepeat() const { return m_currentRepeat; }

private:
    CBatchLevelBlockArray m_repeats;
    int m_currentRepeat = 0;
};

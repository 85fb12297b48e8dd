#pragma once

#include "analysis/model/CBatchResponseLevelItem.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CResponseBlock.h"
#include "analysis/model/CResponseDetailsItem.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockInfoItem.h"
#include "analysis/model/CTrtBlockItem.h"

// One repeat of a batch level: the ";BatchResponseLevel=" line that opened
// it, with its own response block and treatment block.
class CBatchLevelBlock : public CDataStatus {
public:
    CBatchLevelBlock() { Reset(); }
    ~CBatchLevelBlock() override = default;

    void Reset();
    void CopyFrom(const CBatchLevelBlock& other);
    int SetLevelItem(const CBatchResponseLevelItem& level);
    // Only the first details a repeat is given count.
    int SetResponseDetails(const CResponseDetailsItem& details, int number);
    void GetResponseDetails(CResponseDetailsItem& details, int& number) const;
    int AddResponseLevel(const CResponseLevelItem& level, int number);
    int NextResponseLevel(const CResponseLevelItem& level, int number);
    // Counts `count` records at once.
    void CountRecord(int prevType, int flagged, int count = 1);
    // Only the first treatment block a repeat is given counts.
    int SetTrtBlock(const CTrtBlockItem& block, int owner);
    int AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner);
    int SelectTreatment(const CTreatmentItem& treatment);
    void Rewind() { m_responseBlock.Rewind(); }

    CResponseBlock GetResponseBlock() const { return m_responseBlock; }
    CTrtBlockItem GetTrtBlock() const { return m_trtBlock; }
    const CTrtBlockItem& TrtBlock() const { return m_trtBlock; }
    const CBatchResponseLevelItem& GetLevelItem() const { return m_levelItem; }

private:
    CBatchResponseLevelItem m_levelItem;
    CResponseBlock m_responseBlock;
    CTrtBlockItem m_trtBlock;
};

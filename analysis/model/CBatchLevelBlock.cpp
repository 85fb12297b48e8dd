/*
 * Gathers what belongs to one repeat of a batch level: the line that opened it, a response block
 * and a treatment block. Calls for response levels, treatments and record counts are passed on to
 * the block concerned. Response details have to be set before response levels, because
 * AddResponseLevel refuses a level until they are present.
 */
#include "analysis/model/CBatchLevelBlock.h"

void CBatchLevelBlock::Reset() {
    CDataStatus::Reset();
    m_responseBlock.Reset();
    m_trtBlock.Reset();
    m_levelItem.Reset();
}

void CBatchLevelBlock::CopyFrom(const CBatchLevelBlock& other) {
    CopyStatus(other);
    m_responseBlock.Reset();
    m_responseBlock.CopyFrom(other.m_responseBlock);
    m_trtBlock.Reset();
    m_trtBlock.CopyFrom(other.m_trtBlock);
    m_levelItem.CopyFrom(other.m_levelItem);
}

int CBatchLevelBlock::SetLevelItem(const CBatchResponseLevelItem& level) {
    m_levelItem.CopyFrom(level);
    return 1;
}

int CBatchLevelBlock::SetResponseDetails(const CResponseDetailsItem& details, int number) {
    if (m_responseBlock.GetDetails().IsPresent() == 1) {
        return 0;
    }
    // Replaces the whole response block, not only its details, so nothing put there earlier
    // survives.
    m_responseBlock = CResponseBlock(number, details);
    return 1;
}

void CBatchLevelBlock::GetResponseDetails(CResponseDetailsItem& details, int& number) const {
    details = m_responseBlock.GetDetails();
    number = m_responseBlock.GetOwnerNumber();
}

int CBatchLevelBlock::AddResponseLevel(const CResponseLevelItem& level, int number) {
    // A level must come with the owner number of the details already held: where that is 2, a
    // level given with 3 is refused.
    if (m_responseBlock.GetDetails().IsPresent() != 1 ||
        number != m_responseBlock.GetOwnerNumber()) {
        return 0;
    }
    return m_responseBlock.AddLevel(level);
}

int CBatchLevelBlock::NextResponseLevel(const CResponseLevelItem& level, int /*number*/) {
    return m_responseBlock.NextLevel(level);
}

void CBatchLevelBlock::CountRecord(int prevType, int flagged, int count) {
    // Both blocks are told of the same records with the same arguments.
    m_responseBlock.CountRecord(prevType, flagged, count);
    m_trtBlock.CountRecord(prevType, flagged, count);
}

int CBatchLevelBlock::SetTrtBlock(const CTrtBlockItem& block, int owner) {
    if (m_trtBlock.IsPresent() == 1) {
        return 0;
    }
    m_trtBlock = CTrtBlockItem(owner, block);
    return 1;
}

int CBatchLevelBlock::AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner) {
    return m_trtBlock.AddInfo(info, owner);
}

int CBatchLevelBlock::SelectTreatment(const CTreatmentItem& treatment) {
    return m_trtBlock.SelectTreatment(treatment);
}

/*
 * Keeps the repeats of one batch level in the order they were added, with m_currentRepeat as the
 * index of the one in use. AddRepeat makes the new repeat current, and the setters, adders and
 * CountRecord then act on that repeat alone. SelectRepeat moves the index to a repeat already
 * held, and Rewind takes it back to the first. With no repeat held, the forwarding calls return 0
 * and CountRecord does nothing.
 */
#include "analysis/model/CBatchLevelGroup.h"

void CBatchLevelGroup::Reset() {
    CDataStatus::Reset();
    m_repeats.RemoveAll();
    m_currentRepeat = 0;
}

void CBatchLevelGroup::CopyFrom(const CBatchLevelGroup& other) {
    CopyStatus(other);
    m_repeats = other.m_repeats;
    m_currentRepeat = other.m_currentRepeat;
}

int CBatchLevelGroup::AddRepeat(const CBatchResponseLevelItem& level) {
    CBatchLevelBlock repeat;
    repeat.SetLevelItem(level);
    m_repeats.Add(repeat);
    m_currentRepeat = m_repeats.GetSize() - 1;
    if (IsIndexValid(m_currentRepeat) == 0) {
        return 0;
    }
    // What the first repeat holds at this moment is copied; details or a treatment block set later
    // are not carried over to repeats that already exist.
    if (m_currentRepeat > 0) {
        const CBatchLevelBlock& first = m_repeats[0];
        CBatchLevelBlock& added = m_repeats[m_currentRepeat];
        CResponseDetailsItem details;
        int number = 0;
        first.GetResponseDetails(details, number);
        // Only the details and their owner number are handed over, so response levels added to the
        // first repeat do not appear in the new one.
        added.SetResponseDetails(details, number);
        CTrtBlockItem block = first.GetTrtBlock();
        // GetTrtBlock returns a copy, so clearing it here leaves the first repeat's own counts as
        // they are.
        block.ClearCounts();
        added.SetTrtBlock(block, block.GetOwnerNumber());
    }
    return 1;
}

int CBatchLevelGroup::SetResponseDetails(const CResponseDetailsItem& details, int number) {
    return IsIndexValid(m_currentRepeat) == 1
               ? m_repeats[m_currentRepeat].SetResponseDetails(details, number)
               : 0;
}

int CBatchLevelGroup::AddResponseLevel(const CResponseLevelItem& level, int number) {
    return IsIndexValid(m_currentRepeat) == 1
               ? m_repeats[m_currentRepeat].AddResponseLevel(level, number)
               : 0;
}

int CBatchLevelGroup::NextResponseLevel(const CResponseLevelItem& level, int number) {
    return IsIndexValid(m_currentRepeat) == 1
               ? m_repeats[m_currentRepeat].NextResponseLevel(level, number)
               : 0;
}

int CBatchLevelGroup::SetTrtBlock(const CTrtBlockItem& block, int owner) {
    return IsIndexValid(m_currentRepeat) == 1 ? m_repeats[m_currentRepeat].SetTrtBlock(block, owner)
                                              : 0;
}

int CBatchLevelGroup::AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner) {
    return IsIndexValid(m_currentRepeat) == 1
               ? m_repeats[m_currentRepeat].AddTrtBlockInfo(info, owner)
               : 0;
}

int CBatchLevelGroup::SelectTreatment(const CTreatmentItem& treatment) {
    return IsIndexValid(m_currentRepeat) == 1
               ? m_repeats[m_currentRepeat].SelectTreatment(treatment)
               : 0;
}

void CBatchLevelGroup::CountRecord(int prevType, int flagged, int count) {
    if (IsIndexValid(m_currentRepeat) == 1) {
        m_repeats[m_currentRepeat].CountRecord(prevType, flagged, count);
    }
}

int CBatchLevelGroup::SelectRepeat(const CBatchResponseLevelItem& level) {
    // Value 3 is the repeat counted from 0 and serves as the index directly: 0 picks the first
    // repeat, 2 the third. An index that is not held leaves the current repeat unchanged.
    const int repeat = level.GetValue(3);
    if (IsIndexValid(repeat) == 0) {
        return 0;
    }
    m_currentRepeat = repeat;
    return 1;
}

int CBatchLevelGroup::Rewind() {
    if (m_repeats.GetSize() == 0) {
        return 0;
    }
    m_currentRepeat = 0;
    // Every repeat is rewound, not just the first, because SelectRepeat only moves the index and
    // does not rewind the repeat it lands on.
    for (int i = 0; i < m_repeats.GetSize(); ++i) {
        m_repeats[i].Rewind();
    }
    return 1;
}

CResponseBlock CBatchLevelGroup::GetResponseBlock(int index) const {
    // An index that is not held gives a default-constructed block, so a caller cannot tell it from
    // the result alone that the index was wrong.
    return IsIndexValid(index) == 1 ? m_repeats[index].GetResponseBlock() : CResponseBlock();
}

CTrtBlockItem CBatchLevelGroup::GetTrtBlock(int index) const {
    return IsIndexValid(index) == 1 ? m_repeats[index].GetTrtBlock() : CTrtBlockItem();
}

CBatchLevelBlock CBatchLevelGroup::GetCurrentBlock() const {
    return m_repeats.GetAt(m_currentRepeat);
}

CTreatmentItem CBatchLevelGroup::GetCurrentTreatment() const {
    return IsIndexValid(m_currentRepeat) == 1
               ? m_repeats[m_currentRepeat].TrtBlock().GetCurrentTreatment()
               : CTreatmentItem();
}

CTrtBlockInfoItem CBatchLevelGroup::GetCurrentTrtBlockInfo() const {
    return IsIndexValid(m_currentRepeat) == 1
               ? m_repeats[m_currentRepeat].TrtBlock().GetCurrentInfo()
               : CTrtBlockInfoItem();
}

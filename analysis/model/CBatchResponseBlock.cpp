/*
 * Holds a batch response as a list of level groups and hands incoming data down: this block picks
 * the level, its group picks the repeat, and the repeat passes the data to its own blocks.
 * SetDetails empties everything, so it has to come before AddLevel. AddLevel makes the level it
 * adds to current; afterwards Rewind returns to the start and SelectLevel moves among the levels
 * already held. With no current level, the forwarding calls return 0 and CountRecord does nothing.
 */
#include "analysis/model/CBatchResponseBlock.h"

void CBatchResponseBlock::Reset() {
    CDataStatus::Reset();
    m_details.Reset();
    m_levels.RemoveAll();
    m_currentLevel = 0;
}

void CBatchResponseBlock::CopyFrom(const CBatchResponseBlock& other) {
    CopyStatus(other);
    m_details.CopyFrom(other.m_details);
    m_levels = other.m_levels;
    m_currentLevel = other.m_currentLevel;
}

int CBatchResponseBlock::SetDetails(const CBatchResponseDetailsItem& details) {
    Reset();
    m_details.CopyFrom(details);
    return 1;
}

int CBatchResponseBlock::AddLevel(const CBatchResponseLevelItem& level) {
    const int number = level.GetValue(1);
    const int repeats = level.GetValue(2);
    const int repeatIndex = level.GetValue(3);
    if (m_levels.GetSize() > 0) {
        // Level numbers count from 1, m_currentLevel from 0. Lines with the values 1,2,0 then
        // 1,2,1 then 2,2,0 give two groups: the first opens group 0, the second matches 0 + 1 and
        // adds a repeat to it, the third does not match and opens group 1.
        if (number == m_currentLevel + 1) {
            // Another repeat of the current level.
            if (IsLevelIndexValid(m_currentLevel) == 0 || repeats < 1) {
                return 0;
            }
        } else {
            m_levels.Add(CBatchLevelGroup());
        }
    } else {
        // The first level line of a block must be for repeat 0, so a block cannot begin partway
        // through a level.
        if (m_currentLevel != 0 || repeatIndex != 0) {
            return 0;
        }
        m_levels.Add(CBatchLevelGroup());
    }
    // The last group takes the repeat, whether it was just added or was there before. Repeats are
    // stored in order of arrival, as AddRepeat does not look at the repeat index in the line.
    m_currentLevel = m_levels.GetSize() - 1;
    if (IsLevelIndexValid(m_currentLevel) == 0) {
        return 0;
    }
    return m_levels[m_currentLevel].AddRepeat(level);
}

int CBatchResponseBlock::SetResponseDetails(const CResponseDetailsItem& details, int number) {
    // The level limit is applied here and not in AddLevel: with 10 levels held the details are
    // still passed on, with 11 they are refused.
    if (m_levels.GetSize() > kMaxLevels || m_levels.GetSize() < m_currentLevel) {
        return 0;
    }
    return IsLevelIndexValid(m_currentLevel) == 1
               ? m_levels[m_currentLevel].SetResponseDetails(details, number)
               : 0;
}

int CBatchResponseBlock::AddResponseLevel(const CResponseLevelItem& level, int number) {
    return IsLevelIndexValid(m_currentLevel) == 1
               ? m_levels[m_currentLevel].AddResponseLevel(level, number)
               : 0;
}

int CBatchResponseBlock::NextResponseLevel(const CResponseLevelItem& level, int number) {
    return IsLevelIndexValid(m_currentLevel) == 1
               ? m_levels[m_currentLevel].NextResponseLevel(level, number)
               : 0;
}

int CBatchResponseBlock::SetTrtBlock(const CTrtBlockItem& block, int owner) {
    return IsLevelIndexValid(m_currentLevel) == 1
               ? m_levels[m_currentLevel].SetTrtBlock(block, owner)
               : 0;
}

int CBatchResponseBlock::AddTrtBlockInfo(const CTrtBlockInfoItem& info, int owner) {
    return IsLevelIndexValid(m_currentLevel) == 1
               ? m_levels[m_currentLevel].AddTrtBlockInfo(info, owner)
               : 0;
}

int CBatchResponseBlock::SelectTreatment(const CTreatmentItem& treatment) {
    return IsLevelIndexValid(m_currentLevel) == 1
               ? m_levels[m_currentLevel].SelectTreatment(treatment)
               : 0;
}

void CBatchResponseBlock::CountRecord(int prevType, int flagged, int count) {
    if (IsLevelIndexValid(m_currentLevel) == 1) {
        m_levels[m_currentLevel].CountRecord(prevType, flagged, count);
    }
}

int CBatchResponseBlock::SelectLevel(const CBatchResponseLevelItem& level) {
    // Level number 2 selects group 1. This finds the right group only if the levels were added in
    // the order 1, 2, 3, since AddLevel appends a new group without checking that its number is
    // the next one.
    const int index = level.GetValue(1) - 1;
    if (IsLevelIndexValid(index) == 0) {
        return 0;
    }
    m_currentLevel = index;
    return m_levels[m_currentLevel].SelectRepeat(level);
}

int CBatchResponseBlock::Rewind() {
    m_currentLevel = 0;
    for (int i = 0; i < m_levels.GetSize(); ++i) {
        // A group without repeats ends the loop and leaves the groups after it as they were. A
        // block with no levels at all still returns 1.
        if (m_levels[i].Rewind() == 0) {
            return 0;
        }
    }
    return 1;
}

CTrtBlockItem CBatchResponseBlock::GetLevelTrtBlock(int level, int repeat) const {
    // Both level and repeat are indexes from 0 here, unlike the level number in the line.
    return IsLevelIndexValid(level) == 1 ? m_levels[level].GetTrtBlock(repeat) : CTrtBlockItem();
}

CTreatmentItem CBatchResponseBlock::GetCurrentTreatment() const {
    return IsLevelIndexValid(m_currentLevel) == 1 ? m_levels[m_currentLevel].GetCurrentTreatment()
                                                  : CTreatmentItem();
}

CTrtBlockInfoItem CBatchResponseBlock::GetCurrentTrtBlockInfo() const {
    return IsLevelIndexValid(m_currentLevel) == 1
               ? m_levels[m_currentLevel].GetCurrentTrtBlockInfo()
               : CTrtBlockInfoItem();
}

CTrtBlockItem CBatchResponseBlock::GetCurrentTrtBlock() const {
    return IsLevelIndexValid(m_currentLevel) == 1 ? m_levels[m_currentLevel].GetCurrentTrtBlock()
                                                  : CTrtBlockItem();
}

/*
 * Keeps the levels of a curve and an index to the current one. AddLevel moves that index to the
 * newest level while a session is read; Rewind and NextLevel then step through the stored levels
 * again from the start.
 */
#include "analysis/model/CResponseBlock.h"

#include "analysis/model/CFileLineItem.h"

void CResponseBlock::Reset() {
    CDataStatus::Reset();
    m_details.Reset();
    m_levels.clear();
    m_ownerNumber = 0;
    m_currentLevel = 0;
    m_firstStep = 1;
}

int CResponseBlock::AddLevel(const CResponseLevelItem& level) {
    m_levels.push_back(level);
    m_currentLevel = GetLevelCount() - 1;
    return IsIndexValid(m_currentLevel);
}

void CResponseBlock::CountRecord(int lineType, int flagged, int count) {
    // Records that come before the first AddLevel have no level to go to and are not counted.
    if (IsIndexValid(m_currentLevel) == 1) {
        m_levels[static_cast<size_t>(m_currentLevel)].CountRecord(lineType, flagged, count);
    }
}

CResponseLevelItem CResponseBlock::GetCurrentLevel() const {
    if (IsIndexValid(m_currentLevel) == 0) {
        return {};
    }
    return m_levels[static_cast<size_t>(m_currentLevel)];
}

int CResponseBlock::NextLevel(const CResponseLevelItem& level) {
    if (m_firstStep == 1) {
        // The first step stays on index 0 instead of advancing. After several AddLevel calls the
        // index is at the last level, so Rewind must come first or this returns 0.
        if (m_currentLevel != 0) {
            return 0;
        }
        m_firstStep = 0;
        return 1;
    }
    if (IsIndexValid(m_currentLevel + 1) == 0) {
        return 0;
    }
    // The index moves before the comparison, so a mismatch returns 0 with the block already on the
    // new level.
    ++m_currentLevel;
    if (m_levels[static_cast<size_t>(m_currentLevel)].GetLevel() == level.GetLevel()) {
        return 1;
    }
    SetStatus(kItemIndexError);
    return 0;
}

#pragma once

#include <vector>

#include "analysis/model/CDataStatus.h"
#include "analysis/model/CResponseDetailsItem.h"
#include "analysis/model/CResponseLevelItem.h"

// One response curve of a session: its details and its levels, with the
// level the records now belong to.
class CResponseBlock : public CDataStatus {
public:
    CResponseBlock() { Reset(); }
    CResponseBlock(int ownerNumber, const CResponseDetailsItem& details) {
        Reset();
        m_ownerNumber = ownerNumber;
        m_details.CopyFrom(details);
    }
    ~CResponseBlock() override = default;

    void Reset();
    void CopyFrom(const CResponseBlock& other) { *this = other; }
    int AddLevel(const CResponseLevelItem& level);
    // Counts `count` records at once.
    void CountRecord(int lineType, int flagged, int count = 1);
    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    void GetLevels(std::vector<CResponseLevelItem>& levels) const { levels = m_levels; }
    CResponseLevelItem GetCurrentLevel() const;
    int IsIndexValid(int index) const { return index >= 0 && index < GetLevelCount() ? 1 : 0; }
    // Moves to the level that the given ";ResponseLevel=" line names.
    int NextLevel(const CResponseLevelItem& level);
    void Rewind() {
        m_currentLevel = 0;
        m_firstStep = 1;
    }

    CResponseDetailsItem GetDetails() const { return m_details; }
    int GetOwnerNumber() const { return m_ownerNumber; }
    int GetCurrentLevelIndex() const { return m_currentLevel; }

private:
    CResponseDetailsItem m_details;
    std::vector<CResponseLevelItem> m_levels;
    int m_ownerNumber = 0;
    int m_currentLevel = 0;
    int m_firstStep = 1;
};

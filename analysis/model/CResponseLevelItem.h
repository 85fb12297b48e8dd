/*
 * Declares a level's values together with its record tallies, so that a copied level takes its
 * counts along. CResponseBlock stores these items by value and passes record counts on to the
 * current one.
 */
#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"

// One level of a response curve (";ResponseLevel="), with the records
// counted for it.
class CResponseLevelItem : public CFileLineItem {
public:
    CResponseLevelItem() { Reset(); }
    ~CResponseLevelItem() override = default;

    void Reset();
    void CopyFrom(const CResponseLevelItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    // Counts `count` records at once.
    void CountRecord(int lineType, int flagged, int count = 1);

    int GetLevel() const { return m_level; }
    int GetCo2() const { return m_co2; }
    float GetH2o() const { return m_h2o; }
    float GetTemperature() const { return m_temperature; }
    int GetPar() const { return m_par; }
    int GetValue6() const { return m_value6; }
    int GetRecordCount() const { return m_recordCount; }
    int GetKeyPressCount() const { return m_keyPressCount; }
    int GetFlaggedCount() const { return m_flaggedCount; }

private:
    // CResponseBlock::NextLevel compares this number to check that a line matches the stored
    // level. It is -1 before a successful Parse.
    int m_level = -1;
    int m_co2 = 0;
    float m_h2o = 0.0f;
    float m_temperature = 0.0f;
    int m_par = 0;
    int m_value6 = 0;
    // Records that are neither flagged nor key presses; not a total of the three counters.
    int m_recordCount = 0;
    int m_keyPressCount = 0;
    int m_flaggedCount = 0;
};

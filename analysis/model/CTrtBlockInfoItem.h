/*
 * Describes one treatment of a block and tallies the records that belong to it. After Parse fills
 * the numbers and texts, CountRecord adds to exactly one of three counts per call, and ClearCounts
 * zeroes them without touching the description. Parse starts with Reset, so earlier counts are
 * lost.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"
#include "analysis/model/CTreatmentItem.h"

// One treatment of a treatment block (";[TRTBLOCKINFO]="), with the
// records counted for it.
class CTrtBlockInfoItem : public CFileLineItem {
public:
    CTrtBlockInfoItem() { Reset(); }
    ~CTrtBlockInfoItem() override = default;

    void Reset();
    void CopyFrom(const CTrtBlockInfoItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    // Counts `count` records at once.
    void CountRecord(int lineType, int flagged, int count = 1);
    void ClearCounts();
    using CFileLineItem::FormatInfoLine;
    int FormatInfoLine(std::string& text) const;

    int GetKeyPressCount() const { return m_keyPressCount; }
    int GetRecordCount() const { return m_recordCount; }
    int GetFlaggedCount() const { return m_treatment.GetValue3(); }
    // 0-based: 0 to 9 after a successful parse.
    int GetTreatmentNumber() const { return m_treatmentNumber; }
    int GetBlockNumber() const { return m_blockNumber; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetDescription() const { return m_description; }
    const CTreatmentItem& GetTreatment() const { return m_treatment; }

private:
    int m_keyPressCount = 0;
    int m_recordCount = 0;
    int m_treatmentNumber = 0;
    int m_blockNumber = 0;
    std::string m_name;
    std::string m_description;
    int m_zero = 0;
    // Carries the flagged count as its third value; the other two counts are the plain members
    // above.
    CTreatmentItem m_treatment;
};

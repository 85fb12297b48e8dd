/*
 * Holds one block of up to ten treatments and remembers which of them is current. The usual order
 * is Parse, AddInfo for each treatment, then SelectTreatment and CountRecord as records arrive.
 * The getters for the current treatment return copies, so changing these does not alter the block.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/CFileLineItem.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockInfoItem.h"

// A treatment block (";[TRTBLOCK]=") with its treatments and the one that
// the records now belong to.
class CTrtBlockItem : public CFileLineItem {
public:
    // Matches the range 1 to 10 that treatment numbers are parsed with.
    static constexpr int kMaxTreatments = 10;

    CTrtBlockItem() { Reset(); }
    CTrtBlockItem(int ownerNumber, const CTrtBlockItem& other) {
        // The copy brings the other block's owner number along, so the new one is set after it.
        CopyFrom(other);
        m_ownerNumber = ownerNumber;
    }
    ~CTrtBlockItem() override = default;

    void Reset();
    void CopyFrom(const CTrtBlockItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int IsIndexValid(int index) const override;

    int AddInfo(const CTrtBlockInfoItem& info, int ownerNumber);
    int SelectTreatment(const CTreatmentItem& treatment);
    // Counts `count` records at once.
    void CountRecord(int lineType, int flagged, int count = 1);
    // Every treatment's counts back to 0, as for a block that starts again.
    void ClearCounts();
    CTreatmentItem GetCurrentTreatment() const;
    CTrtBlockInfoItem GetCurrentInfo() const;
    // Replaces the contents of items with a copy, counts included; GetTreatments gives a reference
    // instead.
    void GetInfoItems(std::vector<CTrtBlockInfoItem>& items) const { items = m_treatments; }
    // The first treatment becomes current again; the counts stay.
    void Rewind() { m_currentIndex = 0; }
    int FindTreatmentText(CTreatmentItem& treatment, std::string& text) const;
    using CFileLineItem::FormatInfoLine;
    std::string FormatInfoLine(std::string_view label) const;

    int GetBlockNumber() const { return m_blockNumber; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetDescription() const { return m_description; }
    int GetOwnerNumber() const { return m_ownerNumber; }
    void SetOwnerNumber(int ownerNumber) { m_ownerNumber = ownerNumber; }
    int GetCurrentIndex() const { return m_currentIndex; }
    int GetTreatmentCount() const { return static_cast<int>(m_treatments.size()); }
    const std::vector<CTrtBlockInfoItem>& GetTreatments() const { return m_treatments; }

private:
    int m_blockNumber = 0;
    std::string m_name;
    std::string m_description;
    int m_ownerNumber = 0;
    // A 0-based position in m_treatments, not a treatment number: with treatments 3 and 5 in the
    // list, selecting 5 gives 1.
    int m_currentIndex = 0;
    std::vector<CTrtBlockInfoItem> m_treatments;
};

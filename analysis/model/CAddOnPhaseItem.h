/*
 * Keeps one parsed line as ten integers in a single array, with Field as the index into it.
 */
#pragma once

#include <array>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// A work-mode phase of the add-on module as the host recorded it
// (";AddOnPhase=").
class CAddOnPhaseItem : public CFileLineItem {
public:
    enum Field {
        kAddOnType,
        kInstrumentMode,
        kMonth,
        kDay,
        kHour,
        kMinute,
        kSecond,
        kPhaseType,
        kLastRecordType,
        kNextRecordType,
        // Sizes m_fields, so it has to stay last: the names before it run from 0 to 9 and give 10
        // slots. Get must not be given this value, which is one past the end.
        kFieldCount
    };
    static constexpr int kUnset = 100;

    CAddOnPhaseItem() { Reset(); }
    ~CAddOnPhaseItem() override = default;

    void Reset();
    void CopyFrom(const CAddOnPhaseItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int IsComplete() const;

    int Get(Field field) const { return m_fields[static_cast<size_t>(field)]; }

private:
    std::array<int, kFieldCount> m_fields{};
};

#pragma once

#include <array>
#include <string_view>

#include "analysis/model/CFileLineItem.h"
#include "platform/ui/ListView.h"

// The fluorescence module's measurement settings (";KFLSettings=").
class CKflSettingsItem : public CFileLineItem {
public:
    enum Field {
        kGain,
        kModulationLevel,
        kAdaptationType,  // 0 none, 1 dark, 2 far red
        kPromptWhenExpired,
        kAdaptBeforeRecording,
        kAdaptEachBatchLevel,
        kAfterAdaptationCalc,
        kOnRecordCalc,
        kCompleteWithCalc,
        kTraceFlags,
        kFieldCount
    };

    CKflSettingsItem() { Reset(); }
    ~CKflSettingsItem() override = default;

    void Reset();
    void CopyFrom(const CKflSettingsItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    // Two columns and the rows "Mod Level", "Gain" and "Adaptation"; 0
    // without a list.
    int ShowInList(platform::ListView* list) const;

    int Get(Field field) const { return m_fields[static_cast<size_t>(field)]; }

private:
    std::array<int, kFieldCount> m_fields{};
};

/*
 * Parses a tab-separated settings line into an integer array indexed by Field, and shows three of
 * those settings in a list.
 */
#include "analysis/model/CKflSettingsItem.h"

#include <string>

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "analysis/model/KflListColumns.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

void CKflSettingsItem::Reset() {
    ResetItem();
    // The order is that of Field: kAfterAdaptationCalc and kOnRecordCalc start at 100, kTraceFlags
    // at 1 and the rest at 0.
    m_fields = {0, 0, 0, 0, 0, 0, 100, 100, 0, 1};
}

int CKflSettingsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kKflSettings, datakeys::kKflSettings,
                    KeyRule::WithValues, values)) {
        return 0;
    }
    SetLineType(DataLineType::kKflSettings);
    CStringSplitter splitter;
    // One field too many is refused like one too few, and the defaults then stay.
    if (splitter.Split(values, "\t") != kFieldCount) {
        SetStatus(kItemFieldCount);
        return 0;
    }
    // Position i on the line is Field i, so reordering the enum would change how files are read.
    for (int i = 0; i < kFieldCount; ++i) {
        m_fields[static_cast<size_t>(i)] = itemfields::ToInt(splitter.GetAt(i));
    }
    MarkParsed();
    return 1;
}

int CKflSettingsItem::ShowInList(platform::ListView* list) const {
    if (list == nullptr) {
        return 0;
    }
    static const char* const kAdaptation[] = {"None", "Dark", "Light"};
    const int type = Get(kAdaptationType);
    kfllist::InsertColumns(*list, "KFL Settings");
    kfllist::AddRow(*list, "Mod Level", platform::Format("%d", Get(kModulationLevel)));
    kfllist::AddRow(*list, "Gain", platform::Format("%d", Get(kGain)));
    // The range check keeps the index inside the table of three names; -1 or 3 shows "Unknown".
    kfllist::AddRow(*list, "Adaptation", type >= 0 && type <= 2 ? kAdaptation[type] : "Unknown");
    kfllist::FitColumns(*list);
    return 1;
}

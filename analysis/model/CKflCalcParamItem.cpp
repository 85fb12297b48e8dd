/*
 * Parses a line of kFieldCount tab-separated integers into an array indexed by the Field enum. A
 * missing key fails without a status, while a wrong number of fields sets one.
 */
#include "analysis/model/CKflCalcParamItem.h"

#include <string>

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

void CKflCalcParamItem::Reset() {
    ResetItem();
    m_fields.fill(0);
    // Type and phase start at 100, so an item that was never parsed differs from a line that holds
    // 0 there.
    m_fields[kType] = 100;
    m_fields[kPhase] = 100;
}

int CKflCalcParamItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kKflCalcParam,
                    datakeys::kKflCalcParam, KeyRule::Quiet, values)) {
        return 0;
    }
    SetLineType(DataLineType::kKflCalcParam);
    CStringSplitter splitter;
    if (splitter.Split(values, "\t") != kFieldCount) {
        SetStatus(kItemFieldCount);
        return 0;
    }
    for (int i = 0; i < kFieldCount; ++i) {
        m_fields[static_cast<size_t>(i)] = itemfields::ToInt(splitter.GetAt(i));
    }
    MarkParsed();
    return 1;
}

/*
 * Reads a closed-system info line into two floats, two texts and three integers, and can show the
 * texts or compare two items. Parse resets the item, has the values taken from the line, splits
 * them and marks the item as parsed last.
 */
#include "analysis/model/CClosedSystemInfoItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

void CClosedSystemInfoItem::Reset() {
    ResetItem();
    m_value1 = m_value2 = 0.0f;
    m_text1.clear();
    m_text2.clear();
    m_int1 = m_int2 = m_int3 = 0;
}

int CClosedSystemInfoItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kClosedSystemInfo,
                    datakeys::kClosedSystemInfo, KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kClosedSystemInfo);
    CStringSplitter s;
    // Anything but a split into seven fields is refused before a value is stored, so the item
    // keeps its reset values.
    if (!SplitFields(values, 7, s)) {
        return 0;
    }
    m_value1 = itemfields::ToFloat(s.GetAt(0));
    m_value2 = itemfields::ToFloat(s.GetAt(1));
    m_text1 = s.GetAt(2);
    m_text2 = s.GetAt(3);
    m_int1 = itemfields::ToInt(s.GetAt(4));
    m_int2 = itemfields::ToInt(s.GetAt(5));
    m_int3 = itemfields::ToInt(s.GetAt(6));
    MarkParsed();
    return 1;
}

std::string CClosedSystemInfoItem::FormatInfoLine(std::string_view label) const {
    const std::string text = platform::Format("%s [%s]", m_text1.c_str(), m_text2.c_str());
    // Texts A and B give "A [B]". An empty label returns just that; otherwise the base class's
    // two-argument overload adds the label.
    return label.empty() ? text : FormatInfoLine(label, text);
}

bool CClosedSystemInfoItem::IsEqual(const CClosedSystemInfoItem& o) const {
    // Compares the parsed values only, not the line number or status, and the floats must match
    // exactly.
    return m_value1 == o.m_value1 && m_value2 == o.m_value2 && m_text1 == o.m_text1 &&
           m_text2 == o.m_text2 && m_int1 == o.m_int1 && m_int2 == o.m_int2 && m_int3 == o.m_int3;
}

/*
 * Parses a line of kCount floats into the item, clearing it first and marking it parsed only once
 * the line is taken and split.
 */
#include "analysis/model/CProbeInfoVarsItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

int CProbeInfoVarsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kProbeInfoVars,
                    datakeys::kProbeInfoVars, KeyRule::SetStatus, values)) {
        return 0;
    }
    // Set before the split, so the type remains even when the fields cannot be used.
    SetLineType(DataLineType::kProbeInfoVars);
    CStringSplitter s;
    if (!SplitFields(values, kCount, s)) {
        return 0;
    }
    for (int i = 0; i < kCount; ++i) {
        m_values[static_cast<size_t>(i)] = itemfields::ToFloat(s.GetAt(i));
    }
    MarkParsed();
    return 1;
}

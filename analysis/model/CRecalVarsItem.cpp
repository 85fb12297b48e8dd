/*
 * Fills the item from one line: the old values are cleared first, so a refused line returns 0 with
 * the three values at zero, and MarkParsed is reached only once all three fields were split off
 * and converted.
 */
#include "analysis/model/CRecalVarsItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

int CRecalVarsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kRecalVars, datakeys::kRecalVars,
                    KeyRule::Quiet, values)) {
        return 0;
    }
    SetLineType(DataLineType::kRecalVars);
    CStringSplitter s;
    if (!SplitFields(values, 3, s)) {
        return 0;
    }
    m_trans = itemfields::ToFloat(s.GetAt(0));
    m_rb = itemfields::ToFloat(s.GetAt(1));
    m_rsFract = itemfields::ToFloat(s.GetAt(2));
    MarkParsed();
    return 1;
}

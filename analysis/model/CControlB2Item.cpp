/*
 * Reads a block-2 settings line into five integers and three floats. Parse resets the item, splits
 * the values and marks the item as parsed only once they are all stored.
 */
#include "analysis/model/CControlB2Item.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

void CControlB2Item::Reset() {
    ResetItem();
    m_probeType = m_probeConnected = m_leafTempMethod = m_parType = m_lightType = 0;
    m_trans = m_rb = m_rsFract = 0.0f;
}

int CControlB2Item::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kControlB2, datakeys::kControlB2,
                    KeyRule::Quiet, values)) {
        return 0;
    }
    SetLineType(DataLineType::kControlB2);
    CStringSplitter s;
    // The split into eight fields comes before any value is stored, so a refused line leaves
    // zeros.
    if (!SplitFields(values, 8, s)) {
        return 0;
    }
    // Fields are taken by position and the types are mixed: 3, 4 and 7 are floats, the rest
    // integers.
    m_probeType = itemfields::ToInt(s.GetAt(0));
    m_probeConnected = itemfields::ToInt(s.GetAt(1));
    m_leafTempMethod = itemfields::ToInt(s.GetAt(2));
    m_trans = itemfields::ToFloat(s.GetAt(3));
    m_rb = itemfields::ToFloat(s.GetAt(4));
    m_parType = itemfields::ToInt(s.GetAt(5));
    m_lightType = itemfields::ToInt(s.GetAt(6));
    m_rsFract = itemfields::ToFloat(s.GetAt(7));
    MarkParsed();
    return 1;
}

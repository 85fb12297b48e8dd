/*
 * Reads a level line and keeps the tallies of the records that follow it. Parse sets the level's
 * values, while CountRecord adds to the counters afterwards.
 */
#include "analysis/model/CResponseLevelItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

void CResponseLevelItem::Reset() {
    ResetItem();
    m_level = -1;
    m_co2 = m_par = m_value6 = 0;
    m_h2o = m_temperature = 0.0f;
    // Parse starts with Reset, so parsing into an item again also sets its counts back to zero.
    m_recordCount = m_keyPressCount = m_flaggedCount = 0;
}

int CResponseLevelItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kResponseLevel,
                    datakeys::kResponseLevel, KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kResponseLevel);
    CStringSplitter s;
    if (!SplitFields(values, 6, s)) {
        return 0;
    }
    m_level = itemfields::ToInt(s.GetAt(0));
    m_co2 = itemfields::ToInt(s.GetAt(1));
    m_h2o = itemfields::ToFloat(s.GetAt(2));
    m_temperature = itemfields::ToFloat(s.GetAt(3));
    m_par = itemfields::ToInt(s.GetAt(4));
    m_value6 = itemfields::ToInt(s.GetAt(5));
    MarkParsed();
    return 1;
}

// Each call adds to exactly one counter, so the three sum to the records counted. The flag is
// tested first: a flagged key press with count 3 adds 3 to the flagged count and nothing to the
// key presses.
void CResponseLevelItem::CountRecord(int lineType, int flagged, int count) {
    if (flagged != 0) {
        m_flaggedCount += count;
    } else if (lineType == DataLineType::kKeyPress) {
        m_keyPressCount += count;
    } else {
        m_recordCount += count;
    }
}

/*
 * Parses one treatment's description and keeps three running counts for it. The block and
 * treatment numbers are stored twice, in the item and in an embedded treatment item whose third
 * value is the count of flagged records. Parse sets both copies together, and the counting methods
 * change only the counts.
 */
#include "analysis/model/CTrtBlockInfoItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/CStringSplitter.h"
#include "lib/records/CValueParser.h"
#include "platform/core/Text.h"

void CTrtBlockInfoItem::Reset() {
    ResetItem();
    m_keyPressCount = m_recordCount = m_treatmentNumber = m_blockNumber = m_zero = 0;
    m_name.clear();
    m_description.clear();
    m_treatment.Reset();
}

int CTrtBlockInfoItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    const bool found = TakeValues(line, lineType, pLineNumber, DataLineType::kTrtBlockInfo,
                                  datakeys::kTrtBlockInfo, KeyRule::AtLeastOnce, values);
    // Set before the check on found, so a failed line still carries this type.
    SetLineType(DataLineType::kTrtBlockInfo);
    if (!found) {
        return 0;
    }
    CStringSplitter s;
    if (!SplitFields(values, 4, s)) {
        return 0;
    }
    CValueParser parser;
    int32_t block = 0;
    int32_t treatment = 0;
    // The upper limit is passed before the lower one: the block may be -32000 to 32000, the
    // treatment 1 to 10.
    if (parser.CheckInt(s.GetAt(0), 32000, -32000, 0, 0, &block) != 1 ||
        parser.CheckInt(s.GetAt(1), 10, 1, 0, 0, &treatment) != 1) {
        SetStatus(kItemInvalidValues);
        return 0;
    }
    m_blockNumber = block;
    m_treatmentNumber = treatment - 1;
    m_name = s.GetAt(2);
    m_description = s.GetAt(3);
    m_treatment.Set(m_blockNumber, m_treatmentNumber, 0);
    MarkParsed();
    return 1;
}

void CTrtBlockInfoItem::CountRecord(int lineType, int flagged, int count) {
    // The flag is tested first, so a flagged key press counts as flagged only, not as a key press.
    if (flagged != 0) {
        m_treatment.AddToValue3(count);
    } else if (lineType == DataLineType::kKeyPress) {
        m_keyPressCount += count;
    } else {
        m_recordCount += count;
    }
}

void CTrtBlockInfoItem::ClearCounts() {
    m_keyPressCount = 0;
    m_recordCount = 0;
    // Setting the third value to 0 clears the flagged count; the two numbers are passed back in
    // unchanged.
    m_treatment.Set(m_treatment.GetBlockNumber(), m_treatment.GetTreatmentNumber(), 0);
}

int CTrtBlockInfoItem::FormatInfoLine(std::string& text) const {
    text = FormatInfoLine("Treatment",
                          platform::Format("%s [%s]", m_name.c_str(), m_description.c_str()));
    return m_present;
}

/*
 * Parses a treatment line of three fields into a block number, a 0-based treatment number and a
 * third value.
 */
#include "analysis/model/CTreatmentItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

int CTreatmentItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kTreatment, datakeys::kTreatment,
                    KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kTreatment);
    CStringSplitter s;
    if (!SplitFields(values, 3, s)) {
        return 0;
    }
    m_blockNumber = itemfields::ToInt(s.GetAt(0));
    const int treatment = itemfields::ToInt(s.GetAt(1));
    // Text that is not a number arrives here as 0 and is rejected like any out-of-range number; by
    // then the block number is already stored.
    if (treatment < 1 || treatment > 10) {
        SetStatus(kItemInvalidValues);
        return 0;
    }
    // File numbers 1 to 10 become 0 to 9.
    m_treatmentNumber = treatment - 1;
    m_value3 = itemfields::ToInt(s.GetAt(2));
    MarkParsed();
    return 1;
}

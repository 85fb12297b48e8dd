/*
 * Parses one keyed line into a single float; text that is not wholly a number becomes 0 and the
 * line still counts as parsed.
 */
#include "analysis/model/CSteadyPnItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"

int CSteadyPnItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kSteadyPn, datakeys::kSteadyPn,
                    KeyRule::Quiet, values)) {
        return 0;
    }
    SetLineType(DataLineType::kSteadyPn);
    m_value = itemfields::ToFloat(values);
    MarkParsed();
    return 1;
}

/*
 * Supplies the shared trace parser with the codes and keys of the data trace; all parsing state
 * lives in the base class.
 */
#include "analysis/model/CKflDataItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"

int CKflDataItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    return ParseTraceLine(line, lineType, pLineNumber, DataLineType::kKflDataSet,
                          datakeys::kKflDataSet, datakeys::kKflData);
}

int CKflDataItem::SetTraceCode(int /*value*/) {
    // -100 marks a code not yet set, so only the first call has an effect.
    if (m_traceCode != -100) {
        return 0;
    }
    m_traceCode = DataLineType::kKflDataSet;
    return 1;
}

/*
 * Supplies the shared trace parser with the codes and keys of the pre trace.
 */
#include "analysis/model/CKflPreDataItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"

int CKflPreDataItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    return ParseTraceLine(line, lineType, pLineNumber, DataLineType::kKflPreDataSet,
                          datakeys::kKflPreDataSet, datakeys::kKflPreData);
}

int CKflPreDataItem::SetTraceCode(int /*value*/) {
    // Succeeds once, during construction; after that the code is no longer -100 and the call
    // returns 0.
    if (m_traceCode != -100) {
        return 0;
    }
    m_traceCode = DataLineType::kKflPreDataSet;
    return 1;
}

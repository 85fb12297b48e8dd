/*
 * Supplies the shared trace parser with the codes and keys of the post trace.
 */
#include "analysis/model/CKflPostDataItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"

int CKflPostDataItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    return ParseTraceLine(line, lineType, pLineNumber, DataLineType::kKflPostDataSet,
                          datakeys::kKflPostDataSet, datakeys::kKflPostData);
}

int CKflPostDataItem::SetTraceCode(int /*value*/) {
    // The constructor sets the code; while it differs from -100, later calls change nothing and
    // return 0.
    if (m_traceCode != -100) {
        return 0;
    }
    m_traceCode = DataLineType::kKflPostDataSet;
    return 1;
}

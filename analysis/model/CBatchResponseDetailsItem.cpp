/*
 * Turns one batch-response details line into a batch-response file head, with Parse marking the
 * item as parsed only after both fields are stored.
 */
#include "analysis/model/CBatchResponseDetailsItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/CStringSplitter.h"

void CBatchResponseDetailsItem::Reset() {
    ResetItem();
    // Only name and description come from the line; every other byte is 0.
    m_head = BatchHead{};
    m_head.Id = 0;
    m_head.Reserved1 = 0;
    m_head.Reserved2 = 0;
}

int CBatchResponseDetailsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    // Clearing first means that a refused line leaves no name or description from an earlier one.
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kBatchResponseDetails,
                    datakeys::kBatchResponseDetails, KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kBatchResponseDetails);
    CStringSplitter s;
    if (!SplitFields(values, 2, s)) {
        return 0;
    }
    // The name is stored as it stands in the line; only the description has its escapes undone.
    m_head.Name.Set(s.GetAt(0));
    m_head.Description.Set(UnescapeText(s.GetAt(1)));
    MarkParsed();
    return 1;
}

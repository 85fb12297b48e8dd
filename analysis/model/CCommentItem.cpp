/*
 * Reads a comment line and keeps its values as one text, without splitting them, so separators in
 * the comment stay part of it.
 */
#include "analysis/model/CCommentItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"

int CCommentItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kComment, datakeys::kComment,
                    KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kComment);
    m_text = values;
    MarkParsed();
    return 1;
}

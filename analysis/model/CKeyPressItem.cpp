/*
 * Parses a line that holds a single integer, using the shared steps for key and field count.
 */
#include "analysis/model/CKeyPressItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

int CKeyPressItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kKeyPress, datakeys::kKeyPress,
                    KeyRule::SetStatus, values)) {
        return 0;
    }
    // From here on the line is known to be of this type, so a later field count error carries the
    // type too.
    SetLineType(DataLineType::kKeyPress);
    CStringSplitter s;
    if (!SplitFields(values, 1, s)) {
        return 0;
    }
    m_value = itemfields::ToInt(s.GetAt(0));
    MarkParsed();
    return 1;
}

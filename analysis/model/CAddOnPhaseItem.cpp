/*
 * Parses an add-on phase line into an array of integer fields, indexed by constants. Parse resets
 * everything first, so a refused line leaves no values of an earlier one, and IsComplete then
 * judges the result.
 */
#include "analysis/model/CAddOnPhaseItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"

void CAddOnPhaseItem::Reset() {
    ResetItem();
    m_fields.fill(0);
    // These three start as kUnset rather than 0 because IsComplete tests them against it.
    m_fields[kPhaseType] = kUnset;
    m_fields[kLastRecordType] = kUnset;
    m_fields[kNextRecordType] = kUnset;
}

int CAddOnPhaseItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kAddOnPhase, datakeys::kAddOnPhase,
                    KeyRule::SetStatus, values)) {
        return 0;
    }
    SetLineType(DataLineType::kAddOnPhase);
    CStringSplitter s;
    if (!SplitFields(values, kFieldCount, s)) {
        return 0;
    }
    m_fields[kAddOnType] = itemfields::ToInt(s.GetAt(0));
    if (m_fields[kAddOnType] != 1) {
        SetStatus(kItemInvalidBlock);
        return 0;
    }
    for (int i = 1; i < kFieldCount; ++i) {
        m_fields[static_cast<size_t>(i)] = itemfields::ToInt(s.GetAt(i));
    }
    MarkParsed();
    return 1;
}

int CAddOnPhaseItem::IsComplete() const {
    // A parsed line can still be incomplete: kUnset read from the line counts as missing too.
    return m_present == 1 && m_status == 1 && Get(kPhaseType) != kUnset &&
                   Get(kLastRecordType) != kUnset && Get(kNextRecordType) != kUnset
               ? 1
               : 0;
}

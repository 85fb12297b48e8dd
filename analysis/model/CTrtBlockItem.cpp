/*
 * Builds a treatment block from its own line and from the treatment items added afterwards, then
 * routes counted records to the current treatment. Parse clears the list, so it has to run before
 * AddInfo. SelectTreatment moves the current index by block and treatment number, and counting and
 * the current-treatment getters go through that index. With an empty list the index is invalid:
 * counting then does nothing and those getters return default items.
 */
#include "analysis/model/CTrtBlockItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/CStringSplitter.h"
#include "lib/records/CValueParser.h"
#include "platform/core/Text.h"

void CTrtBlockItem::Reset() {
    ResetItem();
    m_blockNumber = 0;
    m_name.clear();
    m_description.clear();
    m_ownerNumber = 0;
    m_currentIndex = 0;
    m_treatments.clear();
}

int CTrtBlockItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    const bool found = TakeValues(line, lineType, pLineNumber, DataLineType::kTrtBlock,
                                  datakeys::kTrtBlock, KeyRule::AtLeastOnce, values);
    SetLineType(DataLineType::kTrtBlock);
    if (!found) {
        return 0;
    }
    CStringSplitter s;
    if (!SplitFields(values, 3, s)) {
        return 0;
    }
    int32_t block = 0;
    if (CValueParser().CheckInt(s.GetAt(0), 32000, -32000, 0, 0, &block) != 1) {
        SetStatus(kItemInvalidValues);
        return 0;
    }
    m_blockNumber = block;
    m_name = s.GetAt(1);
    m_description = s.GetAt(2);
    MarkParsed();
    return 1;
}

int CTrtBlockItem::IsIndexValid(int index) const {
    return index >= 0 && index < GetTreatmentCount() ? 1 : 0;
}

// Adds a treatment of this block and returns 1, or returns 0 and leaves the list as it is. The
// owner number is compared only from the second treatment on.
int CTrtBlockItem::AddInfo(const CTrtBlockInfoItem& info, int ownerNumber) {
    if (info.GetBlockNumber() != m_blockNumber) {
        return 0;
    }
    if (m_treatments.empty()) {
        m_treatments.push_back(info);
        return 1;
    }
    if (GetTreatmentCount() >= kMaxTreatments || ownerNumber != m_ownerNumber) {
        return 0;
    }
    // Treatment numbers stay unique in the list, so the searches below can stop at the first
    // match.
    for (const CTrtBlockInfoItem& t : m_treatments) {
        if (t.GetTreatmentNumber() == info.GetTreatmentNumber()) {
            return 0;
        }
    }
    m_treatments.push_back(info);
    // The newest treatment becomes current: adding a third one sets the index to 2.
    m_currentIndex = GetTreatmentCount() - 1;
    return IsIndexValid(m_currentIndex);
}

int CTrtBlockItem::SelectTreatment(const CTreatmentItem& treatment) {
    if (treatment.GetBlockNumber() != m_blockNumber) {
        return 0;
    }
    for (int i = 0; i < GetTreatmentCount(); ++i) {
        if (m_treatments[static_cast<size_t>(i)].GetTreatmentNumber() ==
            treatment.GetTreatmentNumber()) {
            m_currentIndex = i;
            return 1;
        }
    }
    // No match leaves the current index alone, so later records still count for the treatment
    // chosen before.
    return 0;
}

void CTrtBlockItem::CountRecord(int lineType, int flagged, int count) {
    if (IsIndexValid(m_currentIndex) == 1) {
        m_treatments[static_cast<size_t>(m_currentIndex)].CountRecord(lineType, flagged, count);
    }
}

void CTrtBlockItem::ClearCounts() {
    for (CTrtBlockInfoItem& t : m_treatments) {
        t.ClearCounts();
    }
}

CTreatmentItem CTrtBlockItem::GetCurrentTreatment() const {
    if (IsIndexValid(m_currentIndex) == 0) {
        return {};
    }
    return m_treatments[static_cast<size_t>(m_currentIndex)].GetTreatment();
}

CTrtBlockInfoItem CTrtBlockItem::GetCurrentInfo() const {
    if (IsIndexValid(m_currentIndex) == 0) {
        return {};
    }
    return m_treatments[static_cast<size_t>(m_currentIndex)];
}

int CTrtBlockItem::FindTreatmentText(CTreatmentItem& treatment, std::string& text) const {
    if (!m_treatments.empty() && treatment.GetBlockNumber() == m_blockNumber) {
        for (const CTrtBlockInfoItem& t : m_treatments) {
            if (t.GetTreatmentNumber() == treatment.GetTreatmentNumber()) {
                return t.FormatInfoLine(text);
            }
        }
    }
    // A failed search is reported on the caller's treatment item, not on this block, and text is
    // left untouched.
    treatment.SetStatus(kItemInvalidBlock);
    return 0;
}

std::string CTrtBlockItem::FormatInfoLine(std::string_view label) const {
    const std::string text = platform::Format("%s [%s]", m_name.c_str(), m_description.c_str());
    return label.empty() ? text : FormatInfoLine(label, text);
}

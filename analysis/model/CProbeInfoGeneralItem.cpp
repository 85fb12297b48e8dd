/*
 * Reads a line of nine probe fields into the item, and formats and compares the result. Parse
 * clears the item, has TakeValues get the values off the line, splits them and converts them by
 * position. MarkParsed comes last, so it is reached only when both earlier steps succeed.
 */
#include "analysis/model/CProbeInfoGeneralItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

namespace {
// Probe types above this carry a serial number.
constexpr int kSerialNumberedProbes = 1000;
}  // namespace

void CProbeInfoGeneralItem::Reset() {
    ResetItem();
    m_value1 = m_probeType = m_value5 = m_serialNumber = 0;
    m_probeName.clear();
    m_probeDescription.clear();
    m_factor1 = m_factor2 = m_factor3 = 0.0f;
}

int CProbeInfoGeneralItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kProbeInfoGeneral,
                    datakeys::kProbeInfoGeneral, KeyRule::SetStatus, values)) {
        return 0;
    }
    // Set before the split, so a line of this type with unusable fields still leaves its type in
    // the item, while the fields stay at their cleared values.
    SetLineType(DataLineType::kProbeInfoGeneral);
    CStringSplitter s;
    if (!SplitFields(values, 9, s)) {
        return 0;
    }
    m_value1 = itemfields::ToInt(s.GetAt(0));
    m_probeType = itemfields::ToInt(s.GetAt(1));
    m_probeName = s.GetAt(2);
    m_probeDescription = s.GetAt(3);
    m_value5 = itemfields::ToInt(s.GetAt(4));
    m_serialNumber = itemfields::ToInt(s.GetAt(5));
    m_factor1 = itemfields::ToFloat(s.GetAt(6));
    m_factor2 = itemfields::ToFloat(s.GetAt(7));
    m_factor3 = itemfields::ToFloat(s.GetAt(8));
    MarkParsed();
    return 1;
}

std::string CProbeInfoGeneralItem::FormatInfoLine(std::string_view label) const {
    // The comparison is strict: type 1000 gives "Name [Description]", and type 1001 with serial
    // number 12 gives "Name [Description] SN=12".
    const std::string text =
        m_probeType > kSerialNumberedProbes
            ? platform::Format("%s [%s] SN=%d", m_probeName.c_str(), m_probeDescription.c_str(),
                               m_serialNumber)
            : platform::Format("%s [%s]", m_probeName.c_str(), m_probeDescription.c_str());
    return label.empty() ? text : FormatInfoLine(label, text);
}

// Compares the nine parsed fields, the floats exactly; the line type and other base class state do
// not count.
bool CProbeInfoGeneralItem::IsEqual(const CProbeInfoGeneralItem& o) const {
    return m_value1 == o.m_value1 && m_probeType == o.m_probeType && m_probeName == o.m_probeName &&
           m_probeDescription == o.m_probeDescription && m_value5 == o.m_value5 &&
           m_serialNumber == o.m_serialNumber && m_factor1 == o.m_factor1 &&
           m_factor2 == o.m_factor2 && m_factor3 == o.m_factor3;
}

/*
 * Reads a session's instrument and user from one line of seven tab-separated fields and formats
 * them for display. Parse clears the item first and marks it as present only after all fields are
 * stored, so a failed parse leaves default values with a status. The two format methods give bare
 * text for an empty label and a quoted cell otherwise.
 */
#include "analysis/model/CGeneralItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CInstrumentTypeTexts.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

void CGeneralItem::Reset() {
    ResetItem();
    m_value1 = m_instrumentType = m_serialNumber = m_value5 = 0;
    m_firmwareVersion = 0.0f;
    m_userName.clear();
    m_userEmail.clear();
}

int CGeneralItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    std::string values(line);
    if (lineType != DataLineType::kGeneral) {
        // The result is not used: without the key, values keeps the whole line and the field count
        // decides. Status 8 is therefore left for an empty line or a bare key.
        StripLeadingKey(line, datakeys::kGeneral, KeyRule::AtLeastOnce, values);
    }
    if (values.empty()) {
        SetStatus(kItemLineNotFound);
        return 0;
    }
    // Set before the split, so that a wrong field count is reported together with the line type.
    SetLineType(DataLineType::kGeneral);
    CStringSplitter s;
    if (!SplitFields(values, 7, s)) {
        return 0;
    }
    m_value1 = itemfields::ToInt(s.GetAt(0));
    m_instrumentType = itemfields::ToInt(s.GetAt(1));
    m_serialNumber = itemfields::ToInt(s.GetAt(2));
    m_firmwareVersion = itemfields::ToFloat(s.GetAt(3));
    m_value5 = itemfields::ToInt(s.GetAt(4));
    m_userName = s.GetAt(5);
    m_userEmail = s.GetAt(6);
    MarkParsed();
    return 1;
}

int CGeneralItem::IsSameUser(const CGeneralItem& other) const {
    return m_userName == other.m_userName && m_userEmail == other.m_userEmail ? 1 : 0;
}

std::string CGeneralItem::FormatInstrumentInfo(std::string_view label) const {
    // Serial number 7 and version 1.5 give "[SN=007 V=1.50]" after the type name.
    const std::string text = platform::Format(
        "%s [SN=%03d V=%.2f]", CInstrumentTypeTexts().GetTypeName(m_instrumentType).c_str(),
        m_serialNumber, static_cast<double>(m_firmwareVersion));
    return label.empty() ? text : FormatInfoLine(label, text);
}

std::string CGeneralItem::FormatUserInfo(std::string_view label) const {
    const std::string text =
        m_userEmail.empty() ? m_userName
                            : platform::Format("%s [%s]", m_userName.c_str(), m_userEmail.c_str());
    return label.empty() ? text : FormatInfoLine(label, text);
}

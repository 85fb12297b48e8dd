/*
 * Reads the two forms of the system settings line into one item and formats or compares the
 * result. The incoming line type picks the form: six plain fields fill the factors and integers,
 * three name::value fields fill serial number, type and version. Members of the form not read keep
 * their reset values.
 */
#include "analysis/model/CSystemSettingsItem.h"

#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

void CSystemSettingsItem::Reset() {
    ResetItem();
    m_factors.fill(0.0f);
    m_integers.fill(0);
    m_serialNumber = 0;
    m_instrumentType.clear();
    m_firmwareVersion = 0.0f;
}

int CSystemSettingsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    using namespace DataLineType;
    Reset();
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    if (lineType != kSystemSettings && lineType != kSystemSettingsDump) {
        SetStatusAndType(kItemLineTypeInvalid, lineType);
        return 0;
    }
    // Both forms are stored under the recording type, so GetLineType cannot tell them apart
    // afterwards.
    SetLineType(kSystemSettings);
    CStringSplitter s;
    if (lineType == kSystemSettings) {
        if (!SplitFields(line, 6, s)) {
            return 0;
        }
        // Field i is a factor and field 3 + i an integer: i = 1 reads fields 1 and 4.
        for (int i = 0; i < 3; ++i) {
            m_factors[static_cast<size_t>(i)] = itemfields::ToFloat(s.GetAt(i));
            m_integers[static_cast<size_t>(i)] = itemfields::ToInt(s.GetAt(3 + i));
        }
    } else {
        if (!SplitFields(line, 3, s)) {
            return 0;
        }
        // The values wait here until all three pairs have split, so a bad third pair leaves the
        // members at their reset values. The names before :: are not checked; position decides.
        std::string value[3];
        for (int i = 0; i < 3; ++i) {
            CStringSplitter pair;
            if (!SplitFields(s.GetAt(i), 2, pair, "::")) {
                return 0;
            }
            value[i] = pair.GetAt(1);
        }
        m_serialNumber = itemfields::ToInt(value[0]);
        m_instrumentType = value[1];
        m_firmwareVersion = itemfields::ToFloat(value[2]);
    }
    MarkParsed();
    return 1;
}

std::string CSystemSettingsItem::FormatInfoLine(std::string_view label) const {
    // Serial number 7 and version 1.5 give [SN 007 V1.50] after the type.
    const std::string text =
        platform::Format("%s [SN %03d V%0.2f]", m_instrumentType.c_str(), m_serialNumber,
                         static_cast<double>(m_firmwareVersion));
    return label.empty() ? text : FormatInfoLine(label, text);
}

bool CSystemSettingsItem::IsEqual(const CSystemSettingsItem& o) const {
    return GetLineType() == o.GetLineType() && m_factors == o.m_factors &&
           m_integers == o.m_integers && m_serialNumber == o.m_serialNumber &&
           m_instrumentType == o.m_instrumentType && m_firmwareVersion == o.m_firmwareVersion;
}

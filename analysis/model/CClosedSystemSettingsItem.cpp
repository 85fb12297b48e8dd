/*
 * Reads a closed-system settings line into three floats and a result type code, and writes them as
 * export columns. The code is kept as a number and turned into its unit text only when asked for,
 * which FormatExportColumns does for its last column.
 */
#include "analysis/model/CClosedSystemSettingsItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

void CClosedSystemSettingsItem::Reset() {
    ResetItem();
    m_deltaC = m_maxTime = m_temperature = 0.0f;
    m_resultType = 0;
}

int CClosedSystemSettingsItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kClosedSystemSettings,
                    datakeys::kClosedSystemSettings, KeyRule::Quiet, values)) {
        return 0;
    }
    SetLineType(DataLineType::kClosedSystemSettings);
    CStringSplitter s;
    // Without a split into four fields the item stays as Reset left it.
    if (!SplitFields(values, 4, s)) {
        return 0;
    }
    m_deltaC = itemfields::ToFloat(s.GetAt(0));
    m_maxTime = itemfields::ToFloat(s.GetAt(1));
    m_temperature = itemfields::ToFloat(s.GetAt(2));
    m_resultType = itemfields::ToInt(s.GetAt(3));
    MarkParsed();
    return 1;
}

std::string CClosedSystemSettingsItem::GetResultTypeText() const {
    // Code 0 is also the reset value, so without this test an item that was never filled would
    // report the unit of code 0.
    if (m_present == 0) {
        return "Unknown Result Type";
    }
    switch (m_resultType) {
        case 0:
            // The bytes are UTF-8 for the superscript two. A digit or a letter from a to f right
            // after such an escape would be read as part of it.
            return "g/m\xC2\xB2/h";
        case 1:
            return "SR=\xC2\xB5mol/m\xC2\xB2/s EVAP=mmol/m\xC2\xB2/s";
        default:
            return "Unknown Reult Type";
    }
}

std::string CClosedSystemSettingsItem::FormatExportColumns(int isValues) const {
    // Headings and values both start with a TAB and keep the same order, so they can follow other
    // columns. Values 10, 120 and 25.5 become 10.00, 120.00 and 25.50.
    if (isValues != 1) {
        return "\tDeltaC\tMaxTime\tTemp\tResultType";
    }
    return platform::Format("\t%.2f\t%.2f\t%.2f\t%s", static_cast<double>(m_deltaC),
                            static_cast<double>(m_maxTime), static_cast<double>(m_temperature),
                            GetResultTypeText().c_str());
}

/*
 * Reads one tab-separated module line into a hardware type, a version and a date, and turns them
 * back into text or list rows. A parse starts from the defaults, and a wrong field count or
 * hardware type is recorded as the item's status.
 */
#include "analysis/model/CKflInfoItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "analysis/model/KflListColumns.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

void CKflInfoItem::Reset() {
    ResetItem();
    m_hardwareType = 0;
    m_major = 0;
    m_minor = 0;
    m_revision = 'c';
    m_date.clear();
}

int CKflInfoItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    // Without this, a rejected line would leave the values of the line before it in place.
    Reset();
    std::string values;
    if (!TakeValues(line, lineType, pLineNumber, DataLineType::kKflInfo, datakeys::kKflInfo,
                    KeyRule::WithValues, values)) {
        return 0;
    }
    SetLineType(DataLineType::kKflInfo);
    CStringSplitter splitter;
    if (splitter.Split(values, "\t") != kFieldCount) {
        SetStatus(kItemFieldCount);
        return 0;
    }
    // Stored before it is checked: after a rejected type the getter returns the value read, while
    // version and date keep their defaults.
    m_hardwareType = itemfields::ToInt(splitter.GetAt(0));
    if (m_hardwareType != kHardwareType) {
        SetStatus(kItemUnknownIdentifier);
        return 0;
    }
    m_major = itemfields::ToInt(splitter.GetAt(1));
    m_minor = itemfields::ToInt(splitter.GetAt(2));
    // An empty revision field keeps the 'c' from Reset, and of a longer one only the first
    // character counts.
    if (!splitter.GetAt(3).empty()) {
        m_revision = splitter.GetAt(3)[0];
    }
    m_date = splitter.GetAt(4);
    MarkParsed();
    return 1;
}

std::string CKflInfoItem::FormatVersionInfo(std::string_view label) const {
    // The minor number is padded to two digits: 1, 4 and 'c' give "Version=1.04.c" before the
    // date.
    return FormatInfoLine(label, platform::Format("Version=%d.%02d.%c (%s)", m_major, m_minor,
                                                  m_revision, m_date.c_str()));
}

int CKflInfoItem::ShowInList(platform::ListView* list) const {
    if (list == nullptr) {
        return 0;
    }
    kfllist::InsertColumns(*list, "KFL Hardware");
    kfllist::AddRow(*list, "Version", platform::Format("%d:%02d %c", m_major, m_minor, m_revision));
    kfllist::AddRow(*list, "Date", m_date);
    kfllist::FitColumns(*list);
    return 1;
}

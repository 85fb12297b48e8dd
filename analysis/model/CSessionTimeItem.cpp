/*
 * Turns a session's opening line into a date, a time and a line type, and formats them again for
 * display. Parse first settles which of the two keys the line belongs to, then splits the rest
 * into five numbers and checks each against its range. The session number is not in the line and
 * is set separately.
 */
#include "analysis/model/CSessionTimeItem.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ItemFields.h"
#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

void CSessionTimeItem::Reset() {
    ResetItem();
    m_month = m_day = m_year = m_hour = m_minute = 0;
    m_sessionNumber = -1;
}

int CSessionTimeItem::Parse(std::string_view line, int lineType, const int* pLineNumber) {
    using namespace DataLineType;
    // Clears the session number too, so SetSessionNumber has to come after Parse.
    Reset();
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    std::string values;
    int code = lineType;
    // With a known type the text is taken as it is, as values without their key; otherwise the key
    // found decides the type.
    if (lineType == kSessionTime || lineType == kNewSession) {
        values.assign(line);
    } else if (StripLeadingKey(line, datakeys::kNewSession, KeyRule::SetStatus, values)) {
        code = kNewSession;
    } else if (StripLeadingKey(line, datakeys::kSessionTime, KeyRule::SetStatus, values)) {
        code = kSessionTime;
    } else {
        SetStatus(kItemLineNotFound);
        return 0;
    }
    SetLineType(code);
    CStringSplitter splitter;
    if (!SplitFields(values, 5, splitter)) {
        return 0;
    }
    struct Field {
        int* value;
        int low;
        int high;
    };
    // In the order of the values in the line: month before day, whatever order FormatTime later
    // shows.
    const Field fields[] = {{&m_month, 1, 12},
                            {&m_day, 1, 31},
                            {&m_year, 0, 9999},
                            {&m_hour, 0, 23},
                            {&m_minute, 0, 59}};
    for (int i = 0; i < 5; ++i) {
        const Field& f = fields[i];
        *f.value = itemfields::ToInt(splitter.GetAt(i));
        // Stops at the first bad value: 3, 15, 2004, 25, 10 keeps the date, sets the hour to 0,
        // never reads the minute and returns 0.
        if (*f.value < f.low || *f.value > f.high) {
            *f.value = 0;
            SetStatus(kItemInvalidValues);
            return 0;
        }
    }
    MarkParsed();
    return 1;
}

bool CSessionTimeItem::IsEqual(const CSessionTimeItem& other) const {
    return m_day == other.m_day && m_month == other.m_month && m_year == other.m_year &&
           m_hour == other.m_hour && m_minute == other.m_minute &&
           m_sessionNumber == other.m_sessionNumber;
}

std::string CSessionTimeItem::FormatTime(int dayFirst, int withSession) const {
    const int first = dayFirst == 1 ? m_day : m_month;
    const int second = dayFirst == 1 ? m_month : m_day;
    // Numbers count from 0 but are shown from 1: 0 gives "[Session 1]", and -1 leaves the suffix
    // out.
    if (withSession != 0 && m_sessionNumber >= 0) {
        return platform::Format("%02d/%02d/%04d %02d:%02d:00 [Session %d]", first, second, m_year,
                                m_hour, m_minute, m_sessionNumber + 1);
    }
    return platform::Format("%02d/%02d/%04d %02d:%02d:00", first, second, m_year, m_hour, m_minute);
}

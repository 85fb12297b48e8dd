/*
 * Keeps the date, time and number of one session. The date and time come from Parse, the number
 * from SetSessionNumber, and IsEqual compares both but not the line number or status.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The line that opens a session: ";[SESSIONTIME]=" for the first of a
// file, ";[NEWSESSION]=" for each further one.
class CSessionTimeItem : public CFileLineItem {
public:
    CSessionTimeItem() { Reset(); }
    ~CSessionTimeItem() override = default;

    void Reset();
    void CopyFrom(const CSessionTimeItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    // The values are reached by name only, so no index is valid.
    int IsIndexValid(int /*index*/) const override { return 0; }

    bool IsEqual(const CSessionTimeItem& other) const;
    std::string FormatTime(int dayFirst, int withSession) const;

    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetYear() const { return m_year; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }
    int GetSessionNumber() const { return m_sessionNumber; }
    void SetSessionNumber(int number) { m_sessionNumber = number; }

private:
    // A month or day of 0 is outside what Parse accepts, while year, hour and minute can truly be
    // 0.
    int m_month = 0;
    int m_day = 0;
    int m_year = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_sessionNumber = -1;
};

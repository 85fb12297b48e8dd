#pragma once

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/ui/ListView.h"

// The list of the analyser's and reference reads: kept rows with their time,
// and in log use one live row after them that each reading overwrites until
// a reading makes a new kept row. The extended diagnostics use it with more
// columns and to show stored lines.
class CAnRefListCtrl : public platform::ListView {
public:
    // The time of new readings (local time of the clock's wall time).
    void SetClock(const platform::Clock* pClock) { m_pClock = pClock; }

    // The log's columns, or the extended set with flows and temperature.
    void SetupColumns(int iInterval, bool bExtended);
    // Columns as wide as their sample text plus 15 pixels; the live row.
    void CreateColumns(int iInterval, const std::vector<std::string>& headers,
                       const std::vector<std::string>& samples);
    // fTemperature in tenths of a degree. Without a mode text the mode
    // column names the valve position and the extended columns stay.
    void AddReading(int iMode, float fRefCO2, float fAnCO2, float fRefH2O, float fAnH2O,
                    float fRefFlow, float fAnFlow, float fTemperature, bool bNewRow,
                    const std::string& szTime, const std::string& szModeText);
    void SetRowInterval(int iInterval) { m_iInterval = iInterval; }
    int GetRowInterval() const { return m_iInterval; }
    // Kept rows.
    int GetRowCount() const { return m_iRowCount; }
    // Each line split at TAB into a row; no live row.
    void FillFromLines(const std::vector<std::string>& lines);

private:
    const platform::Clock* m_pClock = nullptr;
    int m_iInterval = 0;
    int m_iRowCount = 0;
};

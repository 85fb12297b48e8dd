#pragma once

#include <string>

#include "platform/core/Clock.h"

// A bounded, timestamped list of the analyser's last errors (kind 0) or
// warnings (kind 1), kept as the text the Last Errors dialog shows: a heading
// line, then per entry a header line (marker, local time, running number)
// and the entry's text. The marker is what counts the entries.
class CLastErrorList {
public:
    static constexpr int kErrors = 0;
    static constexpr int kWarnings = 1;
    static constexpr int kErrorLimit = 30;
    static constexpr int kWarningLimit = 20;
    // U+00A4, the currency sign, in UTF-8.
    static constexpr const char* kMarker = "\xC2\xA4";

    explicit CLastErrorList(const platform::Clock& clock);
    CLastErrorList(const CLastErrorList&) = delete;
    CLastErrorList& operator=(const CLastErrorList&) = delete;
    ~CLastErrorList();

    // 0 or 1; anything else is taken as 0. Resets with the empty-list texts.
    void SetKind(int iKind);
    void Reset(bool bFill);
    void Add(const std::string& szText);
    void AddText(const char* szText) { Add(szText ? std::string(szText) : std::string()); }
    void SetCurrent(const std::string& szText) { m_szCurrent = szText; }

    int GetKind() const { return m_iKind; }
    int GetLimit() const { return m_iLimit; }
    int GetCounter() const { return m_iCounter; }
    const std::string& GetTitle() const { return m_szTitle; }
    const std::string& GetListText() const { return m_szListText; }
    const std::string& GetCurrent() const { return m_szCurrent; }
    // The number of entries (markers) in the list text.
    int GetEntryCount() const;

private:
    const platform::Clock& m_clock;
    std::string m_szCurrent;
    int m_iCounter = 1;
    std::string m_szTitle;
    std::string m_szListText;
    int m_iLimit = kErrorLimit;
    int m_iKind = kErrors;
};

#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"
#include "platform/ui/Host.h"

// How many records of a data dump arrived (";Received=n of m").
class CReceivedItem : public CFileLineItem {
public:
    CReceivedItem() { Reset(); }
    ~CReceivedItem() override = default;

    void Reset() {
        ResetItem();
        m_received = 0;
        m_expected = 0;
    }
    void CopyFrom(const CReceivedItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    // 1 when the dump is complete, or when the person chose to go on with
    // an incomplete one (ask 1).
    int CheckComplete(int ask, platform::Host& host) const;

    int GetReceived() const { return m_received; }
    int GetExpected() const { return m_expected; }

private:
    int m_received = 0;
    int m_expected = 0;
};

#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"
#include "lib/settings/CResponseFile.h"

// The response programme of a response-curve recording
// (";ResponseDetails="), held as the response file's record.
class CResponseDetailsItem : public CFileLineItem {
public:
    CResponseDetailsItem() { Reset(); }
    ~CResponseDetailsItem() override = default;

    void Reset() {
        ResetItem();
        m_record = Response{};
    }
    void CopyFrom(const CResponseDetailsItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    const Response& GetRecord() const { return m_record; }

private:
    Response m_record;
};

#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"
#include "lib/settings/CBatchResponseFile.h"

// The batch response of a batch-response recording
// (";BatchResponseDetails="), held as the batch-response file's head.
class CBatchResponseDetailsItem : public CFileLineItem {
public:
    CBatchResponseDetailsItem() { Reset(); }
    ~CBatchResponseDetailsItem() override = default;

    void Reset();
    void CopyFrom(const CBatchResponseDetailsItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    const BatchHead& GetHead() const { return m_head; }

private:
    BatchHead m_head;
};

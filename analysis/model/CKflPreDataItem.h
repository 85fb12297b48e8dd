#pragma once

#include <string_view>

#include "analysis/model/CKflTraceItem.h"

// The pre trace of a fluorescence measurement.
class CKflPreDataItem : public CKflTraceItem {
public:
    CKflPreDataItem() { SetTraceCode(0); }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int SetTraceCode(int value) override;
};

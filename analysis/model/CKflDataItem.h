#pragma once

#include <string_view>

#include "analysis/model/CKflTraceItem.h"

// The data trace of a fluorescence measurement.
class CKflDataItem : public CKflTraceItem {
public:
    CKflDataItem() { SetTraceCode(0); }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int SetTraceCode(int value) override;
};

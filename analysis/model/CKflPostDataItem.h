#pragma once

#include <string_view>

#include "analysis/model/CKflTraceItem.h"

// The post trace of a fluorescence measurement.
class CKflPostDataItem : public CKflTraceItem {
public:
    CKflPostDataItem() { SetTraceCode(0); }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int SetTraceCode(int value) override;
};

#pragma once

#include <cstdint>
#include <string>

// The drop-down list of record names that the settings-file classes fill
// (the framework's combo box calls, so that any list control can adapt).
class INameList {
public:
    virtual ~INameList() = default;
    virtual void ResetContent() = 0;
    // Position of the new item.
    virtual int AddString(const std::string& text) = 0;
    virtual void SetItemData(int item, int32_t data) = 0;
    // -1 clears the selection.
    virtual void SetCurSel(int item) = 0;
};

#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"

// Marks the record that follows as taken by key press (";KeyPress=").
class CKeyPressItem : public CFileLineItem {
public:
    CKeyPressItem() { Reset(); }
    ~CKeyPressItem() override = default;

    void Reset() {
        ResetItem();
        m_value = 0;
    }
    void CopyFrom(const CKeyPressItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int GetValue() const { return m_value; }

private:
    int m_value = 0;
};

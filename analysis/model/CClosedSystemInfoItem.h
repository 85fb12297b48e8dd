/*
 * Declares the item for one closed-system info line: two floats, two texts and three integers,
 * which read as zero or empty until Parse has filled them.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The soil chamber of a closed-system session (";ClosedSystemInfo=").
class CClosedSystemInfoItem : public CFileLineItem {
public:
    CClosedSystemInfoItem() { Reset(); }
    ~CClosedSystemInfoItem() override = default;

    void Reset();
    void CopyFrom(const CClosedSystemInfoItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    // Answers 0 whatever the index.
    int IsIndexValid(int /*index*/) const override { return 0; }

    using CFileLineItem::FormatInfoLine;
    // The one-argument form would hide the base class's overloads of the same name; the using line
    // keeps them callable.
    std::string FormatInfoLine(std::string_view label) const;
    bool IsEqual(const CClosedSystemInfoItem& other) const;

    float GetValue1() const { return m_value1; }
    float GetValue2() const { return m_value2; }
    const std::string& GetText1() const { return m_text1; }
    const std::string& GetText2() const { return m_text2; }
    // n counts from 1, and a number outside 1 to 3 gives 0.
    int GetInteger(int n) const { return n == 1 ? m_int1 : n == 2 ? m_int2 : n == 3 ? m_int3 : 0; }

private:
    float m_value1 = 0.0f;
    float m_value2 = 0.0f;
    std::string m_text1;
    std::string m_text2;
    int m_int1 = 0;
    int m_int2 = 0;
    int m_int3 = 0;
};

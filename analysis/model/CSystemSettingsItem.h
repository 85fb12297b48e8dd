#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The instrument's system settings (";SystemSettings="): in a recording the
// block-2 factors and three integers; in a dump the serial number, type and
// firmware version as "name::value" fields.
class CSystemSettingsItem : public CFileLineItem {
public:
    CSystemSettingsItem() { Reset(); }
    ~CSystemSettingsItem() override = default;

    void Reset();
    void CopyFrom(const CSystemSettingsItem& other) { *this = other; }
    // The line without its key: line type 60 for the recording form, 61 for
    // the dump form.
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    using CFileLineItem::FormatInfoLine;
    std::string FormatInfoLine(std::string_view label) const;
    bool IsEqual(const CSystemSettingsItem& other) const;

    float GetFactor(int n) const {
        return n >= 1 && n <= 3 ? m_factors[static_cast<size_t>(n - 1)] : 0.0f;
    }
    int GetInteger(int n) const {
        return n >= 1 && n <= 3 ? m_integers[static_cast<size_t>(n - 1)] : 0;
    }
    int GetSerialNumber() const { return m_serialNumber; }
    const std::string& GetInstrumentType() const { return m_instrumentType; }
    float GetFirmwareVersion() const { return m_firmwareVersion; }

private:
    std::array<float, 3> m_factors{};
    std::array<int, 3> m_integers{};
    int m_serialNumber = 0;
    std::string m_instrumentType;
    float m_firmwareVersion = 0.0f;
};

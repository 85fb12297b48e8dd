/*
 * Declares a line item whose values come in through Parse or by copying another item, as it has
 * getters but no setters. Copying takes the status, line number and presence along with the
 * fields.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The instrument and the user of a session (";General=").
class CGeneralItem : public CFileLineItem {
public:
    CGeneralItem() { Reset(); }
    ~CGeneralItem() override = default;

    // Hides the non-virtual CDataStatus::Reset, so a call through a base reference clears only
    // status and line type. ResetItem calls the base version, which is why the two do not recurse.
    void Reset();
    void CopyFrom(const CGeneralItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    int IsSameUser(const CGeneralItem& other) const;
    std::string FormatInstrumentInfo(std::string_view label) const;
    std::string FormatUserInfo(std::string_view label) const;

    int GetValue1() const { return m_value1; }
    int GetInstrumentType() const { return m_instrumentType; }
    int GetSerialNumber() const { return m_serialNumber; }
    float GetFirmwareVersion() const { return m_firmwareVersion; }
    int GetValue5() const { return m_value5; }
    const std::string& GetUserName() const { return m_userName; }
    const std::string& GetUserEmail() const { return m_userEmail; }

private:
    int m_value1 = 0;
    int m_instrumentType = 0;
    int m_serialNumber = 0;
    float m_firmwareVersion = 0.0f;
    int m_value5 = 0;
    std::string m_userName;
    std::string m_userEmail;
};

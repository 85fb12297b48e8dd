/*
 * Holds the values of one hardware line; Parse is what fills them, and the formatting and list
 * methods only read them.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"
#include "platform/ui/ListView.h"

// The fluorescence module's hardware and version (";KFLInfo=").
class CKflInfoItem : public CFileLineItem {
public:
    static constexpr int kFieldCount = 5;
    // Parse refuses a line whose first field holds another number.
    static constexpr int kHardwareType = 1;

    CKflInfoItem() { Reset(); }
    ~CKflInfoItem() override = default;

    void Reset();
    void CopyFrom(const CKflInfoItem& other) { *this = other; }
    // Returns 1 only for exactly kFieldCount values with the expected hardware type; otherwise 0,
    // with no version or date taken over.
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    std::string FormatVersionInfo(std::string_view label) const;
    // Two columns and the rows "Version" and "Date"; 0 without a list.
    int ShowInList(platform::ListView* list) const;

    int GetHardwareType() const { return m_hardwareType; }
    int GetMajor() const { return m_major; }
    int GetMinor() const { return m_minor; }
    char GetRevision() const { return m_revision; }
    const std::string& GetDate() const { return m_date; }

private:
    int m_hardwareType = 0;
    int m_major = 0;
    int m_minor = 0;
    // Keeps this default when the line's revision field is empty.
    char m_revision = 'c';
    std::string m_date;
};

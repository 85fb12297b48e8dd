#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CDataStatus.h"

class CStringSplitter;

// Status codes the line items set.
inline constexpr int kItemLineNotFound = 8;
inline constexpr int kItemInvalidValues = 19;
inline constexpr int kItemFieldCount = 20;
inline constexpr int kItemLineTypeInvalid = 24;
inline constexpr int kItemInvalidBlock = 26;
inline constexpr int kItemUnknownFileType = 31;
inline constexpr int kItemProgramming = 32;
inline constexpr int kItemIndexError = 33;
inline constexpr int kItemUnknownIdentifier = 35;

// Base of every keyed line of a data file: its status, whether a line was
// parsed into it, and the number of that line.
class CFileLineItem : public CDataStatus {
public:
    // How an item finds its key in a line that the classifier left whole.
    enum class KeyRule {
        SetStatus,    // key required; status 8 when missing
        Quiet,        // key required; no status when missing
        AtLeastOnce,  // key required
        WithValues,   // key required and something after it
    };

    CFileLineItem() { ResetItem(); }
    CFileLineItem(const CFileLineItem&) = default;
    CFileLineItem& operator=(const CFileLineItem&) = default;
    ~CFileLineItem() override = default;

    virtual int Parse(std::string_view line, int lineType, const int* pLineNumber) = 0;
    virtual int IsIndexValid(int /*index*/) const { return 1; }

    void ResetItem() {
        Reset();
        m_present = 0;
        m_lineNumber = 0;
    }
    void CopyItem(const CFileLineItem& other) {
        CopyStatus(other);
        m_present = other.m_present;
        m_lineNumber = other.m_lineNumber;
    }
    void MarkParsed() {
        m_status = 1;
        m_present = 1;
    }

    int IsPresent() const { return m_present; }
    int GetLineNumber() const { return m_lineNumber; }

    // Undoes the data-file writer's escapes: "\n" a line feed, "\t" a TAB;
    // a doubled backslash keeps them as typed.
    static std::string UnescapeText(std::string_view text);
    // The quoted "label : value" cell of the information view and export.
    static std::string FormatInfoLine(std::string_view label, std::string_view value);

protected:
    // Steps 2 and 3 of every parse: the line number, and the line without
    // its key. A line already of the item's type is taken as the values.
    // False when the key is missing (status 8 set for KeyRule::SetStatus).
    bool TakeValues(std::string_view line, int lineType, const int* pLineNumber, int ownType,
                    std::string_view key, KeyRule rule, std::string& values);
    // Step 5: the values cut at the delimiter; false with status 20 when
    // their number is not count.
    bool SplitFields(std::string_view values, int count, CStringSplitter& splitter,
                     std::string_view delimiter = "\t");
    // Removes the key that begins the line; false when it does not.
    static bool StripLeadingKey(std::string_view line, std::string_view key, KeyRule rule,
                                std::string& values);

    int m_present = 0;
    int m_lineNumber = 0;
};

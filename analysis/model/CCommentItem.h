/*
 * Holds one comment in its escaped form and undoes the escapes only on request.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// A comment the person typed (";Comment="), kept as written (escaped).
class CCommentItem : public CFileLineItem {
public:
    CCommentItem() { Reset(); }
    ~CCommentItem() override = default;

    void Reset() {
        ResetItem();
        m_text.clear();
    }
    void CopyFrom(const CCommentItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    // Nonzero gives the text with its escapes undone, 0 the text as stored; the item itself does
    // not change.
    std::string GetText(int unescape) const {
        return unescape != 0 ? UnescapeText(m_text) : m_text;
    }
    using CFileLineItem::FormatInfoLine;
    // Shows the stored text, still escaped.
    std::string FormatInfoLine() const { return FormatInfoLine("Comment", m_text); }
    // Compares the escaped texts only, so equal comments from different lines match.
    bool IsSameText(const CCommentItem& other) const { return m_text == other.m_text; }

private:
    std::string m_text;
};

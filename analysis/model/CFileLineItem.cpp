/*
 * Supplies the parsing steps that the line items share, and the text helpers for showing their
 * values. TakeValues notes the line number and removes the key, then SplitFields cuts the rest and
 * checks the number of fields; each returns false on failure, so the item can stop before it is
 * marked as parsed. FormatInfoLine goes the other way and makes one quoted cell from a stored
 * value.
 */
#include "analysis/model/CFileLineItem.h"

#include "lib/records/CStringSplitter.h"
#include "platform/core/Text.h"

namespace {

// One pass of the unescaping for one escape letter.
std::string UnescapeOne(std::string text, char letter, char replacement) {
    size_t at = 0;
    while ((at = text.find('\\', at)) != std::string::npos) {
        // The first backslash of a doubled pair is passed over here because a backslash follows
        // it, not the letter. The second one then matches, and the look back at its neighbour
        // finds the pair.
        if (at + 1 >= text.size() || text[at + 1] != letter) {
            ++at;
            continue;
        }
        if (at > 0 && text[at - 1] == '\\') {
            // A doubled backslash: the text held the two characters.
            text.erase(at - 1, 1);
            at += 1;  // past the letter
        } else {
            text.replace(at, 2, 1, replacement);
            at += 1;
        }
    }
    return text;
}

}  // namespace

std::string CFileLineItem::UnescapeText(std::string_view text) {
    // The second pass cannot harm an "\n" kept by the first, since it reacts only to a backslash
    // before 't'.
    return UnescapeOne(UnescapeOne(std::string(text), 'n', '\n'), 't', '\t');
}

std::string CFileLineItem::FormatInfoLine(std::string_view label, std::string_view value) {
    std::string unescaped = UnescapeText(value);
    std::string v;
    v.reserve(unescaped.size());
    for (char c : unescaped) {
        if (c == '"') {
            v += "\"\"";
        } else if (c == '\t') {
            v += "      ";
        } else {
            v += c;
        }
    }
    // Only line feeds at the end are dropped; inner ones stay in the cell. A value left empty by
    // this is shown as "Missing".
    while (!v.empty() && v.back() == '\n') {
        v.pop_back();
    }
    const std::string l = label.empty() ? std::string("Info") : std::string(label);
    if (v.empty()) {
        v = "Missing";
    }
    return platform::Format("\"%s : %s\"", l.c_str(), v.c_str());
}

bool CFileLineItem::StripLeadingKey(std::string_view line, std::string_view key, KeyRule rule,
                                    std::string& values) {
    // Only the key that begins the line is the key: the same text later in
    // the line (inside a comment, say) belongs to the values.
    if (key.empty() || line.substr(0, key.size()) != key) {
        return false;
    }
    std::string_view rest = line.substr(key.size());
    // The other rules accept a bare key and give empty values. On every false return the caller's
    // values stay as they were, which CGeneralItem::Parse relies on.
    if (rule == KeyRule::WithValues && rest.empty()) {
        return false;
    }
    values.assign(rest);
    return true;
}

bool CFileLineItem::TakeValues(std::string_view line, int lineType, const int* pLineNumber,
                               int ownType, std::string_view key, KeyRule rule,
                               std::string& values) {
    // Stored before the key is looked for, so a failed parse still knows its line.
    if (pLineNumber != nullptr) {
        m_lineNumber = *pLineNumber;
    }
    if (lineType == ownType) {
        values.assign(line);
        return true;
    }
    if (!StripLeadingKey(line, key, rule, values)) {
        // Under Quiet the status stays 1 after a miss, so callers must go by the return value or
        // IsPresent.
        if (rule != KeyRule::Quiet) {
            SetStatus(kItemLineNotFound);
        }
        return false;
    }
    return true;
}

bool CFileLineItem::SplitFields(std::string_view values, int count, CStringSplitter& splitter,
                                std::string_view delimiter) {
    if (splitter.Split(values, delimiter) != count) {
        SetStatus(kItemFieldCount);
        return false;
    }
    return true;
}

/*
 * Splits a text into stored parts and joins them again; each Split drops the parts of the one
 * before, even when it returns -1.
 */
#include "lib/records/CStringSplitter.h"

int CStringSplitter::Split(std::string_view text, std::string_view delimiter) {
    m_parts.clear();
    if (text.empty() || delimiter.empty()) {
        return -1;
    }
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string_view::npos;
         at = text.find(delimiter, start)) {
        m_parts.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    // What follows the last delimiter is a part even when empty: "a,,b," cut at "," gives "a", "",
    // "b" and "", so 4.
    m_parts.emplace_back(text.substr(start));
    return static_cast<int>(m_parts.size());
}

const std::string& CStringSplitter::GetAt(int index) const {
    static const std::string empty;
    if (index < 0 || index >= GetSize()) {
        return empty;
    }
    return m_parts[static_cast<size_t>(index)];
}

std::string CStringSplitter::Join(std::string_view delimiter) const {
    std::string out;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (i > 0) {
            out += delimiter;
        }
        out += m_parts[i];
    }
    return out;
}

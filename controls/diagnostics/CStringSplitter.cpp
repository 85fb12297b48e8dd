/*
 * Cuts a text at each occurrence of a separator and keeps the pieces, which the join and lookup
 * functions then read.
 */
#include "controls/diagnostics/CStringSplitter.h"

int CStringSplitter::Split(const std::string& text, const std::string& separator) {
    // Emptied before the check, so a refused call leaves no parts of an earlier one.
    m_parts.clear();
    if (text.empty() || separator.empty()) {
        return -1;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            m_parts.push_back(text.substr(start));
            break;
        }
        m_parts.push_back(text.substr(start, at - start));
        // Steps over the whole separator: "a,,b" split at "," gives "a", "" and "b".
        start = at + separator.size();
    }
    return GetCount();
}

std::string CStringSplitter::Join(const std::string& separator) const {
    std::string out;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += m_parts[i];
    }
    return out;
}

std::string CStringSplitter::GetPart(int index) const {
    return index >= 0 && index < GetCount() ? m_parts[static_cast<size_t>(index)] : std::string();
}

#pragma once

#include <string>
#include <vector>

// Splits a text at a separator into parts and joins parts again.
class CStringSplitter {
public:
    // The number of parts, or -1 for an empty text or separator. The rest
    // after the last separator is a part too, even when empty.
    int Split(const std::string& text, const std::string& separator);
    // Each part followed by the separator, without the last separator.
    std::string Join(const std::string& separator) const;

    int GetCount() const { return static_cast<int>(m_parts.size()); }
    // Empty for an index outside the parts.
    std::string GetPart(int index) const;
    const std::vector<std::string>& Parts() const { return m_parts; }
    void SetParts(std::vector<std::string> parts) { m_parts = std::move(parts); }

private:
    std::vector<std::string> m_parts;
};

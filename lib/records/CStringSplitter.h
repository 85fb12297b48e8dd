#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts a line's values into fields at every occurrence of a delimiter, and
// joins fields again.
class CStringSplitter {
public:
    CStringSplitter() = default;
    virtual ~CStringSplitter() = default;

    // Number of parts, or -1 (and no parts) for an empty text or delimiter.
    int Split(std::string_view text, std::string_view delimiter);

    int GetSize() const { return static_cast<int>(m_parts.size()); }
    // Empty for an index that names no part.
    const std::string& GetAt(int index) const;
    const std::vector<std::string>& GetParts() const { return m_parts; }
    void SetParts(std::vector<std::string> parts) { m_parts = std::move(parts); }
    // Each part followed by the delimiter, without the last delimiter.
    std::string Join(std::string_view delimiter) const;

private:
    std::vector<std::string> m_parts;
};

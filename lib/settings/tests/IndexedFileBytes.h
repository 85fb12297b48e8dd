#pragma once

// Records and index blocks for the tests of the indexed settings files, on
// the settings files' byte builder.

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/settings/tests/SettingsTestBytes.h"

namespace s2test {

using namespace s1test;

inline std::string indexBlock(int32_t index, int32_t id) {
    return le32(index) + le32(id);
}

// A record of 'size' bytes: index, id, then a name field at nameOffset.
inline std::string record(size_t size, int32_t index, int32_t id, size_t nameOffset,
                          std::string_view name, size_t nameChars) {
    std::string r = le32(index) + le32(id);
    r += zeros(nameOffset - r.size());
    r += utf16(name, nameChars);
    r += zeros(size - r.size());
    return r;
}

}  // namespace s2test

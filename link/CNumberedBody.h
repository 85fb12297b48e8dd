#pragma once

#include <optional>
#include <string_view>

// The body of a B or D line: one digit naming the block or page, a comma,
// then the values.
class CNumberedBody {
public:
    struct Parts {
        int number;
        std::string_view values;
    };
    // Nothing when the second character is not a comma or the first is not
    // a digit within minimum..maximum.
    static std::optional<Parts> Split(std::string_view body, int minimum, int maximum);
};

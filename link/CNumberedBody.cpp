/*
 * Splits a body such as "3,12,7" into the number 3 and the view "12,7", which points into the
 * caller's text and must not outlive it.
 */
#include "link/CNumberedBody.h"

std::optional<CNumberedBody::Parts> CNumberedBody::Split(std::string_view body, int minimum,
                                                         int maximum) {
    if (body.size() < 2 || body[1] != ',' || body[0] < '0' || body[0] > '9') {
        return std::nullopt;
    }
    const int number = body[0] - '0';
    if (number < minimum || number > maximum) {
        return std::nullopt;
    }
    return Parts{number, body.substr(2)};
}

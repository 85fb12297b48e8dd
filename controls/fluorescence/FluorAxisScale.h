#pragma once

#include "platform/gfx/Color.h"

// The axes of the live trace and of the Pn plot share their grid colour and
// how many divisions an axis gets for the labels that fit along it.
namespace fluoraxis {

inline constexpr platform::Color kGrid = platform::Rgb(190, 190, 190);

struct Scale {
    int divisions;
    int labelStep;  // 0: no labels between the two ends
};

// By n, how many labels fit along the axis beside its two end labels.
inline Scale ScaleFor(int n) {
    if (n > 10) {
        return {10, 1};
    }
    if (n >= 7) {
        return {10, 2};
    }
    if (n == 6) {
        return {5, 1};
    }
    if (n >= 4) {
        return {4, 1};
    }
    if (n >= 2) {
        return {4, 2};
    }
    if (n == 1) {
        return {2, 1};
    }
    return {2, 0};
}

}  // namespace fluoraxis

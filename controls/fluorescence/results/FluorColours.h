#pragma once

#include "platform/gfx/Color.h"

// The colours that the fluorescence pictures share: the live trace, the
// control's strip and the results panel.
namespace fluorcolours {

inline constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);
inline constexpr platform::Color kBlack = platform::Rgb(0, 0, 0);
inline constexpr platform::Color kRed = platform::Rgb(255, 0, 0);
inline constexpr platform::Color kBlue = platform::Rgb(0, 0, 255);
// Where a measurement's trace begins and ends.
inline constexpr platform::Color kLightBlue = platform::Rgb(173, 216, 230);

}  // namespace fluorcolours

#pragma once

#include <array>

#include "platform/gfx/Geometry.h"

// Where the recording control's buttons and lines go in its large and small
// forms, worked out from the height of one line of its text. Pure
// arithmetic, so that a layout can be checked without a window.
class CRecordingLayout {
public:
    static constexpr int kFirstButton = 1000;
    static constexpr int kButtons = 13;  // ids 1000 .. 1012
    static constexpr int kMinLineHeight = 23;
    static constexpr int kMinMargin = 5;
    static constexpr int kMaxMargin = 7;

    // textHeight: height of "Press Start to begin Recording" in the font.
    static CRecordingLayout Compute(int textHeight, int recordingType, bool automatic, bool addOn);

    const platform::Rect& ButtonRect(int id, bool large) const;
    const platform::Rect& Form(bool large) const { return large ? m_large : m_small; }
    // Wider than the whole control: in the large form only.
    static bool InSmallForm(int id);

    int h = 0;                              // text height
    int H = 0;                              // button row height
    int M = 0;                              // margin
    std::array<platform::Rect, 3> lines{};  // record, instruction, status
    platform::Rect levelLine;
    bool responseRow = false;

private:
    std::array<platform::Rect, kButtons> m_largeButtons{};
    std::array<platform::Rect, kButtons> m_smallButtons{};
    platform::Rect m_large;
    platform::Rect m_small;
};

#include "controls/recording/CRecordingLayout.h"

#include <algorithm>

namespace {

constexpr int kMaxMin = 1000;
constexpr int kMulti = 1001;
constexpr int kSingle = 1002;
constexpr int kStop = 1003;
constexpr int kInfo = 1004;
constexpr int kPrevLevel = 1005;
constexpr int kLevelSelector = 1007;
constexpr int kNextLevel = 1008;
constexpr int kCommentTreat = 1009;
constexpr int kAddOn = 1010;
constexpr int kStart = 1011;
constexpr int kPause = 1012;

constexpr int kKeyPress = 0;
constexpr int kResponse = 3;
constexpr int kBatch = 10;

size_t Slot(int id) {
    const int k = id - CRecordingLayout::kFirstButton;
    return static_cast<size_t>(k >= 0 && k < CRecordingLayout::kButtons ? k : 6);
}

platform::Rect At(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

}  // namespace

bool CRecordingLayout::InSmallForm(int id) {
    return id != kPrevLevel && id != kLevelSelector && id != kNextLevel;
}

const platform::Rect& CRecordingLayout::ButtonRect(int id, bool large) const {
    return large ? m_largeButtons[Slot(id)] : m_smallButtons[Slot(id)];
}

CRecordingLayout CRecordingLayout::Compute(int textHeight, int recordingType, bool automatic,
                                           bool addOn) {
    CRecordingLayout l;
    l.h = textHeight;
    l.H = std::max(textHeight, kMinLineHeight);
    l.M = std::clamp(l.H / 4, kMinMargin, kMaxMargin);
    const int H = l.H;
    const int M = l.M;
    const int wide = H * 5 / 2;
    const int top = M;

    // The button row of both forms: the two shared places are wide only in
    // the large form.
    for (int large = 0; large < 2; ++large) {
        auto& r = large ? l.m_largeButtons : l.m_smallButtons;
        const int place = large ? wide : H;
        int x = M;
        r[Slot(kMaxMin)] = At(x, top, H, H);
        x += H + 2 * M;
        r[Slot(kMulti)] = r[Slot(kPause)] = At(x, top, place, H);
        x += place + M;
        r[Slot(kSingle)] = r[Slot(kStart)] = At(x, top, place, H);
        if (!large && recordingType == kKeyPress) {
            // "&Single" must fit: the button keeps its right edge and grows leftwards.
            const int right = x + place;
            r[Slot(kSingle)] = {right - (wide - M), top, right, top + H};
        }
        x += place + M;
        r[Slot(kStop)] = At(x, top, wide, H);
        x += wide + M;
        r[Slot(kCommentTreat)] = At(x, top, H, H);
        x += H + M;
        r[Slot(kInfo)] = At(x, top, H, H);
    }

    const int right = l.m_largeButtons[Slot(kInfo)].right;
    int y = 3 * M + H;
    for (auto& line : l.lines) {
        line = {M, y, right, y + textHeight};
        y += textHeight;
    }
    const int linesBottom = y;

    // The bottom row: level buttons and level line for the response types,
    // the add-on button at the right.
    const int rowTop = linesBottom + 2 * M;
    l.responseRow = recordingType == kResponse || recordingType == kBatch;
    std::array<int, 3> order{kPrevLevel, kLevelSelector, kNextLevel};
    if (automatic) {
        order = {kLevelSelector, kPrevLevel, kNextLevel};
    }
    int x = M;
    for (int id : order) {
        l.m_largeButtons[Slot(id)] = l.m_smallButtons[Slot(id)] = At(x, rowTop, H, H);
        x += H + M;
    }
    // Beside the add-on button the level line keeps the room it has
    // without one ("Automatic Response", "BL1 [1-2] of 2 (RL 1-1)"): the
    // large form widens by the button's place.
    const int rowRight = addOn && l.responseRow ? right + wide + M : right;
    const int levelRight = addOn ? rowRight - wide - M : rowRight;
    l.levelLine = {x, rowTop, std::max(x, levelRight), rowTop + H};
    l.m_largeButtons[Slot(kAddOn)] = At(rowRight - wide, rowTop, wide, H);

    int largeBottom = linesBottom;
    if (l.responseRow || addOn) {
        largeBottom = rowTop + H;
    }
    l.m_large = {0, 0, rowRight + M, largeBottom + M};

    const int smallRight = l.m_smallButtons[Slot(kInfo)].right;
    int smallBottom = top + H;
    const int smallAddOnTop = 3 * M + H;
    l.m_smallButtons[Slot(kAddOn)] = At(smallRight - wide, smallAddOnTop, wide, H);
    if (addOn) {
        smallBottom = smallAddOnTop + H;
    }
    l.m_small = {0, 0, smallRight + M, smallBottom + M};
    return l;
}

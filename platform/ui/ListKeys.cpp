#include "platform/ui/ListKeys.h"

#include <algorithm>

#include "platform/ui/Messages.h"

namespace platform::listkeys {

int RowsInView(int height, int rowHeight) {
    return rowHeight > 0 ? std::max(1, height / rowHeight) : 1;
}

int Target(uint32_t vk, int focus, int top, int page, int count) {
    if (count <= 0) {
        return -1;
    }
    // A page key moves at least one row, also where one row fills the view.
    const int step = std::max(1, page - 1);
    int next = -1;
    switch (vk) {
        case VK_UP:
            next = focus < 0 ? 0 : focus - 1;
            break;
        case VK_DOWN:
            next = focus < 0 ? 0 : focus + 1;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = count - 1;
            break;
        case VK_PRIOR:
            next = focus == top ? focus - step : top;
            break;
        case VK_NEXT: {
            const int bottom = top + page - 1;
            next = focus == bottom ? focus + step : bottom;
            break;
        }
        default:
            return -1;
    }
    return std::clamp(next, 0, count - 1);
}

int TargetFromFocus(uint32_t vk, int focus, int page, int count) {
    // At the top for Page Up, at the bottom for Page Down: a page further.
    // Without a focus yet, the view is at its first row.
    const int top = focus < 0 ? 0 : vk == VK_PRIOR ? focus : focus - page + 1;
    return Target(vk, focus, top, page, count);
}

int TopShowing(int item, int top, int page) {
    if (item < top) {
        return item;
    }
    if (item >= top + page) {
        return item - page + 1;
    }
    return top;
}

int ClampTop(int top, int page, int count) {
    return std::clamp(top, 0, std::max(0, count - page));
}

}  // namespace platform::listkeys

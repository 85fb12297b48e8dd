/*
 * Converts between the coordinates of a control, its children and the screen to place a context
 * menu, then runs the menu and returns the chosen command.
 */
#include "platform/ui/ContextMenu.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace platform {

Point ContextMenuPoint(const Window& control, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    const auto at = static_cast<uintptr_t>(lParam);
    Point point{static_cast<int16_t>(LoWord(at)), static_cast<int16_t>(HiWord(at))};
    const auto* from = reinterpret_cast<const Window*>(wParam);
    // Only WM_CONTEXTMENU carries a window in wParam. The pointer is merely compared with the
    // children: a point 5,3 in a child at 20,40 becomes 25,43.
    if (msg == WM_CONTEXTMENU && from && from != &control) {
        for (const Window* w : control.Children()) {
            if (w == from) {
                point.x += w->GetWindowRect().left;
                point.y += w->GetWindowRect().top;
            }
        }
    }
    return point;
}

uint32_t TrackContextMenu(Menu& popup, Window& control, Point point) {
    if (point.x == 0 && point.y == 0) {
        const Rect r = control.GetWindowRect();
        point = {r.Width() / 2, r.Height() / 2};
    }
    // The menu opens in screen coordinates.
    for (const Window* w = &control; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        // Each rectangle is relative to its parent, so the offsets add up to and including the
        // top-level window.
        point.x += w->GetWindowRect().left;
        point.y += w->GetWindowRect().top;
    }
    return popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y,
                                control);
}

}  // namespace platform

#pragma once

#include <cstdint>

#include "platform/gfx/Geometry.h"

namespace platform {

class Menu;
class Window;

// Where a context menu of a control opens, relative to the control: the
// point of a right-button release or a double click, or of a WM_CONTEXTMENU
// that came up from one of its child windows (wParam names it).
Point ContextMenuPoint(const Window& control, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Opens the popup at a point of the control (its centre for 0, 0, as the
// keyboard's menu key asks) and returns the command chosen, 0 for none.
uint32_t TrackContextMenu(Menu& popup, Window& control, Point point);

}  // namespace platform

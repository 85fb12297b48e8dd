#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace platform {

// A person's actions, as the window system would deliver them: mouse
// buttons on a window (focus first), keys and characters to the focus
// window through the pre-translate hooks and the dialog manager, menu
// commands after the menu's init-popup, context menus. Each call is one
// input message handled at once; the web host and the scripted host post
// them into the loop one by one.
class UserInput {
public:
    // The left button pressed over w at a point of its client area: w takes
    // the focus (controls that take it), then WM_LBUTTONDOWN. False when w is
    // hidden or disabled.
    static bool MouseDown(Window& w, Point at = {});
    // The button released over w (WM_LBUTTONUP): a button clicks.
    static bool MouseUp(Window& w, Point at = {});
    static bool Click(Window& w, Point at = {}) { return MouseDown(w, at) && MouseUp(w, at); }
    // The pointer moved over w, with the left button held or not.
    static bool MouseMove(Window& w, Point at, bool leftButtonDown);

    // A key with modifier bits (kModShift, kModControl, kModAlt) to the focus
    // window (or the innermost modal window). Backspace and Enter also make
    // their character when nothing took the key.
    static void Key(Ui& ui, uint32_t vk, uint32_t modifiers = 0);
    // Alt with a key that makes the character c ("?", "+", "<"), one
    // WM_SYSCHAR to the focus window: the dialog manager's mnemonics and the
    // controls' own Alt keys that are no letter or digit.
    static void SysChar(Ui& ui, char32_t c);
    // Characters typed into the focus window, one WM_CHAR each.
    static void Type(Ui& ui, const std::string& text);
    // Focus to the edit (as a click), all of its text selected, then typed
    // over with text.
    static bool TypeOver(Window& edit, const std::string& text);

    // The menu command id of owner's menu bar: WM_INITMENUPOPUP for each
    // popup on the way, then WM_COMMAND when the item can be chosen.
    // False when it cannot (no such item, grayed or disabled).
    static bool ChooseMenu(Window& owner, uint32_t id);
    // The right button released over w at (x, y): WM_CONTEXTMENU.
    static void RightClick(Window& w, int x = 0, int y = 0);
    // The frame of a top-level window with WS_THICKFRAME dragged to a new
    // size: the window is asked for its size limits (WM_GETMINMAXINFO), the
    // size is kept within them and the window is sized (WM_SIZE). Returns
    // the size given; false (nothing changed) for a window without that frame.
    static bool Resize(Window& w, int width, int height);

    // Runs the pre-translate hooks from msg.hwnd up to its top-level window;
    // true when one consumed the message.
    static bool PreTranslate(Msg& msg);

    static bool TakesFocusOnClick(const Window& w);
};

}  // namespace platform

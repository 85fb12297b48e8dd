#pragma once

#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// The dialog manager's walk through a window and everything in it, as the
// desktop's walks a dialog whose pages and hosted controls are control
// parents: each child in its place in the z-order (the tab order), and
// right after a window that holds controls of its own, those controls. A
// page that lies over a tab control of its dialog (a page the dialog placed
// on top of the z-order, so that it covers the tab control) is walked right
// after that tab control: the strip, the shown page's controls, then the
// dialog's other controls.
class TabOrder {
public:
    // Every window below root, in walk order, shown or not.
    static std::vector<Window*> Walk(const Window& root);
    // The windows whose mnemonics root's dialog manager answers: its
    // controls and those of its pages (child dialogs, also those on a tab
    // control) and of windows marked WS_EX_CONTROLPARENT, not those of a
    // hosted control, which answers its own keys while it has the focus.
    static std::vector<Window*> MnemonicWalk(const Window& root);

    // A window the Tab key stops at: a tab stop, shown and enabled, that
    // takes the focus itself (a window holding controls of its own passes
    // the focus on to them, unless it is a tab control).
    static bool IsStop(const Window& w);

    // The next (or previous) stop after from in root's walk, round; from may
    // be any window of the walk (hidden, disabled, one that holds controls)
    // or none (the first or last stop). nullptr when root has no stop.
    static Window* Next(const Window& root, const Window* from, bool previous = false);
    // The same round over any list of windows, stopping where stop holds.
    static Window* NextIn(const std::vector<Window*>& walk, const Window* from, bool previous,
                          bool (*stop)(const Window&));

    // The focus is on w or a window inside it, and w is hidden: the focus
    // moves to the next stop of w's top-level window after w, or to that
    // window itself when it has none, so that no key reaches a window the
    // person cannot see.
    static void FocusAwayFrom(Window& w);
    // The same for w disabled, but for a button of a hosted control: the
    // control acts on its buttons' keys only while they are enabled, and
    // its button keeps the focus while it cannot act for a moment (Single
    // while its record is taken, through a zero), so that the next Space
    // presses it again rather than a neighbour.
    static void FocusAwayFromDisabled(Window& w);
    // The focus back on w (after a dialog over it ended): on w when it is
    // shown and enabled, else on the next stop after it.
    static void RestoreFocus(Window& w);
};

}  // namespace platform

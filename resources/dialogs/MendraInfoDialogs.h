/*
 * Builds four dialog layouts as plain data and hands them out by const reference; no window is
 * created here. A function fills its static template on the first call and returns the same object
 * on later calls, so callers share one read-only copy. Statics with an empty caption carry an id
 * of their own, by which text can be put into them at run time, while fixed wording sits under
 * kStatic. The closing empty braces stand for the menu, which none of these dialogs has.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the users control's quick information and About
// dialogs; rectangles in dialog units.
namespace res::dialogs {

// "PELNO 2 - Received Settings": two tabs over one read-only text.
inline const platform::DialogTemplate& QuickInfo() {
    using namespace platform::dlg;
    // Rectangles are left, top, right, bottom, not width and height: OK runs from 280 to 335, so
    // it is 55 wide and ends 2 units inside the dialog's 337. The edit 213 must stay within the
    // tab control 361; it starts 14 units below the tab's top edge, which leaves room for the tab
    // labels.
    static const platform::DialogTemplate t{
        204,
        "PELNO 2 - Received Settings",
        {0, 0, 337, 226},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::Tab, "", 361, {2, 2, 335, 206}),
            EditText(213, {8, 16, 329, 202},
                     platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL),
            DefPushButton("&OK", 1, {280, 209, 335, 223}),
            PushButton("&Update Data", 362, {2, 209, 62, 223}),
            PushButton("&Help", 309, {220, 209, 275, 223}),
        },
        {}};
    return t;
}

// "About PELNO": memory, analyser, firmware and the analyser's clock.
inline const platform::DialogTemplate& AboutPelno() {
    using namespace platform::dlg;
    // The ids do not follow the position: from top to bottom they are 208, 211, 212, 209. The
    // first three are single lines at a step of 13 units (7, 20, 33); 209 runs from 46 to 88 and
    // at 8 units a line has room for five.
    static const platform::DialogTemplate t{203,
                                            "About PELNO",
                                            {0, 0, 224, 117},
                                            platform::WS_POPUP | platform::WS_SYSMENU,
                                            {
                                                LText("", 208, {7, 7, 217, 17}),
                                                LText("", 211, {7, 20, 217, 30}),
                                                LText("", 212, {7, 33, 217, 43}),
                                                LText("", 209, {7, 46, 217, 88}),
                                                DefPushButton("&OK", 326, {7, 96, 57, 110}),
                                                PushButton("&Help", 352, {167, 96, 217, 110}),
                                            },
                                            {}};
    return t;
}

// "About Pelno Program": name, description and version of the program.
inline const platform::DialogTemplate& AboutProgram() {
    using namespace platform::dlg;
    // OK is 326 here but 1 in QuickInfo, so a handler has to go by the id and not by the caption.
    // The second static is 38 units high (66 to 104), enough for four lines of 8; longer wording
    // needs a lower bottom edge and the buttons at 111 moved down.
    static const platform::DialogTemplate t{
        202,
        "About Pelno Program",
        {0, 0, 375, 132},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("", 205, {7, 7, 368, 17}),
            LText("", 206, {7, 20, 368, 30}),
            LText("", 207, {7, 33, 368, 43}),
            // One sentence in two statics: the first is as tall as its two
            // lines (8 units each), so that the second goes on at the next line.
            LText("Dravik is continuously updating our print and on-line documentation to "
                  "reflect hardware and software changes.  Due to this some images and "
                  "information contained in the compiled Windows Help files may be out of",
                  kStatic, {7, 50, 368, 66}),
            LText("date and may not reflect exactly the current version of QVT software.  Always "
                  "consult the print version of the Operator's Manual first before using the "
                  "on-line resource.  Note: On-line Help is not available with the UI version "
                  "of QVT.",
                  kStatic, {7, 66, 368, 104}),
            DefPushButton("&OK", 326, {7, 111, 57, 125}),
            PushButton("&Help", 352, {318, 111, 368, 125}),
        },
        {}};
    return t;
}

// "About Mendra Control".
inline const platform::DialogTemplate& AboutMendraControl() {
    using namespace platform::dlg;
    // OK is the only control with an id of its own; its 1 is the Win32 IDOK, which Enter sends as
    // well.
    static const platform::DialogTemplate t{1,
                                            "About Mendra Control",
                                            {0, 0, 217, 55},
                                            platform::WS_POPUP | platform::WS_SYSMENU,
                                            {
                                                LText("Mendra Control", kStatic, {40, 10, 160, 18}),
                                                DefPushButton("OK", 1, {178, 7, 210, 21}),
                                            },
                                            {}};
    return t;
}

}  // namespace res::dialogs

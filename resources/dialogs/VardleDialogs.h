/*
 * Builds two text dialogs, an About box and a context menu as constant data, each in a
 * function-local static. The first call fills the static and later calls return a reference to the
 * same object, so a caller may keep its address but cannot change it. The functions are inline, so
 * many sources can include the header and still share one object per template. Rectangles are
 * given as left, top, right and bottom, not as width and height.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates and the context menu of the status display control;
// rectangles in dialog units.
namespace res::dialogs {

// "Battery Status": the analyser's and the PC's power state as one text.
inline const platform::DialogTemplate& VardleBatteryStatus() {
    using namespace platform::dlg;
    // The edit's control id, 202, equals the template's own number; the two are separate
    // numberings. OK sends 210 here, not the 1 of the About dialog, so its handler has to be bound
    // to 210.
    static const platform::DialogTemplate t{
        202,
        "Battery Status",
        {0, 0, 274, 151},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            EditText(202, {2, 2, 272, 130},
                     platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL |
                         platform::WS_HSCROLL),
            DefPushButton("&OK", 210, {217, 134, 267, 148}),
            PushButton("&Refresh", 203, {7, 134, 57, 148}),
            PushButton("&?", 204, {112, 134, 162, 148}),
        },
        {}};
    return t;
}

// "Last Errors": errors and warnings on two tabs, the latest one below.
inline const platform::DialogTemplate& VardleLastErrors() {
    using namespace platform::dlg;
    // The edit, the group box and the static are siblings of the tab, laid inside its rectangle,
    // so the one edit 307 serves both tabs. The tab labels are not part of the template.
    static const platform::DialogTemplate t{
        232,
        "Last Errors",
        {0, 0, 338, 250},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::Tab, "", 209, {4, 4, 334, 226}),
            EditText(307, {10, 20, 328, 150},
                     platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL |
                         platform::WS_HSCROLL),
            GroupBox("Current Error", 206, {10, 154, 328, 222}),
            LText("", 205, {16, 164, 322, 218}),
            DefPushButton("&OK", 308, {281, 230, 331, 244}),
            PushButton("&Help", 309, {221, 230, 271, 244}),
            PushButton("&Save Log", 212, {7, 230, 57, 244}),
            PushButton("Close Co&nnection", 211, {64, 230, 134, 244}),
        },
        {}};
    return t;
}

// "About Vardle Control".
inline const platform::DialogTemplate& AboutVardleControl() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        1,
        "About Vardle Control",
        {0, 0, 217, 55},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Vardle Control, Version 1.0", kStatic, {40, 10, 170, 18}),
            DefPushButton("OK", 1, {178, 7, 210, 21}),
        },
        {}};
    return t;
}

// The strip's context menu: its first popup is tracked.
inline const platform::MenuTemplate& VardleContextMenu() {
    // The outer entry is the popup itself and has id 0; its two children carry the command ids.
    static const platform::MenuTemplate t{203,
                                          {
                                              {0,
                                               "Vardle",
                                               0,
                                               {
                                                   {32768, "Battery Status", 0, {}},
                                                   {32769, "View Errors/Warnings", 0, {}},
                                               }},
                                          }};
    return t;
}

}  // namespace res::dialogs

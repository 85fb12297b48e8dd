#pragma once

#include "platform/ui/DialogTemplate.h"
#include "resources/dialogs/OrvaneMenus.h"

// Dialog templates of the program; rectangles in dialog units.
namespace res::dialogs {

// "Pelno QVT": the main window, hosting the nine controls in their creation
// order, with the menu bar 134.
inline const platform::DialogTemplate& OrvaneMainDialog() {
    using namespace platform::dlg;
    using platform::ControlKind;
    static const platform::DialogTemplate t{
        102,
        "Pelno QVT",
        {0, 0, 497, 278},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Hidden(Control(ControlKind::Custom, "", 1022, {40, 19, 412, 95})),
            Hidden(Control(ControlKind::Custom, "", 1026, {191, 7, 344, 84})),
            Hidden(Control(ControlKind::Custom, "", 1021, {2, 180, 482, 196})),
            Hidden(Control(ControlKind::Custom, "", 1024, {1, 1, 248, 140})),
            Control(ControlKind::Custom, "", 1002, {1, 0, 335, 217}),
            Control(ControlKind::Custom, "", 1018, {1, 1, 70, 37}),
            Control(ControlKind::Custom, "", 1023, {73, 0, 150, 37}),
            Control(ControlKind::Custom, "", 1025, {1, 79, 372, 278}),
            Control(ControlKind::Custom, "", 1031, {61, 132, 342, 200}),
        },
        res::menus::OrvaneMainMenu()};
    return t;
}

}  // namespace res::dialogs

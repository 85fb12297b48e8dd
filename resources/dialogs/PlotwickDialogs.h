#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog template and context menu of the graph control; rectangles in
// dialog units.
namespace res::dialogs {

// "LED Light Unit Tuning Results": the tuning panel is painted over the
// hidden place holder, the readings are listed below it.
inline const platform::DialogTemplate& PlotwickLedTuneResults() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        205,
        "LED Light Unit Tuning Results",
        {0, 0, 370, 241},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            DefPushButton("OK", 1, {7, 220, 57, 234}),
            PushButton("&Help", 229, {313, 220, 363, 234}),
            Hidden(LText("PlaceHolder", 232, {7, 7, 363, 148}, platform::WS_BORDER)),
            Control(platform::ControlKind::ListView, "", 233, {7, 153, 363, 214},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS),
        },
        {}};
    return t;
}

// The plot's context menu: only its first popup is shown; the items for the
// four time-plot variables are renamed or removed before it opens.
inline const platform::MenuTemplate& PlotwickContextMenu() {
    static const platform::MenuTemplate t{204,
                                          {
                                              {0,
                                               "Plotwick",
                                               0,
                                               {
                                                   {32769, "Switch to Data Plot", 0, {}},
                                                   {32770, "Var 1", 0, {}},
                                                   {32771, "Var 2", 0, {}},
                                                   {32772, "Var 3", 0, {}},
                                                   {32773, "Var 4", 0, {}},
                                                   {0, "", platform::MF_SEPARATOR, {}},
                                                   {32774, "Reset Graph", 0, {}},
                                                   {32778, "Preferences", 0, {}},
                                               }},
                                              {0,
                                               "Plotwick",
                                               0,
                                               {
                                                   {32769, "Switch to Data Plot", 0, {}},
                                                   {32770, "Var 1", 0, {}},
                                                   {32771, "Var 2", 0, {}},
                                                   {32772, "Var 3", 0, {}},
                                                   {32773, "Var 4", 0, {}},
                                                   {0, "", platform::MF_SEPARATOR, {}},
                                                   {32774, "Reset", 0, {}},
                                                   {32778, "Preferences", 0, {}},
                                               }},
                                          }};
    return t;
}

}  // namespace res::dialogs

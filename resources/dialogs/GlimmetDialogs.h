#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates of the fluorescence control; rectangles in dialog units.
namespace res::dialogs {

inline constexpr uint32_t IDD_ABOUTBOX_GLIMMET = 1;
inline constexpr uint32_t IDD_PROPPAGE_GLIMMET = 200;
inline constexpr uint32_t IDD_ABOUT_KFL = 215;
inline constexpr uint32_t IDC_KFL_FIRMWARE = 249;
inline constexpr uint32_t IDR_GLIMMET_CONTEXT_MENU = 219;

// "About Glimmet Control": the control's name and version.
inline const platform::DialogTemplate& AboutGlimmetControl() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        IDD_ABOUTBOX_GLIMMET,
        "About Glimmet Control",
        {0, 0, 217, 55},
        platform::WS_POPUP,
        {
            LText("Glimmet Control, Version 1.0", kStatic, {40, 10, 170, 18}),
            DefPushButton("OK", 1, {178, 7, 210, 21}),
        },
        {}};
    return t;
}

// "About KFL Module": the module's firmware, or that none is connected.
inline const platform::DialogTemplate& AboutKflModule() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        IDD_ABOUT_KFL,
        "About KFL Module",
        {0, 0, 200, 76},
        platform::WS_POPUP,
        {
            LText("Kelvane Fluorescence Module", kStatic, {10, 8, 190, 16}),
            LText("", IDC_KFL_FIRMWARE, {10, 22, 190, 50}),
            DefPushButton("OK", 1, {75, 56, 125, 70}),
        },
        {}};
    return t;
}

// The control's property page: nothing to set.
inline const platform::DialogTemplate& GlimmetPropPage() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        IDD_PROPPAGE_GLIMMET,
        "",
        {0, 0, 250, 62},
        platform::WS_CHILD,
        {
            LText("No Properties Available", kStatic, {80, 25, 170, 33}),
        },
        {}};
    return t;
}

// The control's context menu: the trace area's plot, its axis, and the
// graphs' reset and options. The control adapts the first two items.
inline const platform::MenuTemplate& GlimmetContextMenu() {
    static const platform::MenuTemplate t{IDR_GLIMMET_CONTEXT_MENU,
                                          {
                                              {0,
                                               "Glimmet",
                                               0,
                                               {
                                                   {32777, "Switch to Data Plot", 0, {}},
                                                   {32778, "Pn/ETR", 0, {}},
                                                   {32779, "&Reset Graphs", 0, {}},
                                                   {32780, "&Graph Preferences", 0, {}},
                                               }},
                                          }};
    return t;
}

}  // namespace res::dialogs

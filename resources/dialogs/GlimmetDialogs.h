/*
 * Describes the remaining windows of the fluorescence control as constant data: two about boxes,
 * the light unit's settings, the module's test mode, an empty property page and the context menu.
 * Each function builds its template once, on the first call, and returns a reference to that same
 * object afterwards. The id constants come first and are the link between a template and the code
 * that fills its fields, so a number changed in one place only would leave a field unreachable.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates of the fluorescence control; rectangles in dialog units.
namespace res::dialogs {

// Template numbers are not unique across the controls: 1, 203 and 208 are also an about box and
// two pages of the diagnostics control. A template is therefore identified by its function, and a
// table keyed by the number alone would mix them up.
inline constexpr uint32_t IDD_ABOUTBOX_GLIMMET = 1;
inline constexpr uint32_t IDD_PROPPAGE_GLIMMET = 200;
inline constexpr uint32_t IDD_ABOUT_KFL = 215;
inline constexpr uint32_t IDC_KFL_FIRMWARE = 249;
inline constexpr uint32_t IDR_GLIMMET_CONTEXT_MENU = 219;

// The light unit's settings.
inline constexpr uint32_t IDD_LIGHT_UNIT = 208;
inline constexpr uint32_t IDC_LU_OK = 201;
inline constexpr uint32_t IDC_LU_CANCEL = 202;
inline constexpr uint32_t IDC_LU_BEAM = 205;
inline constexpr uint32_t IDC_LU_DOWN = 208;
inline constexpr uint32_t IDC_LU_UP = 209;
inline constexpr uint32_t IDC_LU_GAIN = 210;
// The four level ids are not in one run: 212, then 215 to 217. Subtracting 211 would give 1 for
// the first but 4 for 215, which is level 2, so the code needs to map each id to its level.
inline constexpr uint32_t IDC_LU_LEVEL1 = 212;
inline constexpr uint32_t IDC_LU_LEVEL2 = 215;
inline constexpr uint32_t IDC_LU_LEVEL3 = 216;
inline constexpr uint32_t IDC_LU_LEVEL4 = 217;
inline constexpr uint32_t IDC_LU_HELP = 239;
inline constexpr uint32_t IDC_LU_TUNE = 282;

// The module's test mode.
inline constexpr uint32_t IDD_KFL_TEST_MODE = 203;
inline constexpr uint32_t IDC_TM_RESULTS = 204;
inline constexpr uint32_t IDC_TM_SAVE = 229;
inline constexpr uint32_t IDC_TM_HELP = 250;
inline constexpr uint32_t IDC_TM_SUMMARY = 251;
inline constexpr uint32_t IDC_TM_FIRMWARE = 252;

// "About Glimmet Control": the control's name and version.
inline const platform::DialogTemplate& AboutGlimmetControl() {
    using namespace platform::dlg;
    // The version stands in the literal text, so a new version of the control means editing this
    // line by hand.
    static const platform::DialogTemplate t{
        IDD_ABOUTBOX_GLIMMET,
        "About Glimmet Control",
        {0, 0, 217, 55},
        platform::WS_POPUP | platform::WS_SYSMENU,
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
    // The firmware field starts empty and is 28 units high against 16 for the button's neighbourly
    // line above it being 8, so it can hold more than one line, such as a notice that no module is
    // connected.
    static const platform::DialogTemplate t{
        IDD_ABOUT_KFL,
        "About KFL Module",
        {0, 0, 200, 76},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Kelvane Fluorescence Module", kStatic, {10, 8, 190, 16}),
            LText("", IDC_KFL_FIRMWARE, {10, 22, 190, 50}),
            DefPushButton("OK", 1, {75, 56, 125, 70}),
        },
        {}};
    return t;
}

// "Set KFL (Light Unit) Parameters": modulation level, gain, the modulating
// beam, and the tuning of the light unit.
inline const platform::DialogTemplate& LightUnitSettings() {
    using namespace platform::dlg;
    // WS_GROUP on the Gain box ends the radio group begun at level 1, so the arrow keys move among
    // the four levels and do not run on to the gain buttons. The "<" and ">" buttons are ordinary
    // push buttons with an edit between them, so the code has to step the gain and keep it in
    // range itself. The template marks no level and leaves the beam box clear; the present
    // settings must be loaded when the dialog opens.
    static const platform::DialogTemplate t{
        IDD_LIGHT_UNIT,
        "Set KFL (Light Unit) Parameters",
        {0, 0, 186, 118},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("Mod. Level", kStatic, {7, 7, 90, 48}),
            AutoRadio("1", IDC_LU_LEVEL1, {14, 20, 34, 30}, platform::WS_GROUP),
            AutoRadio("2", IDC_LU_LEVEL2, {50, 20, 70, 30}),
            AutoRadio("3", IDC_LU_LEVEL3, {14, 33, 34, 43}),
            AutoRadio("4", IDC_LU_LEVEL4, {50, 33, 70, 43}),
            GroupBox("Gain", kStatic, {96, 7, 179, 48}, platform::WS_GROUP),
            PushButton("<", IDC_LU_DOWN, {103, 22, 119, 36}),
            EditText(IDC_LU_GAIN, {122, 22, 150, 36}),
            PushButton(">", IDC_LU_UP, {153, 22, 169, 36}),
            CheckBox("Enable Modulating Beam", IDC_LU_BEAM, {7, 54, 120, 64}),
            PushButton("Perform KFL Tuning", IDC_LU_TUNE, {7, 72, 100, 88}),
            DefPushButton("OK", IDC_LU_OK, {7, 96, 57, 110}),
            PushButton("Cancel", IDC_LU_CANCEL, {68, 96, 118, 110}),
            PushButton("Help", IDC_LU_HELP, {129, 96, 179, 110}),
        },
        {}};
    return t;
}

// "KFL Test Mode": what the module answered in its test mode.
inline const platform::DialogTemplate& KflTestMode() {
    using namespace platform::dlg;
    // The firmware line opens with "No Eprom Received" and keeps saying so until the code replaces
    // it, so a module that does not answer needs no extra handling for this text. The result list
    // has a report view but no columns; the code must add them before any row can show.
    static const platform::DialogTemplate t{
        IDD_KFL_TEST_MODE,
        "KFL Test Mode",
        {0, 0, 260, 200},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("No Eprom Received", IDC_TM_FIRMWARE, {7, 7, 253, 15}),
            Control(platform::ControlKind::ListView, "", IDC_TM_RESULTS, {7, 18, 253, 140},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT),
            LText("", IDC_TM_SUMMARY, {7, 144, 253, 152}),
            LText("********* KFL must be restarted to exit Test Mode. *********", kStatic,
                  {7, 156, 253, 164}),
            DefPushButton("OK", 1, {7, 178, 67, 192}),
            PushButton("Save Results", IDC_TM_SAVE, {100, 178, 160, 192}),
            PushButton("Help", IDC_TM_HELP, {193, 178, 253, 192}),
        },
        {}};
    return t;
}

// The control's property page: nothing to set.
inline const platform::DialogTemplate& GlimmetPropPage() {
    using namespace platform::dlg;
    // WS_CHILD without a caption or buttons, because the page sits inside a property sheet that
    // supplies both. Its only control is a fixed label, so there is nothing to read back.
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
    // The outer entry, with id 0, is only the holder that a popup menu needs; the four commands
    // are its children. The control finds a command by its id, 32777 to 32780, so the first two
    // can change their wording at run time without affecting what is run. Keep the ids when
    // reordering or renaming the items.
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

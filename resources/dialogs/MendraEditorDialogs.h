/*
 * Lays out the window that edits one set of a settings file and the window that chooses what its
 * plots show, each as a constant table created on first use. Related controls are tied together by
 * position and number alone, and the numbers often depart from the visual order, so they have to
 * be looked up one by one. The editor closes through IDOK and IDCANCEL, the graph window through
 * 326 and 327.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the users control's settings editor and graph
// preferences; rectangles in dialog units.
namespace res::dialogs {

// "Graphing Preferences": the variables, ranges and titles of a set's time
// plot and data plot.
inline const platform::DialogTemplate& GraphPrefs() {
    using namespace platform::dlg;
    // The variable boxes stand 11 units apart, from 38 to 170, but their numbers don't follow the
    // rows: PAR in the fifth row is 207 and Assimilation in the seventh is 206, so code needs a
    // table and not an offset. Boxes 372 and 373 share the rows of 324 and 325 and need a caption,
    // enabling and showing before use. One group of title and range fields serves whichever
    // variable combo 217 selects. Maximum comes first for Y (213, 214) but minimum first for X
    // (219, 220).
    static const platform::DialogTemplate t{
        201,
        "Graphing Preferences",
        {0, 0, 330, 232},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Plot Type", kStatic, {7, 9, 60, 19}),
            Combo(218, {64, 7, 150, 80}),
            LText("Font Size", kStatic, {160, 9, 200, 19}),
            Combo(278, {204, 7, 250, 80}),
            GroupBox("Variables", kStatic, {7, 26, 150, 190}),
            CheckBox("CO2 Ref.", 202, {14, 38, 140, 48}),
            CheckBox("CO2 Diff.", 203, {14, 49, 140, 59}),
            CheckBox("H2O Ref.", 204, {14, 60, 140, 70}),
            CheckBox("H2O Diff.", 205, {14, 71, 140, 81}),
            CheckBox("PAR", 207, {14, 82, 140, 92}),
            CheckBox("Internal CO2", 210, {14, 93, 140, 103}),
            CheckBox("Assimilation", 206, {14, 104, 140, 114}),
            CheckBox("Transpiration", 208, {14, 115, 140, 125}),
            CheckBox("Stomatal Cond.", 211, {14, 126, 140, 136}),
            CheckBox("Leaf Temp.", 209, {14, 137, 140, 147}),
            CheckBox("Vapour Press. Diff", 212, {14, 148, 140, 158}),
            CheckBox("CO2 An.", 324, {14, 159, 140, 169}),
            CheckBox("H2O An.", 325, {14, 170, 140, 180}),
            Hidden(Disabled(CheckBox("", 372, {80, 159, 145, 169}))),
            Hidden(Disabled(CheckBox("", 373, {80, 170, 145, 180}))),
            GroupBox("Time Plot Details", 292, {158, 26, 323, 190}),
            LText("Select Variable to Edit", 293, {165, 38, 316, 48}),
            Combo(217, {165, 50, 316, 120}),
            LText("Title", kStatic, {165, 68, 200, 78}),
            EditText(216, {204, 66, 316, 80}),
            LText("Time Span", 223, {165, 86, 203, 96}),
            Combo(215, {204, 84, 270, 150}),
            // Each axis across the whole group, its range on one line: the
            // caption names the variable and its unit ("Pn [µmol/m²/s] ( X
            // Axis )"), an add-on's unit up to 14 characters.
            GroupBox("( Y Axis )", 224, {165, 102, 316, 131}),
            LText("Maximum Y", kStatic, {170, 115, 210, 125}),
            EditText(213, {211, 113, 236, 127}),
            LText("Minimum Y", kStatic, {245, 115, 285, 125}),
            EditText(214, {286, 113, 311, 127}),
            GroupBox("( X Axis )", 225, {165, 134, 316, 163}),
            LText("Minimum X", 221, {170, 147, 210, 157}),
            EditText(219, {211, 145, 236, 159}),
            LText("Maximum X", 222, {245, 147, 285, 157}),
            EditText(220, {286, 145, 311, 159}),
            PushButton("Plugin &Graphing Options", 374, {165, 169, 316, 183}),
            DefPushButton("&OK", 326, {7, 205, 67, 219}),
            PushButton("&Cancel", 327, {75, 205, 135, 219}),
            PushButton("&Help", 261, {263, 205, 323, 219}),
        },
        {}};
    return t;
}

// "Settings Editor": one set of a settings file, its name and description,
// what it links to and how it records; with the file commands in menu 225.
inline const platform::DialogTemplate& SettingsEditor() {
    using namespace platform::dlg;
    using platform::MenuItemTemplate;
    // Parameters, Response and Treatment repeat one pattern: a text, a button, a tab control and a
    // second text lying 2 units inside the tab's rectangle, such as {16, 86, 282, 100} in {14, 84,
    // 284, 102}. The inner texts are 349, 350 and 348, so the third breaks the sequence. Each Edit
    // command repeats a button under another number, Parameters being 32794 and 268; button 268
    // starts greyed, which leaves the menu command as it is, so the two have to be enabled
    // separately. In the File menu New is 32785 and Open is 32784, the reverse of their order.
    static const platform::DialogTemplate t{
        224,
        "Settings Editor",
        {0, 0, 330, 262},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Setting", kStatic, {7, 9, 50, 19}),
            Combo(273, {54, 7, 200, 90}),
            PushButton("&Add", 275, {206, 7, 236, 21}),
            PushButton("&Del", 276, {240, 7, 270, 21}),
            LText("Name", kStatic, {7, 27, 50, 37}),
            EditText(272, {54, 25, 270, 39}),
            LText("Description", kStatic, {7, 45, 50, 55}),
            EditText(271, {54, 43, 270, 57}),
            GroupBox("Parameters", kStatic, {7, 62, 323, 106}),
            LText("", 265, {14, 72, 150, 82}),
            PushButton("&P...", 268, {290, 70, 316, 84}, platform::WS_DISABLED),
            Control(platform::ControlKind::Tab, "", 363, {14, 84, 284, 102}),
            LText("", 349, {16, 86, 282, 100}),
            GroupBox("Response", 366, {7, 110, 323, 154}),
            LText("", 266, {14, 120, 150, 130}),
            PushButton("&R...", 269, {290, 118, 316, 132}),
            Control(platform::ControlKind::Tab, "", 364, {14, 132, 284, 150}),
            LText("", 350, {16, 134, 282, 148}),
            GroupBox("Treatment", 370, {7, 158, 323, 202}),
            LText("", 267, {14, 168, 150, 178}),
            PushButton("&T...", 270, {290, 166, 316, 180}),
            Control(platform::ControlKind::Tab, "", 365, {14, 180, 284, 198}),
            LText("", 348, {16, 182, 282, 196}),
            LText("", 351, {7, 206, 200, 236}, platform::WS_BORDER),
            PushButton("R&ecording Options", 340, {206, 206, 323, 220}),
            PushButton("&Graph Preferences", 279, {206, 222, 323, 236}),
            DefPushButton("OK", platform::IDOK, {7, 242, 67, 256}),
            PushButton("Cancel", platform::IDCANCEL, {75, 242, 135, 256}),
            PushButton("&Help", 3, {263, 242, 323, 256}),
        },
        platform::MenuTemplate{
            225,
            {
                MenuItemTemplate{0,
                                 "&File",
                                 0,
                                 {{32785, "&New", 0, {}},
                                  {32784, "&Open", 0, {}},
                                  {32786, "&Save", 0, {}},
                                  {32787, "Save &As", 0, {}},
                                  {32788, "&Close", 0, {}}}},
                MenuItemTemplate{0,
                                 "&Edit",
                                 0,
                                 {{32792, "&Add Setting", 0, {}},
                                  {32793, "&Delete Setting", 0, {}},
                                  {32794, "&Parameters", 0, {}},
                                  {32797, "Recording &Options", 0, {}},
                                  {32796, "&Response / Batch Response", 0, {}},
                                  {32795, "&Treatment", 0, {}},
                                  {32798, "&Graphing Options", 0, {}}}},
                MenuItemTemplate{0, "&View", 0, {{32799, "&Settings Details", 0, {}}}},
                MenuItemTemplate{0, "&Help", 0, {{32789, "&Settings Help", 0, {}}}},
            }}};
    // The menu is part of the returned table, so changing a command number here means changing it
    // in the code that handles the command as well.
    return t;
}

}  // namespace res::dialogs

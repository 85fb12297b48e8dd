/*
 * Each function hands out one constant description of a window: id, title, frame, style, child
 * controls and menu. No window is created here; the code that opens a dialog finds its controls by
 * the numbers given in the template, so an id can't be changed in one place alone. Ids count only
 * within one dialog: 235 is a "<" button in the editor and the Increment option in Enter Value.
 * Rectangles give left, top, right and bottom, not width and height.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates of the recording control's response editor, its level
// table dialogs, the response selection and control settings, and the small
// recording dialogs; rectangles in dialog units.
namespace res::dialogs {

// "Response Editor - Levels": the responses of a response file, the level
// table of the current one, its name, description and recording options.
inline const platform::DialogTemplate& ResponseEditor() {
    using namespace platform::dlg;
    using platform::MenuItemTemplate;
    // Controls are listed in tab order, and a label's mnemonic moves the focus to the control
    // after it, so Na&me must stay right before edit 231. The combo's bottom edge of 120 includes
    // its dropped list, which is why it may overlap the fields below. ES_WANTRETURN lets Enter
    // start a new line in the description instead of pressing OK. The single arrows 235 and 236
    // flank edit 291; 237 and 238 flank edit 293. Menu commands start at 32768, above the control
    // ids, so the two can't collide.
    static const platform::DialogTemplate t{
        204,
        "Response Editor - Levels",
        {0, 0, 400, 226},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Response", kStatic, {7, 8, 55, 18}),
            Combo(227, {58, 6, 250, 120}),
            PushButton("&A", 232, {255, 5, 275, 18}),
            PushButton("&D", 239, {278, 5, 298, 18}),
            LText("Na&me", kStatic, {7, 25, 55, 35}),
            EditText(231, {58, 23, 250, 35}),
            LText("Descri&ption", kStatic, {7, 41, 55, 51}),
            EditText(233, {58, 39, 250, 63},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN),
            PushButton("&Recording Options", 258, {305, 5, 393, 19}),
            PushButton("&?", 306, {305, 23, 345, 37}),
            DefPushButton("&OK", 332, {305, 41, 347, 55}),
            PushButton("&Cancel", 331, {351, 41, 393, 55}),
            Control(platform::ControlKind::Grid, "", 225, {7, 68, 393, 158},
                    platform::WS_TABSTOP | platform::WS_BORDER),
            LText("", 224, {7, 166, 150, 176}),
            EditText(222, {155, 164, 200, 176}),
            PushButton("&+", 228, {205, 163, 222, 177}),
            PushButton("&=", 229, {225, 163, 242, 177}),
            PushButton("&-", 230, {245, 163, 262, 177}),
            PushButton("O&n/Off", 234, {268, 163, 310, 177}),
            LText("Levels", kStatic, {7, 186, 35, 196}),
            PushButton("<<", 329, {38, 184, 55, 197}),
            PushButton("<", 235, {58, 184, 72, 197}),
            EditText(291, {75, 184, 100, 197}),
            PushButton(">", 236, {103, 184, 117, 197}),
            LText("to", kStatic, {122, 186, 132, 196}),
            PushButton("<", 237, {135, 184, 149, 197}),
            EditText(293, {152, 184, 177, 197}),
            PushButton(">", 238, {180, 184, 194, 197}),
            PushButton(">>", 328, {197, 184, 214, 197}),
        },
        platform::MenuTemplate{
            208,
            {
                MenuItemTemplate{0,
                                 "&File",
                                 0,
                                 {{32781, "&New", 0, {}},
                                  {32768, "&Open", 0, {}},
                                  {32780, "&Save", 0, {}},
                                  {32782, "Save &As", 0, {}},
                                  {32769, "&Close", 0, {}}}},
                MenuItemTemplate{
                    0, "&Edit", 0, {{32790, "&Add", 0, {}}, {32791, "&Delete", 0, {}}}},
                MenuItemTemplate{0, "&View", 0, {{32792, "&Details", 0, {}}}},
                MenuItemTemplate{0, "&Help", 0, {{32783, "&Response", 0, {}}}},
            }}};
    // The template is built on the first call and lives until the program ends, so a caller may
    // keep the reference. Changes for one opening belong in the opened window, since later calls
    // share this object.
    return t;
}

// "Enter Value": fills a run of levels from a start value and a step.
inline const platform::DialogTemplate& ResponseEnterValue() {
    using namespace platform::dlg;
    using platform::WS_GROUP;
    using platform::WS_TABSTOP;
    // WS_GROUP on Increment starts the radio group; Decrement and Set Equal pass no such style and
    // so belong to it, and choosing one clears the others. Labels 327 and 320 have ids of their
    // own instead of kStatic, so code can address them.
    static const platform::DialogTemplate t{
        209,
        "Enter Value",
        {0, 0, 190, 112},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("&Start Value", 327, {7, 7, 110, 17}),
            EditText(303, {7, 19, 110, 31}),
            LText("&Value", 320, {7, 37, 110, 47}),
            EditText(234, {7, 49, 110, 61}),
            AutoRadio("&Increment", 235, {120, 10, 183, 20}, WS_GROUP | WS_TABSTOP),
            AutoRadio("&Decrement", 236, {120, 26, 183, 36}),
            AutoRadio("Set &Equal", 237, {120, 42, 183, 52}),
            DefPushButton("&OK", 314, {7, 91, 67, 105}),
            PushButton("&Cancel", 315, {123, 91, 183, 105}),
        },
        {}};
    return t;
}

// "Edit Enable": enables, disables or toggles a run of levels.
inline const platform::DialogTemplate& ResponseEditEnable() {
    using namespace platform::dlg;
    using platform::WS_GROUP;
    using platform::WS_TABSTOP;
    // The three options form one group with the consecutive ids 238 to 240, so they can be handled
    // as a range. OK and Cancel use the standard ids 1 and 2, which Enter and Escape also produce.
    static const platform::DialogTemplate t{
        210,
        "Edit Enable",
        {0, 0, 150, 80},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            AutoRadio("&Enable", 238, {7, 7, 100, 17}, WS_GROUP | WS_TABSTOP),
            AutoRadio("&Disable", 239, {7, 23, 100, 33}),
            AutoRadio("&Toggle Enable", 240, {7, 39, 100, 49}),
            DefPushButton("OK", 1, {7, 59, 67, 73}),
            PushButton("Cancel", 2, {83, 59, 143, 73}),
        },
        {}};
    return t;
}

// "Response Curve - Control Settings": the eleven recording settings of a
// response.
inline const platform::DialogTemplate& ResponseControlSettings() {
    using namespace platform::dlg;
    using platform::WS_GROUP;
    using platform::WS_TABSTOP;
    // WS_GROUP on check box 278 ends the radio group that starts at 211, so the arrow keys stay
    // within the two response modes. UDS_SETBUDDYINT makes the spin write its number into its
    // buddy, but no automatic buddy style is given, so the template itself doesn't tie 253 to edit
    // 252. The edit ends at 125 and the spin at 135, in line with the edits below. Combo 260 is
    // CO2 and 259 is H2O, against the screen order.
    static const platform::DialogTemplate t{
        213,
        "Response Curve - Control Settings",
        {0, 0, 300, 214},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("&Repeat", kStatic, {7, 9, 80, 19}),
            EditText(252, {85, 7, 125, 19}),
            Control(platform::ControlKind::Spin, "", 253, {125, 7, 135, 19},
                    platform::UDS_ALIGNRIGHT | platform::UDS_ARROWKEYS | platform::UDS_SETBUDDYINT),
            LText("&Interval (s)", kStatic, {7, 25, 80, 35}),
            EditText(254, {85, 23, 135, 35}),
            LText("&Zero Settle Time", kStatic, {7, 41, 80, 51}),
            EditText(256, {85, 39, 135, 51}),
            AutoRadio("&Automatic Response", 211, {150, 9, 293, 19}, WS_GROUP | WS_TABSTOP),
            AutoRadio("Ma&nual Response", 212, {150, 23, 293, 33}),
            GroupBox("Steady Pn Options", kStatic, {150, 36, 293, 62}),
            CheckBox("&Use Steady Pn", 278, {156, 47, 230, 57}, WS_GROUP | WS_TABSTOP),
            EditText(279, {235, 46, 287, 58}),
            LText("CO2 Control T&ype", kStatic, {7, 70, 100, 80}),
            Combo(260, {105, 68, 293, 130}),
            LText("H2O Control &Type", kStatic, {7, 88, 100, 98}),
            Combo(259, {105, 86, 293, 150}),
            CheckBox("&PAR Type - Use Sensor", 261, {7, 106, 150, 116}),
            LText("&Light Type", kStatic, {7, 124, 100, 134}),
            Combo(262, {105, 122, 293, 170}),
            LText("Te&mperature Control", kStatic, {7, 142, 100, 152}),
            Combo(288, {105, 140, 293, 190}),
            PushButton("Plugin But&ton", 371, {7, 164, 100, 178}),
            DefPushButton("&OK", 314, {7, 193, 67, 207}),
            PushButton("&Cancel", 315, {120, 193, 180, 207}),
            PushButton("&Help", 3, {233, 193, 293, 207}),
        },
        {}};
    return t;
}

// "Response Selection": the level of the running response to go to.
inline const platform::DialogTemplate& ResponseSelection() {
    using namespace platform::dlg;
    // Texts 240, 250, 251 and 310 start empty and show nothing until they are set. The list has no
    // LVS_SINGLESEL, so several rows can be selected at once. BS_AUTO3STATE gives the check box a
    // third, indeterminate state that a click can also reach, so reading it as a plain yes or no
    // loses a case.
    static const platform::DialogTemplate t{
        203,
        "Response Selection",
        {0, 0, 300, 236},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("", 240, {7, 7, 293, 17}),
            LText("", 250, {7, 20, 293, 30}),
            LText("", 251, {7, 33, 293, 53}),
            GroupBox("Response Mode", kStatic, {7, 56, 120, 78}),
            LText("", 310, {14, 65, 110, 75}),
            LText("Level", kStatic, {130, 64, 160, 74}),
            EditText(215, {165, 62, 195, 74}),
            Control(platform::ControlKind::Spin, "", 218, {197, 62, 217, 74},
                    platform::UDS_HORZ | platform::UDS_ARROWKEYS | platform::UDS_SETBUDDYINT),
            Control(platform::ControlKind::ListView, "", 284, {7, 84, 293, 192},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SHOWSELALWAYS),
            Control(platform::ControlKind::Button, "&Enable Level", 280, {7, 197, 120, 207},
                    platform::WS_TABSTOP | platform::BS_AUTO3STATE),
            DefPushButton("&OK", 1, {7, 215, 67, 229}),
            PushButton("&Cancel", 2, {120, 215, 180, 229}),
            PushButton("&Help", 214, {233, 215, 293, 229}),
        },
        {}};
    return t;
}

// "Keypress Recording Options": the add-on module's key-press options.
inline const platform::DialogTemplate& RecordingKeypressOptions() {
    using namespace platform::dlg;
    // The style asks for no system menu, unlike the editor dialogs above. [PLUGIN] is literal text
    // to the template; any other wording has to be set on button 370 after the window is created.
    static const platform::DialogTemplate t{
        232,
        "Keypress Recording Options",
        {0, 0, 239, 62},
        platform::WS_POPUP,
        {
            PushButton("&Edit [PLUGIN] Options", 370, {7, 7, 232, 21}),
            DefPushButton("&OK", 1, {7, 41, 67, 55}),
            PushButton("&Cancel", 2, {89, 41, 149, 55}),
            PushButton("&Help", 369, {172, 41, 232, 55}),
        },
        {}};
    return t;
}

// "Set Manual PAR Value": the PAR value to set by hand.
inline const platform::DialogTemplate& RecordingManualPar() {
    using namespace platform::dlg;
    // There is no input field: the dialog only shows text 285 and is acknowledged with OK. Escape
    // still arrives as id 2, although no button has it. OK is centred, as (186 - 60) / 2 = 63.
    static const platform::DialogTemplate t{
        219,
        "Set Manual PAR Value",
        {0, 0, 186, 65},
        platform::WS_POPUP,
        {
            LText("", 285, {7, 7, 179, 38}, platform::SS_CENTER),
            DefPushButton("OK", 1, {63, 44, 123, 58}),
        },
        {}};
    return t;
}

// "KFL Function": a question of the add-on module's measurement.
inline const platform::DialogTemplate& RecordingAddOnFunction() {
    using namespace platform::dlg;
    // Text 372 starts empty and is 17 units high, enough for two lines of 8 units, so a longer
    // question would be cut off. The answer comes back as 1 or 2.
    static const platform::DialogTemplate t{233,
                                            "KFL Function",
                                            {0, 0, 204, 66},
                                            platform::WS_POPUP,
                                            {
                                                LText("", 372, {7, 7, 197, 24}),
                                                DefPushButton("OK", 1, {7, 45, 67, 59}),
                                                PushButton("Cancel", 2, {137, 45, 197, 59}),
                                            },
                                            {}};
    return t;
}

}  // namespace res::dialogs

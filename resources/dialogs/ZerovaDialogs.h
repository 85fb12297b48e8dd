/*
 * Holds the calibration, stored diff bal, CO2 midpoint and MaxC dialogs and a context menu as
 * constant data, each filled on the first call and shared by later ones. Control ids are unique
 * within a dialog at best: 202 is an edit in ZerovaStoredDBEditor and the list in
 * ZerovaSDBConfirmation, so a handler has to be tied to its dialog. The Tab key follows the order
 * in which controls are listed, so moving a line also changes the keyboard order. A new template
 * also has to enter AllDialogTemplates, because a test compares that list with the definitions it
 * finds in the headers' text.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PictureStatic.h"

// Dialog templates and the context menu of the calibration control;
// rectangles in dialog units.
namespace res::dialogs {

// "Select Calibration Type": a CO2 or an H2O calibration and its gas.
inline const platform::DialogTemplate& ZerovaCalibrationType() {
    using namespace platform::dlg;
    // WS_GROUP on the CO2 radio opens the group that the H2O radio joins, so checking one clears
    // the other; a WS_GROUP on a control between them would split the pair. Edit 206 and check box
    // 218 go with CO2, edit 207 and check box 208 with H2O.
    static const platform::DialogTemplate t{
        203,
        "Select Calibration Type",
        {0, 0, 155, 95},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            AutoRadio("CO2 [&ppm]", 204, {7, 8, 62, 18}, platform::WS_GROUP | platform::WS_TABSTOP),
            EditText(206, {70, 7, 130, 19}),
            CheckBox("&Internal Calibration", 218, {17, 22, 130, 32}),
            AutoRadio("H2O [&mb]", 205, {7, 40, 62, 50}),
            EditText(207, {70, 39, 130, 51}),
            CheckBox("Using &Water Vapour Calibrator", 208, {17, 54, 148, 64}),
            DefPushButton("&OK", 1, {7, 74, 50, 88}),
            PushButton("&Cancel", 2, {56, 74, 99, 88}),
            PushButton("&?", 224, {105, 74, 148, 88}),
        },
        {}};
    return t;
}

// "Calibration Confirmation": new, current and factory factors.
inline const platform::DialogTemplate& ZerovaCalibConfirm() {
    using namespace platform::dlg;
    // The three choices have ids of their own, 209 to 211, and no control uses 1 or 2, so the
    // answer is told by which of them was pressed. Static 217 starts empty, a centred line between
    // the list and the buttons.
    static const platform::DialogTemplate t{
        204,
        "Calibration Confirmation",
        {0, 0, 265, 86},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::ListView, "", 220, {7, 7, 258, 50},
                    platform::WS_TABSTOP | platform::WS_BORDER),
            LText("", 217, {7, 53, 258, 63}, platform::SS_CENTER),
            DefPushButton("Use &New", 209, {7, 66, 67, 80}),
            PushButton("Use &Previous", 210, {72, 66, 132, 80}),
            PushButton("Restore Defaults", 211, {137, 66, 197, 80}),
            PushButton("&Help", 221, {208, 66, 258, 80}),
        },
        {}};
    return t;
}

// "Calibration Checking": how to connect the check gases.
inline const platform::DialogTemplate& ZerovaCalibCheck() {
    using namespace platform::dlg;
    // Each caption has the left and right edges of the picture above it, 17 to 117 and 138 to 238,
    // so SS_CENTER puts it under the picture's middle; the two have to be moved together. The
    // doubled backslash in the first text is one character on screen.
    static const platform::DialogTemplate t{
        206,
        "Calibration Checking",
        {0, 0, 255, 170},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("A Dravik Water Vapour Calibrator may be Connected\\Disconnected at any "
                  "time.\r\nInitially, only make the electrical connection.",
                  219, {7, 7, 248, 30}),
            Picture(212, 230, {17, 36, 117, 124}),
            LText("CO2 Check Piping", kStatic, {17, 127, 117, 137}, platform::SS_CENTER),
            Picture(214, 231, {138, 36, 238, 124}),
            LText("H2O Check Connections", kStatic, {138, 127, 238, 137}, platform::SS_CENTER),
            DefPushButton("OK", 1, {7, 149, 57, 163}),
            PushButton("Cancel", 2, {62, 149, 112, 163}),
            PushButton("&?", 224, {198, 149, 248, 163}),
        },
        {}};
    return t;
}

// "Set Calibration to Factory Default".
inline const platform::DialogTemplate& ZerovaCalibReset() {
    using namespace platform::dlg;
    // Static 219 has no text in the template; its id is what lets code fill its 172 by 53 units
    // once the dialog exists. In ZerovaCalibCheck the same id is a static with fixed text.
    static const platform::DialogTemplate t{207,
                                            "Set Calibration to Factory Default",
                                            {0, 0, 186, 95},
                                            platform::WS_POPUP | platform::WS_SYSMENU,
                                            {
                                                LText("", 219, {7, 7, 179, 60}),
                                                DefPushButton("OK", 1, {7, 74, 57, 88}),
                                                PushButton("Cancel", 2, {62, 74, 112, 88}),
                                                PushButton("&?", 224, {129, 74, 179, 88}),
                                            },
                                            {}};
    return t;
}

// "Stored Diff Bal Ranges": the CO2 and H2O ranges of the six points.
inline const platform::DialogTemplate& ZerovaStoredDBEditor() {
    using namespace platform::dlg;
    // Max comes before Min in both groups: edits 201 and 202 are the CO2 range, 203 and 204 the
    // H2O range. Code that reads them by number depends on this order. The first pair is in ppm
    // and the second in percent of ambient, so the same number means different things in the two
    // groups.
    static const platform::DialogTemplate t{
        201,
        "Stored Diff Bal Ranges",
        {0, 0, 173, 137},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("CO2 [ppm]", kStatic, {7, 7, 166, 52}),
            LText("Max", kStatic, {17, 21, 45, 31}),
            EditText(201, {50, 19, 110, 31}),
            LText("Min", kStatic, {17, 36, 45, 46}),
            EditText(202, {50, 34, 110, 46}),
            GroupBox("H2O [% of Ambient]", kStatic, {7, 58, 166, 103}),
            LText("Max", kStatic, {17, 72, 45, 82}),
            EditText(203, {50, 70, 110, 82}),
            LText("Min", kStatic, {17, 87, 45, 97}),
            EditText(204, {50, 85, 110, 97}),
            DefPushButton("OK", 1, {7, 116, 57, 130}),
            PushButton("Cancel", 2, {62, 116, 112, 130}),
            PushButton("&?", 222, {129, 116, 166, 130}),
        },
        {}};
    return t;
}

// "Stored Diff Bal Confirmation": the six points, as the confirmation with
// their offsets or as the information view of a running stored diff bal.
inline const platform::DialogTemplate& ZerovaSDBConfirmation() {
    using namespace platform::dlg;
    // The Constants line has id 203 instead of kStatic, so code can find it and change its text
    // for either use of the dialog. There is no Cancel here, just OK and the help button.
    static const platform::DialogTemplate t{
        202,
        "Stored Diff Bal Confirmation",
        {0, 0, 296, 137},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::ListView, "", 202, {7, 7, 289, 98},
                    platform::WS_TABSTOP | platform::WS_BORDER),
            LText("Constants", 203, {7, 102, 289, 112}),
            DefPushButton("OK", 1, {7, 116, 57, 130}),
            PushButton("&?", 222, {239, 116, 289, 130}),
        },
        {}};
    return t;
}

// "CO2 Midpoint Functions": the start of the CO2 midpoint or of the MaxC
// determination.
inline const platform::DialogTemplate& ZerovaMidpoint() {
    using namespace platform::dlg;
    // One template serves both functions, so the heading has an id, 243, by which its text can be
    // replaced. The notice below the picture is a kStatic label, an id that plain labels share, so
    // it cannot be told apart by number.
    static const platform::DialogTemplate t{
        209,
        "CO2 Midpoint Functions",
        {0, 0, 186, 158},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Dynamic (CO2 Midpoint Functions)", 243, {7, 7, 179, 17}, platform::SS_CENTER),
            Picture(212, 230, {43, 20, 143, 104}),
            LText("Please ensure that the PELNO has been switched on for at least 20 minutes and "
                  "that the correct TPiece is fitted to the Air inlets/outlets.",
                  kStatic, {7, 108, 179, 132}),
            DefPushButton("OK", 1, {7, 137, 57, 151}),
            PushButton("Cancel", 2, {62, 137, 112, 151}),
            PushButton("&Help", 224, {129, 137, 179, 151}),
        },
        {}};
    return t;
}

// "CO2 Midpoint Function Results": the new, old and default midpoint.
inline const platform::DialogTemplate& ZerovaMidpointResults() {
    using namespace platform::dlg;
    // The choices resemble those of ZerovaCalibConfirm but have ids 229 to 231 instead of 209 to
    // 211, so the two dialogs cannot share handlers by id. Static 227 is the one place for
    // results, so the three midpoints have to go in as a single text.
    static const platform::DialogTemplate t{
        210,
        "CO2 Midpoint Function Results",
        {0, 0, 254, 111},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("", 227, {7, 7, 247, 82}),
            DefPushButton("Use &New", 229, {7, 90, 62, 104}),
            PushButton("Use &Previous", 230, {67, 90, 122, 104}),
            PushButton("&Restore Default", 231, {127, 90, 192, 104}),
            PushButton("&Help", 224, {197, 90, 247, 104}),
        },
        {}};
    return t;
}

// "MaxC Settings": the CO2 valves or a forced zero during the MaxC
// determination.
inline const platform::DialogTemplate& ZerovaMaxCSettings() {
    using namespace platform::dlg;
    // Cancel is 236 here, not 2 as in the dialogs above that have one, so code that waits for 2
    // does not hear this button. Help, id 235, is the default push button.
    static const platform::DialogTemplate t{
        215,
        "MaxC Settings",
        {0, 0, 294, 151},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            PushButton("&Set CO2 Valves to 50%", 240, {20, 30, 140, 60}),
            PushButton("Force PELNO &Zero", 237, {154, 30, 274, 60}),
            PushButton("&Cancel", 236, {20, 124, 80, 138}),
            DefPushButton("&Help", 235, {214, 124, 274, 138}),
        },
        {}};
    return t;
}

// The control's context menu: its first popup is tracked.
inline const platform::MenuTemplate& ZerovaContextMenu() {
    // The command ids do not follow the order shown: Various is 32771 and Help is 32768. The
    // Vardle menu uses 32768 for Battery Status, so a command id has a meaning only together with
    // its menu. The popup entry and the separator have id 0.
    static const platform::MenuTemplate t{208,
                                          {
                                              {0,
                                               "Zerova",
                                               0,
                                               {
                                                   {32771, "Various", 0, {}},
                                                   {32770, "&Quit", 0, {}},
                                                   {0, "", platform::MF_SEPARATOR, {}},
                                                   {32768, "&Help", 0, {}},
                                                   {32769, "&Info", 0, {}},
                                               }},
                                          }};
    return t;
}

}  // namespace res::dialogs

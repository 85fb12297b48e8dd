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
    static const platform::DialogTemplate t{
        203,
        "Select Calibration Type",
        {0, 0, 155, 95},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{
        204,
        "Calibration Confirmation",
        {0, 0, 265, 86},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{
        206,
        "Calibration Checking",
        {0, 0, 255, 170},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{207,
                                            "Set Calibration to Factory Default",
                                            {0, 0, 186, 95},
                                            platform::WS_POPUP,
                                            {
                                                LText("", 219, {7, 7, 179, 60}),
                                                DefPushButton("OK", 1, {7, 74, 57, 88}),
                                                PushButton("Cancel", 2, {62, 74, 112, 88}),
                                                PushButton("&?", 224, {129, 74, 179, 88}),
                                            },
                                            {}};
    return t;
}

// The control's context menu: its first popup is tracked.
inline const platform::MenuTemplate& ZerovaContextMenu() {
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

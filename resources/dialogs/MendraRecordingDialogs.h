#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog template of the users control's internal recording dialog;
// rectangles in dialog units.
namespace res::dialogs {

// "PELNO Internal Recording": the analyser's own recording interval, its
// memory, and the transfer of its records to the PC.
inline const platform::DialogTemplate& InternalRecording() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        235,
        "PELNO Internal Recording",
        {0, 0, 272, 111},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("Pelno Recording ( 10 Second Intervals )", 334, {7, 7, 157, 79}),
            CheckBox("Enable Internal &Recording", 219, {14, 18, 121, 28}),
            RText("Record &Interval\r\n(Units of 10 seconds)", kStatic, {13, 34, 83, 51}),
            EditText(220, {89, 36, 131, 48}, platform::ES_AUTOHSCROLL | platform::ES_NUMBER),
            PushButton("&Apply Internal Recording", 216, {33, 57, 127, 72}),
            LText("Memory Status =", 336, {165, 7, 265, 16}),
            LText("Free Records=", 337, {165, 22, 265, 33}),
            PushButton("&Transfer Data", 338, {165, 46, 265, 59}),
            PushButton("Clear PELNO &Memory", 339, {165, 65, 265, 78}),
            DefPushButton("&OK", 326, {23, 90, 73, 104}),
            PushButton("&Cancel", 327, {89, 90, 139, 104}),
            PushButton("&?", 261, {249, 91, 265, 104}),
        },
        {}};
    return t;
}

}  // namespace res::dialogs

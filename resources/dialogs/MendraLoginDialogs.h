/*
 * Describes five dialogs as shared, read-only templates, each built when its function is first
 * called. The templates fix only layout, captions, styles and ids: list entries, port numbers, the
 * user summary and the error texts are not in them. Control ids are the contract with the code
 * that runs a dialog, and they hold only within one dialog. Some dialogs use IDOK and IDCANCEL
 * while others have their own numbers for the same captions, so handlers cannot be swapped between
 * them.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the users control's login, new-user, preferences,
// splash and connection confirmation dialogs; rectangles in dialog units.
namespace res::dialogs {

// "Preferences": the two COM ports and the e-mail address of a user.
inline const platform::DialogTemplate& Preferences() {
    using namespace platform::dlg;
    // UDS_SETBUDDYINT makes the spin write its position into its buddy edit, and UDS_NOTHOUSANDS
    // keeps that text to bare digits, without a separator from 1000 up. UDS_AUTOBUDDY is not among
    // these flags, so they do not choose the buddy themselves; listing a spin after its edit is
    // not what pairs them.
    constexpr uint32_t kSpin = platform::UDS_SETBUDDYINT | platform::UDS_ALIGNRIGHT |
                               platform::UDS_ARROWKEYS | platform::UDS_NOTHOUSANDS;
    // ES_NUMBER only filters typed keys: a field can still be empty or hold pasted text, so
    // whoever reads 426 and 427 has to check the value. Each spin starts where its edit ends, at
    // 120.
    static const platform::DialogTemplate t{
        205,
        "Preferences",
        {0, 0, 226, 118},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("PELNO Com Port:", kStatic, {7, 9, 80, 19}),
            EditText(426, {84, 7, 120, 21}, platform::ES_AUTOHSCROLL | platform::ES_NUMBER),
            Control(platform::ControlKind::Spin, "", 394, {120, 7, 130, 21}, kSpin),
            LText("Add-On Com Port:", kStatic, {7, 29, 80, 39}),
            EditText(427, {84, 27, 120, 41}, platform::ES_AUTOHSCROLL | platform::ES_NUMBER),
            Control(platform::ControlKind::Spin, "", 398, {120, 27, 130, 41}, kSpin),
            PushButton("&Default Com Port(s)", 382, {140, 7, 219, 21}),
            LText("E-mail:", kStatic, {7, 55, 80, 65}),
            EditText(276, {7, 67, 219, 81}),
            DefPushButton("OK", platform::IDOK, {7, 97, 57, 111}),
            PushButton("Cancel", platform::IDCANCEL, {88, 97, 138, 111}),
            PushButton("&Help", 277, {169, 97, 219, 111}),
        },
        {}};
    return t;
}

// "Select User, Login": the user list, a summary of the chosen user and the
// user buttons.
inline const platform::DialogTemplate& UserLogin() {
    using namespace platform::dlg;
    // The combo's bottom edge of 100 overlaps the summary, which starts at 26, because Windows
    // counts the dropped list in the height of a drop-down combo box. Cutting it to the closed
    // height would leave no room for the list.
    static const platform::DialogTemplate t{
        218,
        "Select User, Login",
        {0, 0, 260, 170},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Combo(249, {7, 7, 180, 100}),
            LText("User Summery", 288, {7, 26, 180, 120}, platform::WS_BORDER),
            DefPushButton("OK", platform::IDOK, {190, 7, 253, 21}),
            PushButton("Cancel", platform::IDCANCEL, {190, 25, 253, 39}),
            PushButton("Edit User", 260, {190, 49, 253, 63}),
            PushButton("Com Ports", 259, {190, 67, 253, 81}),
            PushButton("View User Details", 360, {190, 85, 253, 99}),
            PushButton("Delete User", 391, {190, 109, 253, 123}),
            PushButton("&?", 309, {190, 149, 253, 163}),
        },
        {}};
    return t;
}

// "New User": the name, the folder it will get, and re-creating a user from
// an existing user file.
inline const platform::DialogTemplate& NewUser() {
    using namespace platform::dlg;
    // OK and Cancel are 326 and 327 here. The Win32 dialog manager reports Esc and the close box
    // as IDCANCEL, which no button of this dialog has, so a handler must answer that id besides
    // 327.
    static const platform::DialogTemplate t{
        219,
        "New User",
        {0, 0, 260, 100},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("User Name:", kStatic, {7, 9, 60, 19}),
            EditText(250, {64, 7, 253, 21}),
            LText("User Path", 251, {7, 27, 253, 47}),
            PushButton("&Browse", 252, {7, 55, 67, 69}),
            PushButton("&Re-Create User", 323, {75, 55, 155, 69}),
            DefPushButton("&OK", 326, {7, 79, 67, 93}),
            PushButton("&Cancel", 327, {75, 79, 135, 93}),
            PushButton("&Help", 309, {193, 79, 253, 93}),
        },
        {}};
    return t;
}

// The start-up splash: Login, Quit and Help over the picture.
inline const platform::DialogTemplate& LoginSplash() {
    using namespace platform::dlg;
    // Quit has IDCANCEL, so Esc in a Win32 dialog means the same as Quit. The picture is not a
    // control of the template; the buttons keep to a strip from 250 to 264, at a step of 122 units
    // (12, 134, 256).
    static const platform::DialogTemplate t{
        227,
        "",
        {0, 0, 330, 270},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            DefPushButton("&Login", 286, {12, 250, 72, 264}),
            PushButton("&Quit", platform::IDCANCEL, {134, 250, 194, 264}),
            PushButton("&Help", 309, {256, 250, 316, 264}),
        },
        {}};
    return t;
}

// "Communications Error": title, problem and solution, and what to do.
inline const platform::DialogTemplate& ConfirmConnect() {
    using namespace platform::dlg;
    // Despite the name this is the plain thin border; no sunken edge style is involved.
    constexpr uint32_t kSunken = platform::WS_BORDER;
    // There is no WS_SYSMENU and so no close box. The user's choice is told by the button id: 282,
    // 283, 284 or 390.
    static const platform::DialogTemplate t{
        226,
        "Communications Error",
        {0, 0, 274, 193},
        platform::WS_POPUP,
        {
            LText("", 389, {7, 7, 267, 23}, kSunken),
            LText("", 280, {7, 29, 267, 54}, kSunken),
            LText("", 281, {7, 61, 267, 145}, kSunken),
            DefPushButton("&Retry", 282, {42, 152, 91, 166}),
            PushButton("&Com Port", 283, {112, 152, 161, 166}),
            PushButton("&Work Offline", 284, {182, 152, 267, 166}),
            PushButton("Continue Without KFL", 390, {182, 171, 267, 186}),
            PushButton("&Help", 309, {7, 172, 56, 186}),
        },
        {}};
    return t;
}

}  // namespace res::dialogs

/*
 * Describes four dialogs as constant data: each function returns a template with an id, a caption,
 * a size, window styles, the controls and a menu, which is empty for two of them. A template is
 * built on its function's first call and the same object is returned from then on, so callers may
 * keep the reference but not change it. Contents that vary are not here; dialog code reaches the
 * controls through their ids, which have to match on both sides.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates of the recording control's batch response editor, its
// level options and test dialogs, and the treatment editor; rectangles in
// dialog units.
namespace res::dialogs {

// "Batch Response Editor": the ten levels of a batch-response file, the
// name and description, and the response, treatment and options of the
// selected level.
inline const platform::DialogTemplate& BatchResponseEditor() {
    using namespace platform::dlg;
    using platform::MenuItemTemplate;
    // Rectangles are left, top, right, bottom: OK at {197, 212, 247, 226} is 50 wide and 14 high.
    // The list keeps its one selected row marked when focus leaves it (LVS_SHOWSELALWAYS), which
    // matters because the controls at the right belong to that row's level. Labels with an id,
    // such as 337 and 319, start empty and are for run-time text; kStatic labels share one id and
    // cannot be told apart by it. Plugin Options starts hidden and disabled, so code that offers
    // it has to undo both. OK and Cancel are 332 and 331, not the usual 1 and 2.
    static const platform::DialogTemplate t{
        227,
        "Batch Response Editor",
        {0, 0, 366, 234},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("&Name", kStatic, {7, 7, 58, 17}),
            EditText(333, {60, 5, 250, 17}),
            LText("&Description", kStatic, {7, 22, 58, 32}),
            EditText(334, {60, 20, 250, 44},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN),
            Control(platform::ControlKind::ListView, "", 373, {7, 50, 190, 226},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS),
            CheckBox("&Enable", 339, {197, 50, 260, 60}),
            PushButton("Batch Level &Options", 341, {265, 48, 359, 62}),
            Hidden(Disabled(PushButton("Plugin Options", 371, {265, 64, 359, 78}))),
            GroupBox("Response", kStatic, {197, 80, 359, 124}),
            LText("", 337, {203, 91, 290, 101}),
            LText("", 250, {203, 104, 290, 114}),
            PushButton("&Response", 338, {293, 94, 353, 108}),
            GroupBox("Treatment", kStatic, {197, 128, 359, 204}),
            LText("", 319, {203, 139, 290, 149}),
            LText("", 251, {203, 151, 290, 161}),
            PushButton("&Treatment", 340, {293, 139, 353, 153}),
            CheckBox("&Use Treatment", 354, {203, 163, 300, 173}),
            LText("", 355, {203, 175, 353, 201}),
            DefPushButton("&OK", 332, {197, 212, 247, 226}),
            PushButton("&Cancel", 331, {253, 212, 303, 226}),
            PushButton("&Help", 342, {309, 212, 359, 226}),
        },
        platform::MenuTemplate{228,
                               {
                                   MenuItemTemplate{0,
                                                    "&File",
                                                    0,
                                                    {{32797, "&New", 0, {}},
                                                     {32785, "&Open...", 0, {}},
                                                     {32788, "&Save", 0, {}},
                                                     {32789, "Save &As...", 0, {}},
                                                     {32794, "Check &File", 0, {}},
                                                     {32795, "&Update", 0, {}},
                                                     {32796, "&Test", 0, {}},
                                                     {32786, "&Close", 0, {}}}},
                                   MenuItemTemplate{0, "&View", 0, {{32793, "&Details", 0, {}}}},
                                   MenuItemTemplate{0, "&Help", 0, {{32787, "&Help", 0, {}}}},
                               }}};
    return t;
}

// "Batch Response Level Options": prompt, forced zero, settling and repeat
// count of one level.
inline const platform::DialogTemplate& BatchLevelOptions() {
    using namespace platform::dlg;
    // Has no WS_SYSMENU, unlike the other dialogs here, so it gets no close box. ES_WANTRETURN
    // makes Enter start a new line in the prompt instead of pressing OK. The repeat count is an
    // edit with a spin control against its right edge, at 170; UDS_SETBUDDYINT has the spin write
    // its number into the edit it is paired with. ES_NUMBER limits typing to digits but sets no
    // range, and the field can be left empty, so the value needs checking when read. Help has the
    // same id, 342, as in the batch editor.
    static const platform::DialogTemplate t{
        229,
        "Batch Response Level Options",
        {0, 0, 232, 183},
        platform::WS_POPUP,
        {
            GroupBox("&Prompt", kStatic, {7, 7, 225, 62}),
            CheckBox("S&how Prompt", 345, {14, 18, 120, 28}),
            EditText(346, {14, 31, 218, 56},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN),
            GroupBox("&Actions", kStatic, {7, 68, 115, 114}),
            CheckBox("&Force Zero", 347, {14, 80, 110, 90}),
            CheckBox("&Automatic Settle", 348, {14, 96, 110, 106}),
            GroupBox("&Repeat", kStatic, {120, 68, 225, 114}),
            CheckBox("&Enable Repeat", 350, {127, 80, 220, 90}),
            EditText(352, {127, 94, 170, 106}, platform::ES_AUTOHSCROLL | platform::ES_NUMBER),
            Control(platform::ControlKind::Spin, "", 351, {170, 94, 180, 106},
                    platform::UDS_ALIGNRIGHT | platform::UDS_ARROWKEYS | platform::UDS_SETBUDDYINT),
            DefPushButton("&OK", 343, {7, 162, 67, 176}),
            PushButton("&Cancel", 344, {86, 162, 146, 176}),
            PushButton("&Help", 342, {165, 162, 225, 176}),
        },
        {}};
    return t;
}

// "Test Batch Response File": what the test found, level by level.
inline const platform::DialogTemplate& BatchTest() {
    using namespace platform::dlg;
    // The report list comes without columns or rows; code has to insert the columns before a
    // result can show. Test is the default button, so Enter presses it rather than closing the
    // dialog, and 358 is the one button for leaving.
    static const platform::DialogTemplate t{
        231,
        "Test Batch Response File",
        {0, 0, 353, 178},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::ListView, "", 360, {7, 7, 346, 150},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SINGLESEL),
            DefPushButton("&Test", 357, {7, 157, 67, 171}),
            PushButton("&Close", 358, {286, 157, 346, 171}),
        },
        {}};
    return t;
}

// "Treatment Editor": the groups of a treatment file and the ten items of
// the group shown.
inline const platform::DialogTemplate& TreatmentEditor() {
    using namespace platform::dlg;
    using platform::MenuItemTemplate;
    // The combo box rectangle, 18 to 100, includes the dropped-down list, so it may overlap the
    // group name fields below it. Adding and deleting are each offered twice, as buttons 267 and
    // 269 and as menu commands 32773 and 32774, so handlers have to serve both ids. The number 214
    // is both the template and its Help button; these are separate kinds of id and do not clash.
    // Here OK and Cancel are 1 and 2, unlike in the batch editor.
    static const platform::DialogTemplate t{
        214,
        "Treatment Editor",
        {0, 0, 287, 227},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Treatment Groups", kStatic, {7, 7, 150, 17}),
            Combo(265, {7, 18, 150, 100}),
            PushButton("&Add", 267, {155, 17, 185, 31}),
            PushButton("&Del", 269, {190, 17, 220, 31}),
            LText("&Group Name", kStatic, {7, 36, 150, 46}),
            EditText(266, {7, 47, 150, 59}),
            LText("Group Descri&ption", kStatic, {7, 64, 150, 74}),
            EditText(270, {7, 75, 220, 105},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN),
            LText("Treatment &Items", kStatic, {7, 112, 100, 122}),
            List(264, {7, 123, 100, 220}),
            LText("Item Na&me", kStatic, {110, 112, 220, 122}),
            EditText(268, {110, 123, 220, 135}),
            CheckBox("&Enabled", 274, {110, 140, 220, 150}),
            LText("Item Descrip&tion", kStatic, {110, 155, 220, 165}),
            EditText(322, {110, 166, 220, 210},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN),
            DefPushButton("&OK", 1, {230, 7, 280, 21}),
            PushButton("&Cancel", 2, {230, 25, 280, 39}),
            PushButton("&Help", 214, {230, 43, 280, 57}),
        },
        platform::MenuTemplate{
            215,
            {
                MenuItemTemplate{0,
                                 "&File",
                                 0,
                                 {{32771, "&New", 0, {}},
                                  {32770, "&Open...", 0, {}},
                                  {32778, "&Save", 0, {}},
                                  {32779, "Save &As...", 0, {}},
                                  {32772, "&Close", 0, {}}}},
                MenuItemTemplate{
                    0, "&Edit", 0, {{32773, "&Add", 0, {}}, {32774, "&Delete", 0, {}}}},
                MenuItemTemplate{0, "&View", 0, {{32776, "&Details", 0, {}}}},
                MenuItemTemplate{0, "&Help", 0, {{32777, "&Treatments", 0, {}}}},
            }}};
    return t;
}

}  // namespace res::dialogs

/*
 * Supplies the recording control's dialogs and its Stop menu as static data, built at the first
 * call of a function and shared by later callers. The layouts follow a recording from the choice
 * of its kind and file, through header comment and timing, to the summary and the comments or
 * treatments of later records. Nothing here links the dialogs to each other; the code that opens
 * them has to do so by control id. Those ids count within one dialog only: 371 is "Plugin Options"
 * in RecordingTimedOptions but closes the window in RecordingCommentTreatment.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates and the Stop menu of the recording control; rectangles
// in dialog units.
namespace res::dialogs {

// "Select Recording Options": the kind of recording, its data file, the
// linked files and the header comment.
inline const platform::DialogTemplate& RecordingOptions() {
    using namespace platform::dlg;
    using platform::WS_DISABLED;
    using platform::WS_GROUP;
    using platform::WS_TABSTOP;
    // WS_GROUP on 202 and again on 208 splits the radio buttons into two sets; without the second
    // one, picking a recording mode would clear the choice under "Record Using...". The order of
    // the list matters for this, as a group runs on until the next WS_GROUP. Button 225 is both
    // hidden and disabled, so showing it alone does not make it usable, and 208 starts disabled.
    // Options buttons are centred on their radio button: 203 spans 136 to 146 and 223 spans 134 to
    // 148, both with their middle at 141.
    static const platform::DialogTemplate t{
        201,
        "Select Recording Options",
        {0, 0, 330, 218},
        platform::WS_POPUP,
        {
            LText("", 295, {7, 7, 323, 17}),
            PushButton("&Data File", 312, {7, 22, 77, 36}),
            LText("", 311, {82, 25, 323, 35}),
            Combo(317, {82, 40, 230, 100}),
            PushButton("&Edit Comment", 313, {7, 56, 77, 70}),
            LText("", 316, {82, 59, 323, 69}),
            PushButton("&Treatment Editor", 224, {7, 76, 77, 90}),
            LText("", 319, {82, 79, 323, 89}),
            CheckBox("&Use Treatments", 273, {82, 92, 180, 102}),
            GroupBox("Record Using...", 201, {7, 106, 210, 190}),
            AutoRadio("&Key Press", 202, {14, 118, 110, 128}, WS_GROUP | WS_TABSTOP),
            AutoRadio("Ti&med", 203, {14, 136, 110, 146}),
            AutoRadio("Response Cur&ve", 205, {14, 154, 110, 164}),
            AutoRadio("Batch Respon&se Curves", 207, {14, 172, 110, 182}),
            Hidden(Disabled(PushButton("Ke&ypress Options", 225, {114, 116, 204, 130}))),
            PushButton("Timed Recording O&ptions", 223, {114, 134, 204, 148}),
            PushButton("&Response Editor", 221, {114, 152, 204, 166}),
            PushButton("&Batch Editor", 222, {114, 170, 204, 184}),
            GroupBox("Recording Mode", 206, {216, 106, 323, 150}),
            AutoRadio("Re&al Time Data", 208, {223, 118, 315, 128},
                      WS_GROUP | WS_TABSTOP | WS_DISABLED),
            AutoRadio("Curre&nt Data", 209, {223, 134, 315, 144}),
            DefPushButton("&OK", 314, {7, 198, 67, 212}),
            PushButton("&Cancel", 315, {135, 198, 195, 212}),
            PushButton("&Help", 3, {263, 198, 323, 212}),
        },
        {}};
    return t;
}

// "File Header Information": the additional comment of a new data file.
inline const platform::DialogTemplate& RecordingHeaderInfo() {
    using namespace platform::dlg;
    // ES_WANTRETURN lets Enter start a new line in the comment; without it Enter would press the
    // default button OK. The label has to stay directly before the edit, because its access key A
    // moves the focus to the next control that can take it.
    static const platform::DialogTemplate t{
        202,
        "File Header Information",
        {0, 0, 260, 130},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("&Additional Comments [Default Header information will be added automatically]",
                  platform::dlg::kStatic, {7, 7, 253, 25}),
            EditText(210, {7, 28, 253, 102},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN |
                         platform::WS_VSCROLL),
            DefPushButton("&OK", 1, {7, 109, 67, 123}),
            PushButton("&Cancel", 2, {100, 109, 160, 123}),
            PushButton("&Help", 3, {193, 109, 253, 123}),
        },
        {}};
    return t;
}

// "Current Recording Information": the recording summary, read only.
inline const platform::DialogTemplate& RecordingInformation() {
    using namespace platform::dlg;
    // Without ES_WANTRETURN, Enter in the text presses OK. ES_READONLY still lets the user select
    // and copy the summary, which a disabled edit would not.
    static const platform::DialogTemplate t{
        206,
        "Current Recording Information",
        {0, 0, 240, 180},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            EditText(226, {7, 7, 233, 152},
                     platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL),
            DefPushButton("OK", 1, {7, 159, 67, 173}),
            PushButton("&?", 306, {173, 159, 233, 173}),
        },
        {}};
    return t;
}

// "Timed Recording Options": settle time, record interval, steady Pn and
// recording blocks.
inline const platform::DialogTemplate& RecordingTimedOptions() {
    using namespace platform::dlg;
    using platform::WS_TABSTOP;
    // The number fields have no ES_NUMBER, unlike the ports in Preferences, so any text can be
    // typed and the reader has to parse and check it. 321, 243 and 324 are in seconds, while 325
    // is a count of records. Id 326 is an empty static here but the OK button in other dialogs,
    // such as NewUser.
    static const platform::DialogTemplate t{
        211,
        "Timed Recording Options",
        {0, 0, 230, 210},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Settle Time (seconds)", kStatic, {7, 9, 110, 19}),
            EditText(321, {120, 7, 170, 19}),
            GroupBox("Steady Pn Options", kStatic, {7, 25, 223, 60}),
            CheckBox("Use Steady &Pn", 286, {14, 37, 110, 47}),
            LText("Steady Pn Value ", kStatic, {14, 48, 110, 58}),
            EditText(287, {120, 42, 170, 54}),
            LText("", 326, {7, 66, 223, 76}),
            LText("Record &Interval (seconds)", kStatic, {7, 84, 110, 94}),
            EditText(243, {120, 82, 170, 94}),
            GroupBox("Recording Block Options", kStatic, {7, 100, 223, 156}),
            CheckBox("Enable Recording Blocks", 323, {14, 112, 150, 122}),
            LText("Frequency (seconds)", kStatic, {14, 126, 110, 136}),
            EditText(324, {120, 124, 170, 136}),
            LText("Number of Records", kStatic, {14, 140, 110, 150}),
            EditText(325, {120, 138, 170, 150}),
            PushButton("Plugin Options", 371, {7, 164, 107, 178}),
            DefPushButton("&OK", 314, {7, 189, 67, 203}),
            PushButton("&Cancel", 315, {85, 189, 145, 203}),
            PushButton("&Help", 3, {163, 189, 223, 203}),
        },
        {}};
    return t;
}

// "Select Treatment or Edit Comment": the comment, the treatment of the
// next records and, for a batch level, its prompt.
inline const platform::DialogTemplate& RecordingCommentTreatment() {
    using namespace platform::dlg;
    // The combo 276 reaches down to 160, over the prompt 375 (115 to 150) and the button 371 (from
    // 155), because its height includes the dropped list. The comment edit shares id 210 with
    // RecordingHeaderInfo, and here too Enter makes a new line. Both labels come right before
    // their control, so that the access keys M and T lead to it.
    static const platform::DialogTemplate t{
        218,
        "Select Treatment or Edit Comment",
        {0, 0, 250, 176},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Edit Co&mment", kStatic, {7, 7, 120, 17}),
            EditText(210, {7, 19, 190, 79},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN |
                         platform::WS_VSCROLL),
            DefPushButton("&OK", 1, {197, 19, 243, 33}),
            PushButton("&Cancel", 2, {197, 37, 243, 51}),
            PushButton("&?", 306, {197, 55, 243, 69}),
            LText("Select &Treatment", kStatic, {7, 85, 120, 95}),
            Combo(276, {7, 97, 243, 160}),
            LText("", 375, {7, 115, 243, 150}),
            PushButton("Close Window for &Batch Response Propmt", 371, {7, 155, 243, 169}),
        },
        {}};
    return t;
}

// The control's Stop menu: its first popup is tracked.
inline const platform::MenuTemplate& RecordingStopMenu() {
    // Windows can only track a popup, so the command sits one level down, inside the entry at
    // position 0; the caption "Recording" belongs to that outer entry and does not appear in the
    // tracked menu.
    static const platform::MenuTemplate t{226,
                                          {
                                              {0, "Recording", 0, {{32784, "&Stop", 0, {}}}},
                                          }};
    return t;
}

}  // namespace res::dialogs

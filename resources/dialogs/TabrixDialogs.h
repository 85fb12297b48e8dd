#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the analysis library (recalculation, export and the
// quick check of data files); rectangles in dialog units.
namespace res::dialogs {

// "Checking Session Count..": the running report of a data file's sessions
// while the quick check reads and rewrites it.
inline const platform::DialogTemplate& SessionCount() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        1010,
        "Checking Session Count..",
        {0, 0, 280, 210},
        platform::WS_POPUP,
        {
            LText("Line x", 1075, {7, 7, 273, 17}),
            EditText(1076, {7, 20, 273, 182},
                     platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL |
                         platform::WS_HSCROLL),
            PushButton("&Cancel", 1078, {115, 188, 165, 202}),
        },
        {}};
    return t;
}

// "Please select action to perform...": what the quick check found in a data
// file and what it asks to do about it.
inline const platform::DialogTemplate& FileAction() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        1011,
        "Please select action to perform...",
        {0, 0, 348, 266},
        platform::WS_POPUP,
        {
            Control(platform::ControlKind::ListView, "", 1084, {7, 7, 341, 128},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS),
            LText("", 1083, {7, 132, 341, 160}),
            LText("", 1082, {7, 166, 282, 204}),
            DefPushButton("&OK", 2053, {288, 178, 341, 192}),
            LText("", 1080, {7, 208, 282, 242}),
            PushButton("&Cancel", 1085, {288, 218, 341, 232}),
            PushButton("&Help", 3, {288, 246, 341, 260}),
        },
        {}};
    return t;
}

// "Options...": how the recalculation and export dialogs open the file they
// have just written.
inline const platform::DialogTemplate& OutputViewerOptions() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        1005,
        "Options...",
        {0, 0, 224, 86},
        platform::WS_POPUP,
        {
            CheckBox("Load output file in Named Program", 1063, {7, 7, 217, 17}),
            CheckBox("Load output file in Spreadsheet", 1062, {7, 21, 217, 31}),
            PushButton("&Browse", 1064, {7, 37, 57, 51}),
            LText("", 1065, {62, 40, 217, 50}),
            DefPushButton("OK", 1, {47, 65, 97, 79}),
            PushButton("Cancel", 2, {107, 65, 157, 79}),
            PushButton("&Help", 1005, {167, 65, 217, 79}),
        },
        {}};
    return t;
}

// "Loading file...": the popup over a dialog while it reads a data file; the
// line being read is drawn in its middle.
inline const platform::DialogTemplate& LoadingFile() {
    static const platform::DialogTemplate t{
        2020, "Loading file...", {0, 0, 164, 60}, platform::WS_POPUP | platform::WS_VISIBLE, {},
        {}};
    return t;
}

}  // namespace res::dialogs

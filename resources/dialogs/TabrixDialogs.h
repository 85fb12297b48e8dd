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

// "Information": the pages of one session of the loaded data file, the
// session box under them.
inline const platform::DialogTemplate& Information() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        2014,
        "Information",
        {0, 0, 413, 258},
        platform::WS_POPUP,
        {
            DefPushButton("&OK", 2053, {7, 237, 57, 251}),
            Control(platform::ControlKind::Tab, "", 2069, {7, 7, 406, 230}, platform::WS_TABSTOP),
            Combo(1000, {71, 237, 331, 337}, platform::CBS_DROPDOWNLIST | platform::WS_VSCROLL),
            PushButton("&Help", 1004, {356, 237, 406, 251}),
        },
        {}};
    return t;
}

// The General page: date, time and number of the session, its file, comment
// and records, the instrument and the user.
inline const platform::DialogTemplate& InfoGeneral() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        2015,
        "General",
        {0, 0, 390, 200},
        platform::WS_CHILD,
        {
            LText("Session", 2088, {7, 7, 57, 15}),
            LText("", 2074, {62, 7, 383, 15}),
            LText("Filename", kStatic, {7, 21, 57, 29}),
            LText("", 1061, {62, 21, 383, 29}),
            LText("Comment", kStatic, {7, 35, 57, 43}),
            LText("", 2092, {62, 35, 383, 75}, platform::WS_BORDER),
            LText("Data Items", kStatic, {7, 81, 57, 89}),
            LText("", 2091, {62, 81, 383, 89}),
            LText("Pelno", kStatic, {7, 95, 57, 103}),
            LText("", 2071, {62, 95, 383, 103}),
            GroupBox("User Info", kStatic, {7, 111, 383, 145}),
            LText("Name:", kStatic, {14, 121, 57, 129}),
            LText("", 2072, {62, 121, 376, 129}),
            LText("Email:", kStatic, {14, 132, 57, 140}),
            LText("", 2073, {62, 132, 376, 140}),
        },
        {}};
    return t;
}

// The Probe page: the probe's description, setup and environment, or the
// add-on module's description and settings.
inline const platform::DialogTemplate& InfoProbe() {
    using namespace platform::dlg;
    const uint32_t list = platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                          platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS;
    static const platform::DialogTemplate t{
        2016,
        "Probe",
        {0, 0, 390, 200},
        platform::WS_CHILD,
        {
            Control(platform::ControlKind::Tab, "", 1069, {7, 7, 150, 21}, platform::WS_TABSTOP),
            LText("", 2075, {7, 25, 383, 43}),
            Control(platform::ControlKind::ListView, "", 2090, {7, 47, 192, 193}, list),
            Control(platform::ControlKind::ListView, "", 1067, {198, 47, 383, 193}, list),
        },
        {}};
    return t;
}

// The Recording page: how the session was recorded, and for response and
// batch-response recordings its blocks, batch levels, repeats and levels.
inline const platform::DialogTemplate& InfoRecording() {
    using namespace platform::dlg;
    const uint32_t list = platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                          platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS;
    static const platform::DialogTemplate t{
        2017,
        "Recording",
        {0, 0, 390, 200},
        platform::WS_CHILD,
        {
            Control(platform::ControlKind::ListView, "", 1066, {7, 7, 192, 110},
                    list | platform::LVS_NOCOLUMNHEADER),
            Control(platform::ControlKind::ListView, "", 2087, {7, 116, 192, 193}, list),
            Combo(1003, {198, 7, 383, 90}),
            Combo(1004, {318, 22, 383, 100}),
            Combo(1002, {198, 37, 383, 120}),
            Control(platform::ControlKind::ListView, "", 1001, {198, 53, 383, 193}, list),
        },
        {}};
    return t;
}

// The Treatments page: the session's treatment blocks and the treatments of
// the chosen one with their record counts.
inline const platform::DialogTemplate& InfoTreatments() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        2018,
        "Treatments",
        {0, 0, 390, 200},
        platform::WS_CHILD,
        {
            LText("Treatments", kStatic, {7, 9, 57, 17}),
            Combo(2094, {62, 7, 250, 90}),
            LText("", 2078, {7, 25, 383, 55}),
            Control(platform::ControlKind::ListView, "", 2085, {7, 60, 383, 193},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS),
        },
        {}};
    return t;
}

// The Graphs page: the session graph, the values under its cursor and, for
// sessions of the fluorescence module, the module's results.
inline const platform::DialogTemplate& InfoGraphs() {
    using namespace platform::dlg;
    const uint32_t list = platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                          platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS;
    static const platform::DialogTemplate t{
        1003,
        "Graphs",
        {0, 0, 390, 200},
        platform::WS_CHILD,
        {
            Control(platform::ControlKind::Custom, "", 1071, {0, 0, 300, 200}),
            Control(platform::ControlKind::ListView, "", 1070, {300, 0, 390, 130}, list),
            Hidden(Control(platform::ControlKind::Custom, "", 1072, {300, 130, 380, 200})),
            Hidden(PushButton("<", 1073, {380, 130, 390, 200})),
            Hidden(Control(platform::ControlKind::ListView, "", 1074, {300, 130, 380, 200}, list)),
        },
        {}};
    return t;
}

}  // namespace res::dialogs

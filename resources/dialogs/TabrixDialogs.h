/*
 * Supplies the fixed layouts from which the analysis windows are built, one shared constant object
 * per function, made on its first call. The five Info functions describe child windows of 390 by
 * 200 units, sized to fit inside the tab control of Information; the others are popups of their
 * own. Texts given as "" are filled once the window exists. Control ids are not unique across
 * dialogs: 2053 is the OK or Done button in three of them but the Flow edit field in the
 * recalculation, so handlers can't be shared blindly.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the analysis library (recalculation, export and the
// quick check of data files); rectangles in dialog units.
namespace res::dialogs {

// "Checking Session Count..": the running report of a data file's sessions
// while the quick check reads and rewrites it.
inline const platform::DialogTemplate& SessionCount() {
    using namespace platform::dlg;
    // The report is a read-only edit field, so its lines can be scrolled, selected and copied but
    // not changed. The horizontal scroll bar lets long lines run on instead of wrapping. The only
    // button has id 1078, not the standard 2 that Escape produces.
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
    // The layout pairs each answer with a text: 1082 and OK are both centred on 185, 1080 and
    // Cancel both on 225. A text moved to another id would end up beside the wrong button.
    // LVS_SHOWSELALWAYS keeps the selected row marked when the focus goes to a button.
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
    // The two targets are check boxes, not radio buttons, so the template allows both or neither.
    // Help has the same number as the dialog, 1005; that is no conflict, because template ids and
    // control ids are looked up separately.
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
    // WS_VISIBLE makes the popup appear as soon as it is created. Both lists are empty, so it has
    // neither controls nor a menu and offers the user no button; the code that opens it has to
    // close it.
    static const platform::DialogTemplate t{
        2020, "Loading file...", {0, 0, 164, 60}, platform::WS_POPUP | platform::WS_VISIBLE, {},
        {}};
    return t;
}

// "Information": the pages of one session of the loaded data file, the
// session box under them.
inline const platform::DialogTemplate& Information() {
    using namespace platform::dlg;
    // The tab control provides only the tabs and the frame; the pages are separate child dialogs
    // to be placed over it. Combo 1000 reaches to 337 in a window 258 high because its rectangle
    // includes the dropped list. CBS_DROPDOWNLIST allows choosing a session but not typing one.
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
    // The page has only texts and a frame, so it takes no keyboard focus. Captions that stay fixed
    // use kStatic; the Session caption has id 2088 and can be addressed like the values. Comment
    // field 2092 is 40 units high, room for about five lines.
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
    // Shared by both lists: columns, one selected row at a time, and a selection that stays
    // visible without the focus.
    const uint32_t list = platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                          platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS;
    // Tab control 1069 is only 14 units high, just the strip of tabs with no page area. The text
    // and the two lists below therefore have to serve whichever tab is chosen. Each list is 185
    // units wide, with a gap of 6 between them.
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
    // Base style of the three lists; the first one adds to it.
    const uint32_t list = platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                          platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS;
    // List 1066 drops the column headers, while 2087 and 1001 keep them. The combos run 1003,
    // 1004, 1002 from top to bottom, so their ids don't follow the screen order. Their dropped
    // lists open over list 1001, which starts at 53.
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
    // The controls run from choice to detail: combo 2094, text 2078, then list 2085. The combo's
    // bottom edge of 90 covers its dropped list, which lies over the text and the top of the list
    // while open.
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
    // Shared by list 1070 and the hidden list 1074.
    const uint32_t list = platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                          platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS;
    // The graph fills the left 300 units without a margin. List 1070 takes the upper right down to
    // 130, and the space below stays blank until code shows the hidden controls. Drawing area 1072
    // and list 1074 have the same rectangle, so only one of them should be visible at a time;
    // button 1073 is a strip 10 units wide beside them.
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

// "Export Data File": the export of a data file, dump, recalculated or
// closed-system file, with the columns, the file information and the
// formats to export; menu 2012.
inline const platform::DialogTemplate& ExportData() {
    using namespace platform::dlg;
    using platform::MenuItemTemplate;
    // Done is the default button, so Enter closes the dialog rather than starting the export,
    // which is button 1009. The field ids don't follow the screen order: EVAP is 1029, GS/ET 1030,
    // PN/SR 1025 and Ci 1031, so each box has to be mapped by its own id. Frames 1088 and 1089 can
    // be addressed, unlike the outer one. Menu numbers hold for this dialog only: Edit Options is
    // 32783 here and 32784 in the recalculation.
    static const platform::DialogTemplate t{
        2011,
        "Export Data",
        {0, 0, 332, 246},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            EditText(2062, {7, 7, 160, 150},
                     platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL),
            CheckBox("Do not include [Data Only]", 1040, {7, 156, 160, 166}),
            CheckBox("Session Info", 1039, {7, 170, 80, 180}),
            PushButton("Session Info Options", 1041, {84, 168, 160, 181}),
            CheckBox("'Body' Info", 1052, {7, 186, 80, 196}),
            PushButton("Body Info Options", 1053, {84, 184, 160, 197}),
            GroupBox("Export Field(s)", kStatic, {166, 7, 325, 196}),
            CheckBox("All Fields", 1012, {172, 18, 244, 28}),
            CheckBox("Date/Time", 1011, {248, 18, 320, 28}),
            CheckBox("Probe Type", 1013, {172, 30, 244, 40}),
            CheckBox("Record No.", 1034, {248, 30, 320, 40}),
            Combo(1035, {172, 43, 320, 120}),
            CheckBox("Cr", 1014, {172, 59, 208, 69}),
            CheckBox("Cd", 1015, {210, 59, 246, 69}),
            CheckBox("Ca [= Cr - Cd] ", 1016, {248, 59, 320, 69}),
            CheckBox("Hr", 1017, {172, 71, 208, 81}),
            CheckBox("Hd", 1018, {210, 71, 246, 81}),
            CheckBox("Ha [= Hr - Hd]", 1019, {248, 71, 320, 81}),
            GroupBox("Calculated", 1088, {172, 84, 244, 150}),
            CheckBox("EVAP", 1029, {177, 95, 240, 105}),
            CheckBox("GS/ET", 1030, {177, 107, 240, 117}),
            CheckBox("PN/SR", 1025, {177, 119, 240, 129}),
            CheckBox("Ci", 1031, {177, 131, 240, 141}),
            GroupBox("Environment", 1089, {248, 84, 320, 162}),
            CheckBox("PAR", 1020, {253, 95, 316, 105}),
            CheckBox("TC", 1024, {253, 107, 316, 117}),
            CheckBox("LAR", 1026, {253, 119, 316, 129}),
            CheckBox("V", 1022, {253, 131, 316, 141}),
            CheckBox("TL", 1027, {253, 143, 316, 153}),
            CheckBox("LTC", 1028, {172, 166, 208, 176}),
            CheckBox("ATMP", 1023, {210, 166, 246, 176}),
            CheckBox("SC", 1021, {248, 166, 284, 176}),
            CheckBox("Calculate VPD and Cuvette %RH", 1086, {172, 180, 320, 190}),
            LText("Date", kStatic, {166, 202, 200, 210}),
            Combo(2064, {166, 212, 240, 280}),
            LText("Format", kStatic, {250, 202, 300, 210}),
            Combo(1036, {250, 212, 325, 280}),
            PushButton("&Export", 1009, {7, 225, 60, 239}),
            PushButton("&Info", 1008, {65, 225, 118, 239}),
            PushButton("&?", 1005, {123, 225, 148, 239}),
            DefPushButton("D&one", 2053, {272, 225, 325, 239}),
        },
        platform::MenuTemplate{
            2012,
            {
                MenuItemTemplate{
                    0, "&File", 0, {{32774, "&Open", 0, {}}, {32775, "&Close", 0, {}}}},
                MenuItemTemplate{0,
                                 "&Options",
                                 0,
                                 {{32777, "&Load", 0, {}},
                                  {32778, "&Save", 0, {}},
                                  {32779, "Save &As", 0, {}},
                                  {32783, "&Edit Options", 0, {}}}},
                MenuItemTemplate{0, "&Help", 0, {{32776, "&Help", 0, {}}}},
            }}};
    return t;
}

// "Header Export Options": the session information of an export.
inline const platform::DialogTemplate& HeaderExportOptions() {
    using namespace platform::dlg;
    // Indentation shows which boxes depend on which: 1045 and 1046 sit at 23 under 1044 at 13, and
    // 1048 and 1049 under 1047. The template doesn't enforce this, so enabling them is left to the
    // dialog's code. A doubled && displays one ampersand; a single one would mark a mnemonic.
    static const platform::DialogTemplate t{
        1001,
        "Header Export Options",
        {0, 0, 200, 170},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            CheckBox("Include Session Time", 1043, {7, 7, 120, 17}),
            Combo(1050, {7, 21, 120, 90}),
            GroupBox("User Info", kStatic, {7, 38, 193, 86}),
            CheckBox("Include User Info", 1044, {13, 49, 150, 59}),
            CheckBox("User Name && Email", 1045, {23, 61, 150, 71}),
            CheckBox("Header Comment", 1046, {23, 73, 150, 83}),
            GroupBox("System Info", kStatic, {7, 90, 193, 138}),
            CheckBox("Include System Info", 1047, {13, 101, 150, 111}),
            CheckBox("PELNO Type and Serial Number", 1048, {23, 113, 185, 123}),
            CheckBox("Probe/Chamber Type && Serial No.", 1049, {23, 125, 185, 135}),
            DefPushButton("OK", 1, {7, 149, 57, 163}),
            PushButton("Cancel", 2, {75, 149, 125, 163}),
            PushButton("&Help", 1005, {143, 149, 193, 163}),
        },
        {}};
    return t;
}

// "Session 'Body' Export Options": treatments, comments and fluorescence
// traces of an export.
inline const platform::DialogTemplate& BodyExportOptions() {
    using namespace platform::dlg;
    // Box 1054 is indented under 1037 and depends on it, while 1038 and 1087 stand alone. By its
    // label, 1087 works the other way round from its neighbours: checking it leaves data out.
    static const platform::DialogTemplate t{
        1002,
        "Session 'Body' Export Options",
        {0, 0, 200, 120},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("Treatments", kStatic, {7, 7, 193, 46}),
            CheckBox("Include Treatments", 1037, {13, 18, 150, 28}),
            CheckBox("Group Records by Treatment", 1054, {23, 30, 185, 40}),
            CheckBox("Comments", 1038, {13, 54, 150, 64}),
            CheckBox("'Drop' KFL Trace Data", 1087, {13, 70, 150, 80}),
            DefPushButton("OK", 1, {7, 99, 57, 113}),
            PushButton("Cancel", 2, {75, 99, 125, 113}),
            PushButton("&Help", 1005, {143, 99, 193, 113}),
        },
        {}};
    return t;
}

// "PELNO-2 Photosynthesis Recalculation": a data file recalculated record by
// record into a .mod file, with the values the user confirms or overrides.
inline const platform::DialogTemplate& Recalculation() {
    using namespace platform::dlg;
    using Item = platform::MenuItemTemplate;
    // Each of the six value rows has a check box, an edit field and a text with consecutive ids,
    // so LAR is 2034, 2035 and 2036, and Flow is 2052, 2053 and 2054. The rows are 15 units apart,
    // but their ids don't rise down the screen: PAR starts at 2031, below LAR. OK is 1010 here
    // because 2053 is taken by the Flow field. Drawing areas 2066 and 2067 meet at 102. Hidden
    // text 1068 spans the band from 192 to 256 under them.
    static const platform::DialogTemplate t{
        2009,
        "PELNO-2 Photosynthesis Recalculation",
        {0, 0, 410, 262},
        platform::WS_POPUP,
        {
            GroupBox("Processing Options", kStatic, {7, 4, 162, 60}),
            CheckBox("Step b&y Step", 2051, {13, 16, 150, 26}),
            CheckBox("Pa&use when Treatment/Comment change", 2050, {13, 29, 160, 39}),
            CheckBox("E&xport when done", 1058, {13, 42, 150, 52}),
            GroupBox("Recalculation Values", kStatic, {7, 62, 162, 186}),
            CheckBox("&LAR", 2034, {13, 74, 60, 84}),
            EditText(2035, {62, 73, 110, 85}),
            LText("", 2036, {114, 74, 158, 84}),
            CheckBox("&PAR", 2031, {13, 89, 60, 99}),
            EditText(2032, {62, 88, 110, 100}),
            LText("", 2033, {114, 89, 158, 99}),
            CheckBox("R&B", 2037, {13, 104, 60, 114}),
            EditText(2038, {62, 103, 110, 115}),
            LText("", 2039, {114, 104, 158, 114}),
            CheckBox("&TRANS", 2040, {13, 119, 60, 129}),
            EditText(2041, {62, 118, 110, 130}),
            LText("", 2042, {114, 119, 158, 129}),
            CheckBox("&RSFract", 2047, {13, 134, 60, 144}),
            EditText(2048, {62, 133, 110, 145}),
            LText("", 2049, {114, 134, 158, 144}),
            CheckBox("&Flow", 2052, {13, 149, 60, 159}),
            EditText(2053, {62, 148, 110, 160}),
            LText("", 2054, {114, 149, 158, 159}),
            LText("L&eaf Temp.", kStatic, {13, 168, 60, 178}),
            Combo(2065, {62, 166, 158, 220}),
            DefPushButton("O&K", 1010, {169, 8, 219, 24}),
            PushButton("&Skip", 2046, {224, 8, 274, 24}),
            PushButton("&Cancel", 2026, {279, 8, 329, 24}),
            Control(platform::ControlKind::Custom, "", 2066, {169, 34, 398, 102}),
            Control(platform::ControlKind::Custom, "", 2067, {169, 102, 398, 182}),
            Hidden(LText("PlaceHolder", 1068, {7, 192, 403, 256})),
        },
        platform::MenuTemplate{
            2010,
            {{0, "&File", 0, {Item{32772, "&Open", 0, {}}, Item{32771, "&Close", 0, {}}}},
             {0,
              "&Options",
              0,
              {Item{32780, "&Load", 0, {}}, Item{32781, "&Save", 0, {}},
               Item{32782, "Save &As", 0, {}}, Item{32784, "&Edit Options", 0, {}}}},
             {0, "&Help", 0, {Item{32773, "&Help", 0, {}}}}}}};
    return t;
}

}  // namespace res::dialogs

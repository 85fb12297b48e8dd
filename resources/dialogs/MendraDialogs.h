/*
 * Describes the windows for analyser settings, chambers, entries and renaming as constant tables,
 * each created on the first call of its function and returned by reference. Controls are
 * identified by plain numbers, which the code handling a window must repeat exactly. These numbers
 * are local to a window: 250 is an edit in two of the tables and a button in another. Apart from
 * the rename window, which uses IDOK and IDCANCEL, the tables use 326 for OK and 327 for Cancel.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the users control: control tables with ids, kinds,
// captions and styles; rectangles in dialog units.
namespace res::dialogs {

// "Analog Outputs": ranges of the CO2 and H2O analog outputs.
inline const platform::DialogTemplate& AnalogOutputs() {
    using namespace platform::dlg;
    using platform::Rect;
    // The H2O edits follow the CO2 edits at a distance of three: low is 250 and 253, high 251 and
    // 254, difference 252 and 255. Each label stands directly before its edit, so that its
    // mnemonic leads there; L, i and D serve the left column, w, g and f the right, and no letter
    // is used twice in the window. Labels are 10 units high and centred on edits of 14, as with 22
    // to 32 beside 20 to 34.
    static const platform::DialogTemplate t{
        217,
        "Analog Outputs",
        {0, 0, 236, 118},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("CO2 Analog Outputs", kStatic, {7, 7, 112, 82}),
            LText("&Low", kStatic, {14, 22, 54, 32}),
            EditText(250, {60, 20, 104, 34}),
            LText("H&igh", kStatic, {14, 41, 54, 51}),
            EditText(251, {60, 39, 104, 53}),
            LText("&Difference", kStatic, {14, 60, 54, 70}),
            EditText(252, {60, 58, 104, 72}),
            GroupBox("H2O Analog Outputs", kStatic, {121, 7, 228, 82}),
            LText("Lo&w", kStatic, {128, 22, 168, 32}),
            EditText(253, {174, 20, 218, 34}),
            LText("Hi&gh", kStatic, {128, 41, 168, 51}),
            EditText(254, {174, 39, 218, 53}),
            LText("Di&fference", kStatic, {128, 60, 168, 70}),
            EditText(255, {174, 58, 218, 72}),
            DefPushButton("&OK", 326, {46, 93, 96, 109}),
            PushButton("&Cancel", 327, {104, 93, 154, 109}),
            PushButton("&?", 4, {162, 93, 190, 109}),
        },
        {}};
    // Callers share this one object, and C++ guarantees that its first construction happens once
    // even when several threads call at the same time.
    return t;
}

// "System Setup": air supply, cuvette flow, PAR and energy factor.
inline const platform::DialogTemplate& SystemSetup() {
    using namespace platform::dlg;
    // The probe line (380) and the outer frame (379) have numbers although they are only text, so
    // both captions can be replaced in the open window. The outer frame runs from 20 to 134 and
    // encloses everything from the air supply to the energy factor, with the PAR frame nested
    // inside it from 68 to 108; a row added between them means moving both lower edges. The unit
    // text holds non-ASCII characters directly, so the source has to be saved and compiled in the
    // encoding the window code expects.
    static const platform::DialogTemplate t{
        210,
        "System Setup",
        {0, 0, 236, 170},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("PROBE Type", 380, {7, 7, 228, 17}),
            GroupBox("LIGHTTYPE", 379, {7, 20, 228, 134}),
            CheckBox("&Air Supply On", 328, {14, 32, 120, 44}),
            LText("Cuvette &Flow (ml/min)", kStatic, {14, 50, 120, 60}),
            EditText(236, {124, 48, 176, 62}),
            GroupBox("PAR", kStatic, {14, 68, 221, 108}),
            CheckBox("Use Se&nsor", 230, {21, 80, 100, 92}),
            LText("&Value (µmol/m²/s)", kStatic, {104, 82, 170, 92}),
            EditText(231, {172, 80, 214, 94}),
            LText("&Energy Factor", kStatic, {14, 116, 120, 126}),
            EditText(227, {124, 114, 176, 128}),
            DefPushButton("&OK", 326, {46, 146, 96, 162}),
            PushButton("&Cancel", 327, {104, 146, 154, 162}),
            PushButton("&Help", 4, {162, 146, 212, 162}),
        },
        {}};
    return t;
}

// "Cuvette Environment": control types and set points of block 4, the
// cuvette flow and the air supply.
inline const platform::DialogTemplate& CuvetteEnvironment() {
    using namespace platform::dlg;
    // Flow is edit 236 here as in the system setup, but the air supply box is 221 here and 328
    // there, so code for one window cannot be reused unchanged for the other. Temperature takes
    // two controls, the combo 241 and below it the edit 240 for the value; the combo comes first
    // in the table and therefore first in the tab order, although its number is higher. The
    // combo's rectangle reaches down to 160 and overlaps the edit at 126, because it includes the
    // dropped list.
    static const platform::DialogTemplate t{
        211,
        "Cuvette Environment",
        {0, 0, 250, 200},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("Control Types", kStatic, {7, 7, 243, 50}),
            LText("CO2", kStatic, {14, 20, 40, 30}),
            Combo(233, {44, 18, 236, 90}),
            LText("H2O", kStatic, {14, 35, 40, 45}),
            Combo(234, {44, 33, 236, 110}),
            LText("Cuvette Flow", kStatic, {14, 58, 70, 68}),
            EditText(236, {74, 56, 120, 70}),
            CheckBox("Internal Air Supply On", 221, {130, 57, 236, 69}),
            GroupBox("Control Setpoints", kStatic, {7, 78, 243, 168}),
            LText("CO2", kStatic, {14, 92, 70, 102}),
            EditText(237, {74, 90, 120, 104}),
            LText("H2O", kStatic, {14, 110, 70, 120}),
            EditText(238, {74, 108, 120, 122}),
            LText("PAR", kStatic, {14, 128, 70, 138}),
            EditText(239, {74, 126, 120, 140}),
            LText("Temperature", kStatic, {130, 92, 236, 102}),
            Combo(241, {130, 104, 236, 160}),
            EditText(240, {130, 126, 176, 140}),
            DefPushButton("&OK", 326, {53, 176, 103, 192}),
            PushButton("&Cancel", 327, {111, 176, 161, 192}),
            PushButton("&?", 4, {169, 176, 197, 192}),
        },
        {}};
    return t;
}

// "Pelno Time": the analyser's clock.
inline const platform::DialogTemplate& PelnoTime() {
    using namespace platform::dlg;
    // The century is a fixed label "20" in front of the year edit, so the edit holds just the last
    // two digits: 07 there reads as 2007. The numbers do not follow the fields: day, month, hour
    // and minute are 244 to 247, but the year is 249, so a loop over the first four misses it.
    // There is no field for seconds. Help is 294 here, not the 4 used by the windows above.
    static const platform::DialogTemplate t{
        212,
        "Pelno Time",
        {0, 0, 220, 110},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("&Day", kStatic, {7, 9, 30, 19}),
            EditText(244, {32, 7, 52, 21}),
            LText("&Month", kStatic, {60, 9, 86, 19}),
            EditText(245, {88, 7, 108, 21}),
            LText("&Year", kStatic, {116, 9, 136, 19}),
            LText("20", kStatic, {138, 9, 148, 19}),
            EditText(249, {150, 7, 170, 21}),
            LText("&Hour", kStatic, {7, 31, 30, 41}),
            EditText(246, {32, 29, 52, 43}),
            LText("M&inute", kStatic, {60, 31, 86, 41}),
            EditText(247, {88, 29, 108, 43}),
            PushButton("&Set Values to System Time", 243, {7, 55, 130, 71}),
            DefPushButton("&OK/Apply", 326, {7, 86, 67, 102}),
            PushButton("&Cancel", 327, {75, 86, 125, 102}),
            PushButton("&?", 294, {133, 86, 161, 102}),
        },
        {}};
    return t;
}

// "Chamber Parameters": the probe and chamber definition; the caption is set
// when the dialog opens. Its menu saves a custom cuvette.
inline const platform::DialogTemplate& ChamberParameters() {
    using namespace platform::dlg;
    // Entries run across the rows, left then right, and this sets the tab order: 249, 251, 250,
    // 252, 247, 253. Inserting a control elsewhere changes how the keyboard moves even if the
    // window looks the same. Text 344 starts empty and has a number so that the base type can be
    // filled in. The light type frame also covers the PAR factor (248) and the transmission factor
    // (254), numbers that mean other things in the neighbouring windows. The Save command, 32779,
    // sits in menu 216.
    static const platform::DialogTemplate t{
        215,
        "Chamber Parameters",
        {0, 0, 300, 252},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Chamber Base Type", kStatic, {7, 7, 145, 17}),
            LText("", 344, {7, 19, 145, 29}),
            LText("Probe Base Type", kStatic, {152, 7, 293, 17}),
            Combo(343, {152, 19, 293, 100}),
            LText("Name", 393, {7, 37, 80, 47}),
            EditText(303, {84, 35, 293, 49}),
            LText("Description", kStatic, {7, 55, 80, 65}),
            EditText(304, {84, 53, 293, 67}),
            GroupBox("Light Type", kStatic, {7, 74, 293, 118}),
            Combo(313, {14, 86, 140, 150}),
            LText("PAR Factor", kStatic, {148, 88, 210, 98}),
            EditText(248, {214, 86, 286, 100}),
            LText("Trans Factor", kStatic, {148, 103, 210, 113}),
            EditText(254, {214, 101, 286, 115}),
            LText("Flow Zero", kStatic, {7, 126, 70, 136}),
            EditText(249, {74, 124, 140, 138}),
            LText("Maximum Cooling", kStatic, {148, 126, 212, 136}),
            EditText(251, {214, 124, 286, 138}),
            LText("Flow Factor", kStatic, {7, 144, 70, 154}),
            EditText(250, {74, 142, 140, 156}),
            LText("Delta Cooling", kStatic, {148, 144, 212, 154}),
            EditText(252, {214, 142, 286, 156}),
            LText("Maximum PAR", kStatic, {7, 162, 70, 172}),
            EditText(247, {74, 160, 140, 174}),
            LText("Radiation Factor", kStatic, {148, 162, 212, 172}),
            EditText(253, {214, 160, 286, 174}),
            GroupBox("Closed System Options", kStatic, {7, 182, 293, 206}),
            LText("Volume [ml]", kStatic, {14, 192, 60, 202}),
            EditText(341, {64, 190, 130, 204}),
            LText("Area [cm²]", kStatic, {148, 192, 200, 202}),
            EditText(342, {204, 190, 270, 204}),
            PushButton("Custom Cu&vette Options", 314, {7, 214, 120, 230}),
            DefPushButton("&OK", 326, {128, 232, 178, 248}),
            PushButton("&Cancel", 327, {186, 232, 236, 248}),
            PushButton("&?", 4, {244, 232, 272, 248}),
        },
        platform::MenuTemplate{216, {{0, "&File", 0, {{32779, "&Save", 0, {}}}}}}};
    return t;
}

// "Custom Cuvette Options": serial number, boundary layer and leaf area.
inline const platform::DialogTemplate& CustomCuvetteOptions() {
    using namespace platform::dlg;
    // Text 347 starts empty and stands under "based on", to be filled with the chamber's base. The
    // serial number and boundary layer are 316 and 317, but the leaf area is 235, so the three
    // edits cannot be read as a numeric range. Help is 309 here.
    static const platform::DialogTemplate t{
        233,
        "Custom Cuvette Options",
        {0, 0, 200, 120},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Custom Chamber Based on...", kStatic, {7, 7, 193, 17}),
            LText("", 347, {7, 19, 193, 29}),
            LText("&Serial Number", kStatic, {7, 39, 90, 49}),
            EditText(316, {94, 37, 150, 51}),
            LText("&Boundary Layer", kStatic, {7, 57, 90, 67}),
            EditText(317, {94, 55, 150, 69}),
            LText("Leaf &Area", kStatic, {7, 75, 90, 85}),
            EditText(235, {94, 73, 150, 87}),
            DefPushButton("&OK", 326, {25, 98, 75, 114}),
            PushButton("&Cancel", 327, {83, 98, 133, 114}),
            PushButton("&?", 309, {141, 98, 169, 114}),
        },
        {}};
    return t;
}

// "v1_7 Settings": the parameters editor (set and parameters entry).
inline const platform::DialogTemplate& ParametersEditor() {
    using namespace platform::dlg;
    using platform::CBS_DROPDOWN;
    using platform::CBS_SORT;
    using platform::Rect;
    // Buttons for the SET and PRM entries have the same captions, so only the numbers tell them
    // apart: edit is 409 or 407, add 410 or 299, delete 411 or 300. The hidden controls still
    // exist and keep their numbers; the hidden "Cuvette" row shares its place with the balance
    // mode row, so showing it would cover combo 417. Combo 413 is sorted, so an item's position
    // need not be the order in which it was added. The averaging limit counts tenths, by its
    // caption: 30 is 3 ppm, so 5 would be 0.5 ppm.
    static const platform::DialogTemplate t{
        213,
        "v1_7 Settings",
        {0, 0, 400, 268},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("SET File Options", kStatic, {7, 4, 393, 58}),
            LText("SET Entry Name", kStatic, {14, 17, 76, 27}),
            Combo(408, {80, 15, 236, 110}, CBS_DROPDOWN),
            PushButton("Edit Entry Name", 409, {242, 14, 312, 28}),
            PushButton("Add Entry", 410, {14, 36, 74, 50}),
            PushButton("Delete Entry", 411, {80, 36, 140, 50}),
            PushButton("Recording Options", 399, {242, 36, 312, 50}),
            Disabled(PushButton("Graphing Options", 429, {318, 36, 386, 50})),
            GroupBox("PRM File Options", kStatic, {7, 62, 393, 226}),
            LText("PRM Entry Name", kStatic, {14, 75, 76, 85}),
            Combo(297, {80, 73, 236, 170}),
            PushButton("Edit Entry Name", 407, {242, 72, 312, 86}),
            PushButton("Add Entry", 299, {14, 92, 74, 106}),
            PushButton("Delete Entry", 300, {80, 92, 140, 106}),
            LText("Accessory", kStatic, {14, 113, 76, 123}),
            Combo(422, {80, 111, 236, 220}, CBS_DROPDOWN),
            LText("Light Type", kStatic, {242, 113, 290, 123}),
            Combo(376, {294, 111, 386, 180}),
            PushButton("Add custom accessory", 423, {80, 127, 170, 141}),
            LText("Leaf Temperature", kStatic, {14, 147, 76, 157}),
            Combo(413, {80, 145, 236, 200}, CBS_DROPDOWN | CBS_SORT),
            LText("Leaf A&rea (cm\xc2\xb2)", kStatic, {242, 147, 340, 157}),
            EditText(412, {344, 145, 386, 157}),
            Hidden(LText("Add-On Type", kStatic, {14, 161, 76, 171})),
            Hidden(Combo(375, {80, 159, 160, 200})),
            LText("&Boundary Layer (m\xc2\xb2/s/mol)", kStatic, {242, 161, 340, 171}),
            EditText(414, {344, 159, 386, 171}),
            Hidden(LText("Probe Type", kStatic, {14, 175, 76, 185})),
            Hidden(Combo(305, {80, 173, 160, 220})),
            LText("PerCent of Stomata on Upper Surface", kStatic, {214, 175, 340, 185}),
            EditText(415, {344, 173, 386, 185}),
            Hidden(LText("Cuvette", kStatic, {14, 189, 76, 199})),
            Hidden(Combo(306, {80, 187, 160, 230})),
            LText("Zero/Diff Bal Mode", kStatic, {14, 189, 76, 199}),
            Combo(417, {80, 187, 170, 240}, CBS_DROPDOWN),
            LText("Analysis Flow (ml/min)", kStatic, {242, 189, 340, 199}),
            EditText(418, {344, 187, 386, 199}),
            CheckBox("Enable Averaging", 419, {14, 205, 90, 215}),
            LText("Averaging Limit (30 = 3ppm)", kStatic, {100, 205, 200, 215}),
            EditText(420, {204, 203, 246, 215}),
            PushButton("&System Setup", 246, {7, 230, 77, 244}),
            PushButton("Cuvette Environment", 248, {81, 230, 161, 244}),
            PushButton("Pelno &Time", 250, {165, 230, 225, 244}),
            PushButton("Analog Out&puts", 249, {229, 230, 299, 244}),
            CheckBox("Automatically &Update PELNO", 332, {7, 250, 137, 262}),
            DefPushButton("&OK", 326, {229, 249, 279, 263}),
            PushButton("&Cancel", 327, {283, 249, 333, 263}),
            PushButton("&Help", 256, {337, 249, 387, 263}),
        },
        {}};
    // Graphing Options (429) is visible but greyed in this table, so it takes no clicks until code
    // enables it.
    return t;
}

// "Rename Dialog": a new name for an entry, starting with its current one.
inline const platform::DialogTemplate& RenameDialog() {
    using namespace platform::dlg;
    using platform::ES_AUTOHSCROLL;
    using platform::ES_READONLY;
    // Edit 404 is read-only and shows text the user can't change; the new name is typed into 406,
    // the one to read back on OK. Both labels, 403 and 405, start empty so that the window can be
    // worded for different kinds of entry. ES_AUTOHSCROLL lets a name longer than the field scroll
    // instead of being cut off at its edge.
    static const platform::DialogTemplate t{
        239,
        "Rename Dialog",
        {0, 0, 289, 88},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("", 403, {7, 12, 97, 22}),
            EditText(404, {101, 10, 281, 24}, ES_AUTOHSCROLL | ES_READONLY),
            LText("", 405, {7, 36, 97, 46}),
            EditText(406, {101, 34, 281, 48}),
            DefPushButton("OK", platform::IDOK, {87, 64, 137, 78}),
            PushButton("Cancel", platform::IDCANCEL, {151, 64, 201, 78}),
        },
        {}};
    return t;
}

}  // namespace res::dialogs

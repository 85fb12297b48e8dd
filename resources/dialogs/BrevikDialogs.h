/*
 * Holds the soil chamber control's dialogs and context menu as constant data, one function per
 * template. Each template is a local static of an inline function, so the whole program shares one
 * object, built at first use. The templates have no behaviour: dialog code finds the controls by
 * id. The dialogs that accept or discard something share 210 for the accepting button and 211 for
 * Cancel, while the information and about boxes use 1 for OK, so a handler written for one group
 * does not fit the other.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates and the context menu of the soil chamber control;
// rectangles in dialog units.
namespace res::dialogs {

// "Closed System Setup": the chamber, the measurement criteria and the
// recording options of a settings set.
inline const platform::DialogTemplate& BrevikClosedSystemSetup() {
    using namespace platform::dlg;
    // Template and control ids are numbered apart: 201 is both this dialog and its volume field.
    // The two result units are automatic radio buttons listed next to each other, so choosing 213
    // clears 214 and the reverse. Labels 208 and 225 are empty until code sets them. The combo
    // rectangles include the dropped list: 207 runs from 156 to 220 although the next row starts
    // at 173. The signs outside ASCII are UTF-8 bytes, so the texts must be read as UTF-8.
    static const platform::DialogTemplate t{
        201,
        "Closed System Setup",
        {0, 0, 290, 236},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("Chamber Properties", kStatic, {7, 4, 283, 58}),
            LText("Volume (ml)", kStatic, {14, 18, 86, 26}),
            EditText(201, {88, 16, 138, 28}),
            LText("Area (cm\xc2\xb2)", kStatic, {146, 18, 210, 26}),
            EditText(202, {214, 16, 276, 28}),
            LText("System Type", kStatic, {14, 38, 86, 46}),
            Combo(203, {88, 36, 276, 120}),
            GroupBox("Recording Parameters", kStatic, {7, 62, 283, 122}),
            LText("CO2 Change", kStatic, {14, 76, 86, 84}),
            EditText(204, {88, 74, 138, 86}),
            LText("Maximum Time", kStatic, {146, 76, 210, 84}),
            EditText(205, {214, 74, 276, 86}),
            LText("System Temperature", kStatic, {14, 92, 86, 100}),
            EditText(206, {88, 90, 138, 102}),
            AutoRadio("Results in g/m\xc2\xb2/h", 213, {146, 90, 276, 100}),
            AutoRadio("Results in \xc2\xb5mol/m\xc2\xb2/s (Sr) and mmol/m\xc2\xb2/s (Evap)", 214,
                      {14, 106, 276, 116}),
            GroupBox("Recording Options", kStatic, {7, 126, 283, 208}),
            LText("", 208, {14, 140, 210, 148}),
            PushButton("&Data File", 209, {214, 137, 276, 151}),
            LText("Select File Mode", kStatic, {14, 158, 86, 166}),
            Combo(207, {88, 156, 276, 220}),
            LText("", 225, {14, 176, 150, 184}),
            PushButton("Treatment", 224, {154, 173, 210, 187}),
            CheckBox("Use Treaments", 223, {214, 174, 276, 186}),
            PushButton("&New Measurement", 231, {14, 190, 100, 204}),
            DefPushButton("&OK", 210, {7, 215, 57, 229}),
            PushButton("&Cancel", 211, {65, 215, 115, 229}),
            PushButton("&Graphing Options", 212, {123, 215, 218, 229}),
            PushButton("&Help", 228, {226, 215, 283, 229}),
        },
        {}};
    return t;
}

// "Closed System Graphing Options": the axis range of each of the three traces.
inline const platform::DialogTemplate& BrevikGraphOptions() {
    using namespace platform::dlg;
    // The six edits pair up by row, the even id for the minimum and the next odd one for the
    // maximum: row r, from 0, has 216 + 2r and 217 + 2r, so Sr in row 2 has 220 and 221. Nothing
    // in the template keeps a minimum below its maximum.
    static const platform::DialogTemplate t{
        202,
        "Closed System Graphing Options",
        {0, 0, 214, 104},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Minimum", kStatic, {96, 7, 140, 15}),
            LText("Maximum", kStatic, {150, 7, 194, 15}),
            LText("Cr [Reference CO2]", kStatic, {7, 22, 90, 30}),
            EditText(216, {96, 20, 140, 32}),
            EditText(217, {150, 20, 194, 32}),
            LText("dC [Delta CO2]", kStatic, {7, 40, 90, 48}),
            EditText(218, {96, 38, 140, 50}),
            EditText(219, {150, 38, 194, 50}),
            LText("Sr [Soil Respiration]", kStatic, {7, 58, 90, 66}),
            EditText(220, {96, 56, 140, 68}),
            EditText(221, {150, 56, 194, 68}),
            DefPushButton("&OK", 210, {7, 82, 57, 96}),
            PushButton("&Cancel", 211, {82, 82, 132, 96}),
            PushButton("&?", 222, {157, 82, 207, 96}),
        },
        {}};
    return t;
}

// "Measurement Results": the completed measurement, to record or to discard.
inline const platform::DialogTemplate& BrevikMeasurementResults() {
    using namespace platform::dlg;
    // The text is read-only but can still be selected and copied. Without ES_WANTRETURN, Enter
    // goes to the default button, which here is Record Data and not a mere close.
    static const platform::DialogTemplate t{
        203,
        "Measurement Results",
        {0, 0, 260, 112},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            EditText(215, {7, 7, 253, 84}, platform::ES_MULTILINE | platform::ES_READONLY),
            DefPushButton("&Record Data", 210, {7, 91, 77, 105}),
            PushButton("&Cancel", 211, {183, 91, 253, 105}),
        },
        {}};
    return t;
}

// "Select Treatment or Edit comment": the treatment and comment of the next record.
inline const platform::DialogTemplate& BrevikSelectTreatment() {
    using namespace platform::dlg;
    // Enter adds a line to the comment because of ES_WANTRETURN. The combo box reaches to 160 in a
    // dialog 130 high: that is room for the dropped list, which may extend beyond the dialog.
    static const platform::DialogTemplate t{
        204,
        "Select Treatment or Edit comment",
        {0, 0, 230, 130},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Co&mment", kStatic, {7, 7, 80, 15}),
            EditText(226, {7, 17, 223, 67},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN |
                         platform::WS_VSCROLL),
            LText("Select &Treatment", kStatic, {7, 74, 100, 82}),
            Combo(227, {7, 84, 223, 160}),
            DefPushButton("&OK", 210, {7, 109, 57, 123}),
            PushButton("&Cancel", 211, {173, 109, 223, 123}),
        },
        {}};
    return t;
}

// "Current Closed System Information": the records taken so far.
inline const platform::DialogTemplate& BrevikClosedSystemInfo() {
    using namespace platform::dlg;
    // There is nothing to accept or discard, so one OK with id 1 is enough and no Cancel is given.
    static const platform::DialogTemplate t{
        205,
        "Current Closed System Information",
        {0, 0, 200, 90},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            EditText(229, {7, 7, 193, 62}, platform::ES_MULTILINE | platform::ES_READONLY),
            DefPushButton("&OK", 1, {7, 69, 57, 83}),
            PushButton("&Help", 228, {143, 69, 193, 83}),
        },
        {}};
    return t;
}

// "About Brevik Control".
inline const platform::DialogTemplate& AboutBrevikControl() {
    using namespace platform::dlg;
    // The version is part of the label text and has to be edited here when it changes.
    static const platform::DialogTemplate t{
        1,
        "About Brevik Control",
        {0, 0, 217, 55},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Brevik Control, Version 1.0", kStatic, {40, 10, 170, 18}),
            DefPushButton("OK", 1, {178, 7, 210, 21}),
        },
        {}};
    return t;
}

// The property page: there is nothing to edit.
inline const platform::DialogTemplate& BrevikPropertyPage() {
    using namespace platform::dlg;
    // One centred label, 72 to 178 in a width of 250, and no button, so the page offers no way to
    // close itself.
    static const platform::DialogTemplate t{
        200,
        "Brevik Property Page",
        {0, 0, 250, 62},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("No Editable Properties", kStatic, {72, 25, 178, 33}),
        },
        {}};
    return t;
}

// The control's context menu: its first popup is tracked.
inline const platform::MenuTemplate& BrevikContextMenu() {
    // Each entry is id, text, flags and children; the outer one is the holder that makes its
    // children a popup. Separators have id 0 but still count as positions: Setup is at position 4,
    // counting from 0, with id 32771, so items are best addressed by id. Cr, dC and Sr follow the
    // row order of the graphing options. The treatment editor's menu uses some of the same
    // numbers, 32770 being Open there and Quit here, so each menu's commands have to go to its own
    // handler.
    static const platform::MenuTemplate t{206,
                                          {
                                              {0,
                                               "Brevik",
                                               0,
                                               {
                                                   {32768, "&Start", 0, {}},
                                                   {32769, "&Ready", 0, {}},
                                                   {32770, "&Quit", 0, {}},
                                                   {0, "", platform::MF_SEPARATOR, {}},
                                                   {32771, "&Setup", 0, {}},
                                                   {32772, "&Treatment", 0, {}},
                                                   {0, "", platform::MF_SEPARATOR, {}},
                                                   {32773, "&Help", 0, {}},
                                                   {32774, "&Info", 0, {}},
                                                   {0, "", platform::MF_SEPARATOR, {}},
                                                   {32775, "Cr", 0, {}},
                                                   {32776, "dC", 0, {}},
                                                   {32777, "Sr", 0, {}},
                                               }},
                                          }};
    return t;
}

}  // namespace res::dialogs

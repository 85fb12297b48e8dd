#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates and the context menu of the soil chamber control;
// rectangles in dialog units.
namespace res::dialogs {

// "Closed System Graphing Options": the axis range of each of the three traces.
inline const platform::DialogTemplate& BrevikGraphOptions() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        202,
        "Closed System Graphing Options",
        {0, 0, 214, 104},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{
        203,
        "Measurement Results",
        {0, 0, 260, 112},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{
        204,
        "Select Treatment or Edit comment",
        {0, 0, 230, 130},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{
        205,
        "Current Closed System Information",
        {0, 0, 200, 90},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{
        1,
        "About Brevik Control",
        {0, 0, 217, 55},
        platform::WS_POPUP,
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
    static const platform::DialogTemplate t{
        200,
        "Brevik Property Page",
        {0, 0, 250, 62},
        platform::WS_POPUP,
        {
            LText("No Editable Properties", kStatic, {72, 25, 178, 33}),
        },
        {}};
    return t;
}

// The control's context menu: its first popup is tracked.
inline const platform::MenuTemplate& BrevikContextMenu() {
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

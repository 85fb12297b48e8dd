#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the users control: control tables with ids, kinds,
// captions and styles; rectangles in dialog units.
namespace res::dialogs {

// "Analog Outputs": ranges of the CO2 and H2O analog outputs.
inline const platform::DialogTemplate& AnalogOutputs() {
    using namespace platform::dlg;
    using platform::Rect;
    static const platform::DialogTemplate t{
        217,
        "Analog Outputs",
        {0, 0, 236, 118},
        platform::WS_POPUP,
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
    return t;
}

}  // namespace res::dialogs

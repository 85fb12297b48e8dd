/*
 * Describes four windows of the fluorescence control: choosing a calculation, explaining what each
 * one gives, setting its timing and light, and showing the results. Each has a block of id
 * constants followed by a function that returns one shared, constant template, built on the first
 * call. The control code finds its fields through the constants, whose prefix (CT, CE, CO, CR)
 * tells the dialog they belong to. The prefix matters because numbers repeat between dialogs: 316
 * is a text in CalcType and a check box in CalcExplain, so a constant with the wrong prefix still
 * compiles and reaches another control.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the fluorescence control's calculations: which one to
// perform, what each gives, their timing and light, and the results of the
// last measurements; rectangles in dialog units.
namespace res::dialogs {

// "Select Fluorescence Calculation Type".
inline constexpr uint32_t IDD_CALC_TYPE = 202;
// The same number as the dialog itself does no harm, since templates and controls are numbered
// apart. In a Win32 dialog, Escape and the close box send 2 and not this id, so the code that
// leaves the dialog has to answer to both.
inline constexpr uint32_t IDC_CT_CANCEL = 202;
inline constexpr uint32_t IDC_CT_CALC_TYPE = 203;
inline constexpr uint32_t IDC_CT_HELP = 225;
inline constexpr uint32_t IDC_CT_CALC_OPTIONS = 267;
inline constexpr uint32_t IDC_CT_KFL_OPTIONS = 268;
inline constexpr uint32_t IDC_CT_FO = 281;
inline constexpr uint32_t IDC_CT_FS = 282;
inline constexpr uint32_t IDC_CT_FVFM = 283;
inline constexpr uint32_t IDC_CT_PSII = 284;
inline constexpr uint32_t IDC_CT_PSR = 285;
inline constexpr uint32_t IDC_CT_FOPRIME = 286;
inline constexpr uint32_t IDC_CT_ADAPTATION = 294;
inline constexpr uint32_t IDC_CT_EXPLAIN = 301;
inline constexpr uint32_t IDC_CT_ADAPTATION_TYPE = 302;
inline constexpr uint32_t IDC_CT_FO_TEXT = 316;
inline constexpr uint32_t IDC_CT_FVFM_TEXT = 317;
inline constexpr uint32_t IDC_CT_FOPRIME_TEXT = 318;
inline constexpr uint32_t IDC_CT_FS_TEXT = 322;

// Cancel is the default button, so Enter on opening leaves the dialog and starts no calculation.
// The texts beside Fo, Fs and Fv/Fm and the one below Fo' start empty for the code to fill;
// phiPSII and phiPSR have no such text.
inline const platform::DialogTemplate& CalcType() {
    using namespace platform::dlg;
    // The two combos overlap the rows below them on paper because their rectangles include the
    // dropped list. IDC_CT_CALC_TYPE runs from 56 to 130, but closed it must stay above the Fo
    // button at 74.
    static const platform::DialogTemplate t{
        IDD_CALC_TYPE,
        "Select Fluorescence Calculation Type",
        {0, 0, 262, 196},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("Adaptation", kStatic, {7, 4, 255, 40}),
            Combo(IDC_CT_ADAPTATION_TYPE, {14, 18, 130, 80}),
            PushButton("Repeat Adaptation", IDC_CT_ADAPTATION, {140, 16, 248, 32}),
            GroupBox("Calculation", kStatic, {7, 44, 255, 150}),
            Combo(IDC_CT_CALC_TYPE, {14, 56, 130, 130}),
            PushButton("Fo", IDC_CT_FO, {14, 74, 74, 88}),
            LText("", IDC_CT_FO_TEXT, {80, 77, 160, 86}),
            PushButton("Fs", IDC_CT_FS, {14, 92, 74, 106}),
            LText("", IDC_CT_FS_TEXT, {80, 95, 160, 104}),
            PushButton("Fv/Fm", IDC_CT_FVFM, {14, 110, 74, 124}),
            LText("", IDC_CT_FVFM_TEXT, {80, 113, 160, 122}),
            PushButton("phiPSII", IDC_CT_PSII, {168, 74, 248, 88}),
            PushButton("Fo' Prime", IDC_CT_FOPRIME, {168, 92, 248, 106}),
            LText("", IDC_CT_FOPRIME_TEXT, {168, 108, 248, 117}),
            PushButton("phiPSR", IDC_CT_PSR, {168, 128, 248, 142}),
            PushButton("Calc. &Options", IDC_CT_CALC_OPTIONS, {7, 156, 67, 170}),
            PushButton("KFL &Options", IDC_CT_KFL_OPTIONS, {72, 156, 132, 170}),
            PushButton("&Explain possible calculations", IDC_CT_EXPLAIN, {137, 156, 255, 170}),
            PushButton("&Help", IDC_CT_HELP, {7, 176, 67, 190}),
            DefPushButton("&Cancel", IDC_CT_CANCEL, {195, 176, 255, 190}),
        },
        {}};
    return t;
}

// "KFL Calculation Explanation".
inline constexpr uint32_t IDD_CALC_EXPLAIN = 222;
// The text of a check box has its id plus 4 for Fs, phiPSII, Fo' and phiPSR: 308 goes with 312,
// and 311 with 315. Fo breaks the pattern, as 316 goes with 317 and 320 is no control here. Use
// the named constants and not the distance.
inline constexpr uint32_t IDC_CE_TYPE = 302;
inline constexpr uint32_t IDC_CE_DESCRIPTION = 303;
inline constexpr uint32_t IDC_CE_END_KIND = 304;
inline constexpr uint32_t IDC_CE_GIVES = 306;
inline constexpr uint32_t IDC_CE_FS = 308;
inline constexpr uint32_t IDC_CE_PSII = 309;
inline constexpr uint32_t IDC_CE_FOPRIME = 310;
inline constexpr uint32_t IDC_CE_PSR = 311;
inline constexpr uint32_t IDC_CE_FS_TEXT = 312;
inline constexpr uint32_t IDC_CE_PSII_TEXT = 313;
inline constexpr uint32_t IDC_CE_FOPRIME_TEXT = 314;
inline constexpr uint32_t IDC_CE_PSR_TEXT = 315;
inline constexpr uint32_t IDC_CE_FO = 316;
inline constexpr uint32_t IDC_CE_FO_TEXT = 317;

inline const platform::DialogTemplate& CalcExplain() {
    using namespace platform::dlg;
    // The check boxes stand 16 units apart, from 104 to 168. The phiPSR text is 22 units high
    // where the others have 9, which leaves it room for a second line; a longer text in the other
    // rows would be cut off. The description, the line on what the adaptation gives and the five
    // texts start empty, and the code fills them to suit the two combos.
    static const platform::DialogTemplate t{
        IDD_CALC_EXPLAIN,
        "KFL Calculation Explanation",
        {0, 0, 300, 220},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("If Adaptation Type is:", kStatic, {7, 9, 90, 17}),
            Combo(IDC_CE_TYPE, {95, 7, 200, 60}),
            LText("", IDC_CE_DESCRIPTION, {7, 24, 293, 54}),
            LText("If Adaptation ends with:", kStatic, {7, 60, 90, 68}),
            Combo(IDC_CE_END_KIND, {95, 58, 200, 100}),
            LText("", IDC_CE_GIVES, {7, 76, 293, 86}),
            GroupBox("After Adaptation", kStatic, {7, 92, 293, 192}),
            CheckBox("Fo", IDC_CE_FO, {14, 104, 80, 114}),
            LText("", IDC_CE_FO_TEXT, {85, 105, 288, 114}),
            CheckBox("Fs", IDC_CE_FS, {14, 120, 80, 130}),
            LText("", IDC_CE_FS_TEXT, {85, 121, 288, 130}),
            CheckBox("phiPSII", IDC_CE_PSII, {14, 136, 80, 146}),
            LText("", IDC_CE_PSII_TEXT, {85, 137, 288, 146}),
            CheckBox("Fo' Prime", IDC_CE_FOPRIME, {14, 152, 80, 162}),
            LText("", IDC_CE_FOPRIME_TEXT, {85, 153, 288, 162}),
            CheckBox("phiPSR", IDC_CE_PSR, {14, 168, 80, 178}),
            LText("", IDC_CE_PSR_TEXT, {85, 166, 288, 188}),
            DefPushButton("OK", 1, {125, 199, 175, 213}),
        },
        {}};
    return t;
}

// "Calculation Options".
inline constexpr uint32_t IDD_CALC_OPTIONS = 212;
// Help is 3 here but 225 in CalcType and CalcResults, so a help handler shared by the dialogs
// cannot test for one number. OK and Cancel are 241 and 242 and not the standard 1 and 2.
inline constexpr uint32_t IDC_CO_HELP = 3;
inline constexpr uint32_t IDC_CO_CALC_TYPE = 203;
inline constexpr uint32_t IDC_CO_DURATION = 220;
inline constexpr uint32_t IDC_CO_INTENSITY = 221;
inline constexpr uint32_t IDC_CO_PULSE_WIDTH = 222;
inline constexpr uint32_t IDC_CO_RECOVERY = 223;
inline constexpr uint32_t IDC_CO_TOTAL = 240;
inline constexpr uint32_t IDC_CO_OK = 241;
inline constexpr uint32_t IDC_CO_CANCEL = 242;
inline constexpr uint32_t IDC_CO_PHASE_PSII = 297;
inline constexpr uint32_t IDC_CO_PHASE_FOPRIME = 298;
// The recovery label has an id of its own, unlike the three labels above it, so the code can
// address it together with its edit field.
inline constexpr uint32_t IDC_CO_RECOVERY_LABEL = 300;

inline const platform::DialogTemplate& CalcOptions() {
    using namespace platform::dlg;
    // The intensity label holds its special characters directly, so the compiler has to read this
    // source as UTF-8 for them to come out right. The two phase radios are automatic and clear
    // each other, but the template marks neither, so the code must set the first one. IDC_CO_TOTAL
    // is 40 units high to take several lines.
    static const platform::DialogTemplate t{
        IDD_CALC_OPTIONS,
        "Calculation Options",
        {0, 0, 230, 176},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Calculation Type", kStatic, {7, 9, 80, 17}),
            Combo(IDC_CO_CALC_TYPE, {85, 7, 170, 80}),
            AutoRadio("phiPSII", IDC_CO_PHASE_PSII, {85, 24, 130, 34}, platform::WS_GROUP),
            AutoRadio("Fo'", IDC_CO_PHASE_FOPRIME, {135, 24, 170, 34}),
            LText("Duration (seconds)", kStatic, {7, 42, 110, 50}),
            EditText(IDC_CO_DURATION, {115, 40, 170, 52}),
            LText("Intensity (µmol/m²/s)", kStatic, {7, 58, 110, 66}),
            EditText(IDC_CO_INTENSITY, {115, 56, 170, 68}),
            LText("Pulse Width (seconds)", kStatic, {7, 74, 110, 82}),
            EditText(IDC_CO_PULSE_WIDTH, {115, 72, 170, 84}),
            LText("Recovery Time (seconds)", IDC_CO_RECOVERY_LABEL, {7, 90, 110, 98}),
            EditText(IDC_CO_RECOVERY, {115, 88, 170, 100}),
            LText("", IDC_CO_TOTAL, {7, 106, 223, 146}),
            DefPushButton("&OK", IDC_CO_OK, {7, 155, 57, 169}),
            PushButton("&Cancel", IDC_CO_CANCEL, {90, 155, 140, 169}),
            PushButton("&Help", IDC_CO_HELP, {173, 155, 223, 169}),
        },
        {}};
    return t;
}

// "KFL Calculation Results".
inline constexpr uint32_t IDD_CALC_RESULTS = 209;
// 204 is also the test mode's result list in the other fluorescence dialogs; the two never meet,
// because each id is looked up in its own dialog.
inline constexpr uint32_t IDC_CR_LIST = 204;
inline constexpr uint32_t IDC_CR_HELP = 225;
inline constexpr uint32_t IDC_CR_RESULTS = 275;
inline constexpr uint32_t IDC_CR_TRACK = 319;

inline const platform::DialogTemplate& CalcResults() {
    using namespace platform::dlg;
    // WS_THICKFRAME lets the user resize the window, yet the template does not say how the
    // controls follow, so these rectangles are only the starting layout and the code has to move
    // them. The list takes the left 88 units and the results area 353 by 274 to its right, with a
    // margin of 7 at the right and bottom edges (460 less 453, 288 less 281). The results area is
    // a Custom control, so its contents are drawn by code.
    static const platform::DialogTemplate t{
        IDD_CALC_RESULTS,
        "KFL Calculation Results",
        // Room for the longest results table (a phiPSII phase with every
        // error and the selected sample) above the module's settings, and
        // beside it for a graph whose labels lie apart.
        {0, 0, 460, 288},
        platform::WS_POPUP | platform::WS_SYSMENU | platform::WS_THICKFRAME,
        {
            PushButton("?", IDC_CR_HELP, {7, 7, 27, 21}),
            DefPushButton("OK", 1, {55, 7, 95, 21}),
            CheckBox("&Track New Results", IDC_CR_TRACK, {7, 26, 95, 36}),
            Control(platform::ControlKind::ListView, "", IDC_CR_LIST, {7, 40, 95, 281},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS),
            Control(platform::ControlKind::Custom, "", IDC_CR_RESULTS, {100, 7, 453, 281}),
        },
        {}};
    return t;
}

}  // namespace res::dialogs

/*
 * Builds three fixed window descriptions, each a function-local static that is filled in on the
 * first call and handed out by const reference, so callers share one read-only table. The
 * constants tie a table to the code that works with its window: the number given to a control
 * entry is the one to use when addressing that control. Named control numbers are unique within
 * one window but repeat between windows, so a number means something only together with its
 * dialog. The parameters editor carries a menu, while the other two pass an empty one.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

// Dialog templates of the fluorescence control's definition editors: the
// parameters editor with its menu, the graphing options and the recording
// options; rectangles in dialog units.
namespace res::dialogs {

// "KFL Parameters Editor".
inline constexpr uint32_t IDD_KFL_EDITOR = 214;
// Windows numbers menus and dialogs separately, so 211 can also be a dialog's number, as it is for
// "Cuvette Environment".
inline constexpr uint32_t IDR_KFL_EDITOR_MENU = 211;
inline constexpr uint32_t IDC_KE_DESCRIPTION = 226;
// The combo at 227 lists the definitions and the edit at 228 holds one name. The constants differ
// by a single letter, and mixing them up still compiles.
inline constexpr uint32_t IDC_KE_NAMES = 227;
inline constexpr uint32_t IDC_KE_NAME = 228;
// The "+" and "-" buttons have numbers of their own, apart from the menu's ID_KE_ADD and
// ID_KE_DELETE. Code that reacts to adding or deleting has to accept both, 229 and 32773 for an
// add.
inline constexpr uint32_t IDC_KE_ADD = 229;
inline constexpr uint32_t IDC_KE_DELETE = 230;
// OK and Cancel use 232 and 233 in place of the standard IDOK and IDCANCEL, so a handler that
// tests for the standard numbers does not see a click on these buttons.
inline constexpr uint32_t IDC_KE_OK = 232;
inline constexpr uint32_t IDC_KE_CANCEL = 233;
inline constexpr uint32_t IDC_KE_HELP = 234;
inline constexpr uint32_t IDC_KE_MODULATION = 237;
inline constexpr uint32_t IDC_KE_CALC_OPTIONS = 238;
inline constexpr uint32_t IDC_KE_GRAPHING = 239;
inline constexpr uint32_t IDC_KE_RECORDING = 269;
// The recording options use 284 for their adaptation list too. The two do not collide, because a
// control is looked up within its own window.
inline constexpr uint32_t IDC_KE_ADAPTATION = 284;
// Menu commands start at 32768 (0x8000), far above the control numbers, so the number alone tells
// a menu choice from a button. Keep it unsigned: in a signed 16-bit variable 32768 becomes -32768
// and no longer matches.
inline constexpr uint32_t ID_KE_NEW = 32768;
inline constexpr uint32_t ID_KE_OPEN = 32769;
inline constexpr uint32_t ID_KE_SAVE = 32770;
inline constexpr uint32_t ID_KE_SAVE_AS = 32771;
inline constexpr uint32_t ID_KE_CLOSE = 32772;
inline constexpr uint32_t ID_KE_ADD = 32773;
inline constexpr uint32_t ID_KE_DELETE = 32774;
inline constexpr uint32_t ID_KE_HELP = 32775;

// "KFL Graphing Options".
inline constexpr uint32_t IDD_KFL_GRAPH_OPTIONS = 218;
inline constexpr uint32_t IDC_KG_SPAN = 219;
inline constexpr uint32_t IDC_KG_OK = 253;
inline constexpr uint32_t IDC_KG_CANCEL = 254;
inline constexpr uint32_t IDC_KG_AVERAGE = 255;
// In each range the maximum has the lower number. The minimum is the next number for Fl (256, 257)
// and Pn (258, 259) but not for the data range (260, 263), where the radio buttons sit between, so
// don't compute one from the other.
inline constexpr uint32_t IDC_KG_FL_MAX = 256;
inline constexpr uint32_t IDC_KG_FL_MIN = 257;
inline constexpr uint32_t IDC_KG_PN_MAX = 258;
inline constexpr uint32_t IDC_KG_PN_MIN = 259;
inline constexpr uint32_t IDC_KG_DATA_MAX = 260;
inline constexpr uint32_t IDC_KG_PHIPSII = 261;
inline constexpr uint32_t IDC_KG_ETR = 262;
inline constexpr uint32_t IDC_KG_DATA_MIN = 263;
// The frame around the data range has its own number, unlike the other frames of this window, so
// its "phiPSII" caption can be addressed when the plot type is ETR.
inline constexpr uint32_t IDC_KG_DATA_BOX = 264;
inline constexpr uint32_t IDC_KG_HELP = 265;

// "KFL Recording Options".
inline constexpr uint32_t IDD_KFL_RECORDING_OPTIONS = 220;
// 214 is also IDD_KFL_EDITOR. One is a control and the other a dialog resource, so the equal
// values never meet in a lookup.
inline constexpr uint32_t IDC_KR_PERIOD = 214;
inline constexpr uint32_t IDC_KR_RECOVERY = 215;
// Each calculation step pairs a list with a Setup button: 227 with 277, 228 with 278, 229 with 282
// and 279 with 281. Adding 50 to the list's number works for the first two only; 229 + 50 gives
// 279, which is another list.
inline constexpr uint32_t IDC_KR_AFTER = 227;
inline constexpr uint32_t IDC_KR_ON_RECORD = 228;
inline constexpr uint32_t IDC_KR_LEVEL_END = 229;
inline constexpr uint32_t IDC_KR_HELP = 270;
inline constexpr uint32_t IDC_KR_EACH_LEVEL = 272;
// The closing step and the end-of-level step each have a check box besides their list and Setup
// button: 273 goes with 279 and 281, 274 goes with 229 and 282.
inline constexpr uint32_t IDC_KR_COMPLETE = 273;
inline constexpr uint32_t IDC_KR_LEVEL_END_ON = 274;
inline constexpr uint32_t IDC_KR_AFTER_SETUP = 277;
inline constexpr uint32_t IDC_KR_ON_RECORD_SETUP = 278;
inline constexpr uint32_t IDC_KR_COMPLETE_LIST = 279;
inline constexpr uint32_t IDC_KR_COMPLETE_SETUP = 281;
inline constexpr uint32_t IDC_KR_LEVEL_END_SETUP = 282;
inline constexpr uint32_t IDC_KR_ADAPTATION = 284;
// The labels for the step after adaptation and for the dark period have numbers, so they can be
// changed along with their fields; labels entered as kStatic share one number and cannot be told
// apart by it.
inline constexpr uint32_t IDC_KR_AFTER_LABEL = 287;
inline constexpr uint32_t IDC_KR_PERIOD_LABEL = 288;
inline constexpr uint32_t IDC_KR_OK = 291;
inline constexpr uint32_t IDC_KR_CANCEL = 292;
inline constexpr uint32_t IDC_KR_NO_RECOVERY = 293;
inline constexpr uint32_t IDC_KR_SAVE_TRACE = 295;
inline constexpr uint32_t IDC_KR_PRE_POST = 296;
inline constexpr uint32_t IDC_KR_PROMPT = 299;

// The parameters editor: the definitions of a KFL file, the name,
// description and default adaptation of one, and its further options.
inline const platform::DialogTemplate& KflParametersEditor() {
    using namespace platform::dlg;
    using platform::MenuItemTemplate;
    // Rectangles are left, top, right, bottom, not width and height: {210, 13, 228, 26} is a
    // button 18 wide and 13 high. A combo's bottom edge includes its dropped list, which is why
    // the names combo reaches 100 although the name edit starts at 30. In the menu, a top-level
    // entry has id 0 and a list of children, while a command has an id and an empty list.
    static const platform::DialogTemplate t{
        IDD_KFL_EDITOR,
        "KFL Parameters Editor",
        {0, 0, 262, 196},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("", kStatic, {7, 4, 255, 92}),
            LText("Name", kStatic, {14, 15, 60, 25}),
            Combo(IDC_KE_NAMES, {62, 13, 206, 100}),
            PushButton("-", IDC_KE_DELETE, {210, 13, 228, 26}),
            PushButton("+", IDC_KE_ADD, {232, 13, 250, 26}),
            EditText(IDC_KE_NAME, {62, 30, 206, 42}),
            LText("Description", kStatic, {14, 46, 60, 56}),
            EditText(IDC_KE_DESCRIPTION, {62, 46, 250, 86},
                     platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::ES_WANTRETURN),
            GroupBox("KFL Recording", kStatic, {7, 96, 255, 152}),
            LText("Default Adaptation", kStatic, {14, 109, 90, 119}),
            Combo(IDC_KE_ADAPTATION, {92, 107, 206, 170}),
            PushButton("&Recording Options", IDC_KE_RECORDING, {14, 128, 128, 142}),
            PushButton("Calculation O&ptions", IDC_KE_CALC_OPTIONS, {134, 128, 248, 142}),
            GroupBox("", kStatic, {7, 154, 255, 170}),
            PushButton("&Modulation Beam", IDC_KE_MODULATION, {14, 157, 128, 168}),
            PushButton("&Graphing Options", IDC_KE_GRAPHING, {134, 157, 248, 168}),
            DefPushButton("&OK", IDC_KE_OK, {7, 176, 67, 190}),
            PushButton("&Cancel", IDC_KE_CANCEL, {101, 176, 161, 190}),
            PushButton("&Help", IDC_KE_HELP, {195, 176, 255, 190}),
        },
        platform::MenuTemplate{
            IDR_KFL_EDITOR_MENU,
            {
                MenuItemTemplate{0,
                                 "&File",
                                 0,
                                 {{ID_KE_NEW, "&New", 0, {}},
                                  {ID_KE_OPEN, "&Open", 0, {}},
                                  {ID_KE_SAVE, "&Save", 0, {}},
                                  {ID_KE_SAVE_AS, "Save &As", 0, {}},
                                  {ID_KE_CLOSE, "&Close", 0, {}}}},
                MenuItemTemplate{
                    0, "&Edit", 0, {{ID_KE_ADD, "&Add", 0, {}}, {ID_KE_DELETE, "&Delete", 0, {}}}},
                MenuItemTemplate{0, "&Help", 0, {{ID_KE_HELP, "&Help", 0, {}}}},
            }}};
    // The table lives until the program ends, so callers may keep the reference. It is const, so a
    // text that varies has to be set on the opened window.
    return t;
}

// The graphing options: the live time plot's span and fluorescence range,
// and the data plot's Pn and phiPSII or ETR ranges.
inline const platform::DialogTemplate& KflGraphingOptions() {
    using namespace platform::dlg;
    // WS_GROUP on the first radio button starts the group and WS_GROUP on the Pn frame ends it, so
    // picking one plot type clears the other and nothing further down. Keep the two radio buttons
    // adjacent and in this order. The bytes C2 B5 and C2 B2 are UTF-8 for the micro sign and the
    // superscript two; a hex escape runs on through hex digits, and here the following "m" and "/"
    // stop it.
    static const platform::DialogTemplate t{
        IDD_KFL_GRAPH_OPTIONS,
        "KFL Graphing Options",
        {0, 0, 250, 176},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            GroupBox("Time Plot", kStatic, {7, 4, 243, 52}),
            LText("Span", kStatic, {14, 16, 44, 26}),
            Combo(IDC_KG_SPAN, {46, 14, 110, 70}),
            CheckBox("Average Fluorescence", IDC_KG_AVERAGE, {120, 16, 236, 26}),
            LText("Fl Min", kStatic, {14, 34, 44, 44}),
            EditText(IDC_KG_FL_MIN, {46, 32, 96, 44}),
            LText("Fl Max", kStatic, {120, 34, 150, 44}),
            EditText(IDC_KG_FL_MAX, {152, 32, 202, 44}),
            GroupBox("Data Plot", kStatic, {7, 56, 243, 150}),
            AutoRadio("Pn v phiPSII", IDC_KG_PHIPSII, {14, 68, 100, 78}, platform::WS_GROUP),
            AutoRadio("Pn v ETR", IDC_KG_ETR, {120, 68, 200, 78}),
            GroupBox("Pn [ Assimilation  (\xC2\xB5mol/m\xC2\xB2/s) ]", kStatic, {14, 82, 236, 110},
                     platform::WS_GROUP),
            LText("Min", kStatic, {20, 94, 40, 104}),
            EditText(IDC_KG_PN_MIN, {42, 92, 92, 104}),
            LText("Max", kStatic, {120, 94, 140, 104}),
            EditText(IDC_KG_PN_MAX, {142, 92, 192, 104}),
            GroupBox("phiPSII", IDC_KG_DATA_BOX, {14, 114, 236, 142}),
            LText("Min", kStatic, {20, 126, 40, 136}),
            EditText(IDC_KG_DATA_MIN, {42, 124, 92, 136}),
            LText("Max", kStatic, {120, 126, 140, 136}),
            EditText(IDC_KG_DATA_MAX, {142, 124, 192, 136}),
            DefPushButton("&OK", IDC_KG_OK, {7, 156, 67, 170}),
            PushButton("&Cancel", IDC_KG_CANCEL, {95, 156, 155, 170}),
            PushButton("&Help", IDC_KG_HELP, {183, 156, 243, 170}),
        },
        {}};
    return t;
}

// The recording options: the adaptation before a recording, the
// calculations at its steps, the recovery period and the trace data kept.
inline const platform::DialogTemplate& KflRecordingOptions() {
    using namespace platform::dlg;
    // Order in the table matters: the mnemonic of a label, such as the P of "Dark &Period", moves
    // the focus to the next control that can take it, so the edit must directly follow its label.
    // The four buttons captioned "Setup" differ only by number and by the row they share with
    // their list.
    static const platform::DialogTemplate t{
        IDD_KFL_RECORDING_OPTIONS,
        "KFL Recording Options",
        {0, 0, 320, 236},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Adaptation Type", kStatic, {7, 9, 70, 19}),
            Combo(IDC_KR_ADAPTATION, {72, 7, 180, 70}),
            LText("Dark &Period (minutes)", IDC_KR_PERIOD_LABEL, {7, 25, 100, 35}),
            EditText(IDC_KR_PERIOD, {102, 23, 140, 35}),
            CheckBox("Prompt when 'expired'", IDC_KR_PROMPT, {150, 25, 290, 35}),
            LText("After Dark Adaptation, perform", IDC_KR_AFTER_LABEL, {7, 42, 172, 52}),
            Combo(IDC_KR_AFTER, {174, 40, 262, 100}),
            PushButton("Setup", IDC_KR_AFTER_SETUP, {268, 40, 308, 52}),
            LText("Recovery Period (seconds)", kStatic, {7, 59, 100, 69}),
            EditText(IDC_KR_RECOVERY, {102, 57, 140, 69}),
            CheckBox("&No Recovery period", IDC_KR_NO_RECOVERY, {150, 59, 290, 69}),
            CheckBox("If &Batch Response, Dark Adapt for each level", IDC_KR_EACH_LEVEL,
                     {7, 76, 310, 86}),
            LText("When a PELNO Record is taken, perform ", kStatic, {7, 95, 172, 105}),
            Combo(IDC_KR_ON_RECORD, {174, 93, 262, 150}),
            PushButton("Setup", IDC_KR_ON_RECORD_SETUP, {268, 93, 308, 105}),
            CheckBox("If &Response Curve, at end of level, perform ", IDC_KR_LEVEL_END_ON,
                     {7, 112, 172, 122}),
            Combo(IDC_KR_LEVEL_END, {174, 110, 262, 170}),
            PushButton("Setup", IDC_KR_LEVEL_END_SETUP, {268, 110, 308, 122}),
            CheckBox("Complete KFL Recording with ", IDC_KR_COMPLETE, {7, 129, 172, 139}),
            Combo(IDC_KR_COMPLETE_LIST, {174, 127, 262, 190}),
            PushButton("Setup", IDC_KR_COMPLETE_SETUP, {268, 127, 308, 139}),
            GroupBox("Trace Data", kStatic, {7, 146, 313, 190}),
            CheckBox("Save Trace Data", IDC_KR_SAVE_TRACE, {14, 158, 150, 168}),
            CheckBox("Include 'Pre' and 'Post' Data", IDC_KR_PRE_POST, {14, 172, 200, 182}),
            DefPushButton("&OK", IDC_KR_OK, {7, 214, 67, 228}),
            PushButton("&Cancel", IDC_KR_CANCEL, {130, 214, 190, 228}),
            PushButton("&Help", IDC_KR_HELP, {253, 214, 313, 228}),
        },
        {}};
    return t;
}

}  // namespace res::dialogs

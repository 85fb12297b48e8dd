/*
 * Describes the windows of the diagnostics control as constant data: the tabbed main dialog, its
 * six pages, and the dialogs for stored zeros, logging and the extended tests. Each function
 * builds its template in a local static on the first call and returns a reference to that one
 * object from then on, so a caller can keep the reference and does not own it. Rectangles hold
 * left, top, right and bottom edges, not a width and height. The order of the controls counts,
 * since it sets the tab order and where a radio group begins and ends. Control ids hold only
 * within their own dialog: 240 is a probe type on page 2, a flow setting on page 3 and a lamp on
 * page 4.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the diagnostics control; rectangles in dialog units.
// The pages (202, 203, 205 to 208) are child dialogs that the diagnostics
// dialog's tab control places and shows one at a time.
namespace res::dialogs {

namespace diag {

// A plain radio button: the page checks it itself once the edit it leaves
// has passed its check.
inline platform::ControlTemplate Radio(std::string text, uint32_t id, platform::Rect r,
                                       uint32_t extra = 0) {
    // BS_RADIOBUTTON, unlike the automatic kind, changes no mark on a click; it only notifies its
    // parent. The page must therefore mark the new button and clear the old one, and a click that
    // is refused leaves the old choice standing. WS_TABSTOP is set on every such button, so Tab
    // stops at each of them and not just at the marked one.
    return {id, platform::ControlKind::Button, std::move(text),
            platform::WS_VISIBLE | platform::WS_TABSTOP | platform::BS_RADIOBUTTON | extra, r};
}

// A value shown by the page in the colour of its state.
inline platform::ControlTemplate Value(uint32_t id, platform::Rect r) {
    // The field starts empty and shows nothing until the page writes a reading into it. The
    // template has no place for a colour, so the state colour has to come from the page when the
    // text is drawn.
    return platform::dlg::LText("", id, r);
}

// WS_VISIBLE is left out on purpose of the scheme: a page is created hidden and appears only when
// the tab code shows it. Adding the flag here would make all six pages visible on creation, one
// over the other. The pages also have empty titles, so the tab labels must be supplied by the
// code.
inline constexpr uint32_t kPageStyle = platform::WS_CHILD;

}  // namespace diag

// "Diagnostics": the six pages on a tab control, the valves and probe summary.
inline const platform::DialogTemplate& DiagnosticsDialog() {
    using namespace platform::dlg;
    // The tab control spans 356 by 168 units (4 to 360, 4 to 172). The largest page is 340 by 141,
    // which leaves 16 units across and 27 down for the frame and the row of tabs; a page made
    // larger has to fit in that remainder. Field 292 and the two buttons belong to this dialog and
    // not to a page, so they stay in view whichever tab is chosen. Id 1 is the Win32 IDOK, so
    // Enter presses Exit by default.
    static const platform::DialogTemplate t{
        201,
        "Diagnostics",
        {0, 0, 364, 197},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::Tab, "", 201, {4, 4, 360, 172}),
            DefPushButton("E&xit Diagnostics", 1, {290, 177, 360, 193}),
            PushButton("&Help", 277, {230, 177, 280, 193}),
            LText("", 292, {4, 175, 200, 195}, platform::WS_BORDER),
        },
        {}};
    return t;
}

// Page 1, "Analyser A/D Reads".
inline const platform::DialogTemplate& DiagnosticsPageOne() {
    using namespace platform::dlg;
    using diag::Value;
    // The degree sign is written as its two UTF-8 bytes, and the literal is split after them
    // because a hex escape takes in every hex digit that follows: "\xb0C" would be read as one
    // escape that swallows the C. The valve radios 210 to 212 form one group, opened by WS_GROUP
    // on the first and closed by WS_GROUP on Apply, so the arrow keys stay among the three. Labels
    // with kStatic share one id and cannot be looked up singly; text that the code changes needs
    // an id of its own.
    static const platform::DialogTemplate t{
        202,
        "",
        {0, 0, 340, 141},
        diag::kPageStyle,
        {
            LText("Waiting...", 202, {4, 2, 200, 12}),
            LText("Analyser Temperature [\xc2\xb0"
                  "C]",
                  kStatic, {4, 18, 100, 26}),
            Value(203, {104, 18, 140, 26}),
            LText("Atmospheric Pressure [mB]", kStatic, {4, 30, 100, 38}),
            Value(204, {104, 30, 140, 38}),
            LText("Pressure Difference [mB]", kStatic, {4, 42, 100, 50}),
            Value(205, {104, 42, 140, 50}),
            PushButton("&Stored Zeros", 214, {4, 60, 90, 74}),
            PushButton("&Reset Stored Zeros", 283, {4, 78, 90, 92}),
            LText("Reference", kStatic, {170, 16, 210, 24}),
            LText("Analysis", kStatic, {215, 16, 255, 24}),
            LText("CO2", kStatic, {145, 28, 165, 36}),
            Value(206, {170, 28, 210, 36}),
            Value(207, {215, 28, 255, 36}),
            LText("H2O", kStatic, {145, 40, 165, 48}),
            Value(208, {170, 40, 210, 48}),
            Value(209, {215, 40, 255, 48}),
            GroupBox("Pelno Valves", 279, {145, 54, 258, 118}),
            AutoRadio("Set to &Measure", 210, {150, 64, 250, 74},
                      platform::WS_GROUP | platform::WS_TABSTOP),
            AutoRadio("Set to &Diff/Bal", 211, {150, 76, 250, 86}),
            AutoRadio("Set to &Zero", 212, {150, 88, 250, 98}),
            PushButton("&Apply", 213, {150, 100, 252, 114}, platform::WS_GROUP),
            GroupBox("Flows (mls/min)", kStatic, {264, 14, 336, 56}),
            LText("Analysis", kStatic, {268, 26, 304, 34}),
            Value(215, {306, 26, 334, 34}),
            LText("Reference", kStatic, {268, 40, 304, 48}),
            Value(216, {306, 40, 334, 48}),
            PushButton("&Log An/Ref", 288, {264, 62, 336, 76}),
            PushButton("&?", 277, {316, 122, 336, 136}),
        },
        {}};
    return t;
}

// Page 2, "Temperature & HQV State".
inline const platform::DialogTemplate& DiagnosticsPageTwo() {
    using namespace platform::dlg;
    using diag::Value;
    // The probe radios run from 240 to 245 in the order shown, so id minus 240 gives the position:
    // Open System is 243, position 3. Inserting a type in the middle would shift that relation.
    // The value ids do not follow the rows, as 219 is the radiation sensor below the box, while
    // 220 and 221 are the last two temperatures inside it. The labels 284 and 285 have their own
    // ids, unlike their neighbours, so the code can address them one by one.
    static const platform::DialogTemplate t{
        203,
        "",
        {0, 0, 340, 141},
        diag::kPageStyle,
        {
            LText("Waiting...", 216, {4, 2, 200, 12}),
            GroupBox("Temperatures [\xc2\xb0"
                     "C]",
                     kStatic, {4, 16, 160, 80}),
            LText("Ambient", kStatic, {10, 28, 80, 36}),
            Value(217, {84, 28, 120, 36}),
            LText("Blender", kStatic, {10, 40, 80, 48}),
            Value(218, {84, 40, 120, 48}),
            LText("Cuvette Air", kStatic, {10, 52, 80, 60}),
            Value(220, {84, 52, 120, 60}),
            LText("Leaf / Sensor Base", 285, {10, 64, 80, 72}),
            Value(221, {84, 64, 120, 72}),
            LText("Radiation Sensor", 284, {4, 86, 80, 94}),
            Value(219, {84, 86, 120, 94}),
            LText("Cuvette State", kStatic, {4, 100, 60, 108}),
            LText("", 222, {64, 100, 160, 108}),
            GroupBox("Probe Type", 280, {170, 16, 336, 118}),
            AutoRadio("Anal&yser Only", 240, {176, 26, 330, 36},
                      platform::WS_GROUP | platform::WS_TABSTOP),
            AutoRadio("Sensor or Closed System", 241, {176, 38, 330, 48}),
            AutoRadio("&Oxygen Probe", 242, {176, 50, 330, 60}),
            AutoRadio("Open &System", 243, {176, 62, 330, 72}),
            AutoRadio("&Manual Cuvette", 244, {176, 74, 330, 84}),
            AutoRadio("&Auto Cuvette", 245, {176, 86, 330, 96}),
            PushButton("&Apply", 281, {176, 100, 330, 114}, platform::WS_GROUP),
            PushButton("&?", 277, {316, 122, 336, 136}),
        },
        {}};
    return t;
}

// Page 3, "Flows".
inline const platform::DialogTemplate& DiagnosticsPageThree() {
    using namespace platform::dlg;
    using diag::Radio;
    using diag::Value;
    // The five radios stand in three boxes but are one choice with one Apply button. Their ids
    // fill 240 to 244 without a gap, though they appear in the order 240, 243, 244, 242, 241, so a
    // range of ids covers them while a position on the page does not give the id. Edit and value
    // ids have no fixed distance either: 222 goes with 221 and 233 with 232, but 230 goes with
    // 234. Analysis is 219 and Reference 220 here, the reverse of their order on the page.
    static const platform::DialogTemplate t{
        205,
        "",
        {0, 0, 340, 141},
        diag::kPageStyle,
        {
            LText("Waiting...", 218, {4, 2, 200, 12}),
            GroupBox("Analyser Flows", kStatic, {4, 14, 166, 70}),
            LText("Reference", kStatic, {10, 24, 80, 32}),
            Value(220, {84, 24, 120, 32}),
            LText("Analysis", kStatic, {10, 36, 80, 44}),
            Value(219, {84, 36, 120, 44}),
            Radio("Control Setting", 240, {10, 50, 80, 60}),
            EditText(222, {84, 49, 120, 61}),
            Value(221, {124, 50, 160, 58}),
            GroupBox("Control [D/A]", kStatic, {4, 74, 166, 118}),
            Radio("CO2", 243, {10, 86, 80, 96}),
            EditText(233, {84, 85, 120, 97}),
            Value(232, {124, 86, 160, 94}),
            Radio("H2O", 244, {10, 100, 80, 110}),
            EditText(236, {84, 99, 120, 111}),
            Value(235, {124, 100, 160, 108}),
            GroupBox("Cuvette Air Supply", kStatic, {172, 14, 336, 118}),
            LText("Forwarding Flow [A/D]", kStatic, {178, 24, 260, 32}),
            Value(238, {264, 24, 300, 32}),
            LText("Cuvette Flow [A/D]", kStatic, {178, 36, 260, 44}),
            Value(237, {264, 36, 300, 44}),
            Radio("Flow (mls/min)", 242, {178, 50, 250, 60}),
            EditText(229, {254, 49, 290, 61}),
            LText("Flow Requested", kStatic, {178, 64, 260, 72}),
            Value(239, {264, 64, 300, 72}),
            LText("Flow Measured", kStatic, {178, 76, 260, 84}),
            Value(228, {264, 76, 300, 84}),
            Radio("Control Setting", 241, {178, 90, 250, 100}),
            EditText(230, {254, 89, 290, 101}),
            Value(234, {294, 90, 330, 98}),
            PushButton("&Apply", 231, {172, 122, 300, 136}),
            PushButton("&?", 277, {316, 122, 336, 136}),
        },
        {}};
    return t;
}

// Page 4, "Auto Cuvette".
inline const platform::DialogTemplate& DiagnosticsPageFour() {
    using namespace platform::dlg;
    using diag::Radio;
    using diag::Value;
    // The radios are 240, 241 and 242 for the two lamps and the temperature control, but 254 and
    // 255 for heat and cool, so no single id range covers just these five. The lamp rows also
    // number their fields in opposite ways: lamp 1 has edit 247 and value 248, lamp 2 has edit 250
    // and value 249. Look each field up by its own id and do not count on from the row above.
    // Texts 256 and 286 start empty and take up no visible space until they are filled.
    static const platform::DialogTemplate t{
        206,
        "",
        {0, 0, 340, 140},
        diag::kPageStyle,
        {
            LText("Waiting...", 245, {4, 2, 200, 12}),
            GroupBox("Light Control", kStatic, {4, 14, 166, 84}),
            LText("Uncorrected PAR", 287, {10, 24, 80, 32}),
            Value(246, {84, 24, 120, 32}),
            Radio("Lamp 1", 240, {10, 40, 80, 50}),
            EditText(247, {84, 39, 120, 51}),
            Value(248, {124, 40, 160, 48}),
            Radio("Lamp 2", 241, {10, 56, 80, 66}),
            EditText(250, {84, 55, 120, 67}),
            Value(249, {124, 56, 160, 64}),
            GroupBox("Temperature Control", kStatic, {172, 14, 336, 118}),
            LText("Cuvette Temperature [\xc2\xb0"
                  "C]",
                  kStatic, {178, 24, 270, 32}),
            Value(253, {274, 24, 310, 32}),
            Radio("Set to Heat", 254, {178, 38, 250, 48}),
            Radio("Set to Cool", 255, {178, 50, 250, 60}),
            LText("", 256, {254, 44, 330, 52}),
            LText("", 286, {178, 64, 330, 72}),
            Radio("Cuvette Temperaure Control [D/A]", 242, {178, 76, 330, 86}),
            EditText(252, {178, 90, 214, 102}),
            Value(251, {218, 91, 254, 99}),
            PushButton("&Apply", 257, {172, 122, 300, 136}),
            PushButton("&?", 277, {316, 122, 336, 136}),
        },
        {}};
    return t;
}

// Page 5, "Batteries & Voltages".
inline const platform::DialogTemplate& DiagnosticsPageFive() {
    using namespace platform::dlg;
    using diag::Value;
    // The four voltages have ids 260 to 263 from top to bottom. The power source, 265, is a plain
    // text and not a Value, and it is 126 units wide against 36 for a voltage, since it holds
    // words and not a number. The doubled backslash in its label shows as a single one.
    static const platform::DialogTemplate t{
        207,
        "",
        {0, 0, 340, 140},
        diag::kPageStyle,
        {
            LText("Waiting...", 259, {4, 2, 200, 12}),
            LText("Board Voltage", kStatic, {10, 20, 110, 28}),
            Value(260, {114, 20, 150, 28}),
            LText("Cuvette Voltage", kStatic, {10, 34, 110, 42}),
            Value(261, {114, 34, 150, 42}),
            LText("Left Battery Voltage", kStatic, {10, 48, 110, 56}),
            Value(262, {114, 48, 150, 56}),
            LText("Right Battery Voltage", kStatic, {10, 62, 110, 70}),
            Value(263, {114, 62, 150, 70}),
            LText("Current Battery\\Power Source", kStatic, {10, 76, 110, 84}),
            LText("", 265, {114, 76, 240, 84}),
            PushButton("&?", 277, {316, 122, 336, 136}),
        },
        {}};
    return t;
}

// Page 6, "Report": the quick report and the start of the extended one.
inline const platform::DialogTemplate& DiagnosticsReportPage() {
    using namespace platform::dlg;
    // The report field is read-only, so the user can select and copy its text but not type in it;
    // the page's code has to fill it. A multi-line edit breaks lines at "\r\n", so a report
    // written with "\n" alone would run together. The id 297 that starts the extended report here
    // is also the start button of ExtendedDiagnostics, so a handler must know which dialog sent
    // it.
    static const platform::DialogTemplate t{
        208,
        "",
        {0, 0, 340, 140},
        diag::kPageStyle,
        {
            EditText(272, {4, 4, 336, 96},
                     platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL),
            LText("Status", 269, {4, 100, 170, 108}),
            LText("", 275, {4, 110, 300, 118}),
            PushButton("'&Quick' Report", 296, {4, 122, 74, 136}),
            PushButton("'&Extended' Report", 297, {80, 122, 160, 136}),
            PushButton("&Save", 276, {166, 122, 216, 136}),
            PushButton("&?", 277, {316, 122, 336, 136}),
        },
        {}};
    return t;
}

// "Stored Zero Values": the analyser's seven stored zero sets.
inline const platform::DialogTemplate& StoredZeroValues() {
    using namespace platform::dlg;
    // The template gives the list its report view but no columns or rows. The dialog's code must
    // add the columns first, because a report view without any shows no items.
    static const platform::DialogTemplate t{
        204,
        "Stored Zero Values",
        {0, 0, 243, 138},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::ListView, "", 215, {4, 4, 239, 114},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT),
            DefPushButton("OK", 1, {189, 118, 239, 132}),
            PushButton("&?", 277, {4, 118, 24, 132}),
        },
        {}};
    return t;
}

// "Logging AN/Ref Reads": the analyser's and reference reads, one kept row a
// minute or two, with the valve position to choose.
inline const platform::DialogTemplate& LoggingAnRefReads() {
    using namespace platform::dlg;
    // A combo's rectangle includes its dropped list, which is why both reach down to 220 in a
    // dialog 194 units high and pass behind the OK button; shortening them would cut the list and
    // not the closed box. Combo 295 sorts its entries, so the index of a choice need not be the
    // order in which it was added, and the code must identify it by its text or item data.
    // LVS_SHOWSELALWAYS keeps the chosen row marked while the focus is in a combo.
    static const platform::DialogTemplate t{
        209,
        "Logging AN/Ref Reads",
        {0, 0, 349, 194},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::ListView, "", 289, {4, 4, 345, 150},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT |
                        platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS),
            LText("", 293, {4, 156, 100, 166}),
            Combo(295, {104, 154, 200, 220}, platform::CBS_DROPDOWNLIST | platform::CBS_SORT),
            Combo(291, {206, 154, 300, 220}),
            DefPushButton("OK", 1, {295, 174, 345, 188}),
            PushButton("&?", 277, {4, 174, 24, 188}),
        },
        {}};
    return t;
}

// "About Diagnostics Control".
inline const platform::DialogTemplate& AboutDiagnosticsControl() {
    using namespace platform::dlg;
    // The single button has id 1, the Win32 IDOK, so Enter closes the box as a click does. The
    // version is part of the literal text and has to be edited here when it changes.
    static const platform::DialogTemplate t{
        1,
        "About Diagnostics Control",
        {0, 0, 217, 55},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Diagnostics Control, Version 1.0", kStatic, {40, 10, 170, 18}),
            DefPushButton("OK", 1, {178, 7, 210, 21}),
        },
        {}};
    return t;
}

// "PELNO-2 Extended Diagnostics": the tree of tests, the chart window, the
// list and the button row. The dialog lays its controls out itself.
inline const platform::DialogTemplate& ExtendedDiagnostics() {
    using namespace platform::dlg;
    // Since the dialog moves its controls itself, each one has its own id, even the untitled group
    // box 299; kStatic would leave the layout code unable to find it. The rectangles are starting
    // positions: tree on the left up to 125, then chart, list and button row from 128 to 498. The
    // chart is a Custom control, so its drawing has to come from the code. Cancel is 298 and not
    // the usual 2, so its handler must listen for that id.
    static const platform::DialogTemplate t{
        210,
        "PELNO-2 Extended Diagnostics",
        {0, 0, 501, 269},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::TreeView, "", 307, {3, 3, 125, 266},
                    platform::WS_TABSTOP | platform::WS_BORDER),
            Control(platform::ControlKind::Custom, "", 316, {128, 3, 498, 160}),
            Control(platform::ControlKind::ListView, "", 306, {128, 163, 498, 240},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT),
            GroupBox("", 299, {128, 243, 498, 266}),
            DefPushButton("Start Extended Diagnostics", 297, {150, 249, 260, 263}),
            PushButton("&Cancel", 298, {300, 249, 360, 263}),
            PushButton("&?", 300, {400, 249, 420, 263}),
        },
        {}};
    return t;
}

// "Extended Diagnostics Export": which screens go to tab-separated files.
inline const platform::DialogTemplate& ExtendedDiagnosticsExport() {
    using namespace platform::dlg;
    // OK and Cancel have the standard ids 1 and 2, so in a Win32 dialog Enter and Escape arrive as
    // the same commands as the two buttons. Field 320 is an empty line of text above the list for
    // the code to fill.
    static const platform::DialogTemplate t{
        222,
        "Extended Diagnostics Export",
        {0, 0, 390, 223},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("", 320, {7, 7, 383, 17}),
            Control(platform::ControlKind::ListView, "", 319, {7, 20, 383, 196},
                    platform::WS_TABSTOP | platform::WS_BORDER | platform::LVS_REPORT),
            DefPushButton("OK", 1, {272, 202, 322, 216}),
            PushButton("Cancel", 2, {333, 202, 383, 216}),
        },
        {}};
    return t;
}

// "Diagnostics 'Information'": the tests of an extended diagnostics run, the
// extended zero and a comment. The controls stand in their tab order.
inline const platform::DialogTemplate& DiagnosticsInformation() {
    using namespace platform::dlg;
    // Without WS_SYSMENU there is no close box, so the visible ways out are OK (304) and Cancel
    // (305). BS_MULTILINE lets the long check box texts wrap and obey their "\r\n"; the leading
    // spaces only indent the first line. ES_WANTRETURN makes Enter start a new line in the comment
    // where it would otherwise press the default OK. Combo 317 reaches down to 150 for its dropped
    // list, but closed it fits in the gap between the analyser text, ending at 82, and the cuvette
    // text, starting at 99.
    static const platform::DialogTemplate t{
        213,
        "Diagnostics 'Information'",
        {0, 0, 356, 231},
        platform::WS_POPUP,
        {
            DefPushButton("&OK", 304, {7, 213, 57, 227}),
            PushButton("&Cancel", 305, {63, 213, 113, 227}),
            LText("Please select the 'extent' of the Report to be generated.\r\n\r\nPlease note : "
                  "These tests may take longer than 45 minutes. However, there are some things "
                  "that you will be required to do for the tests to proceed.",
                  kStatic, {7, 4, 349, 39}, platform::WS_BORDER),
            CheckBox("         &Analyser Diagnostics.\r\nPlease ensure that all chemicals are "
                     "fresh, and that there are no rolled 'o' rings on the Absorber "
                     "Columns.\r\nAlso please ensure that there is nothing connected to the "
                     "PELNO gas entries.",
                     308, {7, 41, 349, 82}, platform::BS_MULTILINE),
            CheckBox("         Cu&vette Diagnostics\r\nPlease ensure that the cuvette electrical "
                     "connection is made (and any external power supply connected), but at this "
                     "stage remove ALL gas connections from PELNO.\r\n         Please also "
                     "confirm the following:",
                     309, {7, 99, 349, 140}, platform::BS_MULTILINE),
            CheckBox("Perform &Light Unit Tests", 310, {30, 141, 220, 151}),
            CheckBox("Perform &Temperature Control Tests", 311, {30, 152, 220, 162}),
            GroupBox("Optional Comment", kStatic, {7, 164, 349, 209}),
            EditText(312, {13, 174, 343, 205},
                     platform::ES_MULTILINE | platform::ES_WANTRETURN | platform::ES_AUTOVSCROLL |
                         platform::WS_BORDER | platform::WS_TABSTOP),
            PushButton("&Equipment that should be ready", 313, {200, 213, 320, 227}),
            // A list to choose from: a typed text would leave no choice.
            Combo(317, {30, 84, 160, 150}),
            PushButton("&?", 321, {329, 213, 349, 227}),
        },
        {}};
    return t;
}

// "Equipment Required for 'Extended Diagnostics'": what to prepare for each
// set of tests.
inline const platform::DialogTemplate& EquipmentRequired() {
    using namespace platform::dlg;
    // The template marks neither radio, so the code has to set the first choice and put the
    // matching text into 314, which shows its filler words until then. SS_CENTER overrides the
    // left alignment of LText, which works because left alignment is the zero value of that style.
    static const platform::DialogTemplate t{
        221,
        "Equipment Required for 'Extended Diagnostics'",
        {0, 0, 292, 181},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            AutoRadio("Analyser Tests", 240, {7, 7, 100, 17}, platform::WS_GROUP),
            AutoRadio("Cuvette Tests", 241, {110, 7, 200, 17}),
            LText("Instructions here", 314, {7, 22, 285, 147}, platform::WS_BORDER),
            LText("Please select options to see instructions.", kStatic, {7, 152, 220, 174},
                  platform::WS_BORDER | platform::SS_CENTER),
            DefPushButton("OK", 1, {235, 160, 285, 174}),
        },
        {}};
    return t;
}

}  // namespace res::dialogs

/*
 * Holds the main window's menu as data, with the numbers needed to address it: command ids for
 * items and positions for popups, which have id 0 and cannot be found by id. Positions and
 * template are two descriptions of the same order and must be changed together, since the compiler
 * does not compare them. OrvaneMainMenu builds the template on its first call and returns that
 * object from then on; OrvaneMainDialog takes it as its menu. The flags give only the starting
 * state, so items that begin grey have to be enabled on the live menu.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"

// The main window's menu bar (menu 134) and its command ids. Several items
// are addressed by position, so the positions below are part of the menu.
namespace res::menus {

// Identifies the template as a whole; it is not a command and no item carries it.
inline constexpr uint32_t IDR_MAIN_MENU = 134;

// Top-level popups by position.
inline constexpr uint32_t kFileMenu = 0;
// Top-level positions count from 0 in the order of the outer list in OrvaneMainMenu. A popup
// inserted before Connections would shift this constant and those after it by one.
inline constexpr uint32_t kConnectionsMenu = 1;
inline constexpr uint32_t kSetupMenu = 2;
inline constexpr uint32_t kUtilitiesMenu = 3;
inline constexpr uint32_t kRecordingMenu = 4;
inline constexpr uint32_t kViewMenu = 5;
inline constexpr uint32_t kHelpMenu = 6;

// Popups by position inside their top-level popup.
inline constexpr uint32_t kAddOnConnectPopup = 5;   // in Connections
// An inner position means something only together with its top-level popup: 5 is Add-On under
// Connections and Graphing under Setup. Separators count as well: Settings 0, details 1, separator
// 2, Update Parameters 3, separator 4, Graphing 5.
inline constexpr uint32_t kGraphingPopup = 5;       // in Setup
// Five commands, a separator at 5 and Diagnostics at 6 come first, which puts this popup at 7; the
// next five popups follow without a gap up to 12.
inline constexpr uint32_t kStoredDiffBalPopup = 7;  // in Utilities
inline constexpr uint32_t kCalibrationPopup = 8;
inline constexpr uint32_t kCalibrationCheckPopup = 9;
inline constexpr uint32_t kCalibrationResetPopup = 10;
inline constexpr uint32_t kMidpointPopup = 11;
inline constexpr uint32_t kMaxCPopup = 12;
// 14 and not 13, because a separator stands between MaxC and this popup.
inline constexpr uint32_t kLedTuningPopup = 14;

// File
inline constexpr uint32_t ID_FILE_EXIT = 32771;
// Command ids are unique within this menu but not across the program's menus. The plot's context
// menu in PlotwickContextMenu uses 32772 for "Var 3", and the Stop item of RecordingStopMenu has
// 32784, which is ID_UTILITIES_INITIALISE here. Commands of those menus therefore must not end up
// in the handler of this one. The numbers do not follow the menu order either, so a range of ids
// is no substitute for a popup.
inline constexpr uint32_t ID_FILE_LOGIN = 32772;
inline constexpr uint32_t ID_FILE_RECALCULATE = 32820;
inline constexpr uint32_t ID_FILE_EXPORT = 32821;
inline constexpr uint32_t ID_FILE_DIAGNOSTICS_REPORT = 32832;
// Connections
inline constexpr uint32_t ID_CONNECT = 32822;
inline constexpr uint32_t ID_DISCONNECT = 32823;
inline constexpr uint32_t ID_COM_PORT = 32775;
inline constexpr uint32_t ID_ADDON_CONNECT = 32826;
// Both add-on commands start grey, and so does the popup that holds them. To make them usable, the
// popup has to be enabled by position (kConnectionsMenu, then kAddOnConnectPopup) and the commands
// by id.
inline constexpr uint32_t ID_ADDON_DISCONNECT = 32827;
// Setup
inline constexpr uint32_t ID_SETUP_SETTINGS = 32777;
inline constexpr uint32_t ID_SETUP_SETTINGS_EDITOR = 32776;  // no menu item
inline constexpr uint32_t ID_SETUP_DETAILS = 32809;
inline constexpr uint32_t ID_SETUP_UPDATE_PARAMETERS = 32788;
inline constexpr uint32_t ID_GRAPH_PREFERENCES = 32780;
inline constexpr uint32_t ID_GRAPH_RESET = 32781;
// Utilities
inline constexpr uint32_t ID_UTILITIES_ZERO = 32773;
inline constexpr uint32_t ID_UTILITIES_DIFFBAL = 32782;
inline constexpr uint32_t ID_UTILITIES_MEASURE = 32783;
inline constexpr uint32_t ID_UTILITIES_INITIALISE = 32784;
inline constexpr uint32_t ID_UTILITIES_ALARM = 32785;
inline constexpr uint32_t ID_UTILITIES_DIAGNOSTICS = 32794;
inline constexpr uint32_t ID_STORED_DIFFBAL_START = 32801;
inline constexpr uint32_t ID_STORED_DIFFBAL_STOP = 32802;
inline constexpr uint32_t ID_CALIBRATION_START = 32799;
inline constexpr uint32_t ID_CALIBRATION_STOP = 32800;
inline constexpr uint32_t ID_CALIBRATION_CHECK_START = 32795;
inline constexpr uint32_t ID_CALIBRATION_CHECK_STOP = 32796;
inline constexpr uint32_t ID_CALIBRATION_RESET_START = 32797;
inline constexpr uint32_t ID_CALIBRATION_RESET_STOP = 32798;
inline constexpr uint32_t ID_MIDPOINT_START = 32811;
inline constexpr uint32_t ID_MIDPOINT_STOP = 32812;
inline constexpr uint32_t ID_MAXC_START = 32833;
inline constexpr uint32_t ID_MAXC_STOP = 32834;
inline constexpr uint32_t ID_LED_TUNING_START = 32829;
// The second command here shows results and is not a Stop, so this popup is written out in the
// template instead of using startStop.
inline constexpr uint32_t ID_LED_TUNING_RESULTS = 32830;
inline constexpr uint32_t ID_UTILITIES_RECORDING = 32786;
// Recording
inline constexpr uint32_t ID_RECORDING_BEGIN = 32793;
// From here to ID_RECORDING_PLUGIN the items start grey; ID_RECORDING_BEGIN is the only one of the
// Recording menu enabled at the start.
inline constexpr uint32_t ID_RECORDING_END = 32813;
inline constexpr uint32_t ID_RECORDING_STEADY = 32814;
inline constexpr uint32_t ID_RECORDING_SINGLE = 32816;
inline constexpr uint32_t ID_RECORDING_PAUSE = 32815;
inline constexpr uint32_t ID_RECORDING_COMMENT = 32819;
inline constexpr uint32_t ID_RECORDING_LEVEL = 32817;
inline constexpr uint32_t ID_RECORDING_MULTIPLE = 32818;
inline constexpr uint32_t ID_RECORDING_PLUGIN = 32831;
// View
inline constexpr uint32_t ID_VIEW_QUICK_INFO = 32787;
inline constexpr uint32_t ID_VIEW_ERRORS = 32789;
inline constexpr uint32_t ID_VIEW_WARNINGS = 32790;
inline constexpr uint32_t ID_VIEW_TIME_PLOT = 32791;
inline constexpr uint32_t ID_VIEW_DATA_PLOT = 32792;
inline constexpr uint32_t ID_VIEW_BATTERY = 32808;
// Help
inline constexpr uint32_t ID_HELP_HELP = 32774;
// One of three diagnostics commands: this one is under Help, ID_UTILITIES_DIAGNOSTICS has the same
// caption under Utilities, and ID_FILE_DIAGNOSTICS_REPORT is the report under File.
inline constexpr uint32_t ID_HELP_DIAGNOSTICS = 32804;
inline constexpr uint32_t ID_HELP_CALIBRATION = 32805;
inline constexpr uint32_t ID_HELP_RECORDING = 32806;
inline constexpr uint32_t ID_HELP_CLOSED_SYSTEMS = 32810;
inline constexpr uint32_t ID_HELP_ADDON_MODULES = 32825;
inline constexpr uint32_t ID_HELP_ABOUT = 32803;
inline constexpr uint32_t ID_HELP_ABOUT_PELNO = 32807;
inline constexpr uint32_t ID_HELP_ABOUT_ADDON = 32824;

// Menu 134 as the resource script has it.
inline const platform::MenuTemplate& OrvaneMainMenu() {
    using platform::MF_GRAYED;
    using platform::MF_SEPARATOR;
    using Item = platform::MenuItemTemplate;
    // A separator has no command, hence id 0, but it takes up a position in its popup. Adding or
    // removing one moves the popups behind it and calls for new position constants.
    const auto separator = Item{0, "", MF_SEPARATOR, {}};
    // Makes the two items of a popup for a procedure that is not yet running: Start enabled, Stop
    // grey. For instance, startStop(32799, 32800) gives "&Start" with 32799 and flags 0, then
    // "Sto&p" with 32800 and MF_GRAYED. The p is the access key because S already belongs to
    // Start.
    const auto startStop = [](uint32_t start, uint32_t stop) {
        return std::vector<Item>{{start, "&Start", 0, {}}, {stop, "Sto&p", MF_GRAYED, {}}};
    };
    // An entry is id, caption, flags, sub-items; a popup is an entry with id 0 and a filled last
    // field. The letter after & is the access key and differs between the items of a popup, which
    // is why "Chec&k" and "Ca&libration Reset" avoid the C of "&Calibration"; a new caption should
    // keep to that. In "Calibration && &Stored" the doubled && shows as one ampersand.
    static const platform::MenuTemplate t{
        IDR_MAIN_MENU,
        {
            {0,
             "&File",
             0,
             {{ID_FILE_LOGIN, "&Login...", 0, {}},
              separator,
              {ID_FILE_RECALCULATE, "&Recalculate Data...", 0, {}},
              {ID_FILE_EXPORT, "&Export Data...", 0, {}},
              {ID_FILE_DIAGNOSTICS_REPORT, "View &Diagnostics Report...", 0, {}},
              separator,
              {ID_FILE_EXIT, "E&xit", 0, {}}}},
            {0,
             "&Connections",
             0,
             {{ID_CONNECT, "&Connect...", 0, {}},
              {ID_DISCONNECT, "&Disconnect...", 0, {}},
              separator,
              {ID_COM_PORT, "Com &Port...", 0, {}},
              separator,
              {0,
               "Connect &Add-On",
               MF_GRAYED,
               {{ID_ADDON_CONNECT, "&Connect", MF_GRAYED, {}},
                {ID_ADDON_DISCONNECT, "&Disconnect", MF_GRAYED, {}}}}}},
            {0,
             "&Setup",
             0,
             {{ID_SETUP_SETTINGS, "&Settings...", 0, {}},
              {ID_SETUP_DETAILS, "&View Setup Details", 0, {}},
              separator,
              {ID_SETUP_UPDATE_PARAMETERS, "&Update Parameters", 0, {}},
              separator,
              {0,
               "&Graphing",
               0,
               {{ID_GRAPH_PREFERENCES, "&Preferences...", 0, {}},
                {ID_GRAPH_RESET, "&Reset", 0, {}}}}}},
            {0,
             "&Utilities",
             0,
             {{ID_UTILITIES_ZERO, "&Zero", 0, {}},
              {ID_UTILITIES_DIFFBAL, "Diff &Bal", 0, {}},
              {ID_UTILITIES_MEASURE, "Measure [&Quit]", 0, {}},
              {ID_UTILITIES_INITIALISE, "&Initialise", 0, {}},
              {ID_UTILITIES_ALARM, "&Pulse Alarm", 0, {}},
              separator,
              {ID_UTILITIES_DIAGNOSTICS, "&Diagnostics", 0, {}},
              {0, "&Stored Diff Bal", 0,
               startStop(ID_STORED_DIFFBAL_START, ID_STORED_DIFFBAL_STOP)},
              {0, "&Calibration", 0, startStop(ID_CALIBRATION_START, ID_CALIBRATION_STOP)},
              {0, "Calibration Chec&k", 0,
               startStop(ID_CALIBRATION_CHECK_START, ID_CALIBRATION_CHECK_STOP)},
              {0, "Ca&libration Reset", 0,
               startStop(ID_CALIBRATION_RESET_START, ID_CALIBRATION_RESET_STOP)},
              {0, "CO2 &Midpoint", 0, startStop(ID_MIDPOINT_START, ID_MIDPOINT_STOP)},
              {0, "MaxC Determination", 0, startStop(ID_MAXC_START, ID_MAXC_STOP)},
              separator,
              {0,
               "LED &Tuning",
               MF_GRAYED,
               {{ID_LED_TUNING_START, "&Start", MF_GRAYED, {}},
                {ID_LED_TUNING_RESULTS, "&View Results", MF_GRAYED, {}}}},
              separator,
              {ID_UTILITIES_RECORDING, "PELNO &Recording", 0, {}}}},
            {0,
             "&Recording",
             0,
             {{ID_RECORDING_BEGIN, "&Begin", 0, {}},
              {ID_RECORDING_END, "&End", MF_GRAYED, {}},
              separator,
              {ID_RECORDING_STEADY, "&Start (Steady)", MF_GRAYED, {}},
              {ID_RECORDING_SINGLE, "Single &Record", MF_GRAYED, {}},
              {ID_RECORDING_PAUSE, "&Pause", MF_GRAYED, {}},
              {ID_RECORDING_COMMENT, "Comment / &Treatment", MF_GRAYED, {}},
              {ID_RECORDING_LEVEL, "Response &Level", MF_GRAYED, {}},
              {ID_RECORDING_MULTIPLE, "&Multiple Record", MF_GRAYED, {}},
              separator,
              {ID_RECORDING_PLUGIN, "Plugin Record", MF_GRAYED, {}}}},
            {0,
             "&View",
             0,
             {{ID_VIEW_QUICK_INFO, "&Quick Info", 0, {}},
              separator,
              {ID_VIEW_ERRORS, "&Errors", 0, {}},
              {ID_VIEW_WARNINGS, "&Warnings", 0, {}},
              separator,
              {ID_VIEW_TIME_PLOT, "&Time Plot", 0, {}},
              {ID_VIEW_DATA_PLOT, "&Data Plot", 0, {}},
              separator,
              {ID_VIEW_BATTERY, "&Battery Status", 0, {}}}},
            {0,
             "&Help",
             0,
             {{ID_HELP_HELP, "&Help", 0, {}},
              separator,
              {ID_HELP_DIAGNOSTICS, "&Diagnostics", 0, {}},
              {ID_HELP_CALIBRATION, "Calibration && &Stored Diff-Bal", 0, {}},
              {ID_HELP_RECORDING, "&Recording", 0, {}},
              {ID_HELP_CLOSED_SYSTEMS, "Closed S&ystems", 0, {}},
              {ID_HELP_ADDON_MODULES, "Add-On &Modules", 0, {}},
              separator,
              {ID_HELP_ABOUT, "&About", 0, {}},
              {ID_HELP_ABOUT_PELNO, "About &PELNO", 0, {}},
              {ID_HELP_ABOUT_ADDON, "About Add-&On", MF_GRAYED, {}}}},
        }};
    return t;
}

}  // namespace res::menus

// The main menu's state: which items are enabled, greyed, checked and how
// they are titled as the connection, the recording, the calibration
// functions, the soil chamber and the add-on module come and go. Before the
// window has its menu bar every change does nothing.
#include "app/CMainDlg.h"
#include "app/OrvaneStrings.h"
#include "lib/records/CPluginTexts.h"
#include "platform/core/Text.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace menus = res::menus;

namespace {

// The calibration-control functions: setup-operation code, popup position
// in Utilities, and its Start and Stop items.
struct SetupPopup {
    int operation;
    uint32_t position;
    uint32_t start;
    uint32_t stop;
};
// Three methods below loop over this table, so a new row takes part in the recording, chamber and
// setup states at once. Only SetSetupMenus looks at the operation code, to find the popup whose
// Stop item must stay usable.
constexpr SetupPopup kSetupPopups[] = {
    {51, menus::kStoredDiffBalPopup, menus::ID_STORED_DIFFBAL_START, menus::ID_STORED_DIFFBAL_STOP},
    {11, menus::kCalibrationPopup, menus::ID_CALIBRATION_START, menus::ID_CALIBRATION_STOP},
    {27, menus::kCalibrationCheckPopup, menus::ID_CALIBRATION_CHECK_START,
     menus::ID_CALIBRATION_CHECK_STOP},
    {12, menus::kCalibrationResetPopup, menus::ID_CALIBRATION_RESET_START,
     menus::ID_CALIBRATION_RESET_STOP},
    {13, menus::kMidpointPopup, menus::ID_MIDPOINT_START, menus::ID_MIDPOINT_STOP},
    {105, menus::kMaxCPopup, menus::ID_MAXC_START, menus::ID_MAXC_STOP},
};

uint32_t EnableFlags(int enable) {
    return enable ? platform::MF_ENABLED : (platform::MF_GRAYED | platform::MF_DISABLED);
}

}  // namespace

// ---- item operations ----

void CMainDlg::SetMenuItemState(uint32_t id, int enable, int check, const std::string& text) {
    platform::Menu* bar = GetMenu();
    if (!bar) {
        return;
    }
    const uint32_t state = bar->GetMenuState(id, platform::MF_BYCOMMAND);
    // An item that isn't in the menu is left here, before the error value could be read as a set
    // of flags.
    if (state == platform::kMenuError) {
        return;
    }
    // Empty text keeps the present title. ModifyMenu sets the flags along with the text, so the
    // greyed and checked bits read above are passed back in; otherwise a new title would drop the
    // check mark even when check is -1.
    if (!text.empty()) {
        bar->ModifyMenu(
            id,
            platform::MF_BYCOMMAND |
                (state & (platform::MF_GRAYED | platform::MF_DISABLED | platform::MF_CHECKED)),
            id, text);
    }
    // A check of -1 leaves the mark as it is, 0 removes it and other values set it.
    if (check != -1) {
        bar->CheckMenuItem(
            id, platform::MF_BYCOMMAND | (check ? platform::MF_CHECKED : platform::MF_UNCHECKED));
    }
    // Enabling comes last and overrides the greyed bits that the retitling carried over.
    bar->EnableMenuItem(id, platform::MF_BYCOMMAND | EnableFlags(enable));
}

void CMainDlg::SetSubMenuItemState(uint32_t topPosition, uint32_t itemPosition, int enable,
                                   const std::string& text) {
    // Both positions count from zero: the first picks the popup in the menu bar, the second the
    // entry inside it. Popups have no command ID to be found by, hence MF_BYPOSITION throughout.
    platform::Menu* bar = GetMenu();
    platform::Menu* popup = bar ? bar->GetSubMenu(static_cast<int>(topPosition)) : nullptr;
    if (!popup) {
        return;
    }
    const uint32_t state = popup->GetMenuState(itemPosition, platform::MF_BYPOSITION);
    if (state == platform::kMenuError) {
        return;
    }
    if (!text.empty()) {
        popup->ModifyMenu(
            itemPosition,
            platform::MF_BYPOSITION | (state & (platform::MF_GRAYED | platform::MF_DISABLED)), 0,
            text);
    }
    popup->EnableMenuItem(itemPosition, platform::MF_BYPOSITION | EnableFlags(enable));
}

int CMainDlg::IsMenuItemChecked(uint32_t id) const {
    const platform::Menu* bar = GetMenu();
    if (!bar) {
        return 0;
    }
    const uint32_t state = bar->GetMenuState(id, platform::MF_BYCOMMAND);
    // The error value is ruled out before the checked bit is tested, so a missing item counts as
    // unchecked.
    return state != platform::kMenuError && (state & platform::MF_CHECKED) != 0 ? 1 : 0;
}

void CMainDlg::EnableTopMenu(uint32_t position, int enable) {
    if (platform::Menu* bar = GetMenu()) {
        bar->EnableMenuItem(position, platform::MF_BYPOSITION | EnableFlags(enable));
    }
    // A change to a top-level entry shows only once the bar is redrawn, unlike a change inside a
    // popup, which is drawn when it opens.
    RedrawMenuBar();
}

void CMainDlg::EnableTopMenus(int setup, int utilities, int recording) {
    EnableTopMenu(menus::kSetupMenu, setup);
    EnableTopMenu(menus::kUtilitiesMenu, utilities);
    EnableTopMenu(menus::kRecordingMenu, recording);
}

void CMainDlg::RedrawMenuBar() {
    if (IsWindow()) {
        DrawMenuBar();
    }
}

// ---- states of the system ----

void CMainDlg::SetInitialMenuState() {
    SetSetupMenus(1, -1);
    SetUtilityMenusForRecording(0);
    LockMenus(0);
    // Has to follow LockMenus(0), which opens Utilities and Recording; this call greys both again
    // until there is a connection.
    EnableOnlineMenus(0);
    SetGraphModeChecks(plotwickCtrl.GetGraphMode());
    UpdateLedTuningMenu(0);
}

void CMainDlg::EnableOnlineMenus(int enable) {
    EnableTopMenu(menus::kUtilitiesMenu, enable);
    // Recording needs the connection and also that the soil chamber mode is off; Utilities depends
    // on the connection alone.
    EnableTopMenu(menus::kRecordingMenu, enable && !soilChamberMode);
}

void CMainDlg::SetConnectingMenus() {
    EnableOnlineMenus(0);
    SetMenuItemState(menus::ID_FILE_RECALCULATE, 0);
    SetMenuItemState(menus::ID_FILE_DIAGNOSTICS_REPORT, 0);
}

void CMainDlg::SetDisconnectedMenus() {
    // Setup is the only one of the three menus left open: the next call greys Utilities again,
    // together with Recording.
    EnableTopMenus(1, 1, 0);
    EnableOnlineMenus(0);
    SetMenuItemState(menus::ID_FILE_RECALCULATE, 1);
    SetMenuItemState(menus::ID_FILE_EXPORT, 1);
    SetMenuItemState(menus::ID_FILE_DIAGNOSTICS_REPORT, 1);
}

void CMainDlg::LockMenus(int lock) {
    SetUtilityMenusForRecording(lock);
    EnableTopMenu(menus::kRecordingMenu, !lock);
    EnableTopMenu(menus::kUtilitiesMenu, !lock);
    EnableTopMenu(menus::kSetupMenu, !lock);
    // In the soil chamber mode the Begin item is left as SetChamberModeMenus set it, so unlocking
    // doesn't bring it back.
    if (!soilChamberMode) {
        SetMenuItemState(menus::ID_RECORDING_BEGIN, !lock);
    }
}

void CMainDlg::SetUtilityMenusForRecording(int recording) {
    // The soil chamber mode has its own set of enabled items, which the start or end of a
    // recording must not overwrite.
    if (soilChamberMode) {
        return;
    }
    const int e = recording ? 0 : 1;
    for (uint32_t id :
         {menus::ID_FILE_RECALCULATE, menus::ID_FILE_EXPORT, menus::ID_FILE_DIAGNOSTICS_REPORT,
          menus::ID_UTILITIES_DIAGNOSTICS, menus::ID_UTILITIES_RECORDING,
          menus::ID_UTILITIES_INITIALISE, menus::ID_SETUP_UPDATE_PARAMETERS}) {
        SetMenuItemState(id, e);
    }
    for (const SetupPopup& p : kSetupPopups) {
        SetSubMenuItemState(menus::kUtilitiesMenu, p.position, e);
        SetMenuItemState(p.start, e);
        // Stop is greyed in both directions, since no calibration function runs either during a
        // recording or right after it. SetSetupMenus enables it for the function that does run.
        SetMenuItemState(p.stop, 0);
    }
    UpdateLedTuningMenu(e, 1);
    SetRecordingMenus(recording);
}

// Here enable means that the normal items are available, so entering the soil chamber mode passes
// 0.
void CMainDlg::SetChamberModeMenus(int enable) {
    const int e = enable ? 1 : 0;
    for (uint32_t id :
         {menus::ID_FILE_RECALCULATE, menus::ID_FILE_EXPORT, menus::ID_FILE_DIAGNOSTICS_REPORT,
          menus::ID_GRAPH_PREFERENCES, menus::ID_GRAPH_RESET}) {
        SetMenuItemState(id, e);
    }
    SetSubMenuItemState(menus::kSetupMenu, menus::kGraphingPopup, e);
    for (const SetupPopup& p : kSetupPopups) {
        SetSubMenuItemState(menus::kUtilitiesMenu, p.position, e);
        SetMenuItemState(p.start, e);
        SetMenuItemState(p.stop, 0);
    }
    UpdateLedTuningMenu(e, e);
    for (uint32_t id : {menus::ID_UTILITIES_RECORDING, menus::ID_UTILITIES_ALARM,
                        menus::ID_VIEW_TIME_PLOT, menus::ID_VIEW_DATA_PLOT}) {
        SetMenuItemState(id, e);
    }
    EnableTopMenu(menus::kRecordingMenu, e);
    SetMenuItemState(menus::ID_RECORDING_BEGIN, e);
}

void CMainDlg::SetSoilChamberMenus(int on) {
    // The flag is inverted for SetChamberModeMenus. The two exceptions below must come after this
    // call, because it greys both of them.
    SetChamberModeMenus(on ? 0 : 1);
    if (on) {
        // The chamber's records are exported, and the diagnostics report
        // stays readable.
        SetMenuItemState(menus::ID_FILE_EXPORT, 1);
        SetMenuItemState(menus::ID_FILE_DIAGNOSTICS_REPORT, 1);
    }
}

void CMainDlg::SetSetupMenus(int enable, int operation) {
    // While setupActive is set the menus stay as they are, whatever operation is passed.
    if (setupActive) {
        return;
    }
    const int e = enable ? 1 : 0;
    for (uint32_t id :
         {menus::ID_FILE_LOGIN, menus::ID_COM_PORT, menus::ID_SETUP_SETTINGS_EDITOR,
          menus::ID_SETUP_SETTINGS, menus::ID_GRAPH_PREFERENCES, menus::ID_GRAPH_RESET}) {
        SetMenuItemState(id, e);
    }
    SetSubMenuItemState(menus::kSetupMenu, menus::kGraphingPopup, e);
    for (uint32_t id :
         {menus::ID_SETUP_UPDATE_PARAMETERS, menus::ID_VIEW_TIME_PLOT, menus::ID_VIEW_DATA_PLOT,
          menus::ID_RECORDING_BEGIN, menus::ID_UTILITIES_ZERO, menus::ID_UTILITIES_DIFFBAL,
          menus::ID_UTILITIES_MEASURE, menus::ID_UTILITIES_INITIALISE, menus::ID_UTILITIES_ALARM,
          menus::ID_UTILITIES_DIAGNOSTICS, menus::ID_UTILITIES_RECORDING}) {
        SetMenuItemState(id, e);
    }
    UpdateLedTuningMenu(e, e);

    // An operation of -1 means that no function is running, and puts each popup and Start item
    // back in reach with Stop greyed. With enable 0 and operation 11, the Start items are greyed,
    // the Calibration popup and its Stop item are enabled, and the other popups are greyed with
    // their Stop items.
    for (const SetupPopup& p : kSetupPopups) {
        SetMenuItemState(p.start, e);
        if (operation == -1) {
            SetSubMenuItemState(menus::kUtilitiesMenu, p.position, 1);
            SetMenuItemState(p.start, 1);
            SetMenuItemState(p.stop, 0);
        } else if (p.operation == operation) {
            SetMenuItemState(p.stop, !e);
            SetSubMenuItemState(menus::kUtilitiesMenu, p.position, !e);
        } else {
            SetSubMenuItemState(menus::kUtilitiesMenu, p.position, e);
            SetMenuItemState(p.stop, e);
        }
    }
}

// Mode 0 ticks the time plot and other modes the data plot, so exactly one is checked. Both items
// are also enabled as a side effect.
void CMainDlg::SetGraphModeChecks(int mode) {
    SetMenuItemState(menus::ID_VIEW_DATA_PLOT, 1, mode != 0 ? 1 : 0);
    SetMenuItemState(menus::ID_VIEW_TIME_PLOT, 1, mode == 0 ? 1 : 0);
}

void CMainDlg::UpdateLedTuningMenu(int enable, int askMendra) {
    int e = enable ? 1 : 0;
    if (!firmwareSupportsTuning) {
        e = 0;
    } else if (e == 1 && askMendra == 1 && mendraCtrl.CanLEDTune() != 2) {
        e = 0;
    }
    SetMenuItemState(menus::ID_LED_TUNING_START, e);
    SetMenuItemState(menus::ID_LED_TUNING_RESULTS, e);
    SetSubMenuItemState(menus::kUtilitiesMenu, menus::kLedTuningPopup, e);
}

// ---- connection and add-on ----

void CMainDlg::UpdateConnectMenu() {
    // A port that doesn't exist yet counts as closed.
    const int open = port && port->IsOpen() ? 1 : 0;
    // The ticked item is the one that is greyed: with the port open, Connect is checked and
    // disabled while Disconnect can be chosen.
    SetMenuItemState(menus::ID_CONNECT, !open, open);
    SetMenuItemState(menus::ID_DISCONNECT, open, !open);
    UpdateAddOnMenu(online);
}

void CMainDlg::UpdateAddOnMenu(int isOnline) {
    if (addOnType == 0) {
        ResetAddOnMenu();
        return;
    }
    const std::string name = CPluginTexts().GetPluginName(addOnType, 0);
    const std::string text =
        platform::Format(strings_.Get(res::IDS_ADDON_CONNECT_NAMED).c_str(), name.c_str());
    if (isOnline) {
        // Only type 1 has a control here that can be asked. Other types count as not connected,
        // which leaves Connect available while online.
        const int connected = addOnType == 1 ? glimmetCtrl.Connected() : 0;
        // Connected() is not treated as a plain flag. At 1 Connect is ticked, while another
        // non-zero value greys Connect but puts the tick on Disconnect, which can then still be
        // chosen.
        SetMenuItemState(menus::ID_ADDON_CONNECT, !connected, connected == 1 ? 1 : 0);
        SetMenuItemState(menus::ID_ADDON_DISCONNECT, connected != 0, connected != 1 ? 1 : 0);
        SetSubMenuItemState(menus::kConnectionsMenu, menus::kAddOnConnectPopup, 1, text);
    } else {
        SetMenuItemState(menus::ID_ADDON_CONNECT, 0);
        SetMenuItemState(menus::ID_ADDON_DISCONNECT, 0);
        SetSubMenuItemState(menus::kConnectionsMenu, menus::kAddOnConnectPopup, 0, text);
    }
    RedrawMenuBar();
}

// Puts the generic titles back, so the name of the last module doesn't stay in the popup once the
// type is 0.
void CMainDlg::ResetAddOnMenu() {
    SetMenuItemState(menus::ID_ADDON_CONNECT, 0, 0);
    SetMenuItemState(menus::ID_ADDON_DISCONNECT, 0, 0);
    SetSubMenuItemState(menus::kConnectionsMenu, menus::kAddOnConnectPopup, 0,
                        strings_.Get(res::IDS_CONNECT_ADDON));
    SetMenuItemState(menus::ID_HELP_ABOUT_ADDON, 0, -1, strings_.Get(res::IDS_ABOUT_ADDON));
    SetRecordingMenus(0);
    SetMenuItemState(menus::ID_HELP_ADDON_MODULES, 1, -1, strings_.Get(res::IDS_ADDON_MODULES));
    RedrawMenuBar();
}

void CMainDlg::OnDoShowBatteryStatus() {
    vardleCtrl.DoShowBatteryStatus();
}

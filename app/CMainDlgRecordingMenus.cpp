// The "&Recording" menu: its items follow the recording control's buttons,
// and its commands press them.
#include "app/CMainDlg.h"
#include "platform/core/Text.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace menus = res::menus;

namespace {

// Compared with instrumentMode. CMainDlgTransfer.cpp keeps a constant of the same name and value,
// so the two must change together.
constexpr int kModeData = 40;
// The recording control's add-on button.
constexpr int16_t kPluginButton = 1010;

}  // namespace

// Sets the whole menu when a recording starts, stops or becomes steady. UpdateRecordingMenus runs
// in the middle, so the items set after it override what it chose.
void CMainDlg::SetRecordingMenus(int recording) {
    const int on = recording ? 1 : 0;
    SetMenuItemState(menus::ID_RECORDING_BEGIN, !on);
    SetMenuItemState(menus::ID_RECORDING_END, on);
    if (on) {
        SetMenuItemState(menus::ID_RECORDING_STEADY, recordingCtrl.SteadyPressed() ? 0 : 1);
        UpdateRecordingMenus(1);
    } else {
        SetMenuItemState(menus::ID_RECORDING_STEADY, 0);
        SetMenuItemState(menus::ID_RECORDING_SINGLE, 0);
        // The third argument carries the paused state, which must not outlive the recording.
        SetMenuItemState(menus::ID_RECORDING_PAUSE, 0, 0);
    }
    SetMenuItemState(menus::ID_RECORDING_COMMENT, on);
    if (on && recordTimer.IsResponseType()) {
        SetMenuItemState(menus::ID_RECORDING_LEVEL, 1);
        SetMenuItemState(menus::ID_RECORDING_MULTIPLE,
                         recordTimer.autoResponse == 0 && recordingCtrl.SteadyPressed() ? 1 : 0);
    } else {
        SetMenuItemState(menus::ID_RECORDING_LEVEL, 0);
        SetMenuItemState(menus::ID_RECORDING_MULTIPLE, 0);
    }
    // Disabled here even after UpdateRecordingMenus enabled it; the next call of that method
    // brings it back with the control's caption.
    SetMenuItemState(menus::ID_RECORDING_PLUGIN, 0, -1,
                     addOnType == 1 ? "K&FL Record" : "Plugin Record");
}

// Adjusts the items while a recording runs. Until the control's steady button is pressed only
// Steady can be available; afterwards the recording type decides between Single, Pause and
// Multiple.
void CMainDlg::UpdateRecordingMenus(int enable) {
    const CRecordTimer& t = recordTimer;
    if (t.IsResponseType()) {
        const bool measuring =
            instrumentMode == 5 || instrumentMode == 6 || instrumentMode == kModeData;
        SetMenuItemState(menus::ID_RECORDING_LEVEL, measuring ? 1 : 0);
    }
    if (!recordingCtrl.SteadyPressed()) {
        SetMenuItemState(menus::ID_RECORDING_PAUSE, 0);
        SetMenuItemState(menus::ID_RECORDING_MULTIPLE, 0);
        SetMenuItemState(menus::ID_RECORDING_SINGLE, 0);
        SetMenuItemState(menus::ID_RECORDING_STEADY, instrumentMode == kModeData ? enable : 0);
        return;
    }
    SetMenuItemState(menus::ID_RECORDING_STEADY, 0);
    if (addOnType == 1) {
        std::string caption;
        int g = recordingCtrl.GetMenuEnabled(kPluginButton, 0, caption);
        std::string text = "K&FL Record";
        // An empty caption disables the item whatever state the control returned; a caption "Fs"
        // gives "K&FL [Fs]".
        if (caption.empty()) {
            g = 0;
        } else {
            text = platform::Format("K&FL [%s]", caption.c_str());
        }
        SetMenuItemState(menus::ID_RECORDING_PLUGIN, g, -1, text);
    }
    const bool settling = t.IsSettling();
    if (t.recordingType == 0) {
        SetMenuItemState(menus::ID_RECORDING_SINGLE, enable);
    } else if (t.recordingType == 2 || (t.IsResponseType() && t.autoResponse == 1)) {
        SetMenuItemState(menus::ID_RECORDING_SINGLE, enable);
        // A record taken on this line holds Single back, not Pause: with a
        // record on every line Pause would never be there.
        const int pause = enable == 1 || instrumentMode == kModeData ? 1 : 0;
        // With enable 0 in data mode Single is disabled but Pause stays available. A settle
        // disables Pause and hides the paused state.
        SetMenuItemState(menus::ID_RECORDING_PAUSE, settling ? 0 : pause,
                         t.paused && !settling ? 1 : 0);
    } else if (t.IsResponseType()) {
        // A manual level takes a single record as the control's Single does.
        SetMenuItemState(menus::ID_RECORDING_SINGLE, enable);
        // An enable of 1 is granted only when no settle runs, no record is due and the recording
        // is not paused, so a block cannot be asked for on top of pending records. Other values
        // pass through unchanged.
        const int multiple =
            enable == 1 ? (!settling && t.recordDue == 0 && !t.paused ? 1 : 0) : enable;
        SetMenuItemState(menus::ID_RECORDING_MULTIPLE, multiple);
    }
}

// Apart from Begin and End, commands press the control's own buttons, so menu and buttons share
// one path.
void CMainDlg::OnRecordingMenuCommand(uint32_t id) {
    // Handled before the activity check, since Begin is chosen when no recording is active yet.
    if (id == menus::ID_RECORDING_BEGIN) {
        BeginRecording();
        return;
    }
    const CRecordTimer& t = recordTimer;
    if (!t.IsActive()) {
        return;
    }
    switch (id) {
        case menus::ID_RECORDING_END:
            StopRecording(1, t.recordingType);
            break;
        case menus::ID_RECORDING_STEADY:
            recordingCtrl.ExtReadyPressed(0);
            break;
        case menus::ID_RECORDING_SINGLE:
            recordingCtrl.ExtSinglePressed();
            break;
        case menus::ID_RECORDING_PAUSE:
            recordingCtrl.ExtPauseResume(1, 1);
            break;
        case menus::ID_RECORDING_COMMENT:
            recordingCtrl.ExtCommentTreat();
            break;
        case menus::ID_RECORDING_LEVEL:
            // Checked again here because the command may arrive after the recording type has
            // changed, whatever the menu showed.
            if (t.IsResponseType()) {
                recordingCtrl.ExtResponseLevel();
            }
            break;
        case menus::ID_RECORDING_MULTIPLE:
            // Multiple belongs to manual levels; an automatic curve runs its records itself.
            if (t.IsResponseType() && t.autoResponse == 0) {
                recordingCtrl.ExtMulty();
            }
            break;
        case menus::ID_RECORDING_PLUGIN:
            if (addOnType == 1) {
                recordingCtrl.ExtPluginRecordPressed(1);
            }
            break;
        default:
            break;
    }
}

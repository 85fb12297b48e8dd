/*
 * Offers the KFL module's key-press options and passes the edit request on to the recording
 * control. RunModal stores the add-on's identity before the dialog opens, because the button
 * handlers and the caption made in OnInitDialog read it from the fields.
 */
#include "controls/recording/CKeypressOptionsDlg.h"

#include "controls/recording/CRecordingCtrl.h"
#include "lib/records/CPluginTexts.h"
#include "platform/core/Text.h"
#include "resources/dialogs/ResponseEditorDialogs.h"

CKeypressOptionsDlg::CKeypressOptionsDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::RecordingKeypressOptions(), parent) {
    // The handlers test pControl at each click, as it is null until RunModal has set it.
    OnCommand(kIdEditOptions, platform::BN_CLICKED, [this] {
        if (pControl != nullptr) {
            // Edit type 0: key press.
            pControl->EditPluginOptions(iPluginType, 0, iPluginID, iPluginIDX, szPluginFile);
        }
    });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] {
        if (pControl != nullptr) {
            WinHelp(pControl->GetHelpFilePath(), kHelpContext, platform::HELP_CONTEXT);
        }
    });
}

int CKeypressOptionsDlg::RunModal(CRecordingCtrl* control, int pluginType, int pluginID,
                                  int pluginIDX, const std::string& pluginFile) {
    // Returns before a field is touched or a window created, so other add-on types leave no trace.
    if (pluginType != 1) {
        return kNoOptions;
    }
    pControl = control;
    iPluginType = pluginType;
    iPluginID = pluginID;
    iPluginIDX = pluginIDX;
    szPluginFile = pluginFile;
    return DoModal();
}

bool CKeypressOptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetDlgItemText(
        kIdEditOptions,
        platform::Format("&Edit %s options", CPluginTexts().GetPluginName(iPluginType, 0).c_str()));
    if (pControl != nullptr) {
        SetHelpContext(pControl->GetHelpFilePath(), kHelpContext);
    }
    return true;
}

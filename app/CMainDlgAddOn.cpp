// The add-on module's type, its connection and the tuning states.
#include "app/CMainDlg.h"

void CMainDlg::SetAddOnType(int type) {
    const bool changed = type != addOnType;
    addOnType = type;
    if (type == 1) {
        if (glimmetCtrl.PluginStatus(0) != 0) {
            return;
        }
        std::string file = mendraCtrl.GetSzPluginFileName();
        int16_t index = mendraCtrl.GetIPluginIndex();
        int32_t id = mendraCtrl.GetIPluginID();
        if (glimmetCtrl.LoadKFLFile(file, index, id, 0, mendraCtrl.GetSzUserDir()) != 1) {
            PostToSelf(UM_ADDON_CONNECT, 0, 10200);
            return;
        }
        if (connecting == 0) {
            PostToSelf(UM_ADDON_CONNECT, 1, 0);
        }
    } else if (type == 0) {
        nimbrelCtrl.DisableControlValue(0, 5, 0, 0, "");
        ResetTuningStates(0, 1, 0);
        ResetAddOnMenu();
        PostToSelf(UM_ADDON_CONNECT, 0, 0);
    } else {
        addOnType = 0;
    }
    if (changed) {
        Relayout();
    }
}

void CMainDlg::ResetTuningStates(int ledReset, int addOnRequest, int ledUnsupported) {
    if (firmwareSupportsTuning == 0) {
        ledReset = 1;
        ledUnsupported = 1;
        addOnRequest = 0;
    } else if (ledReset != 1) {
        if (addOnRequest == 1) {
            addOnTuneState = 50;
            addOnTuneCount = -1;
        }
        return;
    }
    ledTuneType = -9;
    if (ledUnsupported) {
        ledTuneState = 80;
        ledTuneCount = 0;
    } else {
        ledTuneState = 50;
        ledTuneRefusedShown = 0;
        ledTuneCount = -1;
    }
    if (addOnRequest == 1) {
        addOnTuneState = 50;
        addOnTuneCount = -1;
    }
}

int CMainDlg::ConnectAddOn(int analyserPort, int connect) {
    if (connect == 0) {
        glimmetCtrl.Connect(0, 0);
        nimbrelCtrl.DisableControlValue(0, 5, 0, 0, "");
        return 1;
    }
    if (addOnType == 0) {
        return 1;
    }
    const int modulePort = mendraCtrl.GetIPluginPort();
    if (modulePort == analyserPort) {
        PostToSelf(UM_CONNECTION_ERROR, 6, 1);
        return 0;
    }
    // Connecting the module comes with the add-on workflow.
    return 1;
}

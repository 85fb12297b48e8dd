#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

class CRecordingCtrl;

// "Keypress Recording Options": lets the person edit the add-on module's
// options for key-press recording, which the main window has the add-on
// control edit. The dialog itself stores nothing.
class CKeypressOptionsDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdEditOptions = 370;
    static constexpr uint32_t kIdHelp = 369;
    static constexpr uint32_t kHelpContext = 20101;
    // Not shown: only the KFL module has key-press options.
    static constexpr int kNoOptions = 3;

    explicit CKeypressOptionsDlg(platform::Window* parent);

    // kNoOptions without showing anything for an add-on type other than 1;
    // else IDOK or IDCANCEL.
    int RunModal(CRecordingCtrl* control, int pluginType, int pluginID, int pluginIDX,
                 const std::string& pluginFile);

    CRecordingCtrl* pControl = nullptr;
    int iPluginType = 0;
    int iPluginID = 0;
    int iPluginIDX = 0;
    std::string szPluginFile;

protected:
    bool OnInitDialog() override;
};

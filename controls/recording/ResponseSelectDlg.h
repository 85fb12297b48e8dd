#pragma once

#include <cstdint>
#include <string>

#include "controls/recording/CLevelListCtrl.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CResponseFile.h"
#include "platform/ui/Dialog.h"

// "Response Selection": the level of the running response to go to, and
// which levels are enabled. Works on a copy of the response; after OK the
// caller takes the level (always an enabled one) and the response back.
class ResponseSelectDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdFileName = 240;
    static constexpr uint32_t kIdName = 250;
    static constexpr uint32_t kIdDescription = 251;
    static constexpr uint32_t kIdMode = 310;
    static constexpr uint32_t kIdLevel = 215;
    static constexpr uint32_t kIdLevelSpin = 218;
    static constexpr uint32_t kIdList = 284;
    static constexpr uint32_t kIdEnable = 280;
    static constexpr uint32_t kIdHelp = 214;
    static constexpr uint32_t kHelpContext = 20022;

    explicit ResponseSelectDlg(platform::Window* parent);

    std::string szHelpFile;
    std::string szFileName;
    Response response;
    int iLevel = 0;  // 0-29

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void OnLevelChange();
    void OnEnableLevel();
    void SelectLevel();

    CLevelListCtrl m_list;
    CValueParser m_parser;
    bool m_bListReady = false;
};

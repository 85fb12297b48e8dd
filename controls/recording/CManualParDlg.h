#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// "Set Manual PAR Value": tells the person the PAR value to set on the light
// unit by hand. It always ends with OK.
class CManualParDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdMessage = 285;

    explicit CManualParDlg(platform::Window* parent);

    std::string szMessage;

protected:
    bool OnInitDialog() override;
    void OnCancel() override { EndDialog(platform::IDOK); }
};

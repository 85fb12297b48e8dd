#pragma once

#include <cstdint>

#include "platform/ui/Dialog.h"

// "Edit Enable": whether a run of response levels is enabled, disabled or
// toggled. The caller presets the mode and takes it back after OK.
class CEditEnableDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdEnable = 238;
    static constexpr uint32_t kIdDisable = 239;
    static constexpr uint32_t kIdToggle = 240;
    static constexpr int kEnable = 0;
    static constexpr int kDisable = 1;
    static constexpr int kToggle = 2;

    explicit CEditEnableDlg(platform::Window* parent);

    int iMode = kToggle;

protected:
    bool OnInitDialog() override;
};

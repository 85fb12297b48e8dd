/*
 * Declares the treatment-file variant of the settings-file error dialog, which supplies the load
 * and default-creation steps for its base.
 */
#pragma once

#include "filerepair/CSettingsFileErrorDlg.h"

// The treatment file's error dialog.
class CTreatmentFileErrorDlg : public CSettingsFileErrorDlg {
public:
    static constexpr uint32_t IDD = 2005;

    explicit CTreatmentFileErrorDlg(platform::Ui& ui);

protected:
    int LoadFile(const std::string& path) override;
    int CreateDefaultFile(const std::string& path) override;
    std::string RecreateDefaultFile(const std::string& path) override;
};

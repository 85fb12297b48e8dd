/*
 * Declares the response-file variant of the settings-file error dialog, which supplies the load
 * and default-creation steps and leaves the flow to its base.
 */
#pragma once

#include "filerepair/CSettingsFileErrorDlg.h"

// The response file's error dialog.
class CResponseFileErrorDlg : public CSettingsFileErrorDlg {
public:
    static constexpr uint32_t IDD = 2004;

    explicit CResponseFileErrorDlg(platform::Ui& ui);

protected:
    int LoadFile(const std::string& path) override;
    int CreateDefaultFile(const std::string& path) override;
    std::string RecreateDefaultFile(const std::string& path) override;
};

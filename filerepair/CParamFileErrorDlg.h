/*
 * Overrides the hooks that give the shared dialog its caption, load status and default files;
 * creating reports a number, recreating an error text.
 */
#pragma once

#include "filerepair/CSettingsFileErrorDlg.h"

// The parameters file's error dialog.
class CParamFileErrorDlg : public CSettingsFileErrorDlg {
public:
    static constexpr uint32_t IDD = 2003;

    explicit CParamFileErrorDlg(platform::Ui& ui);

protected:
    std::string Caption() const override;
    int LoadFile(const std::string& path) override;
    int CreateDefaultFile(const std::string& path) override;
    std::string RecreateDefaultFile(const std::string& path) override;
};

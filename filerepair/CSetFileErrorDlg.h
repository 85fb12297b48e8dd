/*
 * Declares the settings-file variant of the error dialog, with its own caption and a step that
 * links a new set to a parameters file.
 */
#pragma once

#include "filerepair/CSettingsFileErrorDlg.h"

class CSetFile;

// The settings file's error dialog.
class CSetFileErrorDlg : public CSettingsFileErrorDlg {
public:
    static constexpr uint32_t IDD = 2001;

    explicit CSetFileErrorDlg(platform::Ui& ui);

protected:
    std::string Caption() const override;
    int LoadFile(const std::string& path) override;
    int CreateDefaultFile(const std::string& path) override;
    std::string RecreateDefaultFile(const std::string& path) override;

private:
    // Changes set in memory only; the caller has to save it afterwards.
    int LinkParameters(CSetFile& set) const;
};

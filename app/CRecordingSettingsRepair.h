#pragma once

#include <string>

#include "controls/recording/ISettingsRepair.h"
#include "lib/records/CFileRepairer.h"
#include "platform/ui/Ui.h"

// The recording control's way to the repair library: response and treatment
// files that fail to load, and minor file errors, go through the file-repair
// dispatcher on the control's user interface, and so do the details views of
// the response, batch-response and treatment editors (which say that they
// cannot be shown when the library has none).
class CRecordingSettingsRepair : public ISettingsRepair {
public:
    explicit CRecordingSettingsRepair(platform::Ui& ui,
                                      SorvikRepairExports exports = SorvikRepairExports::Load());

    int FixRspFile(const std::string& path, std::string& newPath, const std::string& userDir,
                   const std::string& userName) override;
    int FixTrtFile(const std::string& path, std::string& newPath, const std::string& userDir,
                   const std::string& userName) override;
    // folder is the help folder.
    int MinorFileError(int fileType, int status, std::string& text,
                       const std::string& folder) override;
    void ShowRsbDetails(const std::string& path, const std::string& block,
                        int currentLevel) override;
    void ShowRspDetails(const std::string& path, const Response& response) override;
    void ShowTrtDetails(const std::string& path, const TreatmentGroup& group) override;

private:
    CFileRepairer Repairer(const std::string& helpFolder) const;
    void NoDetails(const std::string& path);

    platform::Ui& m_ui;
    SorvikRepairExports m_exports;
};

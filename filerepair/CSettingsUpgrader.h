#pragma once

#include <string>

#include "filerepair/CUpgradeFiles.h"
#include "lib/settings/CFileHelper.h"
#include "platform/ui/Ui.h"

// Checks a user or parameters file that failed to load and, when only its
// minor version is older, offers to convert it in place. A conversion keeps a
// backup of the old file beside it (".usr.bak", ".prm.bak").
class CSettingsUpgrader {
public:
    // The check results.
    static constexpr int kUsable = 200;
    static constexpr int kNotUsable = 201;

    explicit CSettingsUpgrader(platform::Ui& ui, CUpgradeFiles files = CUpgradeFiles());

    // 200 when the file is usable, as it was or after the upgrade; else 201.
    int CheckAndUpgradeUserFile(const std::string& path);
    int CheckAndUpgradeParamFile(const std::string& path);

    // 1 when the file of the header found was converted, else 0.
    int UpgradeUserFile(const std::string& path, const FileHead& head);
    int UpgradeParamFile(const std::string& path, const FileHead& head);
    int UpgradeParamFileV10(const std::string& path, const FileHead& head);

private:
    struct Kind;
    int CheckAndUpgrade(const Kind& kind, int status, const FileHead& head,
                        const std::string& path);
    // Reads the old file, converts it and writes the backup and the new file;
    // every failure but a refusal of the converter is reported.
    template <class Convert>
    int Upgrade(const std::string& path, const char* extension, Convert convert);
    int Box(const std::string& text, unsigned type);

    platform::Ui& m_ui;
    CUpgradeFiles m_files;
};

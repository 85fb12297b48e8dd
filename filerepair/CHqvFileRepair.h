#pragma once

#include <string>

#include "filerepair/CUpgradeFiles.h"
#include "platform/ui/Ui.h"

// The probe and chamber file that failed to load: checked where it lies and,
// when it is a version 1.0 file, upgraded in place after the person agrees,
// with a backup of the old file beside it (".hqv.bak"). What cannot be fixed
// is explained in one warning.
class CHqvFileRepair {
public:
    explicit CHqvFileRepair(platform::Ui& ui, CUpgradeFiles files = CUpgradeFiles());

    // 1 when there is nothing to fix or the file was upgraded, else 0.
    int FixHqvFile(const std::string& szFile, const std::string& szDefaultDir);
    // The warning around text; 0.
    int ShowHqvFixError(const std::string& text);

private:
    int Box(const std::string& text, unsigned type);

    platform::Ui& m_ui;
    CUpgradeFiles m_files;
};

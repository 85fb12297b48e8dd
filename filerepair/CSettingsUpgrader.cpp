/*
 * Decides whether a user or parameters file can be used, as it is or after a conversion. The two
 * public checks load the file and pass its status and header to CheckAndUpgrade, which asks the
 * person and calls the upgrade method held in the Kind record. That method picks a converter by
 * the header's version. Upgrade then reads the old bytes, converts them in memory and leaves the
 * backup and the replacement to m_files, so it writes nothing until a converter has delivered an
 * image.
 */
#include "filerepair/CSettingsUpgrader.h"

#include "filerepair/LoadStatus.h"
#include "filerepair/SettingsConverters.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/Text.h"

// One record for each kind of file, which keeps CheckAndUpgrade free of tests for the kind. The
// texts are format strings and must fit their arguments: cannotRecover takes two integers,
// converted and notConverted take four, attempt takes none.
struct CSettingsUpgrader::Kind {
    int major;
    int minor;
    const char* cannotRecover;
    const char* attempt;
    const char* converted;
    const char* notConverted;
    int (CSettingsUpgrader::*upgrade)(const std::string&, const FileHead&);
};

CSettingsUpgrader::CSettingsUpgrader(platform::Ui& ui, CUpgradeFiles files)
    : m_ui(ui), m_files(std::move(files)) {}

int CSettingsUpgrader::Box(const std::string& text, unsigned type) {
    return m_ui.GetHost().MessageBox(text, m_ui.AppTitle(), type);
}

int CSettingsUpgrader::CheckAndUpgradeUserFile(const std::string& path) {
    static const Kind kUser{CUserFile::kMajor,
                            CUserFile::kMinor,
                            "Cannot recover User File V%d to V%d",
                            "Attempt to upgrade User File?",
                            "Successfully converted User File V%d.%d to V%d.%d",
                            "Unable to convert User File V%d.%d to V%d.%d",
                            &CSettingsUpgrader::UpgradeUserFile};
    CUserFile user;
    const int status = LoadStatus(user.Load(path, 1), user.m_Status);
    return CheckAndUpgrade(kUser, status, user.m_FileHead, path);
}

int CSettingsUpgrader::CheckAndUpgradeParamFile(const std::string& path) {
    static const Kind kParams{CParamFile::kMajor,
                              CParamFile::kMinor,
                              "Cannot recover Parameters File V%d to V%d",
                              "Attempt to upgrade Parameters File?",
                              "Successfully converted Parameters File V%d.%d to V%d.%d",
                              "Unable to convert Parameters File V%d.%d to V%d.%d",
                              &CSettingsUpgrader::UpgradeParamFile};
    CParamFile params(m_ui.GetHost(), m_ui.Loop().GetClock());
    params.path = path;
    const int status = LoadStatus(params.LoadOrDefault(0, 0, 1, 1), params.status);
    return CheckAndUpgrade(kParams, status, params.lastHeader, path);
}

// A major mismatch is only reported, since no conversion is tried across major versions. A status
// other than the two header ones is refused without a box, so only kStatusHeadMinor reaches the
// question.
int CSettingsUpgrader::CheckAndUpgrade(const Kind& kind, int status, const FileHead& head,
                                       const std::string& path) {
    if (status == kStatusOk) {
        return kUsable;
    }
    if (status == kStatusHeadMajor) {
        Box(platform::Format(kind.cannotRecover, head.Major, kind.major), platform::MB_OK);
        return kNotUsable;
    }
    if (status != kStatusHeadMinor) {
        return kNotUsable;
    }
    if (Box(kind.attempt, platform::MB_YESNO) != platform::IDYES) {
        return kNotUsable;
    }
    const int converted = (this->*kind.upgrade)(path, head);
    // For a header of 1.0 and a kind at 1.2, the user text would read "Successfully converted User
    // File V1.0 to V1.2".
    Box(platform::Format(converted == 1 ? kind.converted : kind.notConverted, head.Major,
                         head.Minor, kind.major, kind.minor),
        platform::MB_OK);
    return converted == 1 ? kUsable : kNotUsable;
}

// Only 1.0 has a converter; another header gives 0 with the file untouched, and CheckAndUpgrade
// then shows the notConverted text.
int CSettingsUpgrader::UpgradeUserFile(const std::string& path, const FileHead& head) {
    if (head.Major != 1 || head.Minor != 0) {
        return 0;
    }
    return Upgrade(path, "usr", upgrade::ConvertUserFileV10);
}

// Each version goes straight to the converter of its own layout, not through a chain: 1.0 by way
// of UpgradeParamFileV10, 1.1 to ConvertParamFileV11. A header of 1.2 or 2.0 gives 0.
int CSettingsUpgrader::UpgradeParamFile(const std::string& path, const FileHead& head) {
    if (head.Major != 1) {
        return 0;
    }
    if (head.Minor == 0) {
        return UpgradeParamFileV10(path, head);
    }
    if (head.Minor != 1) {
        return 0;
    }
    return Upgrade(path, "prm", upgrade::ConvertParamFileV11);
}

// Public, so it can be called without UpgradeParamFile and tests the header itself.
int CSettingsUpgrader::UpgradeParamFileV10(const std::string& path, const FileHead& head) {
    if (head.Major != 1 || head.Minor != 0) {
        return 0;
    }
    return Upgrade(path, "prm", upgrade::ConvertParamFileV10);
}

template <class Convert>
int CSettingsUpgrader::Upgrade(const std::string& path, const char* extension, Convert convert) {
    // Only a file with its kind's extension is converted: its backup must
    // never be the file itself.
    const std::string withBackup =
        CFileHelper::ReplaceExtension(path, extension, std::string(extension) + ".bak");
    // The name serves this test alone; the backup really written is named by CUpgradeFiles, which
    // adds a number when ".bak" is taken.
    if (withBackup.empty() || withBackup == path) {
        return 0;
    }
    CFileHelper reporter(m_ui.GetHost());
    std::string old;
    try {
        // The same bytes feed the converter and the backup, so the backup holds exactly what was
        // converted.
        old = platform::File::ReadAll(path);
    } catch (const platform::FileException& e) {
        reporter.ShowExceptionReport(e);
        return 0;
    }
    const std::optional<std::string> image = convert(old);
    // An empty optional is the converter's refusal. No file has been written at this point, so
    // there is nothing to undo.
    if (!image) {
        return 0;
    }
    std::string failure;
    if (!m_files.BackupAndReplace(path, old, *image, failure)) {
        Box(failure, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

/*
 * Decides step by step whether a probe and chamber file can be upgraded, and changes nothing on
 * disk until the checks have passed and the person has agreed. FixHqvFile checks the location,
 * reads the whole file into memory, judges its header and converts the bytes to a new image. Only
 * then does it ask, and CUpgradeFiles gets both the old bytes and the new image to write. Refusals
 * before the question go through ShowHqvFixError, whose result is also the method's result.
 */
#include "filerepair/CHqvFileRepair.h"

#include "filerepair/SettingsConverters.h"
#include "lib/settings/ByteFields.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

CHqvFileRepair::CHqvFileRepair(platform::Ui& ui, CUpgradeFiles files)
    : m_ui(ui), m_files(std::move(files)) {}

int CHqvFileRepair::Box(const std::string& text, unsigned type) {
    return m_ui.GetHost().MessageBox(text, m_ui.AppTitle(), type);
}

// The result is 0 in every case, so a caller can warn and give up in one return statement. The
// closing rule is appended directly to text, so text must end with its own line break.
int CHqvFileRepair::ShowHqvFixError(const std::string& text) {
    const std::string rule = "--------------\r\n";
    Box("Custom Cuvette File\r\nIt is not possible to upgrade the Custom Cuvette File.\r\n" + rule +
            text + rule +
            "Please report this error to Dravik.\r\n\r\nTo avoid seening this message, please "
            "rename 'PELNO.hqv'",
        platform::MB_OK | platform::MB_ICONWARNING);
    return 0;
}

int CHqvFileRepair::FixHqvFile(const std::string& szFile, const std::string& szDefaultDir) {
    const char* file = szFile.c_str();
    // A missing file counts as nothing to fix, so it gives 1 without a message.
    if (CFileHelper::FileExists(szFile, 0) == 0) {
        return 1;
    }
    if (CFileHelper::FileExists(szDefaultDir, 1) == 0) {
        return ShowHqvFixError(platform::Format(
            "Unable to find expected default directory.\r\n[%s]\r\n", szDefaultDir.c_str()));
    }
    // The expected path is derived from the default folder, so a copy lying anywhere else is
    // refused even when its contents could be converted.
    const std::string expected = CHqvFile(szDefaultDir).GetFilePath();
    if (!platform::SamePath(expected, szFile)) {
        return ShowHqvFixError(
            platform::Format("Existing HQV file not in same location as "
                             "expected.\r\nCurrent[%s]\r\nExpected[%s]\r\n",
                             file, expected.c_str()));
    }
    std::string old;
    try {
        old = platform::File::ReadAll(szFile);
    } catch (const platform::FileException&) {
        return ShowHqvFixError(platform::Format("Unable to open [%s]\r\n", file));
    }
    // The header of an older minor version (the reserved value 0) is the only
    // one that may be fixed here, and only version 1.0 is upgraded.
    FileHead head;
    // The four fields are read from offsets 0, 4, 8 and 12 only when a full header is there. For a
    // shorter file head keeps its initial values, and the size test below refuses it before they
    // matter.
    if (old.size() >= upgrade::kHeaderSize) {
        const auto* p = reinterpret_cast<const uint8_t*>(old.data());
        head = {le::GetI32(p), le::GetI32(p + 4), le::GetI32(p + 8), le::GetI32(p + 12)};
    }
    if (old.size() < upgrade::kHeaderSize || head.Minor == CHqvFile::kMinor || head.Reserved != 0) {
        return ShowHqvFixError(platform::Format("Cannot 'fix' HQV File [%s]\r\n", file));
    }
    // Major 1 with Minor 0 is the only pair that gets past this test; Major 2 with Minor 0, for
    // instance, ends here.
    if (head.Major != 1 || head.Minor != 0) {
        return ShowHqvFixError(platform::Format("Cannot Upgrade HQV File [%s]\r\n", file));
    }
    // The conversion works in memory before the question is asked, so a damaged file is reported
    // without offering an upgrade that would fail.
    const std::optional<std::string> image = upgrade::ConvertHqvFileV10(old);
    if (!image) {
        return ShowHqvFixError(platform::Format("Errors in HQV File [%s]\r\n", file));
    }
    if (Box("Upgrade HQV File?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES) {
        return 0;
    }
    const std::string backup = CFileHelper::ReplaceExtension(szFile, "hqv", "hqv.bak");
    if (backup.empty() || backup == szFile) {
        return 0;
    }
    std::string failure;
    if (!m_files.BackupAndReplace(szFile, old, *image, failure)) {
        Box(failure, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    Box("Successfully Upgraded HQV File.", platform::MB_OK | platform::MB_ICONINFORMATION);
    return 1;
}

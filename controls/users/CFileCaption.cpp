/*
 * Builds a window caption from a title, a text for the file and a modified mark. SetFile looks for
 * the file at the moment it is called and stores the text, so GetCaption does not notice a file
 * that appears or goes later.
 */
#include "controls/users/CFileCaption.h"

#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "resources/MendraDialogStrings.h"

namespace {

constexpr uint32_t kIdsFileNotFound = 19004;
constexpr uint32_t kIdsFileNotSet = 19005;
constexpr uint32_t kIdsCaptionFormat = 31501;

}  // namespace

void CFileCaption::SetFile(const std::string& path) {
    const res::StringTable& strings = res::MendraDialogStringTable();
    if (path.empty()) {
        m_szFile = strings.Get(kIdsFileNotSet);
    } else if (CFileHelper::FileExists(path, 0)) {
        m_szFile = CFileHelper::GetExistingFileName(path);
    } else {
        m_szFile = strings.Get(kIdsFileNotFound);
    }
}

int CFileCaption::SetModified(int bModified) {
    if (m_bModified == bModified) {
        return 0;
    }
    m_bModified = bModified;
    return 1;
}

int CFileCaption::ChangeModified(int bModified) {
    return SetModified(bModified);
}

std::string CFileCaption::GetCaption() const {
    // The format takes the title, the file text and the mark, in that order.
    const std::string& format = res::MendraDialogStringTable().Get(kIdsCaptionFormat);
    return platform::Format(format.c_str(), m_szTitle.c_str(), m_szFile.c_str(),
                            m_bModified == 1 ? "Modified" : "");
}

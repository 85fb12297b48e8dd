/*
 * Picks a folder by means of a file dialog. DoModal offers a dummy file name and keeps the path
 * that comes back, and GetFolder cuts that name out again, so both must use the same DummyFileName
 * text.
 */
#include "controls/users/CDirectoryDialog.h"

#include "resources/MendraDialogStrings.h"

namespace {

constexpr uint32_t kIdsTitle = 286;
constexpr uint32_t kIdsDummyName = 287;

}  // namespace

CDirectoryDialog::CDirectoryDialog(platform::Window* parent, std::string initialFolder)
    : m_pParent(parent), m_szInitialFolder(std::move(initialFolder)) {}

std::string CDirectoryDialog::DummyFileName() {
    return res::MendraDialogStringTable().Get(kIdsDummyName);
}

int CDirectoryDialog::DoModal() {
    // Without a parent that has a Ui there is no host to show the dialog, and this counts as
    // cancelled.
    if (m_pParent == nullptr || m_pParent->GetUi() == nullptr) {
        return platform::IDCANCEL;
    }
    platform::FileDialogRequest request;
    request.open = true;
    request.title = res::MendraDialogStringTable().Get(kIdsTitle);
    request.fileName = DummyFileName();
    request.initialFolder = m_szInitialFolder;
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_NOCHANGEDIR;
    const auto chosen = m_pParent->GetUi()->GetHost().FileDialog(request);
    // A cancel leaves the path of an earlier choice in place.
    if (!chosen) {
        return platform::IDCANCEL;
    }
    m_szPathName = *chosen;
    return platform::IDOK;
}

std::string CDirectoryDialog::GetFolder() const {
    std::string folder = m_szPathName;
    const std::string dummy = DummyFileName();
    const size_t at = folder.find(dummy);
    if (at != std::string::npos) {
        folder.erase(at, dummy.size());
    }
    // No trailing separator, except for the root.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

/*
 * Collects a name for a new user, turns it into a folder name and prepares the folders that the
 * user's files go into. Each change of the name or of the parent folder rebuilds the path line
 * through UserFolder. OK runs a chain of checks, asks before touching the disk and closes with
 * IDOK only when a user file path is ready. m_szUsersFolder has two roles: it is the parent folder
 * while the dialog runs and the full user file path after IDOK. Choosing an existing user file
 * sets m_bRecreate, which lets OK accept a folder that is already there.
 */
#include "controls/users/NewUserDlg.h"

#include <cctype>

#include "controls/users/CDirectoryDialog.h"
#include "controls/users/CMendraCtrl.h"
#include "controls/users/UserListFile.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "resources/dialogs/MendraLoginDialogs.h"

// The name goes into the user list as well as into the user file.
static_assert(UserListFile::kNameChars >= CUserFile::kNameChars);

namespace {

constexpr uint32_t kIdName = 250;
constexpr uint32_t kIdPath = 251;
constexpr uint32_t kIdBrowse = 252;
constexpr uint32_t kIdRecreate = 323;
constexpr uint32_t kIdOK = 326;
constexpr uint32_t kIdCancel = 327;
constexpr uint32_t kIdHelp = 309;

}  // namespace

std::string AppendUsersFolder(const std::string& folder) {
    // The search is case-sensitive and matches anywhere in the path, so "D:/Users/Lab" comes back
    // unchanged while "D:/Data" gets "Users" joined to it.
    if (folder.empty() || folder.find("Users") != std::string::npos) {
        return folder;
    }
    return CFileHelper::JoinPath(folder, "Users");
}

NewUserDlg::NewUserDlg(CMendraCtrl& ctrl, std::string listFolder,
                       std::function<int(const std::string&)> isNameInList)
    : platform::Dialog(res::dialogs::NewUser(), ctrl.GetUi()),
      m_ctrl(ctrl),
      m_isNameInList(std::move(isNameInList)),
      m_szUsersFolder(std::move(listFolder)) {
    OnCommand(kIdName, platform::EN_CHANGE, [this] { UpdatePathLine(); });
    OnCommand(kIdOK, platform::BN_CLICKED, [this] { OnOKButton(); });
    OnCommand(kIdCancel, platform::BN_CLICKED, [this] { EndDialog(platform::IDCANCEL); });
    OnCommand(kIdRecreate, platform::BN_CLICKED, [this] { OnRecreate(); });
    OnCommand(kIdBrowse, platform::BN_CLICKED, [this] { OnBrowse(); });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] { m_ctrl.ShowHelp(kHelpContext); });
    On(platform::WM_HELP, [this](uintptr_t, intptr_t) {
        m_ctrl.ShowHelp(kHelpContext);
        return intptr_t{1};
    });
}

const std::string& NewUserDlg::Str(uint32_t id) const {
    return m_ctrl.Strings().Get(id);
}

// Dropping both separators keeps the result a single folder level, and dropping the dots rules out
// "..". The other characters keep their order: "Dr. A/B" gives "DrAB".
std::string NewUserDlg::CleanName(const std::string& name) {
    std::string clean;
    for (char c : name) {
        switch (c) {
            case ' ':
            case '\\':
            case '/':
            case ':':
            case '?':
            case '*':
            case '.':
                break;
            default:
                clean += c;
        }
    }
    return clean;
}

// Reads the edit as it stands now, so the result follows typing without a stored copy of the name.
std::string NewUserDlg::UserFolder() const {
    return CFileHelper::JoinPath(m_szUsersFolder, CleanName(m_NameEdit.GetWindowText()));
}

void NewUserDlg::UpdatePathLine() {
    // A change notice can come before OnInitDialog has attached the edit; there is no name to read
    // then.
    if (m_NameEdit.IsWindow()) {
        SetDlgItemText(kIdPath, UserFolder());
    }
}

bool NewUserDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_NameEdit.SubclassDlgItem(kIdName, *this);
    m_NameEdit.SetLimitText(kNameChars);
    // Without a name from SetUserName the edit starts with the placeholder text, which OK refuses
    // until it is changed.
    if (m_szUserName.empty()) {
        m_szUserName = Str(274);
    }
    if (!m_szUsersFolder.empty() && m_szUsersFolder.back() != '/') {
        m_szUsersFolder += '/';
    }
    // The constructor passed only the list's folder; the users folder is completed here. This
    // appends on every initialisation, so one object serves one run.
    m_szUsersFolder += Str(276);
    m_NameEdit.SetWindowText(m_szUserName);
    UpdatePathLine();
    GotoDlgCtrl(&m_NameEdit);
    m_bRecreate = 0;
    // False tells the dialog manager that the focus has been set already; true would move it to
    // the default control.
    return false;
}

void NewUserDlg::BackToName() {
    GotoDlgCtrl(&m_NameEdit);
}

// The checks on the name come first and return to the edit, so nothing has been created on disk
// when one of them fails.
void NewUserDlg::OnOKButton() {
    UpdatePathLine();
    platform::Host& host = GetUi()->GetHost();
    const std::string name = m_NameEdit.GetWindowText();
    const std::string clean = CleanName(name);
    const char* caption = CFileHelper::kCaption;
    if (platform::CompareNoCase(name, Str(274)) == 0) {
        host.MessageBox(Str(284), caption, platform::MB_OK);
        BackToName();
        return;
    }
    // Compares the cleaned name, so "New User" and "New.User" are both refused, whatever the
    // placeholder text is.
    if (clean == "NewUser") {
        host.MessageBox(Str(285), caption, platform::MB_OK);
        BackToName();
        return;
    }
    // A name such as "..." cleans to nothing and would make the users folder itself the user's
    // folder.
    if (clean.empty()) {
        host.MessageBox(Str(62), caption, platform::MB_OK);
        BackToName();
        return;
    }
    // The list is asked for the name as typed, not the cleaned one. Two names that differ only in
    // removed characters, such as "Al B" and "AlB", pass here and meet at the folder test below.
    if (m_isNameInList && m_isNameInList(name) == 1) {
        host.MessageBox(platform::Format(Str(280).c_str(), name.c_str()), caption, platform::MB_OK);
        BackToName();
        return;
    }
    const std::string folder = UserFolder();
    const std::string userFile = platform::Format(Str(291).c_str(), folder.c_str(), clean.c_str());
    if (CFileHelper::FileExists(folder, 1) == 1) {
        const std::string text = m_bRecreate == 1
                                     ? std::string("Attempt to recreate user?")
                                     : platform::Format(Str(281).c_str(), folder.c_str());
        // Declining ends the whole dialog. Accepting goes on with the existing folder only when
        // re-creating; otherwise it leads back to the name for another choice.
        if (host.MessageBox(text, caption, platform::MB_OKCANCEL | platform::MB_ICONWARNING) !=
            platform::IDOK) {
            EndDialog(platform::IDCANCEL);
            return;
        }
        if (m_bRecreate == 1) {
            m_szUserName = name;
            // Replaced only right before closing, because UserFolder builds on this member and
            // would join the name to a file path.
            m_szUsersFolder = userFile;
            EndDialog(platform::IDOK);
            return;
        }
        BackToName();
        return;
    }
    if (host.MessageBox(platform::Format(Str(278).c_str(), folder.c_str()), caption,
                        platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK) {
        // Declining to create the folder leaves the dialog open, unlike declining at an existing
        // folder.
        return;
    }
    if (CFileHelper::CreateFolderTree(folder) != 1) {
        if (host.MessageBox(platform::Format(Str(279).c_str(), folder.c_str()), caption,
                            platform::MB_OKCANCEL) != platform::IDOK) {
            EndDialog(platform::IDCANCEL);
            return;
        }
        BackToName();
        return;
    }
    const std::string settings = folder + Str(282);
    const std::string tabrixs = folder + Str(283);
    // The results of these two calls are not used; the existence test below decides, which also
    // covers folders that were there before.
    CFileHelper::CreateFolderTree(settings);
    CFileHelper::CreateFolderTree(tabrixs);
    m_szUserName = name;
    if (CFileHelper::FileExists(settings, 1) == 1 && CFileHelper::FileExists(tabrixs, 1) == 1) {
        m_szUsersFolder = userFile;
        EndDialog(platform::IDOK);
        return;
    }
    // Without both folders the user cannot be created.
    host.MessageBox(platform::Format(Str(279).c_str(), settings.c_str()), caption, platform::MB_OK);
    EndDialog(platform::IDCANCEL);
}

void NewUserDlg::OnRecreate() {
    platform::Host& host = GetUi()->GetHost();
    // Asks again after an unsuitable choice, until a usable file is picked or the file dialog is
    // cancelled. Cancelling leaves the name and m_bRecreate as they were.
    for (;;) {
        platform::FileDialogRequest request;
        request.open = true;
        request.title = "Select User File";
        request.filter = "User Files (*.usr)|*.usr||";
        request.defaultExt = "usr";
        request.initialFolder = m_szUsersFolder;
        // These flags demand an existing path but not an existing file, so a typed name can still
        // be missing; that is tested below.
        request.flags = platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
        const auto chosen = host.FileDialog(request);
        if (!chosen) {
            return;
        }
        const std::string fileName = CFileHelper::GetNameFromPath(*chosen);
        const size_t dot = fileName.rfind('.');
        // The test for a missing dot has to come first, since substr throws when it starts at
        // npos. The extension may be in either case: ".USR" passes.
        if (dot == std::string::npos ||
            platform::CompareNoCase(fileName.substr(dot), ".usr") != 0) {
            host.MessageBox("Selected file is not a .usr file", CFileHelper::kCaption,
                            platform::MB_OK);
            continue;
        }
        if (!platform::File::Exists(*chosen)) {
            host.MessageBox("Requested file does not exist.", CFileHelper::kCaption,
                            platform::MB_OK);
            continue;
        }
        m_bRecreate = 1;
        // "AnnaSmith.usr" gives "Anna Smith".
        const std::string base = fileName.substr(0, dot);
        std::string name;
        for (size_t i = 0; i < base.size(); ++i) {
            // The cast matters: isupper is undefined for negative values, which a plain char can
            // hold. Every capital after the first character gets a space, so "JRSmith" gives "J R
            // Smith"; CleanName removes the spaces again for the folder.
            if (i > 0 && std::isupper(static_cast<unsigned char>(base[i]))) {
                name += ' ';
            }
            name += base[i];
        }
        m_NameEdit.SetWindowText(name);
        UpdatePathLine();
        return;
    }
}

void NewUserDlg::OnBrowse() {
    CDirectoryDialog picker(this, m_szUsersFolder);
    if (picker.DoModal() != platform::IDOK) {
        return;
    }
    // The path line shows the folder after "Users" has been joined, so the user sees the real
    // destination and not just the folder picked.
    m_szUsersFolder = AppendUsersFolder(picker.GetFolder());
    UpdatePathLine();
}

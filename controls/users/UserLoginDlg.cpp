/*
 * Lets a person choose, add, edit or remove a user and hands the chosen user's files to the main
 * control. m_iSelected holds the chosen list id or kNewUser. SelectUser turns an id into the
 * user's file, folder and name, and LoadUserDetails then follows the links from the user file to
 * the settings set, the parameters and the add-on, repairing or reporting what does not load;
 * SelectUser therefore has to come first. Each list operation reads the file afresh and writes it
 * back whole, so nothing in memory has to be kept in step with it.
 */
#include "controls/users/UserLoginDlg.h"

#include <sys/stat.h>

#include "controls/users/CMendraCtrl.h"
#include "controls/users/NewUserDlg.h"
#include "controls/users/Preferences.h"
#include "lib/records/CPluginTexts.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Text.h"
#include "resources/dialogs/MendraLoginDialogs.h"

namespace {

// These ids have to match the controls of the UserLogin template.
constexpr uint32_t kIdSummary = 288;
constexpr uint32_t kIdUsers = 249;
constexpr uint32_t kIdDelete = 391;
constexpr uint32_t kIdEdit = 260;
constexpr uint32_t kIdComPorts = 259;
constexpr uint32_t kIdDetails = 360;
constexpr uint32_t kIdHelp = 309;

// True when the index or id asked for does not match the file's contents. LoadUserDetails then
// shows a text and stops instead of sending the file to FixFile.
bool IsMinorError(int status) {
    return status == kStatusIndexNotFound || status == kStatusIdDifferent;
}

}  // namespace

UserLoginDlg::UserLoginDlg(CMendraCtrl& ctrl, std::string listFolder, std::string appFolder)
    : platform::Dialog(res::dialogs::UserLogin(), ctrl.GetUi()),
      m_ctrl(ctrl),
      m_szAppFolder(std::move(appFolder)),
      m_szListFolder(std::move(listFolder)) {
    // Built from the member, because the listFolder parameter has already been moved from.
    m_szListPath = CFileHelper::JoinPath(m_szListFolder, UserListFile::kFileName);
    OnCommand(kIdUsers, platform::CBN_SELCHANGE, [this] { OnSelChange(); });
    OnCommand(kIdDelete, platform::BN_CLICKED, [this] { OnDelete(); });
    OnCommand(kIdEdit, platform::BN_CLICKED, [this] { OnEditUser(); });
    OnCommand(kIdComPorts, platform::BN_CLICKED, [this] { RunComPorts(0); });
    OnCommand(kIdDetails, platform::BN_CLICKED, [this] { OnViewDetails(); });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] { m_ctrl.ShowHelp(kHelpContext); });
    On(platform::WM_HELP, [this](uintptr_t, intptr_t) {
        m_ctrl.ShowHelp(kHelpContext);
        return intptr_t{1};
    });
}

const std::string& UserLoginDlg::Str(uint32_t id) const {
    return m_ctrl.Strings().Get(id);
}

platform::Host& UserLoginDlg::Host() const {
    return m_ctrl.GetHost();
}

std::string UserLoginDlg::GetSummary() const {
    return m_szSummary;
}

// The text is kept even while there is no window, so GetSummary works whether or not the dialog is
// on screen.
void UserLoginDlg::SetSummary(const std::string& text) {
    m_szSummary = text;
    if (IsWindow()) {
        SetDlgItemText(kIdSummary, text);
    }
}

std::string UserLoginDlg::GetUsersFolder() const {
    return CFileHelper::JoinPath(m_szAppFolder, "Users");
}

// The list file.

bool UserLoginDlg::ReadList(UserListFile& list, bool checkPlatform, bool report) {
    // The read has two stages: the head and size are checked through an open file, then the
    // contents are read whole by path and parsed. With report set to false, the branches below
    // return without a message box.
    CFileHelper helper = report ? CFileHelper(Host()) : CFileHelper();
    platform::File file;
    platform::FileException error(platform::FileException::none, m_szListPath);
    if (!file.Open(m_szListPath, platform::File::modeRead, &error)) {
        helper.ReportFileException(error, m_szListPath);
        return false;
    }
    // LoadUserList asks for the platform check when it fills the dialog; the later single
    // operations on the same list pass false and skip it.
    const int head = helper.CheckFileHead(file, UserListFile::kMajor, UserListFile::kMinor,
                                          CFileHelper::GetPlatformId(), 0, checkPlatform ? 1 : 0);
    if (head != kStatusOk) {
        if (!report) {
            return false;
        }
        if (head == kStatusHeadPlatform) {
            Host().MessageBox(
                "At present, copying of PelnoUser.lst from a HPC to PC or vice versa "
                "is not supported",
                CFileHelper::kCaption, platform::MB_OK);
        } else if (head != kStatusUndefined) {
            helper.ShowFileError(m_szListPath, kFileTypeUserList, 4, head);
        }
        return false;
    }
    // The size check gets the length of the block after the header (4 bytes, the last user's id),
    // the entry size and the entry limit, so a partial entry or too long a list is refused before
    // parsing.
    const int size = helper.CheckFileSize(file, UserListFile::kHeadBlockSize,
                                          UserListFile::kEntrySize, UserListFile::kMaxUsers);
    if (size != kStatusOk) {
        if (report && size != kStatusUndefined) {
            helper.ShowFileError(m_szListPath, kFileTypeUserList, 5, size);
        }
        return false;
    }
    // The handle has served its purpose once the checks are done; ReadAll opens the path by
    // itself.
    file.Abort();
    std::string bytes;
    try {
        bytes = platform::File::ReadAll(m_szListPath);
    } catch (const platform::FileException& e) {
        helper.ShowExceptionReport(e);
        return false;
    }
    return list.FromBytes(bytes);
}

// Takes the complete list, so a caller has to read it first, change it and pass it back with its
// other entries intact.
bool UserLoginDlg::WriteList(const UserListFile& list) {
    try {
        platform::WriteFileAtomically(m_szListPath, list.ToBytes());
    } catch (const platform::FileException& e) {
        CFileHelper(Host()).ShowExceptionReport(e);
        return false;
    }
    return true;
}

// Moves the list aside, creates an empty one, tells the person where the old one is and loads the
// new one. False means that no usable list is in place, and OnInitDialog then closes the dialog.
bool UserLoginDlg::ReplaceUnusableList(const std::string& why) {
    platform::Host& host = Host();
    // Kept beside the new list, never over an older copy; a list that
    // cannot be moved aside is not replaced.
    std::string copy = m_szListPath + ".bad";
    // Tries "PelnoUsers.lst.bad" first, then ".bad2", ".bad3" and so on until a name is free.
    for (int n = 2; platform::File::Exists(copy); ++n) {
        copy = platform::Format("%s.bad%d", m_szListPath.c_str(), n);
    }
    try {
        platform::File::RenameNoReplace(m_szListPath, copy);
    } catch (const platform::FileException& e) {
        CFileHelper(host).ShowExceptionReport(e);
        return false;
    }
    // By now the old list is under its new name, so a failure here leaves no list at m_szListPath
    // but keeps the copy.
    if (CreateUserList(m_szListPath) != 1) {
        host.MessageBox(platform::Format("Unable to create %s\r\nExiting.", m_szListPath.c_str()),
                        CFileHelper::kCaption, platform::MB_OK);
        return false;
    }
    host.MessageBox(
        why + platform::Format(
                  "\r\n\r\nIt is kept as\r\n'%s'\r\nand a new, empty list is used. The users' "
                  "folders and files are untouched: to bring a user back into the list, choose "
                  "\"New User\", then \"Re-Create User\" and pick the user's file (its name "
                  "and \".usr\", in its folder in\r\n'%s').",
                  copy.c_str(), GetUsersFolder().c_str()),
        CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return LoadUserList() == 1;
}

// A default UserListFile has no entries and LastUser 0, so the new file is just the 20-byte head.
int UserLoginDlg::CreateUserList(const std::string& path) {
    try {
        platform::WriteFileAtomically(path, UserListFile{}.ToBytes());
    } catch (const platform::FileException& e) {
        CFileHelper(Host()).ShowExceptionReport(e);
        return 0;
    }
    return 1;
}

// Adds the "New User" line, recognised by its item data kNewUser and not by its text. Position -1
// appends it after the users. With clearFirst set to 1 it becomes the sole line and is selected.
void UserLoginDlg::AddNewUserEntry(int position, int clearFirst) {
    if (!m_UserCombo.IsWindow()) {
        return;
    }
    if (clearFirst == 1) {
        m_UserCombo.ResetContent();
    }
    const int at = m_UserCombo.InsertString(position, Str(274));
    m_UserCombo.SetItemData(at, kNewUser);
    if (clearFirst == 1 && m_UserCombo.GetCount() == 1) {
        m_UserCombo.SetCurSel(0);
    }
}

// Fills the combo and sets m_iSelected, but not the user's file, folder or name; SelectUser has to
// follow for those. Returns 0 when the list cannot be read, with "New User" as the one choice.
int UserLoginDlg::LoadUserList() {
    if (m_UserCombo.IsWindow()) {
        m_UserCombo.ResetContent();
    }
    UserListFile list;
    if (!ReadList(list, true, true)) {
        AddNewUserEntry(0, 1);
        m_iSelected = kNewUser;
        return 0;
    }
    if (m_UserCombo.IsWindow()) {
        for (const UserListEntry& e : list.Entries) {
            const int at = m_UserCombo.AddString(e.Name);
            m_UserCombo.SetItemData(at, e.Id);
        }
    }
    // "New User" has to be the last line, because SelectUserById falls back to the last line when
    // it finds no match.
    AddNewUserEntry(-1, 0);
    // An empty list still has LastUser 0, which matches no entry, so "New User" is asked for
    // directly.
    SelectUserById(list.Entries.empty() ? kNewUser : list.LastUser);
    return 1;
}

// Selects by item data, not by line number, so the order of the combo does not matter. Without a
// combo window the id is taken unchecked. With one, an id that no line carries ends on "New User":
// LastUser 5 in a list with ids 0 to 2 does so.
void UserLoginDlg::SelectUserById(int id) {
    m_iSelected = id;
    if (!m_UserCombo.IsWindow()) {
        return;
    }
    for (int i = 0; i < m_UserCombo.GetCount(); ++i) {
        if (m_UserCombo.GetItemData(i) == id) {
            m_UserCombo.SetCurSel(i);
            return;
        }
    }
    m_UserCombo.SetCurSel(m_UserCombo.GetCount() - 1);
    m_iSelected = kNewUser;
}

// Makes an id the current user by copying its file, folder and name from the list into the
// members. For kNewUser it runs the whole New User sequence instead, which opens a dialog, so
// callers that only want to clear the details must not pass it.
int UserLoginDlg::SelectUser(int id) {
    if (id == kNewUser) {
        m_iSelectResult = RunNewUser();
        return m_iSelectResult;
    }
    UserListFile list;
    if (!ReadList(list, false, true)) {
        m_iSelectResult = 0;
        return 0;
    }
    for (UserListEntry& e : list.Entries) {
        if (e.Id == id) {
            m_iSelected = id;
            m_szUserFile = e.UserFile;
            m_szUserDir = CFileHelper::GetFolderFromPath(e.UserFile, 0);
            m_szUserName = e.Name;
            // The mark is written the first time a user is chosen; later choices leave the list
            // file untouched.
            if (e.Selected != 1) {
                e.Selected = 1;
                if (!WriteList(list)) {
                    m_iSelectResult = 0;
                    return 0;
                }
            }
            break;
        }
    }
    m_iSelectResult = 1;
    return 1;
}

// Stores the id that LoadUserList selects the next time the list is loaded. "New User" is refused
// because it is not an entry of the list.
int UserLoginDlg::SaveLastUser(int id) {
    if (id == kNewUser) {
        return 0;
    }
    UserListFile list;
    if (!ReadList(list, false, true)) {
        return 0;
    }
    list.LastUser = id;
    return WriteList(list) ? 1 : 0;
}

// Returns the new entry's id, or -1 when the list cannot be read, is full or cannot be written.
int UserLoginDlg::AddUser(const std::string& name, const std::string& userFilePath) {
    UserListFile list;
    if (!ReadList(list, false, true)) {
        return -1;
    }
    // A list never grows past what its size check accepts.
    if (static_cast<int>(list.Entries.size()) >= UserListFile::kMaxUsers) {
        Host().MessageBox(platform::Format("The user list already holds %d users.\r\nDelete a "
                                           "user before adding another.",
                                           UserListFile::kMaxUsers),
                          CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return -1;
    }
    UserListEntry entry;
    // An id is the entry's position, so a list of three users (0, 1, 2) gives the next one id 3.
    // This stays unique because DeleteUser closes the gap it makes.
    entry.Id = static_cast<int32_t>(list.Entries.size());
    entry.Name = name;
    entry.UserFile = userFilePath;
    list.Entries.push_back(entry);
    return WriteList(list) ? entry.Id : -1;
}

// Points the selected user's entry at another user file. The mark goes back to 0, so the next
// SelectUser for this id sets it and writes the list again.
int UserLoginDlg::UpdateUserListEntry(const std::string& userFilePath, const std::string& name) {
    UserListFile list;
    if (!ReadList(list, false, true)) {
        return 0;
    }
    for (UserListEntry& e : list.Entries) {
        if (e.Id == m_iSelected) {
            e = {m_iSelected, name, userFilePath, 0};
            return WriteList(list) ? 1 : 0;
        }
    }
    return 0;
}

// Given to NewUserDlg as its name check. Case is ignored, so "Anna" and "ANNA" count as the same
// user.
int UserLoginDlg::IsUserNameInList(const std::string& name) {
    UserListFile list;
    // An unreadable list counts as a match, so that no user is created on it.
    if (!ReadList(list, false, true)) {
        return 1;
    }
    for (const UserListEntry& e : list.Entries) {
        if (platform::CompareNoCase(e.Name, name) == 0) {
            return 1;
        }
    }
    return 0;
}

int UserLoginDlg::DeleteUser(int id) {
    UserListFile list;
    if (!ReadList(list, false, true)) {
        return 0;
    }
    // A fresh list has LastUser 0, so after a deletion LoadUserList selects the first remaining
    // user, or "New User" when none is left.
    UserListFile kept;
    for (const UserListEntry& e : list.Entries) {
        if (e.Id == id) {
            continue;
        }
        UserListEntry copy = e;
        // Ids above the deleted one move down to stay equal to the positions: deleting 1 from 0,
        // 1, 2, 3 turns 2 into 1 and 3 into 2. An id remembered from before the deletion may
        // therefore mean another user afterwards.
        if (copy.Id > id) {
            --copy.Id;
        }
        kept.Entries.push_back(copy);
    }
    // The new list replaces the old one in one step: a failure leaves the
    // old list as it was.
    return WriteList(kept) ? 1 : 0;
}

// Users.

int UserLoginDlg::RunNewUser() {
    // Runs the New User dialog, adds the entry, creates the files where needed and makes the new
    // user current. Returns 0 when the person cancels or the entry cannot be added, and in both
    // cases no user files are created here.
    NewUserDlg dlg(m_ctrl, m_szListFolder,
                   [this](const std::string& name) { return IsUserNameInList(name); });
    if (dlg.DoModal() != platform::IDOK) {
        return 0;
    }
    const int id = AddUser(dlg.GetUserName(), dlg.GetUserFile());
    if (id == -1) {
        return 0;
    }
    m_iSelected = id;
    // A user file that is already there belongs to a user being put back into the list; it is
    // kept, and no default files are made.
    if (!platform::File::Exists(dlg.GetUserFile())) {
        m_szUserFile = dlg.GetUserFile();
        CreateUserFiles(dlg.GetUserFile(), dlg.GetUserName());
    }
    LoadUserList();
    // LoadUserList has just selected the last user who logged in, so the new user has to be
    // selected after it. SelectUser then fills in the file and name that LoadUserDetails needs.
    SelectUserById(id);
    SelectUser(id);
    LoadUserDetails(0);
    PushUserToControl();
    return 1;
}

// Makes the user file, a parameters file and a settings file, linked from user to set to
// parameters, then asks for the ports.
int UserLoginDlg::CreateUserFiles(const std::string& userFilePath, const std::string& name) {
    platform::Host& host = Host();
    CUserFile user(host, m_ctrl.GetClock());
    user.SetDefaultUserDetails();
    user.m_Block1.UserName = name;
    // The user file is saved first; the paths of the other two files are then taken from the user
    // object.
    if (user.DoSave(userFilePath) == 1) {
        CParamFile params(host, m_ctrl.GetClock());
        params.path = user.m_ParamFile;
        params.DoSave();
        CSetFile set(host, m_ctrl.GetClock());
        set.m_Path = user.m_SetFile;
        set.m_Set.Index = 0;
        set.SetDefaultSet(0);
        set.SetDefaultNames();
        // The link needs the index and id of the saved parameters entry, so the parameters are
        // saved before the set is.
        set.m_Set.Params = {params.current.index, params.current.id, user.m_ParamFile};
        if (set.DoSave() == 1) {
            // The user starts on the set just made.
            user.SetSetFile(set.m_Path, set.m_Set.Id, set.m_Set.Index);
            user.DoSave(userFilePath);
        }
    }
    // RunComPorts edits the file named by m_szUserFile, so the member has to be set before the
    // call.
    m_szUserFile = userFilePath;
    RunComPorts(1);
    return 1;
}

// Opens the preferences for m_szUserFile with the add-on type found by the last LoadUserDetails.
// With cancelDisabled set to 1, as for newly made user files, the dialog is told to disable its
// Cancel. Returns 1 on OK.
int UserLoginDlg::RunComPorts(int cancelDisabled) {
    Preferences dlg(m_ctrl);
    dlg.SetUserFile(m_szUserFile);
    dlg.SetHelpFile(m_ctrl.GetHelpPath());
    dlg.SetAddOn(m_iAddOnType, m_iAddOnType != 0 ? 1 : 0);
    dlg.SetCancelDisabled(cancelDisabled);
    return dlg.DoModal() == platform::IDOK ? 1 : 0;
}

// Reads the user file again and gives the control its name and email. OnInitDialog uses the result
// to decide whether an automatic login may go ahead.
int UserLoginDlg::PushUserToControl() {
    CUserFile user(Host(), m_ctrl.GetClock());
    if (user.Load(m_szUserFile, 0) != 1) {
        return 0;
    }
    m_ctrl.SetUserName(user.m_Block1.UserName);
    m_ctrl.SetUserEmail(user.m_Block1.Email);
    return 1;
}

// Walks from the user file to the set, the parameters and the add-on, giving the control each part
// as soon as it is loaded. A failure part of the way therefore leaves the control with the earlier
// parts, puts the reason in the summary and returns 0. A repaired file's new path is written back
// into whatever links to it, so that the next load finds it. With checkPorts set to 1 a port
// conflict also gives 0.
int UserLoginDlg::LoadUserDetails(int checkPorts) {
    if (m_iSelected == kNewUser) {
        // No user is chosen: nothing of the one chosen before (a user since
        // deleted among them) stays to be shown or used.
        m_szUserFile.clear();
        m_szUserDir.clear();
        m_szUserName.clear();
        SetSummary("User Details\r\n\tNew User\r\n\tNo Details");
        return 0;
    }
    platform::Host& host = Host();
    IMendraFileRepair& repair = m_ctrl.GetFileRepair();
    const std::string usersFolder = GetUsersFolder();
    CUserFile user(host, m_ctrl.GetClock());
    if (user.Load(m_szUserFile, 1) != 1) {
        std::string newPath;
        const int fixed =
            repair.FixFile(kFileTypeUser, m_szUserFile, newPath, usersFolder, m_szUserName);
        if (fixed == 0) {
            SetSummary("User File Recovery Failed");
            return 0;
        }
        // With result 1 the path in newPath replaces the user file. The list entry has to be
        // updated before SelectUser runs below, since SelectUser takes the path from the list and
        // would bring back the old one.
        if (fixed == 1) {
            m_szUserFile = newPath;
            if (UpdateUserListEntry(newPath, m_szUserName) != 1) {
                SetSummary("Failed to update User List");
                return 0;
            }
            if (user.Load(m_szUserFile, 0) != 1) {
                SetSummary("Failed to reload User File");
                return 0;
            }
            SelectUser(m_iSelected);
            RunComPorts(0);
            m_szUserDir = CFileHelper::GetFolderFromPath(m_szUserFile, 0);
        }
    }
    PushUserToControl();

    // The user's settings set.
    CSetFile set(host, m_ctrl.GetClock());
    std::string setPath = user.m_SetFile;
    if (set.GetDetails(setPath, user.m_Block3.SetIndex, user.m_Block3.SetId, 0, 1) != 1) {
        const int status = set.m_Status;
        // The file itself is not sent for repair here; the person gets the text for a wrong index
        // or id.
        if (IsMinorError(status)) {
            std::string text;
            repair.MinorFileError(kFileTypeSettings, status, text);
            SetSummary(text);
            return 0;
        }
        std::string newPath;
        if (repair.FixFile(kFileTypeSettings, setPath, newPath, usersFolder, m_szUserName) == 0) {
            SetSummary("Unable to recover from Set File Error");
            return 0;
        }
        // The index and id from the user file referred to the old settings file, so they are not
        // used for the replacement.
        if (newPath.empty() || set.GetDetails(newPath, 0, 0, 1, 1) != 1) {
            SetSummary("Set File Error");
            return 0;
        }
        setPath = newPath;
        // Without this save the user file would still name the damaged set, and the repair would
        // be needed again at the next load.
        user.SetSetFile(setPath, set.m_Set.Id, set.m_Set.Index);
        user.DoSave(m_szUserFile);
    }
    m_ctrl.SetCurrentSet(setPath, static_cast<int16_t>(set.m_Set.Index),
                         static_cast<int16_t>(set.m_Set.Id));

    // The parameters entry the set names.
    CParamFile params(host, m_ctrl.GetClock());
    params.path = set.m_Set.Params.Path;
    if (params.LoadOrDefault(set.m_Set.Params.Index, set.m_Set.Params.Id, 0, 1) != 1) {
        const int status = params.status;
        if (IsMinorError(status)) {
            std::string text;
            repair.MinorFileError(kFileTypeParameters, status, text);
            SetSummary(text);
            return 0;
        }
        std::string newPath;
        if (repair.FixFile(kFileTypeParameters, params.path, newPath, usersFolder, m_szUserName) ==
            0) {
            SetSummary("Unable to recover from Parameter File Error");
            return 0;
        }
        params.path = newPath;
        if (newPath.empty() || params.LoadOrDefault(0, 0, 1, 1) != 1) {
            SetSummary("Parameters File Error");
            return 0;
        }
        // The set holds the link to the parameters, so the set is what has to be saved after this
        // repair, not the user file.
        set.m_Set.Params = {params.current.index, params.current.id, newPath};
        set.DoSave();
    }
    m_ctrl.SetParamFile(params.path, params.current.index, params.current.id);

    // Probe and chamber texts.
    CHqvFile hqv(host, m_szAppFolder);
    // Trouble with this file does not stop the login: the texts below have defaults, and the
    // repair's result is not used.
    if (hqv.Load() != 1 && hqv.m_Status == kStatusHeadMinor) {
        std::string ignored;
        repair.FixFile(kFileTypeProbeChamber, hqv.GetFilePath(), ignored, m_szAppFolder, "");
    }
    const ParamSet& p = params.current;
    const ProbeDefinition definition = ProbeDefinition::Read(p.probeDefinition.data());
    std::string probeText = "Unknown Probe Type";
    if (hqv.SetProbeType(p.iProbeType) == 1 && !hqv.m_ProbeName.empty()) {
        probeText = hqv.m_ProbeName;
    }
    std::string chamberText = " ";
    // The chamber is looked up by probe type, chamber type and light type together; the light's
    // suffix is added to its name.
    if (hqv.SetChamberType(p.iProbeType, definition.ChamberType, p.iLightType, 0) == 1) {
        chamberText = hqv.m_ChamberName + hqv.m_LightSuffix;
    }

    // The add-on module the parameters name.
    std::string addOnLine = " ";
    // Cleared first, so that a user without an add-on does not keep the type of the user shown
    // before.
    m_iAddOnType = 0;
    if (p.addOnType != 0) {
        m_iAddOnType = static_cast<int16_t>(p.addOnType);
        addOnLine =
            platform::Format("Add-On = %s", CPluginTexts().GetPluginName(m_iAddOnType, 1).c_str());
        std::string kflPath = p.addOnFile.Get();
        int32_t kflIndex = p.addOnIndex;
        int32_t kflId = p.addOnId;
        // Just type 1 has its file opened and repaired here; for other types the link from the
        // parameters goes to the control as it stands.
        if (m_iAddOnType == 1) {
            CKflFile kfl(host, m_ctrl.GetClock());
            kfl.path = kflPath;
            if (kfl.LoadOrDefault(kflIndex, kflId, 0, 1) != 1) {
                const int status = kfl.status;
                if (IsMinorError(status)) {
                    std::string text;
                    repair.MinorFileError(kFileTypeModule, status, text);
                    SetSummary(text);
                    return 0;
                }
                std::string newPath;
                if (repair.FixFile(kFileTypeModule, kflPath, newPath, usersFolder, m_szUserName) ==
                    0) {
                    SetSummary("Unable to recover from KFL File Error");
                    return 0;
                }
                kfl.path = newPath;
                if (newPath.empty() || kfl.LoadOrDefault(0, 0, 1, 1) != 1) {
                    SetSummary("KFL File Error");
                    return 0;
                }
                kflPath = newPath;
                kflIndex = kfl.currentIndex;
                kflId = kfl.current.Id;
                // The parameters hold the add-on link, so they are saved with the replacement's
                // path, index and id.
                params.current.addOnIndex = kflIndex;
                params.current.addOnId = kflId;
                params.current.addOnFile.Set(kflPath);
                params.DoSave();
            }
        }
        m_ctrl.SetPlugin(1, kflPath, static_cast<int16_t>(kflIndex), static_cast<int16_t>(kflId));
        m_ctrl.SetIPluginType(static_cast<int16_t>(m_iAddOnType));
    } else {
        // Clears the add-on that an earlier user may have left in the control.
        m_ctrl.SetPlugin(0, "", 0, 0);
    }
    // String 275 is used as a format and has to take three texts in this order: probe, chamber,
    // add-on. A part that is missing is a single space.
    SetSummary(platform::Format(Str(275).c_str(), probeText.c_str(), chamberText.c_str(),
                                addOnLine.c_str()));
    // This comes last because it needs the add-on type found above. The summary is already set, so
    // a conflict leaves the user's details on view.
    if (checkPorts == 1 && CheckComPortConflict(host, user.m_Block1.AnalyserPort,
                                                user.m_Block1.AddOnPort, m_iAddOnType, 1) == 0) {
        return 0;
    }
    return 1;
}

// The ports and edit commands work on the selected user's file, so they are disabled while "New
// User" is selected.
void UserLoginDlg::EnableUserButtons(int id) {
    const bool user = id != kNewUser;
    if (platform::Window* w = GetDlgItem(kIdComPorts)) {
        w->EnableWindow(user);
    }
    if (platform::Window* w = GetDlgItem(kIdEdit)) {
        w->EnableWindow(user);
    }
    // "New User" has no details to view; choosing a user enables them again.
    if (platform::Window* w = GetDlgItem(kIdDetails); w != nullptr && !user) {
        w->EnableWindow(false);
    }
}

void UserLoginDlg::OnViewDetails() {
    if (m_iSelected == kNewUser || m_szUserFile.empty()) {
        return;
    }
    m_ctrl.GetFileRepair().ShowUsrDetails(m_szUserFile, m_szAppFolder);
}

// The dialog.

bool UserLoginDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // The combo has to be attached before the list is loaded, since the list methods skip it while
    // it has no window.
    m_UserCombo.SubclassDlgItem(kIdUsers, *this);
    platform::Host& host = Host();
    const std::string folder = CFileHelper::StripTrailingBackslash(m_szListFolder);
    if (CFileHelper::FileExists(folder, 1) != 1) {
        host.MessageBox(platform::Format("Programming Error.\r\nExpected Path to location of "
                                         "PelnoUsers.lst invalid\r\n'%s'",
                                         m_szListFolder.c_str()),
                        CFileHelper::kCaption, platform::MB_OK);
        EndDialog(platform::IDCANCEL);
        return true;
    }
    const std::string unableToCreate =
        platform::Format("Unable to create %s\r\nExiting.", m_szListPath.c_str());
    // A list path that names no file (a FIFO, a device, a folder) is neither
    // read nor replaced by a new list: the person is told what it is.
    struct stat listStat {};
    // stat follows symbolic links, so a link to a regular file passes. A path that does not exist
    // fails the call and goes on to the creation below.
    if (::stat(m_szListPath.c_str(), &listStat) == 0 && !S_ISREG(listStat.st_mode)) {
        CFileHelper(host).CheckLoadable(m_szListPath);
        EndDialog(platform::IDCANCEL);
        return true;
    }
    if (!platform::File::Exists(m_szListPath) && CreateUserList(m_szListPath) != 1) {
        host.MessageBox(unableToCreate, CFileHelper::kCaption, platform::MB_OK);
        EndDialog(platform::IDCANCEL);
        return true;
    }
    // A list larger than the largest list (a runaway or sparse file) is not
    // read: its head and size would only be reported as damage.
    constexpr int64_t kLargestList =
        UserListFile::kEntriesOffset + int64_t{UserListFile::kEntrySize} * UserListFile::kMaxUsers;
    const int64_t listSize = platform::File::GetIdentity(m_szListPath).size;
    // The limit is 20 + 608 * 50 = 30420 bytes, so a file of 30421 bytes is moved aside unread. At
    // or below the limit, LoadUserList does the finer checks.
    if (listSize > kLargestList) {
        if (!ReplaceUnusableList(platform::Format(
                "'%s'\r\nis too large to be a users list (%lld bytes; a list of %d users has "
                "%lld): it is not read.",
                m_szListPath.c_str(), static_cast<long long>(listSize), UserListFile::kMaxUsers,
                static_cast<long long>(kLargestList)))) {
            EndDialog(platform::IDCANCEL);
            return true;
        }
    } else if (LoadUserList() != 1 &&
               !ReplaceUnusableList(platform::Format("The users list\r\n'%s'\r\ncould not be read.",
                                                     m_szListPath.c_str()))) {
        EndDialog(platform::IDCANCEL);
        return true;
    }
    int ready = 0;
    // With an empty list m_iSelected is kNewUser, so this call opens the New User dialog at once.
    // If that is cancelled, the login dialog stays open on "New User".
    if (SelectUser(m_iSelected) == 1 && LoadUserDetails(0) == 1) {
        ready = PushUserToControl();
    }
    EnableUserButtons(m_iSelected);
    if (m_bAutoLogin != 0) {
        // Cleared at first use, so a failed automatic login leaves an ordinary dialog. A
        // successful one ends here without OnOK, so neither the port check nor SaveLastUser runs.
        m_bAutoLogin = 0;
        // Only a user whose files loaded can be logged in without the dialog.
        if (ready == 1) {
            EndDialog(platform::IDOK);
        }
    }
    return true;
}

void UserLoginDlg::OnSelChange() {
    const int index = m_UserCombo.GetCurSel();
    if (index < 0) {
        return;
    }
    const int id = static_cast<int>(m_UserCombo.GetItemData(index));
    // Choosing the current user again reloads nothing.
    if (id == m_iSelected) {
        return;
    }
    const int previous = m_iSelected;
    if (SelectUser(id) != 1) {
        if (platform::Window* w = GetDlgItem(kIdDetails)) {
            w->EnableWindow(false);
        }
        // The choice did not work, so the combo and the user's members are put back to the
        // previous user.
        SelectUserById(previous);
        SelectUser(previous);
    } else {
        // For "New User", RunNewUser has already selected the user, loaded the details and
        // informed the control.
        if (id != kNewUser) {
            m_iSelected = id;
            LoadUserDetails(0);
            PushUserToControl();
        }
        // EnableUserButtons can disable this button but not enable it, so it is enabled here first
        // and the call below has the last word.
        if (platform::Window* w = GetDlgItem(kIdDetails)) {
            w->EnableWindow(true);
        }
    }
    EnableUserButtons(m_iSelected);
}

void UserLoginDlg::OnOK() {
    // Cancelling the New User dialog at this point closes the login as well, with IDCANCEL.
    if (m_iSelected == kNewUser && RunNewUser() != 1) {
        EndDialog(platform::IDCANCEL);
        return;
    }
    // The files are loaded again, this time with the port check. On failure the dialog stays open
    // so that the person can correct the ports or choose another user.
    if (LoadUserDetails(1) != 1) {
        return;
    }
    if (SelectUser(m_iSelected) != 1) {
        Host().MessageBox("Errors exist in PelnoUsers.lst", CFileHelper::kCaption, platform::MB_OK);
        return;
    }
    if (SaveLastUser(m_iSelected) == 1) {
        m_szUserDir = CFileHelper::GetFolderFromPath(m_szUserFile, 0);
    } else {
        // A last user that could not be saved does not stop the login, but the user folder is left
        // empty.
        m_szUserDir.clear();
    }
    EndDialog(platform::IDOK);
}

void UserLoginDlg::OnDelete() {
    platform::Host& host = Host();
    if (m_iSelected == kNewUser) {
        host.MessageBox("It is not allowed to delete this entry.", CFileHelper::kCaption,
                        platform::MB_OK);
        return;
    }
    // This is a notice with just an OK button; the deletion follows once it is closed.
    host.MessageBox(std::string("This will remove user from list, but") +
                        " NOT delete user folders or files. \n" +
                        "To re-add user to list, use Add New " + "then Re-Create User button.",
                    CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONINFORMATION);
    if (DeleteUser(m_iSelected) != 1) {
        return;
    }
    LoadUserList();
    const int index = m_UserCombo.GetCurSel();
    // The ids have been renumbered, so the new selection is read from the reloaded combo and not
    // from the old m_iSelected.
    const int id = index < 0 ? kNewUser : static_cast<int>(m_UserCombo.GetItemData(index));
    m_iSelected = id;
    if (id != kNewUser) {
        SelectUser(id);
        LoadUserDetails(0);
        PushUserToControl();
    } else {
        // SelectUser is left out because it would open the New User dialog. LoadUserDetails alone
        // clears the deleted user's file, folder and name.
        LoadUserDetails(0);
    }
    EnableUserButtons(m_iSelected);
}

void UserLoginDlg::OnEditUser() {
    CUserFile user(Host(), m_ctrl.GetClock());
    if (user.Load(m_szUserFile, 1) != 1) {
        Host().MessageBox("Problem accessing " + m_szUserFile, CFileHelper::kCaption,
                          platform::MB_OK);
        return;
    }
    // The control is told about the selected user before its editors open, because
    // DoParametersEditors is not passed the user.
    m_ctrl.SetUserName(user.m_Block1.UserName);
    m_ctrl.SetUserEmail(user.m_Block1.Email);
    m_ctrl.SetUserDir(m_szUserDir);
    m_ctrl.SetUserFileName(m_szUserFile);
    if (m_ctrl.DoParametersEditors(0) == 1) {
        // The editors may have changed the files, so the list entry and the linked files are read
        // again to refresh the summary and the control.
        SelectUser(m_iSelected);
        LoadUserDetails(0);
    }
}

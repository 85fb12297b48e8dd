#pragma once

#include <cstdint>
#include <string>

#include "controls/users/UserListFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CMendraCtrl;

// "Select User, Login": keeps the user list, lets the operator choose,
// create, delete and inspect users and set their COM ports, checks the chosen
// user's files (handing broken ones to the repair library) and gives the
// user's files and details to the control.
class UserLoginDlg : public platform::Dialog {
public:
    static constexpr int kNewUser = 1000;
    static constexpr int kHelpContext = 10255;

    UserLoginDlg(CMendraCtrl& ctrl, std::string listFolder, std::string appFolder);

    void SetAutoLogin(int bAutoLogin) { m_bAutoLogin = bAutoLogin; }

    int CreateUserList(const std::string& path);
    int LoadUserList();
    int AddUser(const std::string& name, const std::string& userFilePath);
    int SelectUser(int id);
    void SelectUserById(int id);
    int SaveLastUser(int id);
    int UpdateUserListEntry(const std::string& userFilePath, const std::string& name);
    int IsUserNameInList(const std::string& name);
    int LoadUserDetails(int checkPorts);
    int PushUserToControl();
    int RunNewUser();
    int CreateUserFiles(const std::string& userFilePath, const std::string& name);
    void AddNewUserEntry(int position, int clearFirst);
    std::string GetUsersFolder() const;
    void EnableUserButtons(int id);
    int DeleteUser(int id);
    // Runs the preferences of the selected user; 1 after OK.
    int RunComPorts(int cancelDisabled);

    int GetSelectedId() const { return m_iSelected; }
    const std::string& GetUserFile() const { return m_szUserFile; }
    const std::string& GetUserDir() const { return m_szUserDir; }
    const std::string& GetUserName() const { return m_szUserName; }
    const std::string& GetListPath() const { return m_szListPath; }
    std::string GetSummary() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The list read and checked; false after a report.
    bool ReadList(UserListFile& list, bool checkPlatform, bool report);
    // Writes the list through a new file that replaces the old one.
    bool WriteList(const UserListFile& list);
    // A list that cannot be used is moved aside, under a name no file has,
    // and a new, empty list takes its place; the person is told where the
    // old one is and how the users come back (why: what is wrong with it).
    // False when the dialog cannot go on (and has been told so).
    bool ReplaceUnusableList(const std::string& why);
    void OnSelChange();
    void OnDelete();
    void OnEditUser();
    // The details of the chosen user's file; nothing while no user is chosen.
    void OnViewDetails();
    void SetSummary(const std::string& text);
    const std::string& Str(uint32_t id) const;
    platform::Host& Host() const;

    CMendraCtrl& m_ctrl;
    platform::ComboBox m_UserCombo;
    std::string m_szAppFolder;
    std::string m_szListFolder;
    std::string m_szListPath;
    int m_iSelected = kNewUser;
    std::string m_szUserFile;
    std::string m_szUserDir;
    std::string m_szUserName;
    int m_bAutoLogin = 0;
    int m_iSelectResult = 0;
    int m_iAddOnType = 0;
    std::string m_szSummary;
};

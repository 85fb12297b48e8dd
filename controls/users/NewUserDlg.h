#pragma once

#include <functional>
#include <string>

#include "lib/settings/CUserFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CMendraCtrl;

// The folder joined with "Users", unless its text names "Users" already; an
// empty folder stays empty.
std::string AppendUsersFolder(const std::string& folder);

// "New User": asks for the name of a new user, shows and creates the user's
// folder with its "Settings" and "Tabrixs" folders, or takes an existing user
// file to re-create a user that is missing from the list.
class NewUserDlg : public platform::Dialog {
public:
    static constexpr int kHelpContext = 10257;
    // What the user file's and the user list's name fields keep besides
    // their terminator.
    static constexpr int kNameChars = static_cast<int>(CUserFile::kNameChars) - 1;

    // isNameInList answers 1 when the user list holds the name already.
    NewUserDlg(CMendraCtrl& ctrl, std::string listFolder,
               std::function<int(const std::string&)> isNameInList);

    // The name with every character that could leave or split a folder name
    // removed: " ", "\", "/", ":", "?", "*" and ".".
    static std::string CleanName(const std::string& name);

    // After OK: the full path of the new user file, and the name as typed.
    const std::string& GetUserFile() const { return m_szUsersFolder; }
    const std::string& GetUserName() const { return m_szUserName; }
    int IsRecreate() const { return m_bRecreate; }
    void SetUserName(const std::string& name) { m_szUserName = name; }

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnOKButton(); }

private:
    void UpdatePathLine();
    std::string UserFolder() const;
    void OnOKButton();
    void OnRecreate();
    void OnBrowse();
    void BackToName();
    const std::string& Str(uint32_t id) const;

    CMendraCtrl& m_ctrl;
    std::function<int(const std::string&)> m_isNameInList;
    platform::Edit m_NameEdit;
    std::string m_szUsersFolder;
    std::string m_szUserName;
    int m_bRecreate = 0;
};

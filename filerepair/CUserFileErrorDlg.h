#pragma once

#include "filerepair/CRepairDlg.h"

// The user file's error dialog: Recreate the user file with a new user's
// values (and its folders when they are missing), Create one under a new
// name, Locate another, or Retry once its medium is back.
class CUserFileErrorDlg : public CRepairDlg {
public:
    static constexpr uint32_t IDD = 2000;
    static constexpr uint32_t kIdStatus = 2011;
    static constexpr uint32_t kIdHelp = 2012;

    explicit CUserFileErrorDlg(platform::Ui& ui);

protected:
    int LoadFile(const std::string& path) override;
    int CheckFile(const std::string& path) override;
    std::string FileLine() const override;
    void SetButtons() override;
    bool OnInitDialog() override;

    void OnRecreate() override;
    void OnCreateFile() override;
    void OnLocate() override;
    void OnRetry() override;

private:
    // A new user's record for the user name, saved at path; 1 on success.
    int SaveNewUser(const std::string& path);
    // Makes the user's folder with its settings and Tabrix folders; shows
    // what failed.
    bool MakeUserFolders(const std::string& folder);
    void SetStatus(const std::string& text);

    static const FileDialogTexts kFiles;
};

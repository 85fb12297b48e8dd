#pragma once

#include "filerepair/CRepairDlg.h"

// The error dialog of the add-on module's settings file. Recreate and Create
// both make a file with defaults under a name the person gives; Locate takes
// another file as it is; OK takes the file only when it loads by now.
class CFileErrorDlg : public CRepairDlg {
public:
    static constexpr uint32_t IDD = 2021;

    explicit CFileErrorDlg(platform::Ui& ui);

    // Runs the dialog for a file type: only the add-on module's file (13000);
    // any other type gives 2 without showing anything.
    int RunModal(int fileType);

protected:
    int LoadFile(const std::string& path) override;
    std::string FileLine() const override;
    bool OnInitDialog() override;
    void OnOK() override;

    // Recreate makes a file as Create does; Retry has nothing to do.
    void OnRecreate() override { OnCreateFile(); }
    void OnCreateFile() override;
    void OnLocate() override;

private:
    // Where the file dialogs start: the user's settings folder as far as it
    // exists.
    std::string InitialFolder() const;
    FileDialogTexts Files() const;

    std::string m_szType;
    std::string m_szExtension;
};

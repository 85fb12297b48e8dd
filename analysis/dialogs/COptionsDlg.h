#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// "Options...": how the recalculation and export dialogs open a file they
// have just written: with the program the system associates with its type
// (the spreadsheet), with a program the user names, or not at all. The caller
// sets the two flags and the program path, runs the dialog, and on OK takes
// them back when the changed flag is set.
class COptionsDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 1005;
    static constexpr uint32_t kIdNamedProgram = 1063;
    static constexpr uint32_t kIdSpreadsheet = 1062;
    static constexpr uint32_t kIdBrowse = 1064;
    static constexpr uint32_t kIdProgramName = 1065;
    static constexpr uint32_t kIdHelp = 1005;
    static constexpr uint32_t kHelpContext = 55030;
    // The options file keeps the path in 260 UTF-16 code units, zero included.
    static constexpr size_t kMaxProgramPath = 259;

    explicit COptionsDlg(platform::Window* parent);
    explicit COptionsDlg(platform::Ui& ui);

    virtual int Run(const std::string& helpFile);

    int m_bChanged = 0;
    int m_bUseSpreadsheet = 0;
    int m_bUseNamedProgram = 0;
    std::string m_szProgramPath;

protected:
    bool OnInitDialog() override;

private:
    void Bind();
    void Refresh();
    void OnSpreadsheetClicked();
    void OnNamedProgramClicked();
    void Browse();

    std::string m_szHelpFile;
};

#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// "Please select action to perform...": shows the data file under a quick
// check with its session counts, the count's report as a table, the question
// and what Cancel leaves behind; the check decides which of OK and Cancel may
// be pressed. Ends with IDOK or IDCANCEL.
class CFileActionDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 1011;
    static constexpr uint32_t kIdCancel = 1085;
    static constexpr uint32_t kIdOk = 2053;
    static constexpr uint32_t kIdList = 1084;
    static constexpr uint32_t kIdQuestion = 1082;
    static constexpr uint32_t kIdCancelText = 1080;
    static constexpr uint32_t kIdFileText = 1083;
    static constexpr uint32_t kIdHelp = 3;
    static constexpr uint32_t kHelpContext = 55032;

    explicit CFileActionDlg(platform::Window* parent);
    explicit CFileActionDlg(platform::Ui& ui);

    // Which buttons may be pressed; applied at once while the dialog shows.
    void SetButtons(int okEnabled, int cancelEnabled);
    // The report's lines end with CR LF, its cells are separated by tabs.
    virtual int Run(const std::string& helpFile, int fileType, const std::string& fileName,
                    int sessions, int emptySessions, const std::string& report);

    std::string m_szQuestion;
    std::string m_szCancelText;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    void Bind();
    void ApplyButtons();
    void FillList();
    // Shows the whole question and file text: a word wider than its static
    // (a long path) goes over lines of its own, and the statics grow
    // upwards as far as their texts need, the report above giving way.
    void FitTexts();

    std::string m_szFileText;
    int m_iSessions = 0;
    int m_iEmptySessions = 0;
    std::string m_szFileName;
    std::string m_szHelpFile;
    int m_iFileType = -1000;
    std::string m_szReport;
    int m_bOkEnabled = 0;
    int m_bCancelEnabled = 1;
};

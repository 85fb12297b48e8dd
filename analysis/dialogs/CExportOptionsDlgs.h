#pragma once

#include <cstdint>
#include <string>

#include <utility>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

// Shows or hides, enables or disables a dialog's control, where it has one.
void ShowDlgItem(platform::Window& dlg, uint32_t id, bool show);
void EnableDlgItem(platform::Window& dlg, uint32_t id, bool enable);

// A small dialog of check boxes, one bit of an information flags word each:
// the caller sets the file type and the flags, runs it, and on OK with the
// changed mark set takes the flags back.
class CExportFlagsDlg : public platform::Dialog {
public:
    static constexpr uint32_t kIdHelp = 1005;

    CExportFlagsDlg(const platform::DialogTemplate& tmpl, platform::Window* parent,
                    std::vector<std::pair<uint32_t, int32_t>> boxes, uint32_t helpContext);

    virtual int Run(int fileType, int32_t flags, const std::string& helpFile);

    int m_iFileType = 8000;
    int32_t m_iFlags = 0;
    int m_bChanged = 0;

protected:
    // The boxes from the flags, and what they enable.
    virtual void Show();

private:
    void OnBox(uint32_t id, int32_t bit);

    std::vector<std::pair<uint32_t, int32_t>> m_boxes;
    std::string m_szHelpFile;
};

// "Header Export Options": which session information an export writes
// (session time, user information, system information). The caller sets
// the file type and the information flags, runs the dialog and on OK with
// the changed mark set takes the flags back.
class CHeaderExportOptionsDlg : public CExportFlagsDlg {
public:
    static constexpr uint32_t IDD = 1001;
    static constexpr uint32_t kIdSessionTime = 1043;
    static constexpr uint32_t kIdDefined = 1050;
    static constexpr uint32_t kIdUserInfo = 1044;
    static constexpr uint32_t kIdUserName = 1045;
    static constexpr uint32_t kIdHeaderComment = 1046;
    static constexpr uint32_t kIdSystemInfo = 1047;
    static constexpr uint32_t kIdInstrument = 1048;
    static constexpr uint32_t kIdProbe = 1049;
    static constexpr uint32_t kHelpContext = 55021;

    explicit CHeaderExportOptionsDlg(platform::Window* parent);

    // The text that refuses the flags' session information, empty when
    // they are good.
    static std::string CheckFlags(int32_t flags);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void Show() override;

private:
    void OnDefined();

    platform::ComboBox m_defined;
};

// "Session 'Body' Export Options": treatments (grouped or not), comments and
// whether fluorescence traces are dropped.
class CBodyExportOptionsDlg : public CExportFlagsDlg {
public:
    static constexpr uint32_t IDD = 1002;
    static constexpr uint32_t kIdTreatments = 1037;
    static constexpr uint32_t kIdGroup = 1054;
    static constexpr uint32_t kIdComments = 1038;
    static constexpr uint32_t kIdDropKfl = 1087;
    static constexpr uint32_t kHelpContext = 55022;

    explicit CBodyExportOptionsDlg(platform::Window* parent);

protected:
    bool OnInitDialog() override;
    void Show() override;
};

#pragma once

#include <string>

#include "platform/ui/Dialog.h"

// Where a missing settings, parameters, response or treatment file is
// recreated: in the user's own folder, or at the path the user file holds.
class CRecreatePathDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2002;
    static constexpr uint32_t kIdUserPath = 2014;
    static constexpr uint32_t kIdFilePath = 2015;
    static constexpr uint32_t kIdUserPathText = 2016;
    static constexpr uint32_t kIdFilePathText = 2017;

    // File kinds.
    static constexpr int kSettings = 0;
    static constexpr int kParameters = 1;
    static constexpr int kResponse = 2;
    static constexpr int kTreatment = 3;

    explicit CRecreatePathDlg(platform::Ui& ui);

    // Runs the dialog for a kind: its result (IDOK 1); 2 without showing
    // anything for a kind outside 0 to 3.
    int RunModal(int kind);

    // 1 for the user's folder, 0 for the path from the user file.
    int m_iChoice = 1;
    std::string m_szUserPath;
    std::string m_szFilePath;
    std::string m_szUserPathText;
    std::string m_szFilePathText;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;

private:
    int m_iKind = 0;
};

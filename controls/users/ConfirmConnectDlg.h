#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

class CMendraCtrl;

// "Communications Error": says why the analyser or the add-on module could
// not be reached and lets the user retry, choose another COM port, work
// offline or go on without the add-on. Runs while the main window keeps
// working; a later error only refreshes its texts.
class ConfirmConnectDlg : public platform::Dialog {
public:
    // Results of the buttons.
    static constexpr int kWorkOffline = 100;
    static constexpr int kRetryAnalyser = 200;
    static constexpr int kRetryAddOn = 250;
    static constexpr int kComPortAnalyser = 300;
    static constexpr int kComPortAddOn = 350;
    static constexpr int kContinueWithout = 600;
    static constexpr int kConnected = -1;
    static constexpr int kNoError = -1;
    static constexpr int kHelpContext = 10280;

    explicit ConfirmConnectDlg(CMendraCtrl& ctrl);

    void SetPortError(int16_t iComPort, int16_t iError);
    void SetAddOnError(int16_t iAddOnType, int16_t iAddOnPort, int16_t iAddOnError);
    // Fills the title, problem and solution for the error codes in force.
    void UpdateTexts();
    // The analyser is connected again: nothing left to decide.
    void CloseOnConnect();

    const std::string& GetTitle() const { return m_szTitle; }
    const std::string& GetProblem() const { return m_szProblem; }
    const std::string& GetSolution() const { return m_szSolution; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void UpdateAddOnTexts(const std::string& name);
    const std::string& Str(uint32_t id) const;
    void OnRetry();
    void OnComPort();

    platform::Button m_WorkOffline;
    platform::Button m_ContinueWithout;
    std::string m_szProblem;
    std::string m_szSolution;
    std::string m_szTitle;
    CMendraCtrl& m_ctrl;
    int16_t m_iError = kNoError;
    int16_t m_iComPort = 0;
    int16_t m_iAddOnError = kNoError;
    int16_t m_iAddOnPort = 0;
    int16_t m_iAddOnType = 0;
};

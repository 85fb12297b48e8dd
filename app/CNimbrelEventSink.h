#pragma once

#include <cstdint>
#include <string>

#include "controls/livedata/_DNimbrel.h"

class CMainDlg;

// Routes the events of the live data control to the main dialog's handlers.
class CNimbrelEventSink final : public _DNimbrelEvents {
public:
    explicit CNimbrelEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void DoSendNewControlValues(const std::string& szNewBLine4) override;
    void DoFullInfo() override;
    void OnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                  int16_t bMaximized) override;
    void DataDumpMessage(const std::string& szMsg, int16_t bPromptToClear) override;
    void DoRequestControlValues() override;

private:
    CMainDlg& dlg_;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/users/CParamDialog.h"

class CMendraCtrl;

// "PELNO Internal Recording": the interval at which the analyser stores
// records in its own memory (block 1's fifth value, in 10-second units, 0
// off), sent at once with Apply; the analyser's memory as block 8 last
// reported it, its clearing, and the transfer of its records to the PC. The
// control keeps one for its life and runs it from DoInternalRecordingOptions.
class InternalRecordingDlg : public CParamDialog {
public:
    static constexpr uint32_t IDD = 235;
    static constexpr uint32_t kCheckMessage = 0x567;
    static constexpr int kHelpContext = 10119;

    static constexpr uint32_t kIdApply = 216;
    static constexpr uint32_t kIdEnable = 219;
    static constexpr uint32_t kIdInterval = 220;
    static constexpr uint32_t kIdOwnHelp = 261;
    static constexpr uint32_t kIdGroup = 334;
    static constexpr uint32_t kIdMemoryStatus = 336;
    static constexpr uint32_t kIdFreeRecords = 337;
    static constexpr uint32_t kIdTransfer = 338;
    static constexpr uint32_t kIdClearMemory = 339;
    // Intervals in units of 10 seconds.
    static constexpr int32_t kMinInterval = 1;
    static constexpr int32_t kMaxInterval = 360;

    explicit InternalRecordingDlg(CMendraCtrl& control);

    // The memory as the last block 8 reported it; redrawn while open.
    void SetMemoryStatus(int memoryOK, int freeRecords);
    // The interval check; final when OK, Transfer Data or Apply asks.
    int ValidateInterval(int final);

    // Set by the control before each run, and the run's results.
    int m_bTransfer = 0;
    int m_bMayAct = 0;
    int m_bConnected = 0;
    int32_t m_iInterval = 0;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool OwnButtonPressed(uint32_t id) override;
    int CheckField(uint32_t id, int afterFocusLoss) override;
    void ShowField(uint32_t id) override;
    const std::vector<uint32_t>& CheckOrder() const override;

private:
    void ShowGroupCaption();
    void ShowMemory();
    void OnEnable();
    void OnApply();
    void OnClearMemory();

    CMendraCtrl& m_control;
    int m_iFreeRecords = 0;
    int m_bMemoryOK = 0;
};

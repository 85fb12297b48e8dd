/*
 * Declares the receiver that the add-on control fires its events into, tying the control's event
 * interface to the dialog without either knowing the other's type.
 */
#pragma once

#include <cstdint>
#include <string>

#include "controls/fluorescence/_DGlimmet.h"

class CMainDlg;

// Routes the events of the fluorescence add-on control to the main dialog's handlers.
class CGlimmetEventSink final : public _DGlimmetEvents {
public:
    // Explicit, so a dialog is not turned into a sink by accident.
    explicit CGlimmetEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void OnMaxMin(int16_t iHeight) override;
    void FluorRecordDone(const std::string& szFluorData, int16_t iRecordType,
                         int16_t iPhase) override;
    void ConnectionChange(int16_t sOnOff, int32_t lReason) override;
    void WorkModeProgress(int16_t iWorkMode, int16_t iAction, int16_t iPhase, int16_t bAborted,
                          int16_t iAbortReason) override;
    void FluorLogEvent(int16_t iLogType, const std::string& szLogData) override;
    void FluorTakeRecord(int16_t iRecordType, int16_t iPahse, int32_t& lResult) override;
    void RequestEnterWorkMode(int16_t iWorkMode, int16_t bEnter, int16_t iWorkModeType,
                              int16_t iWorkModePhase, int32_t& plResult,
                              std::string& pszMessage) override;
    void FunctionFailed(int16_t sKFLFunction, int16_t sKFLAction, int16_t sKFLPhase,
                        int32_t& psActionTaken) override;

private:
    // Not owned. The dialog must outlive the control that fires here, which CMainDlg ensures by
    // destroying its controls in its destructor before its members go.
    CMainDlg& dlg_;
};

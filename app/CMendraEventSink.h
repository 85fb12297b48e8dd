/*
 * Declares the receiver that stands between the control's event interface and the main dialog. The
 * control calls the virtual methods of _DMendraEvents, and the overrides pass each call to the one
 * dialog given at construction. The sink keeps no state besides that reference, so it can serve
 * events in any order.
 */
#pragma once

#include <cstdint>
#include <string>

#include "controls/users/_DMendra.h"

// A forward declaration is enough, since the class stores just a reference. It keeps users of this
// header from depending on the whole dialog.
class CMainDlg;

// Routes the events of the users, parameters and settings control to the main dialog's
// handlers.
class CMendraEventSink final : public _DMendraEvents {
public:
    // Only binds the reference and calls nothing on the dialog, so a dialog may build its sink
    // while it is itself still under construction. No event should arrive before that construction
    // is finished.
    explicit CMendraEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    // The override keyword makes the compiler reject a signature that drifts away from the event
    // interface. Without it a changed parameter type would quietly declare a separate method.
    void SetBLine1(const std::string& szBLINE1) override;
    void SetBLine2(const std::string& szBLINE2) override;
    void SetBLine4(const std::string& szBLINE4) override;
    void SetBLine6(const std::string& szBLINE6) override;
    void SetBLine3(const std::string& szBLine3) override;
    void SetBLine5(const std::string& szBLine5) override;
    void StartParameterBlockTransfer(int16_t iLEDTuneRequired) override;
    void GraphModified() override;
    void ResetPelnoMemory() override;
    void DoStartDataDump() override;
    void DoRecordOptionsForSet(const std::string& szSetFile, int16_t iSetIDX, int16_t iSetID,
                               int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                               const std::string& szPluginFile) override;
    void DoGkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID) override;
    void RequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override;
    void DoRequestResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                                 int16_t iPluginType, int16_t iPluginIDX, int16_t iPluginID,
                                 const std::string& szPluginFile) override;
    void EnterOfflineWorkMode() override;
    void OnError(int16_t iError) override;
    void RequestDataUpdate() override;
    void DoRequestBatchRespEditor(const std::string& szRsbFile, int16_t iPluginType,
                                  int16_t iPluginIDX, int16_t iPluginID,
                                  const std::string& szPluginFile) override;
    // Non-const references are outputs to the control; const ones and plain values are inputs.
    void GetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax, int16_t& iMin,
                              int16_t& iDefaultMax, int16_t& iDefaultMin, std::string& szShort,
                              std::string& szLong, std::string& szUnits) override;
    void DoEditPluginOptions(int16_t iPluginType, int16_t iEditOption, std::string& bsPluginFile,
                             int32_t& iID, int32_t& iIDX, int32_t& iResult,
                             const std::string& szUserDir) override;
    void GetOverRiddenBLineValue(int16_t sPluginType, int16_t sBLine, int16_t sVarIDX, float& pfVal,
                                 int16_t& psResult) override;
    void GetPluginLog(int16_t iPluginType, const std::string& szPluginFile, int16_t iPluginID,
                      int16_t iPluginIDX, std::string& pszResult) override;

private:
    // Not owned: the dialog must outlive the sink. A reference cannot be reseated, so the sink
    // stays tied to this dialog.
    CMainDlg& dlg_;
};

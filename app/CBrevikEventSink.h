#pragma once

#include <cstdint>
#include <string>

#include "controls/soil/_DBrevik.h"

class CMainDlg;

// Routes the events of the soil respiration chamber control to the main dialog's handlers.
class CBrevikEventSink final : public _DBrevikEvents {
public:
    explicit CBrevikEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void AlarmLine(int16_t iHigh) override;
    void ForceZero() override;
    void RequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override;
    void GkqCycle(int16_t iStart) override;
    void GetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                       int32_t& iFileChanged, int16_t iEditorType,
                       int16_t iEditorSpecific) override;

private:
    CMainDlg& dlg_;
};

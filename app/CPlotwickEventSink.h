/*
 * Declares the receiver that ties the graph control's event interface to one main dialog, to which
 * the overrides pass their calls.
 */
#pragma once

#include <cstdint>
#include <string>

#include "controls/graph/_DPlotwick.h"

class CMainDlg;

// Routes the events of the graph control to the main dialog's handlers.
class CPlotwickEventSink final : public _DPlotwickEvents {
public:
    // Keeps a reference to the dialog and makes no call on it yet.
    explicit CPlotwickEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void GraphModeToggled(int16_t iGraphMode) override;
    void RequestGraphPreferences() override;
    void NewGraphFont(int16_t iFontIDX) override;
    void GetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax, int16_t& iMin,
                              int16_t& iDefaultMax, int16_t& iDefaultMin, std::string& szShort,
                              std::string& szLong, std::string& szUnits) override;

private:
    // Not owned; the dialog has to outlive the sink.
    CMainDlg& dlg_;
};

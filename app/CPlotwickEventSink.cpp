/*
 * Passes the graph control's events to the main dialog and returns its answers through reference
 * parameters.
 */
#include "app/CPlotwickEventSink.h"

#include "app/CMainDlg.h"

void CPlotwickEventSink::GraphModeToggled(int16_t iGraphMode) {
    dlg_.OnPlotwickGraphModeToggled(iGraphMode);
}

void CPlotwickEventSink::RequestGraphPreferences() {
    dlg_.OnPlotwickRequestGraphPreferences();
}

void CPlotwickEventSink::NewGraphFont(int16_t iFontIDX) {
    dlg_.OnPlotwickNewGraphFont(iFontIDX);
}

// Goes to the OnMendra handler, the same one CMendraEventSink uses, so both controls get their
// plugin graph settings from one place. A change to that handler affects both.
void CPlotwickEventSink::GetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                              int16_t& iMin, int16_t& iDefaultMax,
                                              int16_t& iDefaultMin, std::string& szShort,
                                              std::string& szLong, std::string& szUnits) {
    dlg_.OnMendraGetPluginGraphParams(iPluginType, iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin,
                                      szShort, szLong, szUnits);
}

/*
 * Declares the receiver that the diagnostics control fires its events into; it holds nothing but a
 * reference to the dialog that handles them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "controls/diagnostics/_DDiagnostics.h"

class CMainDlg;

// Routes the events of the diagnostics control to the main dialog's handlers.
class CDiagnosticsEventSink final : public _DDiagnosticsEvents {
public:
    explicit CDiagnosticsEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void SetD1Valves(const std::string& szValve) override;
    void GetDiagScreen(const std::string& szScreen) override;
    void SetD3Flows(const std::string& szVar, const std::string& szVal) override;
    void SetD4Values(const std::string& szAction, const std::string& szVal) override;
    void QuitDiagnostics() override;
    void SetD2Probe(const std::string& szProbe) override;
    void ResetStoredZeros(const std::string& szResetStr) override;

private:
    // Not owned; the dialog destroys its controls before its sinks, so no event arrives through a
    // dead reference.
    CMainDlg& dlg_;
};

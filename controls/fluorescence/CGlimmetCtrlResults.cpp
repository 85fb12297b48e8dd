// The calculation choice of "Recd.", its option dialogs, the results dialog
// and the Pn plot of the trace area.
#include "controls/fluorescence/CCalcOptionsDlg.h"
#include "controls/fluorescence/CCalcResultsDlg.h"
#include "controls/fluorescence/CCalcTypeDlg.h"
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/CLightUnitDlg.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Ui.h"

namespace {

// Keeps the size and moves the corner to 0,0, because the plot draws on its own image: an area
// from left 40 to right 340 becomes 0 to 300.
platform::Rect AtOrigin(const platform::Rect& r) {
    return {0, 0, r.Width(), r.Height()};
}

}  // namespace

// Returns 1 only after OK with a reported change. On cancel, on OK without a change and for
// another number, values stays as it came in, so a caller can pass its working copy.
int CGlimmetCtrl::RunOptionsDialog(int which, CalcChoiceValues& values, int calcType) {
    switch (which) {
        case 1: {
            CCalcOptionsDlg dlg(GetTopLevelParent());
            // Goes in but is not read back; only the parameters return to values.
            dlg.m_iAdaptationType = values.adaptationType;
            dlg.m_params = values.calcParams;
            if (dlg.Run(GetHelpPath(), 0, calcType) != platform::IDOK || !dlg.m_bChanged) {
                return 0;
            }
            values.calcParams = dlg.m_params;
            return 1;
        }
        case 2: {
            CLightUnitDlg dlg(GetTopLevelParent());
            dlg.m_iGain = values.gain;
            dlg.m_iModulation = values.modulation;
            dlg.m_iLed = values.led;
            if (dlg.Run(GetHelpPath(), 0) != platform::IDOK || !dlg.m_bChanged) {
                return 0;
            }
            values.gain = dlg.m_iGain;
            values.modulation = dlg.m_iModulation;
            values.led = dlg.m_iLed;
            return 1;
        }
        default:
            return 0;
    }
}

// Drops the results of the old type and replaces the listed definition fields with the new type's
// defaults. AdaptationType and CalcParams are not among them: RunCalcTypeDialog writes those once
// its checks have passed.
void CGlimmetCtrl::ChangeAdaptationType(int type) {
    // Has to run before the member is overwritten, so that the host hears about the running
    // adaptation under its old type.
    if (m_module.IsAdaptationRunning()) {
        m_events.WorkModeProgress(m_iAdaptationType, 0, 0, 1, 0);
    }
    m_iAdaptationType = static_cast<int16_t>(type);
    m_module.ClearResults();
    // The recording fields start again from the new type's defaults.
    CKflFile defaults(m_ui.GetHost(), m_ui.Loop().GetClock());
    defaults.SetDefaultRecord();
    // Applied after the general record defaults, so the type's values win where both set a field.
    defaults.SetDefaultsForType(type);
    const KflDefinition& d = defaults.current;
    m_definition.PromptWhenExpired = d.PromptWhenExpired;
    m_definition.AdaptBeforeRecording = d.AdaptBeforeRecording;
    m_definition.AdaptEachBatchLevel = d.AdaptEachBatchLevel;
    m_definition.AdaptationPeriod = d.AdaptationPeriod;
    m_definition.RecoveryPeriod = d.RecoveryPeriod;
    m_definition.AfterAdaptationCalc = d.AfterAdaptationCalc;
    m_definition.OnRecordCalc = d.OnRecordCalc;
    m_definition.CompleteWithCalc = d.CompleteWithCalc;
    m_definition.LevelEndCalc = d.LevelEndCalc;
    m_definition.TraceFlags = d.TraceFlags;
    m_definition.Reserved292 = d.Reserved292;
    m_definition.Reserved294 = d.Reserved294;
    // The trace flags are held in the definition and in the control; both have to change together.
    m_iTraceFlags = d.TraceFlags;
    m_module.StartDefinitionAdaptation(type);
    // Sets the "not required" state with start 0, so no adaptation begins here. OnRecordButton
    // starts it later, when it sees that the type has changed.
    SetAdaptationLights(0, 1);
    m_module.ResetAdaptationFlags();
    RepaintControl();
}

// Returns 1 with kind and repeat filled in, or 0 when the person cancels or the tuning is lacking.
// On 0 kind stays kCodeNone, and the record button, which OnRecordButton disabled, is enabled
// again.
int CGlimmetCtrl::RunCalcTypeDialog(int& kind, int& repeat) {
    kind = CKflModule::kCodeNone;
    repeat = 0;
    auto enableRecord = [this] {
        if (CGlimmetButton* record = GetButton(IDC_RECORD)) {
            record->EnableWindow(true);
        }
    };
    // The dialog works on this copy, so a cancel leaves the control's own settings alone.
    CalcChoiceValues values;
    values.gain = m_iGain;
    values.modulation = m_iModulation;
    values.led = m_iLed;
    values.adaptationType = m_iAdaptationType;
    values.calcParams = m_calcParams;
    CalcStateFlags state;
    // The order is the index into state.flags: Fv/Fm stands third, so its received mark lands in
    // flags[2]. A kind moved here has to move in the flags' readers as well.
    const int kinds[] = {kFluorTypeFs,     kFluorTypeFo,       kFluorTypeFvFm,
                         kFluorTypePsii,   kFluorTypeFoPrime,  kFluorTypePaired,
                         kFluorTypeLaPsii, kFluorTypeLaFoPrime};
    for (int i = 0; i < 8; ++i) {
        state.flags[static_cast<size_t>(i)] = m_module.IsResultReceived(kinds[i]);
    }
    state.flags[CalcStateFlags::kRunning] = m_module.IsAdaptationRunning();
    state.flags[CalcStateFlags::kSatisfied] = m_module.IsAdaptationSatisfied();

    CCalcTypeDlg dlg(GetTopLevelParent());
    // 199 is the host's plain record request, so the dialog is handed the kind that such a record
    // would take right now.
    if (dlg.Run(this, values, ResolveRecordKind(199, CKflModule::kCodeNone), state,
                m_module.IsTuned(), m_iParSetPoint, GetHelpPath()) != platform::IDOK) {
        enableRecord();
        return 0;
    }
    m_bFullRepaint = 1;
    const CalcChoiceValues& chosen = dlg.m_values;
    if (chosen.adaptationType != m_iAdaptationType) {
        ChangeAdaptationType(chosen.adaptationType);
    }
    // Only a calculation needs the tuning: an adaptation started from here
    // takes no measurement yet.
    const int type = dlg.m_iCalcType;
    if (dlg.m_bRepeatAdaptation == 0 &&
        (type == kFluorTypeFvFm || type == kFluorTypePsii || type == kFluorTypePaired) &&
        !m_module.IsTuned()) {
        MessageBox("KFL LED Tuning Not Performed\r\nCannot Perform Calculation");
        enableRecord();
        return 0;
    }
    // A setting is passed on only if it differs, and then counts as unconfirmed.
    if (chosen.gain != m_iGain) {
        m_iGain = chosen.gain;
        m_bGainConfirmed = 0;
        m_module.SetGain(0, m_iGain);
    }
    if (chosen.led != m_iLed) {
        SetLedUnconfirmed(chosen.led);
    }
    if (chosen.modulation != m_iModulation) {
        m_iModulation = chosen.modulation;
        m_bModulationConfirmed = 0;
        m_module.SetModulation(0, m_iModulation);
    }
    // Follows the three changes above, so the stored settings include the new gain, LED and
    // modulation.
    m_module.SetSettings(GetControlSettings());
    m_iAdaptationType = chosen.adaptationType;
    m_definition.AdaptationType = chosen.adaptationType;
    m_calcParams = chosen.calcParams;
    m_definition.CalcParams = chosen.calcParams;
    // The dialog's kind is mapped with the new type: PSII under type 2 becomes the light-adapted
    // PSII.
    kind = MapKindForAdaptation(m_iAdaptationType, type);
    repeat = dlg.m_bRepeatAdaptation;
    return 1;
}

// --- the results dialog -------------------------------------------------------------

CCalcResultsDlg& CGlimmetCtrl::ResultsDialog() {
    // Created on first use, then kept by the control, so later calls get the same object.
    if (!m_pResultsDlg) {
        m_pResultsDlg = std::make_unique<CCalcResultsDlg>(GetTopLevelParent());
    }
    return *m_pResultsDlg;
}

void CGlimmetCtrl::OnShowResults() {
    m_bNameDirty = 1;
    UpdateStatusStrip(0);
    CCalcResultsDlg& dlg = ResultsDialog();
    // An open dialog is only refreshed; running it again would open it twice.
    if (dlg.IsWindow()) {
        dlg.Refresh();
        return;
    }
    dlg.Run(&m_history, GetHelpPath());
}

// Posts the request, so the refresh runs after the current work. It does not create the dialog,
// unlike ResultsDialog.
void CGlimmetCtrl::ShowResultsIfOpen() {
    if (m_pResultsDlg && m_pResultsDlg->IsWindow()) {
        PostMessage(UM_SHOW_RESULTS);
    }
}

// --- the Pn plot ------------------------------------------------------------------

void CGlimmetCtrl::AddPnPoint(const FluorParamBlock& block) {
    // The point is stored even while the trace is shown, so it is there when the person switches
    // to the plot.
    m_pnPlot.AddPoint(block.pn, block.resultD, block.etr, block.status);
    if (m_bDataPlotShown) {
        m_pnPlot.Draw(*this, AtOrigin(m_rectTrace));
    }
}

void CGlimmetCtrl::ToggleDataPlot() {
    m_bDataPlotShown = m_bDataPlotShown ? 0 : 1;
    GetButton(IDC_TRACE_PLOT)->SetWindowText(m_bDataPlotShown ? "T" : "D");
    m_bRelayout = 1;
    m_bFullRepaint = 1;
    // Runs after the flag has flipped; the title is placed last, with the rectangles as this
    // layout leaves them.
    Layout(GetClientRect());
    PlacePlotTitle();
}

void CGlimmetCtrl::TogglePlotAxis() {
    if (!m_bDataPlotShown) {
        return;
    }
    m_pnPlot.ToggleAxis();
    m_pnPlot.Draw(*this, AtOrigin(m_rectTrace));
    // The title is placed again because the axis has changed.
    PlacePlotTitle();
}

void CGlimmetCtrl::PlacePlotTitle() {
    CGlimmetButton* plot = GetButton(IDC_PLOT);
    if (plot == nullptr || !m_bDataPlotShown) {
        return;
    }
    // PlaceTitle needs a drawn image to take its position from, so a plot without one is drawn
    // first.
    if (!m_pnPlot.HasImage()) {
        m_pnPlot.Draw(*this, AtOrigin(m_rectTrace));
    }
    // The plot's rectangle is on its own image, which sits at the trace area.
    m_pnPlot.PlaceTitle(*plot, m_rectTrace.left, m_rectTrace.top);
}

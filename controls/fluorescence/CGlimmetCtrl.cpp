#include "controls/fluorescence/CGlimmetCtrl.h"

#include "platform/ui/Ui.h"

CGlimmetCtrl::CGlimmetCtrl(_DGlimmetEvents& events, platform::Ui& ui, platform::Window* pParent,
                           uint32_t id, std::unique_ptr<IModuleLine> line)
    : m_events(events), m_ui(ui), m_port(std::move(line)), m_module(ui.Loop().GetClock()) {
    SetKind(platform::ControlKind::Custom);
    if (pParent && pParent->IsWindow()) {
        Create(*pParent, id, platform::Rect{}, platform::WS_CHILD | platform::WS_VISIBLE);
    } else {
        CreateTopLevel(ui, "Glimmet", platform::WS_VISIBLE, nullptr);
    }
    On(UM_MODULE_STATE, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        return OnModuleState(wParam, lParam);
    });
    On(UM_MODULE_WAKEUP_PROGRESS, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        OnWakeUpProgress(wParam, lParam);
        return 0;
    });

    // A default definition until the host loads one.
    CKflFile defaults(ui.GetHost(), ui.Loop().GetClock());
    defaults.SetDefaultRecord();
    SetDefinition(defaults.current);
    m_module.Reset();
    m_module.StartDefinitionAdaptation(m_iAdaptationType);
}

CGlimmetCtrl::~CGlimmetCtrl() {
    CloseLink();
}

void CGlimmetCtrl::SetDefinition(const KflDefinition& definition) {
    m_definition = definition;
    ApplyDefinition(definition);
}

void CGlimmetCtrl::ApplyDefinition(const KflDefinition& definition) {
    m_iGain = definition.Gain;
    m_iModulation = definition.ModulationLevel;
    m_iLed = definition.ModulationBeamOn;
    m_iAdaptationType = definition.AdaptationType;
    m_calcParams = definition.CalcParams;
    m_iTraceFlags = definition.TraceFlags;
    m_bGainConfirmed = 0;
    m_bModulationConfirmed = 0;
    m_bLedConfirmed = 0;
    m_module.SetSettings({m_iGain, m_iModulation, m_iLed});
    m_module.SetGain(0, m_iGain);
    m_module.SetModulation(0, m_iModulation);
    m_module.SetLed(0, m_iLed);
}

void CGlimmetCtrl::SetLiveValues(int32_t iCurrentPar, int32_t iParSet, float fPn) {
    m_iCurrentPar = iCurrentPar;
    m_iParSetPoint = iParSet;
    m_fPn = fPn;
}

int CGlimmetCtrl::ShowMessage(const std::optional<std::string>& text, int show) {
    if (!IsWindow()) {
        return 0;
    }
    // The message buffer holds 100 characters with its terminator.
    m_szMessage = text ? text->substr(0, 99) : std::string();
    m_bMessageShown = show;
    if (show == 1) {
        RepaintControl();
    }
    return 1;
}

void CGlimmetCtrl::OnTimer(uint32_t id) {
    if (id == kPollTimer) {
        OnPollTimer();
    }
}

void CGlimmetCtrl::ArmPollTimer(uint32_t id, int ms) {
    if (m_port.IsOpen() && IsWindow()) {
        SetTimer(id, ms);
    }
}

// The window's face and the parts of the control that build on the link.
void CGlimmetCtrl::EnableButtons(int) {}
void CGlimmetCtrl::UpdateStatusStrip(int) {}
void CGlimmetCtrl::RepaintControl() {}
void CGlimmetCtrl::TraceAppend(uint16_t, int, int) {}
void CGlimmetCtrl::TraceCopyPre(CFluorTraceSet&) {}
void CGlimmetCtrl::TraceMarkLast(int) {}
void CGlimmetCtrl::TraceToPanel() {}
void CGlimmetCtrl::AddPnPoint(const FluorParamBlock&) {}
void CGlimmetCtrl::ShowResultsIfOpen() {}
void CGlimmetCtrl::TuningStepDone() {}

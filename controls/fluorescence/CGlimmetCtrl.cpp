/*
 * Sets the control up and connects its parts: window messages and commands are routed to handlers,
 * a definition's settings are copied into the control and handed to the module object, and trace
 * calls are passed on to m_trace. The constructor registers the handlers, loads a default
 * definition and only then creates the window, so the state is in place before the first message.
 * Most methods here just change state or set flags that later drawing reads.
 */
#include "controls/fluorescence/CGlimmetCtrl.h"

#include "controls/fluorescence/CCalcResultsDlg.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Ui.h"

CGlimmetCtrl::CGlimmetCtrl(_DGlimmetEvents& events, platform::Ui& ui, platform::Window* pParent,
                           uint32_t id, std::unique_ptr<IModuleLine> line)
    : m_events(events), m_ui(ui), m_port(std::move(line)), m_module(ui.Loop().GetClock()) {
    On(UM_MODULE_STATE, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        return OnModuleState(wParam, lParam);
    });
    On(UM_MODULE_WAKEUP_PROGRESS, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        OnWakeUpProgress(wParam, lParam);
        return 0;
    });
    On(UM_MODULE_BUTTON, [this](uintptr_t wParam, intptr_t) -> intptr_t {
        OnModuleButton(wParam);
        return 0;
    });
    On(UM_ENTER_WORK_MODE_PROMPT, [this](uintptr_t, intptr_t) -> intptr_t {
        OnEnterWorkModePrompt();
        return 0;
    });
    On(UM_SHOW_RESULTS, [this](uintptr_t, intptr_t) -> intptr_t {
        OnShowResults();
        return 0;
    });
    // Each button's click comes back to the control as a posted message.
    OnCommandRange(IDC_LAYOUT, IDC_PLOT, platform::BN_CLICKED,
                   [this](uint32_t button) { PostMessage(UM_MODULE_BUTTON, button); });
    // The context menu's commands, also when they come as command messages.
    OnCommandRange(ID_TOGGLE_PLOT, ID_RESET_GRAPHS, 0,
                   [this](uint32_t command) { OnMenuCommand(command); });

    // A default definition until the host loads one.
    ResetToDefaultDefinition();
    // Needs the adaptation type that the reset above has just taken from the default definition.
    m_module.StartDefinitionAdaptation(m_iAdaptationType);

    SetKind(platform::ControlKind::Custom);
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    // Without a usable parent the control becomes a top-level window, and its id and OnCreate are
    // then seen to here.
    if (pParent && pParent->IsWindow()) {
        Create(*pParent, id, platform::Rect{}, style);
    } else {
        CreateTopLevel(ui, "Glimmet Control", platform::WS_VISIBLE, nullptr);
        SetDlgCtrlID(id);
        OnCreate();
    }
}

// The link is closed in the body, while the port and module members still exist.
CGlimmetCtrl::~CGlimmetCtrl() {
    CloseLink();
}

void CGlimmetCtrl::ResetToDefaultDefinition() {
    CKflFile defaults(m_ui.GetHost(), m_ui.Loop().GetClock());
    defaults.SetDefaultRecord();
    SetDefinition(defaults.current);
    // Init sets the mode, range and average switch from the definition. The Reset further down
    // frees the buffer but keeps those, so the first sample allocates it again.
    m_trace.Init(m_definition.GraphSpan, m_definition.FlMax, m_definition.FlMin,
                 m_definition.AverageFluorescence);
    m_pnPlot.SetOptions(m_definition);
    m_module.Reset();
    SetLiveValues(-1, -1, -1.0f);
    m_trace.Reset();
    m_history.Clear();
    m_iNamePainterFontSize = 0;
    m_bRelayout = 1;
    m_bFullRepaint = 1;
}

// Keeps a copy and applies it; ApplyDefinition alone leaves m_definition as it was.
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
    // New settings count as unconfirmed, whatever the module acknowledged before.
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

// A missing text clears the line. Without a window nothing changes, and only a show of exactly 1
// repaints here.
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

// Sets no timer once the port is closed or the window is gone.
void CGlimmetCtrl::ArmPollTimer(uint32_t id, int ms) {
    if (m_port.IsOpen() && IsWindow()) {
        SetTimer(id, ms);
    }
}

void CGlimmetCtrl::TraceAppend(uint16_t word, int type, int phase) {
    m_trace.Append(word, type, phase);
}

void CGlimmetCtrl::TraceCopyPre(CFluorTraceSet& set) {
    m_trace.CopyPreTrace(set, CFluorTrace::kPreTraceSamples);
}

void CGlimmetCtrl::TraceMarkLast(int marker) {
    m_trace.MarkLastMeasurement(marker);
}

// Both values fit 16 signed bits: samples are masked to 15 bits, at most 32,767, and an average
// cannot exceed its largest sample.
void CGlimmetCtrl::TraceToPanel() {
    m_module.SetPanelValues(static_cast<int16_t>(m_trace.GetLastValue()),
                            static_cast<int16_t>(m_trace.GetBlockAverage()));
}

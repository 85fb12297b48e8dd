// The link's life: Connect, the closing sequence, the wake-up's progress,
// the module-state steps and the identification.
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/KflWire.h"
#include "controls/fluorescence/WakeUpThread.h"
#include "platform/core/Text.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int kAfterLedOffMs = 4;
constexpr int kAfterCloseMs = 10;

}  // namespace

// Opens or closes the port. kConnectStarting means only that the port is open and the wake-up
// runs; the host learns of the real connection later, through OnWakeUpProgress, the identify step
// and ConnectionChange. Asking for the state that already holds returns at once, except that
// another port number closes the present link first.
int32_t CGlimmetCtrl::Connect(int16_t bOpen, int16_t iPort) {
    m_bFullRepaint = 1;
    if (m_port.IsOpen() == bOpen) {
        if (bOpen != 1) {
            return kConnectClosed;
        }
        if (m_port.GetPortNumber() == iPort) {
            return kConnectAlready;
        }
        CloseLink();
    }
    KillTimer(kPollTimer);
    if (bOpen == 1) {
        ShowMessage(platform::Format("Connecting on COM%d", iPort), 1);
        ApplyDefinition(m_definition);
        const int result = m_port.Open(iPort);
        if (result == 1) {
            // Each wake-up carries its own number. If this one is 5, CloseLink raises the member
            // to 6 and messages still queued with 5 no longer match.
            const int generation = ++m_iWakeUpGeneration;
            platform::EventLoop& loop = m_ui.Loop();
            std::weak_ptr<void> alive = AliveToken();
            // Posted through the loop; a message of an earlier wake-up (the
            // link was closed or moved to another port since) is dropped.
            m_port.StartWakeUp([this, &loop, alive, generation](uintptr_t code, intptr_t count) {
                loop.Post([this, alive, generation, code, count] {
                    // The token has to be tested first: once the control is gone, reading its
                    // generation member would already be an invalid access.
                    if (!alive.expired() && generation == m_iWakeUpGeneration) {
                        SendMessage(UM_MODULE_WAKEUP_PROGRESS, code, count);
                    }
                });
            });
            return kConnectStarting;
        }
        ShowMessage(std::nullopt, 0);
        // Results 2 and 5 of Open reach the caller unchanged; any other failure becomes
        // kConnectFailed.
        return result == 2 || result == 5 ? result : kConnectFailed;
    }
    ShowMessage("Closing connection", 1);
    ShowMessage(std::nullopt, 0);
    const int closed = CloseLink();
    UpdateStatusStrip(0);
    m_bFullRepaint = 1;
    RepaintControl();
    return closed == 1 ? kConnectClosed : kConnectFailed;
}

// Can be called with the port already closed or without a window: the LED part and the window
// calls are then skipped, while the module state is still reset.
int CGlimmetCtrl::CloseLink() {
    if (IsWindow()) {
        EnableButtons(0);
        KillTimer(kPollTimer);
    }
    // Nothing of an earlier wake-up counts once the link is closed.
    ++m_iWakeUpGeneration;
    if (m_port.IsOpen()) {
        // The wake-up thread must not share the line with the LED command.
        m_port.StopWakeUp();
        WaitIdle();
        // The measuring light goes off before the port closes.
        SetLedUnconfirmed(0);
        SendLed(1);
        // Leaves the LED command a moment on the line before the port is closed under it.
        m_port.Pause(kAfterLedOffMs);
    }
    m_module.Reset();
    // Negative values stand for no reading. PulseDrive relies on this and computes no drive while
    // the current PAR is below zero.
    m_iCurrentPar = -1;
    m_iParSetPoint = -1;
    m_fPn = -1.0f;
    {
        platform::WaitCursor wait(m_ui.GetHost());
        if (IsWindow()) {
            KillTimer(kPollTimer);
        }
        m_port.Close();
        m_bReloadDefinition = 1;
    }
    m_port.Pause(kAfterCloseMs);
    m_module.SetOnline(0);
    m_module.Reset();
    m_module.SetAdaptation(CKflModule::kAdaptNone, 0, 0, 0);
    MarkStripDirty();
    ShowMessage(std::nullopt, 0);
    m_bFullRepaint = 1;
    UpdateStatusStrip(0);
    if (IsWindow()) {
        RepaintControl();
    }
    return 1;
}

// Closes the link at once but tells the host through a posted step, so the host's handler does not
// run in the middle of a poll or an identification. Callers should return right after it, as the
// port is closed and the module state reset.
void CGlimmetCtrl::LinkLost(int32_t reason) {
    m_module.SetPending(0);
    CloseLink();
    ShowMessage(std::nullopt, 0);
    PostMessage(UM_MODULE_STATE, kStepLinkLost, reason);
}

void CGlimmetCtrl::OnWakeUpProgress(uintptr_t code, intptr_t count) {
    m_bFullRepaint = 1;
    switch (code) {
        case kWakeUpProgress:
            if (m_port.IsOpen()) {
                ShowMessage(
                    platform::Format("Initializing %d%s", static_cast<int>(count / 5),
                                     std::string(static_cast<size_t>(count % 5 + 1), '.').c_str()),
                    1);
            }
            break;
        case kWakeUpNoAnswer:
            if (m_port.IsOpen()) {
                LinkLost(kReasonNoWakeUp);
            }
            break;
        case kWakeUpAnswered:
            PostMessage(UM_MODULE_STATE, kStepIdentify, 0);
            break;
        default:
            break;
    }
}

// Runs the posted steps one at a time from the message queue. Returns 1 for a step that was
// handled and 0 for one that was dropped or is unknown.
intptr_t CGlimmetCtrl::OnModuleState(uintptr_t step, intptr_t argument) {
    // This step must come before the port check, because LinkLost has closed the port by the time
    // it arrives.
    if (step == kStepLinkLost) {
        m_events.ConnectionChange(0, static_cast<int32_t>(argument));
        return 1;
    }
    // A step may have been queued before the link was closed; it is dropped here.
    if (!m_port.IsOpen()) {
        return 0;
    }
    switch (step) {
        case kStepIdentify:
            OnIdentifyStep();
            return 1;
        case kStepSettings:
            OnSettingsStep();
            return 1;
        case kStepStart:
            switch (argument) {
                case 0:
                case 1:
                case 2:
                case 3:
                case 4:
                case 5:
                case 30:
                case 40:
                case 50:
                    RunMeasurementStart(static_cast<int>(argument), 1);
                    return 1;
                case CKflModule::kCodeNone:
                    PostMessage(UM_ENTER_WORK_MODE_PROMPT);
                    return 1;
                default:
                    return 0;
            }
        case kStepTuneFailed:
            MessageBox("KFL Tuning Failed.");
            return 1;
        case kStepAdaptation:
            StartAdaptation(static_cast<int>(argument));
            return 1;
        case kStepRecord:
            OnRecordButton();
            return 1;
        default:
            return 0;
    }
}

void CGlimmetCtrl::OnIdentifyStep() {
    if (Identify() == kOk) {
        m_events.ConnectionChange(1, kReasonConnected);
        PostMessage(UM_MODULE_STATE, kStepSettings, 0);
    }
}

// Polling starts, or starts again, only after the settings were sent successfully. The busy and
// pending marks are cleared in either case, so a failure does not leave them set.
void CGlimmetCtrl::OnSettingsStep() {
    if (SendSettings() == kOk) {
        ArmPollTimer(kPollTimer, kPollMs);
    }
    m_module.SetBusy(0);
    m_module.SetPending(0);
}

// Pings the module, reads its identification if that is still needed, then checks whether it was
// left in test mode. Only kOk means connected; OnIdentifyStep then informs the host and posts the
// settings step.
int CGlimmetCtrl::Identify() {
    m_bReloadDefinition = 1;
    if (Ping() != kOk) {
        return kNoReply;
    }
    if (m_module.IdentificationNeeded()) {
        ShowMessage("Verifying EPROM", 1);
        if (ReadIdentification() != kOk) {
            LinkLost(kReasonIdentification);
            return kNoReply;
        }
    }
    ClearSamples();
    m_module.SetOnline(1);
    int mode = 0;
    const int query = QueryMode(mode);
    // Test mode is assumed only when two values match, the last kind reported and the Fo of kind
    // 0. The second read is made only if the first value fits.
    if (query == kOk && mode == kTestModeLastFluor) {
        m_module.SetMeasurement(0, CKflModule::kCodeNone, 1);
        CFluorTraceSet scratch;
        if (ReadResult(scratch.m_params) == kOk && scratch.m_params.resultA == kTestModeFo) {
            LinkLost(kReasonTestMode);
            // Set after LinkLost, since the closing sequence resets the module.
            m_module.SetStatusMode(CKflModule::kStatusTestMode);
            ShowMessage(std::nullopt, 0);
            return kNoReply;
        }
    }
    m_module.SetMeasurement(CKflModule::kCodeNone, CKflModule::kCodeNone, 1);
    // A query or result read that went unanswered has closed the link
    // already: the module is not connected.
    if (!m_port.IsOpen()) {
        return kNoReply;
    }
    EnableButtons(1);
    ShowMessage(std::nullopt, 0);
    MarkStripDirty();
    UpdateStatusStrip(0);
    return kOk;
}

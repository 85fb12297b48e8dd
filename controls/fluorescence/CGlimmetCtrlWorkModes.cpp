// Records, work modes, adaptation and recovery: which measurement belongs to
// the host's record, the adaptation that precedes it, the waits around it,
// and the measurements the control starts on its own.
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "platform/core/Text.h"

namespace {

// Numbers the host passes in place of a measurement kind. ResolveRecordKind turns 199, 1001 and
// 1003 into a kind; 1002 is looked at only as a requested function in
// RequestedGLMunctionCompleted.
constexpr int kHostRecords = 199;
constexpr int kHostDarkPhase = 1001;
constexpr int kHostZeroParPhase = 1002;
constexpr int kHostLightPhase = 1003;
constexpr int kLevelEnd = 270;
// Ticks of the poll (7 s) before an Fo' measurement starts on its own.
constexpr int kFoPrimeDelayTicks = 14;
// Waits in seconds that GetRecoveryTime reports to the host. The pre-wait has to match the 14 poll
// ticks above, at half a second each.
constexpr double kFoPrimePreWait = 7.0;
constexpr double kDefaultWait = 5.0;

// -1 stands for no recording. RecordingMode turns a number outside this list into -1: a 4 from the
// host becomes -1.
bool IsRecordingMode(int mode) {
    return mode == -1 || mode == 0 || mode == 2 || mode == 3 || mode == 10;
}

}  // namespace

// Keeps the member, its confirmed flag and the module in step. Setting m_iLed alone would leave an
// old confirmation standing for a new value.
void CGlimmetCtrl::SetLedUnconfirmed(int16_t value) {
    m_iLed = value;
    m_bLedConfirmed = 0;
    m_module.SetLed(0, value);
}

// --- the measurement the work mode takes ------------------------------------

int CGlimmetCtrl::MapKindForAdaptation(int type, int kind) {
    // Under far-red light adaptation the light-adapted kinds take their place.
    if (type == 2 && kind == kFluorTypePsii) {
        return kFluorTypeLaPsii;
    }
    if (type == 2 && kind == kFluorTypeFoPrime) {
        return kFluorTypeLaFoPrime;
    }
    // Other kinds pass unchanged, Fv/Fm and the paired kind included. The light-adapted kinds map
    // to themselves, so mapping twice gives the same result.
    return kind;
}

// Settles the kind in this order: a concrete kind is kept, the host's phases take the definition's
// calculation, and a plain record follows the definition while recording or the module's state
// otherwise. The result can be kCodeNone, which callers have to check before they start anything.
int CGlimmetCtrl::ResolveRecordKind(int kind, int phase) {
    switch (kind) {
        case kFluorTypeFo:
        case kFluorTypeFs:
        case kFluorTypeFvFm:
        case kFluorTypePsii:
        case kFluorTypeFoPrime:
        case kFluorTypeLaPsii:
        case kFluorTypeLaFoPrime:
            return kind;
        case kFluorTypePaired:
            // The return value has no room for the phase, so it is stored in the module here. This
            // is the one case in which the method changes state.
            m_module.SetMeasurement(kFluorTypePaired, phase, phase == kFluorTypePsii ? 1 : 0);
            return kFluorTypePaired;
        case kHostRecords:
            break;
        case kHostDarkPhase:
            return m_definition.AfterAdaptationCalc;
        case kHostLightPhase:
            // Mapped, unlike the dark phase: with PSII as the calculation and type 2 this gives
            // the light-adapted PSII.
            return MapKindForAdaptation(m_iAdaptationType, m_definition.AfterAdaptationCalc);
        default:
            return CKflModule::kCodeNone;
    }
    // While a recording runs, its definition decides, whatever was measured last.
    if (m_iRecordingMode != -1) {
        return MapKindForAdaptation(m_iAdaptationType, m_definition.OnRecordCalc);
    }
    const int last = m_module.GetLastResultKind();
    switch (m_module.GetAdaptationState()) {
        case CKflModule::kAdaptDark:
            return kFluorTypeFvFm;
        case CKflModule::kAdaptLight:
            return kFluorTypeLaFoPrime;
        case CKflModule::kAdaptNone:
        case CKflModule::kAdaptNotRequired:
            // With a dark or light type, Fv/Fm or Fo' is followed by PSII. Another last kind is
            // repeated, and so is kCodeNone if there is no result yet.
            if (m_iAdaptationType == 1 || m_iAdaptationType == 2) {
                return last == kFluorTypeFvFm || last == kFluorTypeFoPrime
                           ? MapKindForAdaptation(m_iAdaptationType, kFluorTypePsii)
                           : last;
            }
            if (last != CKflModule::kCodeNone) {
                return last;
            }
            if (m_iAdaptationType != 0) {
                return kFluorTypeFs;
            }
            // With type 0 and no earlier result the light decides: a set point of 500 gives Fs, a
            // set point of 0 gives Fo.
            return m_iParSetPoint > 0 ? kFluorTypeFs : kFluorTypeFo;
        default:
            return last;
    }
}

void CGlimmetCtrl::OnEnterWorkModePrompt() {
    // Resolved before the host is asked, so no request goes out when there is nothing to measure.
    const int kind = ResolveRecordKind(kHostRecords, CKflModule::kCodeNone);
    if (kind == CKflModule::kCodeNone) {
        return;
    }
    // A host that does not answer refuses: nothing starts unless it says 1.
    int32_t result = 0;
    std::string message;
    m_events.RequestEnterWorkMode(2, 1, CKflModule::kCodeNone, CKflModule::kCodeNone, result,
                                  message);
    if (result == 1) {
        // The host has just agreed, so the measurement starts directly and not through
        // RequestRecord, which would ask again.
        RunMeasurementStart(kind, 0);
    }
}

// --- records ------------------------------------------------------------------

int CGlimmetCtrl::TakeRecord(int16_t sType, int16_t sPhase) {
    // Checked before the kind is resolved, because resolving a paired record already changes the
    // module's measurement and would disturb one that is under way.
    if (!IsLinkOnline() || m_module.IsUnderWay()) {
        return 0;
    }
    const int kind = ResolveRecordKind(sType, sPhase);
    if (kind == CKflModule::kCodeNone) {
        return 0;
    }
    if (m_iRecordingMode == -1) {
        RequestRecord(kind);
    } else {
        // The host's recording has decided already: the measurement starts.
        PostMessage(UM_MODULE_STATE, kStepStart, kind);
    }
    return 1;
}

// Announces the measurement to the host and starts it or leaves the start to the host's report.
// Returns 0 when the tuning has ended or the host refuses, otherwise 1, which means under way and
// not finished.
int CGlimmetCtrl::RequestRecord(int kind) {
    // A paired measurement begins with its PSII half; the other kinds carry no phase.
    const int phase = kind == kFluorTypePaired ? kFluorTypePsii : CKflModule::kCodeNone;
    if (kind == kFluorTypeTuning && m_module.EvaluateTuning(1) == 1) {
        // Three tuning steps are done: the tuning ends here.
        m_module.SetMeasurement(CKflModule::kCodeNone, CKflModule::kCodeNone, 1);
        m_module.SetStatusMode(CKflModule::kStatusIdle);
        return 0;
    }
    // Set before the event, so a call the host makes while handling it, such as ActionRequired,
    // already finds the new code.
    m_module.SetMeasurement(kind, phase, 1);
    // Starts at 1, so a host that leaves the answer alone agrees. OnEnterWorkModePrompt takes
    // silence as a refusal.
    int32_t result = 1;
    m_events.FluorTakeRecord(static_cast<int16_t>(kind), static_cast<int16_t>(phase), result);
    if (result != 1) {
        return 0;
    }
    if (kind == kFluorTypeFoPrime || kind == kFluorTypeLaFoPrime) {
        // The host prepares the light first; the measurement starts after
        // it reports back (RequestedGLMunctionCompleted).
        m_events.WorkModeProgress(2, static_cast<int16_t>(kind), static_cast<int16_t>(phase), 0, 0);
        if (m_iRecordingMode == -1) {
            m_module.SetStatusMode(CKflModule::kStatusCalc);
        }
        m_bNameDirty = 1;
        UpdateStatusStrip(0);
    } else {
        PostMessage(UM_MODULE_STATE, kStepStart, kind);
    }
    return 1;
}

// The host calls this when a function it was asked for is done, such as turning the light off. At
// a level end the definition names the measurement; otherwise the one already set in the module
// goes on.
void CGlimmetCtrl::RequestedGLMunctionCompleted(int16_t iRequestedFunction, int16_t iPluginAction,
                                                int16_t /*bStatus*/) {
    int k = m_module.GetCode();
    int p = m_module.GetPhase();
    if (iPluginAction == kLevelEnd) {
        switch (m_definition.LevelEndCalc) {
            case kFluorTypeFoPrime:
                k = kFluorTypeFoPrime;
                p = kFluorTypeFoPrime;
                break;
            case kFluorTypePaired:
                k = kFluorTypePaired;
                // Paired at a level end: function 1002 means the light is now at zero, so the Fo'
                // half is due; another function stands for the PSII half.
                p = iRequestedFunction == kHostZeroParPhase ? kFluorTypeFoPrime : kFluorTypePsii;
                break;
            default:
                return;
        }
        m_module.SetMeasurement(k, p, 1);
    }
    // A paired measurement is judged by its half, so the test below covers both forms. Level end,
    // paired, function 1002: p is Fo', k becomes Fo', and the delayed start follows. With the PSII
    // half nothing starts here, unless a light adaptation waits for zero light.
    if (k == kFluorTypePaired) {
        k = p;
    }
    // During a light adaptation the zero-light report is enough, whatever code the module holds.
    const bool lightAdapting = m_module.IsAdaptationRunning() &&
                               m_module.GetAdaptationState() == CKflModule::kAdaptLight &&
                               iRequestedFunction == kHostZeroParPhase;
    if (lightAdapting || k == kFluorTypeFoPrime || k == kFluorTypeLaFoPrime) {
        // The light is off: Fo' starts once the leaf had its seven seconds.
        m_module.SetDelay(kFoPrimeDelayTicks);
        SetLedUnconfirmed(0);
        PostMessage(UM_MODULE_STATE, kStepSettings, 0);
    }
}

// --- work modes and adaptations ---------------------------------------------------

int CGlimmetCtrl::WorkMode(int16_t bStart, int16_t iWorkMode) {
    // Starts or stops an adaptation at the host's request; StartAdaptation is the way in for the
    // person and asks the host first.
    if (!IsLinkOnline()) {
        return 0;
    }
    const bool adaptation =
        iWorkMode == CKflModule::kAdaptDark || iWorkMode == CKflModule::kAdaptLight;
    // Stopping comes before the idle and mode checks, so it works in the middle of a measurement
    // and with a mode that is no adaptation. It returns 1 even if nothing was running.
    if (bStart == 0) {
        if (m_module.IsAdaptationRunning() && adaptation) {
            m_module.SetAdaptation(iWorkMode, 0, 0, 0);
        }
        m_module.SetStatusMode(CKflModule::kStatusIdle);
        m_bStatusDirty = 1;
        UpdateStatusStrip(0);
        return 1;
    }
    // A start is taken only from idle, so it cannot cut into other work.
    if (m_module.GetStatusMode() != CKflModule::kStatusIdle) {
        return 0;
    }
    if (!adaptation) {
        MessageBox(platform::Format("Glimmet\r\nUnknown Workmode %d", iWorkMode), "Glimmet",
                   platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    m_module.SetAdaptation(iWorkMode, 1, 0, 0);
    MarkStripDirty();
    m_bFullRepaint = 1;
    UpdateStatusStrip(0);
    // Posted last, so the step finds the adaptation already set in the module.
    PostMessage(UM_MODULE_STATE, kStepAdaptation, iWorkMode);
    return 1;
}

// Asks the host, then puts module, lights and strip into the adaptation. It returns 0 on every
// path, so the result does not tell whether an adaptation began.
int CGlimmetCtrl::StartAdaptation(int kind) {
    if (!IsLinkOnline() || m_module.GetStatusMode() != CKflModule::kStatusIdle) {
        return 0;
    }
    // An unanswered request counts as a refusal for dark and light adaptation.
    int32_t result = 0;
    std::string message;
    switch (kind) {
        case CKflModule::kAdaptDark:
        case CKflModule::kAdaptLight: {
            m_events.RequestEnterWorkMode(static_cast<int16_t>(kind), 1, CKflModule::kCodeNone,
                                          CKflModule::kCodeNone, result, message);
            // Checked before the general refusal, since otherwise the person would get an error
            // message while the host carries on.
            if (result == 2) {
                return 0;  // the host proceeds itself
            }
            if (result != 1) {
                MessageBox(message.empty() ? std::string("Unable to perform adaptation") : message,
                           "Glimmet", platform::MB_OK);
                return 0;
            }
            m_module.SetAdaptation(kind, 1, 0, 0);
            m_bStatusDirty = 1;
            m_bFullRepaint = 1;
            UpdateStatusStrip(0);
            // A dark adaptation runs with the measuring light off, a light
            // adaptation with it on.
            if (kind == CKflModule::kAdaptDark) {
                m_iLed = 0;
                // Fv/Fm is what ResolveRecordKind picks under a dark adaptation, so its earlier
                // result is reset before the new one is due. The light branch does the same with
                // light-adapted Fo'.
                m_module.MarkResult(kFluorTypeFvFm, 0);
                SetAdaptationLights(1, 1);
            } else {
                m_iLed = 1;
                m_module.MarkResult(kFluorTypeLaFoPrime, 0);
                SetAdaptationLights(2, 1);
            }
            SetLedUnconfirmed(m_iLed);
            PostMessage(UM_MODULE_STATE, kStepSettings, 0);
            return 0;
        }
        case CKflModule::kAdaptNotRequired:
            m_module.ClearResults();
            m_module.MarkResult(kFluorTypeFs, 0);
            SetAdaptationLights(0, 1);
            // Comes after SetAdaptationLights, which passes 0 as last argument for the same state;
            // this call replaces that with 1.
            m_module.SetAdaptation(CKflModule::kAdaptNotRequired, 1, 1, 1);
            // The answer is not looked at: there is nothing to adapt, so the host is only
            // informed.
            m_events.RequestEnterWorkMode(CKflModule::kAdaptNotRequired, 1, CKflModule::kCodeNone,
                                          CKflModule::kCodeNone, result, message);
            return 0;
        default:
            m_bFullRepaint = 1;
            return 0;
    }
}

// Sets an adaptation state together with the LED that belongs to it. The numbers 0, 1 and 2 match
// those of m_iAdaptationType.
int CGlimmetCtrl::SetAdaptationLights(int which, int start) {
    m_bFullRepaint = 1;
    switch (which) {
        case 0:
            m_module.SetAdaptation(CKflModule::kAdaptNotRequired, start, 1, 0);
            // Without adaptation the LED keeps its value, which is handed over again as
            // unconfirmed; dark forces 0 and light forces 1.
            SetLedUnconfirmed(m_iLed);
            break;
        case 1:
            m_module.SetAdaptation(CKflModule::kAdaptDark, start, 0, 0);
            SetLedUnconfirmed(0);
            break;
        case 2:
            m_module.SetAdaptation(CKflModule::kAdaptLight, start, 0, 0);
            SetLedUnconfirmed(1);
            break;
        default:
            // Another number clears the adaptation; start is ignored and the LED stays as it is.
            m_module.SetAdaptation(CKflModule::kAdaptNone, 1, 0, 0);
            break;
    }
    return 1;
}

// --- what the host's recording asks -------------------------------------------------

int16_t CGlimmetCtrl::ActionRequired(int16_t iAction, int16_t bStart, int16_t& psRecAction,
                                     int16_t& psRecPhase) {
    // Both outputs are set first, so a path that returns 0 leaves "no measurement" and not the
    // caller's old values.
    psRecAction = CKflModule::kCodeNone;
    psRecPhase = CKflModule::kCodeNone;
    auto take = [&](int kind, int phase) {
        psRecAction = static_cast<int16_t>(kind);
        psRecPhase = static_cast<int16_t>(phase);
        return int16_t{1};
    };
    switch (iAction) {
        case 0:
            // The recording is being completed.
            if (m_definition.CompleteWithCalc == kFluorTypeFoPrime) {
                // Only type 1 takes the plain Fo'; the other types take the light-adapted one.
                const int kind = m_iAdaptationType == 1 ? kFluorTypeFoPrime : kFluorTypeLaFoPrime;
                // The host can ask without starting: with bStart other than 1 it learns the kind,
                // and nothing in the module changes.
                if (bStart == 1) {
                    // Stored before the LED goes off, so the settings from before the measurement
                    // are kept.
                    m_module.SetSettings(GetControlSettings());
                    m_module.SetMeasurement(kind, kind, 1);
                    SetLedUnconfirmed(0);
                    PostMessage(UM_MODULE_STATE, kStepSettings, 0);
                }
                return take(kind, kind);
            }
            if (m_definition.CompleteWithCalc == kFluorTypePaired) {
                return take(kFluorTypePaired, kFluorTypePsii);
            }
            return 0;
        case 1: {
            // A record is being taken.
            const int code = m_module.GetCode();
            // A paired measurement counts here only in its Fo' half. In its PSII half it goes on
            // to the adaptation test and, without a light adaptation, ends in 0.
            if (code == kFluorTypePaired && m_module.GetPhase() == kFluorTypeFoPrime) {
                return take(kFluorTypePaired, kFluorTypeFoPrime);
            }
            if (code == kFluorTypeFoPrime || code == kFluorTypeLaFoPrime) {
                return take(code, code);
            }
            // Tested last, so a Fo' already set in the module keeps its own kind.
            if (m_module.GetAdaptationState() == CKflModule::kAdaptLight) {
                return take(kFluorTypeLaFoPrime, kFluorTypeLaFoPrime);
            }
            return 0;
        }
        case 2:
        case 3: {
            // Whether the running adaptation waits for the person.
            const int type = iAction == 2 ? 1 : 2;
            return m_iAdaptationType == type &&
                           (m_definition.PromptWhenExpired == 1 || m_iRecordingMode == 0)
                       ? 1
                       : 0;
        }
        case 4:
            // The end of a response-curve level.
            if (m_definition.LevelEndCalc == kFluorTypeFoPrime) {
                return take(kFluorTypeFoPrime, kFluorTypeFoPrime);
            }
            if (m_definition.LevelEndCalc == kFluorTypePaired) {
                return take(kFluorTypePaired, kFluorTypePsii);
            }
            return 0;
        default:
            return 0;
    }
}

int16_t CGlimmetCtrl::GetDarkAdaptation(int16_t bStart, int16_t bBatchLevelStart,
                                        int16_t& psRelevant, int16_t& psType, int32_t& plDuration,
                                        int32_t& plRecover) {
    // Tells the host whether an adaptation is due and how long it takes. plDuration and plRecover
    // are written only if one is due, so the caller must look at psRelevant before using them.
    psType = m_iAdaptationType;
    switch (m_iAdaptationType) {
        case 0:
            psRelevant = 0;
            return 1;
        case 1:
        case 2:
            psRelevant = m_iAdaptationType;
            // Skips the adaptation at a later batch level when the definition does not want one
            // per level: bStart 0, level start 1 and option 0 give psRelevant 0. With bStart 1 the
            // option has no say.
            if (bStart == 0 && bBatchLevelStart == 1 && m_definition.AdaptEachBatchLevel == 0) {
                psRelevant = 0;
                return 1;
            }
            plDuration = m_definition.AdaptationPeriod;
            // A negative recovery period is reported as 0.
            plRecover = m_definition.RecoveryPeriod > 0 ? m_definition.RecoveryPeriod : 0;
            return 1;
        default:
            psType = 0;
            psRelevant = 0;
            return 0;
    }
}

// Returns 0 while an adaptation of type 1 or 2 runs and 1 otherwise. psFullDisable tells them
// apart: 1 for dark, 2 for light, 3 for light once the module is in its Fo' phase.
int16_t CGlimmetCtrl::AdaptationOver(int16_t& psAdaptation, int16_t& psFullDisable) {
    psAdaptation = 0;
    psFullDisable = 0;
    const bool running = m_module.IsAdaptationRunning() != 0;
    switch (m_iAdaptationType) {
        case 1:
            if (running) {
                psAdaptation = 1;
                psFullDisable = 1;
                return 0;
            }
            return 1;
        case 2:
            // Set even when the light adaptation is over, whereas the dark case reports its type
            // only while running.
            psAdaptation = 2;
            if (running) {
                psFullDisable = m_module.GetPhase() == kFluorTypeFoPrime ? 3 : 2;
                return 0;
            }
            return 1;
        default:
            return 1;
    }
}

// Gives the wait before (bPre 1) or after an action. For Fv/Fm and PSII both are the same; for an
// adaptation or Fo' they differ.
double CGlimmetCtrl::GetRecoveryTime(int16_t iKFLAction, int16_t iRecordType, int16_t iRecordPhase,
                                     int16_t bPre) {
    if (iKFLAction == kHostDarkPhase || iKFLAction == kHostLightPhase) {
        if (bPre == 1) {
            return m_definition.AdaptationPeriod;
        }
        return m_definition.RecoveryPeriod > 0 ? m_definition.RecoveryPeriod : 0.0;
    }
    // A paired record takes the wait of its half: paired with phase Fo' gives 7 before and 5
    // after.
    const int k = iRecordType == kFluorTypePaired ? iRecordPhase : iRecordType;
    switch (k) {
        case kFluorTypeFvFm:
            return m_calcParams[kFluorTypeFvFm].RecoveryTime;
        case kFluorTypePsii:
        case kFluorTypeLaPsii:
            // The light-adapted PSII shares the parameters of plain PSII, so it has no recovery
            // time of its own.
            return m_calcParams[kFluorTypePsii].RecoveryTime;
        case kFluorTypeFoPrime:
        case kFluorTypeLaFoPrime:
            return bPre == 1 ? kFoPrimePreWait : kDefaultWait;
        default:
            return kDefaultWait;
    }
}

// Tells the host whether to hold its light control during a record. Kinds not listed answer 1, so
// a new kind is inhibited until it is added here.
int16_t CGlimmetCtrl::CalcNeedsPARInhibit(int16_t sRecord, int16_t sPhase) {
    switch (sRecord) {
        case kFluorTypeFo:
        case kFluorTypeFoPrime:
        case kFluorTypeLaFoPrime:
        case kFluorTypeTuning:
            return 0;
        case kFluorTypePaired:
            return sPhase == kFluorTypeFoPrime ? 0 : 1;
        default:
            return 1;
    }
}

// The counterpart for records that need the light at zero. Fv/Fm is the one kind for which both
// methods answer 1; Fo' needs zero light but no inhibit.
int16_t CGlimmetCtrl::CalcNeedsZeroPAR(int16_t sRecord, int16_t sPhase) {
    switch (sRecord) {
        case kFluorTypeFvFm:
        case kFluorTypeFoPrime:
        case kFluorTypeLaFoPrime:
            return 1;
        case kFluorTypePaired:
            return sPhase == kFluorTypeFoPrime ? 1 : 0;
        default:
            return 0;
    }
}

int16_t CGlimmetCtrl::GetMaxSaturatingPulse(float& pfMaxPulse) {
    pfMaxPulse = static_cast<float>(m_calcParams[kFluorTypeFvFm].Intensity);
    return 1;
}

int16_t CGlimmetCtrl::RecordingMode(int16_t iPelnoRecordingMode) {
    const int mode = IsRecordingMode(iPelnoRecordingMode) ? iPelnoRecordingMode : -1;
    // The old mode is kept because only crossing between -1 and a recording has side effects.
    // Entering one clears the history, leaving one ends the measurement, and a change from 2 to 3
    // does neither.
    const int before = m_iRecordingMode;
    m_iRecordingMode = mode;
    if (before == -1 && mode != -1) {
        m_history.Clear();
    } else if (before != -1 && mode == -1) {
        m_module.SetMeasurement(CKflModule::kCodeNone, CKflModule::kCodeNone, 1);
        m_module.SetStatusMode(CKflModule::kStatusIdle);
        m_bNameDirty = 1;
    }
    m_bFullRepaint = 1;
    m_bStatusDirty = 1;
    UpdateStatusStrip(0);
    UpdateStatusStrip(0);
    RepaintControl();
    // Tells the host whether its mode was taken as it stands; a replaced one gives 0.
    return mode == iPelnoRecordingMode ? 1 : 0;
}

int16_t CGlimmetCtrl::EnableStatus(int16_t iEnableState, int16_t iEnableAction) {
    // Offline or unchanged without an action, there is nothing to do, and the host still gets 1.
    if (!IsLinkOnline() || (iEnableState == m_iEnableState && iEnableAction == 0)) {
        return 1;
    }
    auto setState = [this](int state) {
        if (m_iEnableState != state) {
            m_iEnableState = state;
            // The name of the next measurement shows only while ready.
            m_bNameDirty = 1;
        }
    };
    switch (iEnableState) {
        case kEnableBusy:
            // Action 0 only notes the state and disables the buttons; a number other than 0 and 1
            // is refused before anything changes.
            if (iEnableAction == 1) {
                // The analyser takes the light: the module's LED goes off,
                // the settings as they were are kept for afterwards.
                m_module.SetSettings(GetControlSettings());
                SetLedUnconfirmed(0);
                // The poll timer is armed only if the settings went out.
                if (SendSettings() == kOk) {
                    ArmPollTimer(kPollTimer, kPollMs);
                }
                m_module.SetBusy(0);
                m_module.SetPending(0);
            } else if (iEnableAction != 0) {
                return 0;
            }
            setState(kEnableBusy);
            EnableButtons(0);
            return 1;
        case kEnableReady:
            if (iEnableAction < 0 || iEnableAction > 2) {
                return 0;
            }
            // During a measurement only the state is noted. The buttons stay as they are, and
            // action 2 is not carried out, so the settings are not changed midway.
            if (m_module.GetStatusMode() != CKflModule::kStatusIdle) {
                setState(kEnableReady);
                return 1;
            }
            // Action 2 brings back the module's stored settings, the counterpart of busy with
            // action 1. The posted step then sends them.
            if (iEnableAction == 2) {
                const KflSettings applied = m_module.GetSettings();
                m_iGain = applied.gain;
                m_iModulation = applied.modulation;
                SetLedUnconfirmed(applied.led);
                PostMessage(UM_MODULE_STATE, kStepSettings, 0);
            }
            setState(kEnableReady);
            EnableButtons(1);
            return 1;
        default:
            return 0;
    }
}

// --- the "Recd." action ---------------------------------------------------------------

int CGlimmetCtrl::OnRecordButton() {
    // Disabled first, so a second press cannot open another dialog; RunCalcTypeDialog enables it
    // again when it returns 0.
    if (CGlimmetButton* record = GetButton(IDC_RECORD)) {
        record->EnableWindow(false);
    }
    // Saved here because RunCalcTypeDialog overwrites the member; comparing afterwards would find
    // no change.
    const int typeBefore = m_iAdaptationType;
    int kind = CKflModule::kCodeNone;
    int repeat = 0;
    if (RunCalcTypeDialog(kind, repeat) == 0) {
        return 0;
    }
    m_bFullRepaint = 1;
    // Measures at once only if the type stayed the same and no repeat was asked for. Otherwise the
    // adaptation goes first, and the chosen kind is not carried along.
    if (repeat == 0 && m_iAdaptationType == typeBefore) {
        return RequestRecord(kind);
    }
    switch (m_iAdaptationType) {
        case 0:
            StartAdaptation(CKflModule::kAdaptNotRequired);
            // Type 0 has no adaptation to wait for, so the buttons are enabled right away.
            EnableButtons(1);
            return 0;
        case 1:
            return StartAdaptation(CKflModule::kAdaptDark);
        case 2:
            return StartAdaptation(CKflModule::kAdaptLight);
        default:
            return 6;
    }
}

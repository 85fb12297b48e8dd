// The light unit: its settings dialog, the tuning that the host steps, and
// the module's test mode.
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/CKflTestModeDlg.h"
#include "controls/fluorescence/CLightUnitDlg.h"
#include "controls/fluorescence/KflWire.h"
#include "platform/core/Text.h"

namespace {

// KFLTune hands these codes back to its caller: ended, cannot be done, or this step was carried
// out.
constexpr int16_t kTuneDone = 100;
constexpr int16_t kTuneNotPossible = 101;
constexpr int16_t kTuneStepTaken = 102;
// Counts 0 to 3 only settle; the call with count 4 starts the first tuning record.
constexpr int kSettleSteps = 4;

}  // namespace

// Copies the control's values into the dialog and takes back only those that differ. Returns 0
// when the dialog is cancelled or left untouched, and also after a tuning request has been put to
// the host. Without a tuning request it returns 1 if a value differed, otherwise 0.
int CGlimmetCtrl::RunLightUnitDialog() {
    CLightUnitDlg dlg(GetTopLevelParent());
    dlg.m_iGain = m_iGain;
    dlg.m_iModulation = m_iModulation;
    dlg.m_iLed = m_iLed;
    if (dlg.Run(GetHelpPath(), m_iRecordingMode == -1 ? 1 : 0) != platform::IDOK) {
        return 0;
    }
    if (!dlg.m_bChanged && !dlg.m_bTuneRequested) {
        return 0;
    }
    int differed = 0;
    if (dlg.m_iLed != m_iLed) {
        SetLedUnconfirmed(dlg.m_iLed);
        differed = 1;
    }
    if (dlg.m_iGain != m_iGain) {
        m_iGain = dlg.m_iGain;
        // The new gain counts as unconfirmed until the module has taken it; here it is only
        // stored. Sending is left to the settings step posted below.
        m_bGainConfirmed = 0;
        m_module.SetGain(0, m_iGain);
        differed = 1;
    }
    if (dlg.m_iModulation != m_iModulation) {
        m_iModulation = dlg.m_iModulation;
        m_bModulationConfirmed = 0;
        m_module.SetModulation(0, m_iModulation);
        differed = 1;
    }
    m_module.SetSettings(GetControlSettings());
    if (!dlg.m_bTuneRequested) {
        // Offline there is nothing to send to, so the new values just stay in the control and the
        // module object.
        if (differed && m_module.IsOnline()) {
            PostMessage(UM_MODULE_STATE, kStepSettings, 0);
        }
        return differed;
    }
    if (!m_module.IsOnline()) {
        return 1;
    }
    int32_t result = 0;
    std::string message;
    // The host decides whether tuning may begin. Only a result of 2 counts as accepted; since
    // result starts at 0, a host that leaves it alone gets the message box, with its own text if
    // it gave one.
    m_events.RequestEnterWorkMode(6, 1, kFluorTypeTuning, CKflModule::kCodeNone, result, message);
    if (result != 2) {
        MessageBox(message.empty() ? "Unable to perform KFL Tune.\r\nPlease wait unti the PELNO is "
                                     "in Data Mode"
                                   : message);
    }
    return 0;
}

// One call is one step of the tuning, chosen by sTask: 0 settles and then starts recording, 1
// takes a reading for each record, 2 abandons the tuning, 3 reports whether the module is tuned.
// An unknown task, a closed port or a module that has not answered gives kTuneNotPossible.
int16_t CGlimmetCtrl::KFLTune(int16_t sTask, int16_t sCount, float /*fAD*/, float fPAR,
                              float fTAMB) {
    if (!m_port.IsOpen() || !m_module.HasAnswered()) {
        return kTuneNotPossible;
    }
    switch (sTask) {
        case 0:
            m_module.ResetTuning();
            if (sCount == 0) {
                m_module.SetStatusMode(CKflModule::kStatusTuning);
            }
            // A count of 0 shows "Settle 1 of 4" and a count of 3 shows "Settle 4 of 4"; count 4
            // skips this branch and requests the record.
            if (sCount != kSettleSteps) {
                ShowMessage(
                    platform::Format("KFL Tune : Settle %d of %d", sCount + 1, kSettleSteps), 1);
                return kTuneStepTaken;
            }
            ShowMessage(std::nullopt, 0);
            return RequestRecord(kFluorTypeTuning) == 1 ? kTuneStepTaken : kTuneNotPossible;
        case 1:
            // While the tuning code is set, each call stores the PAR, cut to a whole number, with
            // its temperature. Once the code has gone, the sequence is over: kTuneDone then says
            // only that it ended, and task 3 tells whether it succeeded.
            if (m_module.GetCode() == CKflModule::kCodeTuning) {
                m_module.RecordTuneReading(static_cast<int>(fPAR), fTAMB);
                return kTuneStepTaken;
            }
            m_module.SetStatusMode(CKflModule::kStatusIdle);
            if (!m_module.IsTuned()) {
                ShowMessage("KFL Tune : Failed", 1);
            }
            return kTuneDone;
        case 2: {
            // The mode must be read before it is set to idle below, because it decides whether the
            // failure is announced. The announcement is posted, so its message box does not hold
            // up this call.
            const int mode = m_module.GetStatusMode();
            if (mode == CKflModule::kStatusCalc || mode == CKflModule::kStatusTuning) {
                PostMessage(UM_MODULE_STATE, kStepTuneFailed, 0);
            }
            m_module.SetMeasurement(kFluorTypeTuning, kFluorTypeTuning, 1);
            m_module.SetMeasurement(CKflModule::kCodeNone, CKflModule::kCodeNone, 1);
            m_module.SetStatusMode(CKflModule::kStatusIdle);
            ShowMessage(std::nullopt, 0);
            MarkStripDirty();
            m_bFullRepaint = 1;
            RepaintControl();
            return kTuneStepTaken;
        }
        case 3:
            return m_module.IsTuned() ? kTuneDone : kTuneNotPossible;
        default:
            return kTuneNotPossible;
    }
}

// CompleteRecord calls this after each tuning record, which chains the next one without the host.
void CGlimmetCtrl::TuningStepDone() {
    RequestRecord(kFluorTypeTuning);
}

int CGlimmetCtrl::EnterTestMode() {
    if (!m_module.IsOnline()) {
        MessageBox("KFL not connected.\r\nPlease connect first.");
        return 0;
    }
    if (MessageBox("Test Mode requires a restart of the KFL unit when completeted.\r\n\tContinue?",
                   "Glimmet", platform::MB_OKCANCEL) != platform::IDOK) {
        return 0;
    }
    // Polling must stop here, or a timer tick during the dialog would put sample commands between
    // the test exchanges.
    KillTimer(kPollTimer);
    if (WaitIdle() != kOk) {
        MessageBox("Unable to enter Test Mode");
        return 6;
    }
    m_module.SetStatusMode(CKflModule::kStatusTestMode);
    UpdateStatusStrip(0);
    Ping();
    ClearSamples();
    m_module.SetBusy(1);
    SetLedUnconfirmed(0);
    SendLed(1);
    m_module.SetBusy(0);
    m_module.SetPending(kflwire::kTest);
    UpdateStatusStrip(0);

    // The reply starts at 0, so an exchange that delivers no byte does not pass for the expected
    // answer.
    const auto sendTest = [this](std::string_view text) {
        uint8_t reply = 0;
        Exchange(kflwire::kTest, reinterpret_cast<const uint8_t*>(text.data()),
                 static_cast<int>(text.size()), 1, &reply, 1);
        return reply;
    };
    if (sendTest(kflwire::kTestModeOn) != kflwire::kTest) {
        // The link stays marked busy until it is closed.
        MessageBox("Unable to enter Test Mode.");
        return 0;
    }
    m_module.SetPending(0);

    CKflTestModeDlg dlg(GetTopLevelParent());
    const int battery = ReadBattery();
    dlg.AddRow("Battery", battery, 11.6f, m_module.GetBattery(), 1);
    int lastFluor = 0;
    const int query = QueryMode(lastFluor);
    dlg.AddRow("Last Fluor", query, 291, static_cast<float>(lastFluor), 0);

    CFluorTraceSet scratch;
    // The results go into a scratch set, which keeps the incoming record of the history untouched.
    FluorParamBlock& p = scratch.m_params;
    // The block is renewed before each read, so a failed read cannot show values of the previous
    // kind. Rows must be added before the next call, as p is overwritten then.
    const auto readKind = [&](int kind) {
        p = FluorParamBlock{};
        m_module.SetMeasurement(kind, CKflModule::kCodeNone, 1);
        return ReadResult(p);
    };
    int r = readKind(kFluorTypeFvFm);
    dlg.AddRow("Fo", r, 292, p.resultA, 0);
    dlg.AddRow("Fm", r, 294, p.resultB, 0);
    dlg.AddRow("Fv", r, 295, p.resultC, 0);
    dlg.AddRow("Fv/Fm", r, 0.1f, p.resultD, 1);
    r = readKind(kFluorTypePsii);
    dlg.AddRow("Fs", r, 293, p.resultA, 0);
    dlg.AddRow("Fm'", r, 296, p.resultB, 0);
    dlg.AddRow("PS2", r, 0.3f, p.resultD, 1);
    dlg.AddRow("qP", r, -0.4f, p.qP, 1);
    dlg.AddRow("qNP", r, 0.5f, p.qN, 1);
    dlg.AddRow("NPQ", r, -0.6f, p.npq, 1);
    r = readKind(kFluorTypeFoPrime);
    dlg.AddRow("Fo'", r, 297, p.resultA, 0);
    dlg.AddRow("Fv'", r, 298, p.resultC, 0);
    dlg.AddRow("Fv'Fm'", r, -0.2f, p.resultD, 1);
    m_module.SetMeasurement(CKflModule::kCodeNone, CKflModule::kCodeNone, 1);

    if (m_module.IdentificationNeeded() == 0) {
        dlg.SetIdentification(m_module.GetMajor(), m_module.GetMinor(), m_module.GetRevision(),
                              m_module.GetDate());
    }
    dlg.Run(GetHelpPath());
    if (dlg.IsSaved()) {
        m_events.FluorLogEvent(0, dlg.FormatLog());
    }

    if (sendTest(kflwire::kTestModeOff) == kflwire::kTestLeft) {
        m_module.SetStatusMode(CKflModule::kStatusIdle);
        ShowMessage(std::nullopt, 0);
        return 1;
    }
    MessageBox("Unable to exit Test Mode.");
    // The link is closed first and the test mode status set afterwards, so that the module reset
    // inside CloseLink does not come after it.
    CloseLink();
    m_module.SetStatusMode(CKflModule::kStatusTestMode);
    ShowMessage(std::nullopt, 0);
    return 0;
}

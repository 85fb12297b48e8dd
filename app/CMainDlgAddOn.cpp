// The add-on module: its type and connection, what the analyser's lines give
// it, the analyser commands it needs relayed (PAR inhibit, information
// requests), the LED tuning of the analyser's light unit and the module's own
// light tuning, and the module's and the other controls' questions about it.
#include <exception>

#include "app/CMainDlg.h"
#include "app/OrvaneStrings.h"
#include "lib/records/CPluginTexts.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Dates.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace menus = res::menus;

namespace {

// Values of instrumentMode. Work-mode grants need 40; StartLedTuning also accepts 1 without adding
// its notice that the tuning will wait.
constexpr int kModeData = 40;
constexpr int kModeLedTuning = 101;
constexpr int kModeIdle = 1;
// Arguments of EnableStatus: 3000 lets the module use the analyser, 2000 holds it back.
constexpr int kEnableBusy = 2000;
constexpr int kEnableReady = 3000;
// States shared by ledTuneState and addOnTuneState. ResetTuningStates sets 50, StepAddOnTuning
// ends the module's tuning on 60 or 70, and 80 is given here to the LED side alone.
constexpr int kTuneRequested = 50;
constexpr int kTuneDone = 60;
constexpr int kTuneIdle = 70;
constexpr int kTuneUnsupported = 80;
// The one answer of CanLedTune with which StartLedTuning goes on; its -1 for firmware without
// tuning is refused like any other value.
constexpr int kLedTuneAbleAndNeeded = 2;
// Results of the module's tuning steps.
constexpr int kTuneComplete = 100;
constexpr int kTuneEnded = 101;
constexpr int kTuneGoOn = 102;
// Glimmet's Connect.
constexpr int32_t kConnectStarted = 10001;
constexpr int kPortMissing = 2;
constexpr int kPortDenied = 5;
// Add-on errors of the connection confirmation.
constexpr int kAddOnOnAnalyserPort = 6;
// Like the port conflict above, these go out as the first parameter of UM_CONNECTION_ERROR, not as
// a return value.
constexpr int kAddOnPortDenied = 55;
constexpr int kAddOnPortMissing = 56;
constexpr int kAddOnLost = 0;
constexpr int kAddOnSilent = 2;
// Reasons given to OnGlimmetConnectionChange. 102, 104 and 105 are refusals that leave Connect
// available; 200 and 201 are lost links that raise a connection error while the analyser is
// online.
constexpr int32_t kReasonNotIdentified = 102;
constexpr int32_t kReasonTestMode = 104;
constexpr int32_t kReasonFirmwareTooNew = 105;
constexpr int32_t kReasonNoWakeUp = 200;
constexpr int32_t kReasonNoAnswer = 201;
// Polls in data mode between two "7" requests.
constexpr int kInfoRequestPolls = 28;
// Put in iVarIdx to tell the asker that the module has no variable to graph.
constexpr int kNoVariable = 1000;
// The PAR set point of block 4.
constexpr int16_t kParIndex = 5;
const char* const kAddOnLogName = "KFL Log.txt";

}  // namespace

// ---- type and connection ----

void CMainDlg::SetAddOnType(int type) {
    // Taken before the member is overwritten; the layout is redone only when the type really
    // changed.
    const bool changed = type != addOnType;
    addOnType = type;
    std::string aboutText = strings_.Get(res::IDS_ABOUT_ADDON);
    int aboutEnabled = 0;
    if (type == 1) {
        // A nonzero status skips loading, connecting and the menus, but addOnType already holds 1
        // at this point.
        if (glimmetCtrl.PluginStatus(0) != 0) {
            return;
        }
        std::string file = mendraCtrl.GetSzPluginFileName();
        int16_t index = mendraCtrl.GetIPluginIndex();
        int32_t id = mendraCtrl.GetIPluginID();
        // Only a result of 1 counts as loaded. Otherwise a disconnect is posted, with 10200 as its
        // second parameter, and the layout and menus stay as they were.
        if (glimmetCtrl.LoadKFLFile(file, index, id, 0, mendraCtrl.GetSzUserDir()) != 1) {
            PostToSelf(UM_ADDON_CONNECT, 0, 10200);
            return;
        }
        // Nothing is posted while a connection attempt is already under way.
        if (connecting == 0) {
            PostToSelf(UM_ADDON_CONNECT, 1, 0);
        }
        aboutText = platform::Format(strings_.Get(res::IDS_ABOUT_ADDON_NAMED).c_str(),
                                     CPluginTexts().GetPluginName(1, 0).c_str());
        aboutEnabled = 1;
    } else if (type == 0) {
        nimbrelCtrl.DisableControlValue(0, kParIndex, 0, 0, "");
        ResetTuningStates(0, 1, 0);
        ResetAddOnMenu();
        PostToSelf(UM_ADDON_CONNECT, 0, 0);
    } else {
        // Any type other than 0 and 1 is stored as 0 and leaves before the layout and menus are
        // touched.
        addOnType = 0;
        return;
    }
    if (changed) {
        Relayout();
    }
    // Type 0 needs no texts here, since ResetAddOnMenu has already run in its branch.
    if (addOnType != 0) {
        const std::string name = CPluginTexts().GetPluginName(addOnType, 0);
        SetMenuItemState(menus::ID_HELP_ABOUT_ADDON, aboutEnabled, -1, aboutText);
        SetRecordingMenus(0);
        SetMenuItemState(
            menus::ID_HELP_ADDON_MODULES, 1, -1,
            platform::Format(strings_.Get(res::IDS_ADDON_MODULES_NAMED).c_str(), name.c_str()));
        RedrawMenuBar();
    }
}

// A return of 1 does not mean that the module is connected: it also covers a disconnect, no module
// at all, and a Connect that failed on its port, which is reported by a posted message. 0 means
// that Connect was not tried, because of a port clash, an unsuitable firmware or a busy module.
int CMainDlg::ConnectAddOn(int analyserPort, int connect) {
    // Greyed first, so that each early return below leaves the menu greyed; the paths that run
    // through set it again from online.
    UpdateAddOnMenu(0);
    if (connect == 0) {
        glimmetCtrl.Connect(0, 0);
        UpdateAddOnMenu(online);
        nimbrelCtrl.DisableControlValue(0, kParIndex, 0, 0, "");
        return 1;
    }
    if (addOnType == 0) {
        return 1;
    }
    const int modulePort = mendraCtrl.GetIPluginPort();
    // Two devices cannot share a port. With both set to 3, error 6 is posted and Connect is not
    // called.
    if (modulePort == analyserPort) {
        PostToSelf(UM_CONNECTION_ERROR, kAddOnOnAnalyserPort, 1);
        return 0;
    }
    if (addOnType == 1) {
        // A refused firmware or a busy module leaves the add-on menu greyed.
        if (glimmetCtrl.EpromOK(block8.firmwareVersion) == 0 || glimmetCtrl.PluginStatus(0) != 0) {
            return 0;
        }
        const int32_t r = glimmetCtrl.Connect(1, static_cast<int16_t>(modulePort));
        if (r == kPortMissing) {
            PostToSelf(UM_CONNECTION_ERROR, kAddOnPortMissing, 1);
        } else if (r == kPortDenied) {
            PostToSelf(UM_CONNECTION_ERROR, kAddOnPortDenied, 1);
        } else if (r == kConnectStarted) {
            // If the analyser is already in data mode, the module is told so at once instead of
            // waiting for a change of mode.
            if (instrumentMode == kModeData) {
                glimmetCtrl.EnableStatus(kEnableReady, 0);
            }
            // The module's light tuning becomes due.
            ResetTuningStates(0, 1, 0);
        }
    }
    UpdateAddOnMenu(online);
    SetRecordingMenus(0);
    return 1;
}

void CMainDlg::UpdateAddOnEnableState(int previousMode, int /*newMode*/) {
    if (addOnType != 1) {
        return;
    }
    // The module may use the analyser only in data mode, and during a
    // recording only once its timing has started.
    const bool ready =
        previousMode == kModeData && (!recordTimer.IsActive() || recordTimer.timingStarted == 1);
    // Busy is sent as well as ready, so a module that was told 3000 earlier is taken back to 2000
    // once the condition no longer holds.
    glimmetCtrl.EnableStatus(static_cast<int16_t>(ready ? kEnableReady : kEnableBusy), 0);
}

void CMainDlg::ExchangeAddOnData() {
    if (addOnType != 1) {
        return;
    }
    // Both values are cleared first. addOnValue1 then takes whatever fs holds after the exchange,
    // a 16-bit whole number widened to float, while addOnValue2 stays 0.
    addOnValue1 = 0.0f;
    addOnValue2 = 0.0f;
    int16_t fs = 0;
    glimmetCtrl.ExchangeGlmData(measured.par, static_cast<int16_t>(block4.parSet), measured.pn, fs);
    addOnValue1 = static_cast<float>(fs);
}

// ---- analyser commands for the module ----

void CMainDlg::ScheduleAddOnInfoRequest(int countPoll, int status) {
    // Two uses share this method. With countPoll 0 it queues a request at once: "7" for a nonzero
    // status, "8" for status 0. With any other countPoll it is one tick of the periodic "7", and
    // status is ignored.
    if (addOnType == 0) {
        return;
    }
    if (countPoll == 0) {
        if (status == 0) {
            // An "8": the periodic "7" stops.
            addOnInfoRequest = -8;
            addOnInfoCount = -1;
        } else {
            // A single "7" leaves addOnInfoCount alone, so it neither restarts a stopped periodic
            // request nor shifts a running one.
            addOnInfoRequest = -7;
        }
        return;
    }
    // A negative count means that the periodic request is off; ticks do not bring it back.
    if (addOnInfoCount < 0) {
        return;
    }
    // Starting from 0, 28 polls raise the count to 28; the 29th queues the "7" and sets the count
    // to 0 again.
    if (addOnInfoCount >= kInfoRequestPolls) {
        addOnInfoRequest = -7;
        addOnInfoCount = 0;
    } else {
        ++addOnInfoCount;
    }
}

// Sends "5" to inhibit the PAR when on is 1 and "9" to release it for any other value. The
// work-mode timer counts only while the inhibit is on.
void CMainDlg::SetParInhibit(int on) {
    if (addOnType != 1) {
        return;
    }
    // Without a link to the module no command goes to the analyser, whatever was asked; only the
    // counting stops.
    if (glimmetCtrl.Connected() == 0) {
        workModeTimer.SetCounting(0);
        return;
    }
    queuedCommand = on == 1 ? "5" : "9";
    SendCommand("A");
    workModeTimer.SetCounting(on == 1 ? 1 : 0);
}

// Makes the given block 4 line the next one to send and withdraws a pending block 2. There is one
// slot, not a list: a later call replaces a line that is still waiting. It also clears
// blockRequestWaiting, so a caller that wants that flag must set it afterwards.
void CMainDlg::QueueBlock4(const std::string& line) {
    storedCommand = line;
    sendBlock2Wanted = 0;
    sendBlock4Wanted = 1;
    requestedBlock = 100;
    blockRequestWaiting = 0;
    recordTimer.responseLevelRequested = 0;
}

// Counterpart of the dark adaptation in OnGlimmetRequestEnterWorkMode: that call formats the line
// with a leading 1 and the current block 4 values, this one with a leading 0 and no values. The
// panel's PAR entry loses its "DA" or "LA" text at the same time.
void CMainDlg::RestoreBlock4() {
    QueueBlock4(mendraCtrl.FormatRestorableBLine4(0, 0, 0, 0, 0, 0, 0, 0, 0));
    nimbrelCtrl.DisableControlValue(1, kParIndex, 0, 0, "");
}

// ---- LED tuning of the analyser's light unit and the module's own ----

int CMainDlg::CanLedTune() {
    return firmwareSupportsTuning == 0 ? -1 : mendraCtrl.CanLEDTune();
}

// Makes an LED tuning due; the tuning itself is not run here. With ask 1 the person is questioned
// and told why it cannot start. With any other value there are no boxes and the cuvette check is
// skipped as well. Returns 1 only if the tuning was made due.
int CMainDlg::StartLedTuning(int ask) {
    if (CanLedTune() != kLedTuneAbleAndNeeded) {
        return 0;
    }
    const bool dataMode = instrumentMode == kModeData;
    // A count of -1 is the mark ResetTuningStates leaves on a request that has not begun, so a
    // second start is turned away while the first still waits for data mode.
    if (ledTuneCount == -1 || instrumentMode == kModeLedTuning) {
        if (ask == 1) {
            std::string text = "Currently LED Tuning.";
            if (!dataMode && instrumentMode != kModeLedTuning) {
                text += "\r\nWaiting for PELNO to enter Data Mode.";
            }
            MessageBox(text, platform::MB_OK);
        }
        return 0;
    }
    // The question follows the last outcome: state 60 asks whether to repeat, 70 asks about the
    // cuvette and light unit first, and any other state keeps the plain question.
    std::string text = "Perform LED Tuning?";
    if (ledTuneState == kTuneDone) {
        text = "LED Tuning already performed.\r\nRepeat?";
    } else if (ledTuneState == kTuneIdle) {
        text = "Perform LED Tuning?\r\n\r\nAre the Cuvette and Light Unit set up correctly?";
    }
    if (probePresent != 1 && ask == 1) {
        MessageBox(
            "LED Tuning\r\nCuvette has not been detected.\r\nPlease connect cuvette and "
            "'Update Parameters'.",
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    if (!dataMode && instrumentMode != kModeIdle) {
        text += "\r\n[Will be performed when PELNO enters Data Mode]";
    }
    if (ask == 1 && MessageBox(text, platform::MB_YESNO) != platform::IDYES) {
        return 0;
    }
    // With a KFL module in use, its own light tuning becomes due together with the LED tuning.
    ResetTuningStates(1, addOnType == 1 ? 1 : 0, 0);
    return 1;
}

// Arguments count only where the firmware supports tuning. There, (0, 1, 0) sets the module's
// state to 50 and its count to -1 and leaves the LED side alone. On other firmware the same call
// sets the LED side to 80 with count 0 and leaves the module's side alone.
void CMainDlg::ResetTuningStates(int ledReset, int addOnRequest, int ledUnsupported) {
    if (firmwareSupportsTuning == 0) {
        ledReset = 1;
        ledUnsupported = 1;
        addOnRequest = 0;
    } else if (ledReset != 1) {
        // Without an LED reset, ledUnsupported is ignored and only the module's request is looked
        // at.
        if (addOnRequest == 1) {
            addOnTuneState = kTuneRequested;
            addOnTuneCount = -1;
        }
        return;
    }
    ledTuneType = -9;
    if (ledUnsupported) {
        ledTuneState = kTuneUnsupported;
        // 0 and not -1, because -1 would read as a tuning that is still waiting to begin.
        ledTuneCount = 0;
    } else {
        ledTuneState = kTuneRequested;
        ledTuneRefusedShown = 0;
        ledTuneCount = -1;
    }
    if (addOnRequest == 1) {
        addOnTuneState = kTuneRequested;
        addOnTuneCount = -1;
    }
}

// Carries out one step of the module's light tuning with the analyser's latest readings, shows the
// PAR and decides whether to go on. It returns 1 on every path, so the outcome has to be read from
// addOnTuneState and addOnTuneCount.
int CMainDlg::StepAddOnTuning(int stepsRemaining, float adValue, float par,
                              float ambientTemperature) {
    // The analyser leaves its tuning mode with "Q"; the menus and the live
    // panel come back.
    const auto endTuning = [this](int state, bool abort) {
        // State 0 means keep the present state; it is used when the module is gone, so that case
        // is not recorded as a result.
        if (state != 0) {
            addOnTuneState = state;
        }
        SendCommand("Q");
        EnableTopMenus(1, 1, 1);
        // The module is told to stop only where it did not report the end itself: link gone, no
        // steps left, or an unknown result.
        if (abort) {
            glimmetCtrl.KFLTune(2, 0, 0, 0, 0);
        }
        nimbrelCtrl.ExternalEnable(1);
    };
    if (addOnType != 1 || glimmetCtrl.Connected() == 0) {
        endTuning(0, true);
        return 1;
    }
    if (stepsRemaining == 0) {
        endTuning(kTuneIdle, true);
        return 1;
    }
    // The first argument is 0 for counts up to 4 and 1 from 5 on. The module gets the PAR with its
    // fraction.
    const int r =
        glimmetCtrl.KFLTune(static_cast<int16_t>(addOnTuneCount > 4 ? 1 : 0),
                            static_cast<int16_t>(addOnTuneCount), adValue, par, ambientTemperature);
    // The cast drops the fraction, so 499.8 becomes 499. The panel and measured.par take this same
    // whole number, and measured.par is set before the graph values go out.
    const auto p = static_cast<int16_t>(par);
    nimbrelCtrl.LEDTuning(p);
    measured.par = p;
    SendGraphValues();
    switch (r) {
        case kTuneComplete:
            endTuning(kTuneDone, false);
            ++addOnTuneCount;
            break;
        case kTuneEnded:
            endTuning(kTuneIdle, false);
            break;
        case kTuneGoOn:
            ++addOnTuneCount;
            break;
        // Any result other than 100, 101 and 102 counts as a failure: the tuning ends on 70 and
        // the module is told to stop.
        default:
            endTuning(kTuneIdle, true);
            ++addOnTuneCount;
            break;
    }
    return 1;
}

// ---- questions of the controls ----

void CMainDlg::AnswerPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                       int16_t& iMin, int16_t& iDefaultMax, int16_t& iDefaultMin,
                                       std::string& szShort, std::string& szLong,
                                       std::string& szUnits) {
    // The module is asked only for plug-in type 1. For other types, or when it answers 0, iVarIdx
    // becomes 1000 and the remaining outputs are not filled in here.
    if (iPluginType == 1 &&
        glimmetCtrl.GetGraphingParams(iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin, szShort,
                                      szLong, szUnits) != 0) {
        return;
    }
    iVarIdx = kNoVariable;
}

void CMainDlg::OnMendraGetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                            int16_t& iMin, int16_t& iDefaultMax,
                                            int16_t& iDefaultMin, std::string& szShort,
                                            std::string& szLong, std::string& szUnits) {
    AnswerPluginGraphParams(iPluginType, iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin, szShort,
                            szLong, szUnits);
}

void CMainDlg::OnMendraDoEditPluginOptions(int16_t iPluginType, int16_t iEditOption,
                                           std::string& bsPluginFile, int32_t& iID, int32_t& iIDX,
                                           int32_t& iResult, const std::string& szUserDir) {
    if (iPluginType != 1) {
        return;
    }
    // The options are edited on a copy of the file name, which is written back whatever iResult
    // says. For other plug-in types neither the name nor iResult is touched.
    std::string file = bsPluginFile;
    iResult = glimmetCtrl.EditKFLOptions(iEditOption, iID, iIDX, file, szUserDir);
    bsPluginFile = file;
}

// Lets the module replace the PAR set point while a block 4 line is built. psResult 0 means no
// override; 1 and 3 are the two kinds of override. The panel's PAR entry is updated along with the
// answer, so the two stay in step.
void CMainDlg::OnMendraGetOverRiddenBLineValue(int16_t sPluginType, int16_t sBLine, int16_t sVarIDX,
                                               float& pfVal, int16_t& psResult) {
    if (sPluginType != 1 || addOnType != 1) {
        psResult = 0;
        nimbrelCtrl.DisableControlValue(0, kParIndex, 0, 0, "");
        return;
    }
    psResult = 0;
    // Only set point 5 of block 4 can be overridden; other values get 0 and leave the panel as it
    // is.
    if (sBLine != 4 || sVarIDX != kParIndex) {
        return;
    }
    int16_t adaptation = 0;
    int16_t fullDisable = 0;
    if (glimmetCtrl.AdaptationOver(adaptation, fullDisable) == 0) {
        // An adaptation runs: dark sends PAR 0, far red keeps the level's PAR.
        std::string text;
        // Adaptation 1 gives result 1, PAR 0 and "DA". Adaptation 2 gives result 3 and "LA" with
        // pfVal left as the caller passed it, unless fullDisable is 3, which changes the text to
        // "Fo'" and the value to 0. Any other adaptation keeps result 0 and an empty text.
        if (adaptation == 1) {
            text = "DA";
            psResult = 1;
            pfVal = 0;
        } else if (adaptation == 2) {
            psResult = 3;
            text = "LA";
            if (fullDisable == 3) {
                text = "Fo'";
                pfVal = 0;
            }
        }
        nimbrelCtrl.DisableControlValue(1, kParIndex, psResult, pfVal, text);
        return;
    }
    int16_t action = 100;
    int16_t phase = 100;
    // Asked only when no adaptation is running. An answer of 1 gives result 3 without writing
    // pfVal; otherwise psResult stays 0 and the panel text is cleared.
    if (glimmetCtrl.ActionRequired(1, 1, action, phase) == 1) {
        psResult = 3;
        nimbrelCtrl.DisableControlValue(1, kParIndex, 3, 0, "Fo'");
    } else {
        nimbrelCtrl.DisableControlValue(1, kParIndex, 0, 0, "");
    }
}

void CMainDlg::OnMendraGetPluginLog(int16_t /*iPluginType*/, const std::string& szPluginFile,
                                    int16_t iPluginID, int16_t iPluginIDX, std::string& pszResult) {
    pszResult = glimmetCtrl.GenerateLogInfo(szPluginFile, iPluginID, iPluginIDX);
}

// ---- the module's events ----

void CMainDlg::OnGlimmetOnMaxMin(int16_t /*iHeight*/) {
    Relayout();
}

// A change in either direction ends an active recording. That happens before ExplainAddOnRefusal,
// so the recording is not left running while a message waits for an answer.
void CMainDlg::OnGlimmetConnectionChange(int16_t sOnOff, int32_t lReason) {
    if (sOnOff == 1) {
        // A good connection forgets an earlier refusal, so a later failure to identify gets its
        // own message.
        addOnRefusalShown = 0;
        UpdateAddOnMenu(online == 1 ? 1 : 0);
    } else {
        // Reasons 200 and 201 are reported only while the analyser is online; without it the loss
        // of the module passes silently.
        if (online == 1 && lReason == kReasonNoWakeUp) {
            PostToSelf(UM_CONNECTION_ERROR, kAddOnLost, 1);
        } else if (online == 1 && lReason == kReasonNoAnswer) {
            PostToSelf(UM_CONNECTION_ERROR, kAddOnSilent, 1);
        }
        // A refused module closed its link, and the person is told to
        // connect it again once it is seen to: Connect must be there to do
        // it (a lost link brings the connection confirmation instead).
        const bool refused = lReason == kReasonNotIdentified || lReason == kReasonTestMode ||
                             lReason == kReasonFirmwareTooNew;
        UpdateAddOnMenu(refused && online == 1 ? 1 : 0);
    }
    if (recordTimer.IsActive()) {
        StopRecording(0, recordTimer.recordingType);
    }
    if (sOnOff != 1) {
        ExplainAddOnRefusal(lReason);
    }
}

void CMainDlg::ExplainAddOnRefusal(int32_t reason) {
    // Retrying cannot help here, so no connection error is offered: the
    // module answered but cannot be used, and without a word the person sees
    // only that it is offline. A refused firmware also fails the
    // identification; one message says it.
    if (reason == kReasonFirmwareTooNew) {
        // Set before the box opens, so the flag already stands if the failed identification is
        // reported while the box is up.
        addOnRefusalShown = 1;
        MessageBox(
            "The KFL's firmware is version 2 or later, which this program cannot "
            "work with.\r\nThe KFL stays disconnected.",
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
    } else if (reason == kReasonNotIdentified) {
        // After a 105 the flag is 1, so the 102 that follows only clears it and stays silent. A
        // 102 after that shows the message below.
        if (addOnRefusalShown == 1) {
            addOnRefusalShown = 0;
            return;
        }
        MessageBox(
            "The KFL did not identify itself with a firmware version this program "
            "knows.\r\nThe KFL stays disconnected: check it and its cable, then "
            "connect it again.",
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
}

void CMainDlg::OnGlimmetFluorLogEvent(int16_t /*iLogType*/, const std::string& szLogData) {
    AppendAddOnLog(szLogData);
}

// Adds one stamped entry to the log in the user's folder. Returns 1 once it is written and closed,
// or 0 after showing the reason in a box.
int CMainDlg::AppendAddOnLog(const std::string& text) {
    // Results the person chose to save are kept, or the person is told.
    const std::string folder = mendraCtrl.GetSzUserDir();
    std::string problem;
    if (folder.empty()) {
        problem = "No user is logged in.";
    } else {
        const std::string path = CFileHelper::JoinPath(folder, kAddOnLogName);
        const platform::DateTime now = platform::LocalNow(loop_.GetClock());
        // The stamp puts the day before the month. A line end is added only if the text lacks one;
        // the length test comes first because size() - 2 would wrap round on a shorter text.
        const std::string entry =
            platform::Format("[%02d/%02d/%04d %02d:%02d:%02d]\r\n", now.day, now.month, now.year,
                             now.hour, now.minute, now.second) +
            text + (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n" ? "" : "\r\n");
        try {
            // The file is created if missing and otherwise keeps its contents. SeekToEnd is then
            // needed, since writing would start at the beginning and overwrite the oldest entries.
            platform::File log(path, platform::File::modeCreate | platform::File::modeNoTruncate |
                                         platform::File::modeWrite);
            log.SeekToEnd();
            log.Write(entry);
            // Flushed and closed inside the try block, so an error thrown this late still reaches
            // the person and does not count as saved.
            log.Flush();
            log.Close();
            return 1;
        } catch (const platform::FileException& e) {
            problem = e.what();
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    MessageBox("Unable to save the KFL results to the log.\r\n" + problem, platform::MB_OK);
    return 0;
}

void CMainDlg::OnGlimmetFunctionFailed(int16_t /*sKFLFunction*/, int16_t /*sKFLAction*/,
                                       int16_t /*sKFLPhase*/, int32_t& psActionTaken) {
    // The failed action may have left on the inhibit set by OnGlimmetFluorTakeRecord, so it is
    // released here.
    SetParInhibit(0);
    ScheduleAddOnInfoRequest(0, 1);
    psActionTaken = 1;
    if (recordTimer.IsActive()) {
        PostStopRecording(0);
    }
}

void CMainDlg::OnGlimmetRequestEnterWorkMode(int16_t iWorkMode, int16_t bEnter,
                                             int16_t /*iWorkModeType*/, int16_t /*iWorkModePhase*/,
                                             int32_t& plResult, std::string& pszMessage) {
    // The answer starts as a refusal without text, so a branch can simply return to refuse. A
    // grant sets 1 or 2.
    plResult = 0;
    pszMessage.clear();
    if (addOnType != 1) {
        pszMessage = "PELNO not set to KFL";
        return;
    }
    const bool dataMode = instrumentMode == kModeData;
    const bool setupRunning = setupOperation != -1;
    switch (iWorkMode) {
        case 2:
            // A record of the module's own.
            if (!dataMode) {
                // Only the wrong mode is explained; a running setup refuses with 0 and no text.
                pszMessage = "PELNO Busy";
            } else if (!setupRunning) {
                plResult = 1;
                ScheduleAddOnInfoRequest(0, 1);
            }
            return;
        case 3:
        case 4:
            if (!dataMode || setupRunning) {
                return;
            }
            if (recordTimer.IsActive()) {
                // During a recording the adaptation is the recording's own
                // phase.
                const int wanted = iWorkMode == 3 ? 1001 : 1003;
                if (workModeTimer.GetState() != wanted) {
                    plResult = 2;
                    StartAddOnRecording(1, 0, 0, 0);
                } else {
                    plResult = 1;
                }
                return;
            }
            plResult = 1;
            if (iWorkMode == 3) {
                // A dark adaptation: the analyser's light goes off.
                const Block4Values& b = block4;
                // The 0 after the temperature stands where the PAR goes; the other arguments
                // repeat the current block 4 values, so that only the light changes.
                QueueBlock4(mendraCtrl.FormatRestorableBLine4(
                    1, b.leafArea, b.flow, static_cast<int16_t>(b.co2Set),
                    static_cast<int16_t>(b.h2oSet), static_cast<int16_t>(b.temperatureSet), 0,
                    b.co2Type, b.h2oType));
                // Must come after QueueBlock4, which clears this flag.
                blockRequestWaiting = 1;
                nimbrelCtrl.DisableControlValue(1, kParIndex, 1, 0, "DA");
            } else {
                // A light adaptation changes only the panel; no block 4 line is queued for it.
                nimbrelCtrl.DisableControlValue(1, kParIndex, 2, 0, "LA");
            }
            return;
        case 6:
            // The module's light tuning.
            if (dataMode) {
                if (setupRunning) {
                    pszMessage = "PELNO Busy";
                    return;
                }
                // The answer is 2 whether or not the module is entering; only bEnter 1 makes the
                // tuning due.
                plResult = 2;
                if (bEnter == 1) {
                    ResetTuningStates(0, 1, 0);
                    pszMessage = "KFL Tuning begun";
                }
            } else if (instrumentMode == kModeLedTuning) {
                pszMessage = "KFL Tuning imminent";
            }
            return;
        case 7:
            recordingCtrl.SetPluginButtonState(199, 0, 0, 0);
            return;
        default:
            pszMessage = "Unknown KFL Workmode";
            return;
    }
}

// During a recording the recording decides and fills in lResult. Otherwise the record is granted
// here and the live panel is locked until OnGlimmetFluorRecordDone releases it.
void CMainDlg::OnGlimmetFluorTakeRecord(int16_t iRecordType, int16_t iPahse, int32_t& lResult) {
    if (recordTimer.IsActive()) {
        OnModuleAsksForRecord(iRecordType, iPahse, lResult);
        return;
    }
    // The inhibit goes out before the grant is returned, and only for records that need it.
    if (glimmetCtrl.CalcNeedsPARInhibit(iRecordType, iPahse) == 1) {
        SetParInhibit(1);
    }
    // Record type 50 asks for no analyser information; OnGlimmetFluorRecordDone makes the same
    // exception.
    if (iRecordType != 50) {
        ScheduleAddOnInfoRequest(0, 1);
    }
    lResult = 1;
    nimbrelCtrl.ExternalEnable(0);
}

void CMainDlg::OnGlimmetFluorRecordDone(const std::string& szFluorData, int16_t iRecordType,
                                        int16_t iPhase) {
    // If the module was deselected in the meantime, only the counting and the periodic "7" are
    // stopped.
    if (addOnType != 1) {
        workModeTimer.SetCounting(0);
        ScheduleAddOnInfoRequest(0, 0);
        return;
    }
    // Type 5 in phase 3 keeps the timer busy, the panel locked and the periodic "7" as it was;
    // every other record frees the timer and the panel.
    const bool moduleOnly = iRecordType == 5 && iPhase == 3;
    workModeTimer.SetBusy(moduleOnly ? 1 : 0);
    workModeTimer.SetCounting(0);
    nimbrelCtrl.ExternalEnable(moduleOnly ? 0 : 1);
    if (iRecordType != 50) {
        if (!moduleOnly) {
            ScheduleAddOnInfoRequest(0, 0);
        }
        // Released for type 5, phase 3 too; only type 50 skips it.
        SetParInhibit(0);
    }
    if (!recordTimer.IsActive()) {
        // Without a recording the record is the module's alone: the
        // analyser's light comes back where the module had it off.
        if (glimmetCtrl.CalcNeedsZeroPAR(iRecordType, iPhase) != 0) {
            RestoreBlock4();
        }
        return;
    }
    // During a recording the light is not restored here; what follows the record is left to this
    // call.
    OnModuleRecordDone(szFluorData, iRecordType, iPhase);
}

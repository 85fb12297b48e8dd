// What the recording control tells: values for the main window, the texts of
// its lines, the summary, the add-on's phases and the data-file lines.
#include <algorithm>
#include <cmath>

#include "controls/recording/CRecordingCtrl.h"
#include "lib/records/CModeTexts.h"
#include "lib/records/CRecordFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Text.h"

using platform::Format;

// ---------------------------------------------------------------------------
// Values for the main window

float CRecordingCtrl::GetRecordingInfo(int16_t iWantedInfo, float fErrorValue) {
    // Response types answer from m_response, the others from m_options or m_batch. A value that
    // does not apply to the type is 0 in several cases, but 6 and 14 give fErrorValue then, as
    // does a number that is not listed, such as 11.
    const bool response = IsResponseType();
    const int type = m_iRecordingType;
    switch (iWantedInfo) {
        case 0:
            return static_cast<float>(m_iDataKind);
        case 1:
            return static_cast<float>(type);
        case 2:
            if (type == kTypeKeyPress) {
                return 0;
            }
            return response ? m_response.RecordInterval : m_options.recordInterval;
        case 3:
            if (response) {
                // The steady value counts only for an automatic response; a manual one reports 0
                // even with UseSteadyPn set.
                return IsAutomatic() && m_response.UseSteadyPn ? m_response.SteadyPnValue : 0;
            }
            if (m_options.useSteadyPn) {
                return type == kTypeKeyPress ? 0 : m_options.steadyPnValue;
            }
            return 0;
        case 4:
            return response ? static_cast<float>(m_response.RepeatsPerLevel) : 0;
        case 5:
            if (type == kTypeKeyPress) {
                return 0;
            }
            return response ? m_response.ZeroSettleTime
                            : static_cast<float>(m_options.settleSeconds);
        case 6:
            return response ? (IsAutomatic() ? 1.0f : 0.0f) : fErrorValue;
        case 7:
            return type == kTypeTimed ? m_options.blockInterval : 0;
        case 8:
            // A count per block means something only with a block interval, so an interval of 0
            // reports 0 here even if m_options still holds a count.
            return type == kTypeTimed && m_options.blockInterval != 0
                       ? static_cast<float>(m_options.recordsPerBlock)
                       : 0;
        case 9:
            return response ? static_cast<float>(m_response.H2OControlType) : 0;
        case 10:
            return response ? static_cast<float>(m_response.CO2ControlType) : 0;
        case 12:
            return type == kTypeBatch && m_batch.autoSettle ? 1.0f : 0.0f;
        case 13:
            return type == kTypeBatch && m_batch.forceZero ? 1.0f : 0.0f;
        case 14:
            // The range test comes before the index, so a level outside the table gives
            // fErrorValue.
            if (response && m_iLevel >= 0 && m_iLevel < Response::kLevels) {
                return m_response.Levels[static_cast<size_t>(m_iLevel)].Settle;
            }
            return fErrorValue;
        default:
            return fErrorValue;
    }
}

int16_t CRecordingCtrl::GetMenuEnabled(int16_t iButtonID, int16_t iErrorValue,
                                       std::string& szCaption) {
    // szCaption is written for the add-on alone; for any other id the caller's string stays as it
    // was. Stop follows m_bRecording and not the button model.
    switch (iButtonID) {
        case kMaxMin:
        case kInfo:
            return 1;
        case kStop:
            return static_cast<int16_t>(m_bRecording);
        case kMulti:
        case kSingle:
        case kPrevLevel:
        case kLevelSelector:
        case kNextLevel:
        case kCommentTreat:
        case kStart:
        case kPause:
            return GetButton(iButtonID).enabled ? 1 : 0;
        case kAddOn:
            szCaption = GetButton(kAddOn).caption;
            return GetButton(kAddOn).enabled ? 1 : 0;
        default:
            return iErrorValue;
    }
}

// ---------------------------------------------------------------------------
// Texts of the lines

std::string CRecordingCtrl::ModeName(int mode) const {
    return CModeTexts().GetModeText(mode);
}

std::string CRecordingCtrl::FormatDuration(double seconds) {
    // Up to 60 the seconds are rounded: 45.4 gives "45s". Above that they are cut: 125.7 gives
    // "2:05".
    if (seconds <= 60) {
        return Format("%0.0fs", seconds);
    }
    const int whole = static_cast<int>(seconds);
    return Format("%d:%02d", whole / 60, whole % 60);
}

std::string CRecordingCtrl::FormatDuration(double seconds, double total) {
    // The total alone picks the form, so both numbers read alike during a run: 12 and 45 give "12
    // of 45s", 30 and 90 give "0:30 of 1:30m".
    if (total <= 60) {
        return Format("%0.0f of %0.0fs", seconds, total);
    }
    const int s = static_cast<int>(seconds);
    const int t = static_cast<int>(total);
    return Format("%d:%02d of %d:%02dm", s / 60, s % 60, t / 60, t % 60);
}

std::string CRecordingCtrl::BatchLevelText() const {
    // repeatCounter counts from 0, so a counter of 1 with 3 repeats is passed as 2 and 3. The
    // format comes from Text, so the number, order and types of the arguments have to fit that
    // text, here and in the other calls of this kind.
    return m_batch.repeatCount > 1 ? Format(Text(336).c_str(), m_batch.number,
                                            m_batch.repeatCounter + 1, m_batch.repeatCount)
                                   : Format(Text(332).c_str(), m_batch.number);
}

void CRecordingCtrl::InitRecordingTexts() {
    // Everything is cleared first, so a type that leaves a line unset below does not show one from
    // the recording before.
    m_szStatus.clear();
    m_szInstruction.clear();
    m_szLevelLine.clear();
    m_szAddOnText.clear();
    m_szRecordLine = "No Records Taken";
    switch (m_iRecordingType) {
        case kTypeKeyPress:
            m_szInstruction = Text(283);
            break;
        case kTypeTimed:
            m_szInstruction = Text(289);
            break;
        case kTypeResponse:
            m_szInstruction = Text(289);
            UpdateLevelLine();
            break;
        case kTypeBatch:
            // BatchLevelText gives the batch level without the response part that UpdateLevelLine
            // adds.
            m_szLevelLine = BatchLevelText();
            m_szInstruction = Text(289);
            m_szRecordLine = "No Level Records Taken";
            break;
        default:
            break;
    }
}

void CRecordingCtrl::UpdateRecordLine() {
    // m_iTreatment must be a valid index of m_treatments. The count shown is that treatment's own;
    // GetRecordingSummary adds them up.
    const RecordingTreatment& t = m_treatments[static_cast<size_t>(m_iTreatment)];
    m_szRecordLine = Format(Text(286).c_str(), t.name.c_str(), t.records);
}

// The first state that applies wins: waiting for the start, timing, paused, a working add-on, and
// only then the recording type. With taking set the add-on branch is passed over, so the text of
// the type is used even during an add-on phase.
void CRecordingCtrl::UpdateInstructionLine(bool taking) {
    const int type = m_iRecordingType;
    std::string line;
    if (m_bWaitingForStart) {
        if (m_iLastMode == kModeData) {
            line = Text(289);
            m_szStatus.clear();
        } else {
            line = Text(15);
        }
    } else if (m_bTiming) {
        // While timing runs the line stays empty unless a recording other than key press is
        // paused; UpdateSettleText fills m_szStatus meanwhile.
        if (m_bPaused && type != kTypeKeyPress) {
            line = Text(328);
        }
    } else if (m_bPaused) {
        line = Text(328);
    } else if (m_iAddOnType == 1 && !taking && m_iAddOnAction != kAddOnIdle) {
        // Other phases leave the line empty, since ShowAddOnStatus describes them in
        // m_szAddOnText, which OnDraw joins to this line.
        if (m_iAddOnAction == 250) {
            line = "Fluorescence Record";
        }
        Redraw();
    } else if (type == kTypeKeyPress) {
        line = taking ? std::string("Taking Single Record...") : Text(283);
        m_szStatus.clear();
    } else if (type == kTypeTimed) {
        if (taking) {
            line = "Record Taken";
        } else if (m_iRecordsInBlock > 0 && m_options.blockInterval != 0) {
            line = Format(Text(322).c_str(), m_iRecordsInBlock, m_options.recordsPerBlock);
        } else if (m_options.useSteadyPn) {
            line = Format(Text(314).c_str(), static_cast<double>(m_options.recordInterval));
        } else {
            line = Format(Text(287).c_str(), static_cast<double>(m_options.recordInterval));
        }
    } else if (IsResponseType()) {
        // Only a block under way is counted: with 3 repeats, 1 and 2 show progress, while 0 and 3
        // go on to the branches below.
        if (m_iRecordsInLevelBlock > 0 && m_iRecordsInLevelBlock < m_response.RepeatsPerLevel) {
            line = Format(Text(13).c_str(), m_iLevel + 1, m_iRecordsInLevelBlock,
                          m_response.RepeatsPerLevel);
        } else if (IsAutomatic()) {
            line = Format(Text(316).c_str(), m_iLevel + 1);
        } else if (HasAddOn() && m_iRecordsInLevelBlock > 0) {
            // The repeats of this level are complete here, and with an add-on the line is left
            // empty instead of showing Text(312).
            line.clear();
        } else {
            line = Text(312);
        }
    }
    // The countdown is added after whichever branch ran, even to an empty line. A caller that
    // wants none sets m_dSecondsToNextRecord to 0 first, as SteadyPNProgress does.
    if ((type == kTypeTimed || IsResponseType()) && m_dSecondsToNextRecord > 0) {
        line += Format(" [Next in %s]", FormatDuration(m_dSecondsToNextRecord).c_str());
    }
    m_szInstruction = line;
}

void CRecordingCtrl::UpdateSettleText(double secondsLeft) {
    if (!m_bTiming) {
        return;
    }
    const bool response = IsResponseType();
    // The count shows only once zero and balance are both done. With m_fSettleTime at 60 and 45
    // seconds left it reads "Settling [15 of 60s]". If more time is left than m_fSettleTime,
    // elapsed is negative and the general text below is used.
    if (m_bZeroDone && m_bBalanceDone && secondsLeft != 0) {
        const double elapsed = m_fSettleTime - secondsLeft;
        if (elapsed >= 0) {
            const std::string pair = FormatDuration(elapsed, m_fSettleTime);
            m_szStatus = response ? Format("Settling for Level %d [%s]", m_iLevel + 1, pair.c_str())
                                  : Format("Settling [%s]", pair.c_str());
            return;
        }
    }
    m_szStatus = response ? Format(Text(12).c_str(), m_iLevel + 1) : Text(249);
    // One due step is named at a time, the zero before the balance, and only in data mode.
    if (m_iLastMode == kModeData) {
        if (!m_bZeroDone) {
            m_szStatus += " [Zero Due]";
        } else if (!m_bBalanceDone) {
            m_szStatus += " [DiffBal Due]";
        }
    }
}

void CRecordingCtrl::UpdateLevelLine() {
    if (!IsResponseType()) {
        m_szLevelLine.clear();
        return;
    }
    // An automatic response shows its place among the enabled levels, a manual one the level
    // itself, counted from 1. A counter still at 0 is shown as 1, so a run over 8 levels begins as
    // "RL 1-8".
    const std::string part =
        IsAutomatic()
            ? Format("RL %d-%d", m_iLevelCounter == 0 ? 1 : m_iLevelCounter, m_iEnabledLevels)
            : Format("RL %d", m_iLevel + 1);
    if (m_iRecordingType == kTypeResponse) {
        m_szLevelLine = m_iRecordsInLevelBlock > 0
                            ? Format("%s [Rec %d-%d]", part.c_str(), m_iRecordsInLevelBlock,
                                     m_response.RepeatsPerLevel)
                            : part;
        return;
    }
    // From here on the response runs inside a batch, and its own part goes in brackets at the end.
    // Batch level 2 of 4, in repeat 1 of 3, gives "BL2 [1-3] of 4 (RL 1-8)".
    const std::string repeat =
        m_batch.repeatCount > 1 ? Format(" [%d-%d]", m_batch.repeatCounter + 1, m_batch.repeatCount)
                                : std::string();
    m_szLevelLine = m_batch.levels > 1
                        ? Format("BL%d%s of %d (%s)", m_batch.number, repeat.c_str(),
                                 m_batch.levels, part.c_str())
                        : Format("BL%d%s (%s)", m_batch.number, repeat.c_str(), part.c_str());
}

void CRecordingCtrl::UpdateLevelStatus() {
    // For types other than these two the status keeps the text it had.
    if (m_iRecordingType == kTypeResponse) {
        m_szStatus = Format(Text(14).c_str(), m_iLevel + 1);
    } else if (m_iRecordingType == kTypeBatch) {
        m_szStatus = Format(Text(16).c_str(), m_batch.number, m_iLevel + 1);
    }
}

void CRecordingCtrl::SteadyPNProgress(int16_t iSteadyPNCount) {
    const std::string text = Format("SteadyPN [%d of %d]", iSteadyPNCount, 7);
    if (m_iRecordingType == kTypeTimed) {
        m_szInstruction = text;
    } else if (IsResponseType()) {
        // The countdown is cleared before the line is rebuilt, so no "Next in" is added to it.
        // m_szStatus is set last because UpdateInstructionLine can clear it.
        m_dSecondsToNextRecord = 0;
        UpdateInstructionLine(false);
        m_szStatus = text;
    } else {
        return;
    }
    Redraw();
}

std::string CRecordingCtrl::GetRecordingSummary() const {
    std::string list = "\r\nTreaments\r\n";
    int total = 0;
    for (const RecordingTreatment& t : m_treatments) {
        // Treatments not in use are neither listed nor counted, so the total equals the sum of the
        // lines shown.
        if (t.inUse) {
            list += Format("%s\t%d Records\r\n", t.name.c_str(), t.records);
            total += t.records;
        }
    }
    std::string type;
    std::string details;
    switch (m_iRecordingType) {
        case kTypeKeyPress:
            type = Text(232);
            details = "\r\n";
            break;
        case kTypeTimed:
            type = Text(241);
            if (m_options.blockInterval != 0) {
                details =
                    Format("\r\nDetails\r\n%d Records @ %.2f s every %.2f s",
                           m_options.recordsPerBlock, static_cast<double>(m_options.blockInterval),
                           static_cast<double>(m_options.recordInterval));
                if (m_iRecordsInBlock > 0) {
                    details += Format("\r\nBlock progress = %d of %d", m_iRecordsInBlock,
                                      m_options.recordsPerBlock);
                } else if (m_bWaitingForStart) {
                    details += "\r\nWaiting for Steady to be pressed";
                }
            } else {
                details = Format("Details\r\n%d Records @ %.2f s", m_options.recordsPerBlock,
                                 static_cast<double>(m_options.blockInterval));
            }
            if (m_options.useSteadyPn) {
                details +=
                    Format("\r\nSteadyPN = %.2f", static_cast<double>(m_options.steadyPnValue));
            }
            break;
        case kTypeResponse:
            type = Text(IsAutomatic() ? 247 : 248);
            break;
        case kTypeBatch:
            type = BatchLevelText();
            break;
        default:
            type = Text(33);
            break;
    }
    if (m_bPaused) {
        type += " [Paused]";
    }
    return Format("%s\r\nTotal Records taken = %d\r\n%s\r\n%s\r\n", type.c_str(), total,
                  details.c_str(), list.c_str()) +
           Format("\r\nRecording to:\r\n%s", m_szDataFile.c_str());
}

// ---------------------------------------------------------------------------
// Add-on

int16_t CRecordingCtrl::PluginAction(int16_t iPluginType, int16_t iPluginAction,
                                     int16_t iPluginProgress, double dDone, double dTotal) {
    // A call for another kind of add-on ends here: the noted phase is dropped and 0 tells the
    // caller that it was not taken.
    if (iPluginType != m_iAddOnType) {
        m_iAddOnAction = kAddOnIdle;
        return 0;
    }
    // dDone comes in days and dTotal in seconds. 0.0005 days are 43.2 seconds, so of a 60 second
    // phase 16.8 are gone and the text reads "17 of 60s".
    const double done = std::max(0.0, dDone * 86400.0);
    const double total = dTotal;
    // The seconds of the phase gone by. dDone is the time left, which a
    // zero's settle stretches past the phase's length: the count then stays
    // at 0 until the time left is within the length again.
    const double gone = std::max(0.0, total - done);
    if (iPluginAction == kAddOnIdle) {
        m_szAddOnText.clear();
        // The action has to be idle before UpdateInstructionLine runs, or that method could take
        // its add-on branch again instead of the text for the recording type.
        m_iAddOnAction = kAddOnIdle;
        if (IsResponseType()) {
            EnableLevelButtons(m_iLastMode == kModeData);
        }
        UpdateMultiButton();
        if (!m_bTiming) {
            m_szStatus.clear();
        }
        UpdateInstructionLine(false);
        Redraw();
        return 1;
    }
    std::string name;
    std::string detail;
    switch (iPluginAction) {
        case 201:
            name = "Setting PELNO";
            break;
        case 202:
            name = "Restoring PELNO";
            break;
        case 250:
            name = "Record";
            // While the add-on takes its record, the instruction line gets no countdown to the
            // next one.
            m_dSecondsToNextRecord = 0;
            break;
        case 270:
            name = "Level End Record";
            break;
        case 300:
        case 301:
            name = "Settle";
            detail = FormatDuration(gone, total);
            break;
        case 1001:
        case 1003:
            // The two adapt phases belong to add-on kind 1. For another kind they go on to the
            // default branch and are answered with 0.
            if (m_iAddOnType == 1) {
                name = iPluginAction == 1001 ? "Dark Adapt" : "Far Red Adapt";
                detail = FormatDuration(gone, total);
                // With m_bTiming at 0 UpdateSettleText returns at once, so it does not write over
                // the status of the adaptation.
                m_bTiming = 0;
                break;
            }
            [[fallthrough]];
        default:
            // The phases above come with every record, add-on or none; only
            // an add-on of a kind this control does not know is an error.
            if (m_iAddOnType != 0 && m_iAddOnType != 1) {
                m_szAddOnText = "UNKNOWN AddOn";
            }
            UpdateMultiButton();
            return 0;
    }
    ShowAddOnStatus(name, detail, iPluginAction, iPluginProgress);
    // Multi waits while the module works (its record, its wait): a block
    // started now would not be taken.
    UpdateMultiButton();
    Redraw();
    return 1;
}

void CRecordingCtrl::ShowAddOnStatus(const std::string& name, const std::string& detail, int action,
                                     int progress) {
    if (!HasAddOn()) {
        return;
    }
    if (m_iAddOnType != 1) {
        m_szStatus = "AddOn Error";
        return;
    }
    // Kept so that RenewAddOnStatus can show the phase again without a new call from the module.
    m_szAddOnName = name;
    m_szAddOnDetail = detail;
    // Outside kModeData and 100 the name of the mode takes the status line. Within them a phase
    // under way shows as working, and progress 105, its end, clears the status unless timing is
    // still on and needs it.
    if (m_iLastMode != kModeData && m_iLastMode != 100) {
        m_szStatus = Format("PELNO [%s]", ModeName(m_iLastMode).c_str());
    } else if (progress != 105) {
        m_szStatus = "KFL Working";
    } else if (!m_bTiming) {
        m_szStatus.clear();
    }
    if (action == kAddOnIdle) {
        return;
    }
    // For a phase "Settle" with the detail "17 of 60s", 101 gives "Settle...", 102 gives "Settle
    // [17 of 60s]" and 104 gives "Settle". At 105 the action becomes idle before the instruction
    // line is rebuilt, because that line depends on it.
    switch (progress) {
        case 101:
            m_szAddOnText = Format("%s...", name.c_str());
            break;
        case 102:
            m_szAddOnText = detail.empty() ? name : Format("%s [%s]", name.c_str(), detail.c_str());
            break;
        case 104:
            m_szAddOnText = name;
            break;
        case 105:
            m_szAddOnText.clear();
            m_iAddOnAction = kAddOnIdle;
            UpdateInstructionLine(false);
            break;
        default:
            m_szAddOnText = Format("Unknown[%d]", progress);
            break;
    }
    // An ended phase must not be stored again, or it would undo the idle state set for 105.
    if (progress != 105) {
        m_iAddOnAction = action;
    }
}

void CRecordingCtrl::RenewAddOnStatus() {
    // Progress 104 repeats the name without its detail, so an old count of seconds does not come
    // back. With an idle action only the status line changes. The two strings are passed by
    // reference and assigned to themselves there, which leaves them as they are.
    ShowAddOnStatus(m_szAddOnName, m_szAddOnDetail, m_iAddOnAction, 104);
}

void CRecordingCtrl::UpdateAddOnButton(int proposal) {
    // A cleared m_bAddOnEnableable overrules everything. For prompts 2 and 3 in data mode the
    // proposal is ignored, and only waiting for the start keeps the button off. In all other cases
    // the proposal stands.
    bool enable = proposal != 0;
    if (!m_bAddOnEnableable) {
        enable = false;
    } else if ((m_iAddOnPrompt == 2 || m_iAddOnPrompt == 3) && m_iLastMode == kModeData) {
        enable = !m_bWaitingForStart;
    }
    EnableButton(kAddOn, enable);
}

int CRecordingCtrl::SetPluginButtonState(int32_t iAction, int16_t bEnableable, int16_t iPrompt,
                                         int16_t iModifier) {
    if (m_iAddOnType != 1) {
        return 0;
    }
    // Held at 0 while caption and prompt state change; the caller's wish is stored only near the
    // end.
    m_bAddOnEnableable = 0;
    m_szAddOnText.clear();
    if (iAction != 2 && m_dialogs != nullptr && m_dialogs->IsAddOnPromptOpen()) {
        m_dialogs->CloseAddOnPrompt();
    }
    Button& button = Btn(kAddOn);
    if (iAction == 0) {
        static const char* const kCaptions[] = {"Fo", "Fs", "Fv/Fm", "PSII", "Fo'", "PSR"};
        // The modifier is an index into kCaptions, from 0 for Fo to 5 for PSR, so a new caption
        // needs a new upper bound. 40 is a second number for Fo'.
        if (iModifier >= 0 && iModifier <= 5) {
            button.caption = kCaptions[iModifier];
        } else if (iModifier == 40) {
            button.caption = "Fo'";
        } else {
            button.caption = "Err!";
        }
        m_iAddOnPrompt = 0;
        button.shown = true;
    } else if (iAction == 2 || iAction == 3) {
        button.caption = iAction == 2 ? "End DA" : "End LA";
        // Case 2 below acts on the state from before this call. If it was 2 and action 2 comes
        // again, the press counts as confirmed and the sink is told kind 2. If it was 3, that kind
        // no longer matches m_iAddOnPrompt and nothing is reported.
        const int promptBefore = m_iAddOnPrompt;
        m_iAddOnPrompt = iAction;
        button.shown = true;
        switch (iPrompt) {
            case 0:
                m_szAddOnText.clear();
                break;
            case 1:
                if (m_dialogs != nullptr) {
                    m_dialogs->CloseAddOnPrompt();
                }
                // Posted and not called, so that the button is fully set up before WindowProc
                // opens the question.
                m_loop.PostMessage(*this, UM_PLUGIN_BUTTON_STATE, static_cast<uintptr_t>(iAction),
                                   iModifier);
                break;
            case 2:
                OnAddOnButtonPressed(iModifier, false, promptBefore);
                break;
            default:
                if (m_dialogs != nullptr) {
                    m_dialogs->CloseAddOnPrompt();
                }
                break;
        }
    } else {
        // Any other action takes the button away, and kNoPrompt makes a press that still arrives
        // end without a record or a question.
        button.caption.clear();
        m_iAddOnPrompt = kNoPrompt;
        button.shown = false;
    }
    // This has to come after the switch, since OnAddOnButtonPressed sets the flag to 0, and before
    // UpdateAddOnButton, which reads it.
    m_bAddOnEnableable = bEnableable != 0 ? 1 : 0;
    UpdateAddOnButton(CanEnableButton(kSingle));
    Redraw();
    return 1;
}

void CRecordingCtrl::ExtPluginRecordPressed(int16_t /*iPluginType*/) {
    // A press from outside counts only while the button itself could be pressed. The modifier -1
    // is not 0, so a question takes the wording "End ... Adaptation?".
    if (GetButton(kAddOn).enabled) {
        OnAddOnButtonPressed(-1, true, m_iAddOnPrompt);
    }
}

void CRecordingCtrl::OnAddOnButtonPressed(int modifier, bool withDialog, int promptState) {
    // The button goes off before anything else, so a second press cannot start the same step while
    // the sink or the question is busy. Declining the question turns it on again, and so can a
    // later SetPluginButtonState.
    m_bAddOnEnableable = 0;
    EnableButton(kAddOn, false);
    if (m_iAddOnType != 1) {
        return;
    }
    if (promptState == 0) {
        m_szAddOnText.clear();
        // The prompt state is used up before the sink is called. If that call leads to a new state
        // through SetPluginButtonState, it is not overwritten afterwards.
        m_iAddOnPrompt = kNoPrompt;
        Redraw();
        m_sink.TakeTerminalPluginRecord(1, 1, static_cast<int16_t>(m_iRecordingType), "");
        return;
    }
    if (promptState != 2 && promptState != 3) {
        m_iAddOnPrompt = kNoPrompt;
        return;
    }
    const int kind = promptState;
    const bool dark = kind == 2;
    const std::string question =
        modifier != 0 ? std::string(dark ? "End Dark Adaptation?" : "End Far Red Adaptation?")
                      : std::string(dark ? "Sample Dark Adapted.\r\nContinue?"
                                         : "Sample Far Red Adapted.\r\nContinue?");
    // Without a dialog the press itself is the consent. With one, only an answer equal to kind
    // confirms, and a question already open ends this call, so two are not shown at once.
    bool confirmed = true;
    if (withDialog && m_dialogs != nullptr) {
        if (m_dialogs->IsAddOnPromptOpen()) {
            return;
        }
        confirmed = m_dialogs->ShowAddOnPrompt(question, kind) == kind;
    }
    if (m_iAddOnPrompt != kind) {
        // The module moved on while the question was open.
        return;
    }
    if (confirmed) {
        m_iAddOnPrompt = kNoPrompt;
        m_sink.PluginActionWanted(1, static_cast<int16_t>(kind), 6);
        return;
    }
    m_szAddOnText = dark ? "Press 'End DA' to Continue..." : "Press 'End LA' to Continue...";
    if (!dark) {
        m_szStatus.clear();
    }
    // After a refusal the button comes back, and m_iAddOnPrompt still holds kind, so the next
    // press asks again. While the recording waits for its start the button stays off.
    m_bAddOnEnableable = 1;
    EnableButton(kAddOn, !m_bWaitingForStart);
    Redraw();
}

// ---------------------------------------------------------------------------
// Data-file lines

int CRecordingCtrl::WriteDataLine(const std::string& text) {
    CRecordFile file(m_loop.GetClock());
    if (file.OpenForAppend(m_szDataFile) != 1) {
        return 0;
    }
    const int written = file.WriteLine(text, 0);
    // The close runs even after a failed write, and its result counts too, since buffered text may
    // fail to reach the file only then. The file is not held open between lines.
    const int closed = file.Close();
    return written == 1 && closed == 1 ? 1 : 0;
}

int CRecordingCtrl::ReportWriteFailure(const std::string& what) {
    // A lost control line would leave the records without their set points.
    StopRecording(true, true);
    // The recording is already stopped when the box opens and waits for the user. The 0 returned
    // is the same failure value that WriteDataLine uses, so a caller can pass it on.
    Box(Format("An error occured writing Recording Data [%s]", what.c_str()), platform::MB_OK);
    return 0;
}

std::string CRecordingCtrl::CommentLine(const std::string& comment) const {
    // Free text goes through EscapeText before it enters a line, here and in the descriptions
    // below.
    return Format(Text(30834).c_str(), CRecordFile::EscapeText(comment).c_str());
}

std::string CRecordingCtrl::RecordingLine() const {
    // Whatever is not in use is written as 0, so the line has the same fields for each type. A key
    // press recording gives four zeros after its type.
    double interval = 0;
    double blockInterval = 0;
    int perBlock = 0;
    double steadyPn = 0;
    if (m_iRecordingType == kTypeTimed) {
        interval = m_options.recordInterval;
        if (m_options.blockInterval != 0) {
            blockInterval = m_options.blockInterval;
            perBlock = m_options.recordsPerBlock;
        }
        if (m_options.useSteadyPn) {
            steadyPn = m_options.steadyPnValue;
        }
    }
    return Format(Text(30832).c_str(), m_iRecordingType, interval, blockInterval, perBlock,
                  steadyPn);
}

std::string CRecordingCtrl::BatchDetailsLine() const {
    return Format(Text(30865).c_str(), m_batch.name.c_str(),
                  CRecordFile::EscapeText(m_batch.description).c_str());
}

std::string CRecordingCtrl::ResponseDetailsLine() const {
    const Response& r = m_response;
    // The order of the arguments is the order of the fields in Text(30860); one moved or left out
    // would shift those after it.
    return Format(Text(30860).c_str(), r.Automatic, r.CO2ControlType, r.H2OControlType, r.LightType,
                  r.PAREntered, r.UseSteadyPn, static_cast<double>(r.SteadyPnValue),
                  static_cast<double>(r.ZeroSettleTime), static_cast<double>(r.RecordInterval),
                  r.RepeatsPerLevel, r.Name.Get().c_str(),
                  CRecordFile::EscapeText(r.Description.Get()).c_str());
}

int CRecordingCtrl::TreatmentBlock(std::string& block) {
    // A batch brings its own treatment link, while other types use the one in the options. The
    // result is 1 with block filled, or 0 with block untouched when the treatment file could not
    // be loaded.
    const SetFileLink& link =
        m_iRecordingType == kTypeBatch ? m_batch.treatment : m_options.treatment;
    // Without a treatment file the default set is written under group id 0, with a line for every
    // entry of m_treatments, in use or not, numbered from 1.
    if (!m_options.useTreatments || link.Path.empty()) {
        block = Format(Text(30841).c_str(), 0, CTreatmentFile::GetDefaultPlotSetName(0).c_str(),
                       CTreatmentFile::GetDefaultPlotSetName(1).c_str());
        const std::string na = CTreatmentFile::GetDefaultPlotSetName(2);
        for (size_t k = 0; k < m_treatments.size(); ++k) {
            block += Format(Text(30842).c_str(), 0, static_cast<int>(k + 1),
                            m_treatments[k].name.c_str(), na.c_str());
        }
        return 1;
    }
    CTreatmentFile treatments(m_host, m_loop.GetClock());
    treatments.path = link.Path;
    if (treatments.LoadOrReport(link.Index, link.Id, 0, 0) != 1) {
        return 0;
    }
    const TreatmentGroup& group = treatments.current;
    block = Format(Text(30841).c_str(), group.Id, CRecordFile::EscapeText(group.Name.Get()).c_str(),
                   CRecordFile::EscapeText(group.Description.Get()).c_str());
    for (int k = 0; k < TreatmentGroup::kItems; ++k) {
        // A disabled item is skipped but the others keep their numbers: with items 1 and 3 enabled
        // the lines carry 1 and 3. TreatmentLine counts the same way with m_iTreatment + 1.
        if (group.ItemEnabled[static_cast<size_t>(k)] == 0) {
            continue;
        }
        block += Format(
            Text(30842).c_str(), group.Id, k + 1,
            CRecordFile::EscapeText(group.ItemName[static_cast<size_t>(k)].Get()).c_str(),
            CRecordFile::EscapeText(group.ItemDescription[static_cast<size_t>(k)].Get()).c_str());
    }
    return 1;
}

std::string CRecordingCtrl::TreatmentLine() const {
    // Id 0 is the one TreatmentBlock gives the default set when treatments are off, so the two
    // lines have to agree on it.
    const int32_t id = m_options.useTreatments ? m_iTreatmentGroupId : 0;
    return Format(Text(30840).c_str(), id, m_iTreatment + 1,
                  m_treatments[static_cast<size_t>(m_iTreatment)].records);
}

std::string CRecordingCtrl::ResponseLevelLine(int level) const {
    // level must be a valid index of Levels. It is written counted from 0, while the texts on the
    // screen add 1. The casts drop fractions, so 399.9 would be written as 399, and par fills two
    // fields.
    const ResponseLevel& l = m_response.Levels[static_cast<size_t>(level)];
    const int par = static_cast<int>(l.PAR);
    return Format(Text(30861).c_str(), level, static_cast<int>(l.CO2), static_cast<int>(l.H2O),
                  LevelTemperature(level), par, par);
}

std::string CRecordingCtrl::BatchLevelLine() const {
    // repeatCounter is written as it is, from 0, where BatchLevelText shows the same value plus 1.
    return Format(Text(30866).c_str(), m_batch.number, m_batch.repeatCount, m_batch.repeatCounter);
}

std::string CRecordingCtrl::GetDelayedWrite() {
    // The held comment goes before the held treatment line. Both are emptied on the way out, so a
    // second call gives an empty string, and a caller that does not write the result loses the
    // lines.
    std::string lines = m_szHeldComment + m_szHeldTreatment;
    m_szHeldComment.clear();
    m_szHeldTreatment.clear();
    return lines;
}

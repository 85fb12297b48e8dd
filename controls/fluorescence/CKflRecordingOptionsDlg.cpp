/*
 * Lets a person choose the adaptation, the calculations and the trace saving of a recording,
 * working on m_fields. The lists depend on each other in one direction: adaptation type,
 * calculation after the adaptation, calculation on a record, then level end and completion. Each
 * Fill method offers what the earlier choices allow, corrects a stored value that no longer fits
 * and passes control to the next one. Refresh runs the whole chain, while a person's choice enters
 * it at the list that follows. Corrections go through Set, which also raises m_bChanged. The two
 * number fields are stored by CheckField once their text is accepted.
 */
#include "controls/fluorescence/CKflRecordingOptionsDlg.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Text.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "resources/KflEditorStrings.h"
#include "resources/dialogs/KflEditorDialogs.h"

namespace {

using namespace res::dialogs;

// Stands for "no calculation" in the calculation fields; it lies outside the codes 0 to 5, so
// CalcName gives it an empty name.
constexpr int32_t kNone = 100;
// The calculation codes index the table in CalcName and are stored in the definition, so their
// order has to match the names there.
constexpr int32_t kFo = 0;
constexpr int32_t kFs = 1;
constexpr int32_t kFvFm = 2;
constexpr int32_t kPhiPsii = 3;
constexpr int32_t kFoPrime = 4;
constexpr int32_t kPhiPsr = 5;
// This bit overrides the other two: while it is set the trace is shown as not saved, whatever
// kTraceData and kTracePrePost say.
constexpr int32_t kTraceNone = 0x01;
constexpr int32_t kTraceData = 0x02;
constexpr int32_t kTracePrePost = 0x04;
// The limits apply to the typed minutes, while the AdaptationPeriod field holds seconds.
constexpr float kPeriodMinutesMin = 1.0f;
constexpr float kPeriodMinutesMax = 60.0f;
constexpr int32_t kRecoveryMin = 1;
constexpr int32_t kRecoveryMax = 3600;

const char* CalcName(int32_t type) {
    static const char* const kNames[] = {"Fo", "Fs", "Fv/Fm", "phiPSII", "Fo'", "phiPSR"};
    return type >= 0 && type <= kPhiPsr ? kNames[type] : "";
}

std::string KindName(int kind) {
    switch (kind) {
        case CKflRecordingOptionsDlg::kKindKeyPress:
            return "Keypress";
        case CKflRecordingOptionsDlg::kKindTimed:
            return "Timed";
        case CKflRecordingOptionsDlg::kKindResponse:
            return "Response";
        case CKflRecordingOptionsDlg::kKindBatch:
            return "Batch Response";
        default:
            return "Unknown";
    }
}

// Replaces the first match only, and leaves the text alone when the word is not there, so
// repeating a call does no harm.
void ReplaceWord(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

CKflRecordingOptionsDlg::CKflRecordingOptionsDlg(platform::Window* parent)
    : CFieldCheckDialog(KflRecordingOptions(), parent, kCheckFieldMessage, IDC_KR_OK, IDC_KR_CANCEL,
                        {IDC_KR_PERIOD, IDC_KR_RECOVERY}),
      m_parser(parent->GetUi()->GetHost(), res::KflEditorStringTable()) {
    // m_fields begins as the current definition of a fresh CKflFile, so it is filled even before a
    // caller copies its own in. The parent is dereferenced here and must not be null.
    CKflFile defaults(parent->GetUi()->GetHost(), parent->GetUi()->Loop().GetClock());
    m_fields = defaults.current;
}

// OnAdaptationType also copies through this list. A recording field added to the dialog but not
// here would miss both that path and the exchange with callers.
void CKflRecordingOptionsDlg::CopyRecordingFields(const KflDefinition& from, KflDefinition& to) {
    to.AdaptationType = from.AdaptationType;
    to.CalcParams = from.CalcParams;
    to.PromptWhenExpired = from.PromptWhenExpired;
    to.AdaptBeforeRecording = from.AdaptBeforeRecording;
    to.AdaptEachBatchLevel = from.AdaptEachBatchLevel;
    to.AdaptationPeriod = from.AdaptationPeriod;
    to.RecoveryPeriod = from.RecoveryPeriod;
    to.AfterAdaptationCalc = from.AfterAdaptationCalc;
    to.OnRecordCalc = from.OnRecordCalc;
    to.CompleteWithCalc = from.CompleteWithCalc;
    to.LevelEndCalc = from.LevelEndCalc;
    to.TraceFlags = from.TraceFlags;
    to.Reserved292 = from.Reserved292;
}

// The edit type decides which controls stay usable, so m_iKind has to be set before DoModal starts
// OnInitDialog. Type 50 has no kind and suppresses the caption suffix whatever showKind says; a
// type not listed counts as a keypress recording.
int CKflRecordingOptionsDlg::Run(int editType, int showKind, const std::string& helpPath) {
    switch (editType) {
        case 50:
            m_iKind = kKindNone;
            showKind = 0;
            break;
        case 52:
            m_iKind = kKindTimed;
            break;
        case 53:
            m_iKind = kKindResponse;
            break;
        case 54:
            m_iKind = kKindBatch;
            break;
        default:
            m_iKind = kKindKeyPress;
            break;
    }
    m_bShowKind = showKind;
    m_szHelpPath = helpPath;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

bool CKflRecordingOptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // Cleared before Refresh, not after it: corrections made while filling the lists count as
    // changes even if the person touches nothing.
    m_bChanged = 0;
    m_bValidating = 0;
    if (m_bShowKind) {
        SetWindowText(KflRecordingOptions().caption + " [" + KindName(m_iKind) + " Recording]");
    }
    m_adaptation.SubclassDlgItem(IDC_KR_ADAPTATION, *this);
    m_adaptation.FillInCodeOrder(m_fields.AdaptationType);
    // Refresh fails when the adaptation type is outside 0 to 2; the dialog then closes as
    // cancelled.
    if (Refresh() != 1) {
        EndDialog(platform::IDCANCEL);
    }
    return true;
}

// --- helpers ----------------------------------------------------------------------

bool CKflRecordingOptionsDlg::Active() const {
    // An adaptation takes place only when its type is dark (1) or light (2) and it is asked for
    // before the recording or at each batch level. The calculation lists treat the other cases as
    // having no calculation after an adaptation.
    const KflDefinition& f = m_fields;
    return (f.AdaptationType == 1 || f.AdaptationType == 2) &&
           (f.AdaptEachBatchLevel == 1 || f.AdaptBeforeRecording == 1);
}

// Raises m_bChanged only for a real difference, so filling the controls again with fitting values
// leaves the definition unchanged.
void CKflRecordingOptionsDlg::Set(int32_t& field, int32_t value) {
    if (field != value) {
        field = value;
        m_bChanged = 1;
    }
}

void CKflRecordingOptionsDlg::Enable(uint32_t id, bool on) {
    if (platform::Window* w = GetDlgItem(id)) {
        w->EnableWindow(on);
    }
}

void CKflRecordingOptionsDlg::Check(uint32_t id, bool on) {
    CheckDlgButton(id, on ? 1 : 0);
}

// A combo box loses its items; another control, such as an edit field, has its text blanked.
void CKflRecordingOptionsDlg::Empty(uint32_t id) {
    if (auto* list = GetDlgItemAs<platform::ComboBox>(id)) {
        list->ResetContent();
    } else {
        SetDlgItemText(id, "");
    }
}

// The code travels as item data, so SelectCalc and SelectedCalc work by code and not by list
// position or text.
void CKflRecordingOptionsDlg::AddCalc(uint32_t id, int32_t type) {
    if (auto* list = GetDlgItemAs<platform::ComboBox>(id)) {
        list->SetItemData(list->AddString(CalcName(type)), type);
    }
}

// Returns false and leaves the selection as it was when the code is not in the list.
bool CKflRecordingOptionsDlg::SelectCalc(uint32_t id, int32_t type) {
    auto* list = GetDlgItemAs<platform::ComboBox>(id);
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        if (list->GetItemData(i) == type) {
            list->SetCurSel(i);
            return true;
        }
    }
    return false;
}

// Without a selection the result is -1. Callers test for 0 or more, because 0 is a valid code, Fo.
int32_t CKflRecordingOptionsDlg::SelectedCalc(uint32_t id) const {
    const auto* list = GetDlgItemAs<platform::ComboBox>(id);
    const int sel = list != nullptr ? list->GetCurSel() : -1;
    return sel >= 0 ? static_cast<int32_t>(list->GetItemData(sel)) : -1;
}

// Seconds are shown as minutes with one decimal: 90 reads "1.5". The modified mark is cleared
// because the text came from the program.
void CKflRecordingOptionsDlg::ShowPeriod() {
    SetDlgItemText(IDC_KR_PERIOD,
                   platform::Format("%.1f", static_cast<double>(m_fields.AdaptationPeriod) / 60.0));
    if (auto* edit = GetDlgItemAs<platform::Edit>(IDC_KR_PERIOD)) {
        edit->SetModify(false);
    }
}

void CKflRecordingOptionsDlg::ShowRecovery() {
    SetDlgItemText(IDC_KR_RECOVERY, platform::Format("%d", m_fields.RecoveryPeriod));
    if (auto* edit = GetDlgItemAs<platform::Edit>(IDC_KR_RECOVERY)) {
        edit->SetModify(false);
    }
}

// --- filling the controls -----------------------------------------------------------

int CKflRecordingOptionsDlg::Refresh() {
    // Comes first because it rejects an invalid type before other controls are touched.
    if (EnableByAdaptation() != 1) {
        return 0;
    }
    if (m_fields.AdaptationType != 0) {
        ShowPeriod();
        ShowRecovery();
    } else {
        Check(IDC_KR_EACH_LEVEL, false);
        FillOnRecord();
        for (uint32_t id : {IDC_KR_PERIOD, IDC_KR_RECOVERY}) {
            Empty(id);
            Enable(id, false);
        }
        Empty(IDC_KR_AFTER);
        Empty(IDC_KR_LEVEL_END);
        FillCompleteWith(0);
    }
    Check(IDC_KR_EACH_LEVEL, m_fields.AdaptEachBatchLevel == 1);
    FillAfterAdaptation();
    ShowTraceOptions();
    // Has to follow the filling above, which enables these controls by adaptation type alone.
    // Keypress and timed recordings get neither the each-level box nor the level-end controls; a
    // response recording loses only the each-level box.
    if (m_iKind == kKindKeyPress || m_iKind == kKindTimed) {
        for (uint32_t id : {IDC_KR_EACH_LEVEL, IDC_KR_LEVEL_END_ON, IDC_KR_LEVEL_END}) {
            Enable(id, false);
        }
    } else if (m_iKind == kKindResponse) {
        Enable(IDC_KR_EACH_LEVEL, false);
    }
    return 1;
}

int CKflRecordingOptionsDlg::EnableByAdaptation() {
    const int type = m_fields.AdaptationType;
    if (type < 0 || type > 2) {
        return 0;
    }
    for (uint32_t id :
         {IDC_KR_EACH_LEVEL, IDC_KR_AFTER_SETUP, IDC_KR_PROMPT, IDC_KR_AFTER, IDC_KR_NO_RECOVERY,
          IDC_KR_COMPLETE, IDC_KR_COMPLETE_LIST, IDC_KR_COMPLETE_SETUP}) {
        Enable(id, type != 0);
    }
    if (type != 0) {
        // The labels are edited in place. Each call looks for the opposite word, so switching
        // between dark and light works in both directions and a label that is already right stays
        // as it is.
        for (uint32_t id : {IDC_KR_EACH_LEVEL, IDC_KR_PERIOD_LABEL, IDC_KR_AFTER_LABEL}) {
            std::string text = GetDlgItemText(id);
            if (type == 2) {
                ReplaceWord(text, "Dark", "Light");
            } else {
                ReplaceWord(text, "Light", "Dark");
            }
            SetDlgItemText(id, text);
        }
    }
    // Level-end calculations are offered with a dark adaptation only.
    if (type != 1) {
        Check(IDC_KR_LEVEL_END_ON, false);
    }
    for (uint32_t id : {IDC_KR_LEVEL_END, IDC_KR_LEVEL_END_SETUP, IDC_KR_LEVEL_END_ON}) {
        Enable(id, type == 1);
    }
    return 1;
}

// After a dark adaptation Fv/Fm or Fo can be taken, and a stored value other than Fo becomes
// Fv/Fm. After a light one Fo' is the sole choice. Without an active adaptation the list stays
// empty, but the stored calculation is kept.
void CKflRecordingOptionsDlg::FillAfterAdaptation() {
    KflDefinition& f = m_fields;
    const bool active = Active();
    Enable(IDC_KR_AFTER_SETUP, active);
    Enable(IDC_KR_AFTER, active);
    Check(IDC_KR_PROMPT, false);
    Enable(IDC_KR_PROMPT, active);
    Empty(IDC_KR_AFTER);
    if (active) {
        // Both adaptations show the stored prompt state.
        Check(IDC_KR_PROMPT, f.PromptWhenExpired == 1);
        if (f.AdaptationType == 1) {
            AddCalc(IDC_KR_AFTER, kFvFm);
            AddCalc(IDC_KR_AFTER, kFo);
            if (f.AfterAdaptationCalc != kFo) {
                Set(f.AfterAdaptationCalc, kFvFm);
            }
        } else {
            AddCalc(IDC_KR_AFTER, kFoPrime);
            Set(f.AfterAdaptationCalc, kFoPrime);
        }
        SelectCalc(IDC_KR_AFTER, f.AfterAdaptationCalc);
        Enable(IDC_KR_PERIOD, true);
        ShowPeriod();
        // A recovery period of 0 or less means no recovery. A negative one still carries the
        // earlier length, which comes back when the box is unticked.
        if (f.RecoveryPeriod <= 0) {
            Empty(IDC_KR_RECOVERY);
            Enable(IDC_KR_RECOVERY, false);
            Check(IDC_KR_NO_RECOVERY, true);
        } else {
            Enable(IDC_KR_RECOVERY, true);
            ShowRecovery();
            Check(IDC_KR_NO_RECOVERY, false);
        }
        Enable(IDC_KR_NO_RECOVERY, true);
    } else {
        for (uint32_t id : {IDC_KR_PERIOD, IDC_KR_RECOVERY}) {
            Empty(id);
            Enable(id, false);
        }
        Enable(IDC_KR_NO_RECOVERY, false);
        Enable(IDC_KR_PROMPT, false);
    }
    // Runs with or without an active adaptation, since the choices on a record differ between the
    // two.
    FillOnRecord();
}

void CKflRecordingOptionsDlg::FillOnRecord() {
    KflDefinition& f = m_fields;
    Empty(IDC_KR_ON_RECORD);
    // An inactive adaptation counts as no calculation here, even though the field may still hold
    // one from before.
    const int32_t after = Active() ? f.AfterAdaptationCalc : kNone;
    const int32_t onRecord = f.OnRecordCalc;
    switch (f.AdaptationType) {
        case 0:
            // Without an adaptation only Fs can be taken on a record.
            AddCalc(IDC_KR_ON_RECORD, kFs);
            Set(f.OnRecordCalc, kFs);
            break;
        case 1:
            // Fo alone leaves just Fs for the records and rules out a completing calculation.
            if (after == kFo) {
                AddCalc(IDC_KR_ON_RECORD, kFs);
                Set(f.OnRecordCalc, kFs);
                Set(f.CompleteWithCalc, kNone);
            } else if (after == kFvFm) {
                AddCalc(IDC_KR_ON_RECORD, kFs);
                AddCalc(IDC_KR_ON_RECORD, kPhiPsii);
                Enable(IDC_KR_ON_RECORD, true);
                if (onRecord != kFs && onRecord != kPhiPsii) {
                    Set(f.OnRecordCalc, kPhiPsii);
                }
            } else if (after == kNone) {
                AddCalc(IDC_KR_ON_RECORD, kFs);
                AddCalc(IDC_KR_ON_RECORD, kFvFm);
                if (onRecord != kFs && onRecord != kFvFm) {
                    Set(f.OnRecordCalc, kFs);
                }
            } else {
                return;
            }
            break;
        case 2:
            if (after == kFoPrime) {
                AddCalc(IDC_KR_ON_RECORD, kFs);
                AddCalc(IDC_KR_ON_RECORD, kPhiPsii);
                if (onRecord != kFs && onRecord != kPhiPsii) {
                    Set(f.OnRecordCalc, kPhiPsii);
                }
                Set(f.CompleteWithCalc, kNone);
            } else if (after == kNone) {
                AddCalc(IDC_KR_ON_RECORD, kFs);
                Set(f.OnRecordCalc, kFs);
            } else {
                Set(f.AfterAdaptationCalc, kFoPrime);
                return;
            }
            break;
        default:
            return;
    }
    // Selects only after the corrections above, so the stored code is in the list. The level-end
    // choices depend on it and are filled next.
    SelectCalc(IDC_KR_ON_RECORD, f.OnRecordCalc);
    FillLevelEnd();
}

void CKflRecordingOptionsDlg::FillLevelEnd() {
    KflDefinition& f = m_fields;
    Empty(IDC_KR_LEVEL_END);
    Enable(IDC_KR_LEVEL_END, false);
    Enable(IDC_KR_LEVEL_END_SETUP, false);
    // Keypress and timed recordings skip this block: their level-end controls stay disabled and
    // the stored value is not touched.
    if (m_iKind != kKindKeyPress && m_iKind != kKindTimed) {
        Enable(IDC_KR_LEVEL_END_ON, true);
        Check(IDC_KR_LEVEL_END_ON, false);
        switch (f.AdaptationType) {
            case 0:
                Enable(IDC_KR_LEVEL_END_ON, false);
                break;
            case 1:
                // Level-end calculations need Fv/Fm after the dark adaptation; with Fo the stored
                // choice is dropped.
                if (f.AfterAdaptationCalc != kFvFm) {
                    Set(f.LevelEndCalc, kNone);
                    Check(IDC_KR_LEVEL_END_ON, false);
                    Enable(IDC_KR_LEVEL_END_ON, false);
                } else {
                    // phiPSR is offered in any case, Fo' only next to phiPSII on the records. A
                    // stored Fo' (4) with Fs on the records therefore becomes phiPSR (5).
                    AddCalc(IDC_KR_LEVEL_END, kPhiPsr);
                    if (f.OnRecordCalc == kPhiPsii) {
                        AddCalc(IDC_KR_LEVEL_END, kFoPrime);
                    } else if (f.LevelEndCalc != kNone && f.LevelEndCalc != kPhiPsr) {
                        Set(f.LevelEndCalc, kPhiPsr);
                    }
                    if (f.LevelEndCalc != kNone && SelectCalc(IDC_KR_LEVEL_END, f.LevelEndCalc)) {
                        Enable(IDC_KR_LEVEL_END, true);
                        Enable(IDC_KR_LEVEL_END_SETUP, true);
                    }
                }
                break;
            case 2:
                if (f.LevelEndCalc == kFoPrime || f.LevelEndCalc == kPhiPsr) {
                    Set(f.LevelEndCalc, kNone);
                    Check(IDC_KR_LEVEL_END_ON, false);
                }
                Enable(IDC_KR_LEVEL_END_ON, false);
                break;
            default:
                break;
        }
        // Read after the corrections, so the box shows what is stored now and not what was stored
        // on entry.
        if (f.LevelEndCalc != kNone) {
            Check(IDC_KR_LEVEL_END_ON, true);
        }
    }
    // Outside the kind test because completion applies to all kinds and also depends on the
    // calculation on a record.
    FillCompleteWith(0);
}

// A fromClick of 1 means that the person has just ticked the box, so a default calculation is
// chosen when none is stored. A plain refill passes 0 and leaves an absent calculation absent.
void CKflRecordingOptionsDlg::FillCompleteWith(int fromClick) {
    KflDefinition& f = m_fields;
    Empty(IDC_KR_COMPLETE_LIST);
    Enable(IDC_KR_COMPLETE_LIST, false);
    Enable(IDC_KR_COMPLETE_SETUP, false);
    if (f.AdaptationType == 0) {
        Set(f.CompleteWithCalc, kNone);
    }
    const bool active = Active();
    if (f.CompleteWithCalc == kNone) {
        Check(IDC_KR_COMPLETE, false);
        // The empty box can be ticked only where a calculation would be available: an active dark
        // adaptation with Fv/Fm, or an active light one.
        const bool offered = active && ((f.AdaptationType == 1 && f.AfterAdaptationCalc == kFvFm) ||
                                        f.AdaptationType == 2);
        Enable(IDC_KR_COMPLETE, offered);
        if (!offered) {
            return;
        }
    }
    if (active && f.AfterAdaptationCalc == kFvFm) {
        AddCalc(IDC_KR_COMPLETE_LIST, kPhiPsr);
        // The same rule as at the level end: Fo' needs phiPSII on the records. Changing the
        // records from phiPSII to Fs turns a stored Fo' into phiPSR.
        if (f.OnRecordCalc == kPhiPsii) {
            AddCalc(IDC_KR_COMPLETE_LIST, kFoPrime);
        } else if (f.CompleteWithCalc != kNone && f.CompleteWithCalc != kPhiPsr) {
            Set(f.CompleteWithCalc, kPhiPsr);
        }
        if (fromClick && f.CompleteWithCalc == kNone) {
            Set(f.CompleteWithCalc, kPhiPsr);
        }
    } else if (f.AdaptationType == 2) {
        AddCalc(IDC_KR_COMPLETE_LIST, kFoPrime);
        if (fromClick) {
            Set(f.CompleteWithCalc, kFoPrime);
        }
    } else {
        Set(f.CompleteWithCalc, kNone);
        return;
    }
    // The list is filled but stays disabled until the box is ticked.
    if (f.CompleteWithCalc == kNone) {
        return;
    }
    SelectCalc(IDC_KR_COMPLETE_LIST, f.CompleteWithCalc);
    Check(IDC_KR_COMPLETE, true);
    Enable(IDC_KR_COMPLETE_LIST, true);
    Enable(IDC_KR_COMPLETE_SETUP, true);
}

// Flags 2 and 6 save the trace, the second with the pre and post part. With neither the none bit
// nor the data bit set, as in 0 or 4, the flags are set to 6. With the none bit set both boxes are
// cleared, but the other bits stay stored.
void CKflRecordingOptionsDlg::ShowTraceOptions() {
    const int32_t flags = m_fields.TraceFlags;
    if ((flags & kTraceNone) == 0 && (flags & kTraceData) != 0) {
        Check(IDC_KR_SAVE_TRACE, true);
        Enable(IDC_KR_PRE_POST, true);
        Check(IDC_KR_PRE_POST, (flags & kTracePrePost) != 0);
    } else if ((flags & kTraceNone) == 0) {
        Set(m_fields.TraceFlags, kTraceData | kTracePrePost);
        Check(IDC_KR_SAVE_TRACE, true);
        Check(IDC_KR_PRE_POST, true);
        Enable(IDC_KR_PRE_POST, true);
    } else {
        Check(IDC_KR_SAVE_TRACE, false);
        Check(IDC_KR_PRE_POST, false);
        Enable(IDC_KR_PRE_POST, false);
    }
}

// --- the person's actions -----------------------------------------------------------

void CKflRecordingOptionsDlg::OnAdaptationType() {
    const int sel = m_adaptation.GetCurSel();
    if (sel < 0) {
        return;
    }
    const auto type = static_cast<int>(m_adaptation.GetItemData(sel));
    if (type < 0 || type > 2) {
        return;
    }
    // A temporary file object works out the defaults for the new type, starting from the present
    // fields, so m_fields takes over only what CopyRecordingFields names.
    CKflFile defaults(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    defaults.current = m_fields;
    defaults.SetDefaultsForType(type);
    // Taken before the defaults are copied in. The prompt, the trace flags and the reserved field
    // do not depend on the adaptation type, so they are put back below.
    KflDefinition kept = m_fields;
    CopyRecordingFields(defaults.current, m_fields);
    m_fields.PromptWhenExpired = kept.PromptWhenExpired;
    m_fields.TraceFlags = kept.TraceFlags;
    m_fields.Reserved292 = kept.Reserved292;
    // Assigned directly because this field is 16 bits wide and cannot bind to the 32-bit reference
    // that Set takes.
    m_fields.AdaptationType = static_cast<int16_t>(type);
    m_bChanged = 1;
    Refresh();
}

void CKflRecordingOptionsDlg::OnSetup(int32_t type) {
    if (!m_calcOptions) {
        return;
    }
    // The callback works on copies, so a result other than 1 leaves the definition as it was.
    // Without a callback the setup buttons do nothing.
    int16_t adaptation = m_fields.AdaptationType;
    std::array<KflCalcParams, 5> params = m_fields.CalcParams;
    if (m_calcOptions(*this, 1, type, adaptation, params) == 1) {
        m_fields.AdaptationType = adaptation;
        m_fields.CalcParams = params;
        m_bChanged = 1;
    }
}

int CKflRecordingOptionsDlg::CheckField(uint32_t id, bool fromFocusLoss) {
    const int focus = FocusId();
    const platform::Window* field = GetDlgItem(id);
    // Returns 1 unchecked when the person is heading for Cancel, or for OK after a focus loss, as
    // DoOK checks both fields itself. A disabled field is skipped too: it may be blank, as with no
    // recovery, and would otherwise block OK.
    if (focus == static_cast<int>(IDC_KR_CANCEL) ||
        (fromFocusLoss == 1 && focus == static_cast<int>(IDC_KR_OK)) || field == nullptr ||
        !field->IsWindowEnabled()) {
        return 1;
    }
    const std::string text = GetDlgItemText(id);
    int result = CValueParser::kBad;
    if (id == IDC_KR_PERIOD) {
        // The maximum is passed before the minimum, here and in CheckInt below.
        result = m_parser.CheckFloat(text, kPeriodMinutesMax, kPeriodMinutesMin,
                                     res::IDS_KFL_ADAPTATION_PERIOD, 1);
        if (result == CValueParser::kGood) {
            // The typed minutes, not their float: 1.15 minutes are 69 seconds.
            const double minutes = std::strtod(platform::Trim(text).c_str(), nullptr);
            // The small addition keeps a product that rounding left just under a whole second from
            // losing that second. Real fractions are dropped: 1.01 minutes are 60.6 seconds and
            // become 60.
            Set(m_fields.AdaptationPeriod, static_cast<int32_t>(std::floor(minutes * 60.0 + 1e-6)));
        }
    } else if (id == IDC_KR_RECOVERY) {
        int32_t value = 0;
        result = m_parser.CheckInt(text, kRecoveryMax, kRecoveryMin, res::IDS_KFL_RECOVERY_PERIOD,
                                   1, &value);
        if (result == CValueParser::kGood) {
            Set(m_fields.RecoveryPeriod, value);
        }
    } else {
        return 1;
    }
    if (result == CValueParser::kGood) {
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            edit->SetModify(false);
        }
        return 1;
    }
    // After kWarnedOk the typed text stays for correction and the field gets the focus. Other
    // failures put the stored value back and return the focus only while m_bValidating is set.
    if (result == CValueParser::kWarnedOk) {
        GotoDlgCtrl(GetDlgItem(id));
    } else {
        if (id == IDC_KR_PERIOD) {
            ShowPeriod();
        } else {
            ShowRecovery();
        }
        if (m_bValidating) {
            GotoDlgCtrl(GetDlgItem(id));
        }
    }
    return 0;
}

void CKflRecordingOptionsDlg::DoOK() {
    // Accepted values are already in m_fields at this point, so a failing field has only to keep
    // the dialog open.
    if (CheckFields({IDC_KR_PERIOD, IDC_KR_RECOVERY}) == 1) {
        EndDialog(platform::IDOK);
    }
}

bool CKflRecordingOptionsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    KflDefinition& f = m_fields;
    if (id == IDC_KR_PERIOD || id == IDC_KR_RECOVERY) {
        // Only the loss of focus goes on to the base class for checking; the other notifications
        // of the two edit fields end here, so nothing is checked while typing.
        if (code == platform::EN_KILLFOCUS) {
            return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
        }
        return true;
    }
    if (code == platform::CBN_SELCHANGE) {
        const int32_t chosen = SelectedCalc(id);
        switch (id) {
            case IDC_KR_ADAPTATION:
                OnAdaptationType();
                return true;
            case IDC_KR_AFTER:
                // Choosing the same entry again is ignored, so the dependent lists are not
                // rebuilt. A new choice refills the lists from the record calculation down.
                if (chosen >= 0 && chosen != f.AfterAdaptationCalc) {
                    Set(f.AfterAdaptationCalc, chosen);
                    FillOnRecord();
                }
                return true;
            case IDC_KR_ON_RECORD:
                if (chosen >= 0 && chosen != f.OnRecordCalc) {
                    Set(f.OnRecordCalc, chosen);
                    FillLevelEnd();
                }
                return true;
            case IDC_KR_LEVEL_END:
                if (chosen >= 0) {
                    f.LevelEndCalc = chosen;
                    m_bChanged = 1;
                }
                return true;
            case IDC_KR_COMPLETE_LIST:
                if (chosen >= 0) {
                    // No other list depends on this choice, so nothing is refilled.
                    Set(f.CompleteWithCalc, chosen);
                }
                return true;
            default:
                return true;
        }
    }
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    const bool checked = IsDlgButtonChecked(id) != 0;
    switch (id) {
        case IDC_KR_EACH_LEVEL:
            Set(f.AdaptEachBatchLevel, checked ? 1 : 0);
            return true;
        case IDC_KR_LEVEL_END_ON:
            // Fo' is only a starting value that FillLevelEnd checks against the records: with
            // phiPSII it stays, with Fs it becomes phiPSR.
            f.LevelEndCalc = checked ? kFoPrime : kNone;
            m_bChanged = 1;
            FillLevelEnd();
            return true;
        case IDC_KR_COMPLETE:
            // On ticking, the field is left for FillCompleteWith, which picks the default that
            // suits the adaptation.
            if (!checked) {
                f.CompleteWithCalc = kNone;
            }
            m_bChanged = 1;
            FillCompleteWith(checked ? 1 : 0);
            return true;
        case IDC_KR_NO_RECOVERY:
            if (checked) {
                if (f.RecoveryPeriod > 0) {
                    // The sign switches recovery off without losing its length: 120 becomes -120,
                    // and unticking the box brings 120 back.
                    f.RecoveryPeriod = -f.RecoveryPeriod;
                }
                Empty(IDC_KR_RECOVERY);
                Enable(IDC_KR_RECOVERY, false);
            } else {
                f.RecoveryPeriod = std::abs(f.RecoveryPeriod);
                Enable(IDC_KR_RECOVERY, true);
                ShowRecovery();
            }
            m_bChanged = 1;
            return true;
        case IDC_KR_SAVE_TRACE:
            // Unticking only adds the none bit, so the pre and post choice survives: 6 becomes 7,
            // and ticking again gives 6.
            f.TraceFlags =
                checked ? (f.TraceFlags | kTraceData) & ~kTraceNone : f.TraceFlags | kTraceNone;
            m_bChanged = 1;
            ShowTraceOptions();
            return true;
        case IDC_KR_PRE_POST:
            f.TraceFlags = checked ? f.TraceFlags | kTracePrePost : f.TraceFlags & ~kTracePrePost;
            m_bChanged = 1;
            return true;
        case IDC_KR_PROMPT:
            Set(f.PromptWhenExpired, checked ? 1 : 0);
            return true;
        case IDC_KR_AFTER_SETUP:
            OnSetup(f.AfterAdaptationCalc);
            return true;
        case IDC_KR_ON_RECORD_SETUP:
            OnSetup(f.OnRecordCalc);
            return true;
        case IDC_KR_LEVEL_END_SETUP:
            OnSetup(f.LevelEndCalc);
            return true;
        case IDC_KR_COMPLETE_SETUP:
            OnSetup(f.CompleteWithCalc);
            return true;
        case IDC_KR_OK:
            DoOK();
            return true;
        case IDC_KR_CANCEL:
            m_bValidating = 1;
            EndDialog(platform::IDCANCEL);
            return true;
        case IDC_KR_HELP:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}

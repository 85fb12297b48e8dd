/*
 * Runs a modal dialog over the timing values of a recording. The caller fills the public members
 * and calls Run; OnInitDialog shows the values, and the members hold the accepted ones afterwards.
 * Typed text reaches a member through CheckField, which stores it only when the parser accepts it.
 * The block frequency is also the switch for recording blocks: 0 means off, and ShowBlockFields
 * derives the box and both block fields from it. The summary is worked out from the text on the
 * screen and changes no stored timing value.
 */
#include "controls/recording/SteadyKeypressDlg.h"

#include "controls/recording/CRecordingCtrl.h"
#include "lib/records/CPluginTexts.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/dialogs/RecordingDialogs.h"

using platform::Format;

namespace {

platform::Host& HostOf(platform::Window* parent) {
    return parent->GetUi()->GetHost();
}

// Equal to kMinFrequency, so the value filled in when blocks are switched on passes the field's
// own range.
constexpr float kDefaultFrequency = 1.6f;

}  // namespace

SteadyKeypressDlg::SteadyKeypressDlg(platform::Window* parent)
    : CFieldCheckDialog(res::dialogs::RecordingTimedOptions(), parent, UM_CHECK_FIELD, kIdOK,
                        kIdCancel, {kIdSteadyPn, kIdInterval, kIdSettle, kIdFrequency, kIdRecords}),
      m_parser(HostOf(parent), res::RecordingDialogStringTable()) {}

int SteadyKeypressDlg::Run(CRecordingCtrl* pControl, int iPluginType, int iPluginID, int iPluginIDX,
                           const std::string& szPluginFile) {
    // Tested before any member is set, so a refused type leaves the details of an earlier run in
    // place.
    if (iPluginType != 0 && iPluginType != 1) {
        return kUnknownAddOn;
    }
    m_pControl = pControl;
    m_iPluginType = iPluginType;
    m_iPluginID = iPluginID;
    m_iPluginIDX = iPluginIDX;
    m_szPluginFile = szPluginFile;
    return DoModal();
}

bool SteadyKeypressDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, kHelpContext);
    // Cleared at every showing, so the flag tells of changes made in this run alone.
    m_bModified = 0;

    platform::Window* plugin = GetDlgItem(kIdPlugin);
    if (plugin != nullptr) {
        // The button serves type 1. For type 0 it is disabled as well as hidden, so it can take
        // neither clicks nor the focus.
        if (m_iPluginType == 1) {
            plugin->SetWindowText(
                Format("&Edit %s options", CPluginTexts().GetPluginName(1, 0).c_str()));
            plugin->ShowWindow(platform::SW_SHOW);
            plugin->EnableWindow(true);
        } else {
            plugin->ShowWindow(platform::SW_HIDE);
            plugin->EnableWindow(false);
        }
    }

    ShowField(kIdInterval);
    if (m_iUseSteadyPn == 1) {
        CheckDlgButton(kIdUseSteadyPn, platform::BST_CHECKED);
        // With recording type 0 the box may be ticked while its field stays blank; the stored
        // value is kept in the member.
        SetDlgItemText(kIdSteadyPn, m_iRecordingType == 0
                                        ? std::string()
                                        : Format("%.2f", static_cast<double>(m_fSteadyPnValue)));
    } else {
        // Any value other than 1 becomes 0, because OnUseSteadyPn compares the member with 0 or 1
        // to detect a change.
        m_iUseSteadyPn = 0;
        CheckDlgButton(kIdUseSteadyPn, platform::BST_UNCHECKED);
        SetDlgItemText(kIdSteadyPn, {});
    }
    ShowField(kIdSettle);

    // Recording type 0 locks the steady Pn box, its field and the interval. The settle time and
    // the blocks stay open to editing.
    const bool keyPress = m_iRecordingType == 0;
    for (uint32_t id : {kIdUseSteadyPn, kIdInterval}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(!keyPress);
        }
    }
    if (platform::Window* w = GetDlgItem(kIdSteadyPn)) {
        w->EnableWindow(!keyPress && m_iUseSteadyPn == 1);
    }
    ShowBlockFields();
    return true;
}

void SteadyKeypressDlg::ShowField(uint32_t id) {
    switch (id) {
        case kIdSteadyPn:
            SetDlgItemText(id, Format("%.2f", static_cast<double>(m_fSteadyPnValue)));
            break;
        case kIdInterval:
            // The format comes from the string table, so that text has to take exactly one double.
            SetDlgItemText(id, Format(res::RecordingDialogStringTable().Get(19002).c_str(),
                                      static_cast<double>(m_fRecordInterval)));
            break;
        case kIdSettle:
            SetDlgItemText(id, Format("%d", m_iSettleTime));
            break;
        case kIdFrequency:
            SetDlgItemText(id, Format("%.2f", static_cast<double>(m_fBlockFrequency)));
            break;
        case kIdRecords:
            SetDlgItemText(id, Format("%d", m_iRecordsPerBlock));
            break;
        default:
            break;
    }
}

// Brings the box, both block fields and the summary in line with m_fBlockFrequency. Switching off
// blanks the records field but leaves m_iRecordsPerBlock as it is, so the count comes back when
// blocks are switched on again.
void SteadyKeypressDlg::ShowBlockFields() {
    const bool on = m_fBlockFrequency != 0;
    CheckDlgButton(kIdBlocks, on ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    if (on) {
        ShowField(kIdFrequency);
        ShowField(kIdRecords);
    } else {
        SetDlgItemText(kIdFrequency, {});
        SetDlgItemText(kIdRecords, {});
    }
    for (uint32_t id : {kIdFrequency, kIdRecords}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(on);
        }
    }
    // Must come last: Shown and ShownRecords read the text and the enabled state set above.
    ShowSummary();
}

float SteadyKeypressDlg::Shown(uint32_t id, float stored, float minimum, float maximum) {
    const platform::Window* edit = GetDlgItem(id);
    // A disabled field may have been blanked, so its text says nothing about the value.
    if (edit == nullptr || !edit->IsWindowEnabled()) {
        return stored;
    }
    const std::string text = GetDlgItemText(id);
    // This runs while the user is still typing, so it passes 0 where CheckFloatField passes a
    // message id and 1. Half-typed text that fails the check gives the stored value.
    return m_parser.CheckFloat(text, maximum, minimum, 0, 0) == CValueParser::kGood
               ? m_parser.GetFloat(text)
               : stored;
}

int32_t SteadyKeypressDlg::ShownRecords() {
    const platform::Window* edit = GetDlgItem(kIdRecords);
    if (edit == nullptr || !edit->IsWindowEnabled()) {
        return m_iRecordsPerBlock;
    }
    const std::string text = GetDlgItemText(kIdRecords);
    return m_parser.CheckInt(text, kMaxRecords, kMinRecords, 0, 0) == CValueParser::kGood
               ? m_parser.GetInt(text)
               : m_iRecordsPerBlock;
}

void SteadyKeypressDlg::ShowSummary() {
    // Made of what the fields show as they are typed, where that is a value
    // they take, so that the summary never speaks of a count or a time no
    // longer on the screen.
    const res::StringTable& strings = res::RecordingDialogStringTable();
    const double interval = Shown(kIdInterval, m_fRecordInterval, kMinInterval, kMaxInterval);
    if (m_fBlockFrequency != 0) {
        const double frequency =
            Shown(kIdFrequency, m_fBlockFrequency, kMinFrequency, kMaxFrequency);
        // With a frequency of 10, 6 records and an interval of 30 the summary shows 10 * 6 + 30 =
        // 90. With blocks off it shows the interval alone.
        SetDlgItemText(kIdSummary,
                       Format(strings.Get(323).c_str(), frequency * ShownRecords() + interval));
    } else {
        SetDlgItemText(kIdSummary, Format(strings.Get(204).c_str(), interval));
    }
}

// Ends a failed check and returns 0 for the check methods to pass on. After kWarnedCancel the
// stored value is shown again, and the result is still 0 although the field now holds a stored
// value. After other refusals the typed text stays and the focus goes back to it.
int SteadyKeypressDlg::Refused(uint32_t id, int result) {
    if (result == CValueParser::kWarnedCancel) {
        ShowField(id);
        return 0;
    }
    if (platform::Window* w = GetDlgItem(id)) {
        GotoDlgCtrl(w);
    }
    return 0;
}

// Returns 1 when the text was accepted and 0 when it was refused. The member changes only after
// acceptance, and m_bModified only when the number differs: a stored 2.5 shown as "2.50" reads
// back as 2.5 and does not count as an edit.
int SteadyKeypressDlg::CheckFloatField(uint32_t id, const std::string& text, float& stored,
                                       float minimum, float maximum, uint32_t messageId) {
    const int result = m_parser.CheckFloat(text, maximum, minimum, messageId, 1);
    if (result != CValueParser::kGood) {
        return Refused(id, result);
    }
    const float value = m_parser.GetFloat(text);
    if (value != stored) {
        stored = value;
        m_bModified = 1;
    }
    return 1;
}

int SteadyKeypressDlg::CheckIntField(uint32_t id, const std::string& text, int32_t& stored,
                                     int32_t minimum, int32_t maximum, uint32_t messageId) {
    const int result = m_parser.CheckInt(text, maximum, minimum, messageId, 1);
    if (result != CValueParser::kGood) {
        return Refused(id, result);
    }
    const int32_t value = m_parser.GetInt(text);
    if (value != stored) {
        stored = value;
        m_bModified = 1;
    }
    return 1;
}

// Checks and stores one field; 1 means it passed. A control that does not exist passes, as does an
// id that is not one of the five cases.
int SteadyKeypressDlg::CheckField(uint32_t id, bool afterFocusLoss) {
    platform::Window* edit = GetDlgItem(id);
    if (edit == nullptr) {
        return 1;
    }
    std::string text = GetDlgItemText(id);
    const bool enabled = edit->IsWindowEnabled();
    switch (id) {
        case kIdSteadyPn:
            // OnUseSteadyPn blanks this field when the box is cleared. Outside a focus loss the
            // stored value is then checked in place of the blank text, so an unused field does not
            // fail for being empty; that value must still lie between 0.2 and 2.0.
            if (!afterFocusLoss && !enabled && text.empty()) {
                text = Format("%.2f", static_cast<double>(m_fSteadyPnValue));
            }
            return CheckFloatField(id, text, m_fSteadyPnValue, 0.2f, 2.0f, 243);
        case kIdInterval: {
            const int ok =
                CheckFloatField(id, text, m_fRecordInterval, kMinInterval, kMaxInterval, 242);
            // Done after a refusal as well, since Refused may have put the stored text back.
            ShowSummary();
            return ok;
        }
        case kIdSettle:
            return CheckIntField(id, text, m_iSettleTime, 45, 3600, 309);
        case kIdFrequency: {
            // Frequency 0 means blocks are off and lies below kMinFrequency, so the unused field
            // has to pass without a range check.
            if (!afterFocusLoss && !enabled && m_fBlockFrequency == 0) {
                return 1;
            }
            const int ok =
                CheckFloatField(id, text, m_fBlockFrequency, kMinFrequency, kMaxFrequency, 203);
            ShowSummary();
            return ok;
        }
        case kIdRecords: {
            // The count is blank while blocks are off. Passing here leaves m_iRecordsPerBlock as
            // it was.
            if (m_fBlockFrequency == 0 && !enabled && text.empty()) {
                return 1;
            }
            const int ok =
                CheckIntField(id, text, m_iRecordsPerBlock, kMinRecords, kMaxRecords, 321);
            ShowSummary();
            return ok;
        }
        default:
            return 1;
    }
}

void SteadyKeypressDlg::DoOK() {
    // Nothing is copied here, because CheckField has already stored the values it accepted.
    if (CheckFields({kIdSteadyPn, kIdInterval, kIdSettle, kIdFrequency, kIdRecords})) {
        EndDialog(platform::IDOK);
    }
}

void SteadyKeypressDlg::OnUseSteadyPn() {
    if (m_iRecordingType == 0) {
        return;
    }
    const int use = IsDlgButtonChecked(kIdUseSteadyPn) == platform::BST_CHECKED ? 1 : 0;
    if (use) {
        ShowField(kIdSteadyPn);
    } else {
        // Only the display is cleared. m_fSteadyPnValue keeps its number, and ticking the box
        // shows it again.
        SetDlgItemText(kIdSteadyPn, {});
    }
    if (platform::Window* w = GetDlgItem(kIdSteadyPn)) {
        w->EnableWindow(use != 0);
    }
    if (use != m_iUseSteadyPn) {
        m_iUseSteadyPn = use;
        m_bModified = 1;
    }
}

// Turns blocks on or off by changing m_fBlockFrequency. Switching off loses the frequency but
// keeps the count: 10 seconds with 5 records come back as 1.6 seconds with 5 records.
// ShowBlockFields has to run after the changes, because it blanks and disables the fields that
// ShownRecords reads.
void SteadyKeypressDlg::OnBlocks() {
    const bool checked = IsDlgButtonChecked(kIdBlocks) == platform::BST_CHECKED;
    if (checked && m_fBlockFrequency == 0) {
        m_fBlockFrequency = kDefaultFrequency;
        m_bModified = 1;
    } else if (!checked && m_fBlockFrequency != 0) {
        // A count typed and not yet checked (the box took the focus) is
        // kept: ticking the box again shows it, not the one before.
        m_iRecordsPerBlock = ShownRecords();
        m_fBlockFrequency = 0;
        m_bModified = 1;
    }
    ShowBlockFields();
}

bool SteadyKeypressDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    // Typing only refreshes the summary. The value is stored later, when CheckField accepts it.
    if (code == platform::EN_CHANGE &&
        (id == kIdInterval || id == kIdFrequency || id == kIdRecords)) {
        ShowSummary();
        return true;
    }
    if (code == platform::BN_CLICKED) {
        switch (id) {
            case kIdHelp:
                WinHelp(m_szHelpFile, kHelpContext, platform::HELP_CONTEXT);
                return true;
            case kIdUseSteadyPn:
                OnUseSteadyPn();
                return true;
            case kIdBlocks:
                OnBlocks();
                return true;
            case kIdPlugin:
                if (m_pControl != nullptr) {
                    m_pControl->EditPluginOptions(m_iPluginType, 2, m_iPluginID, m_iPluginIDX,
                                                  m_szPluginFile);
                }
                return true;
            default:
                break;
        }
    }
    return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
}

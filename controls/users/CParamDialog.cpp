/*
 * Runs the checking and the keyboard of dialogs made of number fields. Leaving a field posts
 * m_CheckMessage, whose handler calls the derived dialog's CheckField with 1; OK goes through
 * CompleteCheck, which calls it with 0 for the ids of CheckOrder. A derived CheckField can hand
 * the work to CheckIntField or CheckFloatField, which test the text, store the value and set
 * m_bModified. The counters m_PendingChecks and m_SkipChecks keep a posted check from repeating a
 * warning that the complete check has already given.
 */
#include "controls/users/CParamDialog.h"

#include <algorithm>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Ui.h"
#include "resources/MendraDialogStrings.h"

namespace {

// The parent is dereferenced while the members are being built, so it must not be null; a dialog
// without a parent uses the constructor that takes the Ui.
platform::Host& HostOf(platform::Window* parent) {
    return parent->GetUi()->GetHost();
}

}  // namespace

CParamDialog::CParamDialog(const platform::DialogTemplate& tmpl, platform::Window* parent,
                           uint32_t checkMessage, int helpContext)
    : platform::Dialog(tmpl, parent),
      m_CheckMessage(checkMessage),
      m_HelpContext(helpContext),
      m_Parser(HostOf(parent), res::MendraDialogStringTable()) {
    HandleDeferredChecks();
}

CParamDialog::CParamDialog(const platform::DialogTemplate& tmpl, platform::Ui& ui,
                           uint32_t checkMessage, int helpContext)
    : platform::Dialog(tmpl, ui),
      m_CheckMessage(checkMessage),
      m_HelpContext(helpContext),
      m_Parser(ui.GetHost(), res::MendraDialogStringTable()) {
    HandleDeferredChecks();
}

void CParamDialog::HandleDeferredChecks() {
    // The deferred check: posted on a field's focus loss, run once the focus
    // change is over.
    On(m_CheckMessage, [this](uintptr_t wParam, intptr_t) {
        // The counter can already be 0 here, since ResetPendingChecks may run while posted
        // messages are still waiting.
        if (m_PendingChecks > 0) {
            --m_PendingChecks;
        }
        // Posted messages arrive in order, so the ones dropped are the oldest. With two waiting
        // when OK is pressed, m_SkipChecks is 2: the next two messages do nothing and a third,
        // posted later, checks its field.
        if (m_SkipChecks > 0) {
            --m_SkipChecks;
            return intptr_t{1};
        }
        CheckField(static_cast<uint32_t>(wParam), 1);
        return intptr_t{1};
    });
}

const res::StringTable& CParamDialog::Strings() const {
    return res::MendraDialogStringTable();
}

// Only mode 1 ticks the box. Mode 1 without the supply sets m_bModified and gives 0; mode 0
// without it gives 0 and marks no change. With the supply the mode comes back as it was passed.
int CParamDialog::ShowAirSupply(uint32_t id, bool supplyAllowed, int pumpMode) {
    if (!supplyAllowed) {
        if (pumpMode == 1) {
            m_bModified = 1;
        }
        pumpMode = 0;
    }
    GetDlgItem(id)->EnableWindow(supplyAllowed);
    CheckDlgButton(id, pumpMode == 1 ? 1 : 0);
    return pumpMode;
}

int CParamDialog::CompleteCheck(bool moveFocus) {
    if (moveFocus) {
        FocusMove(kIdOK);
        // The focus change may have posted the deferred check of the field
        // just left; the complete check below covers it, so it must not warn
        // again after a refusal has put the focus back into a field.
        m_SkipChecks = m_PendingChecks;
    }
    // While this is 1, OnCommandMessage posts no deferred checks, so the focus changes made by a
    // refusal do not queue further ones. It is set after the move to OK and has to be cleared on
    // both ways out.
    m_bValidating = 1;
    for (uint32_t id : CheckOrder()) {
        // The first refusal ends the loop. Values that earlier fields have already stored stay
        // stored.
        if (!CheckField(id, 0)) {
            m_bValidating = 0;
            return 0;
        }
    }
    m_bValidating = 0;
    return 1;
}

bool CParamDialog::IsField(uint32_t id) const {
    const auto& order = CheckOrder();
    return std::find(order.begin(), order.end(), id) != order.end();
}

bool CParamDialog::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    for (uint32_t id : CheckOrder()) {
        ShowField(id);
    }
    // Cleared after the fields are shown, so nothing that ShowField sets counts as a change. A
    // derived dialog that wants to record a change at its start must do so after this method.
    m_bValidating = 0;
    m_bModified = 0;
    m_bOK = 0;
    m_PendingChecks = 0;
    m_SkipChecks = 0;
    return true;
}

int CParamDialog::FocusTest() const {
    platform::Window* focus = GetFocus();
    // Only direct children count, so a focused control of another window with the same id gives
    // -1.
    if (focus && focus->GetParent() == this) {
        const uint32_t id = focus->GetDlgCtrlID();
        if (id == kIdOK || id == kIdCancel) {
            return static_cast<int>(id);
        }
    }
    return -1;
}

void CParamDialog::FocusDrop() {
    if (platform::Window* focus = GetFocus()) {
        focus->SendMessage(platform::WM_KILLFOCUS, 0, 0);
    }
}

void CParamDialog::FocusMove(uint32_t id) {
    if (platform::Window* w = GetDlgItem(id)) {
        w->SetFocus();
    }
}

void CParamDialog::DialogCancel() {
    FocusMove(kIdOK);
    EndDialog(platform::IDCANCEL);
}

void CParamDialog::DoOK() {
    if (!CompleteCheck(true)) {
        return;
    }
    // Set only once the fields have passed; after a refusal the dialog stays open with m_bOK
    // unchanged.
    m_bOK = 1;
    EndDialog(platform::IDOK);
}

void CParamDialog::OpenHelp() {
    WinHelp(m_HelpFile,
            static_cast<uint32_t>(m_HelpContext == -1 ? kDefaultHelpContext : m_HelpContext));
}

// The result is 0 in either case, so a field check can return it directly as its own refusal.
int CParamDialog::Refused(uint32_t id, int result) {
    if (result == CValueParser::kWarnedCancel) {
        ShowField(id);
        return 0;
    }
    FocusDrop();
    FocusMove(id);
    return 0;
}

template <class T, class Check, class Read>
int CParamDialog::CheckField(uint32_t id, int afterFocusLoss, T& stored, Check check, Read read) {
    const int focus = FocusTest();
    // Cancel lets any text pass, as the value is about to be dropped. Focus on OK skips only the
    // deferred check: CompleteCheck puts the focus there itself and passes 0, so its own checks
    // still run.
    if (focus == static_cast<int>(kIdCancel) ||
        (focus == static_cast<int>(kIdOK) && afterFocusLoss == 1)) {
        return 1;
    }
    const std::string text = GetDlgItemText(id);
    const int result = check(text);
    if (result != CValueParser::kGood) {
        return Refused(id, result);
    }
    const T value = read(text);
    // Retyping the stored value is no change. After a real change the edit's modified flag is
    // cleared, so that Escape then cancels the dialog instead of showing the field again.
    if (value != stored) {
        stored = value;
        m_bModified = 1;
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            edit->SetModify(false);
        }
    }
    return 1;
}

int CParamDialog::CheckIntField(uint32_t id, int afterFocusLoss, int32_t& stored, int32_t minimum,
                                int32_t maximum, uint32_t messageId, int minDigits) {
    return CheckField(
        id, afterFocusLoss, stored,
        [&](const std::string& text) {
            if (minDigits <= 0) {
                // The parser takes the maximum before the minimum, the reverse of this method's
                // own order.
                return m_Parser.CheckInt(text, maximum, minimum, messageId, 1);
            }
            // Only the digits count, not a sign or spaces. With minDigits 3, the text "-12" has
            // two digits and is passed on as an empty string, which the parser refuses here.
            const auto digits = std::count_if(text.begin(), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
            return m_Parser.CheckRequiredInt(digits < minDigits ? std::string() : text, maximum,
                                             minimum, messageId, 1);
        },
        [&](const std::string& text) { return m_Parser.GetInt(text); });
}

int CParamDialog::CheckFloatField(uint32_t id, int afterFocusLoss, float& stored, float minimum,
                                  float maximum, uint32_t messageId) {
    return CheckField(
        id, afterFocusLoss, stored,
        [&](const std::string& text) {
            return m_Parser.CheckFloat(text, maximum, minimum, messageId, 1);
        },
        [&](const std::string& text) { return m_Parser.GetFloat(text); });
}

bool CParamDialog::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::EN_KILLFOCUS && IsField(id)) {
        if (m_bValidating == 0 && ChecksOnLeaving(id)) {
            // Counted with each post, because CompleteCheck takes this number as the messages to
            // skip.
            ++m_PendingChecks;
            PostMessage(m_CheckMessage, id, 0);
        }
        // The focus loss of a listed field ends here even when no check was posted; the base class
        // does not see it.
        return true;
    }
    if (code == platform::BN_CLICKED) {
        switch (id) {
            case kIdOK:
                OkPressed();
                return true;
            case kIdCancel:
                CancelPressed();
                return true;
            case kIdHelp:
                OpenHelp();
                return true;
            default:
                if (OwnButtonPressed(id)) {
                    return true;
                }
                break;
        }
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}

bool CParamDialog::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message != platform::WM_KEYDOWN) {
        return platform::Dialog::PreTranslateMessage(msg);
    }
    platform::Window* focus = GetFocus();
    // Without a focus the id is 0, and Enter passes that 0 to OwnButtonPressed, so an override
    // must not treat it as a button.
    const uint32_t focusId = focus ? focus->GetDlgCtrlID() : 0;
    auto* combo = dynamic_cast<platform::ComboBox*>(focus);
    const bool droppedCombo = combo && combo->GetDroppedState();
    switch (msg.wParam) {
        case platform::VK_F1:
            OpenHelp();
            return true;
        case platform::VK_RETURN:
            // An open list keeps Enter and Escape for itself; without this test they would end the
            // dialog.
            if (droppedCombo) {
                return false;
            }
            if (focusId == kIdHelp) {
                OpenHelp();
            } else if (OwnButtonPressed(focusId)) {
                // The dialog's own button did its work.
            } else if (focusId == kIdCancel) {
                CancelPressed();
            } else {
                OkPressed();
            }
            return true;
        case platform::VK_ESCAPE: {
            if (droppedCombo) {
                return false;
            }
            auto* edit = dynamic_cast<platform::Edit*>(focus);
            // The first Escape in an edited field brings the stored value back. ShowField clears
            // the modified flag, so a second Escape reaches CancelPressed.
            if (edit && edit->GetModify() && IsField(focusId)) {
                ShowField(focusId);
                return true;
            }
            CancelPressed();
            return true;
        }
        default:
            return platform::Dialog::PreTranslateMessage(msg);
    }
}

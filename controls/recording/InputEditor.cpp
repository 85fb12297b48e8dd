/*
 * Edits a start value and a step whose labels, enabled fields and focus follow the chosen mode.
 * The members hold the last accepted values: CheckField parses an edit's text and stores it there
 * when it passes, and OK closes the dialog once both fields have passed. Until then the edits may
 * show text that the members do not hold, which is what Escape relies on to bring the old value
 * back.
 */
#include "controls/recording/InputEditor.h"

#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/dialogs/ResponseEditorDialogs.h"

namespace {

const std::string& Text(uint32_t id) {
    return res::RecordingDialogStringTable().Get(id);
}

}  // namespace

InputEditor::InputEditor(platform::Window* parent, int quantity, int mode, int start, int step,
                         int minimum, int maximum, uint32_t messageId)
    : CFieldCheckDialog(res::dialogs::ResponseEnterValue(), parent, UM_CHECK_FIELD, kIdOK,
                        kIdCancel, {kIdStart, kIdStep}),
      iQuantity(quantity),
      iMode(mode),
      iStart(start),
      iStep(step),
      iMin(minimum),
      iMax(maximum),
      iMessageId(messageId),
      m_parser(parent->GetUi()->GetHost(), res::RecordingDialogStringTable()) {
    OnCommand(kIdIncrement, platform::BN_CLICKED, [this] { SetMode(kIncrement); });
    OnCommand(kIdDecrement, platform::BN_CLICKED, [this] { SetMode(kDecrement); });
    OnCommand(kIdSetEqual, platform::BN_CLICKED, [this] { SetMode(kSetEqual); });
}

bool InputEditor::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // Indexed by quantity and not in numeric order: quantity 2 takes 264 and quantity 3 takes 263.
    // Others, kSettle among them, take the general caption 260.
    static const uint32_t kCaptions[] = {261, 262, 264, 263};
    SetWindowText(Text(iQuantity >= 0 && iQuantity < 4 ? kCaptions[iQuantity] : 260));
    SetDlgItemText(kIdStart, platform::Format("%d", iStart));
    SetDlgItemText(kIdStep, platform::Format("%d", iStep));
    // The mode becomes an offset to a radio button's id below, so it must be in range first: mode
    // 2 gives 235 + 2 = 237, kIdSetEqual. This needs the three ids to stay consecutive.
    if (iMode < kIncrement || iMode > kSetEqual) {
        iMode = kIncrement;
    }
    CheckRadioButton(kIdIncrement, kIdSetEqual, kIdIncrement + static_cast<uint32_t>(iMode));
    SetMode(iMode);
    // False keeps the focus that SetMode has just placed.
    return false;
}

void InputEditor::SetMode(int mode) {
    iMode = mode;
    ShowLabels();
    const bool withStep = iMode != kSetEqual;
    if (platform::Window* step = GetDlgItem(kIdStep)) {
        step->EnableWindow(withStep);
    }
    if (auto* start = GetDlgItemAs<platform::Edit>(kIdStart)) {
        start->EnableWindow(true);
        // Selects the whole text, so that typing replaces the old value.
        start->SetSel(0, -1);
    }
    GotoDlgCtrl(GetDlgItem(withStep ? kIdStep : kIdStart));
}

void InputEditor::ShowLabels() {
    static const uint32_t kLabels[] = {299, 305, 307, 306, 331};
    std::string label = Text(iQuantity >= 0 && iQuantity <= kSettle ? kLabels[iQuantity] : 308);
    if (iMode == kIncrement) {
        label += " (Increment)";
    } else if (iMode == kDecrement) {
        label += " (Decrement)";
    }
    SetDlgItemText(kIdStepLabel, label);
    SetDlgItemText(kIdStartLabel, iMode == kSetEqual ? "&Set Equal to:" : "&Start Value");
}

uint32_t InputEditor::FocusId() const {
    const platform::Window* focus = GetFocus();
    // A focus outside this dialog's direct children gives 0, which matches none of the ids the key
    // handling compares.
    return focus != nullptr && focus->GetParent() == this ? focus->GetDlgCtrlID() : 0;
}

int InputEditor::CheckField(uint32_t id, bool) {
    // A reference, so that an accepted value goes straight into the member of the checked field.
    int& stored = id == kIdStart ? iStart : iStep;
    // A step may be smaller than the smallest settle time.
    const int minimum = id == kIdStep && iQuantity == kSettle ? 1 : iMin;
    int32_t value = 0;
    const int result = m_parser.CheckInt(GetDlgItemText(id), iMax, minimum, iMessageId, 1, &value);
    if (result == CValueParser::kGood) {
        stored = value;
        return 1;
    }
    // In this case the last accepted value returns to the edit; after another refusal the text
    // stays there to be corrected.
    if (result == CValueParser::kWarnedCancel) {
        SetDlgItemText(id, platform::Format("%d", stored));
    }
    // A refused field takes the focus back, and the 0 keeps DoOK from closing the dialog.
    GotoDlgCtrl(GetDlgItem(id));
    return 0;
}

void InputEditor::DoOK() {
    if (CheckFields({kIdStart, kIdStep})) {
        EndDialog(platform::IDOK);
    }
}

bool InputEditor::PreTranslateMessage(platform::Msg& msg) {
    const bool down = msg.message == platform::WM_KEYDOWN;
    // Key-up is swallowed along with key-down, so the base dialog's own handling sees neither half
    // of the key press.
    if ((down || msg.message == platform::WM_KEYUP) &&
        (msg.wParam == platform::VK_RETURN || msg.wParam == platform::VK_ESCAPE)) {
        // Enter and Escape act only on the buttons; in the edits Escape takes
        // the last accepted value back.
        if (down) {
            // On the Cancel button both keys cancel. On OK, Enter confirms and Escape does
            // nothing.
            const uint32_t id = FocusId();
            const bool enter = msg.wParam == platform::VK_RETURN;
            if (enter && id == kIdOK) {
                DoOK();
            } else if (id == kIdCancel) {
                EndDialog(platform::IDCANCEL);
            } else if (!enter && (id == kIdStart || id == kIdStep)) {
                SetDlgItemText(id, platform::Format("%d", id == kIdStart ? iStart : iStep));
                GotoDlgCtrl(GetDlgItem(id));
            }
        }
        return true;
    }
    return platform::Dialog::PreTranslateMessage(msg);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/records/CValueParser.h"
#include "platform/ui/Dialog.h"
#include "resources/StringTable.h"

// What the users control's parameter dialogs share: number fields checked
// when the person leaves them (deferred until the focus change is over),
// all of them in a fixed order on OK, and Enter, Escape and F1 handled by the
// dialog itself. The dialogs work on copies of their caller's values; the
// caller takes them back only after OK with m_bModified set.
class CParamDialog : public platform::Dialog {
public:
    static constexpr uint32_t kIdOK = 326;
    static constexpr uint32_t kIdCancel = 327;
    static constexpr uint32_t kIdHelp = 4;
    // Context -1 opens the help file's start context.
    static constexpr int kDefaultHelpContext = 10000;

    CParamDialog(const platform::DialogTemplate& tmpl, platform::Window* parent,
                 uint32_t checkMessage, int helpContext);
    // A dialog of the control itself, without a parent window.
    CParamDialog(const platform::DialogTemplate& tmpl, platform::Ui& ui, uint32_t checkMessage,
                 int helpContext);

    // Path of the control's help file, given by the caller.
    std::string m_HelpFile;
    int m_bValidating = 0;
    int m_bModified = 0;
    int m_bOK = 0;

    // The control that has the focus when it is OK (326) or Cancel (327),
    // else -1.
    int FocusTest() const;
    // The focused control gets a kill-focus message, so that its own
    // end-of-edit handling runs, before the focus moves elsewhere.
    void FocusDrop();
    void FocusMove(uint32_t id);
    // Focus to OK, then the dialog ends with Cancel.
    void DialogCancel();
    // The complete check of OK; ends the dialog when every field passes.
    void DoOK();
    // Every field checked in order, the focus first moved to OK with
    // `moveFocus` (which ends any edit in progress); 1 when all pass.
    int CompleteCheck(bool moveFocus);
    void OpenHelp();

protected:
    // Check of one field: 1 good, 0 refused.
    virtual int CheckField(uint32_t id, int afterFocusLoss) = 0;
    // Shows the stored value in the field and clears its modified state.
    virtual void ShowField(uint32_t id) = 0;
    // The fields in the order OK checks them.
    virtual const std::vector<uint32_t>& CheckOrder() const = 0;
    // Whether leaving field `id` posts its check.
    virtual bool ChecksOnLeaving(uint32_t /*id*/) { return true; }
    // Forgets the checks posted and not yet handled.
    void ResetPendingChecks() {
        m_PendingChecks = 0;
        m_SkipChecks = 0;
    }
    // The checks posted and not yet handled will not run: a button that
    // checks the fields itself has just taken the focus from one.
    void SkipPendingChecks() { m_SkipChecks = m_PendingChecks; }

    // The check of an integer or real field as the protocol runs it;
    // `stored` is the dialog's value of the field. A field that must be
    // filled in names the digits it needs at least (`minDigits`): fewer, an
    // empty field among them, are refused as a text that is no number,
    // where an empty field otherwise reads as 0.
    int CheckIntField(uint32_t id, int afterFocusLoss, int32_t& stored, int32_t minimum,
                      int32_t maximum, uint32_t messageId, int minDigits = 0);
    int CheckFloatField(uint32_t id, int afterFocusLoss, float& stored, float minimum,
                        float maximum, uint32_t messageId);

    const res::StringTable& Strings() const;

    // The internal air supply box `id`. Where the chamber runs without the
    // supply the box is disabled and the pump goes off, a change when it
    // was on. Gives the pump mode the box then shows.
    int ShowAirSupply(uint32_t id, bool supplyAllowed, int pumpMode);

    // What the OK and Cancel buttons and the Enter and Escape keys do; a
    // dialog with its own way of ending overrides them.
    virtual void OkPressed() { DoOK(); }
    virtual void CancelPressed() { DialogCancel(); }
    // A button of the dialog's own, clicked or pressed by Enter: true when it
    // was handled.
    virtual bool OwnButtonPressed(uint32_t /*id*/) { return false; }

    bool OnInitDialog() override;
    void OnOK() override { DoOK(); }
    void OnCancel() override { DialogCancel(); }
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    void HandleDeferredChecks();
    bool IsField(uint32_t id) const;
    // After a refused value: 6 or 2 keep the typed text and give the field
    // the focus back, 7 shows the stored value again.
    int Refused(uint32_t id, int result);
    // The steps both field checks share; check and read are the parser's
    // for the field's type.
    template <class T, class Check, class Read>
    int CheckField(uint32_t id, int afterFocusLoss, T& stored, Check check, Read read);

    uint32_t m_CheckMessage;
    int m_HelpContext;
    CValueParser m_Parser;
    // Deferred checks posted and not yet handled, and how many of them the
    // complete check of OK has made needless.
    int m_PendingChecks = 0;
    int m_SkipChecks = 0;
};

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "controls/diagnostics/CApplyButton.h"
#include "controls/diagnostics/CValueStatic.h"
#include "platform/ui/Dialog.h"
#include "resources/StringTable.h"

class CDiagDlg;

// What the pages of the diagnostics dialog share: the owning dialog, the
// status line at the top left, the "&?" button, and the Apply latch with its
// Enter key. A page is a child dialog of the dialog's tab control.
class CDiagPage : public platform::Dialog {
public:
    static constexpr int IDC_HELP_BUTTON = 277;
    // Status texts.
    static constexpr uint32_t kWaiting = 201;
    static constexpr uint32_t kGettingStoredZeros = 202;
    static constexpr uint32_t kConnected = 203;

    CDiagPage(const platform::DialogTemplate& tmpl, platform::Window& parent, CDiagDlg& owner,
              uint32_t iStatusId, uint32_t iHelpContext);

    std::string GetStatusText() const { return GetDlgItemText(m_iStatusId); }
    CApplyButton* GetApplyButton() const { return m_pApply; }
    // The value shown in the static id (the page's first value for an id it
    // does not have).
    CValueStatic& Value(int id);

    // Enter (a first key-down) anywhere on a page with an Apply button acts
    // as Apply.
    bool PreTranslateMessage(platform::Msg& msg) override;

protected:
    CDiagDlg& Owner() const { return m_owner; }
    // The page's values take over the template statics of these ids.
    void SetValues(std::span<CValueStatic> values, std::span<const int> ids);
    void DoDataExchange(platform::DataExchange& dx) override;
    void ClearValues();
    const res::StringTable& Strings() const;
    const std::string& Str(uint32_t id) const { return Strings().Get(id); }

    // The status line shows the text; when it already does, one more dot.
    void ShowStatus(uint32_t iTextId);

    // The page's Apply button, which takes over the template control id.
    void SetApplyButton(CApplyButton& button, uint32_t id) {
        m_pApply = &button;
        m_iApplyId = id;
    }
    // Apply by the button or the Enter key: refused while the button is
    // disabled or latched; latched when the page sent its command.
    void PressApply();
    // The next line of the page's screen; not while the page handles Enter.
    void ReleaseApply();
    // Sends the page's command; true when it went.
    virtual bool Apply() { return false; }
    // The page was shown (true) or hidden.
    virtual void OnShowPage(bool bShow) { (void)bShow; }

    // A page neither ends nor closes by Enter or Escape.
    void OnOK() override {}
    void OnCancel() override {}

    // Enter-key flag: the page is applying by the Enter key.
    bool IsHandlingEnter() const { return m_bEnterKey; }

private:
    CDiagDlg& m_owner;
    uint32_t m_iStatusId;
    uint32_t m_iHelpContext;
    CApplyButton* m_pApply = nullptr;
    uint32_t m_iApplyId = 0;
    bool m_bEnterKey = false;
    std::vector<std::pair<int, CValueStatic*>> m_values;
};

/*
 * Gives the diagnostics pages their common behaviour: binding value statics, the status line,
 * showing and hiding, and Apply. The button and the Enter key both go through PressApply, which
 * calls the page's own Apply and latches the button on success. ReleaseApply undoes the latch when
 * a page receives its next line. Apply may run code that destroys the page, so alive tokens are
 * tested before members are touched again.
 */
#include "controls/diagnostics/CDiagPage.h"

#include <memory>

#include "controls/diagnostics/CDiagDlg.h"

CDiagPage::CDiagPage(const platform::DialogTemplate& tmpl, platform::Window& parent,
                     CDiagDlg& owner, uint32_t iStatusId, uint32_t iHelpContext)
    : Dialog(tmpl, &parent), m_owner(owner), m_iStatusId(iStatusId), m_iHelpContext(iHelpContext) {
    OnCommand(IDC_HELP_BUTTON, platform::BN_CLICKED, [this] { m_owner.ShowHelp(m_iHelpContext); });
    On(platform::WM_SHOWWINDOW, [this](uintptr_t wParam, intptr_t) {
        OnShowPage(wParam != 0);
        return intptr_t{0};
    });
}

// Keeps plain pointers, so the values must live as long as the page and must not move. Surplus
// entries of the longer list are ignored.
void CDiagPage::SetValues(std::span<CValueStatic> values, std::span<const int> ids) {
    m_values.clear();
    for (size_t i = 0; i < values.size() && i < ids.size(); ++i) {
        m_values.emplace_back(ids[i], &values[i]);
    }
}

void CDiagPage::DoDataExchange(platform::DataExchange& dx) {
    for (const auto& [id, value] : m_values) {
        platform::DDX_Control(dx, static_cast<uint32_t>(id), *value);
    }
    if (m_pApply) {
        platform::DDX_Control(dx, m_iApplyId, *m_pApply);
    }
}

CValueStatic& CDiagPage::Value(int id) {
    for (const auto& [valueId, value] : m_values) {
        if (valueId == id) {
            return *value;
        }
    }
    // Needs at least one value from SetValues; front() on an empty list is undefined.
    return *m_values.front().second;
}

void CDiagPage::ClearValues() {
    for (const auto& entry : m_values) {
        entry.second->Clear();
    }
}

const res::StringTable& CDiagPage::Strings() const {
    return m_owner.Strings();
}

void CDiagPage::ShowStatus(uint32_t iTextId) {
    const std::string& text = Str(iTextId);
    const std::string current = GetDlgItemText(m_iStatusId);
    SetDlgItemText(m_iStatusId,
                   current.find(text) != std::string::npos ? current + Str(221) : text);
}

bool CDiagPage::PreTranslateMessage(platform::Msg& msg) {
    // Bit 30: the key was down before (a repeat).
    constexpr intptr_t kRepeat = intptr_t{1} << 30;
    if (m_pApply && msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_RETURN) {
        // m_bEnterKey also blocks a second Enter that arrives while Apply is still running, for
        // instance from a message box it opened.
        if ((msg.lParam & kRepeat) == 0 && !m_bEnterKey) {
            const std::weak_ptr<void> alive = AliveToken();
            m_bEnterKey = true;
            PressApply();
            if (!alive.expired()) {
                m_bEnterKey = false;
            }
        }
        // Swallowed even when nothing was applied, so Enter does not reach the default dialog
        // handling.
        return true;
    }
    return Dialog::PreTranslateMessage(msg);
}

void CDiagPage::PressApply() {
    // The button's own state: a dialog open on top (the read log) disables
    // the page's top-level window, not the button.
    if (!m_pApply || (m_pApply->GetStyle() & platform::WS_DISABLED) != 0 || m_pApply->IsLatched()) {
        return;
    }
    const std::weak_ptr<void> alive = m_pApply->AliveToken();
    if (Apply() && !alive.expired()) {
        m_pApply->Latch();
    }
}

void CDiagPage::ReleaseApply() {
    // A line that arrives while Enter is being handled does not unlatch the button; a later one
    // does.
    if (m_pApply && !m_bEnterKey) {
        m_pApply->Release();
    }
}

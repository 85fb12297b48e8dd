/*
 * Keeps the latest text received with UM_LOADING_TEXT and redraws from inside the message handler,
 * so the popup follows the load although the message loop is not running meanwhile.
 */
#include "analysis/dialogs/CLoadingDlg.h"

#include "platform/core/Text.h"
#include "platform/gfx/Canvas.h"
#include "resources/dialogs/TabrixDialogs.h"

CLoadingDlg::CLoadingDlg(platform::Window* owner)
    : platform::Dialog(res::dialogs::LoadingFile(), owner) {
    Bind();
}

CLoadingDlg::CLoadingDlg(platform::Ui& ui) : platform::Dialog(res::dialogs::LoadingFile(), ui) {
    Bind();
}

void CLoadingDlg::Bind() {
    On(UM_LOADING_TEXT, [this](uintptr_t, intptr_t lParam) -> intptr_t {
        const auto* text = reinterpret_cast<const char*>(lParam);
        // The text goes into a member because later repaints need it after the call has returned.
        // A null lParam becomes an empty text, for which OnDraw draws nothing.
        m_szProgress = platform::Format("%s", text != nullptr ? text : "");
        // Erased, drawn and drawn again at once: the load does not return to
        // the loop until it ends.
        m_iRedraws += 2;
        UpdateWindow();
        return 1;
    });
}

bool CLoadingDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    ShowWindow(platform::SW_SHOW);
    SetWindowText("Loading file...");
    return true;
}

void CLoadingDlg::OnDraw(platform::Canvas& dc) {
    if (m_szProgress.empty()) {
        return;
    }
    const platform::Font previousFont = dc.SelectFont(platform::Font{});
    // DrawText fills behind the letters with the background colour, so it is set to the colour of
    // the dialog's face.
    const platform::Color previousBk =
        dc.SetBkColor(platform::GetSysColor(platform::COLOR_BTNFACE));
    dc.DrawText(m_szProgress, GetClientRect(),
                platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
    dc.SetBkColor(previousBk);
    dc.SelectFont(previousFont);
}

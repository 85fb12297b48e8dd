/*
 * Shows a details tree that fills a modal dialog. Opening it picks the window size, takes the
 * caption from the tree and fits the tree before building it, and later size changes fit it again.
 */
#include "filerepair/CFileDetailsDlg.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Ui.h"
#include "resources/dialogs/SorvikDialogs.h"

CFileDetailsDlg::CFileDetailsDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::FileDetails(), ui) {
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t) {
        FitTree();
        return intptr_t{0};
    });
    // The tree's own handling: a node with children opens or closes.
    OnNotify(kIdTree, platform::NM_DBLCLK, [](platform::NMHDR&) { return intptr_t{0}; });
}

void CFileDetailsDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdTree, m_Tree);
}

bool CFileDetailsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    const platform::Ui* ui = GetUi();
    const int workArea = ui != nullptr ? ui->GetHost().WorkAreaWidth() : 0;
    // A width of 640 is maximized and 641 is not. Without a Ui the width counts as 0, so the
    // dialog is maximized.
    ShowWindow(workArea > kSmallWorkArea ? platform::SW_SHOWNORMAL : platform::SW_SHOWMAXIMIZED);
    SetWindowText(m_Tree.GetTitle());
    FitTree();
    m_Tree.BuildTree();
    return true;
}

void CFileDetailsDlg::FitTree() {
    // A size message can arrive before the tree has a window.
    if (m_Tree.IsWindow()) {
        const platform::Rect client = GetClientRect();
        m_Tree.MoveWindow(0, 0, client.Width(), client.Height());
    }
}

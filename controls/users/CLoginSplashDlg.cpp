/*
 * Shows the start-up picture and ends with kLogin when the user chooses to log in. The picture is
 * painted once into an offscreen surface when the dialog opens, with the version text drawn over
 * it, and OnDraw merely copies that surface to the window. The surface lives from OnInitDialog
 * until the window is destroyed.
 */
#include "controls/users/CLoginSplashDlg.h"

#include "controls/users/CMendraCtrl.h"
#include "platform/core/Text.h"
#include "resources/dialogs/MendraLoginDialogs.h"

namespace {

constexpr uint32_t kIdsVersion = 83;
constexpr platform::Color kBackground = 0x3A5F0B;  // deep leaf green
constexpr platform::Color kBand = 0x2E4C09;
constexpr platform::Color kText = 0xFFFFFF;

}  // namespace

CLoginSplashDlg::CLoginSplashDlg(CMendraCtrl& ctrl)
    : platform::Dialog(res::dialogs::LoginSplash(), ctrl.GetUi()), m_ctrl(ctrl) {
    OnCommand(kLogin, platform::BN_CLICKED, [this] { EndDialog(kLogin); });
    // Help leaves the splash open; only the Login handler above ends it with kLogin, the value
    // DoSplash tests for.
    OnCommand(309, platform::BN_CLICKED, [this] { m_ctrl.ShowHelp(kHelpContext); });
    // The picture goes with the window.
    On(platform::WM_DESTROY, [this](uintptr_t, intptr_t) {
        m_pPicture.reset();
        return intptr_t{0};
    });
}

CLoginSplashDlg::~CLoginSplashDlg() = default;

bool CLoginSplashDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetWindowText("PELNO QVT Login");
    m_pPicture =
        std::make_unique<platform::OffscreenSurface>(platform::Size{kPictureWidth, kPictureHeight});
    // The background fills the whole surface, so the version has to be drawn after it.
    PaintPicture(*m_pPicture);
    DrawVersion(*m_pPicture);
    return true;
}

void CLoginSplashDlg::PaintPicture(platform::Canvas& dc) {
    dc.FillSolidRect({0, 0, kPictureWidth, kPictureHeight}, kBackground);
    // With a height of 360 the darker band runs from y 240 down to the bottom edge.
    dc.FillSolidRect({0, kPictureHeight * 2 / 3, kPictureWidth, kPictureHeight}, kBand);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kText);
    dc.DrawText("PELNO QVT",
                platform::Rect{0, kPictureHeight / 3, kPictureWidth, kPictureHeight / 3 + 40},
                platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
}

void CLoginSplashDlg::DrawVersion(platform::Canvas& dc) const {
    // One line, one text height in from the left, centred in the band that
    // lies one text height above the bottom edge.
    const std::string text =
        platform::Format(m_ctrl.Strings().Get(kIdsVersion).c_str(), kMajorVersion, kMinorVersion);
    const int height = dc.GetTextMetrics().height;
    // For a text height of 16 the band spans y 328 to 344 and starts at x 16.
    const platform::Rect band{height, kPictureHeight - 2 * height, kPictureWidth,
                              kPictureHeight - height};
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kText);
    dc.DrawText(text, band, platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE);
}

void CLoginSplashDlg::OnDraw(platform::Canvas& dc) {
    // There is no surface before OnInitDialog or after WM_DESTROY, and a paint then draws nothing.
    if (m_pPicture) {
        dc.BitBlt(kPictureX, kPictureY, kPictureWidth, kPictureHeight, *m_pPicture, 0, 0);
    }
}

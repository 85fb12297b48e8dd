#pragma once

#include <memory>

#include "platform/gfx/OffscreenSurface.h"
#include "platform/ui/Dialog.h"

class CMendraCtrl;

// The start-up splash: the program's picture with its version, and Login,
// Quit and Help.
class CLoginSplashDlg : public platform::Dialog {
public:
    static constexpr int kLogin = 286;
    static constexpr int kHelpContext = 10254;
    // Where the picture lies in the dialog, and its size in pixels.
    static constexpr int kPictureX = 12;
    static constexpr int kPictureY = 12;
    static constexpr int kPictureWidth = 480;
    static constexpr int kPictureHeight = 360;
    static constexpr int kMajorVersion = 1;
    static constexpr int kMinorVersion = 7;

    explicit CLoginSplashDlg(CMendraCtrl& ctrl);
    ~CLoginSplashDlg() override;

    // The picture with the version drawn on it; nullptr until the dialog
    // opens and after its window is gone.
    const platform::OffscreenSurface* GetPicture() const { return m_pPicture.get(); }

protected:
    bool OnInitDialog() override;
    void OnDraw(platform::Canvas& dc) override;

private:
    // Our own picture of the program, in place of a stored bitmap.
    static void PaintPicture(platform::Canvas& dc);
    void DrawVersion(platform::Canvas& dc) const;

    CMendraCtrl& m_ctrl;
    std::unique_ptr<platform::OffscreenSurface> m_pPicture;
};

/*
 * Checks that a picture control can take the place of a dialog's static and paint through a
 * drawing function given to it. The dialog makes the static, the control takes over its id, and
 * paint messages sent straight to it record what is drawn.
 */
#include <gtest/gtest.h>

#include "platform/gfx/RecordingCanvas.h"
#include "platform/testing/UiFixture.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PictureStatic.h"

namespace platform {
namespace {

const DialogTemplate& PictureDialog() {
    static const DialogTemplate t{
        300, "Pictures", {0, 0, 200, 120}, WS_POPUP, {dlg::Picture(212, 40, {10, 10, 110, 90})},
        {}};
    return t;
}

// The dialog's picture static drawn into a recording canvas, as the front end
// paints it.
TEST(PictureStatic, TakesOverTheTemplatesStaticAndPaintsTheOwnersDrawing) {
    UiFixture f;
    Dialog dlg(PictureDialog(), f.ui);
    ASSERT_TRUE(dlg.Create());
    const Window* place = dlg.GetDlgItem(40);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->GetWindowText(), "#212");
    EXPECT_NE(place->GetStyle() & SS_BITMAP, 0u);

    PictureStatic picture;
    ASSERT_TRUE(picture.SubclassDlgItem(40, dlg));
    EXPECT_EQ(dlg.GetDlgItem(40), &picture);
    // The front end paints controls of the program's own.
    EXPECT_EQ(picture.GetKind(), ControlKind::Custom);

    // Before a drawing is set, painting must still work and leave the canvas empty. WM_PAINT
    // carries the canvas pointer in wParam.
    RecordingCanvas before;
    picture.SendMessage(WM_PAINT, reinterpret_cast<uintptr_t>(&before), 0);
    EXPECT_TRUE(before.Primitives().empty());

    Rect given;
    // The captured rectangle lets the test compare the area handed over with the client area.
    picture.SetPicture([&given](Canvas& dc, const Rect& area) {
        given = area;
        dc.Rectangle(area);
    });
    RecordingCanvas after;
    picture.SendMessage(WM_PAINT, reinterpret_cast<uintptr_t>(&after), 0);
    EXPECT_EQ(given, picture.GetClientRect());
    ASSERT_EQ(after.Primitives().size(), 1u);
    EXPECT_EQ(after.Primitives()[0].kind, Primitive::Kind::Rectangle);
}

}  // namespace
}  // namespace platform

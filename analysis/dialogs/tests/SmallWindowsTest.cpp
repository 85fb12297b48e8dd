// The edit that can be marked invalid and the "Loading file..." popup.

#include <gtest/gtest.h>

#include <string>

#include "analysis/dialogs/CLoadingDlg.h"
#include "analysis/dialogs/CStateEdit.h"
#include "analysis/dialogs/tests/DataFiles.h"
#include "analysis/model/CRecordFileReader.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/UiFixture.h"

namespace {

using platform::Rgb;

constexpr platform::Color kWindow = Rgb(255, 255, 255);
constexpr platform::Color kWindowText = Rgb(0, 0, 0);

// A system whose window text is pure red.
class RedTextEdit : public CStateEdit {
protected:
    platform::Color SysColor(int index) const override {
        return index == platform::COLOR_WINDOWTEXT ? Rgb(255, 0, 0) : CStateEdit::SysColor(index);
    }
};

using StateEdit = platform::UiTest;

TEST_F(StateEdit, ColoursFollowTheStateAndWhetherTheEditIsEnabled) {
    const platform::Color face = platform::GetSysColor(platform::COLOR_BTNFACE);
    struct Case {
        const char* what;
        int state;
        bool enabled;
        bool redSystemText;
        platform::Color text;
        platform::Color background;
    };
    const Case cases[] = {
        {"normal", 0, true, false, kWindowText, kWindow},
        {"invalid", 1, true, false, Rgb(255, 0, 0), Rgb(175, 0, 0)},
        {"normal, disabled", 0, false, false, kWindowText, face},
        {"invalid, disabled", 1, false, false, Rgb(255, 0, 0), face},
        {"invalid, red system text", 1, true, true, kWindowText, Rgb(175, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Window parent(ui, "Recalculation");
        RedTextEdit red;
        CStateEdit plain;
        CStateEdit& edit = c.redSystemText ? red : plain;
        ASSERT_TRUE(edit.Create(parent, 2035, {0, 0, 60, 20}));
        edit.SetState(c.state);
        edit.EnableWindow(c.enabled);
        // What the page asks for when it draws the edit.
        platform::CtlColors colors;
        ASSERT_TRUE(edit.GetCtlColors(colors));
        EXPECT_EQ(colors.text, c.text);
        EXPECT_EQ(colors.background, c.background);
        EXPECT_EQ(edit.GetBrush(), c.background);
    }
}

TEST_F(StateEdit, ANewStateOnlyIsWorkedOutAndRedrawn) {
    CStateEdit edit;
    // Made with the normal colours, worked out once, with the read-only look
    // while there is no window.
    EXPECT_EQ(edit.GetState(), 0);
    EXPECT_EQ(edit.GetColourUpdates(), 1);
    EXPECT_EQ(edit.GetBackgroundColour(), platform::GetSysColor(platform::COLOR_BTNFACE));
    edit.SetState(1);
    EXPECT_EQ(edit.GetColourUpdates(), 2);
    EXPECT_EQ(edit.GetRedraws(), 0) << "no window to redraw";

    platform::Window parent(ui, "Recalculation");
    ASSERT_TRUE(edit.Create(parent, 2032, {0, 0, 60, 20}));
    edit.SetState(1);
    EXPECT_EQ(edit.GetColourUpdates(), 2) << "the same state changes nothing";
    EXPECT_EQ(edit.GetRedraws(), 0);
    edit.SetState(0);
    EXPECT_EQ(edit.GetColourUpdates(), 3);
    EXPECT_EQ(edit.GetRedraws(), 1);
    EXPECT_EQ(edit.GetBackgroundColour(), kWindow);
}

using LoadingPopup = platform::UiTest;

// A data file the reader loads: a session with its header lines in order and
// some records; 9 lines before the records, the column line among them.
std::string LoadableFile(int records) {
    std::string s = datafiles::Head() + ";[SESSIONTIME]=3\t14\t2024\t9\t1\r\n;[HEADER]\r\n";
    s += ";General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n";
    s += ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n";
    s += ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n";
    s += ";Recording=0\t1.00\t0.00\t0\t0.00\r\n;[CURRENTDATA]\r\n";
    const std::string session = datafiles::Session(";[SESSIONTIME]=", 1, records);
    // The column line and the records of the quick check's session.
    return s + session.substr(session.find(";MTH"));
}

// The reader sends the popup the line it reads every ten lines; the popup
// draws the last one in its middle.
TEST_F(LoadingPopup, ShowsTheLineTheReaderReads) {
    testfiles::ScratchFolder folder;
    struct Case {
        std::string bytes;
        std::string text;  // drawn at the end
    };
    const Case cases[] = {
        // 8 + 1 + 3 lines: line 10 is the last multiple of ten.
        {LoadableFile(3), "Line 10"},
        // Eight lines: nothing at all.
        {LoadableFile(0).substr(0, LoadableFile(0).rfind(";MTH")), ""},
    };
    for (const Case& c : cases) {
        CLoadingDlg popup(ui);
        ASSERT_TRUE(popup.Create());
        EXPECT_EQ(popup.GetWindowText(), "Loading file...");
        EXPECT_TRUE(popup.IsWindowVisible());
        CRecordFileReader reader(host);
        ASSERT_EQ(reader.Open(folder.Write("leaf.dat", c.bytes), 8000), 1);
        EXPECT_EQ(reader.Load(&popup, CLoadingDlg::UM_LOADING_TEXT), 1)
            << "status " << reader.GetStatusCode();
        EXPECT_EQ(popup.GetProgressText(), c.text);
        platform::RecordingCanvas canvas;
        popup.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
        if (c.text.empty()) {
            EXPECT_TRUE(canvas.Primitives().empty());
        } else {
            ASSERT_EQ(canvas.Primitives().size(), 1u);
            EXPECT_EQ(canvas.Primitives()[0].text, c.text);
        }
        popup.DestroyWindow();
    }
    // An empty text leaves the popup blank.
    CLoadingDlg popup(ui);
    ASSERT_TRUE(popup.Create());
    EXPECT_EQ(popup.SendMessage(CLoadingDlg::UM_LOADING_TEXT, 0, reinterpret_cast<intptr_t>("")),
              1);
    EXPECT_EQ(popup.GetRedraws(), 2);
    platform::RecordingCanvas canvas;
    popup.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
    EXPECT_TRUE(canvas.Primitives().empty());
}

}  // namespace

// orvane_web_demo: a small window set served by the web host, so that the page
// can be tried in a browser without an analyser or a user folder.
// Options: --port N, --home DIR, --gallery (instead: the dialog gallery, every
// dialog template of resources/dialogs, each opened on its own).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "frontend/RunWithWebHost.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Ui.h"
#include "resources/AllDialogTemplates.h"

using namespace platform;

namespace {

// LivePanel answers this message by drawing on the canvas passed in wParam.
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t ID_VALUES = 1001;
constexpr uint32_t ID_LOGGING = 1002;
constexpr uint32_t ID_DISCONNECT = 1003;
constexpr uint32_t ID_EXIT = 1004;
constexpr uint32_t IDC_ANSWER = 1100;
constexpr uint32_t IDC_ASK = 1101;
constexpr uint32_t IDC_COUNT = 1102;
constexpr uint32_t IDC_COUNTER = 1103;
constexpr uint32_t IDC_PORT = 1104;
constexpr uint32_t IDC_PANEL = 1105;
constexpr uint32_t IDC_VALUE = 1201;
constexpr uint32_t IDC_MODE = 1202;
constexpr uint32_t IDC_TEMPLATES = 1301;
constexpr uint32_t IDC_OPEN = 1302;
constexpr uint32_t IDC_PRESSED = 1303;

// The area above y = 92 has no controls because DemoDlg creates the live panel itself in
// OnInitDialog. The check mark on Logging is only the starting state, which its command toggles;
// Disconnect starts greyed and DemoDlg has no handler for it.
const DialogTemplate& MainTemplate() {
    static const DialogTemplate tmpl{900,
                                     "Orvane",
                                     {0, 0, 427, 185},
                                     WS_POPUP,
                                     {dlg::LText("Answer:", dlg::kStatic, {7, 92, 47, 102}),
                                      dlg::LText("", IDC_ANSWER, {50, 92, 200, 102}),
                                      dlg::PushButton("&Ask", IDC_ASK, {7, 111, 60, 126}),
                                      dlg::PushButton("&Count", IDC_COUNT, {67, 111, 120, 126}),
                                      dlg::LText("0", IDC_COUNTER, {127, 113, 173, 123}),
                                      dlg::Combo(IDC_PORT, {7, 135, 120, 185})},
                                     MenuTemplate{900,
                                                  {{0,
                                                    "&File",
                                                    0,
                                                    {{ID_VALUES, "&Values...", 0, {}},
                                                     {ID_LOGGING, "&Logging", MF_CHECKED, {}},
                                                     {ID_DISCONNECT, "&Disconnect", MF_GRAYED, {}},
                                                     {0, "", MF_SEPARATOR, {}},
                                                     {ID_EXIT, "E&xit", 0, {}}}}}}};
    return tmpl;
}

// The mode box reaches down to y = 74, across the buttons at 52 to 66, because a combo box's
// rectangle in a dialog template includes its dropped-down list.
const DialogTemplate& ValuesTemplate() {
    static const DialogTemplate tmpl{
        901,
        "Control Values",
        {0, 0, 173, 74},
        WS_POPUP,
        {dlg::LText("&CO2 set point:", dlg::kStatic, {7, 8, 73, 18}),
         dlg::EditText(IDC_VALUE, {77, 6, 160, 18}),
         dlg::LText("&Mode:", dlg::kStatic, {7, 28, 73, 38}),
         dlg::Combo(IDC_MODE, {77, 26, 160, 74}), dlg::DefPushButton("OK", IDOK, {40, 52, 93, 66}),
         dlg::PushButton("Cancel", IDCANCEL, {100, 52, 153, 66})},
        std::nullopt};
    return tmpl;
}

// LBS_NOTIFY is what makes a list box report double clicks to its dialog, which GalleryDlg uses to
// open a template. The IDC_PRESSED line is written from outside, by the dialog being shown.
const DialogTemplate& GalleryTemplate() {
    static const DialogTemplate tmpl{
        902,
        "Dialog Gallery",
        {0, 0, 300, 200},
        WS_POPUP,
        {dlg::LText("Every dialog template of the program, each on its own (Escape closes it):",
                    dlg::kStatic, {7, 7, 293, 17}),
         dlg::List(IDC_TEMPLATES, {7, 20, 293, 174}, LBS_NOTIFY | WS_VSCROLL),
         dlg::DefPushButton("&Open", IDC_OPEN, {7, 179, 67, 193}),
         dlg::LText("", IDC_PRESSED, {75, 181, 225, 191}),
         dlg::PushButton("Close", IDCANCEL, {233, 179, 293, 193})},
        std::nullopt};
    return tmpl;
}

// A template of the gallery, shown as a plain dialog that tells which of its
// buttons were pressed (the keys' checks read it): a press is counted and
// named in the gallery's line "pressed N: ID". OK (the button or Enter) is
// only told there; Cancel and Escape close the dialog.
class GalleryShownDlg : public Dialog {
public:
    GalleryShownDlg(const DialogTemplate& tmpl, Dialog& gallery) : Dialog(tmpl, &gallery) {
        // One handler over the whole 16-bit id range serves any template without knowing its
        // buttons. Capturing the gallery by reference works because OpenChosen runs this dialog
        // modally, so the gallery outlives it.
        OnCommandRange(0, 0xFFFF, BN_CLICKED, [this, &gallery](uint32_t id) {
            // The text is set before the dialog may end, so the closing press is also counted and
            // stays readable in the gallery. Pressing OK and then Cancel leaves a line that starts
            // with "pressed 2".
            gallery.SetDlgItemText(IDC_PRESSED, Format("pressed %d: %u", ++presses_, id));
            if (id == static_cast<uint32_t>(IDCANCEL)) {
                EndDialog(IDCANCEL);
            }
        });
    }

private:
    // Starts again at 0 for each template opened, since OpenChosen makes a new dialog each time.
    int presses_ = 0;
};

// The dialog gallery: every template of resources/dialogs (the list that the
// build writes from their headers), opened as a plain dialog, so that each
// can be looked at, and checked in the browser, at its real size.
class GalleryDlg : public Dialog {
public:
    explicit GalleryDlg(Ui& ui) : Dialog(GalleryTemplate(), ui) {
        OnCommand(IDC_OPEN, BN_CLICKED, [this] { OpenChosen(); });
        OnCommand(IDC_TEMPLATES, LBN_DBLCLK, [this] { OpenChosen(); });
    }

protected:
    bool OnInitDialog() override {
        auto* list = GetDlgItemAs<ListBox>(IDC_TEMPLATES);
        // Rows are added in the order of AllDialogTemplates, and OpenChosen uses the row number as
        // an index into that same list. Sorting or filtering the rows here would open the wrong
        // template.
        for (const res::dialogs::ListedTemplate& listed : res::dialogs::AllDialogTemplates()) {
            const DialogTemplate& t = listed.get();
            list->AddString(Format("%u  %s  \"%s\"", t.id, listed.name, t.caption.c_str()));
        }
        // Selecting the first row lets the Open button work before anything has been picked.
        list->SetCurSel(0);
        return Dialog::OnInitDialog();
    }

private:
    void OpenChosen() {
        const int chosen = GetDlgItemAs<ListBox>(IDC_TEMPLATES)->GetCurSel();
        const auto& all = res::dialogs::AllDialogTemplates();
        // With no selection the index is negative, so it is checked before the cast to size_t
        // would turn it into a huge number.
        if (chosen >= 0 && chosen < static_cast<int>(all.size())) {
            // Clears the line left by the template shown before, so that its count is not taken
            // for this one's.
            SetDlgItemText(IDC_PRESSED, "");
            GalleryShownDlg shown(all[static_cast<size_t>(chosen)].get(), *this);
            shown.DoModal();
        }
    }
};

// A live-values panel that paints itself, as the hosted controls do.
class LivePanel : public Window {
public:
    LivePanel() {
        SetKind(ControlKind::Custom);
        On(kPaint, [this](uintptr_t wParam, intptr_t) {
            Paint(*reinterpret_cast<Canvas*>(wParam));
            return intptr_t{0};
        });
    }
    // Written by DemoDlg::OnTimer and read at the next paint; both displayed values come from it.
    double co2 = 400.0;

private:
    void Paint(Canvas& dc) {
        const Rect r = GetClientRect();
        // The fill comes first and wipes the previous numbers; the texts then draw with a
        // transparent background, so the fill shows between the letters.
        dc.FillSolidRect(r, 0x00302010);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(0x0000FF00);
        dc.TextOut(10, 10, Format("CO2 ref %.1f ppm", co2));
        // Derived from the CO2 value just to have a second moving number: 400 gives 10.00 and 420
        // gives 10.50.
        dc.TextOut(10, 30, Format("H2O ref %.2f mbar", co2 / 40.0));
    }
};

class ValuesDlg : public Dialog {
public:
    explicit ValuesDlg(Window* parent) : Dialog(ValuesTemplate(), parent) {}
    // The result for the caller, set only by OnOK; it stays empty when the dialog is cancelled, so
    // it is read only after DoModal returns IDOK.
    std::string value;

protected:
    // Fills in a complete answer, so pressing OK at once yields "400 Reference": index 1 is the
    // second string added.
    bool OnInitDialog() override {
        auto* mode = GetDlgItemAs<ComboBox>(IDC_MODE);
        mode->AddString("Off");
        mode->AddString("Reference");
        mode->AddString("Analysis");
        mode->SetCurSel(1);
        SetDlgItemText(IDC_VALUE, "400");
        return Dialog::OnInitDialog();
    }
    // The controls are read before EndDialog, and the joined text is kept in a member that the
    // caller can still read once the window is gone.
    void OnOK() override {
        value = GetDlgItemText(IDC_VALUE) + " " +
                GetDlgItemAs<ComboBox>(IDC_MODE)->GetLBText(
                    GetDlgItemAs<ComboBox>(IDC_MODE)->GetCurSel());
        EndDialog(IDOK);
    }
};

class DemoDlg : public Dialog {
public:
    explicit DemoDlg(Ui& ui) : Dialog(MainTemplate(), ui) {
        OnCommand(IDC_ASK, BN_CLICKED, [this] {
            const int answer = MessageBox("Start a new session?", "Orvane", MB_YESNO);
            // Any answer other than IDYES is shown as "No".
            SetDlgItemText(IDC_ANSWER, answer == IDYES ? "Yes" : "No");
        });
        OnCommand(IDC_COUNT, BN_CLICKED, [this] { SetDlgItemInt(IDC_COUNTER, ++count_); });
        OnCommand(ID_VALUES, 0, [this] {
            ValuesDlg values(this);
            if (values.DoModal() == IDOK) {
                SetDlgItemText(IDC_ANSWER, values.value);
            }
        });
        OnCommand(ID_LOGGING, 0, [this] {
            Menu* menu = GetMenu();
            // The menu item's check mark is itself the stored state; no separate flag has to be
            // kept in step with it.
            const bool on = (menu->GetMenuState(ID_LOGGING, MF_BYCOMMAND) & MF_CHECKED) != 0;
            menu->CheckMenuItem(ID_LOGGING, on ? MF_UNCHECKED : MF_CHECKED);
        });
        OnCommand(ID_EXIT, 0, [this] { EndDialog(IDOK); });
    }

protected:
    bool OnInitDialog() override {
        // The panel is a child of this dialog, so it is created here, when the dialog's window
        // exists, and not in the constructor.
        panel_.Create(*this, IDC_PANEL, {10, 10, 330, 130});
        auto* port = GetDlgItemAs<ComboBox>(IDC_PORT);
        port->AddString("COM1");
        port->AddString("COM2");
        port->SetCurSel(0);
        SetTimer(1, 500);
        return Dialog::OnInitDialog();
    }
    void OnTimer(uint32_t id) override {
        if (id == 1) {
            // A sawtooth from 400 to 420 in steps of 0.5: 40 ticks reach 420 and the next returns
            // to 400, so at 500 ms a tick one round takes 20.5 s. Steps of 0.5 are exact in a
            // double, so 420 is hit precisely.
            panel_.co2 = panel_.co2 >= 420.0 ? 400.0 : panel_.co2 + 0.5;
        }
    }

private:
    LivePanel panel_;
    int count_ = 0;
};

}  // namespace

// An unknown option, or --port or --home as the last argument without a value, ends in the usage
// text and exit code 2.
int main(int argc, char** argv) {
    WebHostOptions web;
    std::string home = ".";
    bool gallery = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            web.port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--gallery") == 0) {
            gallery = true;
        } else {
            std::cerr << "usage: orvane_web_demo [--port N] [--home DIR] [--gallery]\n";
            return 2;
        }
    }
    SteadyClock clock;
    EventLoop loop(clock);
    // The Ui needs the host, which exists only inside RunWithWebHost, so it and the dialogs are
    // built in this callback and destroyed before it returns.
    const int result = RunWithWebHost(loop, home, web, std::cout, [&](Host& host) {
        Ui ui(loop, host);
        if (gallery) {
            GalleryDlg dlg(ui);
            return dlg.DoModal();
        }
        DemoDlg dlg(ui);
        return dlg.DoModal();
    });
    // Dialog results such as IDOK or IDCANCEL count as success; only a negative result, as when
    // the server cannot start, gives exit code 1.
    return result < 0 ? 1 : 0;
}

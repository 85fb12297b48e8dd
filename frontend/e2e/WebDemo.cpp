// orvane_web_demo: a small window set served by the web host, so that the page
// can be tried in a browser without an analyser or a user folder.
// Options: --port N, --home DIR.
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
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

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

const DialogTemplate& MainTemplate() {
    static const DialogTemplate tmpl{900,
                                     "Orvane",
                                     {0, 0, 640, 300},
                                     WS_POPUP,
                                     {dlg::LText("Answer:", dlg::kStatic, {10, 150, 70, 166}),
                                      dlg::LText("", IDC_ANSWER, {75, 150, 300, 166}),
                                      dlg::PushButton("&Ask", IDC_ASK, {10, 180, 90, 204}),
                                      dlg::PushButton("&Count", IDC_COUNT, {100, 180, 180, 204}),
                                      dlg::LText("0", IDC_COUNTER, {190, 184, 260, 200}),
                                      dlg::Combo(IDC_PORT, {10, 220, 180, 300})},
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

const DialogTemplate& ValuesTemplate() {
    static const DialogTemplate tmpl{
        901,
        "Control Values",
        {0, 0, 260, 120},
        WS_POPUP,
        {dlg::LText("&CO2 set point:", dlg::kStatic, {10, 12, 110, 28}),
         dlg::EditText(IDC_VALUE, {115, 10, 240, 30}),
         dlg::LText("&Mode:", dlg::kStatic, {10, 44, 110, 60}),
         dlg::Combo(IDC_MODE, {115, 40, 240, 120}),
         dlg::DefPushButton("OK", IDOK, {60, 84, 140, 108}),
         dlg::PushButton("Cancel", IDCANCEL, {150, 84, 230, 108})},
        std::nullopt};
    return tmpl;
}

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
    double co2 = 400.0;

private:
    void Paint(Canvas& dc) {
        const Rect r = GetClientRect();
        dc.FillSolidRect(r, 0x00302010);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(0x0000FF00);
        dc.TextOut(10, 10, Format("CO2 ref %.1f ppm", co2));
        dc.TextOut(10, 30, Format("H2O ref %.2f mbar", co2 / 40.0));
    }
};

class ValuesDlg : public Dialog {
public:
    explicit ValuesDlg(Window* parent) : Dialog(ValuesTemplate(), parent) {}
    std::string value;

protected:
    bool OnInitDialog() override {
        auto* mode = GetDlgItemAs<ComboBox>(IDC_MODE);
        mode->AddString("Off");
        mode->AddString("Reference");
        mode->AddString("Analysis");
        mode->SetCurSel(1);
        SetDlgItemText(IDC_VALUE, "400");
        return Dialog::OnInitDialog();
    }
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
            const bool on = (menu->GetMenuState(ID_LOGGING, MF_BYCOMMAND) & MF_CHECKED) != 0;
            menu->CheckMenuItem(ID_LOGGING, on ? MF_UNCHECKED : MF_CHECKED);
        });
        OnCommand(ID_EXIT, 0, [this] { EndDialog(IDOK); });
    }

protected:
    bool OnInitDialog() override {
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
            panel_.co2 = panel_.co2 >= 420.0 ? 400.0 : panel_.co2 + 0.5;
        }
    }

private:
    LivePanel panel_;
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    WebHostOptions web;
    std::string home = ".";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            web.port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else {
            std::cerr << "usage: orvane_web_demo [--port N] [--home DIR]\n";
            return 2;
        }
    }
    SteadyClock clock;
    EventLoop loop(clock);
    const int result = RunWithWebHost(loop, home, web, std::cout, [&](Host& host) {
        Ui ui(loop, host);
        DemoDlg dlg(ui);
        return dlg.DoModal();
    });
    return result < 0 ? 1 : 0;
}

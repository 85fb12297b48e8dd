/*
 * Shows a calibration result beside the stored factors and turns the button pressed into the
 * dialog's end code. The status, set before the dialog runs, steers both halves: initialisation
 * picks the text from it, leaves a single closing button unless it is 1 or 2, and then fills the
 * list. The command handler repeats that same test, so the button that doubles as close cannot
 * report new factors as accepted when none were on offer.
 */
#include "controls/calibration/CalibConfirmDlg.h"

#include "platform/core/Text.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ListView.h"
#include "resources/dialogs/ZerovaDialogs.h"

namespace {

constexpr uint32_t kHelpCO2Calibration = 35110;
constexpr uint32_t kHelpCalibrationType = 35100;

}  // namespace

// Only a reference to the string table is kept, so the table must outlive the dialog.
CalibConfirmDlg::CalibConfirmDlg(platform::Window* parent, const res::StringTable& strings)
    : ButtonsOnlyDlg(res::dialogs::ZerovaCalibConfirm(), parent), m_strings(strings) {}

bool CalibConfirmDlg::OnInitDialog() {
    ButtonsOnlyDlg::OnInitDialog();
    const auto show = [this](uint32_t id, bool visible) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->ShowWindow(visible ? platform::SW_SHOW : platform::SW_HIDE);
        }
    };
    std::string status;
    switch (m_iStatus) {
        case 1:
            status = m_strings.Get(258);
            break;
        case 2:
            status = m_strings.Get(259);
            break;
        case 3:
            status = m_strings.Get(260);
            break;
        case kStatusInformation:
            status = m_strings.Get(263);
            // The information view also takes this text as its window title; the other statuses
            // leave the title alone.
            SetWindowText(status);
            break;
        default:
            status = m_strings.Get(264);
            break;
    }
    if (!OffersChoice()) {
        // A failed, unknown or information view offers only to close.
        SetDlgItemText(kIdUseNew, m_strings.Get(262));
        if (platform::Window* close = GetDlgItem(kIdUseNew)) {
            // This is the one choice button left in this view, so it is enabled explicitly rather
            // than relying on its earlier state.
            close->EnableWindow(true);
        }
        show(kIdUsePrevious, false);
        show(kIdRestoreDefaults, false);
    }
    SetDlgItemText(kIdStatus, status);
    FillList();
    return true;
}

void CalibConfirmDlg::FillList() {
    auto* list = GetDlgItemAs<platform::ListView>(kIdList);
    if (list == nullptr) {
        return;
    }
    // With two or more columns present the layout is kept; otherwise rows and columns are cleared
    // and built anew.
    if (list->GetColumnCount() <= 1) {
        list->DeleteAllItems();
        while (list->GetColumnCount() > 0) {
            list->DeleteColumn(0);
        }
        const platform::Font font = platform::Font::FromPoints("MS Sans Serif", 8);
        const std::string& title = m_strings.Get(265);
        const int first = font.Width(title) + 15;
        list->InsertColumn(0, title, platform::LVCFMT_LEFT, first);
        // The value columns share what the title column leaves: a client width of 400 with a first
        // column of 120 gives 280 / 4 = 70 each. Integer division can leave up to three pixels
        // unused.
        const int quarter = (list->GetClientRect().Width() - first) / 4;
        for (int c = 0; c < 4; ++c) {
            list->InsertColumn(c + 1, m_strings.Get(267 + static_cast<uint32_t>(c)),
                               platform::LVCFMT_LEFT, quarter);
        }
    }
    const std::string& format = m_strings.Get(266);
    // Columns: CO2 ref, CO2 an, H2O ref, H2O an.
    auto row = [&](uint32_t name, float co2Ref, float h2oRef, float co2An, float h2oAn) {
        const int item = list->InsertItem(list->GetItemCount(), m_strings.Get(name));
        // The factors arrive with both references first, but the columns go gas by gas, so the
        // middle two swap: stored factors 0, 1, 2, 3 appear as 0, 2, 1, 3.
        const float values[] = {co2Ref, co2An, h2oRef, h2oAn};
        for (int c = 0; c < 4; ++c) {
            list->SetItemText(item, c + 1,
                              platform::Format(format.c_str(), static_cast<double>(values[c])));
        }
    };
    const auto& f = m_fFactors;
    // A failed result, status 3, still lists its new factors; the information status, 100, has
    // none to show.
    if (m_iStatus < kStatusInformation) {
        const auto& n = m_fNewFactors;
        row(271, n[0], n[1], n[2], n[3]);
    }
    row(272, f[0], f[1], f[2], f[3]);
    // The second half of the array, 4 to 7, holds the factory defaults in the same order as the
    // current factors in 0 to 3.
    row(273, f[4], f[5], f[6], f[7]);
}

bool CalibConfirmDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::BN_CLICKED) {
        switch (id) {
            case kIdUseNew:
                // Only a calibration the analyser reports as done offers its
                // factors; anything else only closes.
                EndDialog(OffersChoice() ? kUseNew : kClose);
                return true;
            case kIdUsePrevious:
                EndDialog(kUsePrevious);
                return true;
            case kIdRestoreDefaults:
                EndDialog(kRestoreDefaults);
                return true;
            case kIdHelp: {
                uint32_t context = kHelpCalibrationType;
                if (OffersChoice()) {
                    context = kHelpCO2Calibration;
                } else if (m_iStatus == kStatusInformation) {
                    // The caller chooses the topic for the information view; failed and unknown
                    // results keep the general one set above.
                    context = m_iHelpContext;
                }
                WinHelp(m_szHelpFile, context);
                return true;
            }
            default:
                break;
        }
    }
    return ButtonsOnlyDlg::OnCommandMessage(wParam, lParam);
}

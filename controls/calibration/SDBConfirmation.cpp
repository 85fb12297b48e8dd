/*
 * Fills one list dialog in either of two ways, chosen by m_iMode while the dialog initialises: the
 * finished points with their calculated offsets, or the set points with the references taken so
 * far. The caller sets the public members beforehand, because they are read once in OnInitDialog
 * and the list is not refreshed later. Both fill methods look the list up by id, make its columns
 * if needed and write one row per point, with titles and number formats from the string table. An
 * unknown mode fills nothing.
 */
#include "controls/calibration/SDBConfirmation.h"

#include "platform/core/Text.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ListView.h"
#include "resources/dialogs/ZerovaDialogs.h"

namespace {

// The extra 15 keeps a column wider than its heading text.
int TitleWidth(const std::string& title) {
    return platform::Font::FromPoints("MS Sans Serif", 8).Width(title) + 15;
}

// Columns are made once: a list that already has them keeps them.
bool NeedsColumns(platform::ListView& list) {
    // A single column counts as not set up: it is removed, so the caller's inserts start again at
    // index 0.
    if (list.GetColumnCount() > 1) {
        return false;
    }
    while (list.GetColumnCount() > 0) {
        list.DeleteColumn(0);
    }
    return true;
}

// The format must hold one floating-point conversion: whole numbers such as the CO2 set points
// arrive here as double too.
std::string Fmt(const std::string& format, double value) {
    return platform::Format(format.c_str(), value);
}

}  // namespace

// Only a reference to the string table is kept, so the table must outlive the dialog.
SDBConfirmation::SDBConfirmation(platform::Window* parent, const res::StringTable& strings)
    : platform::Dialog(res::dialogs::ZerovaSDBConfirmation(), parent), m_strings(strings) {}

float SDBConfirmation::CO2Offset(const std::array<float, 6>& c, float co2Ref) {
    // The coefficients apply to thousands of ppm: c = {1, 2, 3} at 2000 ppm gives x = 2 and 1 + 4
    // + 12 = 17.
    const float x = co2Ref * 0.001f;
    return c[0] + c[1] * x + c[2] * x * x;
}

float SDBConfirmation::H2OOffset(const std::array<float, 6>& c, float h2oRef) {
    // Here the unit is ten mb, so 20 mb gives y = 2.
    const float y = h2oRef * 0.1f;
    return c[3] + c[4] * y + c[5] * y * y;
}

bool SDBConfirmation::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    switch (m_iMode) {
        case kConfirmation:
            FillConfirmation();
            break;
        case kInformation:
            FillInformation();
            break;
        default:
            break;
    }
    return true;
}

void SDBConfirmation::FillConfirmation() {
    auto* list = GetDlgItemAs<platform::ListView>(kIdList);
    if (list == nullptr) {
        return;
    }
    if (NeedsColumns(*list)) {
        int column = 0;
        // The ids follow the cells written below (reference, difference, offset, for CO2 and then
        // H2O), hence their uneven order.
        for (uint32_t title : {267u, 275u, 277u, 269u, 276u, 278u}) {
            const std::string& text = m_strings.Get(title);
            list->InsertColumn(column++, text, platform::LVCFMT_LEFT, TitleWidth(text));
        }
    }
    list->DeleteAllItems();
    const std::string& whole = m_strings.Get(19003);
    const std::string& two = m_strings.Get(19002);
    for (int i = 0; i < SdbRanges::kPoints; ++i) {
        const Point& p = m_Points[static_cast<size_t>(i)];
        const int item = list->InsertItem(i, Fmt(whole, p[0]));
        list->SetItemText(item, 1, Fmt(whole, p[1]));
        list->SetItemText(item, 2, Fmt(two, CO2Offset(m_fCoefficients, p[0])));
        list->SetItemText(item, 3, Fmt(two, p[2]));
        list->SetItemText(item, 4, Fmt(two, p[3]));
        list->SetItemText(item, 5, Fmt(two, H2OOffset(m_fCoefficients, p[2])));
    }
    if (platform::Window* text = GetDlgItem(kIdText)) {
        text->ShowWindow(platform::SW_HIDE);
    }
    SetWindowText(m_strings.Get(295));
}

void SDBConfirmation::FillInformation() {
    auto* list = GetDlgItemAs<platform::ListView>(kIdList);
    if (list == nullptr) {
        return;
    }
    list->DeleteAllItems();
    if (NeedsColumns(*list)) {
        const std::string& first = m_strings.Get(290);
        const int firstWidth = TitleWidth(first);
        list->InsertColumn(0, first, platform::LVCFMT_LEFT, firstWidth);
        // With a client width of 400 and a first column of 60, each gets 340 / 4 - 4 = 81, which
        // leaves 16 spare.
        const int quarter = (list->GetClientRect().Width() - firstWidth) / 4 - 4;
        int column = 1;
        for (uint32_t title : {291u, 292u, 293u, 294u}) {
            list->InsertColumn(column++, m_strings.Get(title), platform::LVCFMT_LEFT, quarter);
        }
    }
    const std::string& whole = m_strings.Get(19003);
    const std::string& two = m_strings.Get(19002);
    // With two points requested, current is 1: row 0 shows its references, row 1 shows them only
    // once steady was sent and string 299 until then, and later rows stay blank. A count of 0
    // gives -1, which matches no row.
    const int current = m_iPointCount - 1;
    for (int i = 0; i < SdbRanges::kPoints; ++i) {
        const int item = list->InsertItem(i, platform::Format("%d", i + 1));
        list->SetItemText(item, 1, Fmt(whole, m_Ranges.CO2SetPoint(i)));
        list->SetItemText(item, 3, Fmt(whole, m_Ranges.H2OSetPoint(i)));
        const Point& p = m_Points[static_cast<size_t>(i)];
        if (i < current || (i == current && m_bSteadySent)) {
            list->SetItemText(item, 2, Fmt(two, p[0]));
            list->SetItemText(item, 4, Fmt(two, p[2]));
        } else if (i == current) {
            list->SetItemText(item, 2, m_strings.Get(299));
            list->SetItemText(item, 4, m_strings.Get(299));
        }
    }
    SetDlgItemText(kIdText, platform::Format(m_strings.Get(289).c_str(), m_iPointCount));
    SetWindowText(m_strings.Get(296));
}

bool SDBConfirmation::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    if (platform::HiWord(wParam) == platform::BN_CLICKED && platform::LoWord(wParam) == kIdHelp) {
        WinHelp(m_szHelpFile, kHelpContext);
        return true;
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}

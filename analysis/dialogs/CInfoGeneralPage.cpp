/*
 * Shows the general facts of a session as plain texts. The three Show methods each set the strings
 * of their own part and then call UpdateData(false), which runs DoDataExchange and writes the
 * whole set of strings to the controls, so they may be called in any order. Resizing changes
 * widths alone. LeastHeight works from the dialog template and needs no window.
 */
#include "analysis/dialogs/CInfoGeneralPage.h"

#include <algorithm>

#include "lib/records/CInstrumentTypeTexts.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogUnits.h"
#include "resources/dialogs/TabrixDialogs.h"

CInfoGeneralPage::CInfoGeneralPage(platform::Window* parent)
    : platform::Dialog(res::dialogs::InfoGeneral(), parent) {
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t lParam) {
        OnSize(static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam))));
        return intptr_t{0};
    });
}

void CInfoGeneralPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, kIdInstrument, m_instrument);
    platform::DDX_Text(dx, kIdEmail, m_email);
    platform::DDX_Text(dx, kIdUserName, m_userName);
    platform::DDX_Text(dx, kIdSession, m_session);
    platform::DDX_Text(dx, kIdDataItems, m_dataItems);
    platform::DDX_Text(dx, kIdComment, m_comment);
    platform::DDX_Text(dx, kIdFileName, m_fileName);
}

void CInfoGeneralPage::ShowGeneral(const CGeneralItem& general, const std::string& fileName) {
    if (general.IsPresent() != 0) {
        const CInstrumentTypeTexts types;
        // Serial number 7 and firmware version 1.5 come out as the type name followed by "SN 007
        // V1.50".
        m_instrument = platform::Format(
            "%s SN %03d V%.2f", types.GetTypeName(general.GetInstrumentType()).c_str(),
            general.GetSerialNumber(), static_cast<double>(general.GetFirmwareVersion()));
        m_userName = general.GetUserName();
        m_email = general.GetUserEmail();
        m_fileName = fileName;
    } else {
        // Without the item the file name is blanked too, although the caller passed one.
        m_instrument.clear();
        m_userName.clear();
        m_email.clear();
        m_fileName.clear();
    }
    UpdateData(false);
}

void CInfoGeneralPage::ShowSessionTime(const CSessionTimeItem& time) {
    m_session = time.IsPresent() != 0 ? time.FormatTime(0, 1) : std::string();
    UpdateData(false);
}

void CInfoGeneralPage::ShowCountAndComment(int recordCount, const CCommentItem& comment) {
    // A count of zero or less reads "None".
    m_dataItems = recordCount > 0 ? platform::Format("%d", recordCount) : "None";
    m_comment = comment.IsPresent() != 0 ? comment.GetText(1) : std::string();
    UpdateData(false);
}

void CInfoGeneralPage::OnSize(int cx) {
    const platform::Window* label = GetDlgItem(kIdSessionLabel);
    if (!label) {
        return;
    }
    // The label's left edge is the margin kept on the right as well: with a margin of 10 and cx
    // 300, a text at 80 becomes 210 wide and ends at 290.
    const int m = label->GetWindowRect().left;
    for (uint32_t id : {kIdInstrument, kIdSession, kIdDataItems, kIdComment, kIdFileName}) {
        if (platform::Window* text = GetDlgItem(id)) {
            const platform::Rect r = text->GetWindowRect();
            text->MoveWindow(r.left, r.top, cx - r.left - m, r.Height());
        }
    }
    // The user's name and e-mail widen with their group, inside it by a
    // margin, so that neither reaches past its frame.
    for (platform::Window* child : Children()) {
        const auto* box = dynamic_cast<const platform::Button*>(child);
        if (box && box->IsGroupBox()) {
            const platform::Rect r = child->GetWindowRect();
            child->MoveWindow(r.left, r.top, cx - r.left - m, r.Height());
        }
    }
    for (uint32_t id : {kIdUserName, kIdEmail}) {
        if (platform::Window* text = GetDlgItem(id)) {
            const platform::Rect r = text->GetWindowRect();
            // Two margins are left on the right, one outside the group's frame and one inside it.
            // The lower bound of 0 keeps a narrow page from giving a negative width.
            text->MoveWindow(r.left, r.top, std::max(0, cx - r.left - 2 * m), r.Height());
        }
    }
}

int CInfoGeneralPage::LeastHeight() {
    // Nothing here grows downwards: the page holds its lowest control and a
    // margin under it.
    const platform::DialogTemplate& t = res::dialogs::InfoGeneral();
    int bottom = 0;
    for (const platform::ControlTemplate& c : t.controls) {
        // Template rectangles are in dialog units, which depend on the font, so each is mapped to
        // pixels before the comparison.
        bottom = std::max(bottom, platform::MapDialogRect(c.rect, t.font).bottom);
    }
    const platform::ControlTemplate* label = t.Find(kIdSessionLabel);
    return bottom + (label ? platform::MapDialogRect(label->rect, t.font).left : 0);
}

/*
 * Shows a session's probe or, on the second tab, its add-on module, in one text and two lists that
 * both tabs share. Fill rebuilds the tabs and then the text and lists for the selected one; for
 * the probe it leaves the lists to FillSetup and FillEnvironment. Picking another tab changes no
 * contents by itself: OnTabChanged stores the choice in m_selectedTab and posts a message to the
 * parent, and the next Fill goes by the stored choice. m_selectedTab therefore outlives a single
 * session and is checked against each new one.
 */
#include "analysis/dialogs/CInfoProbePage.h"

#include <array>

#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/model/KflListColumns.h"
#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogUnits.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

// Fits a column to its item texts. The header variant below is used where a probe list has no rows
// and after a resize.
constexpr int kAutoSize = -1;
constexpr int kAutoSizeUseHeader = kfllist::kAutoSizeUseHeader;
// The light source of the transmission and PAR rows, in the light type's
// numbering: 0 ambient, 1 LED, 2 tungsten halogen.
constexpr std::array<const char*, 3> kLightSources = {"Amb.", "LED.", "TH"};

// The new row goes to the end, and the index InsertItem returns is the one that takes the value in
// column 1.
void AddRow(platform::ListView& list, const std::string& label, const std::string& value) {
    const int row = list.InsertItem(list.GetItemCount(), label);
    list.SetItemText(row, 1, value);
}

void SizeColumns(platform::ListView& list, int width) {
    list.SetColumnWidth(0, width);
    list.SetColumnWidth(1, width);
}

}  // namespace

CInfoProbePage::CInfoProbePage(platform::Window* parent)
    : platform::Dialog(res::dialogs::InfoProbe(), parent) {
    OnNotify(kIdTabs, platform::TCN_SELCHANGE, [this](platform::NMHDR&) {
        OnTabChanged();
        return intptr_t{0};
    });
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t lParam) {
        OnSize(static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam))),
               static_cast<int>(platform::HiWord(static_cast<uintptr_t>(lParam))));
        return intptr_t{0};
    });
}

void CInfoProbePage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdTabs, m_tabs);
    platform::DDX_Control(dx, kIdSetup, m_setup);
    platform::DDX_Control(dx, kIdEnvironment, m_environment);
    platform::DDX_Text(dx, kIdText, m_text);
}

// Removes the columns as well, because both tabs use the same lists and the probe tab inserts its
// own columns on each fill. Column 0 is deleted repeatedly since the remaining ones move down.
void CInfoProbePage::Clear(platform::ListView& list) {
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0) {
        list.DeleteColumn(0);
    }
}

void CInfoProbePage::Fill(const CDataSession& session) {
    const CSessionHeader& header = session.Header();
    const CControlB2Item b2 = header.GetControlB2();
    // Without the item the light type counts as 0, the ambient source.
    const int lightType = b2.IsPresent() != 0 ? b2.GetLightType() : 0;
    const CAddOnItem addOn = header.GetAddOn();
    const int addOnType = addOn.IsPresent() != 0 ? addOn.GetAddOnType() : 0;
    if (addOn.IsPresent() == 0) {
        m_selectedTab = kTabProbe;
    }
    m_tabs.DeleteAllItems();
    m_tabs.InsertItem(0, "Probe");
    // The second tab exists only for a nonzero add-on type. Otherwise the choice falls back to the
    // probe before SetCurSel, so a tab remembered from an earlier session is not selected when it
    // is missing.
    if (addOnType != 0) {
        m_tabs.InsertItem(1, "Add-On");
    } else {
        m_selectedTab = kTabProbe;
    }
    m_tabs.SetCurSel(m_selectedTab);

    if (m_selectedTab == kTabAddOn) {
        m_text = platform::Format("%s\r\n%s", addOn.GetText1().c_str(), addOn.GetText2().c_str());
        Clear(m_setup);
        Clear(m_environment);
        // A probe shown earlier may have left either list disabled for want of data, so both are
        // enabled before the add-on item gets them.
        m_setup.EnableWindow(true);
        m_environment.EnableWindow(true);
        addOn.ShowKflInfo(&m_setup, &m_environment);
    } else {
        const CProbeInfoGeneralItem probe = header.GetProbeInfoGeneral();
        m_text = probe.IsPresent() != 0 ? platform::Format("%s\r\n%s", probe.GetProbeName().c_str(),
                                                           probe.GetProbeDescription().c_str())
                                        : std::string();
        FillSetup(header, lightType);
        FillEnvironment(header);
    }
    // Carries m_text to its control; the lists have been written directly.
    UpdateData(false);
}

void CInfoProbePage::FillSetup(const CSessionHeader& header, int lightType) {
    Clear(m_setup);
    m_setup.InsertColumn(0, "", platform::LVCFMT_LEFT, 35);
    m_setup.InsertColumn(1, "Probe Setup  ", platform::LVCFMT_LEFT, 35);
    const CProbeInfoVarsItem vars = header.GetProbeInfoVars();
    if (vars.IsPresent() == 0) {
        // Without setup values the list stays as a disabled frame with its headers, sized by them
        // because there are no rows to measure.
        m_setup.EnableWindow(false);
        SizeColumns(m_setup, kAutoSizeUseHeader);
        return;
    }
    m_setup.EnableWindow(true);
    struct Row {
        const char* label;
        int source;  // light source of the row, -1 none
        int value;   // value of the line, from 1
    };
    // The value numbers do not follow the order of the rows. For light type 1 the marked rows are
    // "TransX [LED.]" with value 12 and "ParX   [LED.]" with value 11; a value of 0.85 then reads
    // "0.85 [Current]".
    static constexpr std::array<Row, 6> kLightRows = {{{"TransX [%s]", 0, 8},
                                                       {"TransX [%s]", 1, 12},
                                                       {"TransX [%s]", 2, 10},
                                                       {"ParX   [%s]", 0, 7},
                                                       {"ParX   [%s]", 1, 11},
                                                       {"ParX   [%s]", 2, 9}}};
    for (const Row& r : kLightRows) {
        std::string value = platform::Format("%.2f", static_cast<double>(vars.GetValue(r.value)));
        // A light type outside 0 to 2 matches no row, so none is marked.
        if (r.source == lightType) {
            value += " [Current]";
        }
        // The source is used as an index into kLightSources here, so each row of the table needs
        // one from 0 to 2.
        AddRow(m_setup, platform::Format(r.label, kLightSources[static_cast<size_t>(r.source)]),
               value);
    }
    // The trailing blanks belong to the text, so they widen the column when it is sized to its
    // contents.
    AddRow(m_setup, "Max Q",
           platform::Format("%.2f                  ", static_cast<double>(vars.GetValue(5))));
    static constexpr std::array<std::pair<const char*, int>, 5> kOtherRows = {
        {{"RadX", 6}, {"FlowX", 2}, {"FlowZero", 1}, {"Delta Cool", 4}, {"Max Cool", 3}}};
    for (const auto& [label, value] : kOtherRows) {
        AddRow(m_setup, label, platform::Format("%.2f", static_cast<double>(vars.GetValue(value))));
    }
    SizeColumns(m_setup, kAutoSize);
}

void CInfoProbePage::FillEnvironment(const CSessionHeader& header) {
    m_environment.EnableWindow(true);
    Clear(m_environment);
    m_environment.InsertColumn(0, " ", platform::LVCFMT_LEFT, 45);
    m_environment.InsertColumn(1, "Probe Environment", platform::LVCFMT_LEFT, 45);
    m_environment.EnableWindow(false);
    // Becomes true as soon as one of the two control items is present. If both are missing, the
    // list ends up disabled with nothing but its headers.
    bool enabled = false;
    // Fills the value cell of the heading rows, which gives the second column a least width when
    // it is sized to its contents.
    const std::string blanks(22, ' ');
    const CControlB4Item b4 = header.GetControlB4();
    if (b4.IsPresent() != 0) {
        const CBLine4Texts texts;
        AddRow(m_environment, "Control Settings", blanks);
        AddRow(m_environment, "CO2", platform::Format("%d", b4.GetValue(1)));
        AddRow(m_environment, "H2O", platform::Format("%d", b4.GetValue(2)));
        AddRow(m_environment, "PAR", platform::Format("%d", b4.GetValue(4)));
        AddRow(m_environment, "Temp.",
               texts.GetTempControlText(static_cast<float>(b4.GetValue(3))));
        AddRow(m_environment, "CType", texts.GetCO2ControlText(b4.GetValue(5), 1));
        AddRow(m_environment, "HType", texts.GetH2OControlText(b4.GetValue(6), 1));
        AddRow(m_environment, "   ", "");
        enabled = true;
    }
    const CControlB2Item b2 = header.GetControlB2();
    if (b2.IsPresent() != 0) {
        const CBLine2Texts texts;
        // Serves only to turn the probe type into its class text, which SetProbeClassText leaves
        // in m_ProbeClassText.
        CHqvFile probes{std::string()};
        probes.SetProbeClassText(b2.GetProbeType());
        AddRow(m_environment, "Settings", blanks);
        AddRow(m_environment, "RB", platform::Format("%.02f", static_cast<double>(b2.GetRb())));
        AddRow(m_environment, "RSFract",
               platform::Format("%.02f", static_cast<double>(b2.GetRsFract())));
        AddRow(m_environment, "Trans",
               platform::Format("%.02f", static_cast<double>(b2.GetTrans())));
        AddRow(m_environment, "Pelno Probe",
               platform::Format("%s [%d]", probes.m_ProbeClassText.c_str(), b2.GetProbeType()));
        AddRow(m_environment, "Light Type", texts.GetLightTypeText(b2.GetLightType(), 0));
        AddRow(m_environment, "L.T. Cal", texts.GetLeafTempMethodText(b2.GetLeafTempMethod()));
        AddRow(m_environment, "PAR Type", texts.GetLightControlText(b2.GetParType()));
        // Exactly 1 counts as connected; other values read "No".
        AddRow(m_environment, "Probe Present", b2.GetProbeConnected() == 1 ? "Yes" : "No");
        enabled = true;
    }
    m_environment.EnableWindow(enabled);
    SizeColumns(m_environment, enabled ? kAutoSize : kAutoSizeUseHeader);
}

void CInfoProbePage::OnTabChanged() {
    const int selected = m_tabs.GetCurSel();
    // Selecting the tab already shown posts nothing.
    if (selected != m_selectedTab) {
        m_selectedTab = selected;
        if (platform::Window* dlg = GetParent()) {
            // Posted rather than sent, so the tab control's notification has returned before the
            // dialog acts on the message.
            dlg->PostMessage(CInformationDlg::UM_SHOW_SESSION_VIEW, CInformationDlg::kViewProbeTab,
                             0);
        }
    }
}

int CInfoProbePage::LeastHeight() {
    // The lists under the text shrink with the page, from their own top.
    const platform::DialogTemplate& t = res::dialogs::InfoProbe();
    // The template must contain both the tabs and the text, as their entries are used without a
    // check.
    const int m = platform::MapDialogRect(t.Find(kIdTabs)->rect, t.font).left;
    const int textBottom = platform::MapDialogRect(t.Find(kIdText)->rect, t.font).bottom;
    const int list =
        platform::MapDialogRect({0, 0, 0, CInformationDlg::kLeastListHeight}, t.font).Height();
    // The lists are the page's height less (text bottom + 2m) high.
    return textBottom + 2 * m + list;
}

void CInfoProbePage::OnSize(int cx, int cy) {
    // A size message can arrive before DoDataExchange has attached the controls; it is then
    // ignored.
    if (!m_tabs.IsWindow() || !m_setup.IsWindow() || !m_environment.IsWindow()) {
        return;
    }
    // The tab control's left edge serves as the margin m throughout.
    const int m = m_tabs.GetWindowRect().left;
    int textBottom = 0;
    if (platform::Window* text = GetDlgItem(kIdText)) {
        const platform::Rect r = text->GetWindowRect();
        text->MoveWindow(r.left, r.top, cx - r.left - m, r.Height());
        textBottom = r.bottom;
    }
    // Three margins are taken off, left, between and right: with cx 330 and m 10 each list is 150
    // wide, from 10 to 160 and from 170 to 320.
    const int w = (cx - 3 * m) / 2;
    // This is the reverse of LeastHeight: with the text's bottom at 80, m 10 and a least list
    // height of 60 it returns 160, and here 160 gives 60 again.
    const int h = cy - textBottom - 2 * m;
    m_setup.MoveWindow(m, m_setup.GetWindowRect().top, w, h);
    m_environment.MoveWindow(2 * m + w, m_environment.GetWindowRect().top, w, h);
    SizeColumns(m_setup, kAutoSizeUseHeader);
    SizeColumns(m_environment, kAutoSizeUseHeader);
}

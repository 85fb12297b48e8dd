/*
 * Runs a modal, resizable dialog that shows one data session on tab pages and offers a box for
 * changing to another session. SetSession stores a copy of the session and Run opens the dialog on
 * it; a SetSession while the dialog is open refreshes the page on screen. ShowPage is the way to a
 * page: it creates the page when first needed, hides the old one, then places and fills the new
 * one. Requests from pages and the session box go to the owner as UM_SHOW_SESSION_VIEW. Graph
 * settings are gathered in m_graphRecord before the graph page is left.
 */
#include "analysis/dialogs/CInformationDlg.h"

#include <algorithm>

#include "analysis/dialogs/CInfoGeneralPage.h"
#include "analysis/dialogs/CInfoGraphsPage.h"
#include "analysis/dialogs/CInfoProbePage.h"
#include "analysis/dialogs/CInfoRecordingPage.h"
#include "analysis/dialogs/CInfoTreatmentsPage.h"
#include "analysis/dialogs/CRecordingInfo.h"
#include "platform/ui/DataExchange.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

// The order has to match the page numbers, because OnTabChanged passes the index of the selected
// tab to ShowPage as the page.
constexpr const char* kTabTexts[CInformationDlg::kPageCount] = {"General", "Probe", "Recording",
                                                                "Treatments", "Graphs"};

bool IsPage(int page) {
    return page >= 0 && page < CInformationDlg::kPageCount;
}

}  // namespace

CInformationDlg::CInformationDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::Information(), parent) {
    Bind();
}

// Does nothing more if WM_DESTROY has already removed the pages, since their pointers are null by
// then.
CInformationDlg::~CInformationDlg() {
    DestroyPages();
}

void CInformationDlg::Bind() {
    OnCommand(kIdOk, platform::BN_CLICKED, [this] { OnOK(); });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] { WinHelp(m_helpFile, kHelpContext); });
    OnCommand(kIdSessions, platform::CBN_SELCHANGE, [this] { OnSessionChanged(); });
    OnNotify(kIdTabs, platform::TCN_SELCHANGE, [this](platform::NMHDR&) {
        OnTabChanged();
        return intptr_t{0};
    });
    // A page's request goes on to the owner at once; the owner refreshes this
    // dialog before the send returns.
    On(UM_SHOW_SESSION_VIEW, [this](uintptr_t wParam, intptr_t lParam) {
        // The parent is asked first and the owner window only if there is no parent; with neither,
        // the request is dropped and still answered with 1.
        if (platform::Window* owner = GetParent() ? GetParent() : GetOwner()) {
            owner->SendMessage(UM_SHOW_SESSION_VIEW, wParam, lParam);
        }
        return intptr_t{1};
    });
    On(platform::WM_SIZE, [this](uintptr_t, intptr_t lParam) {
        OnSize(static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam))),
               static_cast<int>(platform::HiWord(static_cast<uintptr_t>(lParam))));
        return intptr_t{0};
    });
    On(platform::WM_GETMINMAXINFO, [this](uintptr_t, intptr_t lParam) {
        OnGetMinMaxInfo(*reinterpret_cast<platform::MINMAXINFO*>(lParam));
        return intptr_t{0};
    });
    // The pages go together with the dialog's window, so a later Run creates them anew instead of
    // meeting pages whose windows are gone.
    On(platform::WM_DESTROY, [this](uintptr_t, intptr_t) {
        DestroyPages();
        return intptr_t{0};
    });
}

void CInformationDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdSessions, m_sessions);
    platform::DDX_Control(dx, kIdTabs, m_tabs);
}

// Tells which page a view request belongs to, or -1 if the code is unknown or the item is out of
// range. The item is an index from zero: a level may be 0 to 29, a block, batch level or repeat 0
// to 9. With a session count of 0 the last index is -1, so no session request passes. The probe
// request ignores its item.
int CInformationDlg::GetViewPage(int code, int item, int sessionCount) {
    auto within = [item](int last) { return item >= 0 && item <= last; };
    switch (code) {
        case kViewOpenPage:
            return within(kPageCount - 1) ? item : -1;
        case kViewSession:
            return within(sessionCount - 1) ? kPageGeneral : -1;
        case kViewTreatmentBlock:
            return within(9) ? kPageTreatments : -1;
        case kViewLevel:
            return within(29) ? kPageRecording : -1;
        case kViewResponseBlock:
        case kViewBatchLevel:
        case kViewLevelRepeat:
            return within(9) ? kPageRecording : -1;
        case kViewProbeTab:
            return kPageProbe;
        default:
            return -1;
    }
}

// Returns null for a page that has not been created yet as well as for a number that is no page,
// so callers test the result. The dialog keeps ownership.
platform::Dialog* CInformationDlg::GetPage(int page) const {
    switch (page) {
        case kPageGeneral:
            return m_general.get();
        case kPageProbe:
            return m_probe.get();
        case kPageRecording:
            return m_recording.get();
        case kPageTreatments:
            return m_treatments.get();
        case kPageGraphs:
            return m_graphs.get();
        default:
            return nullptr;
    }
}

void CInformationDlg::SetSession(int fileType, const CDataSession& session,
                                 const ViewLimitRecord& limits) {
    // The old copy goes with its point lists; the graph window keeps its own
    // share of them until it is handed the new ones below.
    m_session.Assign(session);
    m_fileType = fileType;
    m_graphRecord = limits;
    // Before Run there is no window to refresh; the stored values wait for OnInitDialog, which
    // shows them.
    if (!IsWindow()) {
        return;
    }
    if (m_graphs && m_currentPage != kPageGraphs) {
        // A page that is not on screen keeps what it showed, but the graph
        // always draws the shown session's points.
        m_graphs->HandOverPoints(m_fileType, m_session);
    }
    ShowPage(m_fileType, m_currentPage);
}

// Call SetSession first, as the dialog opens on the session stored there. A page number out of
// range opens the General page.
int CInformationDlg::Run(int page, int sessionCount, const std::string& fileName,
                         const std::string& helpFile) {
    m_helpFile = helpFile;
    m_fileName = fileName;
    m_currentPage = IsPage(page) ? page : kPageGeneral;
    m_sessionCount = sessionCount;
    return DoModal();
}

bool CInformationDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // The thick frame makes the dialog resizable, which is what OnSize and OnGetMinMaxInfo serve.
    ModifyStyle(0, platform::WS_THICKFRAME | platform::WS_SYSMENU | platform::WS_MAXIMIZEBOX);
    DrawMenuBar();
    for (int i = 0; i < kPageCount; ++i) {
        m_tabs.InsertItem(i, kTabTexts[i]);
    }
    m_sessions.ResetContent();
    if (m_sessionCount >= 1) {
        // The count and the texts are set separately, so the smaller of the two bounds the loop: 5
        // sessions with 3 texts add 3 entries.
        const int count = std::min(m_sessionCount, static_cast<int>(m_sessionTexts.size()));
        for (int i = 0; i < count; ++i) {
            m_sessions.AddString(m_sessionTexts[static_cast<size_t>(i)]);
        }
        m_sessions.SetCurSel(m_session.GetIndex());
    }
    m_sessions.EnableWindow(m_sessionCount >= 2);
    // Selecting the tab does not bring up its page, as OnTabChanged ignores the page that is
    // already current; the ShowPage call below does.
    m_tabs.SetCurSel(m_currentPage);
    // The window manager (the host) centres it over its owner.
    ShowPage(m_fileType, m_currentPage);
    return true;
}

// Reads the settings back only while the graph page is the current one, so it has to run before
// m_currentPage changes.
void CInformationDlg::SaveGraphSettings() {
    if (m_currentPage == kPageGraphs && m_graphs) {
        m_graphs->SaveGraphSettings(m_graphRecord);
    }
}

// Also serves to refresh the current page: with the same number the page is hidden, placed, shown
// and filled again. The order matters, since saving and hiding need m_currentPage to name the old
// page still, and FillPage needs the new page to exist.
void CInformationDlg::ShowPage(int fileType, int page) {
    if (!IsPage(page) || !IsPage(m_currentPage)) {
        return;
    }
    SaveGraphSettings();
    if (!GetPage(page)) {
        CreatePage(page);
    }
    if (platform::Dialog* current = GetPage(m_currentPage); current && current->IsWindow()) {
        current->ShowWindow(platform::SW_HIDE);
    }
    m_currentPage = page;
    m_fileType = fileType;
    if (platform::Dialog* shown = GetPage(page); shown && shown->IsWindow()) {
        PlacePage(*shown);
    }
    FillPage(page);
}

// Each page gets this dialog as its parent, which is how a page's GetParent finds the receiver of
// its requests.
void CInformationDlg::CreatePage(int page) {
    switch (page) {
        case kPageGeneral:
            m_general = std::make_unique<CInfoGeneralPage>(this);
            m_general->Create();
            break;
        case kPageProbe:
            m_probe = std::make_unique<CInfoProbePage>(this);
            m_probe->Create();
            break;
        case kPageRecording:
            m_recording = std::make_unique<CInfoRecordingPage>(this);
            m_recording->Create();
            break;
        case kPageTreatments:
            m_treatments = std::make_unique<CInfoTreatmentsPage>(this);
            m_treatments->Create();
            break;
        case kPageGraphs:
            m_graphs = std::make_unique<CInfoGraphsPage>(this);
            m_graphs->Create();
            break;
        default:
            break;
    }
}

// The page must have been created, as its pointer is used without a test; ShowPage sees to that.
void CInformationDlg::FillPage(int page) {
    const CSessionHeader& header = m_session.Header();
    switch (page) {
        case kPageGeneral:
            m_general->ShowGeneral(header.GetGeneral(), m_fileName);
            m_general->ShowSessionTime(header.GetSessionTime());
            m_general->ShowCountAndComment(m_session.GetRecordCount(), header.GetComment());
            break;
        case kPageProbe:
            m_probe->Fill(m_session);
            break;
        case kPageRecording:
            m_recording->Fill(m_session);
            break;
        case kPageTreatments: {
            int level = 0;
            int repeat = 0;
            // The treatments of a batch-response session depend on the batch level and repeat
            // chosen on the Recording page. Until that page has been created, the first of each is
            // taken.
            if (header.GetRecording().GetRecordingType() == CRecordingInfo::kBatchResponse &&
                m_recording) {
                level = m_recording->GetBatchLevel();
                repeat = m_recording->GetLevelRepeat();
            }
            m_treatments->Fill(m_session, level, repeat);
            break;
        }
        case kPageGraphs:
            m_graphs->Fill(m_fileType, m_session, m_graphRecord);
            break;
        default:
            break;
    }
}

// Fits a page into the tab control below its tabs. With a control from 10 to 310, a frame height
// of 3 and tabs from 2 to 22, the page starts at 10 + 6 + 20 = 36 and is 291 - 22 = 269 high.
// OnGetMinMaxInfo counts the same loss, three frame heights plus header.bottom, so change both
// together.
void CInformationDlg::PlacePage(platform::Window& page) {
    platform::Rect header;
    if (!m_tabs.IsWindow() || !m_tabs.GetItemRect(0, header)) {
        header = {};
    }
    platform::Rect r = m_tabs.GetWindowRect();
    const int fx = platform::GetSystemMetrics(platform::SM_CXDLGFRAME);
    const int fy = platform::GetSystemMetrics(platform::SM_CYDLGFRAME);
    r.left += fx;
    r.right -= fx;
    r.top += 2 * fy;
    r.bottom -= fy;
    page.BringWindowToTop();
    page.MoveWindow(r.left, r.top + header.Height(), r.Width(), r.Height() - header.bottom);
    page.ShowWindow(platform::SW_SHOW);
}

void CInformationDlg::OnTabChanged() {
    const int selected = m_tabs.GetCurSel();
    if (selected != m_currentPage) {
        ShowPage(m_fileType, selected);
    }
}

void CInformationDlg::OnSessionChanged() {
    // Saved first, because the owner's answer to the request below may replace the session and
    // with it what the graph page shows.
    SaveGraphSettings();
    const int selected = m_sessions.GetCurSel();
    if (platform::Window* owner = GetParent() ? GetParent() : GetOwner()) {
        owner->PostMessage(UM_SHOW_SESSION_VIEW, kViewSession, selected);
    }
}

// The left edge of the tab control serves as the margin all round. OnSize leaves that edge where
// it is, so the margin stays the same through any number of resizes.
int CInformationDlg::Margin() const {
    return m_tabs.IsWindow() ? m_tabs.GetWindowRect().left : 10;
}

// Gives the tab control the room above the button row and keeps that row at the bottom. With a
// client of 500 by 400, a margin of 10 and a button 25 high, the tab control becomes 480 by 355
// and the row starts at 400 - 25 - 5 = 370. The buttons and the box are moved but keep their size.
void CInformationDlg::OnSize(int cx, int cy) {
    platform::Window* ok = GetDlgItem(kIdOk);
    platform::Window* help = GetDlgItem(kIdHelp);
    if (!ok || !ok->IsWindow()) {
        return;
    }
    const int m = Margin();
    const platform::Rect okRect = ok->GetWindowRect();
    if (m_tabs.IsWindow()) {
        const platform::Rect t = m_tabs.GetWindowRect();
        m_tabs.MoveWindow(t.left, t.top, cx - 2 * m, cy - 2 * m - okRect.Height());
    }
    const int y = cy - okRect.Height() - m / 2;
    ok->MoveWindow(okRect.left, y, okRect.Width(), okRect.Height());
    if (m_sessions.IsWindow()) {
        const platform::Rect s = m_sessions.GetWindowRect();
        m_sessions.MoveWindow(okRect.right + 2 * m, y, s.Width(), s.Height());
    }
    if (help && help->IsWindow()) {
        const platform::Rect h = help->GetWindowRect();
        help->MoveWindow(cx - m - h.Width(), y, h.Width(), h.Height());
    }
    // Comes last because PlacePage reads the new rectangle of the tab control.
    if (platform::Dialog* page = GetPage(m_currentPage); page && page->IsWindow()) {
        PlacePage(*page);
    }
}

// Raises the smallest size the user can drag the dialog to. The message can come before the
// controls exist, so a missing control counts as zero and Margin falls back to 10.
void CInformationDlg::OnGetMinMaxInfo(platform::MINMAXINFO& info) {
    const int m = Margin();
    platform::Rect header;
    if (!m_tabs.IsWindow() || !m_tabs.GetItemRect(0, header)) {
        header = {};
    }
    // The box's rectangle holds its dropped list; closed it is as high as a
    // button of its row.
    const platform::Window* ok = GetDlgItem(kIdOk);
    const int sessionHeight = ok ? ok->GetWindowRect().Height() : 0;
    info.ptMinTrackSize.y += 3 * m + sessionHeight + 6 * header.Height();
    // Never so low that a page cuts its controls: the page is the tab
    // control less its tabs and frame (PlacePage), the tab control the
    // client less the button row and the margins (OnSize).
    const int page =
        std::max({CInfoGeneralPage::LeastHeight(), CInfoProbePage::LeastHeight(),
                  CInfoRecordingPage::LeastHeight(), CInfoTreatmentsPage::LeastHeight()});
    const int frame = 3 * platform::GetSystemMetrics(platform::SM_CYDLGFRAME) + header.bottom;
    // The larger of two heights wins. A page of 300, a frame of 31, a margin of 10 and a button of
    // 25 ask for 300 + 31 + 20 + 25 = 376.
    info.ptMinTrackSize.y =
        std::max<int>(info.ptMinTrackSize.y, page + frame + 2 * m + sessionHeight);
    auto width = [this](uint32_t id) {
        const platform::Window* w = GetDlgItem(id);
        return w ? w->GetWindowRect().Width() : 0;
    };
    // The five margins stand for the gaps in the button row, among them the two that OnSize leaves
    // after OK and the one right of Help.
    const int row = width(kIdSessions) + width(kIdOk) + width(kIdHelp) + 5 * m;
    info.ptMinTrackSize.x = std::max(2 * info.ptMinTrackSize.x, row);
}

void CInformationDlg::OnOK() {
    // Unlike SaveGraphSettings this also reads a graph page that is not on screen. It has to
    // happen before the dialog ends, because the pages are destroyed with its window.
    if (m_graphs) {
        m_graphs->SaveGraphSettings(m_graphRecord);
    }
    EndDialog(platform::IDOK);
}

// Destroys each page's window before its object. The reset leaves a null pointer, so a second call
// finds nothing to do and GetPage reports the page as not created.
void CInformationDlg::DestroyPages() {
    auto destroy = [](auto& page) {
        if (page) {
            if (page->IsWindow()) {
                page->DestroyWindow();
            }
            page.reset();
        }
    };
    destroy(m_general);
    destroy(m_probe);
    destroy(m_recording);
    destroy(m_treatments);
    destroy(m_graphs);
}

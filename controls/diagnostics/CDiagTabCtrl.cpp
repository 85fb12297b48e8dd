#include "controls/diagnostics/CDiagTabCtrl.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "platform/gfx/Font.h"

namespace {

// The height of the row of tabs: a line of the dialog font and the tab's
// frame.
int TabStripHeight() {
    return platform::Font::FromPoints("MS Sans Serif", 8).Extent("X").cy + 8;
}

// String id of the first tab's label. The others follow in page order, so the report tab, index 5,
// takes 270.
constexpr uint32_t kFirstTabText = 265;

}  // namespace

CDiagTabCtrl::CDiagTabCtrl() = default;

CDiagTabCtrl::~CDiagTabCtrl() {
    DestroyPages();
}

// Gives null both for an index outside 0 to 5 and for a page not made yet. The order here must
// match kReportPage and the order of the label strings.
platform::Dialog* CDiagTabCtrl::Page(int iIndex) const {
    switch (iIndex) {
        case 0:
            return m_pOne.get();
        case 1:
            return m_pTwo.get();
        case 2:
            return m_pThree.get();
        case 3:
            return m_pFour.get();
        case 4:
            return m_pFive.get();
        case 5:
            return m_pReport.get();
        default:
            return nullptr;
    }
}

void CDiagTabCtrl::DestroyPages() {
    // Every window goes before the first page object is freed. The pointers end up null, so a
    // second call, as from the destructor after Init has called it, finds nothing to do.
    for (int i = 0; i < kPages; ++i) {
        if (platform::Dialog* page = Page(i); page && page->IsWindow()) {
            page->DestroyWindow();
        }
    }
    m_pReport.reset();
    m_pFive.reset();
    m_pFour.reset();
    m_pThree.reset();
    m_pTwo.reset();
    m_pOne.reset();
}

// OnSelChange uses the result of Page without a null check and relies on this test for it.
bool CDiagTabCtrl::AllPagesExist() const {
    for (int i = 0; i < kPages; ++i) {
        const platform::Dialog* page = Page(i);
        if (!page || !page->IsWindow()) {
            return false;
        }
    }
    return true;
}

void CDiagTabCtrl::Init(CDiagDlg& owner, int iStartPage) {
    m_pOwner = &owner;
    // Turns the 1-based start page into an index: 3 gives 2, while 0 or 6 falls back to 0.
    m_iCurrent = iStartPage >= 1 && iStartPage <= 5 ? iStartPage - 1 : 0;
    // Old pages and tabs are cleared first, so a second Init does not leave duplicates.
    DestroyPages();
    DeleteAllItems();
    m_pOne = std::make_unique<CDiagDlgOne>(*this, owner);
    m_pTwo = std::make_unique<CDiagDlgTwo>(*this, owner);
    m_pThree = std::make_unique<CDiagDlgThree>(*this, owner);
    m_pFour = std::make_unique<CDiagDlgFour>(*this, owner);
    m_pFive = std::make_unique<CDiagDlgFive>(*this, owner);
    m_pReport = std::make_unique<CDiagnosticsReport>(*this, owner);
    m_iProbe = 4;
    // The folder is handed over once, here. SetUserDir on the tab control must therefore be called
    // before Init to reach the report page.
    m_pReport->SetUserDir(m_szUserDir);
    for (int i = 0; i < kPages; ++i) {
        InsertItem(i, owner.Strings().Get(kFirstTabText + static_cast<uint32_t>(i)));
        platform::Dialog* page = Page(i);
        page->Create();
        page->ShowWindow(platform::SW_HIDE);
    }
    LayoutPages();
    // Has to follow LayoutPages, which leaves the pages hidden.
    Page(m_iCurrent)->ShowWindow(platform::SW_SHOW);
    SetCurSel(m_iCurrent);
}

void CDiagTabCtrl::LayoutPages() {
    const platform::Rect client = GetClientRect();
    const int top = TabStripHeight() + 2;
    // The pages fill the area below the tabs with a margin of 2 pixels. With a client area of 300
    // by 200 and a strip of 21, they run from 2, 23 to 298, 198.
    const platform::Rect place{client.left + 2, top, client.right - 2, client.bottom - 2};
    for (int i = 0; i < kPages; ++i) {
        if (platform::Dialog* page = Page(i); page && page->IsWindow()) {
            page->MoveWindow(place);
            page->ShowWindow(platform::SW_HIDE);
        }
    }
}

void CDiagTabCtrl::OnSelChange() {
    if (!AllPagesExist()) {
        return;
    }
    const int index = GetCurSel();
    if (index < 0 || index >= kPages) {
        // Without a valid selection the page in view is hidden, but m_iCurrent keeps its index.
        Page(m_iCurrent)->ShowWindow(platform::SW_HIDE);
        return;
    }
    for (int i = 0; i < kPages; ++i) {
        Page(i)->ShowWindow(platform::SW_HIDE);
    }
    Page(index)->ShowWindow(platform::SW_SHOW);
    m_iCurrent = index;
    // Index 2 asks for screen 3; the report tab, index 5, asks for none.
    if (index < kReportPage && m_pOwner) {
        m_pOwner->SetDiagScreen(index + 1);
    }
}

void CDiagTabCtrl::OnDoubleClick() {
    // Only the five pages of lines have a screen: the report tab asks for
    // none.
    const int index = GetCurSel();
    if (index >= 0 && index < kReportPage && m_pOwner) {
        m_pOwner->SetDiagScreen(index + 1);
    }
}

void CDiagTabCtrl::DLine1Std(int iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                             float fATMP, float fPDIFF, float fAFlow, float fRFlow) {
    // A reading that finds no page window is dropped, not kept for later. The other forwarding
    // methods work the same way.
    if (CDiagDlgOne* page = Live(m_pOne)) {
        page->DLine1Std(iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF, fAFlow, fRFlow);
    }
}

void CDiagTabCtrl::DLine1ZeroSet(int idx, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                                 int iMonth, int iHour) {
    if (CDiagDlgOne* page = Live(m_pOne)) {
        page->DLine1ZeroSet(idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
    }
}

void CDiagTabCtrl::DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                          int iHQVState, int iProbe) {
    if (CDiagDlgTwo* page = Live(m_pTwo)) {
        page->DLine2(fTAMB, fTCUV, fTLEAF, fTBLENDER, fRAD, iHQVState, iProbe);
    }
    // Stored even when page two has no window, since DLine4 and GetProbeClass depend on it.
    m_iProbe = iProbe;
}

void CDiagTabCtrl::DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow,
                          float fFlow, float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN) {
    if (CDiagDlgThree* page = Live(m_pThree)) {
        page->DLine3(fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow, fFlowSet, fFlowCN, fCO2CN,
                     fMBCN);
    }
}

void CDiagTabCtrl::DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                          int iTPOL) {
    if (CDiagDlgFour* page = Live(m_pFour)) {
        page->DLine4(fPARM, fTCUV, fLTCN1, fLTCN2, fTLCN, iTPOL, m_iProbe);
    }
}

void CDiagTabCtrl::DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int iGKQBAT) {
    if (CDiagDlgFive* page = Live(m_pFive)) {
        page->DLine5(fBOARDV, fHQVV, fLBATV, fRBATV, iGKQBAT);
    }
}

void CDiagTabCtrl::ZeroProgress(int iCount) {
    if (CDiagnosticsReport* page = Live(m_pReport)) {
        page->ZeroProgress(iCount);
    }
}

void CDiagTabCtrl::DiffBalProgress(int iCount) {
    if (CDiagnosticsReport* page = Live(m_pReport)) {
        page->DiffBalProgress(iCount);
    }
}

void CDiagTabCtrl::MeasureProgress(int iCount) {
    if (CDiagnosticsReport* page = Live(m_pReport)) {
        page->MeasureProgress(iCount);
    }
}

void CDiagTabCtrl::StoredZeroProgress(int iIndex) {
    if (CDiagnosticsReport* page = Live(m_pReport)) {
        page->StoredZeroProgress(iIndex);
    }
}

void CDiagTabCtrl::ReportProgress(int iScreen) {
    if (CDiagnosticsReport* page = Live(m_pReport)) {
        page->ReportProgress(iScreen);
    }
}

void CDiagTabCtrl::SetReport(CDiagnosticsReport::Sections sections) {
    CDiagnosticsReport* page = Live(m_pReport);
    if (!page) {
        return;
    }
    if (CDiagDlgOne* one = Live(m_pOne)) {
        // The stored zeros are held by page one, so its text replaces whatever the caller put in
        // this section. The sections are a copy, which leaves the caller's own unchanged.
        sections.storedZeros = one->FormatStoredZeros();
    }
    page->SetReport(sections);
}

void CDiagTabCtrl::ExtendedCompleted(const std::string& text) {
    if (CDiagnosticsReport* page = Live(m_pReport)) {
        page->ExtendedCompleted(text);
    }
}

void CDiagTabCtrl::ClosePageDialogs() {
    if (CDiagDlgOne* page = Live(m_pOne)) {
        page->CloseDialogs();
    }
}

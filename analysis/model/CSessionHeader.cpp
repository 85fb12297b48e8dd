/*
 * Clears a session's header items in one go and builds the KFL text from the add-on item, or a
 * fixed text without one.
 */
#include "analysis/model/CSessionHeader.h"

void CSessionHeader::Reset() {
    // Qualified, since a bare Reset() here would call this method again without end.
    CDataStatus::Reset();
    m_general.Reset();
    m_sessionTime.Reset();
    m_probeInfoGeneral.Reset();
    m_probeInfoVars.Reset();
    m_comment.Reset();
    m_recording.Reset();
    m_closedSystemInfo.Reset();
    m_systemSettings.Reset();
    m_addOn.Reset();
    m_controlB2.Reset();
    m_controlB4.Reset();
}

std::string CSessionHeader::FormatKflInfo() const {
    // An ";AddOn=" line without its ";KFLInfo=" has nothing to describe either.
    if (m_addOn.IsPresent() == 1 && m_addOn.HasKflModule()) {
        return m_addOn.GetKflAddOn().GetInfo().FormatVersionInfo("KFL");
    }
    return "KFL : Uninitialized";
}

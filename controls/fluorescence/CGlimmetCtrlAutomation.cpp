// The members of the control's dispatch interface that need no more than
// the control's own state.
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "lib/settings/CFileHelper.h"
#include "platform/ui/Dialog.h"
#include "resources/dialogs/GlimmetDialogs.h"

void CGlimmetCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    m_bModified = true;
}

std::string CGlimmetCtrl::GetHelpPath() const {
    // Joined afresh on every call, so a path set later through SetSzAppPath counts from the next
    // request; the editor dialogs are run with the same path.
    return CFileHelper::JoinPath(m_szAppPath, "Help/Glimmet.hlp");
}

void CGlimmetCtrl::GetHelp(int16_t /*iContext*/) {
    // The host's context number is ignored, so help opens at the one topic kHelpContext.
    WinHelp(GetHelpPath(), kHelpContext);
}

void CGlimmetCtrl::AboutBox() {
    platform::Dialog about(res::dialogs::AboutGlimmetControl(), GetTopLevelParent());
    about.DoModal();
}

int16_t CGlimmetCtrl::GetHeight() {
    return m_bExpanded ? kHeightExpanded : kHeightCollapsed;
}

int16_t CGlimmetCtrl::Connected() {
    return m_port.IsOpen() ? 1 : 0;
}

// Only index 13 is answered. For another index the result is 0 and the output arguments stay as
// the caller left them, so the result must be tested before they are read.
int16_t CGlimmetCtrl::GetGraphingParams(int16_t iVarIdx, int16_t& iMax, int16_t& iMin,
                                        int16_t& iDefaultMax, int16_t& iDefaultMin,
                                        std::string& szShort, std::string& szLong,
                                        std::string& szUnits) {
    // The control's one graph variable: the average fluorescence.
    if (iVarIdx != 13) {
        return 0;
    }
    iMax = 4000;
    iMin = 0;
    iDefaultMax = 300;
    iDefaultMin = 0;
    szShort = "Fa";
    szLong = "Fluorescence Ave.";
    szUnits.clear();
    return 1;
}

int CGlimmetCtrl::ExchangeGlmData(int16_t iCurrentPAR, int16_t iPARSet, float fPn,
                                  int16_t& piCurrentFs) {
    // The cast cuts off any fraction: an average of 312.9 reaches the host as 312.
    piCurrentFs = static_cast<int16_t>(m_trace.GetBlockAverage());
    m_iCurrentPar = iCurrentPAR;
    // Only a new set point picks the calculation again, so repeated calls with one value leave
    // OnRecordCalc alone. Going from 0 to 500 selects Fs, and going back to 0 selects Fo.
    if (iPARSet != m_iParSetPoint) {
        m_iParSetPoint = iPARSet;
        // Without adaptation the record takes Fs under light, Fo in the dark.
        if (m_module.GetStatusMode() != CKflModule::kStatusTuning &&
            m_module.GetCode() != CKflModule::kCodeTuning && m_iAdaptationType == 0) {
            m_definition.OnRecordCalc = iPARSet != 0 ? kFluorTypeFs : kFluorTypeFo;
            m_bFullRepaint = 1;
            m_bNameDirty = 1;
            RepaintControl();
        }
    }
    m_fPn = fPn;
    return 1;
}

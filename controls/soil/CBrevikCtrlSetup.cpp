/*
 * Runs the Closed System Setup dialog in two ways and carries its values between the control, the
 * dialog and a settings set. RunSetupDialog edits the control's own values and then offers to save
 * them to its set, while GkqRecordOptionsForSet edits a named set and leaves the control's
 * measurement values alone. Both publish the open dialog in m_pSetupDlg, which blocks a second one
 * and lets NewTrtInfo reach it. Both also hold a weak token across the modal loop, because the
 * control may be destroyed before DoModal returns.
 */
#include <memory>

#include "controls/soil/CBrevikCtrl.h"
#include "controls/soil/CClosedSystemSetupDlg.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Text.h"
#include "resources/BrevikStrings.h"

// The Closed System Setup dialog on the control's own set (Setup button) or
// on any set the main window names.

namespace {

// The dialog's criteria, recording options and ranges into a set.
void StoreInSet(const CClosedSystemSetupDlg& dlg, CSetFile& set) {
    // Changes only the copy in memory; the callers decide whether DoSave follows. Volume and area
    // are left out, because the dialog only shows them.
    set.m_Ranges = dlg.m_ranges;
    SetRecord& s = set.m_Set;
    s.SoilMaxTime = dlg.m_fMaxTime;
    s.SoilDeltaCO2 = dlg.m_fCO2Change;
    s.SoilTemperature = dlg.m_fSystemTemperature;
    s.SoilResultsUnits = dlg.m_iUnits;
    s.SoilUseTreatments = dlg.m_bUseTreatments;
    s.SoilDataFileMode = dlg.m_iFileMode;
    s.SoilDataFile = dlg.m_szDataFile;
    s.Treatment = SetFileLink{dlg.m_iTrtIndex, dlg.m_iTrtId, dlg.m_szTrtFile};
}

}  // namespace

void CBrevikCtrl::LoadSetupFromControl(CClosedSystemSetupDlg& dlg) const {
    dlg.m_szAppPath = m_szAppPath;
    dlg.m_iChamberType = m_iChamberType;
    dlg.m_fVolume = m_fVolume;
    dlg.m_fArea = m_fArea;
    dlg.m_ranges = m_ranges;
    dlg.m_iUnits = m_iUnits;
    dlg.m_fMaxTime = m_fMaxTime;
    dlg.m_fCO2Change = m_fCO2Change;
    dlg.m_fSystemTemperature = m_fSystemTemperature;
    dlg.m_iFileMode = m_iFileMode;
    dlg.m_szDataFile = m_szDataFile;
    dlg.m_bUseTreatments = m_bUseTreatments;
    dlg.m_szTrtFile = m_szTrtFile;
    // The dialog keeps index and id as int16_t, so both are narrowed here.
    dlg.m_iTrtIndex = static_cast<int16_t>(m_iTrtIndex);
    dlg.m_iTrtId = static_cast<int16_t>(m_iTrtId);
    // A file session that is ready counts as in use, which makes the dialog lock its file and
    // treatment controls.
    dlg.m_bFileInUse = m_bFileReady;
    dlg.m_szHelpFile = GetHelpFile();
}

// Copies an accepted dialog back into the control. The chamber type is not copied, since the
// dialog cannot change it.
void CBrevikCtrl::TakeSetupIntoControl(const CClosedSystemSetupDlg& dlg) {
    m_fVolume = dlg.m_fVolume;
    m_fArea = dlg.m_fArea;
    m_iUnits = dlg.m_iUnits;
    m_fMaxTime = dlg.m_fMaxTime;
    m_fCO2Change = dlg.m_fCO2Change;
    m_fSystemTemperature = dlg.m_fSystemTemperature;
    m_ranges = dlg.m_ranges;
    // Called once the new units, volume and area are in place, so nothing is worked out from the
    // old ones.
    SetUnitFactors();
    m_bUseTreatments = dlg.m_bUseTreatments;
    m_iFileMode = dlg.m_iFileMode;
    m_szDataFile = dlg.m_szDataFile;
    m_iTrtIndex = dlg.m_iTrtIndex;
    m_iTrtId = dlg.m_iTrtId;
    m_szTrtFile = dlg.m_szTrtFile;
    // Zero means that no session was running or that the person ended it with New Measurement.
    // Otherwise the running session keeps its file and counts.
    if (dlg.m_bFileInUse == 0) {
        // The next record opens a new file session with fresh counts.
        LoadTreatments(1);
        m_bFileReady = 0;
    }
}

// Returns -1 if a setup dialog is already open, otherwise the result of DoModal.
int CBrevikCtrl::RunSetupDialog() {
    if (m_pSetupDlg != nullptr) {
        return -1;
    }
    CClosedSystemSetupDlg dlg(GetTopLevelParent(), *this, m_strings);
    LoadSetupFromControl(dlg);
    // Taken before the modal loop: afterwards only locals such as this token may be touched until
    // it shows that the control still exists.
    const std::weak_ptr<void> alive = AliveToken();
    m_pSetupDlg = &dlg;
    const int result = dlg.DoModal();
    if (alive.expired()) {
        return result;
    }
    // The dialog is a local object, so the pointer must be cleared before it goes out of scope, or
    // NewTrtInfo would call into a dead dialog.
    m_pSetupDlg = nullptr;
    // The control takes the new values first, so they apply to the running control even if the
    // person then declines to save the set.
    if (result == platform::IDOK && dlg.m_bChanged) {
        TakeSetupIntoControl(dlg);
        CSetFile set(m_ui.GetHost(), m_ui.Loop().GetClock());
        if (set.GetDetails(m_szSetFile, m_iSetIndex, m_iSetId, 0, 1) == 1) {
            StoreInSet(dlg, set);
            // The message box runs its own loop, so the token is tested again after the answer and
            // before the save.
            if (MessageBox(res::brevik::kSaveRecordingOptions, Str(1),
                           platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES &&
                !alive.expired()) {
                set.DoSave();
            }
        } else {
            // Saving a set that was not read would write another set's values.
            MessageBox(platform::Format(res::brevik::kSetupSetNotRead, m_szSetFile.c_str()), Str(1),
                       platform::MB_OK | platform::MB_ICONWARNING);
        }
        // Covers both message boxes above; the lines below use members again.
        if (alive.expired()) {
            return result;
        }
        if (dlg.m_bGraphOptionsChanged) {
            m_bLayout = m_bFullRedraw = m_bChamberRows = m_bValuesChanged = true;
            UpdateScales();
            Render(true);
        }
    }
    // Also reached when OK was pressed without a change. Treatments are then read again, which
    // matters if the editor saved new contents under the same path, index and id.
    if (result == platform::IDOK && m_bFileReady == 0) {
        LoadTreatments(1);
    }
    return result;
}

// Returns 1 when the dialog ended with OK, changed or not, and 0 when it was cancelled, another
// setup dialog is open, or the set or its parameters could not be read.
int CBrevikCtrl::GkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID) {
    if (m_pSetupDlg != nullptr) {
        return 0;
    }
    platform::Host& host = m_ui.GetHost();
    const platform::Clock& clock = m_ui.Loop().GetClock();
    CSetFile set(host, clock);
    if (set.GetDetails(szSetFile, iIDX, iID, 0, 1) != 1) {
        return 0;
    }
    SetRecord& s = set.m_Set;
    CParamFile params(host, clock);
    params.path = s.Params.Path;
    if (params.LoadOrDefault(s.Params.Index, s.Params.Id, 0, 1) != 1) {
        return 0;
    }
    // Volume, area and chamber type come from the probe definition in the set's parameter file,
    // not from the control, which may be using another chamber.
    const ProbeDefinition definition = ProbeDefinition::Read(params.current.probeDefinition.data());

    CClosedSystemSetupDlg dlg(GetTopLevelParent(), *this, m_strings);
    dlg.m_fVolume = definition.Volume;
    dlg.m_fArea = definition.Area;
    dlg.m_iChamberType = definition.ChamberType;
    dlg.m_ranges = set.m_Ranges;
    dlg.m_iUnits = s.SoilResultsUnits;
    dlg.m_fMaxTime = s.SoilMaxTime;
    dlg.m_fCO2Change = s.SoilDeltaCO2;
    dlg.m_fSystemTemperature = s.SoilTemperature;
    dlg.m_bUseTreatments = s.SoilUseTreatments;
    dlg.m_iFileMode = s.SoilDataFileMode;
    dlg.m_szDataFile = s.SoilDataFile;
    dlg.m_szTrtFile = s.Treatment.Path;
    dlg.m_iTrtIndex = static_cast<int16_t>(s.Treatment.Index);
    dlg.m_iTrtId = static_cast<int16_t>(s.Treatment.Id);
    // No recording session belongs to a set opened this way, so the file and treatment controls
    // start out enabled.
    dlg.m_bFileInUse = 0;
    dlg.m_szAppPath = m_szAppPath;
    dlg.m_szHelpFile = GetHelpFile();

    const std::weak_ptr<void> alive = AliveToken();
    m_pSetupDlg = &dlg;
    const int result = dlg.DoModal();
    if (alive.expired()) {
        return result == platform::IDOK ? 1 : 0;
    }
    m_pSetupDlg = nullptr;
    if (result == platform::IDOK && dlg.m_bChanged) {
        // Saves without asking, unlike RunSetupDialog, since editing this set was the whole
        // purpose of the call.
        StoreInSet(dlg, set);
        set.DoSave();
    }
    return result == platform::IDOK ? 1 : 0;
}

void CBrevikCtrl::NewTrtInfo(const std::string& szTrtFile, int16_t iIDX, int16_t iID) {
    // Only an open Setup dialog takes a treatment file.
    if (m_pSetupDlg != nullptr) {
        m_pSetupDlg->NewTrtInfo(szTrtFile, iIDX, iID);
    }
}

// Passes the request on as an event. The answer comes back separately, through NewTrtInfo.
void CBrevikCtrl::RequestTreatmentEditor(const std::string& szTrtFile, int iIndex, int iId) {
    m_events.RequestTreatmentEditor(szTrtFile, static_cast<int16_t>(iIndex),
                                    static_cast<int16_t>(iId));
}

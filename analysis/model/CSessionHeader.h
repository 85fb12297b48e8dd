/*
 * Gathers the header items of a session in one object that holds them by value. Items go in
 * through the setters, one whole item at a time, and come out either as copies or as const
 * references into this object. Neither way checks whether an item was ever parsed: that has to be
 * asked of the item itself. Construction and reuse both go through Reset, so a new header and a
 * cleared one start from the same state.
 */
#pragma once

#include <string>

#include "analysis/model/CAddOnItem.h"
#include "analysis/model/CClosedSystemInfoItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CControlB2Item.h"
#include "analysis/model/CControlB4Item.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CGeneralItem.h"
#include "analysis/model/CProbeInfoGeneralItem.h"
#include "analysis/model/CProbeInfoVarsItem.h"
#include "analysis/model/CRecordingItem.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/CSystemSettingsItem.h"

// The header lines of one session, as read when the file was loaded.
class CSessionHeader : public CDataStatus {
public:
    CSessionHeader() { Reset(); }
    ~CSessionHeader() override = default;

    // Lists the items by hand: one added to the class needs its own line there, or a reused header
    // keeps the previous session's values.
    void Reset();
    // Plain assignment, base status included, so an added member is copied without a change here.
    void CopyFrom(const CSessionHeader& other) { *this = other; }

    // The fluorescence module's information line (label "KFL").
    std::string FormatKflInfo() const;
    int GetRecordingType() const { return m_recording.GetRecordingType(); }

    CGeneralItem GetGeneral() const { return m_general; }
    // The caller gets an object of its own: SetSessionNumber on it leaves the header's number as
    // it was until the item is handed back through SetSessionTime.
    CSessionTimeItem GetSessionTime() const { return m_sessionTime; }
    CProbeInfoGeneralItem GetProbeInfoGeneral() const { return m_probeInfoGeneral; }
    CProbeInfoVarsItem GetProbeInfoVars() const { return m_probeInfoVars; }
    CCommentItem GetComment() const { return m_comment; }
    CRecordingItem GetRecording() const { return m_recording; }
    CClosedSystemInfoItem GetClosedSystemInfo() const { return m_closedSystemInfo; }
    CSystemSettingsItem GetSystemSettings() const { return m_systemSettings; }
    CAddOnItem GetAddOn() const { return m_addOn; }
    CControlB2Item GetControlB2() const { return m_controlB2; }
    CControlB4Item GetControlB4() const { return m_controlB4; }

    // Without copies, for the reader's comparisons.
    const CGeneralItem& General() const { return m_general; }
    // The reference points into this header: it must not outlive it, and it shows what a later
    // setter, CopyFrom or Reset puts there.
    const CSessionTimeItem& SessionTime() const { return m_sessionTime; }
    const CProbeInfoGeneralItem& ProbeInfoGeneral() const { return m_probeInfoGeneral; }
    const CProbeInfoVarsItem& ProbeInfoVars() const { return m_probeInfoVars; }
    const CCommentItem& Comment() const { return m_comment; }
    const CRecordingItem& Recording() const { return m_recording; }
    const CClosedSystemInfoItem& ClosedSystemInfo() const { return m_closedSystemInfo; }
    const CSystemSettingsItem& SystemSettings() const { return m_systemSettings; }
    const CAddOnItem& AddOn() const { return m_addOn; }
    const CControlB2Item& ControlB2() const { return m_controlB2; }
    const CControlB4Item& ControlB4() const { return m_controlB4; }

    // Replaces the whole item and leaves the header's own status from CDataStatus alone; the other
    // setters work the same way.
    void SetGeneral(const CGeneralItem& item) { m_general = item; }
    void SetSessionTime(const CSessionTimeItem& item) { m_sessionTime = item; }
    void SetProbeInfoGeneral(const CProbeInfoGeneralItem& item) { m_probeInfoGeneral = item; }
    void SetProbeInfoVars(const CProbeInfoVarsItem& item) { m_probeInfoVars = item; }
    void SetComment(const CCommentItem& item) { m_comment = item; }
    void SetRecording(const CRecordingItem& item) { m_recording = item; }
    void SetClosedSystemInfo(const CClosedSystemInfoItem& item) { m_closedSystemInfo = item; }
    void SetSystemSettings(const CSystemSettingsItem& item) { m_systemSettings = item; }
    void SetAddOn(const CAddOnItem& item) { m_addOn = item; }
    void SetControlB2(const CControlB2Item& item) { m_controlB2 = item; }
    void SetControlB4(const CControlB4Item& item) { m_controlB4 = item; }

private:
    CGeneralItem m_general;
    CSessionTimeItem m_sessionTime;
    CProbeInfoGeneralItem m_probeInfoGeneral;
    CProbeInfoVarsItem m_probeInfoVars;
    CCommentItem m_comment;
    CRecordingItem m_recording;
    CClosedSystemInfoItem m_closedSystemInfo;
    CSystemSettingsItem m_systemSettings;
    CAddOnItem m_addOn;
    CControlB2Item m_controlB2;
    CControlB4Item m_controlB4;
};

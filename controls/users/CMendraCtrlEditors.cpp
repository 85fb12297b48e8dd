// The control's editor runs: parameters editor, settings editor and graph
// preferences, and what each takes back into the control afterwards.

#include "controls/users/CGraphPrefsDlg.h"
#include "controls/users/CMendraCtrl.h"
#include "controls/users/ParametersEditor.h"
#include "controls/users/SettingsEditor.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CSetFile.h"

namespace {

// A settings file that could not be opened is tried once more after this.
constexpr int64_t kGraphPrefsRetryMs = 5000;
constexpr uint32_t kIdsSaveGraphPrefs = 23;

}  // namespace

// Narrows the codes of RunParametersEditor to yes or no: a dismissed dialog and a set that could
// not be loaded both give 0.
int CMendraCtrl::DoParametersEditors(int16_t iMode) {
    return RunParametersEditor(iMode) == 1 ? 1 : 0;
}

// Refused while a recording runs. The parameters editor is not refused here; it is told about the
// recording through DoModal instead.
int CMendraCtrl::DoSettingsEditor() {
    if (m_bRecording == 1) {
        return 0;
    }
    return RunSettingsEditor(1);
}

// Reaches the editor only while its dialog is running, because RunSettingsEditor destroys it at
// the end. At other times the call does nothing.
void CMendraCtrl::DoRefreshSettingsEditor(int16_t iMode, const std::string& szFile, int16_t iIDX,
                                          int16_t iID) {
    if (m_pSettingsEditor && m_pSettingsEditor->m_bInUse == 1) {
        m_pSettingsEditor->RefreshFromControl(iMode, szFile, iIDX, iID);
    }
}

// Returns the dialog's own code when it did not end with OK, 2 when the chosen parameter file is
// missing or its set does not load, and 1 when the new set and parameters were taken over.
int CMendraCtrl::RunParametersEditor(int iMode) {
    // Kept from before the dialog and the load, since the parameter set loaded below may bring
    // another add-on and change m_iPluginType.
    const int32_t addOnBefore = m_iPluginType;
    const ReceivedBlock8& b8 = m_QuickInfo.m_B8;

    ParametersEditor editor(*this);
    editor.m_szSetFile = m_szSetFileName;
    editor.m_iSetIndex = m_iSetIndex;
    editor.m_iSetID = m_iSetID;
    editor.m_bConnected = m_PelnoConnected;
    editor.m_szParamFile = m_szParamFile;
    editor.m_iParamIndex = m_iParamIndex;
    editor.m_iParamID = m_iParamID;
    editor.m_szUserDir = m_szUserDir;
    editor.m_iMode = iMode;
    editor.m_szAppPath = m_szAppPath;
    editor.m_iMemoryOK = CheckMemory(b8.iCheckSum, b8.iRecPtr, b8.iFreeRec);
    editor.m_iFreeRecords = b8.iFreeRec;
    editor.m_iPrevPluginType = m_iPluginType;
    editor.m_PrevProbeDefinition = CurrentDefinition();
    editor.SetInitialEntries(m_szSetFileName, m_iSetIndex, m_iSetID, m_szParamFile, m_iParamIndex,
                             m_iParamID);
    const int result = editor.DoModal(*this, m_bRecording);
    if (result != platform::IDOK) {
        return result;
    }

    // Checked before anything is taken over, so a missing file leaves the current set and its link
    // as they were.
    if (CFileHelper::FileExists(editor.m_szParamFile, 0) != 1) {
        return 2;
    }
    int changed = 0;
    if (LoadParameterSet(editor.m_szParamFile, editor.m_iParamIndex, editor.m_iParamID, addOnBefore,
                         &changed) != 1) {
        return 2;
    }

    // Must come before the lookup below, which finds the set by the control's own file name, index
    // and id.
    SetCurrentSet(editor.m_szSetFile, static_cast<int16_t>(editor.m_iSetIndex),
                  static_cast<int16_t>(editor.m_iSetID));
    int graphsChanged = 0;
    // The set the editor ended on, by its own index and id: the file's index
    // block may still name the set that was saved last, and the link must
    // not be written into that one.
    CSetFile set(GetHost(), m_clock);
    // If the set cannot be read, only the link stays unwritten; the user file is still saved and
    // the run still returns 1.
    if (set.GetDetails(m_szSetFileName, m_iSetIndex, m_iSetID, 0, 1) == 1) {
        set.m_Set.Params = {m_iParamIndex, m_iParamID, m_szParamFile};
        // Plots of an add-on make no sense once the new parameters have none (type 0). They are
        // removed before DoSave so that the link and the graph reach the file together.
        if (changed == 1 && m_iPluginType == 0) {
            set.RemovePluginPlots();
            graphsChanged = 1;
        }
        if (!set.m_Path.empty()) {
            set.DoSave();
        }
    }
    SaveCurrentSetToUserFile();
    // Sent after the save, so that a listener which reads the set file again finds the new plots,
    // and sent once even if both reasons apply.
    if (graphsChanged == 1 || editor.m_bGraphModified == 1) {
        m_events.GraphModified();
    }
    return 1;
}

// Owns the editor for one run: it is created here and destroyed by release. Returns 1 only when
// the dialog ended with OK and the linked parameters were loaded.
int CMendraCtrl::RunSettingsEditor(int bTransferAllowed) {
    if (!m_pSettingsEditor) {
        m_pSettingsEditor = std::make_unique<SettingsEditor>(*this);
        m_pSettingsEditor->m_bInUse = 0;
    }
    // The dialog runs its own event loop, so a second call can arrive while it is open. It is
    // turned away here, before it can touch the editor in use.
    if (m_pSettingsEditor->m_bInUse == 1) {
        return 0;
    }
    SettingsEditor& editor = *m_pSettingsEditor;
    editor.m_bInUse = 1;
    editor.m_szSetFile = m_szSetFileName;
    editor.m_szUserDir = m_szUserDir;
    editor.m_szAppPath = m_szAppPath;
    editor.SetInitialSet(m_szSetFileName, m_iSetIndex, m_iSetID, m_szParamFile, m_iParamIndex,
                         m_iParamID);

    // The editor works on the control itself and may change the current parameters. This copy puts
    // them back on cancel and later supplies the old probe definition for the LED comparison.
    const ParamSet kept = m_CurrentParams;
    const int32_t addOnBefore = m_iPluginType;
    // Destroys the editor, which leaves the reference editor dangling. Each way out after DoModal
    // must call this once, after the last read of the editor's fields; otherwise m_bInUse stays 1
    // and later runs are refused.
    const auto release = [this] {
        m_pSettingsEditor->m_bInUse = 0;
        m_pSettingsEditor.reset();
    };
    if (editor.DoModal(*this) != platform::IDOK) {
        SetCurrentParams(kept);
        release();
        return 0;
    }

    SetCurrentSet(editor.m_szSetFile, static_cast<int16_t>(editor.m_iSetIndex),
                  static_cast<int16_t>(editor.m_iSetID));
    SaveCurrentSetToUserFile();

    const SetFileLink link = editor.GetWorkingSet().m_Set.Params;
    if (LoadParameterSet(link.Path, link.Index, link.Id, addOnBefore, nullptr) != 1) {
        release();
        return 0;
    }
    // Needs both the user's wish and the caller's permission. With the analyser connected the
    // blocks are sent; without it the control goes to offline work.
    if (editor.m_bTransferWanted == 1 && bTransferAllowed == 1) {
        if (m_PelnoConnected) {
            // The LED tune question compares probe and add-on before and after the edit, so the
            // old definition is read from the kept bytes; CurrentDefinition already gives the new
            // one.
            const ProbeDefinition before = ProbeDefinition::Read(kept.probeDefinition.data());
            FireStartParameterBlockTransfer(CHqvFile::GetLedTuneRequired(
                before, CurrentDefinition(), addOnBefore, m_iPluginType));
        } else {
            FireEnterOfflineWorkMode();
        }
    }
    if (editor.m_bGraphModified == 1 && !m_szSetFileName.empty()) {
        m_events.GraphModified();
    }
    release();
    return 1;
}

// Asks the fluorescence add-on to describe its plot variables 13 and 14 and hands the answers to
// the dialog. Other types are not asked and only return their number less one, so type 0 gives -1.
int CMendraCtrl::QueryPluginGraphParams(int16_t iPluginType, CGraphPrefsDlg& prefs) {
    if (iPluginType != kPluginFluorescence) {
        return iPluginType - 1;
    }
    for (int16_t var : {int16_t{13}, int16_t{14}}) {
        // Declared inside the loop so that each variable starts from clean values; what a handler
        // leaves unset for 14 cannot carry over from 13.
        int16_t returned = var;
        int16_t maxAllowed = 0;
        int16_t minAllowed = 0;
        int16_t defaultMax = 0;
        int16_t defaultMin = 0;
        std::string shortName;
        std::string longName;
        std::string units;
        m_events.GetPluginGraphParams(kPluginFluorescence, returned, maxAllowed, minAllowed,
                                      defaultMax, defaultMin, shortName, longName, units);
        prefs.SetPlotDefinition(kPluginFluorescence, var, returned, maxAllowed, minAllowed,
                                defaultMax, defaultMin, shortName, longName, units);
    }
    return 0;
}

// Returns 0 when there is no file name, the set cannot be read, the dialog is dismissed or the
// save fails. OK returns 1 even if the user then declines to save.
int CMendraCtrl::DoGraphPreferences(const std::string& szSetFileName, int16_t iIDX, int16_t iID,
                                    int16_t iMode, int16_t iVarIDX) {
    if (szSetFileName.empty()) {
        GetHost().MessageBox("Set filename empty.  Can not display Graph preferences.",
                             m_ui.AppTitle(), platform::MB_OK);
        return 0;
    }
    CSetFile set(GetHost(), m_clock);
    int loaded = set.GetDetails(szSetFileName, iIDX, iID, 0, 1);
    // Only a file that could not be opened is worth waiting for; other failures go straight to the
    // message.
    if (loaded != 1 && set.m_Status == kStatusCannotOpen) {
        // Another program may hold the file for a moment: one more try after
        // a wait, during which the loop goes on.
        platform::WaitCursor wait(GetHost());
        platform::RunFrame frame;
        platform::EventLoop& loop = m_ui.Loop();
        // Run below blocks until the timer ends the frame after 5000 ms. The timer is killed
        // first, because it is tied to a local frame that goes out of scope after the wait.
        loop.SetTimer(&frame, 1, kGraphPrefsRetryMs, [&] {
            loop.KillTimer(&frame, 1);
            frame.End(0);
        });
        loop.Run(frame);
        loaded = set.GetDetails(szSetFileName, iIDX, iID, 0, 0);
    }
    if (loaded != 1) {
        GetHost().MessageBox("Error getting SET file details. Can not show Graph dialog.",
                             m_ui.AppTitle(), platform::MB_OK);
        return 0;
    }

    CGraphPrefsDlg dlg(m_ui);
    QueryPluginGraphParams(m_iPluginType, dlg);
    // Needs the definitions that QueryPluginGraphParams has just put into the dialog, and must run
    // before the graph is copied, so that the dialog starts from the checked graph.
    set.ValidateGraphs(m_iPluginType == kPluginFluorescence ? 1 : 0, dlg.GetPlotDefinitions());
    dlg.m_Graph = set.m_Graph;
    dlg.m_HelpFile = GetHelpPath();
    if (dlg.RunModal(*this, m_iPluginType, m_iPluginIndex, m_iPluginID, m_szPluginFileName, iMode,
                     iVarIDX) != platform::IDOK) {
        return 0;
    }
    // The dialog edits its own copy, so the set's graph changes only on a yes. On a no the file
    // stays as it was, but the shown set still becomes the current one.
    if (dlg.m_bModified == 1) {
        const int answer = GetHost().MessageBox(Str(kIdsSaveGraphPrefs), m_ui.AppTitle(),
                                                platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer == platform::IDYES) {
            set.m_Graph = dlg.m_Graph;
            if (set.DoSave() != 1) {
                return 0;
            }
        }
        // The index and id of one set: the id of the set shown, not the one
        // of whatever set was current before.
        m_szSetFileName = szSetFileName;
        m_iSetIndex = iIDX;
        m_iSetID = static_cast<int16_t>(set.m_Set.Id);
    }
    return 1;
}

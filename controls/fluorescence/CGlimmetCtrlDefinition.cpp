// The module definition in use and its editors, the text the host writes
// about the module, the firmware check, the host's menu actions, and the
// control's context menu, keys and focus.
#include <cmath>

#include "controls/fluorescence/CAboutKflDlg.h"
#include "controls/fluorescence/CCalcOptionsDlg.h"
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/CKflEditorDlg.h"
#include "controls/fluorescence/CKflGraphOptionsDlg.h"
#include "controls/fluorescence/CKflRecordingOptionsDlg.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Ui.h"
#include "resources/SharedStrings.h"
#include "resources/dialogs/GlimmetDialogs.h"

namespace {

// Both ids name format strings used by GetFileHeaders; the placeholders in those strings must
// match the order and number of the arguments passed there.
constexpr uint32_t kIdsKflSettings = 30837;
constexpr uint32_t kIdsKflAdapt = 30839;
// The Fo' wait is the module's own, whatever the definition says.
constexpr int16_t kFoPrimeRecovery = 7;
// This value is only shown in the EpromOK message; the test itself uses the fraction below
// together with a whole part of 1, so the two constants must change together.
constexpr float kMinimumFirmware = 1.78f;
constexpr float kMinimumFirmwareMinor = 0.78f;

}  // namespace

// --- the definition -------------------------------------------------------------

void CGlimmetCtrl::ApplyGraphOptions(const KflDefinition& definition) {
    m_trace.Init(definition.GraphSpan, definition.FlMax, definition.FlMin,
                 definition.AverageFluorescence);
    m_pnPlot.SetOptions(definition);
    // The axis may have changed: the title button says which it is.
    PlacePlotTitle();
}

// With bEdit equal to 1 this runs the editor and merely remembers which definition was chosen;
// otherwise it reads the definition and puts it to use. The result is 1 on success in both cases,
// else the editor's result or the file's status.
int16_t CGlimmetCtrl::LoadKFLFile(std::string& szKFLFile, int16_t& idx, int32_t& id, int16_t bEdit,
                                  const std::string& szUserDir) {
    if (bEdit == 1) {
        // Loaded when the first editor opens and kept in the member for later ones. It has to
        // exist before the editor is built, which takes it by reference.
        if (!m_repairExports) {
            m_repairExports = SorvikRepairExports::Load();
        }
        CKflEditorDlg editor(this, *m_repairExports);
        editor.m_szKflFile = szKFLFile;
        editor.m_iIndex = idx;
        editor.m_iId = id;
        editor.m_szUserDir = szUserDir;
        editor.m_calcOptions = CalcOptionsRunner();
        const int result = editor.Run(GetHelpPath());
        // The caller's file, index and id, and the members that mirror them, change only on result
        // 1; after a cancel they still name the previous definition.
        if (result == 1) {
            szKFLFile = editor.m_szKflFile;
            idx = static_cast<int16_t>(editor.m_iIndex);
            id = editor.m_iId;
            m_szDefinitionFile = szKFLFile;
            m_iDefinitionIndex = idx;
            m_iDefinitionId = id;
            m_szUserDir = szUserDir;
        }
        return static_cast<int16_t>(result);
    }
    CKflFile file(m_ui.GetHost(), m_ui.Loop().GetClock());
    file.path = szKFLFile;
    // A failure leaves before any setting is touched. The flag raised here is what the host reads
    // through PluginStatus, and the next successful load clears it.
    if (file.LoadOrDefault(idx, id, 0, 1) != 1) {
        // The definition in use stays; the host decides what to say.
        m_iStatusWord |= kStatusLoadFailed;
        return static_cast<int16_t>(file.status);
    }
    m_iStatusWord &= ~kStatusLoadFailed;
    KflDefinition loaded = file.current;
    // This comparison must come before the members below are overwritten, or it would always find
    // them equal. File names differing only in case count as the same file.
    int changed = m_bDefinitionLoaded == 0 || id != m_iDefinitionId || idx != m_iDefinitionIndex ||
                          !platform::EqualsNoCase(szKFLFile, m_szDefinitionFile)
                      ? 1
                      : 0;
    m_szDefinitionFile = szKFLFile;
    m_iDefinitionIndex = idx;
    m_iDefinitionId = id;
    m_szUserDir = szUserDir;
    m_bDefinitionLoaded = 1;

    // A setting that differs is sent to the module again.
    if (loaded.Gain != m_iGain) {
        changed = 1;
        m_iGain = loaded.Gain;
        m_bGainConfirmed = 0;
        m_module.SetGain(0, m_iGain);
    }
    if (loaded.ModulationBeamOn != m_iLed) {
        changed = 1;
        SetLedUnconfirmed(loaded.ModulationBeamOn);
    }
    if (loaded.ModulationLevel != m_iModulation) {
        changed = 1;
        m_iModulation = loaded.ModulationLevel;
        m_bModulationConfirmed = 0;
        m_module.SetModulation(0, m_iModulation);
    }
    // Taken before m_iAdaptationType is overwritten, and kept apart from changed because a new
    // type alone restarts adaptation but does not post the settings step below.
    const int typeChanged = loaded.AdaptationType != m_iAdaptationType ? 1 : 0;
    // Patched in the loaded copy first, so that both m_calcParams and m_definition receive the
    // fixed wait of 7. The file itself is not written.
    loaded.CalcParams[kFluorTypeFoPrime].RecoveryTime = kFoPrimeRecovery;
    m_iAdaptationType = loaded.AdaptationType;
    m_calcParams = loaded.CalcParams;
    m_iTraceFlags = loaded.TraceFlags;
    m_definition = loaded;

    // Old results belong to the old settings, so they are cleared when something differs or a
    // reload is pending.
    if (typeChanged || changed || m_bReloadDefinition) {
        m_module.ClearResults();
        m_module.StartDefinitionAdaptation(m_iAdaptationType);
        // While the link is offline the pending mark stays set, so the next load clears the
        // results and starts adaptation again even if the definition is the same.
        if (IsLinkOnline()) {
            m_bReloadDefinition = 0;
        }
    }
    SetAdaptationLights(0, 1);
    m_module.ResetAdaptationFlags();
    // Type 0 needs no adaptation. This follows the reset of the flags so that the state set here
    // is the last one written.
    if (m_iAdaptationType == 0) {
        m_module.SetAdaptation(CKflModule::kAdaptNotRequired, 1, 1, 0);
    }
    m_module.SetSettings(GetControlSettings());
    ApplyGraphOptions(m_definition);
    // Posted rather than run here, so the step is handled after this load has finished, and only
    // for a module that has already answered.
    if (changed && m_module.HasAnswered()) {
        PostMessage(UM_MODULE_STATE, kStepSettings, 0);
    }
    m_bStatusDirty = 1;
    m_bFullRepaint = 1;
    return 1;
}

// Type 0 opens the full editor, 1 the graph options and 50 to 54 the recording options; another
// type returns 0 without opening anything. The result is otherwise one of the kEdit codes.
int16_t CGlimmetCtrl::EditKFLOptions(int16_t iEditType, int32_t& iID, int32_t& iIDX,
                                     std::string& bszFileName, const std::string& szUserDir) {
    const bool recordingOptions = iEditType >= 50 && iEditType <= 54;
    if (iEditType == 0) {
        // LoadKFLFile takes a 16-bit index by reference, hence this copy, which goes back to the
        // caller only on success.
        int16_t index = static_cast<int16_t>(iIDX);
        const int16_t result = LoadKFLFile(bszFileName, index, iID, 1, szUserDir);
        if (result == 1) {
            iIDX = index;
            // The running definition has not been changed at this point, only the remembered file,
            // index and id; the new values come into use when the host loads the definition.
            return kEditUnchanged;
        }
        return result == 2 ? kEditCancelled : kEditFailed;
    }
    if (iEditType != 1 && !recordingOptions) {
        return 0;
    }
    CKflFile file(m_ui.GetHost(), m_ui.Loop().GetClock());
    file.path = bszFileName;
    if (file.LoadOrDefault(iIDX, iID, 0, 1) != 1) {
        // Only the graph options report a failed load to the user; for the recording options the
        // host learns of it from the result alone.
        if (iEditType == 1) {
            MessageBox("Failed to load KFL file.", "Glimmet", platform::MB_OK);
        }
        return kEditFailed;
    }
    return iEditType == 1 ? EditGraphOptions(file, iIDX, iID)
                          : EditRecordingOptions(file, iEditType);
}

int16_t CGlimmetCtrl::EditGraphOptions(CKflFile& file, int32_t index, int32_t id) {
    CKflGraphOptionsDlg dlg(this);
    dlg.m_fields = file.current;
    if (dlg.Run(GetHelpPath()) != platform::IDOK) {
        return kEditCancelled;
    }
    if (dlg.m_bChanged == 0) {
        return kEditUnchanged;
    }
    // The file is read again just before saving, and only if the user agrees, so that the graph
    // fields are laid over its present contents and the other fields are kept.
    if (MessageBox("Save changes to KFL Graph Options?", "Glimmet", platform::MB_YESNO) ==
            platform::IDYES &&
        file.LoadOrDefault(index, id, 0, 1) == 1) {
        CKflGraphOptionsDlg::CopyGraphFields(dlg.m_fields, file.current);
        file.DoSave();
    }
    // Shown at once, saved or not.
    CKflGraphOptionsDlg::CopyGraphFields(dlg.m_fields, m_definition);
    const KflDefinition& d = m_definition;
    m_trace.SetDisplay(d.GraphSpan, d.FlMax, d.FlMin, d.AverageFluorescence);
    m_pnPlot.SetOptions(d);
    PlacePlotTitle();
    m_bFullRepaint = 1;
    RepaintControl();
    return kEditApplied;
}

int16_t CGlimmetCtrl::EditRecordingOptions(CKflFile& file, int16_t iEditType) {
    CKflRecordingOptionsDlg dlg(this);
    dlg.m_fields = file.current;
    dlg.m_calcOptions = CalcOptionsRunner();
    if (dlg.Run(iEditType, 1, GetHelpPath()) != platform::IDOK) {
        return kEditCancelled;
    }
    if (dlg.m_bChanged == 0) {
        return kEditUnchanged;
    }
    // Answering no drops the edit altogether, unlike the graph options, which are shown even when
    // they are not saved.
    if (MessageBox("Save changes to KFL Recording Options?", "Glimmet", platform::MB_YESNO) !=
        platform::IDYES) {
        return kEditCancelled;
    }
    CKflRecordingOptionsDlg::CopyRecordingFields(dlg.m_fields, file.current);
    CKflRecordingOptionsDlg::CopyRecordingFields(dlg.m_fields, m_definition);
    // These members are working copies of the definition and must be refreshed with it, or the
    // control would go on using the old values.
    m_iAdaptationType = m_definition.AdaptationType;
    m_calcParams = m_definition.CalcParams;
    // The line above has just replaced the whole array, so the fixed wait is put back. If the
    // dialog gave 20, the file keeps 20 and m_calcParams holds 7.
    m_calcParams[kFluorTypeFoPrime].RecoveryTime = kFoPrimeRecovery;
    m_iTraceFlags = m_definition.TraceFlags;
    // The definition in use has already changed here, so kEditFailed means only that the file was
    // not written.
    return file.DoSave() == 1 ? kEditApplied : kEditFailed;
}

KflCalcOptionsRunner CGlimmetCtrl::CalcOptionsRunner() {
    // The runner captures this, so it must not be called once the control is gone. It returns 1
    // only for an accepted dialog with a change; in other cases the caller's two references stay
    // untouched.
    return [this](platform::Window& parent, int lock, int type, int16_t& adaptationType,
                  std::array<KflCalcParams, 5>& calcParams) {
        CCalcOptionsDlg dlg(&parent);
        dlg.m_iAdaptationType = adaptationType;
        dlg.m_params = calcParams;
        if (dlg.Run(GetHelpPath(), lock, type) != platform::IDOK || dlg.m_bChanged == 0) {
            return 0;
        }
        adaptationType = dlg.m_iAdaptationType;
        calcParams = dlg.m_params;
        return 1;
    };
}

// --- text about the module ---------------------------------------------------------

std::string CGlimmetCtrl::GetFileHeaders(int16_t iType) {
    const res::StringTable& strings = res::SharedStringTable();
    const KflDefinition& d = m_definition;
    switch (iType) {
        case 0:
            // Gain, modulation, adaptation type and trace flags come from the control's working
            // values, the rest from the definition in use.
            return m_module.FirmwareText(1) +
                   platform::Format(strings.Get(kIdsKflSettings).c_str(), m_iGain, m_iModulation,
                                    m_iAdaptationType, d.PromptWhenExpired, d.AdaptBeforeRecording,
                                    d.AdaptEachBatchLevel, d.AfterAdaptationCalc, d.OnRecordCalc,
                                    d.CompleteWithCalc, m_iTraceFlags);
        case 1: {
            const platform::DateTime now = platform::LocalNow(m_ui.Loop().GetClock());
            return platform::Format(strings.Get(kIdsKflAdapt).c_str(), m_iAdaptationType,
                                    d.AdaptationPeriod, d.RecoveryPeriod, now.month, now.day,
                                    now.hour, now.minute, now.second);
        }
        default:
            return std::string();
    }
}

std::string CGlimmetCtrl::GenerateLogInfo(const std::string& /*szKFLFileName*/, int16_t /*iID*/,
                                          int16_t /*iIDX*/) {
    // The three arguments play no part: the line tells the module's firmware when the link is up
    // and OFFLINE when it is not, with a line end either way.
    return (IsLinkOnline() ? m_module.FirmwareText(0) : std::string("OFFLINE")) + "\r\n";
}

int16_t CGlimmetCtrl::EpromOK(float fPromVer) {
    const auto whole = static_cast<int>(std::trunc(fPromVer));
    // A whole part of 2 or more passes whatever the fraction. With 1 the fraction decides: 1.80
    // leaves 0.80 and passes, 1.50 leaves 0.50 and fails. Below 1, as with 0.90, the version fails
    // at once.
    if (whole > 1 || (whole == 1 && fPromVer - 1.0f >= kMinimumFirmwareMinor)) {
        return 1;
    }
    MessageBox(
        platform::Format("PELNO Eprom [%.2f] incompatable with KFL.\r\n\r\nMinimum PELNO "
                         "Eprom Version %.2f expected\r\nPlease Contact Dravik",
                         static_cast<double>(fPromVer), static_cast<double>(kMinimumFirmware)),
        "Glimmet", platform::MB_OK | platform::MB_ICONWARNING);
    return 0;
}

int32_t CGlimmetCtrl::PluginStatus(int32_t /*iContext*/) {
    return m_iStatusWord;
}

// --- the host's menu actions -----------------------------------------------------------

int16_t CGlimmetCtrl::DoGlmMenuItem(int16_t iWantedAction) {
    switch (iWantedAction) {
        case 1000:
            PostMessage(UM_MODULE_STATE, kStepNothing, 0);
            // The answer is 1 only while the module is idle; a busy module gives the same 7 as an
            // unknown action.
            return m_module.GetStatusMode() == CKflModule::kStatusIdle ? 1 : 7;
        case 1002: {
            CAboutKflDlg about(this);
            if (IsLinkOnline()) {
                about.m_szText = m_module.FirmwareText(0);
            }
            about.DoModal();
            return 1;
        }
        case 1003:
            ResetGraphs();
            return 1;
        default:
            return 7;
    }
}

void CGlimmetCtrl::ResetGraphs() {
    m_trace.Reset();
    m_pnPlot.FreePoints();
    m_bFullRepaint = 1;
    RepaintControl();
}

// --- context menu, keys and focus ---------------------------------------------------------

void CGlimmetCtrl::ShowContextMenu(int x, int y) {
    // No menu opens while the module is tuning or the control is collapsed; both the mode and the
    // code are checked, as either can show tuning.
    if (m_module.GetStatusMode() == CKflModule::kStatusTuning ||
        m_module.GetCode() == CKflModule::kCodeTuning || !m_bExpanded) {
        return;
    }
    const std::unique_ptr<platform::Menu> menu =
        platform::Menu::FromTemplate(res::dialogs::GlimmetContextMenu());
    // The popup belongs to menu, which must therefore live until tracking has ended.
    platform::Menu* popup = menu->GetSubMenu(0);
    if (popup == nullptr) {
        return;
    }
    using platform::MF_BYCOMMAND;
    using platform::MF_BYPOSITION;
    popup->ModifyMenu(ID_TOGGLE_PLOT, MF_BYCOMMAND, ID_TOGGLE_PLOT,
                      m_bDataPlotShown ? "Switch to Time Plot" : "Switch to Data Plot");
    popup->InsertMenu(1, MF_BYPOSITION | platform::MF_SEPARATOR, 0, "");
    if (m_bDataPlotShown) {
        popup->ModifyMenu(ID_TOGGLE_AXIS, MF_BYCOMMAND, ID_TOGGLE_AXIS, m_pnPlot.Title(1));
        // Position 3 already counts the separator inserted at 1 above, so the order of these two
        // inserts matters.
        popup->InsertMenu(3, MF_BYPOSITION | platform::MF_SEPARATOR, 0, "");
    } else {
        // The axis choice applies to the data plot alone, so the time plot's menu goes without it.
        popup->RemoveMenu(ID_TOGGLE_AXIS, MF_BYCOMMAND);
    }
    OnMenuCommand(platform::TrackContextMenu(*popup, *this, platform::Point{x, y}));
}

void CGlimmetCtrl::OnMenuCommand(uint32_t id) {
    switch (id) {
        case ID_TOGGLE_PLOT:
            // The menu takes the same path as the buttons, so both ways of switching behave alike.
            OnModuleButton(IDC_TRACE_PLOT);
            break;
        case ID_TOGGLE_AXIS:
            OnModuleButton(IDC_PLOT);
            break;
        case ID_RESET_GRAPHS:
            ResetGraphs();
            break;
        case ID_GRAPH_PREFERENCES: {
            // EditKFLOptions takes these by non-const reference, so it is given local copies and
            // the members cannot be altered through its arguments.
            int32_t definitionId = m_iDefinitionId;
            int32_t index = m_iDefinitionIndex;
            std::string file = m_szDefinitionFile;
            EditKFLOptions(1, definitionId, index, file, m_szUserDir);
            break;
        }
        default:
            break;
    }
}

bool CGlimmetCtrl::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message != platform::WM_KEYDOWN && msg.message != platform::WM_SYSCHAR) {
        return Window::PreTranslateMessage(msg);
    }
    // This runs for both message kinds, before the keys below are limited to WM_KEYDOWN. Returning
    // true ends the message here.
    switch (msg.wParam) {
        case 'D':
        case 'T':
        case 'd':
        case 't':
            // The letters of the analyser's own keys do nothing here.
            return true;
        default:
            break;
    }
    if (msg.message != platform::WM_KEYDOWN) {
        return Window::PreTranslateMessage(msg);
    }
    switch (msg.wParam) {
        case platform::VK_RETURN:
            // When no button was pressed the result is false, and Return is left to normal
            // handling.
            return PressFocusedButton() == 1;
        case platform::VK_LEFT:
        case platform::VK_UP:
            MoveFocus(1);
            return true;
        case platform::VK_RIGHT:
        case platform::VK_DOWN:
            MoveFocus(0);
            return true;
        case kVkApps:
            ShowContextMenu(0, 0);
            return true;
        default:
            return Window::PreTranslateMessage(msg);
    }
}

void CGlimmetCtrl::MoveFocus(int backwards) {
    platform::Window* focus = GetFocus();
    // A focused window that is not a direct child of this control cannot serve as a starting
    // point, so the search then begins without one.
    if (focus != nullptr && focus->GetParent() != this) {
        focus = nullptr;
    }
    if (platform::Window* next = GetNextDlgTabItem(focus, backwards != 0)) {
        next->SetFocus();
    }
}

int CGlimmetCtrl::PressFocusedButton() {
    const platform::Window* focus = GetFocus();
    const CGlimmetButton* record = GetButton(IDC_RECORD);
    // Without any focus, Return means record, unless the record button exists and is disabled. In
    // that case the id stays 0 and goes through the range check below instead of starting a
    // record.
    if (focus != nullptr || (record != nullptr && !record->IsWindowEnabled())) {
        const uint32_t id = focus != nullptr ? focus->GetDlgCtrlID() : 0;
        // The check relies on the button ids lying between IDC_LAYOUT and IDC_PLOT; a new button
        // needs an id in that range for Return to press it.
        if (id < IDC_LAYOUT || id > IDC_PLOT) {
            return 0;
        }
        OnModuleButton(id);
        return 1;
    }
    PostMessage(UM_MODULE_STATE, kStepRecord, 0);
    return 1;
}

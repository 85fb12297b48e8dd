// The parameters editor's block dialogs and the custom cuvette: each works
// on copies and hands its values back only after OK with its own modified
// flag set.
#include "controls/users/CMendraCtrl.h"
#include "controls/users/ParamDlgBLine2.h"
#include "controls/users/ParamDlgBLine3.h"
#include "controls/users/ParamDlgBLine4.h"
#include "controls/users/ParamDlgBLine5.h"
#include "controls/users/ParamDlgBLine6.h"
#include "controls/users/ParametersEditor.h"
#include "lib/settings/CHqvFile.h"

// Opens the cuvette dialog on values freshly read through CHqvFile for the default chamber of the
// current probe, so constants edited earlier are not offered again. Only the chamber type and
// probe base type carry over from the working copy.
int ParametersEditor::CuvetteConstants() {
    const ProbeDefinition current = Definition();
    const int defaultChamber = CHqvFile::GetDefaultChamberType(current.ProbeBaseType);
    CHqvFile hqv(m_ctrl.GetHost(), m_szAppPath);
    hqv.SelectProbe(current.ProbeBaseType, defaultChamber);
    ProbeDefinition fresh = hqv.m_Definition;
    fresh.ChamberType = current.ChamberType;
    fresh.ChamberBaseType = defaultChamber;
    fresh.ProbeBaseType = current.ProbeBaseType;

    ParamDlgBLine3 dlg(this);
    dlg.m_Definition = fresh;
    dlg.m_bConnected = m_bConnected;
    dlg.m_AppPath = m_szAppPath;
    dlg.m_HelpFile = m_ctrl.GetHelpPath();
    const int result = dlg.DoModal();
    if (result == platform::IDOK && dlg.m_bModified == 1) {
        // The definition must be stored first because ApplyChamber reads it back. Its rebuild
        // argument is 0, as 1 would load the chamber's definition again over the constants just
        // entered.
        SetDefinition(dlg.m_Definition);
        m_bParamsModified = 1;
        ApplyChamber(dlg.m_Definition.ChamberType, 0);
    }
    return result;
}

void ParametersEditor::OnCustomAccessory() {
    ProbeDefinition d = Definition();
    const int32_t chamber = d.ChamberType;
    const int32_t chamberBase = d.ChamberBaseType;
    // CuvetteConstants takes its types from the working copy, so the unsaved custom type has to be
    // stored there before the call.
    d.ChamberType = CHqvFile::kCustomUnsaved;
    d.ChamberBaseType = CHqvFile::GetDefaultChamberType(d.ProbeBaseType);
    SetDefinition(d);
    if (CuvetteConstants() == platform::IDOK) {
        // A cuvette the dialog saved is listed now.
        FillAccessoryList();
        return;
    }
    // Any result but IDOK puts back just the two chamber fields, as nothing else in the definition
    // was touched.
    d = Definition();
    d.ChamberType = chamber;
    d.ChamberBaseType = chamberBase;
    SetDefinition(d);
}

// BlockDialog must offer SetValues, GetValues, m_HelpFile, DoModal and m_bModified. The copy taken
// before the dialog runs lets ShowTakenBack rewrite only the edits whose values differ.
template <class BlockDialog>
void ParametersEditor::EditInSetDialog(BlockDialog& dlg) {
    const ParamSet before = m_WorkingCopy;
    dlg.SetValues(m_WorkingCopy);
    dlg.m_HelpFile = m_ctrl.GetHelpPath();
    if (dlg.DoModal() == platform::IDOK && dlg.m_bModified == 1) {
        dlg.GetValues(m_WorkingCopy);
        m_bParamsModified = 1;
        ShowTakenBack(before);
    }
    UpdateCaption();
}

void ParametersEditor::OnSystemSetup() {
    ParamDlgBLine2 dlg(this);
    dlg.m_AppPath = m_szAppPath;
    EditInSetDialog(dlg);
}

void ParametersEditor::OnCuvetteEnvironment() {
    ParamDlgBLine4 dlg(this);
    EditInSetDialog(dlg);
}

// Block 5 has its own transfer pair, and no edit is rewritten afterwards, only the caption.
void ParametersEditor::OnAnalogOutputs() {
    ParamDlgBLine5 dlg(this);
    dlg.SetBlock5(m_WorkingCopy);
    dlg.m_HelpFile = m_ctrl.GetHelpPath();
    if (dlg.DoModal() == platform::IDOK && dlg.m_bModified == 1) {
        dlg.GetBlock5(m_WorkingCopy);
        m_bParamsModified = 1;
    }
    UpdateCaption();
}

void ParametersEditor::OnPelnoTime() {
    ParamDlgBLine6 dlg(this);
    dlg.m_HelpFile = m_ctrl.GetHelpPath();
    // The finished line goes straight to the control as an event; the working copy and its
    // modified flag stay as they were.
    if (dlg.DoModal() == platform::IDOK && dlg.m_bLineReady == 1) {
        m_ctrl.FireSetBLine6(dlg.m_Line);
    }
}

// The parameters editor's fields: the accessory, light, leaf temperature and
// zero-mode lists and the edits, and how a choice rebuilds the working copy.
#include <cstdlib>

#include "controls/users/AddOnChoice.h"
#include "controls/users/CMendraCtrl.h"
#include "controls/users/ParametersEditor.h"
#include "lib/records/CBLine1Texts.h"
#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"

using platform::Format;

namespace {

// One row stands for a whole combination. The index in the table is also the row number in the
// list, so AccessoryRowOf's return values must follow any change of order. A chamberType of -1
// means no chamber.
struct AccessoryRow {
    const char* text;
    int probeType;
    int chamberType;
    int pluginType;
};

// The rows the dialog brings: probe type, chamber type and add-on in one.
constexpr AccessoryRow kAccessories[ParametersEditor::kAccessoryRows] = {
    {"Pelno 2 Analyzer only", 0, -1, 0},
    {"HQV6 (U) 18mm diameter insert", 1, 0, 0},
    {"HQV6 (U) 25mm x 7mm insert", 1, 1, 0},
    {"HQV6 (U) 25mm x 18mm insert", 1, 2, 0},
    {"HQV6 (A) Arabidopsis", 1, 22, 0},
    {"HQV5 (B)", 1, 8, 0},
    {"HQV5 (N)", 1, 10, 0},
    {"HQV5 (C)", 1, 11, 0},
    {"HQV5 (P)", 1, 12, 0},
    {"HQV4 (B)", 3, 3, 0},
    {"HQV4 (N)", 3, 5, 0},
    {"HQV4 (C)", 3, 6, 0},
    {"HQV4 (P)", 3, 7, 0},
    {"GKQ-1 Soil Respiration Chamber", 5, 15, 0},
    {"WXA-2 Closed, Canopy Assimilation Chamber", 5, 16, 0},
    {"WXA-3 Open, Rigid AssimilationChamber, 150mm dia", 4, 23, 0},
    {"WXA-3 Open, SemiRigid Assimilation Chamber, 300mm dia", 4, 24, 0},
    {"WXA-3 Open, SemiRigid Assimilation Chamber, 500mm dia", 4, 25, 0},
    {"WXA-4", 5, 26, 0},
    {"KFL Corvane", 1, 0, 1},
};

constexpr int kCustomRowData = 1000;

// Six significant digits hide the rounding of a float: 0.3f shows as 0.3 and not as 0.300000012.
std::string FloatText(float value) {
    return Format("%.6g", static_cast<double>(value));
}

// The cuvette flow a chamber starts with.
float DefaultFlow(int probeBaseType, int chamberBaseType) {
    // Probe base type 5 gets 0 whatever its chamber. For types 1 to 3 the chamber decides: chamber
    // 5 gives 300, chamber 6 gives 400 and chamber 3 falls through to 200. Other probes also get
    // 200.
    if (probeBaseType == 5) {
        return 0;
    }
    if (probeBaseType >= 1 && probeBaseType <= 3) {
        switch (chamberBaseType) {
            case 2:
            case 5:
            case 10:
                return 300;
            case 6:
            case 7:
            case 11:
            case 12:
                return 400;
            default:
                break;
        }
    }
    return 200;
}

}  // namespace

// A row outside the table gives an empty text instead of reading past the array.
std::string ParametersEditor::AccessoryText(int row) {
    return row >= 0 && row < kAccessoryRows ? kAccessories[row].text : std::string();
}

// Decodes the definition from the bytes in the working copy and returns it by value. Changes to
// the result have no effect until SetDefinition writes them back.
ProbeDefinition ParametersEditor::Definition() const {
    return ProbeDefinition::Read(m_WorkingCopy.probeDefinition.data());
}

// Overwrites the stored definition as a whole. A caller that holds a copy across a call which also
// stores one must read it again first, or it would undo that change.
void ParametersEditor::SetDefinition(const ProbeDefinition& d) {
    d.Write(m_WorkingCopy.probeDefinition.data());
}

// The class depends on both the probe base type and the chamber type, so it is worked out on each
// call and follows every change of the definition.
int ParametersEditor::ProbeClass() const {
    const ProbeDefinition d = Definition();
    CHqvFile hqv(m_szAppPath);
    return hqv.GetProbeClass(d.ProbeBaseType, d.ChamberType);
}

// The add-on type is held twice, in the editor and in the entry. Setting both here keeps the
// lists, which go by the member, in step with what is saved.
void ParametersEditor::SetPluginType(int pluginType) {
    m_iPluginType = pluginType;
    m_WorkingCopy.addOnType = pluginType;
}

void ParametersEditor::ClearPluginLink() {
    m_WorkingCopy.addOnFile.Set("");
    m_WorkingCopy.addOnId = 0;
    m_WorkingCopy.addOnIndex = 0;
}

// Refilling and refreshing.

void ParametersEditor::RefillLists() {
    // The guard is a counter, not a flag, because fills nest: Refresh calls ShowValues, which
    // raises it from 1 to 2 and back to 1. A plain reset there would let later notifications
    // through as edits.
    ++m_bFilling;
    const ProbeDefinition d = Definition();
    m_ProbeList.FillProbeTypes(m_szAppPath, m_WorkingCopy.iProbeType);
    m_ChamberList.Fill(m_szAppPath, m_WorkingCopy.iProbeType, d.ChamberType, 1);
    FillAddOnCombo(&m_AddOnList, m_iPluginType, d.ProbeBaseType, d.ChamberType, d.ChamberBaseType);
    FillLightList(m_WorkingCopy.iProbeType, d.ChamberBaseType, m_WorkingCopy.iLightType);
    // This comes after the ordinary light fill because AddOnLight forces light type 1, fills the
    // list again and leaves it disabled.
    if (m_iPluginType == CMendraCtrl::kPluginFluorescence) {
        AddOnLight();
    }
    Refresh(m_bParamsModified);
    FillAccessoryList();
    --m_bFilling;
}

void ParametersEditor::Refresh(int bModified) {
    m_bParamsModified = bModified;
    // The limits come first because they may raise values in the working copy that the Show
    // methods then copy into the fields.
    FlowLimits();
    UpdateCaption();
    ApplyRefreshEnabling();
    ShowBlock1Fields();
    ShowBlock2Fields();
    ShowValues();
}

// Raises the sample flow to the least the probe class allows, then keeps the cuvette flow at least
// 50 above it. With a sample flow of 300, a cuvette flow of 300 becomes 350, while 400 stays.
void ParametersEditor::FlowLimits() {
    ParamSet& w = m_WorkingCopy;
    const int minimum = CBLine1Texts().GetMinAnalysisFlow(ProbeClass());
    if (w.iSampleFlow < minimum) {
        w.iSampleFlow = static_cast<int16_t>(minimum);
    }
    const float least = static_cast<float>(w.iSampleFlow + 50);
    if (w.fFlow < least) {
        w.fFlow = least;
    }
}

void ParametersEditor::ShowBlock1Fields() {
    ParamSet& w = m_WorkingCopy;
    ++m_bFilling;
    m_ZeroModeList.FillZeroModes(w.iZType, 0, 0);
    --m_bFilling;
    m_iAnalysisFlow = w.iSampleFlow;
    auto* limit = GetDlgItem(kIdAveragingLimit);
    auto* averaging = GetDlgItem(kIdAveraging);
    // An iAVBit of 1 means averaging is off; another value is the limit itself. With 30 the box is
    // on and the limit reads 30. Where the probe does not allow averaging, the working copy is
    // also set to 1, so a limit from an earlier probe does not survive.
    if (CBLine1Texts().IsAveragingAllowed(Definition().ProbeBaseType) == 1) {
        averaging->EnableWindow(true);
        if (w.iAVBit == 1) {
            m_bAveraging = 0;
            limit->EnableWindow(false);
            m_iAveragingLimit = 1;
        } else {
            m_bAveraging = 1;
            limit->EnableWindow(true);
            m_iAveragingLimit = w.iAVBit;
        }
    } else {
        w.iAVBit = 1;
        averaging->EnableWindow(false);
        limit->EnableWindow(false);
        m_bAveraging = 0;
        m_iAveragingLimit = 1;
    }
}

void ParametersEditor::ShowBlock2Fields() {
    const ParamSet& w = m_WorkingCopy;
    const ProbeDefinition d = Definition();
    const int probeClass = ProbeClass();
    GetDlgItem(kIdLeafArea)
        ->EnableWindow(CBLine4Texts().IsControlAvailable(probeClass, w.iPumpMode, w.iPARType, 1,
                                                         CBLine4Texts::kLeafArea, 0) == 1);
    m_fLeafArea = w.fLAR;

    const CBLine2Texts texts;
    if (texts.IsCuvetteProbe(d.ProbeBaseType) == 1) {
        GetDlgItem(kIdBoundaryLayer)->EnableWindow(true);
        // A custom cuvette with a type above the unsaved one and a serial number of at least 1
        // shows the boundary layer of its own definition. Other cuvettes show the entry's fRB.
        const bool savedCustom = d.ChamberType > CHqvFile::kCustomUnsaved && d.SerialNumber >= 1;
        m_fBoundaryLayer = savedCustom ? d.BoundaryLayer : w.fRB;
    } else {
        GetDlgItem(kIdBoundaryLayer)->EnableWindow(false);
        m_fBoundaryLayer = 0.1f;
    }

    // The entry holds a fraction and the field a percentage: 0.5 shows as 50.
    m_fStomatalPercent = w.fRSFract * 100.0f;
    const int probe = w.iProbeType;
    const bool noStomata = probe == 0 || probe == 4 || probe == 5 || probe == 6 || probe == 7;
    GetDlgItem(kIdStomata)->EnableWindow(!noStomata);

    ++m_bFilling;
    m_LeafTempList.Fill(d.ProbeBaseType, w.iLTCal, d.ChamberType, d.ChamberBaseType);
    // Filling may leave another method current than the one in the entry. The entry's method is
    // then set and selected explicitly, so the list agrees with the working copy.
    if (m_LeafTempList.GetCurrentMethod() != w.iLTCal) {
        m_LeafTempList.SetCurrentMethod(w.iLTCal);
        m_LeafTempList.SelectMethod(w.iLTCal, d.ProbeBaseType, d.ChamberType, d.ChamberBaseType);
    }
    --m_bFilling;
}

// Writes the members into the edits and replaces whatever was typed there. ShowTakenBack avoids
// this method for that reason and writes single fields instead.
void ParametersEditor::ShowValues() {
    ++m_bFilling;
    SetDlgItemText(kIdLeafArea, FloatText(m_fLeafArea));
    SetDlgItemText(kIdBoundaryLayer, FloatText(m_fBoundaryLayer));
    SetDlgItemText(kIdStomata, FloatText(m_fStomatalPercent));
    SetDlgItemText(kIdAnalysisFlow, Format("%d", m_iAnalysisFlow));
    SetDlgItemText(kIdAveragingLimit, Format("%d", m_iAveragingLimit));
    CheckDlgButton(kIdAveraging, m_bAveraging);
    --m_bFilling;
}

// A block dialog's values are in the working copy: the fields it changed
// show them, so that taking the controls later does not put back what the
// dialog replaced; the others keep what the person typed.
void ParametersEditor::ShowTakenBack(const ParamSet& before) {
    const ParamSet& w = m_WorkingCopy;
    // Read before the refresh, so that it records the person's own setting of the box, which may
    // not be in the working copy yet.
    const int checked = IsDlgButtonChecked(kIdAveraging);
    ApplyRefreshEnabling();
    ShowBlock1Fields();
    ShowBlock2Fields();
    ++m_bFilling;
    if (w.fLAR != before.fLAR) {
        SetDlgItemText(kIdLeafArea, FloatText(m_fLeafArea));
    }
    if (w.fRB != before.fRB) {
        SetDlgItemText(kIdBoundaryLayer, FloatText(m_fBoundaryLayer));
    }
    if (w.fRSFract != before.fRSFract) {
        SetDlgItemText(kIdStomata, FloatText(m_fStomatalPercent));
    }
    if (w.iSampleFlow != before.iSampleFlow) {
        SetDlgItemText(kIdAnalysisFlow, Format("%d", m_iAnalysisFlow));
    }
    if (w.iAVBit != before.iAVBit) {
        SetDlgItemText(kIdAveragingLimit, Format("%d", m_iAveragingLimit));
        CheckDlgButton(kIdAveraging, m_bAveraging);
    } else {
        // ShowBlock1Fields enabled the limit according to the working copy. As the dialog did not
        // change averaging, the limit follows the box again, provided the probe allows averaging.
        const bool allowed = GetDlgItem(kIdAveraging)->IsWindowEnabled();
        GetDlgItem(kIdAveragingLimit)->EnableWindow(allowed && checked == 1);
    }
    --m_bFilling;
    UpdateCaption();
}

// Probe, chamber and light.

void ParametersEditor::ChangeProbeType(int probeType) {
    ProbeDefinition d = Definition();
    if (probeType == d.ProbeBaseType) {
        return;
    }
    const int chamber = CHqvFile::GetDefaultChamberType(probeType);
    CHqvFile hqv(m_ctrl.GetHost(), m_szAppPath);
    hqv.SelectProbe(probeType, chamber);
    d = hqv.m_Definition;
    ParamSet& w = m_WorkingCopy;
    w.iProbeType = static_cast<int16_t>(probeType);
    d.ProbeBaseType = probeType;
    d.ChamberType = chamber;

    // Probe type 4 starts with a limit of 100, type 5 with 1, which means averaging off, and the
    // others with 30.
    w.iAVBit = probeType == 4 ? 100 : probeType == 5 ? 1 : 30;
    w.iPumpMode = probeType <= 3 ? 1 : 0;
    w.iPARType = 0;
    w.iLightType = static_cast<int16_t>(d.LightType);
    if (probeType == 2 || probeType == 3) {
        w.iControlT = 0;
    }
    if (probeType == 5) {
        w.iRecTimeStore = 0;
    }
    hqv.SetProbeType(probeType, 1);
    d.Name = hqv.m_ProbeName;
    d.Description = hqv.m_ProbeDescription;
    SetDefinition(d);
    // Runs last because it reads the stored definition and derives the flow, leaf area, leaf
    // temperature method and add-on from it.
    ApplyChamber(chamber, 1);
}

// Moves the entry to a chamber and brings the dependent values and lists into line. With rebuild 1
// the definition is loaded again for the chamber; with 0 the stored one is kept and only its
// chamber type changes.
void ParametersEditor::ApplyChamber(int chamberType, int rebuild) {
    ProbeDefinition d = Definition();
    if (rebuild == 1) {
        CHqvFile hqv(m_ctrl.GetHost(), m_szAppPath);
        // If the probe and chamber cannot be selected, the present definition stays in use with
        // the new chamber type.
        if (hqv.SelectProbe(d.ProbeBaseType, chamberType) == 1) {
            m_bParamsModified = 1;
            d = hqv.m_Definition;
        }
    }
    d.ChamberType = chamberType;
    SetDefinition(d);
    ParamSet& w = m_WorkingCopy;
    ++m_bFilling;
    m_ChamberList.Fill(m_szAppPath, w.iProbeType, chamberType, 1);
    --m_bFilling;
    // Without a rebuild, a definition with no serial number leaves the leaf area of the entry
    // alone.
    if (d.SerialNumber > 0 || rebuild == 1) {
        w.fLAR = d.LeafArea;
    }
    FillAddOnCombo(&m_AddOnList, m_iPluginType, d.ProbeBaseType, chamberType, d.ChamberBaseType);
    // An add-on that does not go with the new chamber is dropped completely, in the editor's
    // members and in the entry, so no link to its options file remains.
    if (IsAddOnChoiceAvailable(m_iPluginType, d.ProbeBaseType, chamberType, d.ChamberBaseType) ==
        0) {
        SetPluginType(0);
        m_iPluginID = 0;
        m_iPluginIndex = 0;
        m_szPluginFile.clear();
        ClearPluginLink();
    }
    if (m_iPluginType == CMendraCtrl::kPluginFluorescence) {
        AddOnLight();
        Refresh(m_bParamsModified);
    } else {
        FillLightList(d.ProbeBaseType, d.ChamberBaseType, d.LightType);
    }
    // AddOnLight may have stored a new light type and transmission since d was read. Without
    // reading it again, the lines below would put the old values into the entry.
    d = Definition();
    w.iLightType = static_cast<int16_t>(d.LightType);
    w.iProbeType = static_cast<int16_t>(d.ProbeBaseType);
    w.fRB = d.BoundaryLayer;
    w.fTrans = d.Transmission;
    // Only a starting value: Refresh runs FlowLimits, which can raise it. A start of 0 with a
    // sample flow of 100 ends as 150.
    w.fFlow = DefaultFlow(d.ProbeBaseType, d.ChamberBaseType);
    w.iLTCal = static_cast<int16_t>(CBLine2Texts().GetAllowedLeafTempMethod(
        d.ProbeBaseType, -1, chamberType, d.ChamberBaseType));
    Refresh(m_bParamsModified);
}

void ParametersEditor::FillLightList(int probeType, int chamberBaseType, int lightType) {
    ++m_bFilling;
    m_LightList.ResetContent();
    if (CBLine2Texts().IsCuvetteProbe(probeType) == 1) {
        m_LightList.Fill(probeType, chamberBaseType, lightType);
    } else {
        // A probe without a cuvette has no light source to choose, so its list stays empty and
        // disabled.
        m_LightList.EnableWindow(false);
    }
    --m_bFilling;
}

// Looks up the PAR factor and transmission for the light type in the working copy, which callers
// must therefore set first. The transmission is stored in both the definition and the entry.
void ParametersEditor::LightFactors() {
    ProbeDefinition d = Definition();
    CHqvFile hqv(m_ctrl.GetHost(), m_szAppPath);
    hqv.SelectProbe(d.ProbeBaseType, d.ChamberType);
    hqv.SelectLightSource(m_WorkingCopy.iLightType);
    d.fPARX = hqv.m_Definition.fPARX;
    d.Transmission = hqv.m_Definition.Transmission;
    SetDefinition(d);
    m_WorkingCopy.fTrans = d.Transmission;
}

void ParametersEditor::AddOnLight() {
    ProbeDefinition d = Definition();
    d.LightType = 1;
    SetDefinition(d);
    m_WorkingCopy.iLightType = 1;
    FillLightList(d.ProbeBaseType, d.ChamberBaseType, 1);
    LightFactors();
    // Disabled after the fill, so the person cannot move the light away from type 1 while the
    // add-on is in use.
    m_LightList.EnableWindow(false);
}

int ParametersEditor::EditPluginOptions() {
    ParamSet& w = m_WorkingCopy;
    // The control works on local copies, so an answer other than 100 or 200 leaves the link in the
    // entry untouched. When accepted, the entry counts as modified only if the file, id or index
    // really differs.
    std::string file = w.addOnFile.Get();
    int32_t id = w.addOnId;
    int32_t index = w.addOnIndex;
    int32_t result = 0;
    m_ctrl.FireDoEditPluginOptions(static_cast<int16_t>(m_iPluginType), 0, file, id, index, result,
                                   m_szUserDir, 1);
    if (result != 100 && result != 200) {
        return 0;
    }
    if (file != w.addOnFile.Get() || id != w.addOnId || index != w.addOnIndex) {
        m_bParamsModified = 1;
        w.addOnFile.Set(file);
        w.addOnId = id;
        w.addOnIndex = index;
    }
    return 1;
}

// The accessory list.

void ParametersEditor::FillAccessoryList() {
    // The custom rows are appended behind the template's rows. Without all of those, row numbers
    // would no longer match kAccessories, so nothing is filled.
    if (m_AccessoryList.GetCount() < kAccessoryRows) {
        return;
    }
    ++m_bFilling;
    for (int row = 0; row < kAccessoryRows; ++row) {
        // The item data differs by kind of row: a template row holds its own index, a custom row
        // the chamber type of its cuvette.
        m_AccessoryList.SetItemData(row, row);
    }
    // Earlier custom rows are removed from the end before the file is read, otherwise each refill
    // would list them twice.
    while (m_AccessoryList.GetCount() > kAccessoryRows) {
        m_AccessoryList.DeleteString(m_AccessoryList.GetCount() - 1);
    }
    CHqvFile hqv(m_ctrl.GetHost(), m_szAppPath);
    if (hqv.Load() == 1) {
        while (hqv.ReadNextEntry() > 0) {
            const int row =
                m_AccessoryList.AddString(Format("[CC] %s", hqv.m_Definition.Name.c_str()));
            m_AccessoryList.SetItemData(row, hqv.m_Definition.ChamberType);
        }
    }
    m_AccessoryList.SetCurSel(AccessoryRowOf(Definition().ChamberType, m_iPluginType));
    --m_bFilling;
}

int ParametersEditor::AccessoryRowOf(int chamberType, int pluginType) const {
    // The add-on is checked first because its row shares chamber type 0 with row 1; the chamber
    // alone could not tell them apart.
    if (pluginType == CMendraCtrl::kPluginFluorescence) {
        return kRowAddOnModule;
    }
    // Several chamber types can share a row: 8 and 9 both show row 5, yet choosing that row gives
    // chamber type 8, as the table says.
    switch (chamberType) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
        case 4:
            return 9;
        case 5:
            return 10;
        case 6:
            return 11;
        case 7:
            return 12;
        case 8:
        case 9:
            return 5;
        case 10:
            return 6;
        case 11:
            return 7;
        case 12:
            return 8;
        case 13:
        case 21:
        case 23:
            return 15;
        case 14:
        case 24:
            return 16;
        case 15:
            return 13;
        case 16:
            return 14;
        case 20:
        case 25:
            return 17;
        case 22:
            return 4;
        case 26:
            return 18;
        default:
            break;
    }
    if (chamberType > CHqvFile::kCustomUnsaved) {
        // Custom chambers are found by item data, searching from the end, so the last of several
        // equal ones is chosen. An unlisted chamber falls back to row 0.
        for (int row = m_AccessoryList.GetCount() - 1; row >= kAccessoryRows; --row) {
            if (m_AccessoryList.GetItemData(row) == chamberType) {
                return row;
            }
        }
    }
    return 0;
}

void ParametersEditor::AccessoryOfRow(int row, int& probeType, int& chamberType,
                                      int& pluginType) const {
    // The caller must have ruled out a negative row, since the table is indexed directly here.
    if (row < kAccessoryRows) {
        probeType = kAccessories[row].probeType;
        chamberType = kAccessories[row].chamberType;
        pluginType = kAccessories[row].pluginType;
        return;
    }
    const intptr_t data = m_AccessoryList.GetItemData(row);
    chamberType = data > CHqvFile::kCustomUnsaved ? static_cast<int>(data) : -1;
    pluginType = 0;
    // The list does not hold the probe of a custom cuvette, so it is looked up in the file by
    // chamber type and stays 0 if no entry matches.
    probeType = 0;
    CHqvFile hqv(m_ctrl.GetHost(), m_szAppPath);
    if (hqv.Load() == 1) {
        while (hqv.ReadNextEntry() > 0) {
            if (hqv.m_Definition.ChamberType == chamberType) {
                probeType = hqv.m_Definition.ProbeBaseType;
                break;
            }
        }
    }
}

// Handlers.

void ParametersEditor::OnAccessoryChange() {
    if (m_bFilling != 0) {
        return;
    }
    const int row = m_AccessoryList.GetCurSel();
    if (row < 0) {
        return;
    }
    if (m_AccessoryList.GetItemData(row) == kCustomRowData) {
        Box("Function not supported", platform::MB_OK);
        return;
    }
    int probeType = 0;
    int chamberType = 0;
    int pluginType = 0;
    AccessoryOfRow(row, probeType, chamberType, pluginType);
    // The probe is handled first, as ChangeProbeType installs the default chamber and may drop the
    // add-on. The comparisons below then see that new state and apply just what still differs from
    // the chosen row.
    if (probeType != Definition().ProbeBaseType) {
        m_bParamsModified = 1;
        ++m_bFilling;
        m_ProbeList.FillProbeTypes(m_szAppPath, probeType);
        --m_bFilling;
        ChangeProbeType(probeType);
        m_bSoilChamberMode = Definition().ProbeBaseType == 5 ? 1 : 0;
    }
    if (pluginType != m_iPluginType) {
        m_bParamsModified = 1;
        const int former = m_iPluginType;
        SetPluginType(pluginType);
        if (pluginType == 0) {
            ClearPluginLink();
        } else if (pluginType == CMendraCtrl::kPluginFluorescence) {
            AddOnLight();
            Refresh(1);
            // The options need the add-on type and its light in place before they open.
            if (EditPluginOptions() != 1) {
                // The entry keeps the probe change; only the add-on goes back.
                SetPluginType(former);
                FillAccessoryList();
            }
        }
        ApplyChamber(chamberType, 0);
    } else if (chamberType != Definition().ChamberType) {
        m_bParamsModified = 1;
        ApplyChamber(chamberType, 1);
    }
    UpdateCaption();
}

void ParametersEditor::OnLightChange() {
    if (m_bFilling != 0) {
        return;
    }
    // A negative type means no usable choice, and choosing the present light again does not mark
    // the entry as modified.
    const int data = m_LightList.GetLightType();
    if (data < 0 || data == m_WorkingCopy.iLightType) {
        return;
    }
    ProbeDefinition d = Definition();
    d.LightType = static_cast<int32_t>(data);
    SetDefinition(d);
    // Must be set before LightFactors, which takes the light type from here and not from the
    // definition.
    m_WorkingCopy.iLightType = static_cast<int16_t>(data);
    FillLightList(d.ProbeBaseType, d.ChamberBaseType, static_cast<int>(data));
    LightFactors();
    m_bParamsModified = 1;
    UpdateCaption();
}

void ParametersEditor::OnLeafTempChange() {
    if (m_bFilling != 0) {
        return;
    }
    const int sel = m_LeafTempList.GetCurSel();
    if (sel < 0) {
        return;
    }
    // The method comes from the item data because the list depends on probe and chamber, so a row
    // number does not identify a method.
    const auto method = static_cast<int16_t>(m_LeafTempList.GetItemData(sel));
    if (method != m_WorkingCopy.iLTCal) {
        m_WorkingCopy.iLTCal = method;
        m_LeafTempList.SetCurrentMethod(method);
        m_bParamsModified = 1;
        UpdateCaption();
    }
}

void ParametersEditor::OnZeroModeChange() {
    if (m_bFilling != 0) {
        return;
    }
    const int sel = m_ZeroModeList.GetCurSel();
    if (sel < 0) {
        return;
    }
    if (sel != m_WorkingCopy.iZType) {
        // Here the row number itself is stored as the zero mode, so the list's rows must stay in
        // the order of the mode values.
        m_WorkingCopy.iZType = static_cast<int16_t>(sel);
        m_bParamsModified = 1;
        UpdateCaption();
    }
}

// Typing only marks the entry as modified; the text stays in the control and is not copied into
// the working copy here.
void ParametersEditor::OnFieldChange() {
    if (m_bFilling != 0) {
        return;
    }
    m_bParamsModified = 1;
    UpdateCaption();
}

void ParametersEditor::OnAveraging() {
    int limit = std::atoi(GetDlgItemText(kIdAveragingLimit).c_str());
    if (IsDlgButtonChecked(kIdAveraging) == 1) {
        GetDlgItem(kIdAveragingLimit)->EnableWindow(true);
        m_bAveraging = 1;
        // A limit of 1 stands for averaging off, so switching it on with 1 in the field starts at
        // 30. Another typed limit, such as 60, is kept. Switching off sets the field back to 1.
        if (limit == 1) {
            limit = 30;
        }
    } else {
        GetDlgItem(kIdAveragingLimit)->EnableWindow(false);
        m_bAveraging = 0;
        limit = 1;
    }
    m_iAveragingLimit = limit;
    ++m_bFilling;
    SetDlgItemText(kIdAveragingLimit, Format("%d", m_iAveragingLimit));
    --m_bFilling;
    m_bParamsModified = 1;
    UpdateCaption();
}

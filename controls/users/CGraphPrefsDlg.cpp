/*
 * Runs the graph settings dialog on m_Graph, which holds both a time plot with up to kTimeSlots
 * variables and a data plot of Y against X. Rebuild loads the current plot type into m_Slots and
 * derives the check boxes and the variable list from them; ShowCurrentSlot then fills the range
 * fields. Typed ranges go to m_Graph as soon as they lie within limits, while m_Accepted is the
 * copy that the fields are shown and restored from. Code that changes m_Graph therefore copies it
 * to m_Accepted before ShowCurrentSlot.
 */
#include "controls/users/CGraphPrefsDlg.h"

#include <algorithm>

#include "controls/users/CMendraCtrl.h"
#include "lib/records/CPluginTexts.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TextChars.h"
#include "resources/MendraEditorStrings.h"
#include "resources/SharedStrings.h"
#include "resources/dialogs/MendraEditorDialogs.h"

namespace {

constexpr uint32_t kIdsOnlyVariables = 16;
constexpr uint32_t kIdsAtLeastVariable = 17;
constexpr uint32_t kIdsMaxError = 18;
constexpr uint32_t kIdsNotSet = 21;
constexpr uint32_t kIdsMinError = 29;
constexpr uint32_t kIdsMins = 70;
constexpr uint32_t kIdsDataDetails = 75;
constexpr uint32_t kIdsTimeDetails = 76;
constexpr uint32_t kIdsSelectVariable = 77;
constexpr uint32_t kIdsShownOnY = 78;
constexpr uint32_t kIdsYAxis = 79;
constexpr uint32_t kIdsXAxis = 80;
constexpr uint32_t kIdsVarName = 100;
constexpr uint32_t kIdsTwoVariables = 204;
constexpr uint32_t kIdsTimePlot = 20338;
constexpr uint32_t kIdsDataPlot = 20339;
// The system menu's close command.
constexpr uint32_t kCmdClose = 57602;
constexpr int kRangeChars = 5;
constexpr int kTitleChars = 14;
// The smallest distance between an axis maximum and minimum.
constexpr int kMinSpan = 10;

// Check box of each variable type 0 to 14.
constexpr std::array<uint32_t, 15> kBoxes = {202, 203, 204, 205, 207, 210, 206, 208,
                                             211, 209, 212, 324, 325, 372, 373};

const res::StringTable& Strings() {
    static const res::StringTable table = [] {
        res::StringTable t;
        for (auto block : res::SharedStringBlocks()) {
            t.AddBlock(block);
        }
        t.AddBlock(res::MendraEditorStrings());
        return t;
    }();
    return table;
}

platform::Host& HostOf(platform::Ui* ui) {
    return ui->GetHost();
}

}  // namespace

CGraphPrefsDlg::CGraphPrefsDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::GraphPrefs(), ui), m_Parser(HostOf(&ui), Strings()) {
    ClearPlotDefinitions();
    // Posted after a range field loses the focus, with the field's id in wParam. The check is
    // silent, so a bad value is left for FullCheck to deal with.
    On(kCheckMessage, [this](uintptr_t wParam, intptr_t) {
        CheckRange(static_cast<uint32_t>(wParam), 0, 1);
        return intptr_t{1};
    });
}

// parent must already belong to a Ui, because the parser takes its host from there before the body
// runs.
CGraphPrefsDlg::CGraphPrefsDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::GraphPrefs(), parent),
      m_Parser(HostOf(parent->GetUi()), Strings()) {
    ClearPlotDefinitions();
    On(kCheckMessage, [this](uintptr_t wParam, intptr_t) {
        CheckRange(static_cast<uint32_t>(wParam), 0, 1);
        return intptr_t{1};
    });
}

const std::string& CGraphPrefsDlg::Str(uint32_t id) const {
    return Strings().Get(id);
}

void CGraphPrefsDlg::ClearPlotDefinitions() {
    for (PlotDefinition& d : m_PlotDefs) {
        d = PlotDefinition{};
        d.Type = PlotDefinition::kNone;
    }
}

// Takes the definition of one add-on variable, type 13 or 14, which lands at index 0 or 1. The
// first non-zero add-on type is kept, and a call with another one clears all definitions. Unusable
// limits or texts also clear them all, while a returnedType that differs from the requested one
// switches off only that entry.
void CGraphPrefsDlg::SetPlotDefinition(int addOnType, int requestedType, int returnedType,
                                       int maxAllowed, int minAllowed, int defaultMax,
                                       int defaultMin, const std::string& shortName,
                                       const std::string& longName, const std::string& units) {
    if (m_iAddOnType != 0 && m_iAddOnType != addOnType) {
        ClearPlotDefinitions();
        return;
    }
    m_iAddOnType = addOnType;
    if (requestedType != CGraphVarTable::kFirstAddOnType &&
        requestedType != CGraphVarTable::kSecondAddOnType) {
        ClearPlotDefinitions();
        return;
    }
    PlotDefinition& d = m_PlotDefs[static_cast<size_t>(requestedType - 13)];
    if (returnedType != requestedType) {
        d.Type = PlotDefinition::kNone;
        return;
    }
    const auto chars = [](const std::string& s) { return platform::ToChars(s).size(); };
    // The default range must lie inside the allowed one and must not be empty. With limits 0 and
    // 100, defaults of 0 and 50 pass, while 50 and 50 or 0 and 120 do not. Text lengths are
    // counted in characters, not bytes.
    const bool bad = minAllowed >= maxAllowed || defaultMax < minAllowed ||
                     defaultMax > maxAllowed || defaultMin < minAllowed ||
                     defaultMin > maxAllowed || defaultMin >= defaultMax || chars(shortName) > 2 ||
                     chars(longName) >= 20 || chars(units) > 14;
    if (bad) {
        ClearPlotDefinitions();
        return;
    }
    d.Type = requestedType;
    d.MaxLimit = maxAllowed;
    d.MinLimit = minAllowed;
    d.DefaultMax = defaultMax;
    d.DefaultMin = defaultMin;
    d.ShortName = shortName;
    d.LongName = longName;
    d.Units = units;
}

// Takes the add-on data and starting choices, then runs the dialog on whatever m_Graph already
// holds. An unknown plot type becomes a time plot, and a preselected variable outside the range
// becomes kNone. ctrl is kept as a pointer for OnPluginOptions, so it must live as long as the
// dialog is open.
int CGraphPrefsDlg::RunModal(CMendraCtrl& ctrl, int addOnType, int addOnIndex, int addOnId,
                             const std::string& addOnFile, int plotType, int preselected) {
    m_pCtrl = &ctrl;
    m_iAddOnType = addOnType;
    m_iAddOnIndex = addOnIndex;
    m_iAddOnId = addOnId;
    m_szAddOnFile = addOnFile;
    m_iPlotType = (plotType == kTimePlot || plotType == kDataPlot) ? plotType : kTimePlot;
    m_iPreselected = (preselected >= 0 && preselected <= 15) ? preselected : kNone;
    return DoModal();
}

// The position in kBoxes is the variable type and the value is the box's control id, so type 4
// gives 207 and type 5 gives 210. VarOfBox searches the other way. Types outside the table give
// kNone.
uint32_t CGraphPrefsDlg::BoxOfVar(int type) {
    if (type < 0 || type >= static_cast<int>(kBoxes.size())) {
        return kNone;
    }
    return kBoxes[static_cast<size_t>(type)];
}

int CGraphPrefsDlg::VarOfBox(uint32_t box) {
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        if (kBoxes[i] == box) {
            return static_cast<int>(i);
        }
    }
    return kNone;
}

// Slots.

int CGraphPrefsDlg::SlotVar(int slot) const {
    if (slot < 0 || slot >= kTimeSlots) {
        return kNone;
    }
    return VarOfBox(static_cast<uint32_t>(m_Slots[static_cast<size_t>(slot)]));
}

// Loads m_Slots from the settings of the current plot type. A slot holds the id of a check box,
// not a variable type; in a data plot slot 0 is Y and slot 1 is X, and the rest stay kNone.
void CGraphPrefsDlg::SlotsFromBlock() {
    m_Slots = {kNone, kNone, kNone, kNone};
    if (m_iPlotType == kDataPlot) {
        m_Slots[0] = static_cast<int>(BoxOfVar(m_Graph.DataPlotY));
        m_Slots[1] = static_cast<int>(BoxOfVar(m_Graph.DataPlotX));
        return;
    }
    for (size_t i = 0; i < kTimeSlots; ++i) {
        m_Slots[i] = static_cast<int>(BoxOfVar(m_Graph.TimePlotVar[i]));
    }
}

// Writes the slots back for the current plot type only, so it has to run before m_iPlotType
// changes. The ranges are not touched.
void CGraphPrefsDlg::SlotsToBlock() {
    if (m_iPlotType == kDataPlot) {
        m_Graph.DataPlotY = SlotVar(0);
        m_Graph.DataPlotX = SlotVar(1);
        return;
    }
    for (int i = 0; i < kTimeSlots; ++i) {
        m_Graph.TimePlotVar[static_cast<size_t>(i)] = SlotVar(i);
    }
}

// Rebuild lists the first m_iSlotCount slots of a time plot, so the used ones must stand together
// at the front. Variables 3, none, 7, none become 3, 7, none, none, and the range of 7 moves from
// index 2 to index 1.
void CGraphPrefsDlg::CompactTimeSlots() {
    // Used plots move to the front in their order, with their ranges.
    SetGraphBlock& g = m_Graph;
    size_t to = 0;
    for (size_t from = 0; from < kTimeSlots; ++from) {
        if (BoxOfVar(g.TimePlotVar[from]) == static_cast<uint32_t>(kNone)) {
            continue;
        }
        if (to != from) {
            g.TimePlotVar[to] = g.TimePlotVar[from];
            g.TimePlotMax[to] = g.TimePlotMax[from];
            g.TimePlotMin[to] = g.TimePlotMin[from];
        }
        ++to;
    }
    for (; to < kTimeSlots; ++to) {
        g.TimePlotVar[to] = kNone;
        g.TimePlotMax[to] = 0;
        g.TimePlotMin[to] = 0;
    }
}

// Makes the boxes match m_Slots. OnBoxClicked also uses it to undo a click, since m_Slots has not
// changed at that point.
void CGraphPrefsDlg::CheckUsedBoxes() {
    for (uint32_t box : kBoxes) {
        CheckDlgButton(box, 0);
    }
    for (int slot : m_Slots) {
        if (slot != kNone) {
            CheckDlgButton(static_cast<uint32_t>(slot), 1);
        }
    }
}

// Derives the slots, boxes, count and variable list from m_Graph, and has to run after the chosen
// variables change. A select value outside the list falls back to entry 0.
void CGraphPrefsDlg::Rebuild(int select) {
    SlotsFromBlock();
    CheckUsedBoxes();
    m_iSlotCount = static_cast<int>(
        std::count_if(m_Slots.begin(), m_Slots.end(), [](int s) { return s != kNone; }));
    const CGraphVarTable table = Table();
    m_VarList.ResetContent();
    // A data plot lists its entries even when one has no variable, so Y stays at position 0 and X
    // at position 1; a time plot lists used slots only.
    const int entries = m_iPlotType == kDataPlot ? kDataSlots : m_iSlotCount;
    for (int i = 0; i < entries; ++i) {
        const int var = SlotVar(i);
        const std::string text = var == kNone ? Str(kIdsNotSet)
                                              : platform::Format(Str(kIdsVarName).c_str(),
                                                                 table.GetShortName(var).c_str(),
                                                                 table.GetLongName(var).c_str());
        const int item = m_VarList.AddString(text);
        m_VarList.SetItemData(item, m_Slots[static_cast<size_t>(i)]);
    }
    m_iCurrentSlot = (select >= 0 && select < entries) ? select : 0;
    m_VarList.SetCurSel(m_iCurrentSlot);
}

void CGraphPrefsDlg::PlotTypeLayout() {
    const bool data = m_iPlotType == kDataPlot;
    for (uint32_t id : {kIdMinX, kIdMaxX, uint32_t{221}, uint32_t{222}, kIdXGroup}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->ShowWindow(data ? platform::SW_SHOW : platform::SW_HIDE);
        }
    }
    for (uint32_t id : {kIdTimeSpan, uint32_t{223}}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->ShowWindow(data ? platform::SW_HIDE : platform::SW_SHOW);
            w->EnableWindow(!data);
        }
    }
    SetDlgItemText(kIdDetailsGroup, Str(data ? kIdsDataDetails : kIdsTimeDetails));
    SetDlgItemText(kIdDetailsText, Str(data ? kIdsShownOnY : kIdsSelectVariable));
}

std::string& CGraphPrefsDlg::TitleRef() {
    return m_iPlotType == kDataPlot ? m_Graph.DataPlotTitle : m_Graph.TimePlotTitle;
}

// Fills the title, range fields and axis captions for m_iCurrentSlot. The ranges come from
// m_Accepted, not from m_Graph. m_bRefreshing is set meanwhile because setting a field's text
// raises EN_CHANGE, which OnRangeChange could otherwise take for typing.
void CGraphPrefsDlg::ShowCurrentSlot() {
    m_bRefreshing = 1;
    const CGraphVarTable table = Table();
    SetDlgItemText(kIdTitle, TitleRef());
    const auto show = [this](uint32_t id, int value) {
        SetDlgItemText(id, platform::Format("%d", value));
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            // Clears the edit mark, so Escape closes the dialog instead of restoring a value
            // nobody has changed.
            edit->SetModify(false);
        }
    };
    const auto clear = [this](uint32_t id) {
        SetDlgItemText(id, "");
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            edit->SetModify(false);
        }
    };
    show(kIdMaxY, RangeRef(m_Accepted, kIdMaxY));
    show(kIdMinY, RangeRef(m_Accepted, kIdMinY));
    if (m_iPlotType == kDataPlot) {
        show(kIdMaxX, m_Accepted.DataPlotXMax);
        show(kIdMinX, m_Accepted.DataPlotXMin);
    } else {
        clear(kIdMaxX);
        clear(kIdMinX);
    }
    const int yVar = RangeVar(kIdMaxY);
    SetDlgItemText(kIdYGroup,
                   platform::Format(Str(kIdsYAxis).c_str(), table.GetShortName(yVar).c_str(),
                                    table.GetUnitsText(yVar).c_str()));
    if (m_iPlotType == kDataPlot) {
        const int xVar = RangeVar(kIdMaxX);
        SetDlgItemText(kIdXGroup,
                       platform::Format(Str(kIdsXAxis).c_str(), table.GetShortName(xVar).c_str(),
                                        table.GetUnitsText(xVar).c_str()));
    }
    EnableRules();
    m_bRefreshing = 0;
}

void CGraphPrefsDlg::EnableRules() {
    const auto enable = [this](uint32_t id, bool on) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(on);
        }
    };
    if (m_iPlotType == kDataPlot) {
        const bool y = m_Slots[0] != kNone;
        const bool x = m_Slots[1] != kNone;
        enable(kIdMaxY, y);
        enable(kIdMinY, y);
        enable(kIdMinX, x);
        enable(kIdMaxX, x);
    } else {
        const bool any = m_iSlotCount > 0;
        for (uint32_t id : {kIdMaxY, kIdMinY, kIdMinX, kIdMaxX}) {
            enable(id, any);
        }
    }
    enable(kIdVarList, m_iSlotCount > 0);
}

// Ranges.

int CGraphPrefsDlg::RangeVar(uint32_t edit) const {
    if (m_iPlotType == kDataPlot) {
        return (edit == kIdMaxX || edit == kIdMinX) ? SlotVar(1) : SlotVar(0);
    }
    const int entries = m_iSlotCount;
    // With no entries, slot 0 still passes this test and SlotVar then gives kNone for the empty
    // slot.
    if (m_iCurrentSlot < 0 || m_iCurrentSlot >= std::max(entries, 1)) {
        return kNone;
    }
    return SlotVar(m_iCurrentSlot);
}

// Finds the stored value behind a range field in the block passed: m_Graph for the value being
// edited, m_Accepted for the one to show or restore. The slot is clamped so that the array index
// stays valid, and an id not named in the switch is taken as the X minimum.
int16_t& CGraphPrefsDlg::RangeRef(SetGraphBlock& block, uint32_t edit) {
    const size_t slot = static_cast<size_t>(std::clamp(m_iCurrentSlot, 0, kTimeSlots - 1));
    switch (edit) {
        case kIdMaxY:
            return m_iPlotType == kDataPlot ? block.DataPlotYMax : block.TimePlotMax[slot];
        case kIdMinY:
            return m_iPlotType == kDataPlot ? block.DataPlotYMin : block.TimePlotMin[slot];
        case kIdMaxX:
            return block.DataPlotXMax;
        default:
            return block.DataPlotXMin;
    }
}

// Gives -1 when nothing has the focus or the focused window is not a direct child of this dialog.
int CGraphPrefsDlg::FocusId() const {
    platform::Window* focus = GetFocus();
    return focus && focus->GetParent() == this ? static_cast<int>(focus->GetDlgCtrlID()) : -1;
}

// Checks one range field and returns 1 when it is good or has nothing to check. A good value is
// stored in m_Graph even by a silent check (warn 0), which tests only the variable's own limits.
// With warn 1 the other end of the axis counts too, and after a bad value the field is either
// restored or given the focus again.
int CGraphPrefsDlg::CheckRange(uint32_t edit, int warn, int afterFocusLoss) {
    const int focus = FocusId();
    // Cancel must work with a bad value in a field. On the way to OK the posted check is dropped,
    // because DoOK runs FullCheck itself; that passes afterFocusLoss 0 and is not stopped here.
    if (focus == static_cast<int>(kIdCancel) ||
        (focus == static_cast<int>(kIdOK) && afterFocusLoss == 1)) {
        return 1;
    }
    const bool xAxis = edit == kIdMaxX || edit == kIdMinX;
    if (xAxis && m_iPlotType != kDataPlot) {
        return 1;
    }
    // An axis without a variable has no range to check; the final check
    // tells the person what is missing.
    const int var = RangeVar(edit);
    if (var == kNone) {
        return 1;
    }
    const CGraphVarTable table = Table();
    const bool isMax = edit == kIdMaxY || edit == kIdMaxX;
    int maximum = table.GetMaxLimit(var);
    int minimum = table.GetMinLimit(var);
    if (warn == 1) {
        // Against the other end of the axis as it is stored.
        if (isMax) {
            // A stored minimum of 20 requires a maximum of at least 30. A typed 25 passes the
            // silent check when the variable's limits allow it, but not this one.
            minimum = RangeRef(m_Graph, xAxis ? kIdMinX : kIdMinY) + kMinSpan;
        } else {
            maximum = RangeRef(m_Graph, xAxis ? kIdMaxX : kIdMaxY) - kMinSpan;
        }
    }
    const std::string text = GetDlgItemText(edit);
    const int result =
        m_Parser.CheckInt(text, maximum, minimum, isMax ? kIdsMaxError : kIdsMinError, warn);
    if (result == CValueParser::kGood) {
        int16_t& stored = RangeRef(m_Graph, edit);
        const int value = m_Parser.GetInt(text);
        if (value != stored) {
            stored = static_cast<int16_t>(value);
            m_bModified = 1;
        }
        return 1;
    }
    if (warn == 0) {
        return 0;
    }
    if (result == CValueParser::kWarnedCancel) {
        m_bRefreshing = 1;
        SetDlgItemText(edit, platform::Format("%d", RangeRef(m_Accepted, edit)));
        if (auto* e = GetDlgItemAs<platform::Edit>(edit)) {
            e->SetModify(false);
        }
        m_bRefreshing = 0;
        return 0;
    }
    if (platform::Window* f = GetFocus()) {
        f->SendMessage(platform::WM_KILLFOCUS, 0, 0);
    }
    if (platform::Window* w = GetDlgItem(edit)) {
        // While m_bValidating is set, the focus loss caused by SetFocus does not post another
        // check. The old value is put back because FullCheck has the flag set around its own
        // checks.
        const int validating = m_bValidating;
        m_bValidating = 1;
        w->SetFocus();
        m_bValidating = validating;
    }
    m_iLastRangeField = edit;
    return 0;
}

// Checks the ranges in use and then, through FinalCheck, the number of variables. A time plot asks
// for warnings in every case; a data plot does so only while m_bInChange is set, so a click on a
// variable box fails there without a message.
int CGraphPrefsDlg::FullCheck() {
    const int warn = m_iPlotType == kDataPlot ? m_bInChange : 1;
    m_bValidating = 1;
    const int focus = FocusId();
    const auto pair = [&](uint32_t minId, uint32_t maxId) {
        // The minimum goes first when it has the focus or was edited last, otherwise the maximum
        // does. The second end is not checked if the first one fails, so the person deals with one
        // field at a time.
        const bool minFirst = focus == static_cast<int>(minId) || m_iLastRangeField == minId;
        const uint32_t first = minFirst ? minId : maxId;
        const uint32_t second = minFirst ? maxId : minId;
        return CheckRange(first, warn, 0) == 1 && CheckRange(second, warn, 0) == 1;
    };
    bool ok = pair(kIdMinY, kIdMaxY);
    if (ok && m_iPlotType == kDataPlot) {
        ok = pair(kIdMinX, kIdMaxX);
    }
    m_bValidating = 0;
    m_Accepted = m_Graph;
    if (!ok) {
        return 0;
    }
    return FinalCheck();
}

// The counts matter only while m_bInChange is set, that is when OK is pressed or the variable or
// plot type list changes. A click on a box leaves it at 0, so a data plot can pass through one
// variable while the person exchanges the other.
int CGraphPrefsDlg::FinalCheck() {
    if (FocusId() == static_cast<int>(kIdCancel)) {
        return 1;
    }
    if (m_iPlotType == kDataPlot && m_bInChange == 1 && m_iSlotCount < kDataSlots) {
        // The person may have just picked the other plot type, so the list goes back to the data
        // plot. The type's value is also its position in that list.
        m_PlotTypeList.SetCurSel(kDataPlot);
        m_bInChange = 0;
        Warn(Str(kIdsTwoVariables));
        return 0;
    }
    if (m_iPlotType == kTimePlot && m_bInChange == 1 && m_iSlotCount == 0) {
        Warn(platform::Format(Str(kIdsAtLeastVariable).c_str(), 1));
        return 0;
    }
    return 1;
}

int CGraphPrefsDlg::Warn(const std::string& text) {
    return MessageBox(text, "Warning", platform::MB_OK | platform::MB_ICONWARNING);
}

// Initialisation.

bool CGraphPrefsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_PlotTypeList.SubclassDlgItem(kIdPlotType, *this);
    m_VarList.SubclassDlgItem(kIdVarList, *this);
    m_TimeSpanList.SubclassDlgItem(kIdTimeSpan, *this);
    m_FontSizeList.SubclassDlgItem(kIdFontSize, *this);

    // The add-on boxes start hidden; the loop over m_PlotDefs further down shows those with a
    // definition.
    for (uint32_t id : {kIdFirstAddOnBox, kIdSecondAddOnBox}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->ShowWindow(platform::SW_HIDE);
            w->EnableWindow(false);
        }
    }
    m_Accepted = m_Graph;
    m_bModified = 0;
    m_bValidating = 0;
    m_bInChange = 0;
    m_iLastRangeField = 0;
    m_iLastBox = 0;
    m_bRefreshing = 1;
    for (uint32_t box : kBoxes) {
        CheckDlgButton(box, 0);
    }

    if (platform::Window* button = GetDlgItem(kIdPluginOptions)) {
        if (m_iAddOnType != 0) {
            button->SetWindowText(platform::Format(
                "%s &Graphing Options", CPluginTexts().GetPluginName(m_iAddOnType, 0).c_str()));
            button->ShowWindow(platform::SW_SHOW);
            button->EnableWindow(true);
        } else {
            button->ShowWindow(platform::SW_HIDE);
            button->EnableWindow(false);
        }
    }

    SlotsFromBlock();
    int current = 0;
    // Opens on the slot that plots the preselected variable; if no slot has it, slot 0 stays
    // current.
    if (m_iPlotType == kTimePlot && m_iPreselected != kNone) {
        for (int i = 0; i < kTimeSlots; ++i) {
            if (SlotVar(i) == m_iPreselected) {
                current = i;
                break;
            }
        }
    }

    for (uint32_t id : {kIdMaxY, kIdMinY, kIdMinX, kIdMaxX}) {
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            edit->LimitText(kRangeChars);
        }
    }
    if (auto* edit = GetDlgItemAs<platform::Edit>(kIdTitle)) {
        edit->LimitText(kTitleChars);
    }
    m_PlotTypeList.ResetContent();
    m_PlotTypeList.AddString(Str(kIdsTimePlot));
    m_PlotTypeList.AddString(Str(kIdsDataPlot));
    m_PlotTypeList.SetCurSel(m_iPlotType);
    m_TimeSpanList.ResetContent();
    for (int minutes : {10, 20, 30}) {
        m_TimeSpanList.AddString(platform::Format(Str(kIdsMins).c_str(), minutes));
    }
    // TimeSpan and FontSize are list positions, not minutes or sizes: position 1 is the 20 minutes
    // added second, and for the font it is 10. A new order of the entries would change the meaning
    // of stored settings.
    m_TimeSpanList.SetCurSel(m_Graph.TimeSpan);
    m_FontSizeList.ResetContent();
    for (const char* size : {"8", "10", "12", "14"}) {
        m_FontSizeList.AddString(size);
    }
    m_FontSizeList.SetCurSel(m_Graph.FontSize);
    const CGraphVarTable table = Table();
    for (int var = 0; var <= 12; ++var) {
        SetDlgItemText(BoxOfVar(var), table.GetLongName(var));
    }
    for (size_t i = 0; i < m_PlotDefs.size(); ++i) {
        const int var = static_cast<int>(13 + i);
        if (m_PlotDefs[i].Type != var) {
            continue;
        }
        if (platform::Window* w = GetDlgItem(BoxOfVar(var))) {
            w->SetWindowText(m_PlotDefs[i].ShortName);
            w->ShowWindow(platform::SW_SHOW);
            w->EnableWindow(true);
        }
    }

    // Rebuild sets m_iCurrentSlot and m_iSlotCount, which ShowCurrentSlot needs, so it comes
    // first.
    Rebuild(current);
    PlotTypeLayout();
    m_VarList.SetCurSel(m_iCurrentSlot);
    ShowCurrentSlot();
    m_bRefreshing = 0;
    return true;
}

// The person's actions.

void CGraphPrefsDlg::OnBoxClicked(uint32_t box) {
    // Read before FullCheck, because the box has already changed its state and is put back if the
    // check fails.
    const int checked = IsDlgButtonChecked(box);
    if (FullCheck() != 1) {
        CheckUsedBoxes();
        return;
    }
    if (box != m_iLastBox) {
        m_iLastBox = box;
        m_bModified = 1;
    }
    const int var = VarOfBox(box);
    const CGraphVarTable table = Table();
    if (m_iPlotType == kTimePlot) {
        if (checked == 1) {
            if (m_iSlotCount >= kTimeSlots) {
                CheckDlgButton(box, 0);
                Warn(platform::Format(Str(kIdsOnlyVariables).c_str(), kTimeSlots));
                return;
            }
            for (size_t i = 0; i < kTimeSlots; ++i) {
                if (BoxOfVar(m_Graph.TimePlotVar[i]) == static_cast<uint32_t>(kNone)) {
                    m_Graph.TimePlotVar[i] = var;
                    m_Graph.TimePlotMax[i] = static_cast<int16_t>(table.GetDefaultMax(var));
                    m_Graph.TimePlotMin[i] = static_cast<int16_t>(table.GetDefaultMin(var));
                    break;
                }
            }
        } else {
            for (size_t i = 0; i < kTimeSlots; ++i) {
                if (m_Graph.TimePlotVar[i] == var) {
                    m_Graph.TimePlotVar[i] = kNone;
                    m_Graph.TimePlotMax[i] = 0;
                    m_Graph.TimePlotMin[i] = 0;
                }
            }
        }
        // An unchecked plot leaves a gap that has to close before Rebuild counts the slots.
        CompactTimeSlots();
        m_Accepted = m_Graph;
        // A newly added plot becomes the current one. After a removal the position stays, and
        // Rebuild falls back to 0 when it is past the end.
        int select = m_iCurrentSlot;
        if (checked == 1) {
            for (int i = 0; i < kTimeSlots; ++i) {
                if (m_Graph.TimePlotVar[static_cast<size_t>(i)] == var) {
                    select = i;
                }
            }
        }
        Rebuild(select);
        ShowCurrentSlot();
        return;
    }

    if (checked == 1) {
        if (m_iSlotCount >= kDataSlots) {
            CheckDlgButton(box, 0);
            Warn(platform::Format(Str(kIdsOnlyVariables).c_str(), kDataSlots));
            return;
        }
        const auto max = static_cast<int16_t>(table.GetDefaultMax(var));
        const auto min = static_cast<int16_t>(table.GetDefaultMin(var));
        // X is filled first. The count test above leaves at least one slot free, so when X is
        // taken, Y is free. In an empty plot, clicking types 3 and then 7 gives X = 3 and Y = 7.
        if (m_Slots[1] == kNone) {
            m_Graph.DataPlotX = var;
            m_Graph.DataPlotXMax = max;
            m_Graph.DataPlotXMin = min;
        } else {
            m_Graph.DataPlotY = var;
            m_Graph.DataPlotYMax = max;
            m_Graph.DataPlotYMin = min;
        }
        m_Accepted = m_Graph;
        Rebuild(BoxOfVar(m_Graph.DataPlotY) != static_cast<uint32_t>(kNone) ? 0 : 1);
    } else {
        if (m_Graph.DataPlotY == var) {
            m_Graph.DataPlotY = kNone;
            m_Graph.DataPlotYMax = 0;
            m_Graph.DataPlotYMin = 0;
        } else if (m_Graph.DataPlotX == var) {
            m_Graph.DataPlotX = kNone;
            m_Graph.DataPlotXMax = 0;
            m_Graph.DataPlotXMin = 0;
        }
        m_Accepted = m_Graph;
        Rebuild(0);
    }
    ShowCurrentSlot();
}

void CGraphPrefsDlg::OnVarListChange() {
    const int sel = m_VarList.GetCurSel();
    m_bInChange = 1;
    const int ok = FullCheck();
    m_bInChange = 0;
    if (ok != 1) {
        m_VarList.SetCurSel(m_iCurrentSlot);
        return;
    }
    if (m_iPlotType == kDataPlot) {
        SetGraphBlock& g = m_Graph;
        // A data plot has one variable per axis, so choosing another entry exchanges the axes
        // together with their ranges. With Y = 3 and X = 7, choosing entry 1 gives Y = 7 and X =
        // 3, and Rebuild then selects entry 0, which still is the chosen variable.
        std::swap(g.DataPlotX, g.DataPlotY);
        std::swap(g.DataPlotXMax, g.DataPlotYMax);
        std::swap(g.DataPlotXMin, g.DataPlotYMin);
        m_Accepted = m_Graph;
        m_bModified = 1;
        Rebuild(sel == 0 ? 1 : 0);
        ShowCurrentSlot();
        return;
    }
    m_iCurrentSlot = sel < 0 ? 0 : sel;
    ShowCurrentSlot();
}

// Changes between time and data plot. FullCheck still judges the old type here, since m_iPlotType
// changes only after it succeeds. Both types keep their own fields in m_Graph, so going back finds
// the earlier variables.
void CGraphPrefsDlg::OnPlotTypeChange() {
    const int choice = m_PlotTypeList.GetCurSel();
    m_bInChange = 1;
    const int ok = FullCheck();
    m_bInChange = 0;
    if (ok != 1) {
        m_PlotTypeList.SetCurSel(m_iPlotType);
        return;
    }
    if (choice == m_iPlotType || choice < 0) {
        return;
    }
    SlotsToBlock();
    m_Accepted = m_Graph;
    m_iPlotType = choice;
    PlotTypeLayout();
    Rebuild(0);
    ShowCurrentSlot();
}

void CGraphPrefsDlg::OnRangeChange(uint32_t edit) {
    if (m_bRefreshing == 1) {
        return;
    }
    platform::Window* w = GetDlgItem(edit);
    if (!w || !w->HasFocus()) {
        return;
    }
    m_iLastRangeField = edit;
    CheckRange(edit, 0, 0);
}

void CGraphPrefsDlg::OnTitleKillFocus() {
    const std::string text = GetDlgItemText(kIdTitle);
    std::string& title = TitleRef();
    if (text == title) {
        return;
    }
    std::u32string chars = platform::ToChars(text);
    if (chars.size() > static_cast<size_t>(kTitleChars)) {
        chars.resize(kTitleChars);
    }
    title = platform::FromChars(chars);
    // Copies the titles alone, so range values not yet accepted stay out of m_Accepted.
    m_Accepted.TimePlotTitle = m_Graph.TimePlotTitle;
    m_Accepted.DataPlotTitle = m_Graph.DataPlotTitle;
    m_bModified = 1;
}

void CGraphPrefsDlg::OnTimeSpanChange() {
    const int pos = m_TimeSpanList.GetCurSel();
    if (pos >= 0 && pos != m_Graph.TimeSpan) {
        m_Graph.TimeSpan = static_cast<int16_t>(pos);
        m_Accepted.TimeSpan = m_Graph.TimeSpan;
        m_bModified = 1;
    }
}

void CGraphPrefsDlg::OnFontSizeCloseUp() {
    const int pos = m_FontSizeList.GetCurSel();
    if (pos >= 0 && pos != m_Graph.FontSize) {
        m_Graph.FontSize = pos;
        m_Accepted.FontSize = pos;
        m_bModified = 1;
    }
}

void CGraphPrefsDlg::OnPluginOptions() {
    if (!m_pCtrl) {
        return;
    }
    // Local copies are passed, so a change made to them during the call does not reach the
    // dialog's own add-on values; the result is not read either.
    std::string file = m_szAddOnFile;
    int32_t id = m_iAddOnId;
    int32_t index = m_iAddOnIndex;
    int32_t result = 0;
    m_pCtrl->FireDoEditPluginOptions(1, 1, file, id, index, result, m_pCtrl->GetSzUserDir(), 1);
}

void CGraphPrefsDlg::DoOK() {
    if (platform::Window* ok = GetDlgItem(kIdOK)) {
        // Moving the focus makes the title field report EN_KILLFOCUS, which is where a typed title
        // gets stored, before the settings are checked.
        ok->SetFocus();
    }
    m_bInChange = 1;
    if (FullCheck() != 1) {
        m_bInChange = 0;
        return;
    }
    SlotsToBlock();
    m_Accepted = m_Graph;
    for (uint32_t box : kBoxes) {
        CheckDlgButton(box, 0);
    }
    EndDialog(platform::IDOK);
}

// The focus goes to Cancel first so that checks still on their way end early in CheckRange. Ranges
// already written to m_Graph are not taken back, so the caller has to go by IDCANCEL.
void CGraphPrefsDlg::DoCancel() {
    if (platform::Window* cancel = GetDlgItem(kIdCancel)) {
        cancel->SetFocus();
    }
    EndDialog(platform::IDCANCEL);
}

void CGraphPrefsDlg::OpenHelp() {
    WinHelp(m_HelpFile, kHelpContext);
}

void CGraphPrefsDlg::OnOK() {
    DoOK();
}

void CGraphPrefsDlg::OnCancel() {
    DoCancel();
}

bool CGraphPrefsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (VarOfBox(id) != kNone && code == platform::BN_CLICKED) {
        OnBoxClicked(id);
        return true;
    }
    switch (id) {
        case kIdMaxY:
        case kIdMinY:
        case kIdMinX:
        case kIdMaxX:
            if (code == platform::EN_CHANGE) {
                OnRangeChange(id);
            } else if (code == platform::EN_KILLFOCUS && m_bValidating == 0) {
                // Posted, not called, so the focus has settled by the time FocusId looks for OK or
                // Cancel. While FullCheck runs nothing is posted, because it can move the focus
                // itself.
                PostMessage(kCheckMessage, id, 0);
            }
            return true;
        case kIdTitle:
            if (code == platform::EN_KILLFOCUS) {
                OnTitleKillFocus();
            }
            return true;
        case kIdVarList:
            if (code == platform::CBN_SELCHANGE) {
                OnVarListChange();
            }
            return true;
        case kIdPlotType:
            if (code == platform::CBN_SELCHANGE) {
                OnPlotTypeChange();
            }
            return true;
        case kIdTimeSpan:
            if (code == platform::CBN_SELCHANGE) {
                OnTimeSpanChange();
            }
            return true;
        case kIdFontSize:
            if (code == platform::CBN_CLOSEUP) {
                OnFontSizeCloseUp();
            }
            return true;
        case kIdPluginOptions:
            if (code == platform::BN_CLICKED) {
                OnPluginOptions();
            }
            return true;
        case kIdOK:
            if (code == platform::BN_CLICKED) {
                DoOK();
            }
            return true;
        case kIdCancel:
        // A menu command arrives with code 0, which equals BN_CLICKED, so the system menu's close
        // passes the same test.
        case kCmdClose:
            if (code == platform::BN_CLICKED) {
                DoCancel();
            }
            return true;
        case kIdHelp:
            if (code == platform::BN_CLICKED) {
                OpenHelp();
            }
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}

// Sees keys before the focused control does, which lets Enter and Escape act according to where
// the focus is and whether a list is open.
bool CGraphPrefsDlg::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message != platform::WM_KEYDOWN) {
        return platform::Dialog::PreTranslateMessage(msg);
    }
    platform::Window* focus = GetFocus();
    const int focusId = FocusId();
    auto* combo = dynamic_cast<platform::ComboBox*>(focus);
    const bool isList =
        combo &&
        (focusId == static_cast<int>(kIdTimeSpan) || focusId == static_cast<int>(kIdVarList) ||
         focusId == static_cast<int>(kIdPlotType) || focusId == static_cast<int>(kIdFontSize));
    switch (msg.wParam) {
        case platform::VK_F1:
            OpenHelp();
            return true;
        case platform::VK_RETURN:
            if (isList && combo->GetDroppedState()) {
                // The list closes on the item it shows, without choosing.
                const int sel = combo->GetCurSel();
                combo->ShowDropDown(false);
                combo->SetCurSel(sel);
                return true;
            }
            if (isList || focusId == static_cast<int>(kIdOK)) {
                DoOK();
                return true;
            }
            if (focusId == static_cast<int>(kIdCancel)) {
                DoCancel();
                return true;
            }
            return platform::Dialog::PreTranslateMessage(msg);
        case platform::VK_ESCAPE: {
            if (combo && combo->GetDroppedState()) {
                // Not handled here, so the open list gets the key and can close itself.
                return false;
            }
            auto* edit = dynamic_cast<platform::Edit*>(focus);
            // The first Escape in an edited field only restores it and clears the edit mark, so a
            // second one cancels the dialog.
            if (edit && edit->GetModify()) {
                const uint32_t id = static_cast<uint32_t>(focusId);
                m_bRefreshing = 1;
                if (id == kIdTitle) {
                    SetDlgItemText(id, TitleRef());
                    edit->SetModify(false);
                    m_bRefreshing = 0;
                    return true;
                }
                if (id == kIdMaxY || id == kIdMinY || id == kIdMaxX || id == kIdMinX) {
                    SetDlgItemText(id, platform::Format("%d", RangeRef(m_Accepted, id)));
                    edit->SetModify(false);
                    m_bRefreshing = 0;
                    return true;
                }
                m_bRefreshing = 0;
            }
            DoCancel();
            return true;
        }
        default:
            return platform::Dialog::PreTranslateMessage(msg);
    }
}

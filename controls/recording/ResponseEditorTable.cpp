// The response editor's level table: the grid of six quantities by 30
// levels, how a selection is normalised and acted on, the value edit, the
// "Enter Value" and "Edit Enable" dialogs and the limits of level values.
#include <algorithm>
#include <cmath>

#include "controls/recording/CEditEnableDlg.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/InputEditor.h"
#include "controls/recording/ResponseEditor.h"
#include "platform/core/Text.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Edit.h"
#include "resources/RecordingDialogStrings.h"

using platform::Format;

namespace {

// Levels count from 0 in the response while the grid numbers them from 1, so level = column - 1
// throughout: column 30 is Levels[29].
constexpr int kLevels = Response::kLevels;
// Column 0 holds the row labels. A selection anchored there means the whole row, and code that
// walks levels starts here instead.
constexpr int kFirstCol = 1;

// A float of the file as the whole number the table works with.
int32_t Whole(float value) {
    // The cast drops the fraction, so 12.9 becomes 12.
    return static_cast<int32_t>(value);
}

}  // namespace

// ---------------------------------------------------------------------------
// Values and texts

float& ResponseEditor::LevelValue(int level, int row) {
    // The index is not checked: callers pass a level from 0 to kLevels - 1. The result refers to
    // the live response, so a write through it changes the response at once but neither marks it
    // modified nor redraws the cell.
    ResponseLevel& l = m_File.current.Levels[static_cast<size_t>(level)];
    switch (row) {
        case kRowCO2:
            return l.CO2;
        case kRowH2O:
            return l.H2O;
        case kRowTemp:
            return l.Temp;
        case kRowPAR:
            return l.PAR;
        case kRowSettle:
            return l.Settle;
        // Besides kRowEnable, a row outside the table lands here too, the header included, so
        // callers sort out the row first.
        default:
            return l.Enabled;
    }
}

float ResponseEditor::LevelValue(int level, int row) const {
    // Shares the switch of the other overload. The cast does no harm, as that overload just picks
    // a member and the value is copied out here.
    return const_cast<ResponseEditor*>(this)->LevelValue(level, row);
}

// Both ends are allowed values. The water and light limits depend on the response's own settings,
// so they must be read again after those change. The conditions here match those in
// GetLimitMessage; change them together, or a refusal will quote the wrong range.
void ResponseEditor::GetLimit(int row, int& minimum, int& maximum) const {
    const Response& r = m_File.current;
    switch (row) {
        case kRowCO2:
            minimum = 0;
            maximum = 2000;
            break;
        case kRowH2O:
            minimum = 0;
            // A response with H2OControlType 1 accepts 100, while one with type 2 stops at 75.
            maximum = r.H2OControlType <= 1 ? 100 : 75;
            break;
        case kRowTemp:
            minimum = 1;
            maximum = 49;
            break;
        case kRowPAR:
            minimum = r.PAREntered == 1 ? 1 : 0;
            maximum = r.PAREntered == 1 ? 3000 : 2000;
            break;
        case kRowSettle:
            minimum = 10;
            maximum = 3600;
            break;
        default:
            minimum = 0;
            maximum = 1;
            break;
    }
}

// Returns a text id, which goes to the parser and to the Enter Value dialog along with the limits
// of the same row.
uint32_t ResponseEditor::GetLimitMessage(int row) const {
    const Response& r = m_File.current;
    switch (row) {
        case kRowCO2:
            return 231;
        case kRowH2O:
            return r.H2OControlType <= 1 ? 250 : 259;
        case kRowTemp:
            return 252;
        case kRowPAR:
            return r.PAREntered == 1 ? 258 : 251;
        case kRowSettle:
            return 330;
        default:
            return 318;
    }
}

std::string ResponseEditor::RowLabel(int row) const {
    static const uint32_t kLabels[] = {218, 205, 206, 207, 208, 329, 209};
    // The table is indexed by row, with the header's corner text first. A row outside it gives an
    // empty label.
    return row >= 0 && row <= kRowEnable ? Text(kLabels[row]) : std::string();
}

std::string ResponseEditor::CellText(int row, int level) const {
    const Response& r = m_File.current;
    const float value = LevelValue(level, row);
    // For a quantity the response does not control, a word stands in for the number. The stored
    // value is left alone, so the number shows again once control is switched back on.
    if (row == kRowTemp && r.TempControl == 50) {
        return "TA";
    }
    if (row == kRowTemp && r.TempControl == 0) {
        return "None";
    }
    if (row == kRowPAR && r.LightType == 0) {
        return "AMB";
    }
    if (row == kRowEnable) {
        // Any value other than 0 counts as enabled, in line with the tests in EnableLevel and
        // RunEditEnable.
        return Text(value != 0 ? 216 : 217);
    }
    return Format(Text(211).c_str(), static_cast<double>(value));
}

// Tells whether the value edit may be used for a row. The enable row answers false because it is
// changed through the Edit Enable dialog. Temperature is editable for TempControl 1 to 49; 0 and
// 50 are the two cases CellText shows as words.
bool ResponseEditor::IsRowEditable(int row) const {
    const Response& r = m_File.current;
    switch (row) {
        case kRowCO2:
        case kRowH2O:
        case kRowSettle:
            return true;
        case kRowTemp:
            return r.TempControl > 0 && r.TempControl < 50;
        case kRowPAR:
            return r.LightType != 0;
        default:
            return false;
    }
}

// The bracketed notes come first and hide the level range. Otherwise an anchor of 0 names the
// whole row, equal columns name one level, and 3 with 7 names the run from 3 to 7. The columns are
// expected in ascending order, as NormaliseSelection leaves them.
std::string ResponseEditor::SelectionText(int row, int anchorCol, int endCol) const {
    const Response& r = m_File.current;
    const std::string label = RowLabel(row);
    if (row == kRowTemp && r.TempControl == 50) {
        return label + " [Track Ambient]";
    }
    if (row == kRowTemp && r.TempControl == 0) {
        return label + " [No Control]";
    }
    if (row == kRowPAR && r.PAREntered == 0) {
        return label + " [Use Sensor]";
    }
    if (anchorCol == 0) {
        return Format(Text(234).c_str(), label.c_str());
    }
    if (anchorCol == endCol) {
        return Format(Text(230).c_str(), label.c_str(), anchorCol);
    }
    return Format(Text(219).c_str(), label.c_str(), anchorCol, endCol);
}

void ResponseEditor::ShowSelectionText(int row, int anchorCol, int endCol) {
    SetDlgItemText(kIdSelectionText, SelectionText(row, anchorCol, endCol));
}

// ---------------------------------------------------------------------------
// The grid

void ResponseEditor::SetUpGrid() {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    // One column and one row more than the 30 levels and 6 quantities, for the labels and the
    // header.
    grid->SetCols(kLastCol + 1);
    grid->SetRows(kRowEnable + 1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetRowSelection(false);
}

// Rebuilds the table from the current response and puts the selection back on CO2 at level 1. Call
// it after the response is replaced or changed as a whole; for a single value RewriteCell is
// enough.
void ResponseEditor::FillGrid() {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    // 180 cells: drawn once, at the end.
    grid->Clear();
    grid->SetRedraw(false);
    for (int col = 0; col <= kLastCol; ++col) {
        grid->SetColWidth(col, kColWidth);
        grid->SetTextMatrix(kRowHeader, col, Format(Text(210).c_str(), col));
    }
    for (int level = 0; level < kLevels; ++level) {
        for (int row = kRowCO2; row <= kRowEnable; ++row) {
            grid->SetTextMatrix(row, level + 1, CellText(row, level));
        }
    }
    // Starts at the header so that the corner cell gets its own label in place of the numbered
    // heading the first loop wrote there.
    for (int row = kRowHeader; row <= kRowEnable; ++row) {
        grid->SetTextMatrix(row, 0, RowLabel(row));
    }
    SetSelection(kRowCO2, kFirstCol, kRowCO2, kFirstCol);
    ShowSelectionText(kRowCO2, kFirstCol, kFirstCol);
    // Set before ShowCellValue and EnableStepButtons below, since both work from the current cell
    // rather than from the grid's selection.
    m_iCurRow = kRowCO2;
    m_iCurCol = kFirstCol;
    grid->SetRedraw(true);
    grid->SetBackColorSel(platform::GetSysColor(platform::COLOR_INACTIVECAPTION));
    ShowCellValue(true, false);
    SetDlgItemText(kIdDescription, m_File.current.Description.Get());
    m_bAllSelected = false;
    EnableStepButtons(false, false);
}

void ResponseEditor::SetSelection(int row, int col, int endRow, int endCol) {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    // A count rather than a flag, so nested calls keep the guard up until the outermost one ends.
    // While it is above 0, OnGridEnterCell leaves the level edits alone and does not show a
    // half-set selection.
    ++m_bSelChanging;
    grid->SetRow(row);
    grid->SetCol(col);
    grid->SetRowSel(endRow);
    grid->SetColSel(endCol);
    --m_bSelChanging;
}

// Shows the value of the cell at m_iCurRow and m_iCurCol, so callers update those first. Asking
// for the edit is not enough: it stays off for a label column or for a row that IsRowEditable
// refuses.
void ResponseEditor::ShowCellValue(bool enable, bool focus) {
    auto* edit = GetDlgItemAs<platform::Edit>(kIdValue);
    if (edit == nullptr) {
        return;
    }
    const int level = m_iCurCol - 1;
    // A whole-row selection has column 0, giving level -1, which must not reach LevelValue.
    const bool valid = level >= 0 && level < kLevels;
    if (enable && valid && IsRowEditable(m_iCurRow)) {
        edit->SetWindowText(
            Format(Text(19003).c_str(), static_cast<double>(LevelValue(level, m_iCurRow))));
        edit->EnableWindow(true);
        if (focus) {
            GotoDlgCtrl(edit);
        }
    } else {
        // Disabling matters as much as clearing: CommitCellValue takes a disabled edit as nothing
        // to commit, whereas an empty enabled one makes it return false.
        edit->SetWindowText({});
        edit->EnableWindow(false);
    }
}

// Judges the row by m_iCurRow, so the current cell must be up to date before the call.
void ResponseEditor::EnableStepButtons(bool valueButtons, bool onOff) {
    const Response& r = m_File.current;
    // Values of a row that the response does not control cannot be set.
    const bool blocked = (m_iCurRow == kRowTemp && !IsRowEditable(kRowTemp)) ||
                         (m_iCurRow == kRowPAR && r.LightType == 0);
    for (uint32_t id : {kIdPlus, kIdEqual, kIdMinus}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(valueButtons && !blocked);
        }
    }
    if (platform::Window* w = GetDlgItem(kIdOnOff)) {
        w->EnableWindow(onOff && !blocked);
    }
}

void ResponseEditor::SetMoveButtons() {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    const int col = grid->GetCol();
    const int end = grid->GetColSel();
    const bool single = col == end;
    const auto enable = [this](uint32_t id, bool on) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(on);
        }
    };
    // Each end can move outwards until it meets the edge, and inwards while the run has more than
    // one level. For levels 1 to 5, the first level cannot go left, but it can go right and the
    // last can go either way. At level 1 alone, both left moves are off.
    const bool left = col > kFirstCol;
    enable(kIdFirstLeft, left);
    enable(kIdFirstToStart, left);
    enable(kIdLastLeft, left || !single);
    const bool right = end < kLastCol;
    enable(kIdLastRight, right);
    enable(kIdLastToEnd, right);
    enable(kIdFirstRight, right || !single);
}

void ResponseEditor::RefreshLevelEdits() {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    // The text set below would otherwise look like typing: OnLevelEditChange returns at once while
    // this count is above 0.
    ++m_bUpdating;
    for (auto [id, col] :
         {std::pair{kIdFirstLevel, grid->GetCol()}, std::pair{kIdLastLevel, grid->GetColSel()}}) {
        // With everything selected there is no single run to name, so both edits are blank and
        // disabled.
        SetDlgItemText(id, m_bAllSelected ? std::string() : Format("%d", col));
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(!m_bAllSelected);
        }
    }
    --m_bUpdating;
}

void ResponseEditor::EnsureAnchorVisible() {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    // An anchor on the label column is taken as level 1, the first column that scrolls.
    const int col = std::max(kFirstCol, grid->GetCol());
    if (!grid->GetColIsVisible(col)) {
        grid->SetLeftCol(col);
    }
}

// Turns whatever the grid reports into a selection the other methods can use: columns ascending,
// no header row, and columns 0 to 30 for a whole row. It also moves the current cell to match. A
// span of several rows can remain; SelectionAction reduces it to the anchor's row.
void ResponseEditor::NormaliseSelection() {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    // Starts from cell selection; the label case below turns row selection on again when it
    // applies.
    if (grid->GetRowSelection()) {
        grid->SetRowSelection(false);
    }
    int row = grid->GetRow();
    int col = grid->GetCol();
    int endRow = grid->GetRowSel();
    int endCol = grid->GetColSel();
    // Just sets the flag and clears the edit and buttons. The question about resetting is asked in
    // SelectionAction, when the flag is found there.
    if (row == kRowHeader && col == 0) {
        // The "All" cell.
        m_bAllSelected = true;
        SetDlgItemText(kIdSelectionText, {});
        ShowCellValue(false, false);
        EnableStepButtons(false, false);
    } else {
        // A drag from right to left, say 7 to 3, becomes 3 to 7. A drag from level 5 into the
        // labels becomes 0 to 5, which the label case below widens to the whole row.
        if (endCol < col) {
            std::swap(col, endCol);
            SetSelection(row, col, endRow, endCol);
            RefreshLevelEdits();
            ShowCellValue(false, false);
        }
        // A click on a level's heading stands for that level in the CO2 row.
        if (row == kRowHeader) {
            row = kRowCO2;
            endRow = kRowCO2;
            SetSelection(row, col, endRow, endCol);
            ShowSelectionText(row, col, endCol);
            m_iCurRow = row;
            m_iCurCol = col;
        } else if (endRow != kRowHeader) {
            if (col == 0 || endCol == 0) {
                // From the row's label: the whole row.
                grid->SetRowSelection(true);
                col = 0;
                endCol = kLastCol;
                SetSelection(row, col, endRow, endCol);
            }
            m_iCurRow = row;
            m_iCurCol = col;
        } else {
            // The drag ran up into the header: the selection is held to the row where it began.
            endRow = row;
            SetSelection(row, col, endRow, endCol);
        }
        // The edit takes one value for one cell, so it is offered when the run is a single column.
        ShowCellValue(col == endCol, false);
        ShowSelectionText(row, col, endCol);
    }
    SetMoveButtons();
}

// Acts on a normalised selection, so NormaliseSelection comes first. With dialogsAllowed false it
// only brings the texts, edit and buttons up to date, as after a move button or a refused value.
// With everything selected the question is asked either way.
void ResponseEditor::SelectionAction(bool dialogsAllowed) {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    if (m_bAllSelected) {
        SetSelection(kRowCO2, kFirstCol, kRowEnable, kLastCol);
        SetDlgItemText(kIdSelectionText, {});
        ShowCellValue(false, false);
        EnableStepButtons(false, false);
        // Called while the flag is still set, so the level edits are blank during the question.
        // The later call, with the flag cleared, fills and enables them again.
        RefreshLevelEdits();
        m_bAllSelected = false;
        if (Box(Text(215), platform::MB_OKCANCEL | platform::MB_ICONQUESTION) == platform::IDOK) {
            ResetAllValues();
            FillGrid();
        }
        // Whatever the answer, the table ends on CO2 at level 1, so the selection of all cells
        // does not outlive the question.
        SetSelection(kRowCO2, kFirstCol, kRowCO2, kFirstCol);
        m_iCurRow = kRowCO2;
        m_iCurCol = kFirstCol;
        ShowCellValue(true, false);
        grid->SetRowSelection(false);
        grid->SetRedraw(true);
        EnableStepButtons(true, false);
        SetMoveButtons();
        RefreshLevelEdits();
        ShowSelectionText(kRowCO2, kFirstCol, kFirstCol);
        grid->Refresh();
        return;
    }
    const int row = grid->GetRow();
    const int col = grid->GetCol();
    const int end = grid->GetColSel();
    // Values and enabling are set for one row at a time, so a span of rows shrinks to the anchor's
    // row and keeps its columns.
    if (grid->GetRowSel() != row) {
        SetSelection(row, col, row, end);
    }
    ShowSelectionText(row, col, end);
    m_iCurRow = row;
    m_iCurCol = col;
    // Column 0 is excluded because a lone label cell is not a level.
    if (col == end && col != 0) {
        if (row == kRowEnable) {
            ShowCellValue(false, false);
            EnableStepButtons(false, true);
            if (dialogsAllowed) {
                const bool enabled = LevelValue(col - 1, kRowEnable) != 0;
                // For one level the dialog starts with the opposite of its present state; a run,
                // whose levels may differ, starts with toggle.
                RunEditEnable(enabled ? CEditEnableDlg::kDisable : CEditEnableDlg::kEnable);
            }
        } else {
            EnableStepButtons(true, false);
            ShowCellValue(true, true);
        }
    } else if (row == kRowHeader) {
        SetSelection(row, col, row, col);
        grid->Refresh();
    } else if (row == kRowEnable) {
        ShowCellValue(false, false);
        EnableStepButtons(false, true);
        if (dialogsAllowed) {
            RunEditEnable(CEditEnableDlg::kToggle);
        }
    } else {
        ShowCellValue(false, false);
        EnableStepButtons(true, false);
        if (dialogsAllowed) {
            RunEnterValue(InputEditor::kIncrement);
        }
    }
    SetMoveButtons();
    EnsureAnchorVisible();
}

void ResponseEditor::ResetAllValues() {
    // The response keeps its place in the file and its name: only its
    // settings and levels go back to the defaults.
    const CResponseFile defaults(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    Response& r = m_File.current;
    Response reset = defaults.current;
    reset.Index = r.Index;
    reset.Id = r.Id;
    reset.Name = r.Name;
    reset.Description = r.Description;
    // The whole response is overwritten, so a field that must survive a reset has to be copied
    // into the defaults above, like the four there.
    r = reset;
    MarkModified();
}

// ---------------------------------------------------------------------------
// Values

void ResponseEditor::RewriteCell(int row, int level) {
    if (platform::Grid* grid = GetGrid()) {
        grid->SetTextMatrix(row, level + 1, CellText(row, level));
    }
}

// Giving a level a value also switches it on. Marking the response as modified is left to the
// caller.
void ResponseEditor::EnableLevel(int level) {
    float& enabled = LevelValue(level, kRowEnable);
    if (enabled == 0) {
        enabled = 1.0f;
        RewriteCell(kRowEnable, level);
    }
}

// Writes the value edit into the current cell. True means that the value is stored or that there
// was nothing to commit; false means the caller must not go on to another cell. Pass
// duringSelection when the pointer may still be down in the grid, so that OnGridMouseUp can undo
// the move.
bool ResponseEditor::CommitCellValue(bool duringSelection) {
    const platform::Window* focus = GetFocus();
    // With the focus on Cancel the typed value is about to be dropped, so it is not checked and no
    // message gets in the way.
    if (m_bUpdating != 0 || (focus != nullptr && focus == GetDlgItem(kIdCancel))) {
        return true;
    }
    platform::Window* edit = GetDlgItem(kIdValue);
    platform::Grid* grid = GetGrid();
    if (edit == nullptr || grid == nullptr || !edit->IsWindowEnabled()) {
        return true;
    }
    const std::string text = edit->GetWindowText();
    const int level = m_iCurCol - 1;
    if (text.empty() || level < 0 || level >= kLevels) {
        return false;
    }
    int minimum = 0;
    int maximum = 0;
    GetLimit(m_iCurRow, minimum, maximum);
    int32_t value = 0;
    // The parser takes the maximum before the minimum, the reverse of GetLimit. This first check
    // carries no message id; the one with the row's message comes after the old value and the
    // selection have been put back.
    if (m_parser.CheckInt(text, maximum, minimum, 0, 0, &value) != CValueParser::kGood) {
        float& stored = LevelValue(level, m_iCurRow);
        edit->SetWindowText(Format(Text(19003).c_str(), static_cast<double>(stored)));
        if (duringSelection) {
            // The pointer is still down in the grid: its selection goes back
            // to this cell when it is released.
            m_bSelectionRefused = true;
            m_iRefusedRow = m_iCurRow;
            m_iRefusedCol = m_iCurCol;
        }
        // The grid is disabled while its selection is put back, then returns to the state it had,
        // which need not have been enabled.
        const bool wasEnabled = grid->IsWindowEnabled();
        grid->EnableWindow(false);
        SetSelection(m_iCurRow, m_iCurCol, m_iCurRow, m_iCurCol);
        grid->Refresh();
        grid->EnableWindow(wasEnabled);
        m_parser.CheckInt(text, maximum, minimum, GetLimitMessage(m_iCurRow), 1);
        GotoDlgCtrl(edit);
        return false;
    }
    float& stored = LevelValue(level, m_iCurRow);
    // An unchanged value does nothing: leaving the edit with 400 over a stored 400 neither marks
    // the response modified nor switches on a disabled level.
    if (static_cast<float>(value) != stored) {
        stored = static_cast<float>(value);
        MarkModified();
        RewriteCell(m_iCurRow, level);
        EnableLevel(level);
    }
    grid->EnableWindow(true);
    return true;
}

void ResponseEditor::RunEnterValue(int mode) {
    platform::Grid* grid = GetGrid();
    const Response& r = m_File.current;
    const int row = m_iCurRow;
    if (grid == nullptr || row < kRowCO2 || row > kRowSettle ||
        (row == kRowTemp && !IsRowEditable(kRowTemp)) || (row == kRowPAR && r.LightType == 0)) {
        return;
    }
    // Noted before the dialog, because AfterRowRun needs to know whether the selection began at
    // the label.
    const bool fromLabel = grid->GetCol() == 0;
    const int first = fromLabel ? kFirstCol : grid->GetCol();
    int minimum = 0;
    int maximum = 0;
    GetLimit(row, minimum, maximum);
    // The dialog starts from the first selected level, whose whole value serves for both the start
    // and the step.
    const int value = Whole(LevelValue(first - 1, row));
    InputEditor dialog(this, row - 1, mode, value, value, minimum, maximum, GetLimitMessage(row));
    if (dialog.DoModal() == platform::IDOK) {
        ApplyStep(dialog.iStart, dialog.iStep, dialog.iMode);
    }
    AfterRowRun(fromLabel);
}

// Fills the selected run of the current row from left to right. Start 400 and step 200 over levels
// 3 to 5 give 400, 600 and 800 when incrementing; a mode that is neither increment nor decrement
// gives start to each level. Every level written is also enabled.
void ResponseEditor::ApplyStep(int start, int step, int mode) {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    const int row = m_iCurRow;
    int minimum = 0;
    int maximum = 0;
    GetLimit(row, minimum, maximum);
    const int first = std::max(kFirstCol, grid->GetCol());
    const int last = grid->GetColSel();
    int previous = start;
    for (int col = first; col <= last; ++col) {
        int value = start;
        if (col != first) {
            value = mode == InputEditor::kIncrement   ? previous + step
                    : mode == InputEditor::kDecrement ? previous - step
                                                      : start;
        }
        // The limited value is also what the next level steps from. For CO2, incrementing from
        // 1800 by 200 gives 1800, 2000, 2000; decrementing from a start of 2500 gives 2000, then
        // 1800.
        value = std::clamp(value, minimum, maximum);
        LevelValue(col - 1, row) = static_cast<float>(value);
        RewriteCell(row, col - 1);
        EnableLevel(col - 1);
        previous = value;
    }
    MarkModified();
    grid->SetRedraw(true);
}

// The mode passed in is the dialog's first choice; the mode it holds after OK is what gets
// applied.
void ResponseEditor::RunEditEnable(int mode) {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    const bool fromLabel = grid->GetCol() == 0;
    CEditEnableDlg dialog(this);
    dialog.iMode = mode;
    if (dialog.DoModal() == platform::IDOK) {
        MarkModified();
        const int first = std::max(kFirstCol, grid->GetCol());
        for (int col = first; col <= grid->GetColSel(); ++col) {
            float& enabled = LevelValue(col - 1, kRowEnable);
            switch (dialog.iMode) {
                case CEditEnableDlg::kEnable:
                    enabled = 1.0f;
                    break;
                case CEditEnableDlg::kDisable:
                    enabled = 0;
                    break;
                default:
                    // Each level is flipped by itself, so enabled, disabled, enabled becomes
                    // disabled, enabled, disabled.
                    enabled = enabled != 0 ? 0.0f : 1.0f;
                    break;
            }
            RewriteCell(kRowEnable, col - 1);
        }
        ShowCellValue(false, false);
        RefreshLevelEdits();
    }
    // Done after Cancel as well: a selection made from the label becomes the run of levels 1 to
    // 30, with row selection off again.
    if (fromLabel) {
        SetSelection(grid->GetRow(), kFirstCol, grid->GetRow(), kLastCol);
        NormaliseSelection();
    }
}

// Runs after OK and Cancel alike. A selection made from the label becomes levels 1 to 30, and the
// value edit is then emptied, since the values just set may differ from level to level.
void ResponseEditor::AfterRowRun(bool anchorWasLabel) {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    if (anchorWasLabel) {
        SetSelection(grid->GetRow(), kFirstCol, grid->GetRow(), kLastCol);
        NormaliseSelection();
    }
    ShowCellValue(false, false);
    RefreshLevelEdits();
    grid->EnableWindow(true);
}

// Brings stored values into range and names the rows that changed. It alters the response but not
// the grid's texts, so the table shows the new values after a FillGrid.
void ResponseEditor::LimitAllValues() {
    std::string changed;
    for (int row : {kRowCO2, kRowH2O, kRowPAR, kRowTemp, kRowEnable}) {
        if (CheckLimits(row)) {
            changed += (row == kRowCO2 ? "" : ",") + RowLabel(row);
        }
    }
    if (!changed.empty()) {
        Box(Format("The following values have been limited\r\n%s", changed.c_str()),
            platform::MB_OK);
        m_bModified = 1;
    }
}

bool ResponseEditor::CheckLimits(int row) {
    int minimum = 0;
    int maximum = 0;
    GetLimit(row, minimum, maximum);
    bool changed = false;
    for (int level = 0; level < kLevels; ++level) {
        float& value = LevelValue(level, row);
        const float limited =
            std::clamp(value, static_cast<float>(minimum), static_cast<float>(maximum));
        // A NaN passes through clamp unchanged, so it is tested by itself and replaced by the
        // minimum. Other values go to the nearest limit: a temperature of 55 becomes 49, while
        // 25.5 is in range and keeps its fraction.
        if (limited != value || std::isnan(value)) {
            value = std::isnan(value) ? static_cast<float>(minimum) : limited;
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Moving the selection

void ResponseEditor::MoveSelection(uint32_t button) {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    grid->SetRowSelection(false);
    int col = grid->GetCol();
    int end = grid->GetColSel();
    switch (button) {
        case kIdFirstLeft:
            if (col > kFirstCol) {
                --col;
            }
            break;
        case kIdFirstRight:
            if (col < kLastCol) {
                ++col;
                // From levels 5 to 5, moving the first right gives 6 to 6.
                end = std::max(end, col);
            }
            break;
        case kIdLastLeft:
            if (end > kFirstCol) {
                --end;
                // From levels 5 to 5, moving the last left gives 4 to 4.
                col = std::min(col, end);
            }
            break;
        default:
            if (end < kLastCol) {
                ++end;
            }
            break;
    }
    SetSelection(grid->GetRow(), col, grid->GetRow(), end);
    grid->Refresh();
    // The selection still starts at the label, so it remains a whole row and is acted on like a
    // click on that label, dialog included.
    if (col == 0) {
        SetSelection(grid->GetRow(), col, grid->GetRow(), kLastCol);
        grid->SetRowSelection(true);
        SelectionAction(true);
    }
    RefreshLevelEdits();
    ShowSelectionText(grid->GetRow(), grid->GetCol(), grid->GetColSel());
    // The selection has to be normalised before SelectionAction reads it. Dialogs are off here, so
    // repeated presses of a move button do not open one each time.
    NormaliseSelection();
    SelectionAction(false);
    ShowCellValue(grid->GetCol() == grid->GetColSel(), false);
}

void ResponseEditor::OnLevelEditChange(uint32_t id) {
    const platform::Window* focus = GetFocus();
    platform::Grid* grid = GetGrid();
    if (m_bUpdating != 0 || grid == nullptr ||
        (focus != nullptr && focus == GetDlgItem(kIdCancel))) {
        return;
    }
    int32_t value = 0;
    // Accepts whole numbers from 1 to 30. Entering last level 5 while the first is 9 is accepted
    // as well: NormaliseSelection turns the run round to 5 to 9.
    if (m_parser.CheckInt(GetDlgItemText(id), kLastCol, kFirstCol, 32, 1, &value) ==
        CValueParser::kGood) {
        if (id == kIdFirstLevel) {
            grid->SetCol(value);
        } else {
            grid->SetColSel(value);
        }
        grid->SetRowSelection(false);
    } else {
        // A refused entry goes back to what the grid has selected. The first level may show 0, for
        // a row selected from its label.
        const int shown = id == kIdFirstLevel ? std::clamp(grid->GetCol(), 0, kLastCol)
                                              : std::clamp(grid->GetColSel(), 1, kLastCol);
        // Keeps the restored text from being handled as a new entry.
        ++m_bUpdating;
        SetDlgItemText(id, Format("%d", shown));
        --m_bUpdating;
        GotoDlgCtrl(GetDlgItem(id));
    }
    NormaliseSelection();
}

// ---------------------------------------------------------------------------
// The person in the grid

void ResponseEditor::OnGridMouseDown(const platform::NMHDR& hdr) {
    // Valid only for a notification whose header is the start of an NMGRID, so the caller must
    // pass on the grid's own mouse message.
    const auto& nm = reinterpret_cast<const platform::NMGRID&>(hdr);
    m_iPointerX = static_cast<int>(nm.x);
    m_iPointerY = static_cast<int>(nm.y);
    // Cleared at each press and before the commit below, which may set it again for OnGridMouseUp
    // to find.
    m_bSelectionRefused = false;
    // A value typed before the click is committed first, as its lost focus
    // asks.
    const size_t valueSlot = 0;
    if (m_pending[valueSlot]) {
        m_pending[valueSlot] = false;
        CommitCellValue(true);
    }
}

void ResponseEditor::OnGridEnterCell() {
    // The commit has to come first: m_iCurRow and m_iCurCol still name the cell being left, and
    // NormaliseSelection moves them to the new one. In the other order the typed value would land
    // in the wrong cell.
    if (!CommitCellValue(true)) {
        return;
    }
    NormaliseSelection();
    if (m_bSelChanging == 0) {
        RefreshLevelEdits();
    }
    if (platform::Grid* grid = GetGrid()) {
        grid->SetBackColorSel(platform::GetSysColor(platform::COLOR_INACTIVECAPTION));
    }
}

void ResponseEditor::OnGridMouseUp() {
    platform::Grid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    // The press ended in a refused value: the selection returns to the cell that was being edited
    // and no dialog opens for the cells dragged over.
    if (m_bSelectionRefused) {
        m_bSelectionRefused = false;
        grid->SetRowSelection(false);
        SetSelection(m_iRefusedRow, m_iRefusedCol, m_iRefusedRow, m_iRefusedCol);
        m_iCurRow = m_iRefusedRow;
        m_iCurCol = m_iRefusedCol;
        NormaliseSelection();
        SelectionAction(false);
        RefreshLevelEdits();
        return;
    }
    NormaliseSelection();
    SelectionAction(true);
    // NormaliseSelection turns row selection on for a click on a label. It is needed until the
    // action has run and is then switched off, so the next selection is of cells.
    if (grid->GetRowSelection()) {
        grid->SetRowSelection(false);
    }
    RefreshLevelEdits();
}

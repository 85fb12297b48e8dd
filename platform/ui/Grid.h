#pragma once

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// Notifications of the grid (WM_NOTIFY codes of our own).
inline constexpr uint32_t GN_MOUSEDOWN = 0xFFFFF100;  // NMGRID: pointer position
inline constexpr uint32_t GN_MOUSEUP = 0xFFFFF101;    // NMGRID: a selection is finished
inline constexpr uint32_t GN_ENTERCELL = 0xFFFFF102;  // the anchor cell changed (new cell)
inline constexpr uint32_t GN_LEAVECELL = 0xFFFFF103;  // the anchor is about to leave a cell
inline constexpr uint32_t GN_SELCHANGE = 0xFFFFF104;  // the selected range changed

struct NMGRID {
    NMHDR hdr;
    int button = 1;
    int shift = 0;
    float x = 0;
    float y = 0;
};

// A table of text cells with a fixed header row and label column, a selected
// range (anchor cell and end cell), a row-selection mode, column widths and
// horizontal scrolling. It takes the place of the grid control that the
// response editor hosted; the person's clicks and drags send the GN_ events.
class Grid : public Window {
public:
    Grid() { SetKind(ControlKind::Grid); }

    void SetCols(int cols);
    int GetCols() const { return cols_; }
    void SetRows(int rows);
    int GetRows() const { return rows_; }
    void SetFixedRows(int n) { fixedRows_ = n; }
    int GetFixedRows() const { return fixedRows_; }
    void SetFixedCols(int n) { fixedCols_ = n; }
    int GetFixedCols() const { return fixedCols_; }

    // Anchor of the selection.
    int GetCol() const { return col_; }
    void SetCol(int col);
    int GetRow() const { return row_; }
    void SetRow(int row);
    // End of the selection.
    int GetColSel() const { return colSel_; }
    void SetColSel(int col);
    int GetRowSel() const { return rowSel_; }
    void SetRowSel(int row);
    bool GetRowSelection() const { return rowSelection_; }
    void SetRowSelection(bool on) { rowSelection_ = on; }

    std::string GetTextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);
    int GetColWidth(int col) const;
    void SetColWidth(int col, int width);
    // Whether the column lies (wholly) in the visible width.
    bool GetColIsVisible(int col) const;
    int GetLeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    bool GetRedraw() const { return redraw_; }
    void SetRedraw(bool on);
    int GetRedrawCount() const { return redrawCount_; }
    uint32_t GetBackColorSel() const { return backColorSel_; }
    void SetBackColorSel(uint32_t colour) { backColorSel_ = colour; }
    // Empties every cell's text.
    void Clear();
    void Refresh();

    // The person: presses the mouse on one cell and releases it on another
    // (the same cell for a click). Clicking a label cell of column 0 selects
    // the row's cells.
    void DragSelect(int row, int col, int endRow, int endCol);
    void ClickCell(int row, int col) { DragSelect(row, col, row, col); }

    static constexpr int kDefaultColWidth = 600;

protected:
    void TakeKindState(Window& from) override;

private:
    bool ValidCell(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_;
    }
    void Resize();
    NMGRID PointerAt(int row, int col) const;

    int cols_ = 2;
    int rows_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int col_ = 1;
    int row_ = 1;
    int colSel_ = 1;
    int rowSel_ = 1;
    bool rowSelection_ = false;
    int leftCol_ = 1;
    bool redraw_ = true;
    int redrawCount_ = 0;
    uint32_t backColorSel_ = 0;
    std::vector<std::vector<std::string>> cells_ = {{"", ""}, {"", ""}};
    std::vector<int> widths_ = {kDefaultColWidth, kDefaultColWidth};
};

}  // namespace platform

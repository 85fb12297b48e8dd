/*
 * Holds a table of text cells with its column widths, selection and scroll position, and plays a
 * person's mouse gesture as a series of parent notifications. SetCols and SetRows pass through
 * Resize, which keeps the cell and width arrays matched to the counts that the other methods check
 * indexes against. DragSelect moves the anchor and range between its notifications, so handlers
 * see the selection at that stage.
 */
#include "platform/ui/Grid.h"

#include <algorithm>

namespace platform {

void Grid::TakeKindState(Window& from) {
    auto& g = static_cast<Grid&>(from);
    // Counts and arrays are copied together because ValidCell tests only the counts before the
    // arrays are indexed.
    cols_ = g.cols_;
    rows_ = g.rows_;
    cells_ = g.cells_;
    widths_ = g.widths_;
}

void Grid::Resize() {
    cells_.resize(static_cast<size_t>(rows_));
    for (auto& row : cells_) {
        row.resize(static_cast<size_t>(cols_));
    }
    widths_.resize(static_cast<size_t>(cols_), kDefaultColWidth);
    // Anchor and range end are pulled back inside a smaller grid: column 4 becomes 2 when three
    // columns remain. Cells that survive keep their text.
    col_ = std::min(col_, cols_ - 1);
    colSel_ = std::min(colSel_, cols_ - 1);
    row_ = std::min(row_, rows_ - 1);
    rowSel_ = std::min(rowSel_, rows_ - 1);
}

void Grid::SetCols(int cols) {
    // At least one column remains, so cols_ - 1 is never negative.
    cols_ = std::max(1, cols);
    Resize();
}

void Grid::SetRows(int rows) {
    rows_ = std::max(1, rows);
    Resize();
}

void Grid::SetCol(int col) {
    if (col >= 0 && col < cols_) {
        col_ = col;
    }
}

void Grid::SetRow(int row) {
    if (row >= 0 && row < rows_) {
        row_ = row;
    }
}

void Grid::SetColSel(int col) {
    if (col >= 0 && col < cols_) {
        colSel_ = col;
    }
}

void Grid::SetRowSel(int row) {
    if (row >= 0 && row < rows_) {
        rowSel_ = row;
    }
}

std::string Grid::GetTextMatrix(int row, int col) const {
    return ValidCell(row, col) ? cells_[static_cast<size_t>(row)][static_cast<size_t>(col)]
                               : std::string();
}

void Grid::SetTextMatrix(int row, int col, const std::string& text) {
    if (ValidCell(row, col)) {
        cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
    }
}

int Grid::GetColWidth(int col) const {
    return col >= 0 && col < cols_ ? widths_[static_cast<size_t>(col)] : 0;
}

void Grid::SetColWidth(int col, int width) {
    if (col >= 0 && col < cols_) {
        widths_[static_cast<size_t>(col)] = width;
    }
}

bool Grid::GetColIsVisible(int col) const {
    if (col < 0 || col >= cols_) {
        return false;
    }
    if (col < fixedCols_) {
        return true;
    }
    if (col < leftCol_) {
        return false;
    }
    // Widths are in the grid's units (twips, 15 a pixel); the window's width
    // is in pixels.
    long used = 0;
    // Fixed columns always take up room, then the scrolled ones from leftCol_ through col. With
    // one fixed column, leftCol_ 1 and widths of 600, column 3 needs 2400 units, so the window
    // must be at least 160 pixels wide.
    for (int c = 0; c < fixedCols_; ++c) {
        used += widths_[static_cast<size_t>(c)];
    }
    for (int c = leftCol_; c <= col; ++c) {
        used += widths_[static_cast<size_t>(c)];
    }
    return used <= static_cast<long>(GetWindowRect().Width()) * 15;
}

void Grid::SetLeftCol(int col) {
    // The outer max keeps fixed columns out of the scrolled part: with one fixed column, asking
    // for 0 gives 1.
    leftCol_ = std::max(fixedCols_, std::min(cols_ - 1, col));
}

void Grid::SetRedraw(bool on) {
    redraw_ = on;
    if (on) {
        ++redrawCount_;
    }
}

void Grid::Clear() {
    for (auto& row : cells_) {
        std::fill(row.begin(), row.end(), std::string());
    }
}

void Grid::Refresh() {
    // Refreshes are not counted while redrawing is off; switching it on counts one.
    if (redraw_) {
        ++redrawCount_;
    }
}

NMGRID Grid::PointerAt(int row, int col) const {
    NMGRID nm;
    long x = 0;
    for (int c = 0; c < col && c < cols_; ++c) {
        // Columns scrolled out of view add no width. The result is the cell's middle, with rows
        // 240 units high, so row 2 gives y = 600.
        if (c < fixedCols_ || c >= leftCol_) {
            x += widths_[static_cast<size_t>(c)];
        }
    }
    nm.x = static_cast<float>(x + GetColWidth(col) / 2);
    nm.y = static_cast<float>(row * 240 + 120);
    return nm;
}

void Grid::DragSelect(int row, int col, int endRow, int endCol) {
    // One cell outside the grid cancels the whole gesture, before focus moves or anything is sent.
    if (!IsWindowEnabled() || !ValidCell(row, col) || !ValidCell(endRow, endCol)) {
        return;
    }
    SetFocus();
    NMGRID down = PointerAt(row, col);
    NotifyParent(down.hdr, GN_MOUSEDOWN);
    // The pressed cell is the whole selection until the pointer moves on.
    if (row != row_ || col != col_) {
        NMHDR leave;
        // Sent before the anchor moves, so a handler still reads the old cell from GetRow and
        // GetCol; GN_ENTERCELL follows once they give the new one.
        NotifyParent(leave, GN_LEAVECELL);
        row_ = row;
        col_ = col;
        rowSel_ = row;
        colSel_ = col;
        NMHDR enter;
        NotifyParent(enter, GN_ENTERCELL);
    } else {
        rowSel_ = row;
        colSel_ = col;
    }
    if (col == 0 && row >= fixedRows_) {
        // A row label selects the row's cells.
        rowSelection_ = true;
        // The anchor skips the label columns and the range runs to the last column. The release
        // row is ignored: dragging from label 3 to row 5 selects row 3 only.
        col_ = fixedCols_;
        colSel_ = cols_ - 1;
        rowSel_ = row;
    } else {
        rowSel_ = endRow;
        colSel_ = endCol;
    }
    NMHDR sel;
    // The range is final by now, and this is sent even when a click leaves it unchanged.
    NotifyParent(sel, GN_SELCHANGE);
    NMGRID up = PointerAt(endRow, endCol);
    NotifyParent(up.hdr, GN_MOUSEUP);
}

}  // namespace platform

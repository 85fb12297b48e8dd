/*
 * Spreads a row of windows across a box, with equal gaps between them and at both ends.
 */
#include "controls/diagnostics/CSpacedGroupBox.h"

int CSpacedGroupBox::AddChild(platform::Window* pWindow, int /*iIndex*/) {
    m_children.push_back(pWindow);
    return 1;
}

void CSpacedGroupBox::LayoutRow(int iLeft, int iBottom, int iRight, platform::Window* /*pParent*/) {
    // Taken before the move, since the children's vertical offsets are measured from the box's old
    // top.
    const platform::Rect old = GetWindowRect();
    const int h = old.Height();
    const int top = iBottom - h;
    MoveWindow({iLeft, top, iRight, iBottom});
    if (m_children.empty()) {
        return;
    }
    int widths = 0;
    for (const platform::Window* child : m_children) {
        widths += child->GetWindowRect().Width();
    }
    // One gap more than children: three 80 wide in a width of 400 give (400 - 240) / 4 = 40, so
    // they start at 40, 160 and 280.
    const int gap = (iRight - iLeft - widths) / (static_cast<int>(m_children.size()) + 1);
    int x = iLeft + gap;
    for (platform::Window* child : m_children) {
        const platform::Rect r = child->GetWindowRect();
        const int offset = r.top - old.top;
        child->MoveWindow({x, top + offset, x + r.Width(), top + offset + r.Height()});
        x += r.Width() + gap;
    }
}

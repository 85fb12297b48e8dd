#pragma once

#include <vector>

#include "platform/ui/Button.h"

// A group box that lays out a row of windows (the dialog's buttons) evenly
// across its width. It does not own them.
class CSpacedGroupBox : public platform::Button {
public:
    // Appends the window to the row; the index is not used.
    int AddChild(platform::Window* pWindow, int iIndex);
    // Moves the box to (left, bottom - its height) with the given width and
    // spaces the children across it, each keeping its size and its height
    // inside the box.
    void LayoutRow(int iLeft, int iBottom, int iRight, platform::Window* pParent);

private:
    std::vector<platform::Window*> m_children;
};

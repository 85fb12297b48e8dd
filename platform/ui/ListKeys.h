#pragma once

#include <cstdint>

// The keys that move through a list of rows as the desktop's list controls
// answer them, for list views, list boxes, tree views and a combo's list.
namespace platform::listkeys {

// Rows of rowHeight wholly inside height (at least 1, so that a key always
// moves).
int RowsInView(int height, int rowHeight);

// The row a key takes the focus to in a list of count rows whose row top is
// the first shown and which shows page rows: the arrows one row, Home and
// End the first and the last, Page Up and Page Down the first and the last
// row shown, or a page further when the focus is there already. focus -1:
// none yet (a first arrow takes the first row). -1 for an empty list or
// another key.
int Target(uint32_t vk, int focus, int top, int page, int count);

// The same where the view follows the focus, which stands at its edge: a
// page key moves a page less one from the focus.
int TargetFromFocus(uint32_t vk, int focus, int page, int count);

// The first row shown once item is wholly in view, scrolled as little as
// can be from top.
int TopShowing(int item, int top, int page);

// top kept within the rows: no empty rows below the last.
int ClampTop(int top, int page, int count);

}  // namespace platform::listkeys

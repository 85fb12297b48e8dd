/*
 * Flattens a window tree into a list in tab order and moves the keyboard focus along that list.
 * Walk and MnemonicWalk share one recursive routine and differ only in which windows they enter;
 * Next searches the Walk list for a window that IsStop accepts. The focus helpers build on Next,
 * so a window that is hidden or disabled hands the focus to the stop after its own place. The list
 * is built afresh on each call, so nothing here needs updating when windows change.
 */
#include "platform/ui/TabOrder.h"

#include <algorithm>

#include "platform/ui/Edit.h"

namespace platform {

namespace {

// A window that holds controls of its own (a page, a hosted control with
// buttons) rather than being one.
bool HoldsControls(const Window& w) {
    // A custom window without children counts as a control itself, so IsStop can accept it.
    if (w.Children().empty()) {
        return false;
    }
    switch (w.GetKind()) {
        case ControlKind::Window:
        case ControlKind::Dialog:
        case ControlKind::Custom:
            return true;
        default:
            return false;
    }
}

bool IsPage(const Window& w) {
    return w.GetKind() == ControlKind::Dialog && !w.IsTopLevel();
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The tab control among siblings that page lies on, or nullptr.
const Window* TabUnder(const Window& page, const std::vector<Window*>& siblings) {
    if (!IsPage(page)) {
        return nullptr;
    }
    // The first tab control that encloses the page wins, so a page inside two of them is still
    // walked once.
    for (const Window* s : siblings) {
        if (s != &page && s->GetKind() == ControlKind::Tab &&
            Contains(s->GetWindowRect(), page.GetWindowRect())) {
            return s;
        }
    }
    return nullptr;
}

// into: whether the walk goes into a window's own controls.
template <class Into>
void WalkInto(const Window& parent, const Into& into, std::vector<Window*>& out) {
    const std::vector<Window*>& children = parent.Children();
    for (Window* c : children) {
        // Skipped at its own place in the z-order, because the loop below adds it right after its
        // tab control; without this it would be listed twice.
        if (TabUnder(*c, children)) {
            continue;
        }
        out.push_back(c);
        if (into(*c)) {
            WalkInto(*c, into, out);
        }
        if (c->GetKind() != ControlKind::Tab) {
            continue;
        }
        for (Window* page : children) {
            if (TabUnder(*page, children) == c) {
                out.push_back(page);
                // A page's controls are walked without asking into, which is asked only about
                // windows met at their own place.
                WalkInto(*page, into, out);
            }
        }
    }
}

}  // namespace

std::vector<Window*> TabOrder::Walk(const Window& root) {
    std::vector<Window*> out;
    WalkInto(
        root, [](const Window& w) { return !w.Children().empty(); }, out);
    return out;
}

std::vector<Window*> TabOrder::MnemonicWalk(const Window& root) {
    std::vector<Window*> out;
    WalkInto(
        root,
        [](const Window& w) {
            // A window that is not entered is still listed itself; only its children are left out.
            return w.GetKind() == ControlKind::Dialog || w.GetKind() == ControlKind::Tab ||
                   (w.GetExStyle() & WS_EX_CONTROLPARENT) != 0;
        },
        out);
    return out;
}

bool TabOrder::IsStop(const Window& w) {
    return (w.GetStyle() & WS_TABSTOP) != 0 && !HoldsControls(w) && w.IsWindowVisible() &&
           w.IsWindowEnabled();
}

Window* TabOrder::Next(const Window& root, const Window* from, bool previous) {
    return NextIn(Walk(root), from, previous, &IsStop);
}

Window* TabOrder::NextIn(const std::vector<Window*>& walk, const Window* from, bool previous,
                         bool (*stop)(const Window&)) {
    // Tries each window once, starting beside from and ending with from itself, so a sole stop is
    // its own successor. With n = 4 and from at 3, forwards tries 0, 1, 2, 3 and backwards 2, 1,
    // 0, 3.
    const size_t n = walk.size();
    if (n == 0) {
        return nullptr;
    }
    const auto pos = std::find(walk.begin(), walk.end(), from);
    // Not in the walk: the first stop forwards, the last backwards.
    const size_t start =
        pos == walk.end() ? (previous ? 0 : n - 1) : static_cast<size_t>(pos - walk.begin());
    for (size_t step = 1; step <= n; ++step) {
        Window* w = walk[previous ? (start + n - step) % n : (start + step) % n];
        if (stop(*w)) {
            return w;
        }
    }
    return nullptr;
}

namespace {

void FocusNextOrTop(Window& w) {
    Window* top = w.GetTopLevelParent();
    // A top-level window has no place in its own walk, so there is nothing to move on to.
    if (top == nullptr || top == &w || !top->IsWindow()) {
        return;
    }
    if (Window* next = TabOrder::Next(*top, &w)) {
        next->SetFocus();
        // Reached as the Tab key reaches it: an edit's text selected.
        if (auto* edit = dynamic_cast<Edit*>(next); edit && next->HasFocus()) {
            edit->SetSel(0, -1);
        }
    } else {
        top->SetFocus();
    }
}

}  // namespace

void TabOrder::FocusAwayFrom(Window& w) {
    Ui* ui = w.GetUi();
    Window* focus = ui ? ui->GetFocus() : nullptr;
    if (focus == nullptr || w.IsTopLevel()) {
        return;
    }
    // The climb stops at a top-level window, so focus in a dialog does not count as inside the
    // window that is the dialog's parent.
    for (Window* f = focus; f != nullptr; f = f->IsTopLevel() ? nullptr : f->GetParent()) {
        if (f == &w) {
            FocusNextOrTop(w);
            return;
        }
    }
}

void TabOrder::FocusAwayFromDisabled(Window& w) {
    const Window* parent = w.IsTopLevel() ? nullptr : w.GetParent();
    if (parent != nullptr && parent->GetKind() == ControlKind::Custom) {
        return;
    }
    FocusAwayFrom(w);
}

void TabOrder::RestoreFocus(Window& w) {
    if (!w.IsWindow()) {
        return;
    }
    // A top-level window gets the focus even when hidden or disabled, since no walk could offer a
    // neighbour for it.
    if (w.IsTopLevel() || (w.IsWindowVisible() && w.IsWindowEnabled())) {
        w.SetFocus();
        return;
    }
    FocusNextOrTop(w);
}

}  // namespace platform

/*
 * Copies values between dialog members and controls, in the direction given by m_bSaveAndValidate,
 * and checks them when saving. Each DDX function except DDX_Control looks up its control through
 * Take, which also makes it the control a failure returns to. A DDV check therefore has to follow
 * the DDX call for its value directly. Once Fail has set failed_, later calls do nothing, so the
 * first bad field is the one reported.
 */
#include "platform/ui/DataExchange.h"

#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextChars.h"

namespace platform {

Window* DataExchange::PrepareCtrl(uint32_t id) {
    last_ = m_pDlgWnd.GetDlgItem(id);
    // Cleared on each lookup, so an earlier text field cannot make a later control count as one.
    lastIsEdit_ = false;
    return last_;
}

Window* DataExchange::PrepareEditCtrl(uint32_t id) {
    PrepareCtrl(id);
    lastIsEdit_ = true;
    return last_;
}

void DataExchange::Fail() {
    failed_ = true;
    // While showing, a failure only stops the exchange; the focus stays where it is.
    if (!m_bSaveAndValidate || !last_) {
        return;
    }
    m_pDlgWnd.GotoDlgCtrl(last_);
    if (auto* edit = dynamic_cast<Edit*>(last_); edit && lastIsEdit_) {
        edit->SetSel(0, -1);
    }
}

void DataExchange::Warn(const std::string& text) {
    m_pDlgWnd.MessageBox(text, {}, MB_OK | MB_ICONEXCLAMATION);
}

namespace {

// The control of id as a Ctrl, now the one a failure goes back to; null
// after an earlier failure, or when the dialog has no such control.
template <class Ctrl>
Ctrl* Take(DataExchange& dx, uint32_t id, bool edit = false) {
    if (dx.Failed()) {
        return nullptr;
    }
    return dynamic_cast<Ctrl*>(edit ? dx.PrepareEditCtrl(id) : dx.PrepareCtrl(id));
}

// A value the control holds as it is: read by get, shown by set.
template <class Ctrl, class Value, class Get, class Set>
void Exchange(DataExchange& dx, uint32_t id, Value& value, Get get, Set set) {
    if (Ctrl* c = Take<Ctrl>(dx, id)) {
        if (dx.m_bSaveAndValidate) {
            value = get(*c);
        } else {
            set(*c, value);
        }
    }
}

}  // namespace

void DDX_Control(DataExchange& dx, uint32_t id, Window& control) {
    // An exchange runs on every UpdateData, but a control can be attached only once, so later
    // passes skip it.
    if (dx.Failed() || control.IsWindow()) {
        return;
    }
    control.SubclassDlgItem(id, dx.m_pDlgWnd);
}

void DDX_Text(DataExchange& dx, uint32_t id, std::string& value) {
    if (Window* w = Take<Window>(dx, id, true)) {
        if (dx.m_bSaveAndValidate) {
            value = w->GetWindowText();
        } else {
            w->SetWindowText(value);
        }
    }
}

void DDX_Text(DataExchange& dx, uint32_t id, int& value) {
    Window* w = Take<Window>(dx, id, true);
    if (!w) {
        return;
    }
    if (!dx.m_bSaveAndValidate) {
        w->SetWindowText(Format("%d", value));
        return;
    }
    const std::string text = Trim(w->GetWindowText());
    char* end = nullptr;
    const long v = CStrToL(text.c_str(), &end, 10);
    // The whole text must be a number: "42" passes, while "12x" stops at the x and is refused.
    // Empty text needs its own test, because parsing it ends at the terminator just as a good
    // number does. On refusal value keeps its old content.
    if (text.empty() || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) {
        dx.Warn("Please enter an integer.");
        dx.Fail();
        return;
    }
    value = static_cast<int>(v);
}

void DDX_Text(DataExchange& dx, uint32_t id, double& value) {
    Window* w = Take<Window>(dx, id, true);
    if (!w) {
        return;
    }
    if (!dx.m_bSaveAndValidate) {
        // Fifteen digits show 0.1 as 0.1, where seventeen would show 0.10000000000000001.
        w->SetWindowText(Format("%.15g", value));
        return;
    }
    const std::string text = Trim(w->GetWindowText());
    char* end = nullptr;
    const double v = CStrToD(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0') {
        dx.Warn("Please enter a number.");
        dx.Fail();
        return;
    }
    value = v;
}

void DDX_Text(DataExchange& dx, uint32_t id, float& value) {
    double d = value;
    const bool save = dx.m_bSaveAndValidate;
    if (!save) {
        if (Window* w = Take<Window>(dx, id, true)) {
            // A float holds fewer digits than a double: 0.1f shows as 0.1 here, but would read
            // 0.100000001490116 with the double's format.
            w->SetWindowText(Format("%.6g", static_cast<double>(value)));
        }
        return;
    }
    // Parsing and its error message come from the double overload. d starts as value, so a missing
    // control leaves value as it was.
    DDX_Text(dx, id, d);
    if (!dx.Failed()) {
        value = static_cast<float>(d);
    }
}

void DDX_Check(DataExchange& dx, uint32_t id, int& value) {
    Exchange<Button>(
        dx, id, value, [](Button& b) { return b.GetCheck(); },
        [](Button& b, int v) { b.SetCheck(v); });
}

// Walks the dialog's children from the first button up to the next one with WS_GROUP. Only radio
// buttons are counted, so a label between them does not shift the index: with the second of three
// checked, value becomes 1.
void DDX_Radio(DataExchange& dx, uint32_t id, int& value) {
    Window* first = Take<Window>(dx, id);
    if (!first) {
        return;
    }
    const auto& children = dx.m_pDlgWnd.Children();
    size_t at = 0;
    while (at < children.size() && children[at] != first) {
        ++at;
    }
    if (dx.m_bSaveAndValidate) {
        value = -1;
    }
    int index = 0;
    for (size_t i = at; i < children.size(); ++i) {
        // The first button normally carries WS_GROUP itself, so the test starts with the child
        // after it.
        if (i > at && (children[i]->GetStyle() & WS_GROUP)) {
            break;
        }
        auto* b = dynamic_cast<Button*>(children[i]);
        if (!b || !b->IsRadioButton()) {
            continue;
        }
        if (dx.m_bSaveAndValidate) {
            if (b->GetCheck() == BST_CHECKED) {
                value = index;
            }
        } else {
            // A value of -1 matches no index and so clears the whole group.
            b->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDX_CBIndex(DataExchange& dx, uint32_t id, int& index) {
    Exchange<ComboBox>(
        dx, id, index, [](ComboBox& c) { return c.GetCurSel(); },
        [](ComboBox& c, int i) { c.SetCurSel(i); });
}

void DDX_CBString(DataExchange& dx, uint32_t id, std::string& value) {
    auto* c = Take<ComboBox>(dx, id);
    if (!c) {
        return;
    }
    if (dx.m_bSaveAndValidate) {
        value = c->GetWindowText();
    } else if (c->SelectString(-1, value) == CB_ERR && !c->IsDropDownList()) {
        c->SetWindowText(value);
    }
}

void DDX_CBStringExact(DataExchange& dx, uint32_t id, std::string& value) {
    auto* c = Take<ComboBox>(dx, id);
    if (!c) {
        return;
    }
    if (dx.m_bSaveAndValidate) {
        value = c->GetWindowText();
        return;
    }
    const int i = c->FindStringExact(-1, value);
    if (i != CB_ERR) {
        c->SetCurSel(i);
    } else if (!c->IsDropDownList()) {
        c->SetWindowText(value);
    }
}

void DDX_LBIndex(DataExchange& dx, uint32_t id, int& index) {
    Exchange<ListBox>(
        dx, id, index, [](ListBox& l) { return l.GetCurSel(); },
        [](ListBox& l, int i) { l.SetCurSel(i); });
}

void DDX_Slider(DataExchange& dx, uint32_t id, int& value) {
    Exchange<Slider>(
        dx, id, value, [](Slider& s) { return s.GetPos(); }, [](Slider& s, int v) { s.SetPos(v); });
}

// Both bounds are allowed values. Nothing is checked while showing, so a member out of range can
// still be displayed.
void DDV_MinMaxInt(DataExchange& dx, int value, int minimum, int maximum) {
    if (dx.Failed() || !dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) {
        return;
    }
    dx.Warn(Format("Please enter an integer between %d and %d.", minimum, maximum));
    dx.Fail();
}

void DDV_MinMaxDouble(DataExchange& dx, double value, double minimum, double maximum) {
    // A NaN fails both comparisons and is therefore refused.
    if (dx.Failed() || !dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) {
        return;
    }
    dx.Warn(Format("Please enter a number between %.15g and %.15g.", minimum, maximum));
    dx.Fail();
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, int count) {
    if (dx.Failed()) {
        return;
    }
    if (!dx.m_bSaveAndValidate) {
        // Showing: the edit refuses longer typing.
        if (auto* e = dynamic_cast<Edit*>(dx.LastControl())) {
            e->SetLimitText(count);
        }
        return;
    }
    // Counts characters, not bytes, so "é" uses up one of count.
    if (static_cast<int>(ToChars(value).size()) > count) {
        dx.Warn(Format("Enter no more than %d characters.", count));
        dx.Fail();
    }
}

}  // namespace platform

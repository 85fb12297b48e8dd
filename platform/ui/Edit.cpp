/*
 * Keeps an edit field's text, selection and modified flag in step as the person types, moves the
 * caret or code replaces text. DefWindowProc takes the messages and passes characters to TypeChar,
 * while Delete goes through ReplaceSel. Both unpack the window's text into whole characters,
 * splice it at the selection, store it back and then notify the parent through Changed. Selection
 * positions count characters, but the length limit counts UTF-16 units, so the two must not be
 * mixed.
 */
#include "platform/ui/Edit.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/TextChars.h"

namespace platform {

namespace {

// The length the limit counts: UTF-16 units, as the desktop's edit counts
// them and the settings files' text fields hold them.
size_t Utf16Units(std::u32string_view chars) {
    size_t units = 0;
    for (char32_t c : chars) {
        // A character above 0xFFFF needs a surrogate pair, so it uses 2 of the limit while moving
        // the caret by only 1.
        units += c > 0xFFFF ? 2 : 1;
    }
    return units;
}

}  // namespace

void Edit::SetLimitText(int maxChars) {
    limit_ = maxChars <= 0 ? kDefaultLimit : maxChars;
}

void Edit::SetReadOnly(bool readOnly) {
    if (readOnly) {
        ModifyStyle(0, ES_READONLY);
    } else {
        ModifyStyle(ES_READONLY, 0);
    }
}

bool Edit::GetCtlColors(CtlColors& colors) {
    const uint32_t kind = IsWindowEnabled() && !IsReadOnly() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    return SendMessage(kind, reinterpret_cast<uintptr_t>(&colors), 0) != 0;
}

void Edit::TakeKindState(Window& from) {
    // The cast is unchecked, so the caller must pass a window that really is an Edit.
    auto& e = static_cast<Edit&>(from);
    limit_ = e.limit_;
    modified_ = e.modified_;
    selStart_ = e.selStart_;
    selEnd_ = e.selEnd_;
}

int Edit::GetTextLength() const {
    return static_cast<int>(ToChars(TextRef()).size());
}

void Edit::SetSel(int start, int end, bool noScroll) {
    (void)noScroll;
    const int len = GetTextLength();
    if (start < 0) {
        // A negative start drops the selection and leaves the caret at its old end, pulled back if
        // the text has become shorter.
        selStart_ = selEnd_ = std::min(selEnd_, len);
        return;
    }
    if (end < 0 || end > len) {
        end = len;
    }
    start = std::min(start, len);
    // Reversed arguments are put in order, since the editing code relies on selStart_ <= selEnd_:
    // SetSel(5, 2) on ten characters selects 2 to 5.
    selStart_ = std::min(start, end);
    selEnd_ = std::max(start, end);
}

int Edit::GetLineCount() const {
    // Only '\n' is counted, so "a\r\nb" has two lines and empty text has one.
    int lines = 1;
    for (char c : TextRef()) {
        if (c == '\n') {
            ++lines;
        }
    }
    return lines;
}

void Edit::ReplaceSel(const std::string& text, bool canUndo) {
    (void)canUndo;
    std::u32string chars = ToChars(TextRef());
    const std::u32string insert = ToChars(text);
    // The stored selection may lie beyond the present text; without the clamp, replace would throw
    // for a start past the end.
    const auto s = static_cast<size_t>(std::min<int>(selStart_, static_cast<int>(chars.size())));
    const auto e = static_cast<size_t>(std::min<int>(selEnd_, static_cast<int>(chars.size())));
    chars.replace(s, e - s, insert);
    SetTextRaw(FromChars(chars));
    selStart_ = selEnd_ = static_cast<int>(s + insert.size());
    modified_ = true;
    Changed();
}

void Edit::Changed() {
    // Callers update text, selection and the modified flag first, so a parent that reads the edit
    // while handling either notification sees the finished state.
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
}

void Edit::TypeChar(char32_t c) {
    if (IsReadOnly()) {
        return;
    }
    std::u32string chars = ToChars(TextRef());
    auto s = static_cast<size_t>(std::min<int>(selStart_, static_cast<int>(chars.size())));
    auto e = static_cast<size_t>(std::min<int>(selEnd_, static_cast<int>(chars.size())));
    if (c == U'\b') {
        if (s == e) {
            // Backspace without a selection takes the character before the caret; at the start of
            // the text it changes nothing and sends nothing.
            if (s == 0) {
                return;
            }
            --s;
        }
        chars.erase(s, e - s);
    } else {
        std::u32string insert(1, c);
        if (c == U'\r') {
            if (!IsMultiLine() || !(GetStyle() & ES_WANTRETURN)) {
                return;
            }
            insert = U"\r\n";
        } else if (c < 0x20) {
            return;
        }
        if ((GetStyle() & ES_NUMBER) && !(c >= U'0' && c <= U'9')) {
            return;
        }
        if (GetStyle() & ES_UPPERCASE && c >= U'a' && c <= U'z') {
            insert[0] = c - U'a' + U'A';
        } else if (GetStyle() & ES_LOWERCASE && c >= U'A' && c <= U'Z') {
            insert[0] = c - U'A' + U'a';
        }
        const std::u32string_view replaced = std::u32string_view(chars).substr(s, e - s);
        // The selected text is about to go, so its units are subtracted first: with a limit of 5,
        // typing over two characters of "abcde" gives 5 - 2 + 1 = 4 and passes, while typing at a
        // bare caret gives 6 and is refused. A line break counts as 2.
        if (Utf16Units(chars) - Utf16Units(replaced) + Utf16Units(insert) >
            static_cast<size_t>(limit_)) {
            NotifyParent(EN_MAXTEXT);
            return;
        }
        chars.replace(s, e - s, insert);
        s += insert.size();
    }
    SetTextRaw(FromChars(chars));
    selStart_ = selEnd_ = static_cast<int>(s);
    modified_ = true;
    Changed();
}

intptr_t Edit::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            // The base class handles the new text first; the flag and caret are then reset before
            // the parent hears of it. A multi-line edit sends no change notifications here.
            Window::DefWindowProc(msg, wParam, lParam);
            modified_ = false;
            selStart_ = selEnd_ = 0;
            if (!IsMultiLine()) {
                Changed();
            }
            return 1;
        }
        case WM_CHAR:
            TypeChar(static_cast<char32_t>(wParam));
            return 0;
        case WM_KEYDOWN: {
            const int len = GetTextLength();
            switch (wParam) {
                case VK_DELETE:
                    if (IsReadOnly()) {
                        return 0;
                    }
                    // With no selection, Delete first selects the character after the caret and
                    // lets ReplaceSel remove it. ReplaceSel does not test for read-only, which is
                    // why that is checked above.
                    if (selStart_ == selEnd_ && selEnd_ < len) {
                        ++selEnd_;
                    }
                    if (selStart_ != selEnd_) {
                        ReplaceSel({});
                    }
                    return 0;
                case VK_LEFT:
                    // Left collapses a selection to its start and otherwise steps back one: 2 to 5
                    // becomes 2, a caret at 2 becomes 1. Right mirrors this at the selection's
                    // end.
                    selStart_ = selEnd_ =
                        std::max(0, selStart_ == selEnd_ ? selStart_ - 1 : selStart_);
                    return 0;
                case VK_RIGHT:
                    selStart_ = selEnd_ =
                        std::min(len, selStart_ == selEnd_ ? selEnd_ + 1 : selEnd_);
                    return 0;
                case VK_HOME:
                    selStart_ = selEnd_ = 0;
                    return 0;
                case VK_END:
                    selStart_ = selEnd_ = len;
                    return 0;
                default:
                    return 0;
            }
        }
        case WM_SETFOCUS:
            NotifyParent(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParent(EN_KILLFOCUS);
            return 0;
        default:
            break;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t Edit::GetDlgCode(const Msg& msg) const {
    uint32_t code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Enter is claimed only when it would insert a line break; otherwise the dialog manager can
    // use it for a push button.
    if (IsMultiLine() && (GetStyle() & ES_WANTRETURN) && msg.message == WM_KEYDOWN &&
        msg.wParam == VK_RETURN) {
        code |= DLGC_WANTALLKEYS;
    }
    return code;
}

}  // namespace platform

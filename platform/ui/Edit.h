#pragma once

#include "platform/ui/Window.h"

namespace platform {

// An edit field: text with a caret and selection (in characters), a length
// limit, number-only and read-only styles, a modified flag set by typing and
// cleared by SetWindowText. Typing sends EN_UPDATE and EN_CHANGE; focus
// changes send EN_SETFOCUS and EN_KILLFOCUS; a refused character beyond the
// limit sends EN_MAXTEXT.
class Edit : public Window {
public:
    Edit() { SetKind(ControlKind::Edit); }

    // The most the person can type, in UTF-16 units as the desktop's edit
    // counts; 0 restores the default limit.
    void SetLimitText(int maxChars);
    void LimitText(int maxChars) { SetLimitText(maxChars); }
    int GetLimitText() const { return limit_; }
    bool GetModify() const { return modified_; }
    void SetModify(bool modified = true) { modified_ = modified; }
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
    void SetReadOnly(bool readOnly = true);
    bool IsMultiLine() const { return (GetStyle() & ES_MULTILINE) != 0; }

    // end -1: to the end of the text; start -1: no selection.
    void SetSel(int start, int end, bool noScroll = false);
    void GetSel(int& start, int& end) const {
        start = selStart_;
        end = selEnd_;
    }
    // Replaces the selection (the caret when empty) as typing does, without
    // the filters of typing.
    void ReplaceSel(const std::string& text, bool canUndo = false);
    void Clear() { ReplaceSel({}); }
    int GetLineCount() const;
    // Length in characters.
    int GetTextLength() const;
    // The colours the edit asks to be drawn in (the control-colour request of
    // its state: enabled, or disabled and read-only); false for the system's.
    bool GetCtlColors(CtlColors& colors);

    static constexpr int kDefaultLimit = 30000;

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;
    void TakeKindState(Window& from) override;

private:
    void TypeChar(char32_t c);
    void Changed();

    int limit_ = kDefaultLimit;
    bool modified_ = false;
    int selStart_ = 0;
    int selEnd_ = 0;
};

}  // namespace platform

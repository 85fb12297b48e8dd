#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace platform {

// One control of a dialog template: the control table of a dialog.
struct ControlTemplate {
    uint32_t id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    uint32_t style = WS_VISIBLE;
    Rect rect;
};

// A dialog template as data: id, caption, size, controls in tab order, an
// optional menu bar and the dialog's font. Rectangles are in dialog units;
// the dialog maps them to pixels with its font's base units (DialogUnits.h).
struct DialogTemplate {
    uint32_t id = 0;
    std::string caption;
    Rect rect;
    uint32_t style = WS_POPUP;
    std::vector<ControlTemplate> controls;
    std::optional<MenuTemplate> menu;
    Font font = Font::FromPoints("MS Sans Serif", 8);

    const ControlTemplate* Find(uint32_t controlId) const {
        for (const ControlTemplate& c : controls) {
            if (c.id == controlId) {
                return &c;
            }
        }
        return nullptr;
    }
};

// The statements of a resource script, with their default styles; `extra`
// adds styles, and a control without WS_VISIBLE starts hidden (Hidden()).
namespace dlg {

inline constexpr uint32_t kStatic = static_cast<uint32_t>(-1);  // IDC_STATIC

inline ControlTemplate LText(std::string text, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Static, std::move(text), WS_VISIBLE | WS_GROUP | SS_LEFT | extra, r};
}
inline ControlTemplate RText(std::string text, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Static, std::move(text), WS_VISIBLE | WS_GROUP | SS_RIGHT | extra, r};
}
inline ControlTemplate EditText(uint32_t id, Rect r, uint32_t extra = ES_AUTOHSCROLL) {
    return {id, ControlKind::Edit, {}, WS_VISIBLE | WS_TABSTOP | WS_BORDER | extra, r};
}
inline ControlTemplate PushButton(std::string text, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Button, std::move(text),
            WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | extra, r};
}
inline ControlTemplate DefPushButton(std::string text, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Button, std::move(text),
            WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | extra, r};
}
inline ControlTemplate CheckBox(std::string text, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Button, std::move(text),
            WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | extra, r};
}
inline ControlTemplate AutoRadio(std::string text, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Button, std::move(text), WS_VISIBLE | BS_AUTORADIOBUTTON | extra, r};
}
inline ControlTemplate GroupBox(std::string text, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Button, std::move(text), WS_VISIBLE | BS_GROUPBOX | extra, r};
}
inline ControlTemplate Combo(uint32_t id, Rect r, uint32_t extra = CBS_DROPDOWNLIST) {
    return {id, ControlKind::ComboBox, {}, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | extra, r};
}
inline ControlTemplate List(uint32_t id, Rect r, uint32_t extra = LBS_NOTIFY) {
    return {id, ControlKind::ListBox, {}, WS_VISIBLE | WS_TABSTOP | WS_BORDER | extra, r};
}
inline ControlTemplate Control(ControlKind kind, std::string text, uint32_t id, Rect r,
                               uint32_t extra = WS_TABSTOP) {
    return {id, kind, std::move(text), WS_VISIBLE | extra, r};
}
inline ControlTemplate Hidden(ControlTemplate c) {
    c.style &= ~WS_VISIBLE;
    return c;
}
inline ControlTemplate Disabled(ControlTemplate c) {
    c.style |= WS_DISABLED;
    return c;
}

}  // namespace dlg
}  // namespace platform

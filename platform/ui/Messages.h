#pragma once

#include <cstdint>

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

// Window messages, styles, notification codes and keys with the framework's
// values: the program compares and forwards them as plain numbers, and its
// private messages share the same number space.
namespace platform {

// Points and rectangles are the drawing surface's, so that windows and
// painting share one type.

// Packing of two 16-bit halves, as WM_COMMAND's wParam carries id and code.
constexpr uintptr_t MakeWParam(uint32_t low, uint32_t high) {
    return (static_cast<uintptr_t>(high & 0xFFFF) << 16) | (low & 0xFFFF);
}
constexpr uint32_t LoWord(uintptr_t v) {
    return static_cast<uint32_t>(v & 0xFFFF);
}
constexpr uint32_t HiWord(uintptr_t v) {
    return static_cast<uint32_t>((v >> 16) & 0xFFFF);
}

// Messages.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_ENABLE = 0x000A;
inline constexpr uint32_t WM_SETTEXT = 0x000C;
// The font a window draws its text in: the answer is a const Font* (0: the
// system's font).
inline constexpr uint32_t WM_GETFONT = 0x0031;
// Paint: wParam is the Canvas* to draw on (the front end's or a test's).
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
// The sizes a person may give a resizable window: lParam is a MINMAXINFO*
// that holds the defaults; the window may change them.
inline constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr uint32_t WM_HELP = 0x0053;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_CONTEXTMENU = 0x007B;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
inline constexpr uint32_t WM_INITMENUPOPUP = 0x0117;
// Control colours: an edit is asked which colours it is drawn in, as the
// framework reflects the parent's request to the control (WM_CTLCOLOREDIT for
// an enabled edit, WM_CTLCOLORSTATIC for a disabled or read-only one). wParam
// is the CtlColors* to fill; a non-zero result means the control set them.
inline constexpr uint32_t WM_CTLCOLOREDIT = 0x0133;
inline constexpr uint32_t WM_CTLCOLORSTATIC = 0x0138;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
// Mouse messages carry the point in client coordinates in lParam (x in the
// low, y in the high 16 bits, both signed) and the buttons held in wParam.
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr intptr_t MakeLParam(int x, int y) {
    return static_cast<intptr_t>(MakeWParam(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
}
constexpr Point PointFromLParam(intptr_t lParam) {
    return {static_cast<int16_t>(LoWord(static_cast<uintptr_t>(lParam))),
            static_cast<int16_t>(HiWord(static_cast<uintptr_t>(lParam)))};
}
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t WM_APP = 0x8000;

struct CtlColors {
    Color text = 0;
    Color background = 0;
};

// The answer to WM_GETMINMAXINFO: what the window system would allow, in
// pixels, changed by the window as it needs.
struct MINMAXINFO {
    Point ptReserved;
    Point ptMaxSize;
    Point ptMaxPosition;
    Point ptMinTrackSize;
    Point ptMaxTrackSize;
};

// System metrics the layouts use (GetSystemMetrics).
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
// The frame and the smallest window of the page's window manager.
constexpr int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXMINTRACK:
            return 136;
        case SM_CYMINTRACK:
            return 39;
        default:
            return 0;
    }
}

inline constexpr uint32_t DM_GETDEFID = WM_USER + 0;
inline constexpr uint32_t DM_SETDEFID = WM_USER + 1;
inline constexpr uint32_t DC_HASDEFID = 0x534B;

// Window styles.
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
// Frame styles of a top-level window: a person may resize it (thick frame),
// it has a system menu and a maximise box. The maximise box shares its bit
// with the tab stop, which only child windows use.
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;

// Extended styles.
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
// The window's controls are its dialog's: their mnemonics answer in it.
inline constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Edit styles, messages and notifications.
inline constexpr uint32_t ES_LEFT = 0x0000;
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_UPPERCASE = 0x0008;
inline constexpr uint32_t ES_LOWERCASE = 0x0010;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;
inline constexpr uint32_t ES_NUMBER = 0x2000;
inline constexpr uint32_t EN_SETFOCUS = 0x0100;
inline constexpr uint32_t EN_KILLFOCUS = 0x0200;
inline constexpr uint32_t EN_CHANGE = 0x0300;
inline constexpr uint32_t EN_UPDATE = 0x0400;
inline constexpr uint32_t EN_MAXTEXT = 0x0501;

// Static styles.
inline constexpr uint32_t SS_LEFT = 0x0000;
inline constexpr uint32_t SS_CENTER = 0x0001;
inline constexpr uint32_t SS_RIGHT = 0x0002;
inline constexpr uint32_t SS_NOTIFY = 0x0100;
inline constexpr uint32_t SS_NOPREFIX = 0x0080;

// Button styles, states, notifications.
inline constexpr uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr uint32_t BS_CHECKBOX = 0x2;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr uint32_t BS_RADIOBUTTON = 0x4;
inline constexpr uint32_t BS_3STATE = 0x5;
inline constexpr uint32_t BS_AUTO3STATE = 0x6;
inline constexpr uint32_t BS_GROUPBOX = 0x7;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr uint32_t BS_TYPEMASK = 0xF;
// A check box that looks and behaves like a push button that stays down.
inline constexpr uint32_t BS_PUSHLIKE = 0x1000;
// The text wraps to the control's width.
inline constexpr uint32_t BS_MULTILINE = 0x2000;
inline constexpr uint32_t BS_NOTIFY = 0x4000;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
inline constexpr int BST_PUSHED = 4;
inline constexpr int BST_FOCUS = 8;
inline constexpr uint32_t BN_CLICKED = 0;
inline constexpr uint32_t BN_SETFOCUS = 6;
inline constexpr uint32_t BN_KILLFOCUS = 7;

// Combo box styles, results, notifications.
inline constexpr uint32_t CBS_SIMPLE = 0x1;
inline constexpr uint32_t CBS_DROPDOWN = 0x2;
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x3;
inline constexpr uint32_t CBS_TYPEMASK = 0x3;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x40;
inline constexpr uint32_t CBS_SORT = 0x100;
inline constexpr int CB_ERR = -1;
inline constexpr uint32_t CBN_SELCHANGE = 1;
inline constexpr uint32_t CBN_DBLCLK = 2;
inline constexpr uint32_t CBN_SETFOCUS = 3;
inline constexpr uint32_t CBN_KILLFOCUS = 4;
inline constexpr uint32_t CBN_EDITCHANGE = 5;
inline constexpr uint32_t CBN_EDITUPDATE = 6;
inline constexpr uint32_t CBN_DROPDOWN = 7;
inline constexpr uint32_t CBN_CLOSEUP = 8;
inline constexpr uint32_t CBN_SELENDOK = 9;
inline constexpr uint32_t CBN_SELENDCANCEL = 10;

// List box styles, results, notifications.
inline constexpr uint32_t LBS_NOTIFY = 0x1;
inline constexpr uint32_t LBS_SORT = 0x2;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x8;
inline constexpr uint32_t LBS_EXTENDEDSEL = 0x800;
inline constexpr int LB_ERR = -1;
inline constexpr uint32_t LBN_SELCHANGE = 1;
inline constexpr uint32_t LBN_DBLCLK = 2;
inline constexpr uint32_t LBN_SETFOCUS = 4;
inline constexpr uint32_t LBN_KILLFOCUS = 5;

// Scroll codes of WM_HSCROLL / WM_VSCROLL (sliders and spins).
inline constexpr uint32_t SB_LINEUP = 0;
inline constexpr uint32_t SB_LINEDOWN = 1;
inline constexpr uint32_t SB_PAGEUP = 2;
inline constexpr uint32_t SB_PAGEDOWN = 3;
inline constexpr uint32_t SB_THUMBPOSITION = 4;
inline constexpr uint32_t SB_THUMBTRACK = 5;
inline constexpr uint32_t SB_ENDSCROLL = 8;
inline constexpr uint32_t TB_THUMBPOSITION = 4;
inline constexpr uint32_t TB_TOP = 6;
inline constexpr uint32_t TB_BOTTOM = 7;
inline constexpr uint32_t TB_ENDTRACK = 8;

// Notification header of WM_NOTIFY; lParam points at it.
struct NMHDR {
    void* hwndFrom = nullptr;  // the control (a platform::Window*)
    uintptr_t idFrom = 0;
    uint32_t code = 0;
};

// Common notification codes.
inline constexpr uint32_t NM_CLICK = static_cast<uint32_t>(-2);
inline constexpr uint32_t NM_DBLCLK = static_cast<uint32_t>(-3);
inline constexpr uint32_t NM_RCLICK = static_cast<uint32_t>(-5);
inline constexpr uint32_t NM_SETFOCUS = static_cast<uint32_t>(-7);
inline constexpr uint32_t NM_KILLFOCUS = static_cast<uint32_t>(-8);

// List view.
inline constexpr uint32_t LVS_REPORT = 0x0001;
inline constexpr uint32_t LVS_SINGLESEL = 0x0004;
inline constexpr uint32_t LVS_SHOWSELALWAYS = 0x0008;
inline constexpr uint32_t LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr uint32_t LVS_EX_GRIDLINES = 0x0001;
inline constexpr uint32_t LVS_EX_SUBITEMIMAGES = 0x0002;
inline constexpr uint32_t LVS_EX_CHECKBOXES = 0x0004;
inline constexpr uint32_t LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr uint32_t LVIS_FOCUSED = 0x0001;
inline constexpr uint32_t LVIS_SELECTED = 0x0002;
inline constexpr uint32_t LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr uint32_t LVIF_TEXT = 0x0001;
inline constexpr uint32_t LVIF_STATE = 0x0008;
inline constexpr uint32_t LVIF_PARAM = 0x0004;
inline constexpr uint32_t LVIF_IMAGE = 0x0002;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVNI_ALL = 0x0000;
inline constexpr int LVNI_FOCUSED = 0x0001;
inline constexpr int LVNI_SELECTED = 0x0002;
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
inline constexpr uint32_t LVN_ITEMCHANGING = static_cast<uint32_t>(-100);
inline constexpr uint32_t LVN_ITEMCHANGED = static_cast<uint32_t>(-101);
inline constexpr uint32_t LVN_COLUMNCLICK = static_cast<uint32_t>(-108);
inline constexpr uint32_t LVN_KEYDOWN = static_cast<uint32_t>(-155);
constexpr uint32_t IndexToStateImageMask(uint32_t i) {
    return i << 12;
}

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    uint32_t uNewState = 0;
    uint32_t uOldState = 0;
    uint32_t uChanged = 0;
    Point ptAction;
    intptr_t lParam = 0;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    uint32_t wVKey = 0;
};

// Tab control.
inline constexpr uint32_t TCN_SELCHANGE = static_cast<uint32_t>(-551);
inline constexpr uint32_t TCN_SELCHANGING = static_cast<uint32_t>(-552);

// Up-down (spin) control.
inline constexpr uint32_t UDS_WRAP = 0x0001;
inline constexpr uint32_t UDS_SETBUDDYINT = 0x0002;
inline constexpr uint32_t UDS_ALIGNRIGHT = 0x0004;
inline constexpr uint32_t UDS_AUTOBUDDY = 0x0010;
inline constexpr uint32_t UDS_ARROWKEYS = 0x0020;
inline constexpr uint32_t UDS_HORZ = 0x0040;
inline constexpr uint32_t UDS_NOTHOUSANDS = 0x0080;
inline constexpr uint32_t UDN_DELTAPOS = static_cast<uint32_t>(-722);
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// Trackbar (slider).
inline constexpr uint32_t TBS_HORZ = 0x0000;
inline constexpr uint32_t TBS_VERT = 0x0002;
inline constexpr uint32_t TBS_AUTOTICKS = 0x0001;

// Tree view.
using HTREEITEM = uintptr_t;
inline constexpr HTREEITEM TVI_ROOT = static_cast<HTREEITEM>(-0x10000);
inline constexpr HTREEITEM TVI_FIRST = static_cast<HTREEITEM>(-0x0FFFF);
inline constexpr HTREEITEM TVI_LAST = static_cast<HTREEITEM>(-0x0FFFE);
inline constexpr uint32_t TVE_COLLAPSE = 0x1;
inline constexpr uint32_t TVE_EXPAND = 0x2;
inline constexpr uint32_t TVE_TOGGLE = 0x3;
inline constexpr uint32_t TVIS_SELECTED = 0x0002;
inline constexpr uint32_t TVIS_EXPANDED = 0x0020;
inline constexpr uint32_t TVC_UNKNOWN = 0x0;
inline constexpr uint32_t TVC_BYMOUSE = 0x1;
inline constexpr uint32_t TVC_BYKEYBOARD = 0x2;
inline constexpr uint32_t TVN_SELCHANGING = static_cast<uint32_t>(-401);
inline constexpr uint32_t TVN_SELCHANGED = static_cast<uint32_t>(-402);
inline constexpr uint32_t TVN_ITEMEXPANDING = static_cast<uint32_t>(-405);
inline constexpr uint32_t TVN_ITEMEXPANDED = static_cast<uint32_t>(-406);
struct NMTREEVIEW {
    NMHDR hdr;
    uint32_t action = 0;
    HTREEITEM itemOld = 0;
    HTREEITEM itemNew = 0;
};

// Menus.
inline constexpr uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr uint32_t MF_BYPOSITION = 0x0400;
inline constexpr uint32_t MF_STRING = 0x0000;
inline constexpr uint32_t MF_ENABLED = 0x0000;
inline constexpr uint32_t MF_GRAYED = 0x0001;
inline constexpr uint32_t MF_DISABLED = 0x0002;
inline constexpr uint32_t MF_UNCHECKED = 0x0000;
inline constexpr uint32_t MF_CHECKED = 0x0008;
inline constexpr uint32_t MF_POPUP = 0x0010;
inline constexpr uint32_t MF_SEPARATOR = 0x0800;
inline constexpr uint32_t TPM_LEFTALIGN = 0x0000;
inline constexpr uint32_t TPM_RIGHTBUTTON = 0x0002;
inline constexpr uint32_t TPM_RETURNCMD = 0x0100;
inline constexpr uint32_t kMenuError = 0xFFFFFFFF;

// Virtual keys.
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_DELETE = 0x2E;
inline constexpr uint32_t VK_F1 = 0x70;
inline constexpr uint32_t VK_F4 = 0x73;
inline constexpr uint32_t VK_F10 = 0x79;

// Modifier bits that a person's key press carries (Ui::KeyState).
inline constexpr uint32_t kModShift = 0x1;
inline constexpr uint32_t kModControl = 0x2;
inline constexpr uint32_t kModAlt = 0x4;

// Dialog codes: what a control wants of the keys the dialog manager handles.
inline constexpr uint32_t DLGC_WANTARROWS = 0x0001;
inline constexpr uint32_t DLGC_WANTTAB = 0x0002;
inline constexpr uint32_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr uint32_t DLGC_WANTMESSAGE = 0x0004;
inline constexpr uint32_t DLGC_HASSETSEL = 0x0008;
inline constexpr uint32_t DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr uint32_t DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr uint32_t DLGC_RADIOBUTTON = 0x0040;
inline constexpr uint32_t DLGC_WANTCHARS = 0x0080;
inline constexpr uint32_t DLGC_STATIC = 0x0100;
inline constexpr uint32_t DLGC_BUTTON = 0x2000;

}  // namespace platform

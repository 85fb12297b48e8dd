#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class Window;
class Menu;

// Message-box buttons, icons and answers with the framework's values, because
// callers compare and store them.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Open and save-as file dialog options.
inline constexpr unsigned OFN_READONLY = 0x1;
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_NOCHANGEDIR = 0x8;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
inline constexpr unsigned OFN_CREATEPROMPT = 0x2000;

struct FileDialogRequest {
    bool open = true;  // false: save as
    std::string title;
    // Pairs separated by '|', ended by "||": "Data Files (*.dat)|*.dat||".
    std::string filter;
    std::string defaultExt;
    std::string initialFolder;
    std::string fileName;
    unsigned flags = 0;
    // The filter shown first, counted from 0; one outside the list shows the
    // first.
    int filterIndex = 0;
};

// What the person chose in a file dialog: the path, and the filter (counted
// from 0) that was showing when they chose it, which callers may read as the
// kind of file they meant.
struct FileChoice {
    std::string path;
    int filterIndex = 0;
};

// Help commands of the original help engine.
inline constexpr uint32_t HELP_CONTEXT = 0x0001;
inline constexpr uint32_t HELP_QUIT = 0x0002;
inline constexpr uint32_t HELP_FINDER = 0x000B;

// The person in front of the screen. The program shows through it what
// needs an answer, and gets the answer back; the web front end and the
// scripted host of the tests implement it.
class Host {
public:
    virtual ~Host() = default;

    // Modal: returns one of IDOK .. IDNO.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
    // Modal: the chosen path and filter, or nothing when cancelled.
    virtual std::optional<FileChoice> ChooseFile(const FileDialogRequest& request) = 0;
    // The chosen path alone, for callers that do not look at the filter.
    std::optional<std::string> FileDialog(const FileDialogRequest& request) {
        std::optional<FileChoice> choice = ChooseFile(request);
        if (!choice) {
            return std::nullopt;
        }
        return std::move(choice->path);
    }
    // Opens a help file at a context.
    virtual void Help(const std::string& helpFile, uint32_t command, uint32_t context) = 0;

    // A modal dialog has been created and initialised and now waits for the
    // person; its nested run starts after this returns.
    virtual void DialogShown(Window& dialog) { (void)dialog; }
    // The modal dialog's run has ended (before its window is destroyed).
    virtual void DialogClosed(Window& dialog) { (void)dialog; }
    // A context menu is open at (x, y): the chosen command id, or 0 when the
    // person closes it without choosing.
    virtual uint32_t TrackPopupMenu(const Menu& menu, int x, int y) {
        (void)menu;
        (void)x;
        (void)y;
        return 0;
    }

    // A tone of the PC's speaker: the front end plays it to the person.
    virtual void Beep(int frequencyHz, int durationMs) {
        (void)frequencyHz;
        (void)durationMs;
    }
    // While on, the screen the person watches is kept from blanking (the
    // analyser is online); the PC itself is kept awake elsewhere.
    virtual void KeepScreenOn(bool on) { (void)on; }
    // Brings the program's main window in front of other programs.
    virtual void BringToFront() {}
    // The width in pixels of the desktop's work area (the screen without the
    // task bar), where a window that fills the screen would go.
    virtual int WorkAreaWidth() const { return kDefaultWorkAreaWidth; }
    static constexpr int kDefaultWorkAreaWidth = 1024;

    // A window's content changed while its code keeps the thread (a long
    // walk through a file that does not return to the loop): what shows the
    // windows to the person catches up now, as often as it sees fit.
    virtual void RedrawNow() {}

    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // The program ends without questions (the system asked it to): whatever
    // waits for the person ends with its cancelling answer (boxes, file
    // dialogs, menus, modal dialogs), and whatever is asked from now on gets
    // that answer at once.
    virtual void EndAllWaits() {}
};

// Keeps the wait cursor for a scope.
class WaitCursor {
public:
    explicit WaitCursor(Host& host) : host_(host) { host_.BeginWaitCursor(); }
    ~WaitCursor() { host_.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Host& host_;
};

}  // namespace platform

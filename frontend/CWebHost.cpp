/*
 * Shows the program's windows, dialogs, menus and questions to web pages and turns what the pages
 * send back into input. On the event loop, Refresh builds the whole state as JSON, compares it
 * with the last one and publishes it with a new version; WaitForState and WaitForChange hand it to
 * waiting threads under the mutex. PostAction brings an action onto the loop, where ApplyAction
 * checks it against what is open at that moment. MessageBox, ChooseFile and TrackPopupMenu each
 * run the loop inside their own call until an action or EndAllWaits ends their frame. Windows and
 * questions share one count of layers, which decides what input a waiting question holds back.
 */
#include "frontend/CWebHost.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "frontend/CStateDiff.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TextChars.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UserInput.h"

using nlohmann::json;
using namespace platform;

namespace {

constexpr uint32_t kRefreshTimerId = 1;
// Text the page may type in one action; more is no person typing.
constexpr size_t kMaxTypedText = 4096;
// Page names are kept as keys in acted_ and handed to the snapshot, so their length has a bound.
constexpr size_t kMaxPageName = 32;

// Leaves out alone when the key is missing or holds no integer, so a caller's preset value stands,
// like the -1 for "index" in ApplyWindowAction. A number written as 1.0 is no integer here.
bool IntOf(const json& j, const char* key, int64_t& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        return false;
    }
    out = it->get<int64_t>();
    return true;
}

bool StringOf(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Texts from files written by the Windows program are Windows-1252; they are
// shown as such, like everywhere else the program shows file text.
void ToDisplayTexts(json& j) {
    // Changes values only, not the keys of objects. Refresh does this before it compares states,
    // because string splices need valid UTF-8.
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (!IsValidUtf8(text)) {
            j = ToDisplayText(text);
        }
    } else if (j.is_structured()) {
        for (auto& item : j) {
            ToDisplayTexts(item);
        }
    }
}

// The person pressed the pointer on one cell of a grid and released it on
// another (the same one for a click); a label cell of the first column
// selects its row.
bool SelectInGrid(Grid* grid, const json& action, std::string& error) {
    // Even places are rows and odd ones columns. Without a grid the limit is 0 and the first cell
    // is refused; the range is tested before the numbers are narrowed to int.
    int64_t cell[4] = {};
    const char* keys[4] = {"row", "col", "endRow", "endCol"};
    for (int k = 0; k < 4; ++k) {
        const int64_t limit =
            k % 2 == 0 ? (grid ? grid->GetRows() : 0) : (grid ? grid->GetCols() : 0);
        if (!grid || !IntOf(action, keys[k], cell[k]) || cell[k] < 0 || cell[k] >= limit) {
            error = "no such cell";
            return false;
        }
    }
    grid->DragSelect(static_cast<int>(cell[0]), static_cast<int>(cell[1]),
                     static_cast<int>(cell[2]), static_cast<int>(cell[3]));
    return true;
}

// Missing, or anything but a boolean, counts as false: only an explicit true sets the flag.
bool FlagOf(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// "*" tries every rest of the name, the empty one too; "?" takes exactly one byte, and case does
// not count. "*.tx?" matches "A.TXT".
bool GlobMatch(const char* pattern, const char* name) {
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        for (const char* n = name;; ++n) {
            if (GlobMatch(pattern + 1, n)) {
                return true;
            }
            if (*n == '\0') {
                return false;
            }
        }
    }
    if (*name == '\0') {
        return false;
    }
    const bool same = *pattern == '?' || std::tolower(static_cast<unsigned char>(*pattern)) ==
                                             std::tolower(static_cast<unsigned char>(*name));
    return same && GlobMatch(pattern + 1, name + 1);
}

// The answer of a box that the person (or the program's end) dismisses.
int CancellingAnswer(unsigned type) {
    // Cancel comes before No and No before Abort: a Yes/No box gives IDNO, a Retry/Cancel box
    // IDCANCEL. With only an OK button that is the answer.
    const std::vector<int> buttons = CWebHost::ButtonsOf(type);
    for (int preferred : {IDCANCEL, IDNO, IDABORT}) {
        if (std::find(buttons.begin(), buttons.end(), preferred) != buttons.end()) {
            return preferred;
        }
    }
    return IDOK;
}

// Walks the siblings and, below each, its children. The handle from the page is only compared
// here, so callers use it on the tree once it has been found there.
bool TreeHasItem(const TreeView& tree, HTREEITEM first, HTREEITEM wanted) {
    for (HTREEITEM item = first; item != 0; item = tree.GetNextSiblingItem(item)) {
        if (item == wanted || TreeHasItem(tree, tree.GetChildItem(item), wanted)) {
            return true;
        }
    }
    return false;
}

// Removes by identity, not by position: the list may have changed while the caller waited.
template <class T>
void EraseItem(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Also finds questions that have ended but whose call has not returned yet, so callers test
// frame.Ended() too.
template <class T>
std::shared_ptr<T> FindById(const std::vector<std::shared_ptr<T>>& list, int64_t id) {
    for (const auto& item : list) {
        if (static_cast<int64_t>(item->id) == id) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace

CWebHost::CWebHost(EventLoop& loop, std::string appFolder) : loop_(loop) {
    std::random_device random;
    // Two 32-bit numbers as 16 hex digits, and the ending zero. The id goes out with each state as
    // "run".
    char id[17];
    std::snprintf(id, sizeof id, "%08x%08x", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()));
    runId_ = id;
    // Later comparisons expect a "/" right behind the folder's name, so none may stand at its end.
    // A folder that is just "/" stays.
    while (appFolder.size() > 1 && appFolder.back() == '/') {
        appFolder.pop_back();
    }
    appFolder_ = std::move(appFolder);
}

CWebHost::~CWebHost() {
    // The loop must not keep a handler or timer that points to this object, and threads that wait
    // for a state must not sleep on. Posted work finds alive_ expired and does nothing.
    StopRefreshing();
    WakeWaiters();
}

std::vector<int> CWebHost::ButtonsOf(unsigned type) {
    // Only the bits for the buttons count; icon and default button share the same number. The page
    // gets the buttons in this order, and the default button's index refers to it.
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:
            return {IDOK};
    }
}

bool CWebHost::MatchesPatterns(const std::string& name, const std::string& patterns) {
    size_t start = 0;
    // The "<=" lets an empty last piece through, which matches nothing; "*.txt; *.log" gives two
    // patterns without their blanks.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) {
            end = patterns.size();
        }
        std::string one = patterns.substr(start, end - start);
        // For a piece of blanks only, find_first_not_of gives npos, and erase then empties it.
        one.erase(0, one.find_first_not_of(' '));
        while (!one.empty() && one.back() == ' ') {
            one.pop_back();
        }
        // "*.*" takes names without a dot too, as the file dialogs do.
        if (one == "*.*" || (!one.empty() && GlobMatch(one.c_str(), name.c_str()))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

int CWebHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    // Nobody is asked any more once the program ends: a new wait would hold the end up.
    if (ending_) {
        return CancellingAnswer(type);
    }
    EndMenuMode();
    // Shared, because the list and this call both hold it: actions from the page and CancelAll
    // reach the frame through boxes_ while this call waits on it.
    auto box = std::make_shared<PendingBox>();
    box->id = nextId_++;
    // Layers grow with each window and question opened, so a higher one lies on top.
    box->layer = nextLayer_++;
    box->text = text;
    box->caption = caption;
    box->type = type;
    boxes_.push_back(box);
    // Before the wait, so that a page sees the question at all.
    Refresh();
    // Runs the loop in here, so events, page actions and further questions go on meanwhile. It
    // comes back when ApplyAction or CancelAll has ended the frame.
    const int answer = loop_.Run(box->frame);
    EraseItem(boxes_, box);
    Refresh();
    return answer;
}

std::optional<FileChoice> CWebHost::ChooseFile(const FileDialogRequest& request) {
    // The same as a cancelled dialog.
    if (ending_) {
        return std::nullopt;
    }
    EndMenuMode();
    auto file = std::make_shared<PendingFile>();
    file->id = nextId_++;
    file->layer = nextLayer_++;
    file->request = request;
    const int filters = static_cast<int>(FilterPairs(request).size());
    // An index outside the list of filters falls back to the first one.
    file->filter =
        request.filterIndex >= 0 && request.filterIndex < filters ? request.filterIndex : 0;
    // A starting folder that is missing or outside the application folder is passed over, and the
    // dialog starts in the application folder itself.
    if (!request.initialFolder.empty() && DirectoryExists(request.initialFolder) &&
        IsPathWithin(appFolder_, request.initialFolder)) {
        const std::string root = CanonicalPath(appFolder_);
        const std::string folder = CanonicalPath(request.initialFolder);
        // Keeps only the part below the root, without its slash: with the root /opt/app,
        // /opt/app/data/x becomes "data/x". For the root itself the folder stays empty.
        if (folder.size() > root.size() + 1 && folder.compare(0, root.size(), root) == 0) {
            file->folder = folder.substr(root.size() + 1);
        }
    }
    files_.push_back(file);
    Refresh();
    // The frame's answer is not needed: the result is filled only when a file was confirmed.
    loop_.Run(file->frame);
    EraseItem(files_, file);
    Refresh();
    return file->result;
}

void CWebHost::Help(const std::string& helpFile, uint32_t command, uint32_t context) {
    // Closes a help window; here there is none to close.
    if (command == HELP_QUIT) {
        return;
    }
    // Help does not wait for the person: the note stays until a page dismisses it or kMaxNotes
    // newer ones push it out.
    notes_.push_back({nextId_++, helpFile, command, context, HelpNote(helpFile, command, context)});
    if (notes_.size() > kMaxNotes) {
        notes_.erase(notes_.begin());
    }
    Refresh();
}

std::string CWebHost::HelpNote(const std::string& helpFile, uint32_t command,
                               uint32_t context) const {
    // Named as the person finds it: below the application folder.
    std::string name = helpFile;
    // The slash is tested too, so that with the folder /opt/app a file in /opt/app2 keeps its full
    // name.
    if (name.size() > appFolder_.size() + 1 &&
        name.compare(0, appFolder_.size(), appFolder_) == 0 && name[appFolder_.size()] == '/') {
        name.erase(0, appFolder_.size() + 1);
    }
    // The number is a topic only with HELP_CONTEXT.
    const std::string topic =
        command == HELP_CONTEXT ? " (topic " + std::to_string(context) + ")" : std::string();
    // With an error code, a path that cannot be looked at counts as missing and does not throw.
    std::error_code ec;
    if (helpFile.empty() || !std::filesystem::is_regular_file(helpFile, ec)) {
        return "Help is not installed: " + (name.empty() ? std::string("the help file") : name) +
               " is not there" + topic + ".";
    }
    // The help files are in the desktop's old help format, which no page shows.
    return "Help cannot be shown on this page: " + name + topic + ".";
}

void CWebHost::DialogShown(Window& dialog) {
    AddWindow(dialog);
    // A dialog that opens while the program ends is cancelled at once, or its run would hold the
    // end up.
    if (ending_) {
        if (auto* modal = dynamic_cast<Dialog*>(&dialog)) {
            modal->EndDialog(IDCANCEL);
        }
    }
}

void CWebHost::DialogClosed(Window& dialog) {
    RemoveWindow(dialog);
}

void CWebHost::AddWindow(Window& window) {
    // First of all, because a new window may lie at the address of one that is gone and would then
    // pass for a window already shown.
    DropGoneWindows();
    if (std::none_of(windows_.begin(), windows_.end(),
                     [&](const Shown& s) { return s.window == &window; })) {
        windows_.push_back({&window, window.AliveToken(), false, nextLayer_++});
        // This sends a message to the window, whose handler may change the list: hence the second
        // look at its last entry before Centre.
        FitMaximised(window);
        const Rect at = window.GetWindowRect();
        // A window still at the origin counts as not placed by the program.
        if (at.left == 0 && at.top == 0 && !windows_.empty() && windows_.back().window == &window) {
            Centre(windows_.back());
        }
    }
    Refresh();
}

void CWebHost::Centre(Shown& shown) {
    Window& window = *shown.window;
    if (!window.IsWindow() || !window.IsTopLevel() || window.GetShowState() == SW_SHOWMAXIMIZED) {
        return;
    }
    // Stays null for a window without a parent; the search below then finds no owner, and the
    // window goes over the whole room.
    Window* owner = window.GetParent() ? window.GetParent()->GetTopLevelParent() : nullptr;
    const auto ownerShown = std::find_if(windows_.begin(), windows_.end(), [&](const Shown& s) {
        return s.window == owner && s.window != &window && !s.alive.expired();
    });
    // Remembered for SetScreenSize, which centres these windows again when the room changes.
    shown.overRoom = ownerShown == windows_.end();
    const Rect over =
        shown.overRoom ? Rect{0, 0, screenWidth_, screenHeight_} : owner->GetWindowRect();
    const Rect now = window.GetWindowRect();
    // The middle of the span, pushed back into the room; a window larger than the room starts at
    // 0. From 100 with span 400 and size 200 the place is 200; in a room of 250 it is 50, in one
    // of 150 it is 0.
    const auto place = [](int from, int span, int size, int room) {
        return std::max(0, std::min(from + (span - size) / 2, room - size));
    };
    window.MoveWindow(place(over.left, over.Width(), now.Width(), screenWidth_),
                      place(over.top, over.Height(), now.Height(), screenHeight_), now.Width(),
                      now.Height());
}

void CWebHost::FitMaximised(Window& window) {
    if (!window.IsWindow() || !window.IsTopLevel() || window.GetShowState() != SW_SHOWMAXIMIZED) {
        return;
    }
    const Rect now = window.GetWindowRect();
    // The move is needed only when the place differs, but the size message below goes out in
    // either case.
    if (now.left != 0 || now.top != 0 || now.Width() != screenWidth_ ||
        now.Height() != screenHeight_) {
        window.MoveWindow(0, 0, screenWidth_, screenHeight_);
    }
    // The window hears that it is maximised at this size, as from the
    // window system, and lays itself out.
    window.SendMessage(WM_SIZE, kSizeMaximized,
                       static_cast<intptr_t>(MakeWParam(static_cast<uint32_t>(screenWidth_),
                                                        static_cast<uint32_t>(screenHeight_))));
}

void CWebHost::SetScreenSize(int width, int height) {
    width = std::clamp(width, kMinScreenWidth, kMaxScreenWidth);
    height = std::clamp(height, kMinScreenHeight, kMaxScreenHeight);
    // The clamped size is compared, so pages that send the same room again, or one beyond the
    // limits, cause no new layout.
    if (width == screenWidth_ && height == screenHeight_) {
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
    DropGoneWindows();
    // A window may close others while it lays itself out: walk a copy.
    const std::vector<Shown> shown = windows_;
    for (const Shown& s : shown) {
        // Tested for each window just before its use, as the layout of one before it may have
        // closed it.
        if (!s.alive.expired()) {
            FitMaximised(*s.window);
        }
    }
    // What was centred over the room is centred over the new room.
    for (Shown& s : windows_) {
        if (s.overRoom && !s.alive.expired()) {
            Centre(s);
        }
    }
    Refresh();
}

// Only compares addresses, so a window that is just going away can be passed, and one not in the
// list does no harm.
void CWebHost::RemoveWindow(Window& window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const Shown& s) { return s.window == &window; }),
                   windows_.end());
    Refresh();
}

void CWebHost::DropGoneWindows() {
    windows_.erase(
        std::remove_if(windows_.begin(), windows_.end(),
                       [](const Shown& s) { return s.alive.expired() || !s.window->IsWindow(); }),
        windows_.end());
}

uint32_t CWebHost::TrackPopupMenu(const Menu& menu, int x, int y) {
    // 0 means that nothing was chosen.
    if (ending_) {
        return 0;
    }
    EndMenuMode();
    auto popup = std::make_shared<PendingPopup>();
    popup->id = nextId_++;
    popup->layer = nextLayer_++;
    // Points to the caller's menu, which lives through this call; the entry leaves the list before
    // the call returns.
    popup->menu = &menu;
    popup->x = x;
    popup->y = y;
    popups_.push_back(popup);
    Refresh();
    // The number given to frame.End: the chosen command, or 0 when the menu was dismissed.
    const int chosen = loop_.Run(popup->frame);
    EraseItem(popups_, popup);
    Refresh();
    return static_cast<uint32_t>(chosen);
}

void CWebHost::EndAllWaits() {
    // Set before anything is cancelled: code that goes on after its wait may ask the next question
    // at once, which must then return without waiting.
    ending_ = true;
    CancelAll();
    // The latest first: each run ends as its dialog's Cancel would end it.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        auto* modal = it->alive.expired() ? nullptr : dynamic_cast<Dialog*>(it->window);
        if (modal && modal->IsModalRunning()) {
            modal->EndDialog(IDCANCEL);
        }
    }
}

// Only ends the frames. The entries stay until each waiting call comes back and takes out its own.
// A frame that has ended keeps the answer it got.
void CWebHost::CancelAll() {
    for (const auto& box : boxes_) {
        if (!box->frame.Ended()) {
            box->frame.End(CancellingAnswer(box->type));
        }
    }
    for (const auto& file : files_) {
        if (!file->frame.Ended()) {
            file->result.reset();
            file->frame.End(IDCANCEL);
        }
    }
    for (const auto& popup : popups_) {
        if (!popup->frame.Ended()) {
            popup->frame.End(0);
        }
    }
}

void CWebHost::EndMenuMode() const {
    // The menu bar's mode belongs to the Ui, which is reached through a shown window; without one
    // there is no mode to end.
    if (Ui* ui = AnyUi()) {
        ui->MenuBar().End();
    }
}

Ui* CWebHost::AnyUi() const {
    // The latest window first. Gives null when no live window has a Ui, so callers test for it.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (!it->alive.expired() && it->window->IsWindow() && it->window->GetUi()) {
            return it->window->GetUi();
        }
    }
    return nullptr;
}

std::string CWebHost::FolderPath(const std::string& relative) const {
    // An empty name stands for the application folder itself, as in PendingFile's folder.
    return relative.empty() ? appFolder_ : PathJoin(appFolder_, relative);
}

std::vector<std::pair<std::string, std::string>> CWebHost::FilterPairs(
    const FileDialogRequest& request) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits "Logs|*.log|All|*.*" at each "|"; names and patterns alternate.
    while (start < request.filter.size()) {
        size_t end = request.filter.find('|', start);
        if (end == std::string::npos) {
            end = request.filter.size();
        }
        parts.push_back(request.filter.substr(start, end - start));
        start = end + 1;
    }
    // A name without a pattern at the end is left out, and so is a pair with an empty name. Filter
    // indices count the pairs that remain.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].empty()) {
            pairs.emplace_back(parts[i], parts[i + 1]);
        }
    }
    // The list is never empty, so DescribeFile can always pick a valid filter.
    if (pairs.empty()) {
        pairs.emplace_back("All Files (*.*)", "*.*");
    }
    return pairs;
}

json CWebHost::DescribeFile(const PendingFile& file) const {
    const auto filters = FilterPairs(file.request);
    // Within the list whatever the dialog holds, as it picks the pattern below.
    const int index = std::clamp(file.filter, 0, static_cast<int>(filters.size()) - 1);
    json names = json::array();
    for (const auto& f : filters) {
        names.push_back(f.first);
    }
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::error_code ec;
    // The folder is read anew for each state, so files that come or go show with the next one. An
    // unreadable folder ends the loop with an empty list.
    for (std::filesystem::directory_iterator it(FolderPath(file.folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // An error of its own, so that one entry that cannot be looked at does not end the walk.
        std::error_code typeError;
        // Folders are listed whatever the filter says, so that the person can always go into them.
        if (it->is_directory(typeError)) {
            folders.push_back(name);
        } else if (it->is_regular_file(typeError) &&
                   MatchesPatterns(name, filters[static_cast<size_t>(index)].second)) {
            files.push_back(name);
        }
    }
    // A directory is read in no fixed order; without sorting, the same folder could look like a
    // changed state.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    json entries = json::array();
    for (const std::string& name : folders) {
        entries.push_back({{"name", name}, {"dir", true}});
    }
    for (const std::string& name : files) {
        entries.push_back({{"name", name}, {"dir", false}});
    }
    return {{"id", file.id},
            {"layer", file.layer},
            {"open", file.request.open},
            {"title", file.request.title.empty() ? (file.request.open ? "Open" : "Save As")
                                                 : file.request.title},
            {"folder", file.folder},
            {"filters", std::move(names)},
            {"filter", index},
            {"fileName", PathFileName(file.request.fileName)},
            {"overwritePrompt", (file.request.flags & OFN_OVERWRITEPROMPT) != 0},
            {"entries", std::move(entries)},
            {"error", file.error}};
}

json CWebHost::BuildState() {
    snapshot_.Prune();
    // From here on each window in the list can be described without testing it again.
    DropGoneWindows();
    json windows = json::array();
    for (const Shown& shown : windows_) {
        // A modal dialog that has ended is gone from the screen, also while
        // a wait opened inside it still unwinds.
        auto* modal = dynamic_cast<Dialog*>(shown.window);
        // False for plain windows too, as the cast then gives null.
        const bool running = modal && modal->IsModalRunning();
        if (running && modal->HasEnded()) {
            continue;
        }
        json w = snapshot_.Describe(*shown.window);
        w["layer"] = shown.layer;
        w["modal"] = running;
        windows.push_back(std::move(w));
    }
    // A question answered is gone, also while a wait opened inside it (a
    // dialog over the box) keeps its run from returning.
    json boxes = json::array();
    for (const auto& box : boxes_) {
        if (box->frame.Ended()) {
            continue;
        }
        // The default button is a zero-based index into "buttons": MB_DEFBUTTON2 is 0x100 and
        // gives 1. "cancel" is the answer for a box that is dismissed without a button.
        boxes.push_back({{"id", box->id},
                         {"layer", box->layer},
                         {"text", box->text},
                         {"caption", box->caption},
                         {"icon", box->type & MB_ICONMASK},
                         {"buttons", ButtonsOf(box->type)},
                         {"defaultButton", (box->type >> 8) & 0xF},
                         {"cancel", CancellingAnswer(box->type)}});
    }
    json files = json::array();
    for (const auto& file : files_) {
        // Skipping an ended dialog also spares reading its folder.
        if (!file->frame.Ended()) {
            files.push_back(DescribeFile(*file));
        }
    }
    json popups = json::array();
    for (const auto& popup : popups_) {
        if (popup->frame.Ended()) {
            continue;
        }
        popups.push_back({{"id", popup->id},
                          {"layer", popup->layer},
                          {"x", popup->x},
                          {"y", popup->y},
                          {"items", CWindowSnapshot::DescribeMenu(*popup->menu)}});
    }
    json notes = json::array();
    for (const Note& note : notes_) {
        notes.push_back({{"id", note.id},
                         {"helpFile", note.helpFile},
                         {"command", note.command},
                         {"context", note.context},
                         {"text", note.text}});
    }
    json tones = json::array();
    for (const Tone& tone : tones_) {
        tones.push_back({{"id", tone.id}, {"hz", tone.hz}, {"ms", tone.ms}, {"at", tone.atMs}});
    }
    // Without a window there is no Ui: the focus is then 0.
    Ui* ui = AnyUi();
    Window* focus = ui ? ui->GetFocus() : nullptr;
    return {{"run", runId_},
            {"tones", std::move(tones)},
            {"awake", awake_},
            {"title", ui ? ui->AppTitle() : std::string("Orvane")},
            {"windows", std::move(windows)},
            {"focus", focus ? snapshot_.HandleOf(*focus) : 0},
            {"boxes", std::move(boxes)},
            {"files", std::move(files)},
            {"popups", std::move(popups)},
            {"notes", std::move(notes)},
            {"acted", acted_},
            {"wait", waitCursor_ > 0}};
}

void CWebHost::Refresh() {
    // Taken before the state is built. OnWorkDone compares this count to see whether work was done
    // since.
    refreshedAtWork_ = loop_.WorkCount();
    refreshedAtMs_ = loop_.GetClock().NowMs();
    json built = BuildState();
    // The time for building alone; OnWorkDone spaces the next refreshes by it.
    refreshCostMs_ = loop_.GetClock().NowMs() - refreshedAtMs_;
    // Before the text and the comparison are made, so that both come from the same display texts.
    ToDisplayTexts(built);
    std::string state = built.dump(-1, ' ', false, json::error_handler_t::replace);
    // Only this thread writes what is published: it reads it unlocked.
    if (state == published_) {
        return;
    }
    std::string ops;
    // The first state has nothing to be compared with: ops stays empty and pages get the whole
    // state.
    if (!publishedJson_.is_null()) {
        ops = CStateDiff::Diff(publishedJson_, built)
                  .dump(-1, ' ', false, json::error_handler_t::replace);
    }
    // The costly work is done before the lock is taken, so waiting threads are held up only for
    // the exchange.
    publishedJson_ = std::move(built);
    std::lock_guard<std::mutex> lock(mutex_);
    published_ = std::move(state);
    ++version_;
    if (ops.empty() || ops.size() >= published_.size()) {
        // Saying no less than the state: a page behind takes the state.
        changes_.clear();
        changeBytes_ = 0;
    } else {
        changeBytes_ += ops.size();
        changes_.push_back({version_, std::move(ops)});
        // The oldest go first, by number and by bytes. A page further back than the first one kept
        // gets the whole state.
        while (changes_.size() > kKeptChanges || changeBytes_ > kKeptChangeBytes) {
            changeBytes_ -= changes_.front().ops.size();
            changes_.pop_front();
        }
    }
    changed_.notify_all();
}

void CWebHost::StartRefreshing() {
    refreshing_ = true;
    loop_.SetWorkDoneHandler([this] { OnWorkDone(); });
}

void CWebHost::StopRefreshing() {
    // Undoes only what StartRefreshing set up, so a second call does nothing.
    if (refreshing_) {
        loop_.SetWorkDoneHandler(nullptr);
        loop_.KillTimer(this, kRefreshTimerId);
        refreshing_ = false;
    }
}

void CWebHost::Beep(int frequencyHz, int durationMs) {
    // Each tone has its number: a page plays those newer than the last it
    // played. Its time lets a page (or a test) see the spacing the program
    // gave the tones, whatever the delay of the states that carry them.
    tones_.push_back({nextId_++, frequencyHz, durationMs, loop_.GetClock().NowMs()});
    // Only the last kMaxTones are kept. There is no refresh here: the tone goes out with the next
    // state.
    if (tones_.size() > kMaxTones) {
        tones_.erase(tones_.begin());
    }
}

void CWebHost::RedrawNow() {
    // Work that runs long may call this as often as it likes: without a page, or soon after the
    // last refresh, it does nothing.
    if (!refreshing_ || watchers_.load() == 0 ||
        loop_.GetClock().NowMs() - refreshedAtMs_ < kRedrawNowPeriodMs) {
        return;
    }
    Refresh();
}

void CWebHost::OnWorkDone() {
    // Without a page nobody looks: a page that comes gets a fresh state.
    if (watchers_.load() == 0 || refreshedAtWork_ == loop_.WorkCount()) {
        return;
    }
    // Grows with the cost of a state: when one takes 30 ms to build, the next follows no sooner
    // than kRefreshCostShare times 30 ms later, so slow states leave the loop time for its work.
    const int64_t period = std::max(kRefreshPeriodMs, kRefreshCostShare * refreshCostMs_);
    const int64_t wait = refreshedAtMs_ + period - loop_.GetClock().NowMs();
    if (wait <= 0) {
        Refresh();
    } else if (!loop_.HasTimer(this, kRefreshTimerId)) {
        // Only wakes the loop: the refresh follows as work done.
        loop_.SetTimer(this, kRefreshTimerId, wait,
                       [this] { loop_.KillTimer(this, kRefreshTimerId); });
    }
}

void CWebHost::PostAction(json action) {
    // The host may be gone when the loop gets to this work; the weak pointer tells, before any
    // member is touched.
    std::weak_ptr<char> alive = alive_;
    loop_.Post([this, alive, action = std::move(action)] {
        if (alive.expired()) {
            return;
        }
        NoteActed(action);
        std::string error;
        // A refusal is only logged: the page learns the outcome from the next state.
        if (!ApplyAction(action, &error) && refusalLog_) {
            refusalLog_(DescribeRefusal(action, error));
        }
        // Also after a refusal, so that the page sees its number in "acted" and what really is on
        // the screen.
        Refresh();
    });
}

void CWebHost::NoteActed(const json& action) {
    std::string page;
    int64_t seq = 0;
    // An action without a usable page name or number is not noted, but PostAction still carries it
    // out.
    if (!StringOf(action, "page", page) || page.empty() || page.size() > kMaxPageName ||
        !IntOf(action, "seq", seq)) {
        return;
    }
    // Only a page not yet known can push another out, so the list never grows beyond
    // kMaxActingPages.
    if (!acted_.contains(page) && acted_.size() >= kMaxActingPages) {
        // A page that went long ago: it names itself again with its next action.
        acted_.erase(acted_.begin());
    }
    // Before the action: one that opens a dialog runs until the dialog ends.
    acted_[page] = seq;
}

std::string CWebHost::DescribeRefusal(const json& action, const std::string& reason) {
    std::string type;
    // A long or missing type becomes "?". Typed text is left out of the line; an example is "the
    // page's click h=12 (page ab1 #7) was refused: no such window".
    if (!action.is_object() || !StringOf(action, "type", type) || type.size() > 16) {
        type = "?";
    }
    std::string line = "the page's " + type;
    for (const char* key : {"h", "id", "index", "vk"}) {
        int64_t value = 0;
        if (action.is_object() && IntOf(action, key, value)) {
            line += std::string(" ") + key + "=" + std::to_string(value);
        }
    }
    std::string page;
    int64_t seq = 0;
    if (action.is_object() && StringOf(action, "page", page) && page.size() <= kMaxPageName &&
        std::all_of(page.begin(), page.end(),
                    [](unsigned char c) { return std::isalnum(c) != 0; }) &&
        IntOf(action, "seq", seq)) {
        line += " (page " + page + " #" + std::to_string(seq) + ")";
    }
    // Some input calls only say that nothing happened; the line then names a general reason.
    return line + " was refused: " + (reason.empty() ? "the window did not take it" : reason);
}

std::pair<uint64_t, std::string> CWebHost::WaitForState(uint64_t after,
                                                        std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested under the lock before sleeping, so a version published earlier
    // returns at once. After a timeout the version is not above after, which tells the caller that
    // nothing is new.
    changed_.wait_for(lock, timeout, [&] { return version_ > after || waking_; });
    return {version_, published_};
}

CWebHost::Published CWebHost::WaitForChange(uint64_t after, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return version_ > after || waking_; });
    // A timeout or a wake without news: only the version, with neither state nor changes.
    if (version_ <= after) {
        return {version_, {}, {}};
    }
    // The changes since `after`, when every one of them is kept.
    if (after != 0 && !changes_.empty() && changes_.front().version <= after + 1) {
        std::string ops;
        for (const Change& change : changes_) {
            if (change.version <= after) {
                continue;
            }
            // Each is a JSON array: one list of them all, in order.
            const std::string_view inner =
                std::string_view(change.ops).substr(1, change.ops.size() - 2);
            // Nothing to add, and a comma for it would break the joined list.
            if (inner.empty()) {
                continue;
            }
            ops += ops.empty() ? "[" : ",";
            ops += inner;
            // Once the changes are as long as the state, the state itself is sent below.
            if (ops.size() >= published_.size()) {
                break;
            }
        }
        if (ops.size() < published_.size()) {
            ops += ops.empty() ? "[]" : "]";
            return {version_, {}, std::move(ops)};
        }
    }
    return {version_, published_, {}};
}

void CWebHost::AddWatcher() {
    // Counted before the work is posted, so that OnWorkDone already sees a watcher when it runs.
    // The state is built on the loop only, hence the post.
    watchers_.fetch_add(1);
    // A new page wants the state as it is now.
    std::weak_ptr<char> alive = alive_;
    loop_.Post([this, alive] {
        if (!alive.expired()) {
            Refresh();
        }
    });
}

void CWebHost::RemoveWatcher() {
    // Goes with one AddWatcher each: OnWorkDone and RedrawNow go by this count.
    watchers_.fetch_sub(1);
}

void CWebHost::WakeWaiters() {
    // Set under the lock, so that a thread between its test and its sleep cannot miss it. While
    // waking_ is set, a wait that starts later returns at once too.
    std::lock_guard<std::mutex> lock(mutex_);
    waking_ = true;
    changed_.notify_all();
}

// Sorts an action by its type and checks it against what is open now, as the page may have acted
// on an older state. It can fail without a reason when the input call itself says no.
bool CWebHost::ApplyAction(const json& action, std::string* error) {
    std::string reason;
    std::string type;
    bool ok = false;
    if (!action.is_object() || !StringOf(action, "type", type)) {
        reason = "not an action";
    } else if (type == "answer") {
        int64_t id = 0;
        int64_t answer = 0;
        auto box = IntOf(action, "id", id) ? FindById(boxes_, id) : nullptr;
        // A box answered a moment ago is still in the list until its call returns, but it takes no
        // second answer.
        if (!box || box->frame.Ended() || !IntOf(action, "answer", answer)) {
            reason = "no such message box";
        } else if (ModalAbove(box->layer)) {
            // What opened while it waited is answered first.
            reason = "a window is open over the message box";
        } else {
            const std::vector<int> buttons = ButtonsOf(box->type);
            // The code that asked gets only answers it offered. The comparison is made before the
            // number is narrowed to int.
            if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
                reason = "the message box has no such button";
            } else {
                box->frame.End(static_cast<int>(answer));
                ok = true;
            }
        }
    } else if (type == "popup") {
        int64_t id = 0;
        int64_t command = 0;
        auto popup = IntOf(action, "id", id) ? FindById(popups_, id) : nullptr;
        if (!popup || popup->frame.Ended() || !IntOf(action, "command", command)) {
            reason = "no such menu";
        } else if (ModalAbove(popup->layer)) {
            reason = "a window is open over the menu";
        } else if (command != 0 &&
                   (command < 0 || command > 0xFFFF ||
                    !popup->menu->IsCommandEnabled(static_cast<uint32_t>(command)))) {
            reason = "the menu has no such command";
        } else {
            popup->frame.End(static_cast<int>(command));
            ok = true;
        }
    } else if (type == "note") {
        int64_t id = 0;
        IntOf(action, "id", id);
        // The changed length tells whether a note with this id was there.
        const size_t before = notes_.size();
        notes_.erase(
            std::remove_if(notes_.begin(), notes_.end(),
                           [&](const Note& n) { return static_cast<int64_t>(n.id) == id; }),
            notes_.end());
        ok = notes_.size() != before;
        if (!ok) {
            reason = "no such note";
        }
    } else if (type == "screen") {
        // The page's room, not a person's input: taken while questions are
        // open too.
        int64_t width = 0;
        int64_t height = 0;
        if (!IntOf(action, "width", width) || !IntOf(action, "height", height)) {
            reason = "no screen size";
        } else {
            // Brings the numbers into the range of int; SetScreenSize applies the lower limits.
            SetScreenSize(static_cast<int>(std::clamp<int64_t>(width, 0, kMaxScreenWidth)),
                          static_cast<int>(std::clamp<int64_t>(height, 0, kMaxScreenHeight)));
            ok = true;
        }
    } else if (type == "rows") {
        // Which rows of a list the page shows, as it scrolls: not a person's
        // input, taken while questions are open too.
        int64_t handle = 0;
        int64_t first = 0;
        int64_t count = 0;
        std::string page;
        // The name may be missing and is then empty; only one that is too long is refused.
        StringOf(action, "page", page);
        if (!IntOf(action, "h", handle) || !IntOf(action, "first", first) ||
            !IntOf(action, "count", count) || page.size() > kMaxPageName) {
            reason = "no rows";
        } else if (!snapshot_.ShowRows(
                       static_cast<uint64_t>(handle), page,
                       static_cast<int>(std::clamp<int64_t>(first, 0, INT32_MAX)),
                       static_cast<int>(std::clamp<int64_t>(count, 0, INT32_MAX)))) {
            reason = "no such list";
        } else {
            // The row the person scrolled to the top of a list view: Page Up
            // and Page Down go from there, as on the desktop.
            int64_t top = 0;
            auto* view = dynamic_cast<ListView*>(snapshot_.Find(static_cast<uint64_t>(handle)));
            // The top row is optional, and only a list view takes it.
            if (view && IntOf(action, "top", top)) {
                view->ScrollTo(static_cast<int>(std::clamp<int64_t>(top, 0, INT32_MAX)));
            }
            ok = true;
        }
    } else if (type.rfind("file", 0) == 0) {
        ok = ApplyFileAction(type, action, reason);
    } else if (type == "syschar") {
        ok = ApplySysChar(action, reason);
    } else {
        ok = ApplyWindowAction(type, action, reason);
    }
    if (error) {
        *error = reason;
    }
    return ok;
}

bool CWebHost::ApplySysChar(const json& action, std::string& error) {
    // Alt with a key whose character is no letter or digit ("?", "+", "<"):
    // the page cannot name its key as the desktop's key codes do, so it
    // sends the character, as the window system makes it.
    Ui* ui = AnyUi();
    // The window with the focus decides which questions lie above; without a focus it counts as
    // layer 0.
    Window* focus = ui ? ui->GetFocus() : nullptr;
    if (QuestionAbove(focus ? LayerOf(*focus) : 0)) {
        error = "a question is open";
        return false;
    }
    std::string text;
    // One character: at most four bytes of UTF-8.
    const std::u32string chars =
        StringOf(action, "char", text) && text.size() <= 4 ? ToChars(text) : std::u32string();
    if (!ui || chars.size() != 1 || chars[0] < 0x20 || chars[0] == 0x7F) {
        error = "no such character";
        return false;
    }
    UserInput::SysChar(*ui, chars[0]);
    return true;
}

// Returns false for an action that does not fit the dialog. A name that the person must correct is
// no refusal: the answer is true, the dialog stays open, and its error text goes out with the next
// state.
bool CWebHost::ApplyFileAction(const std::string& type, const json& action, std::string& error) {
    int64_t id = 0;
    auto file = IntOf(action, "id", id) ? FindById(files_, id) : nullptr;
    if (!file || file->frame.Ended()) {
        error = "no such file dialog";
        return false;
    }
    if (ModalAbove(file->layer)) {
        error = "a window is open over the file dialog";
        return false;
    }
    if (type == "filecancel") {
        // Without a result ChooseFile returns nothing, which is a cancelled choice.
        file->result.reset();
        file->frame.End(IDCANCEL);
        return true;
    }
    if (type == "filefilter") {
        int64_t index = 0;
        // Counted against the same list that the page was shown.
        if (!IntOf(action, "index", index) || index < 0 ||
            index >= static_cast<int64_t>(FilterPairs(file->request).size())) {
            error = "no such filter";
            return false;
        }
        file->filter = static_cast<int>(index);
        return true;
    }
    std::string name;
    if (!StringOf(action, "name", name)) {
        error = "no name";
        return false;
    }
    if (type == "filedir") {
        if (!EnterFolder(*file, name)) {
            error = "no such folder";
            return false;
        }
        return true;
    }
    if (type != "file") {
        error = "not an action";
        return false;
    }
    // A folder's name (or "..") typed and confirmed opens the folder, as on
    // the desktop.
    if (EnterFolder(*file, name)) {
        return true;
    }
    // The chooser returns files of the application folder only.
    if (!IsSafeFileName(name)) {
        file->error = "\"" + name + "\" is not a valid file name.";
        return true;
    }
    // Only when saving, and only for a name without any dot: with "txt", "report" becomes
    // "report.txt", while "report.v2" stays.
    if (!file->request.open && !file->request.defaultExt.empty() &&
        name.find('.') == std::string::npos) {
        name += "." + file->request.defaultExt;
    }
    const std::string path = PathJoin(FolderPath(file->folder), name);
    // Tested on the finished path, with the extension added.
    if (!IsPathWithin(appFolder_, path)) {
        file->error = name + " lies outside the application folder.";
        return true;
    }
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (exists && std::filesystem::is_directory(path, ec)) {
        file->error = name + " is a folder.";
        return true;
    }
    // Without this flag the caller also takes the name of a file that does not exist.
    if (file->request.open && (file->request.flags & OFN_FILEMUSTEXIST) && !exists) {
        file->error = name + "\nFile not found.\nCheck the file name and try again.";
        return true;
    }
    // The first confirmation only puts up the question. The page sends the name again with
    // "overwrite" true when the person agrees.
    if (!file->request.open && exists && (file->request.flags & OFN_OVERWRITEPROMPT) &&
        !FlagOf(action, "overwrite")) {
        file->error = name + " already exists.\nDo you want to replace it?";
        return true;
    }
    // Set before the frame ends, as ChooseFile returns it when its wait is over.
    file->result = FileChoice{path, file->filter};
    file->frame.End(IDOK);
    return true;
}

// Moves the dialog by one folder and clears the error, which belonged to the name before. On false
// the dialog is unchanged.
bool CWebHost::EnterFolder(PendingFile& file, const std::string& name) const {
    if (name == "..") {
        // The application folder is the top: there is no way up from it.
        if (file.folder.empty()) {
            return false;
        }
        // "a/b" becomes "a", and "a" becomes the empty name of the application folder.
        const size_t slash = file.folder.rfind('/');
        file.folder = slash == std::string::npos ? "" : file.folder.substr(0, slash);
        file.error.clear();
        return true;
    }
    const std::string path = PathJoin(FolderPath(file.folder), name);
    // The name is judged first, so the disk is asked only about acceptable ones.
    if (!IsSafeFileName(name) || !DirectoryExists(path) || !IsPathWithin(appFolder_, path)) {
        return false;
    }
    file.folder = file.folder.empty() ? name : file.folder + "/" + name;
    file.error.clear();
    return true;
}

uint64_t CWebHost::LayerOf(Window& w) const {
    // Controls have no layer of their own: the top-level window around them counts. 0 when that
    // window is not listed.
    Window* top = w.GetTopLevelParent();
    for (const Shown& s : windows_) {
        if (s.window == top && !s.alive.expired()) {
            return s.layer;
        }
    }
    return 0;
}

bool CWebHost::QuestionAbove(uint64_t layer) const {
    // The three kinds of question differ in type but all have a layer and a frame. An ended one no
    // longer holds anything back, even while its call still waits to return.
    const auto waits = [layer](const auto& list) {
        return std::any_of(list.begin(), list.end(), [layer](const auto& q) {
            return q->layer > layer && !q->frame.Ended();
        });
    };
    return waits(boxes_) || waits(files_) || waits(popups_);
}

bool CWebHost::ModalAbove(uint64_t layer) const {
    if (QuestionAbove(layer)) {
        return true;
    }
    // Running modal dialogs count as well; other windows opened later do not hold a question back.
    return std::any_of(windows_.begin(), windows_.end(), [layer](const Shown& s) {
        auto* modal = s.alive.expired() ? nullptr : dynamic_cast<Dialog*>(s.window);
        return s.layer > layer && modal && modal->IsModalRunning() && !modal->HasEnded();
    });
}

// The order of the tests matters. Keys and typed text name no window and go to the focus. The
// other actions need a known handle; closing the menu bar's popup works beneath a question,
// anything further does not. A close must pass its own test, and all the rest needs a visible,
// enabled window.
bool CWebHost::ApplyWindowAction(const std::string& type, const json& action, std::string& error) {
    Ui* ui = AnyUi();
    if (type == "key" || type == "type") {
        // Keys go to the focus: not while a question waits above its window
        // (the window system gives them to the question).
        Window* focus = ui ? ui->GetFocus() : nullptr;
        if (QuestionAbove(focus ? LayerOf(*focus) : 0)) {
            error = "a question is open";
            return false;
        }
    }
    if (type == "key") {
        int64_t vk = 0;
        int64_t mods = 0;
        // Missing modifiers mean none, and bits other than Shift, Control and Alt are masked out
        // below.
        IntOf(action, "mods", mods);
        if (!ui || !IntOf(action, "vk", vk) || vk <= 0 || vk > 0xFF) {
            error = "no such key";
            return false;
        }
        UserInput::Key(*ui, static_cast<uint32_t>(vk),
                       static_cast<uint32_t>(mods) & (kModShift | kModControl | kModAlt));
        return true;
    }
    if (type == "type") {
        std::string text;
        if (!ui || !StringOf(action, "text", text) || text.size() > kMaxTypedText) {
            error = "nothing to type";
            return false;
        }
        UserInput::Type(*ui, text);
        return true;
    }
    int64_t handle = 0;
    // The page sends a number that the snapshot looks up, never an address; a number not known
    // there gives no window.
    Window* w =
        IntOf(action, "h", handle) ? snapshot_.Find(static_cast<uint64_t>(handle)) : nullptr;
    if (!w) {
        error = "no such window";
        return false;
    }
    if (type == "menuclose") {
        // A press beside the popup the mouse opened closes it.
        if (Ui* wu = w->GetUi(); wu && wu->MenuBar().Owner() == w) {
            wu->MenuBar().End();
        }
        return true;
    }
    // Like the window system: nothing below a waiting question takes input.
    if (QuestionAbove(LayerOf(*w))) {
        error = "a question is open";
        return false;
    }
    if (type == "close") {
        // The close box is the system menu's: a window without one has none.
        if (!w->IsTopLevel() || !w->IsWindowEnabled() || (w->GetStyle() & WS_SYSMENU) == 0) {
            error = "the window cannot be closed now";
            return false;
        }
        // The window decides what a close means and may be gone afterwards, so it is not used
        // again.
        w->SendMessage(WM_CLOSE);
        return true;
    }
    // The page may still show an older state in which the window could be used.
    if (!w->IsWindowVisible() || !w->IsWindowEnabled()) {
        error = "the window is hidden or disabled";
        return false;
    }
    if (type == "resize") {
        int64_t width = 0;
        int64_t height = 0;
        if (!IntOf(action, "width", width) || !IntOf(action, "height", height) ||
            !UserInput::Resize(*w, static_cast<int>(std::clamp<int64_t>(width, 0, 32767)),
                               static_cast<int>(std::clamp<int64_t>(height, 0, 32767)))) {
            error = "the window cannot be resized";
            return false;
        }
        return true;
    }
    // Stays -1 when the action carries no index, and the range tests below then refuse it.
    int64_t index = -1;
    IntOf(action, "index", index);
    if (type == "click") {
        // A painted control hears where it was clicked.
        int64_t x = 0;
        int64_t y = 0;
        // Both coordinates or none: a click with only one of them is a click without a place.
        if (IntOf(action, "x", x) && IntOf(action, "y", y)) {
            return UserInput::Click(*w, {static_cast<int>(std::clamp<int64_t>(x, -32768, 32767)),
                                         static_cast<int>(std::clamp<int64_t>(y, -32768, 32767))});
        }
        return UserInput::Click(*w);
    }
    if (type == "typeover") {
        std::string text;
        if (!StringOf(action, "text", text) || text.size() > kMaxTypedText) {
            error = "nothing to type";
            return false;
        }
        auto* combo = dynamic_cast<ComboBox*>(w);
        if (combo && !combo->IsDropDownList()) {
            // The combo's edit has no selection to type over: rub the text
            // out, then type. Typing takes the focus without a click, which
            // would open or close the list.
            w->SetFocus();
            // The window may react to the focus by passing it on; the text would then go into
            // another field.
            if (!w->HasFocus() || !w->GetUi()) {
                return false;
            }
            const std::string old = w->GetWindowText();
            // One backspace for each character, not each byte: continuation bytes are left out, so
            // "é" counts once.
            const size_t chars =
                static_cast<size_t>(std::count_if(old.begin(), old.end(), [](char c) {
                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                }));
            // The rubbing out and the new text go in one call, through the same path as typed
            // keys.
            UserInput::Type(*w->GetUi(), std::string(chars, '\b') + text);
            return true;
        }
        return UserInput::TypeOver(*w, text);
    }
    if (type == "focus") {
        // The person puts the caret into a field (a tab or a click into a
        // combo's edit, which must not open its list).
        if (!UserInput::TakesFocusOnClick(*w)) {
            error = "the window takes no focus";
            return false;
        }
        w->SetFocus();
        return true;
    }
    if (type == "closelist") {
        // A click elsewhere closes a combo's open list without a choice.
        auto* combo = dynamic_cast<ComboBox*>(w);
        if (!combo) {
            error = "no list to close";
            return false;
        }
        combo->CloseList();
        return true;
    }
    if (type == "menu") {
        int64_t id = 0;
        // Command ids have 16 bits, and 0 stands for no command.
        if (!IntOf(action, "id", id) || id <= 0 || id > 0xFFFF) {
            error = "no such command";
            return false;
        }
        return UserInput::ChooseMenu(*w, static_cast<uint32_t>(id));
    }
    if (type == "initmenu") {
        // The page opens a popup of the menu bar (a press on its title): the
        // window sets its items first, as it does before the window system
        // shows them.
        Menu* bar = w->GetMenu();
        // A window without a menu bar and a missing index both end as "no such menu".
        Menu* popup = bar && index >= 0 ? bar->GetSubMenu(static_cast<int>(index)) : nullptr;
        if (!popup) {
            error = "no such menu";
            return false;
        }
        // The popup stays dropped in the menu bar's mode, where the keys
        // work it too.
        return w->GetUi() && w->GetUi()->MenuBar().Open(*w, static_cast<int>(index));
    }
    if (type == "rclick") {
        int64_t x = 0;
        int64_t y = 0;
        // Coordinates that are missing stay 0.
        IntOf(action, "x", x);
        IntOf(action, "y", y);
        UserInput::RightClick(*w, static_cast<int>(x), static_cast<int>(y));
        return true;
    }
    const bool twice = FlagOf(action, "double");
    // The control's own type decides what the index means. One out of range fails its branch, goes
    // through the others and ends at "no such item".
    if (type == "choose") {
        if (auto* combo = dynamic_cast<ComboBox*>(w);
            combo && index >= 0 && index < combo->GetCount()) {
            combo->ChooseItem(static_cast<int>(index));
            return true;
        }
        if (auto* list = dynamic_cast<ListBox*>(w);
            list && index >= 0 && index < list->GetCount()) {
            // A click on a list also gives it the focus, and that comes before the choice.
            w->SetFocus();
            list->ClickItem(static_cast<int>(index), twice);
            return true;
        }
        if (auto* view = dynamic_cast<ListView*>(w);
            view && index >= 0 && index < view->GetItemCount()) {
            w->SetFocus();
            view->ClickItem(static_cast<int>(index), twice);
            return true;
        }
        if (auto* tab = dynamic_cast<TabCtrl*>(w);
            tab && index >= 0 && index < tab->GetItemCount()) {
            if (!tab->IsTabInView(index)) {
                // Only what the row shows can be clicked.
                error = "the tab is scrolled out of view";
                return false;
            }
            // A click on a tab gives the control the focus (its arrow keys
            // then move through the tabs), as on the desktop.
            if (UserInput::TakesFocusOnClick(*w)) {
                w->SetFocus();
            }
            if (twice) {
                tab->DoubleClickTab(static_cast<int>(index));
            } else {
                tab->ClickTab(static_cast<int>(index));
            }
            return true;
        }
        int64_t item = 0;
        // Tree items go by their handle, not by an index, and the handle must be found in this
        // tree before it is used.
        if (auto* tree = dynamic_cast<TreeView*>(w);
            tree && IntOf(action, "item", item) &&
            TreeHasItem(*tree, tree->GetRootItem(), static_cast<HTREEITEM>(item))) {
            tree->ClickItem(static_cast<HTREEITEM>(item), twice);
            return true;
        }
        error = "no such item";
        return false;
    }
    if (type == "expand") {
        int64_t item = 0;
        auto* tree = dynamic_cast<TreeView*>(w);
        // Only an item with children can open or close. The cast and the search come first, so the
        // handle is one of this tree's.
        if (!tree || !IntOf(action, "item", item) ||
            !TreeHasItem(*tree, tree->GetRootItem(), static_cast<HTREEITEM>(item)) ||
            !tree->ItemHasChildren(static_cast<HTREEITEM>(item))) {
            error = "no such item";
            return false;
        }
        return tree->Expand(static_cast<HTREEITEM>(item), TVE_TOGGLE);
    }
    // For any other control these two types fall through to "not an action" at the end.
    if (auto* view = dynamic_cast<ListView*>(w); view && (type == "check" || type == "column")) {
        if (type == "check" && index >= 0 && index < view->GetItemCount()) {
            view->ClickCheckBox(static_cast<int>(index));
            return true;
        }
        if (type == "column" && index >= 0 && index < view->GetColumnCount()) {
            view->ClickColumn(static_cast<int>(index));
            return true;
        }
        error = "no such item";
        return false;
    }
    if (type == "spin") {
        int64_t delta = 0;
        auto* spin = dynamic_cast<SpinButton*>(w);
        // One press of an arrow is one step; larger steps are refused, not cut down.
        if (!spin || !IntOf(action, "delta", delta) || (delta != 1 && delta != -1)) {
            error = "not a spin step";
            return false;
        }
        spin->Step(static_cast<int>(delta));
        return true;
    }
    if (type == "tabscroll") {
        int64_t delta = 0;
        auto* tab = dynamic_cast<TabCtrl*>(w);
        // Without arrows there is nothing the person could have pressed.
        if (!tab || !tab->HasScrollArrows() || !IntOf(action, "delta", delta) ||
            (delta != 1 && delta != -1)) {
            error = "not a scroll of tabs";
            return false;
        }
        // At the end of the row the arrow does nothing, as on the desktop.
        tab->ScrollTabs(static_cast<int>(delta));
        return true;
    }
    if (type == "gridselect") {
        // For a control that is no grid the cast gives null, which SelectInGrid refuses.
        return SelectInGrid(dynamic_cast<Grid*>(w), action, error);
    }
    if (type == "slide") {
        int64_t pos = 0;
        auto* slider = dynamic_cast<Slider*>(w);
        if (!slider || !IntOf(action, "pos", pos)) {
            error = "not a slider position";
            return false;
        }
        // A drag beyond the end stops there: with a range from 0 to 100, 150 becomes 100.
        slider->Drag(static_cast<int>(
            std::clamp<int64_t>(pos, slider->GetRangeMin(), slider->GetRangeMax())));
        return true;
    }
    error = "not an action";
    return false;
}

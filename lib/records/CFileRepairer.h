#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "lib/settings/CFileHelper.h"
#include "platform/ui/Ui.h"

// The repair library's functions as the dispatcher calls them: a path
// buffer of 260 bytes for the fix functions, none for the probe and chamber
// file. A missing function counts as "not repaired". The details views take
// the caller's records as bytes of their sizes on file, read only during the
// call.
struct SorvikRepairExports {
    using Record = const uint8_t*;
    using FixFn = std::function<int(const char*, char*, const char*, const char*)>;
    FixFn FixUsrFile;                                                 // ordinal 1
    FixFn FixSetFile;                                                 // ordinal 2
    FixFn FixPrmFile;                                                 // ordinal 3
    FixFn FixRspFile;                                                 // ordinal 4
    FixFn FixTrtFile;                                                 // ordinal 5
    std::function<int(int, int, char*, const char*)> MinorFileError;  // ordinal 6
    FixFn FixKflFile;                                                 // ordinal 13
    std::function<int(const char*, const char*)> FixHqvFile;          // ordinal 14
    // File, treatment group head, its items.
    std::function<void(const char*, Record, Record)> ShowTrtDetails;  // ordinal 7
    std::function<void(const char*, Record)> ShowRspDetails;          // ordinal 8
    // File, the batch response with its current level index, that level.
    std::function<void(const char*, Record, Record)> ShowRsbDetails;  // ordinal 9
    // File, parameter set, application folder.
    std::function<void(const char*, Record, const char*)> ShowPrmDetails;  // ordinal 10
    // File, the set's main, graph and range blocks, application folder.
    std::function<void(const char*, Record, Record, Record, const char*)> ShowSetDetails;  // 11
    // User file, application folder.
    std::function<void(const char*, const char*)> ShowUsrDetails;  // ordinal 12
    // Gives the library the caller's user interface, in whose loop its
    // dialogs run and whose person answers them (nullptr: none).
    std::function<void(platform::Ui*)> UseUi;
    // Keeps the loaded library for as long as the functions are used.
    std::shared_ptr<void> library;

    // The library loaded by name, from the program's folder or the loader's
    // search path; every function empty when it cannot be loaded.
    static SorvikRepairExports Load();
    bool IsLoaded() const { return static_cast<bool>(FixUsrFile); }
};

// Hands a settings file that failed to load to the repair library's function
// for its file type and gives back the path of the file to use. It shows
// nothing itself: every dialog and box of a repair is the library's, run on
// the caller's user interface for the duration of the call.
class CFileRepairer : public CFileHelper {
public:
    static constexpr size_t kPathBuffer = 260;
    // A batch response as the details view takes it: the head, the ten
    // levels and the current level index.
    static constexpr size_t kBatchBlock = 16096;

    // path is the help folder when bIsHelpFolder is non-zero, else the
    // folder that holds "Help". The library is loaded by name.
    CFileRepairer(platform::Ui& ui, const std::string& path, int bIsHelpFolder);
    CFileRepairer(platform::Ui& ui, const std::string& path, int bIsHelpFolder,
                  SorvikRepairExports exports);
    ~CFileRepairer() override = default;

    // 1 with the full path of the file to use in newPath; 0 with newPath
    // empty (unknown type, the user gave up, or no file was named). For the
    // probe and chamber file no path comes back, so its 1 becomes 0.
    int FixFile(int fileType, const std::string& file, std::string& newPath,
                const std::string& userDir, const std::string& userName);
    // Only for settings, parameters, treatment, response and add-on module
    // files: the library's answer with its text; any other type 0 and an
    // empty text.
    int MinorFileError(int fileType, int errorCode, std::string& text);

    // The details views, each shown modally on the caller's user interface.
    // false when nothing was shown: the library has no such view, or a record
    // is not of its size on file.
    bool ShowTrtDetails(const std::string& file, std::span<const uint8_t> head,
                        std::span<const uint8_t> items);
    bool ShowRspDetails(const std::string& file, std::span<const uint8_t> response);
    // batch: the head and the ten levels, with or without the current level
    // index after them; currentLevel is written there and names the level.
    bool ShowRsbDetails(const std::string& file, std::span<const uint8_t> batch, int currentLevel);
    bool ShowPrmDetails(const std::string& file, std::span<const uint8_t> set,
                        const std::string& appFolder);
    bool ShowSetDetails(const std::string& file, std::span<const uint8_t> main,
                        std::span<const uint8_t> graph, std::span<const uint8_t> ranges,
                        const std::string& appFolder);
    bool ShowUsrDetails(const std::string& file, const std::string& appFolder);
    // A record's bytes (as ToBytes gives them) for the views.
    static std::span<const uint8_t> AsRecord(const std::string& bytes) {
        return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    }

    const std::string& GetHelpFolder() const { return m_szHelpFolder; }
    bool IsLibraryLoaded() const { return m_exports.IsLoaded(); }

private:
    platform::Ui& m_ui;
    std::string m_szHelpFolder;
    SorvikRepairExports m_exports;
};

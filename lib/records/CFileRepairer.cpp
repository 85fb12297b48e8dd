/*
 * Loads the repair library at run time and forwards each request to the matching function. Load
 * fills a table of functions, and CFileRepairer looks up the entry for a file type or details
 * view, checks that it is present and calls it inside a UiForCall scope. The library gets raw
 * pointers, so buffer and record sizes are settled here before each call. A missing library or
 * function gives 0 or false, not an error.
 */
#include "lib/records/CFileRepairer.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "lib/settings/ByteFields.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Paths.h"
#include "platform/ui/UiForCall.h"

namespace {

constexpr const char* kLibraryName = "libsorvik.so";

// dlsym returns an untyped address, so nothing checks Fn against the real function. A signature
// given here must match the library's exactly.
template <class Fn>
Fn* Symbol(void* library, const char* name) {
    return reinterpret_cast<Fn*>(dlsym(library, name));
}

}  // namespace

SorvikRepairExports SorvikRepairExports::Load() {
    SorvikRepairExports exports;
    void* library = nullptr;
    const std::string folder = platform::ExecutableFolder();
    if (!folder.empty()) {
        // A path with a slash makes dlopen load exactly that file; the bare name used below goes
        // through the loader's search path. RTLD_NOW resolves the library's undefined functions at
        // once, so a missing one fails here and not in the middle of a repair.
        library = dlopen(platform::PathJoin(folder, kLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (library == nullptr) {
        library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    }
    if (library == nullptr) {
        return exports;
    }
    using Fix = int(const char*, char*, const char*, const char*);
    auto* usr = Symbol<Fix>(library, "SorvikDll_FixUsrFile");
    auto* set = Symbol<Fix>(library, "SorvikDll_FixSetFile");
    auto* prm = Symbol<Fix>(library, "SorvikDll_FixPrmFile");
    auto* rsp = Symbol<Fix>(library, "SorvikDll_FixRspFile");
    auto* trt = Symbol<Fix>(library, "SorvikDll_FixTrtFile");
    auto* kfl = Symbol<Fix>(library, "SorvikDll_FixKflFile");
    auto* minor = Symbol<int(int, int, char*, const char*)>(library, "SorvikDll_MinorFileError");
    auto* hqv = Symbol<int(const char*, const char*)>(library, "SorvikDll_FixHqvFile");
    auto* useUi = Symbol<void(platform::Ui*)>(library, "SorvikDll_UseUi");
    // These eight are taken all together or not at all, which is why IsLoaded needs to test only
    // FixUsrFile. UseUi isn't among them and may be absent.
    if (usr == nullptr || set == nullptr || prm == nullptr || rsp == nullptr || trt == nullptr ||
        kfl == nullptr || minor == nullptr || hqv == nullptr) {
        // No shared pointer owns the handle yet, so it has to be closed by hand.
        dlclose(library);
        return exports;
    }
    // Copies of the table share this handle, and the last one to go closes the library. A function
    // copied out of the table must not be called after that, as its address would no longer be
    // mapped.
    exports.library = std::shared_ptr<void>(library, [](void* l) { dlclose(l); });
    exports.FixUsrFile = usr;
    exports.FixSetFile = set;
    exports.FixPrmFile = prm;
    exports.FixRspFile = rsp;
    exports.FixTrtFile = trt;
    exports.FixKflFile = kfl;
    exports.MinorFileError = minor;
    exports.FixHqvFile = hqv;
    if (useUi != nullptr) {
        exports.UseUi = useUi;
    }
    // The details views are optional: a library without them still repairs.
    using Record = SorvikRepairExports::Record;
    // An absent view leaves its entry empty, which the matching Show method tests before it calls.
    if (auto* trt =
            Symbol<void(const char*, Record, Record)>(library, "SorvikDll_ShowTrtDetails")) {
        exports.ShowTrtDetails = trt;
    }
    if (auto* rsp = Symbol<void(const char*, Record)>(library, "SorvikDll_ShowRspDetails")) {
        exports.ShowRspDetails = rsp;
    }
    if (auto* rsb =
            Symbol<void(const char*, Record, Record)>(library, "SorvikDll_ShowRsbDetails")) {
        exports.ShowRsbDetails = rsb;
    }
    if (auto* prm =
            Symbol<void(const char*, Record, const char*)>(library, "SorvikDll_ShowPrmDetails")) {
        exports.ShowPrmDetails = prm;
    }
    if (auto* set = Symbol<void(const char*, Record, Record, Record, const char*)>(
            library, "SorvikDll_ShowSetDetails")) {
        exports.ShowSetDetails = set;
    }
    if (auto* usr = Symbol<void(const char*, const char*)>(library, "SorvikDll_ShowUsrDetails")) {
        exports.ShowUsrDetails = usr;
    }
    return exports;
}

CFileRepairer::CFileRepairer(platform::Ui& ui, const std::string& path, int bIsHelpFolder)
    : CFileRepairer(ui, path, bIsHelpFolder, SorvikRepairExports::Load()) {}

// Takes a ready table, so the functions need not come from a loaded library. The user interface is
// kept by reference and must outlive this object. With bIsHelpFolder 0, the help folder is "Help"
// below path.
CFileRepairer::CFileRepairer(platform::Ui& ui, const std::string& path, int bIsHelpFolder,
                             SorvikRepairExports exports)
    : CFileHelper(ui.GetHost()),
      m_ui(ui),
      m_szHelpFolder(bIsHelpFolder != 0 ? path : JoinPath(path, "Help")),
      m_exports(std::move(exports)) {}

int CFileRepairer::FixFile(int fileType, const std::string& file, std::string& newPath,
                           const std::string& userDir, const std::string& userName) {
    // Cleared first so that every early return leaves it empty. It must therefore not be the same
    // string object as file, userDir or userName, which are read later.
    newPath.clear();
    // Points into m_exports, so one call below serves six file types without copying a function.
    const SorvikRepairExports::FixFn* fix = nullptr;
    switch (fileType) {
        case kFileTypeUser:
            fix = &m_exports.FixUsrFile;
            break;
        case kFileTypeSettings:
            fix = &m_exports.FixSetFile;
            break;
        case kFileTypeParameters:
            fix = &m_exports.FixPrmFile;
            break;
        // The treatment and response files cross over: ordinals 5 and 4.
        case kFileTypeTreatment:
            fix = &m_exports.FixTrtFile;
            break;
        case kFileTypeResponse:
            fix = &m_exports.FixRspFile;
            break;
        case kFileTypeModule:
            fix = &m_exports.FixKflFile;
            break;
        // Handled apart because this function has another signature: it takes no path buffer and
        // no user name.
        case kFileTypeProbeChamber: {
            if (!m_exports.FixHqvFile) {
                return 0;
            }
            platform::UiForCall scope(m_exports.UseUi, &m_ui);
            const int result = m_exports.FixHqvFile(file.c_str(), userDir.c_str());
            // No path comes back, so nothing was named to use.
            return result == 1 ? 0 : result;
        }
        default:
            return 0;
    }
    if (!*fix) {
        return 0;
    }
    // Filled with zeros, so a function that writes nothing leaves an empty name. That turns a
    // result of 1 into 0 below.
    std::vector<char> buffer(kPathBuffer, '\0');
    int result = 0;
    {
        platform::UiForCall scope(m_exports.UseUi, &m_ui);
        result = (*fix)(file.c_str(), buffer.data(), userDir.c_str(), userName.c_str());
    }
    // The library writes at most 259 characters; never read past the buffer.
    buffer.back() = '\0';
    const std::string named(buffer.data());
    // Other results are passed on unchanged, even when a path was written; newPath is still empty
    // then.
    if (result != 1) {
        return result;
    }
    if (named.empty()) {
        return 0;
    }
    newPath = named;
    return 1;
}

// Unlike FixFile, this hands over the text whatever the result is, so a caller can get 0 together
// with a text. The file type goes to the library as it is.
int CFileRepairer::MinorFileError(int fileType, int errorCode, std::string& text) {
    text.clear();
    switch (fileType) {
        case kFileTypeSettings:
        case kFileTypeParameters:
        case kFileTypeTreatment:
        case kFileTypeResponse:
        case kFileTypeModule:
            break;
        default:
            return 0;
    }
    if (!m_exports.MinorFileError) {
        return 0;
    }
    std::vector<char> buffer(kPathBuffer, '\0');
    int result = 0;
    {
        // The braces end the scope as soon as the library returns, before the buffer is read.
        platform::UiForCall scope(m_exports.UseUi, &m_ui);
        result =
            m_exports.MinorFileError(fileType, errorCode, buffer.data(), m_szHelpFolder.c_str());
    }
    buffer.back() = '\0';
    text = buffer.data();
    return result;
}

bool CFileRepairer::ShowTrtDetails(const std::string& file, std::span<const uint8_t> head,
                                   std::span<const uint8_t> items) {
    // The library receives no lengths, so this comparison is what keeps it within the records. The
    // items are what remains of the group after its head.
    if (!m_exports.ShowTrtDetails || head.size() != TreatmentGroup::kHeadSize ||
        items.size() != TreatmentGroup::kSize - TreatmentGroup::kHeadSize) {
        return false;
    }
    platform::UiForCall scope(m_exports.UseUi, &m_ui);
    m_exports.ShowTrtDetails(file.c_str(), head.data(), items.data());
    return true;
}

bool CFileRepairer::ShowRspDetails(const std::string& file, std::span<const uint8_t> response) {
    if (!m_exports.ShowRspDetails || response.size() != Response::kSize) {
        return false;
    }
    platform::UiForCall scope(m_exports.UseUi, &m_ui);
    m_exports.ShowRspDetails(file.c_str(), response.data());
    return true;
}

// Works on a copy of the batch, so the caller's bytes stay unchanged and an index already behind
// the levels is ignored in favour of currentLevel.
bool CFileRepairer::ShowRsbDetails(const std::string& file, std::span<const uint8_t> batch,
                                   int currentLevel) {
    constexpr size_t kLevelsEnd =
        BatchHead::kSize + CBatchResponseFile::kLevels * BatchLevel::kSize;  // 16,092
    // Sizes from 16,092 to 16,096 bytes pass. The 4 bytes between them are the room for the level
    // index.
    if (!m_exports.ShowRsbDetails || batch.size() < kLevelsEnd || batch.size() > kBatchBlock) {
        return false;
    }
    // The library reads the current level index after the levels.
    std::vector<uint8_t> block(kBatchBlock, 0);
    std::memcpy(block.data(), batch.data(), kLevelsEnd);
    le::PutI32(block.data() + kLevelsEnd, currentLevel);
    // The pointer leads into the local block, at the head size plus the index times the level
    // size; index 0 is directly after the head. An invalid index is still written into the block,
    // but the level is then passed as null.
    const uint8_t* level = CBatchResponseFile::IsValidLevel(currentLevel)
                               ? block.data() + BatchHead::kSize +
                                     static_cast<size_t>(currentLevel) * BatchLevel::kSize
                               : nullptr;
    platform::UiForCall scope(m_exports.UseUi, &m_ui);
    m_exports.ShowRsbDetails(file.c_str(), block.data(), level);
    return true;
}

bool CFileRepairer::ShowPrmDetails(const std::string& file, std::span<const uint8_t> set,
                                   const std::string& appFolder) {
    if (!m_exports.ShowPrmDetails || set.size() != ParamSet::kSize) {
        return false;
    }
    platform::UiForCall scope(m_exports.UseUi, &m_ui);
    m_exports.ShowPrmDetails(file.c_str(), set.data(), appFolder.c_str());
    return true;
}

bool CFileRepairer::ShowSetDetails(const std::string& file, std::span<const uint8_t> main,
                                   std::span<const uint8_t> graph, std::span<const uint8_t> ranges,
                                   const std::string& appFolder) {
    // All three blocks must fit. One wrong size refuses the whole view, and nothing is shown in
    // part.
    if (!m_exports.ShowSetDetails || main.size() != CSetFile::kMainSize ||
        graph.size() != CSetFile::kGraphSize || ranges.size() != CSetFile::kRangeSize) {
        return false;
    }
    platform::UiForCall scope(m_exports.UseUi, &m_ui);
    m_exports.ShowSetDetails(file.c_str(), main.data(), graph.data(), ranges.data(),
                             appFolder.c_str());
    return true;
}

// Takes paths and no records, so only a missing view makes this return false.
bool CFileRepairer::ShowUsrDetails(const std::string& file, const std::string& appFolder) {
    if (!m_exports.ShowUsrDetails) {
        return false;
    }
    platform::UiForCall scope(m_exports.UseUi, &m_ui);
    m_exports.ShowUsrDetails(file.c_str(), appFolder.c_str());
    return true;
}

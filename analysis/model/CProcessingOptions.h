#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/settings/CFileHelper.h"
#include "platform/core/File.h"
#include "platform/ui/Host.h"

// One trace of the session graph's limits: its range, whether it is
// switched on, and a spare word.
struct ViewLimitRow {
    int32_t maximum = 0;
    int32_t minimum = 0;
    int32_t enabled = 0;
    int32_t spare = 0;

    bool operator==(const ViewLimitRow&) const = default;
};

// The session graph's settings for one group of file types (the graph
// limits record): the stored points' table, the recalculated points' table,
// the X-Y view's variables and the view.
struct ViewLimitRecord {
    static constexpr int kRows = 11;
    static constexpr int kSize = 364;
    static constexpr int kRowSize = 16;
    static constexpr int kOffRows2 = kRows * kRowSize;
    static constexpr int kOffXVariable = 2 * kRows * kRowSize;
    static constexpr int kOffYVariable = kOffXVariable + 4;
    static constexpr int kOffView = kOffXVariable + 8;
    std::array<ViewLimitRow, kRows> rows{};
    std::array<ViewLimitRow, kRows> rows2{};
    int32_t xVariable = 0;
    int32_t yVariable = 0;
    int32_t view = 0;

    // kSize bytes, little-endian.
    void Write(uint8_t* out) const;
    void Read(const uint8_t* in);

    bool operator==(const ViewLimitRecord&) const = default;
};

// First record: data files, dumps and recalculated files; second:
// closed-system files.
using ViewSettings = std::array<ViewLimitRecord, 2>;

// What to do with an output file once written.
struct OutputProgram {
    static constexpr int kPathChars = 260;  // with the terminator
    int32_t useNamedProgram = 0;
    int32_t useSpreadsheet = 0;
    std::string programPath;

    bool operator==(const OutputProgram&) const = default;
};

// The choices the recalculation and export dialogs remember, and the
// options file that holds them.
class CProcessingOptions {
public:
    static constexpr int kFileSize = 1312;
    static constexpr int kHeadSize = 16;
    static constexpr int kRecordSize = 1296;  // everything after the header
    static constexpr int kMainBlockSize = 760;
    static constexpr int kRecalcBlockSize = 8;
    static constexpr int kProgramBlockSize = 528;
    static constexpr int kMajor = 1;
    static constexpr int kMinor = 0;
    static constexpr int kStatusSeekFailed = 106;

    // Without a host nothing is shown, whatever the quiet flag.
    CProcessingOptions();
    explicit CProcessingOptions(platform::Host& host);
    virtual ~CProcessingOptions() = default;

    int LoadFromFile(const std::string& fileName, int quiet);
    int SaveToFile(const std::string& fileName);
    int CreateDefaultFile(const std::string& fileName);

    static std::string GetDefaultOptionsFileName() { return "Options.opt"; }
    static void SetDefaultSelections(int32_t selections[3]);
    static void SetDefaultExportFlags(int32_t flags[3]);
    static void SetDefaultFormat(int32_t format[2]);
    static void SetDefaultLimits(ViewSettings& limits);

    int GetStatus() const { return m_status; }
    // Why the last save or create failed (cause none when it did not, or
    // when no file error was the reason).
    const platform::FileException& GetLastError() const { return m_lastError; }

    // Indices of the per-file-type words: data and recalculated files,
    // data dumps, closed-system files.
    enum FileGroup { kGroupData = 0, kGroupDump = 1, kGroupClosedSystem = 2 };

    std::array<int32_t, 3> m_contentFlags{};
    std::array<int32_t, 3> m_columnSelections{};
    int32_t m_dateLayout = 0;
    int32_t m_dataFormat = 0;
    ViewSettings m_viewSettings{};
    std::array<int32_t, 2> m_recalcFlags{};
    OutputProgram m_outputProgram;

private:
    void SetDefaults();
    int CheckOpenFile(CFileHelper& helper, platform::File& file);
    std::string EncodeMainBlock() const;
    void DecodeMainBlock(const uint8_t* block);
    std::string EncodeRecalcAndProgram() const;

    platform::Host* m_host = nullptr;
    int m_status = 1;
    platform::FileException m_lastError{platform::FileException::none, {}};
};

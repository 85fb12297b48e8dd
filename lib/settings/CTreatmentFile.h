/*
 * Lays out one treatment group as a fixed-size record and declares the class that works on a file
 * of them. The class handles one group at a time, kept in current, and holds the index table
 * beside it. Several inline methods only forward to another method under a second name, so a
 * change to the target changes both. The private helpers put the reason for a failure in status
 * and return 0.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CIndexedFile.h"
#include "lib/settings/WideText.h"

// One treatment group: a 220-byte head and ten items (2360 bytes on file).
struct TreatmentGroup : RecordBytes<TreatmentGroup> {
    static constexpr size_t kSize = 2360;
    static constexpr size_t kHeadSize = 220;
    static constexpr int kItems = 10;
    static constexpr size_t kOffIndex = 0;
    static constexpr size_t kOffId = 4;
    static constexpr size_t kOffName = 8;
    static constexpr size_t kOffDescription = 58;
    static constexpr size_t kOffPadding = 218;
    // The items are stored as three parallel arrays, not as ten structs: all flags, then all
    // names, then all descriptions. Item i therefore has its flag at 220 + 4*i, its name at 260 +
    // 50*i and its description at 760 + 160*i; for item 3 that is 232, 410 and 1240.
    static constexpr size_t kOffItemEnabled = 220;
    static constexpr size_t kOffItemNames = 260;
    static constexpr size_t kOffItemDescriptions = 760;

    int32_t Index = 0;
    int32_t Id = 0;
    WideText<25> Name;
    WideText<80> Description;
    // Fills bytes 218 and 219, so that the flags start at 220, a multiple of four.
    std::array<uint8_t, 2> padding{};
    std::array<int32_t, kItems> ItemEnabled{};
    std::array<WideText<25>, kItems> ItemName{};
    std::array<WideText<80>, kItems> ItemDescription{};

    void Read(const uint8_t* in);
    void Write(uint8_t* out) const;

    // Compares the padding and the raw text bytes too, so two groups that show the same text can
    // differ in the bytes after a terminator.
    bool operator==(const TreatmentGroup&) const = default;
};

// A plot of the default plot table (memory only).
struct TreatmentPlot {
    int32_t value = 0;
    std::string name;
    int32_t enabled = 1;
};

// A treatment file (".trt"): up to ten named treatment groups.
class CTreatmentFile {
public:
    static constexpr int32_t kMajor = 1;
    static constexpr int32_t kMinor = 0;
    static constexpr int kFileType = 4000;

    CTreatmentFile(platform::Host& host, const platform::Clock& clock);
    virtual ~CTreatmentFile();

    void ClearIndexTable();
    void SetDefaultGroup(int state);
    void SetDefaultPlots();
    int CheckFile(platform::File& file);
    int Load(int32_t index, int32_t id, int useStoredIndex, int quiet);
    int LoadOrReport(int32_t index, int32_t id, int useStoredIndex, int quiet);
    int CreateNewFile(const std::string& newPath);
    int DoSave(int quiet);
    int DeleteCurrentRecord(int quiet);
    int DeleteCurrentGroup(int quiet) { return DeleteCurrentRecord(quiet); }
    void FreeCurrentIndexEntry();
    void MarkCurrentUnused() { FreeCurrentIndexEntry(); }
    int SelectNeighbourIndex();
    int SelectNeighbourGroup() { return SelectNeighbourIndex(); }
    int SelectFreeIndex();
    int WriteCurrentIndex();
    int WriteIndexBlock() { return WriteCurrentIndex(); }
    static int IsIndexError(int code);
    static int IsFixableStatus(int code) { return IsIndexError(code); }
    static std::string GetIndexErrorText(int code);
    static std::string GetStatusText(int code) { return GetIndexErrorText(code); }
    static std::string GetDefaultPlotSetName(int index);
    int FillNameCombo(INameList& combo, int32_t selectIndex) const;
    int FillGroupCombo(INameList& combo, int32_t selectIndex) const {
        return FillNameCombo(combo, selectIndex);
    }

    int status = 1;
    int32_t newIndex = 0;
    std::string path;
    CIndexedFile::IndexTable indexTable;
    TreatmentGroup current;
    std::array<TreatmentPlot, 10> plots{};
    int count = 0;
    int32_t currentId = 0;
    int32_t currentIndex = 0;

private:
    void ReportUnlessQuiet(int quiet, const platform::FileException& e);
    // Opens the file, checks it and reads it whole; 0 with status set on failure.
    int ReadCheckedCopy(unsigned openMode, int quiet, std::string& copy);
    // Replaces the file with 'content'; 0 with status set on failure.
    int ReplaceWith(const std::string& content, int quiet);

    // Both are references that the object does not own, so the host and the clock must outlive it.
    platform::Host& host_;
    const platform::Clock& clock_;
};

/*
 * Lays down the byte layout of a batch-response file and the class that holds one such file in
 * memory. On disk the file is a 16-byte header, then one BatchHead, then ten BatchLevel blocks; in
 * memory these are lastHeader, head and levels. The kOff constants give the place of a field
 * inside its own block, not inside the file. The check methods come under two sets of names, and
 * the second set forwards to the first, so a change of behaviour belongs in the first.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CIndexedFile.h"
#include "lib/settings/WideText.h"

// The head block of a batch-response file (292 bytes).
struct BatchHead {
    // Three 4-byte integers and two texts at two bytes per unit: 12 + 40 * 2 + 100 * 2 = 292.
    static constexpr size_t kSize = 292;
    static constexpr size_t kOffId = 0;
    static constexpr size_t kOffReserved1 = 4;
    static constexpr size_t kOffReserved2 = 8;
    static constexpr size_t kOffName = 12;
    static constexpr size_t kOffDescription = 92;

    int32_t Id = 0;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 1;
    WideText<40> Name;
    WideText<100> Description;

    void Read(const uint8_t* in);
    void Write(uint8_t* out) const;
    // Compares the reserved values as well, so two heads with the same name and description can
    // still differ.
    bool operator==(const BatchHead&) const = default;
};

// One level of a batch (1580 bytes): the response it runs, the treatment
// item that marks its records, and its options.
struct BatchLevel {
    // Each offset is the one before it plus that field's size, for instance 12 + 260 * 2 = 532 for
    // kOffRspName. Resizing a text moves all offsets after it and changes kSize.
    static constexpr size_t kSize = 1580;
    static constexpr size_t kOffEnabled = 0;
    static constexpr size_t kOffRspIndex = 4;
    static constexpr size_t kOffRspId = 8;
    static constexpr size_t kOffRspPath = 12;
    static constexpr size_t kOffRspName = 532;
    static constexpr size_t kOffTrtIndex = 632;
    static constexpr size_t kOffTrtId = 636;
    static constexpr size_t kOffTrtPath = 640;
    static constexpr size_t kOffTrtName = 1160;
    static constexpr size_t kOffUseTreatment = 1260;
    static constexpr size_t kOffShowPrompt = 1264;
    static constexpr size_t kOffPrompt = 1268;
    static constexpr size_t kOffAutoSettle = 1348;
    static constexpr size_t kOffForceZero = 1352;
    static constexpr size_t kOffRepeatCount = 1356;
    static constexpr size_t kOffTrtItemIndex = 1360;
    static constexpr size_t kOffTrtItemState = 1364;
    static constexpr size_t kOffTrtItemName = 1368;
    static constexpr size_t kOffTrtItemDescription = 1418;
    static constexpr size_t kOffPadding = 1578;

    int32_t Enabled = 0;
    int32_t RspIndex = CIndexedFile::kFreeIndex;
    int32_t RspId = 0;
    WideText<260> RspPath;
    WideText<50> RspName;
    int32_t TrtIndex = CIndexedFile::kFreeIndex;
    int32_t TrtId = 0;
    WideText<260> TrtPath;
    WideText<50> TrtName;
    int32_t UseTreatment = 0;
    int32_t ShowPrompt = 0;
    WideText<40> Prompt;
    int32_t AutoSettle = 0;
    int32_t ForceZero = 1;
    int32_t RepeatCount = 0;
    int32_t TrtItemIndex = 0;
    int32_t TrtItemState = 1;
    WideText<25> TrtItemName;
    WideText<80> TrtItemDescription;
    // Fills 1578 up to 1580, a multiple of four, which keeps the integers of the next level
    // aligned in the file. As a member it also takes part in operator==.
    std::array<uint8_t, 2> padding{};

    void Read(const uint8_t* in);
    void Write(uint8_t* out) const;
    bool operator==(const BatchLevel&) const = default;
};

// A batch-response file (".rsb"): one batch of ten levels, no index block.
class CBatchResponseFile {
public:
    static constexpr int32_t kMajor = 1;
    static constexpr int32_t kMinor = 0;
    static constexpr int kFileType = 7000;
    static constexpr int kLevels = 10;
    // 16 + 292 + 10 * 1580 = 16108 bytes.
    static constexpr size_t kFileSize = 16 + BatchHead::kSize + kLevels * BatchLevel::kSize;

    CBatchResponseFile(platform::Host& host, const platform::Clock& clock);
    virtual ~CBatchResponseFile();

    void Clear();
    int ClearLevel(int level);
    void SetDefaults();
    int CheckFile(platform::File& file);
    int ReadFile(int quiet);
    // Narrows the result of ReadFile to yes or no: every value but 1 becomes 0, so a caller that
    // needs the reason must call ReadFile itself.
    int Load(int quiet) { return ReadFile(quiet) == 1 ? 1 : 0; }
    int DoSave(int quiet);
    // Levels count from 0, so 0 to 9 pass and -1 or 10 do not.
    static int IsValidLevel(int level) { return level >= 0 && level < kLevels ? 1 : 0; }
    int FindEnabledLevelFrom(int level) const;
    int IsPastLastEnabledLevel(int level) const;
    // Takes the level by value, so the check works on its own copy and cannot alter the caller's.
    int CheckLevel(int index, BatchLevel level, int checkLightUnit, int quiet);
    int CheckLevelRepeat(int index, const BatchLevel& level, int quiet);
    int CheckResponseReference(int index, int enabled, const BatchLevel& reference,
                               int checkLightUnit, int quiet);
    int CheckTreatmentReference(const BatchLevel& reference, int itemIndex, int quiet);
    void ShowSectionError(int quiet, const std::string& section, const std::string& error);
    int CheckAllLevels(int flag);
    int CheckLevelAt(int index, int checkLightUnit);
    void ReportErrors();
    void ReplaceResponseReference(int levelIndex, const std::string& newPath, int32_t newIndex,
                                  int32_t newId, const std::string& newName);

    // The same operations under the recording control's names.
    int ValidateFile(int addOnType) { return CheckAllLevels(addOnType); }
    int ValidateLevel(int index, const BatchLevel& level, int addOnType, int quiet) {
        return CheckLevel(index, level, addOnType, quiet);
    }
    // The middle argument is accepted and dropped; addOnType goes on as checkLightUnit.
    int ValidateLevelAt(int index, int /*reserved*/, int addOnType) {
        return CheckLevelAt(index, addOnType);
    }
    void ReportError(int quiet, const std::string& section, const std::string& error) {
        ShowSectionError(quiet, section, error);
    }
    void ShowErrors() { ReportErrors(); }
    void ReplaceResponse(int levelIndex, const std::string& newPath, int32_t newIndex,
                         int32_t newId, const std::string& newName) {
        ReplaceResponseReference(levelIndex, newPath, newIndex, newId, newName);
    }

    int iTrtCheckStatus = 1;
    int iRspCheckStatus = 1;
    int bPluginCompatible = 1;
    int status = 1;
    std::string path;
    FileHead lastHeader;
    BatchHead head;
    // The braces give each level its member defaults, which are not all zero: ForceZero and
    // TrtItemState start at 1.
    std::array<BatchLevel, kLevels> levels{};
    // Starts at -1, which IsValidLevel rejects, so it names no level at first.
    int iCheckLevel = -1;

private:
    // Held by reference and not owned: host and clock must outlive this object.
    platform::Host& host_;
    const platform::Clock& clock_;
};

/*
 * Keeps the remembered dialog choices and moves them to and from a fixed 1312-byte little-endian
 * file: a 16-byte header, a 760-byte main block, 8 bytes of recalculation flags and a 528-byte
 * program block. The Encode methods build the blocks for both SaveToFile and CreateDefaultFile,
 * and LoadFromFile decodes them in the same order. Loading and saving need an existing file and
 * share CheckOpenFile; creating does not. These three methods return 1 or 0 and leave the reason
 * for a failure in m_status.
 */
#include "analysis/model/CProcessingOptions.h"

#include <cstring>
#include <vector>

#include "lib/settings/ByteFields.h"
#include "platform/core/AtomicFile.h"

namespace {

// The options file, after its 16-byte header.
constexpr int kOffSelections = 16;  // three words: 8000/10000, 9000, 11000
constexpr int kOffContentFlags = 28;
constexpr int kOffDateLayout = 40;
constexpr int kOffDataFormat = 44;
constexpr int kOffViewSettings = 48;
// Follows the two view records: 48 + 2 * 364 = 776.
constexpr int kOffRecalcFlags = 776;
constexpr int kOffProgram = 784;

// The main block is read and written on its own: its offsets within it.
constexpr int InBlock(int fileOffset) {
    return fileOffset - kOffSelections;
}
// These tie the offsets to the block sizes: 776 - 16 = 760 and 784 - 776 = 8. Shifting one of
// these offsets without its block size stops the build.
static_assert(InBlock(kOffRecalcFlags) == CProcessingOptions::kMainBlockSize);
static_assert(kOffProgram - kOffRecalcFlags == CProcessingOptions::kRecalcBlockSize);

// Within the output program block.
constexpr int kProgOffNamed = 0;
constexpr int kProgOffSpreadsheet = 4;
// The two words before the path take 8 of the block's 528 bytes, which leaves 520, twice
// kPathChars.
constexpr int kProgOffPath = 8;

constexpr int32_t kLimitLow = -999999;
constexpr int32_t kLimitHigh = 999999;

// A read may return fewer bytes than asked for, so this goes on until count is reached or a read
// gives 0. A total below count therefore means that the file ended early, which LoadFromFile turns
// into kStatusReadError.
size_t ReadFully(platform::File& file, uint8_t* buffer, size_t count) {
    size_t total = 0;
    while (total < count) {
        const size_t n = file.Read(buffer + total, count - total);
        if (n == 0) {
            break;
        }
        total += n;
    }
    return total;
}

}  // namespace

// Puts rows at offset 0 and rows2 at 176, 16 bytes a row, then the three single words at 352, 356
// and 360, which fills kSize exactly. Row 2 of rows2, for example, starts at 176 + 2 * 16 = 208.
// The buffer must have room for all 364 bytes.
void ViewLimitRecord::Write(uint8_t* out) const {
    for (size_t i = 0; i < kRows; ++i) {
        for (const auto& [table, offset] : {std::pair{&rows, 0}, std::pair{&rows2, kOffRows2}}) {
            const ViewLimitRow& row = (*table)[i];
            uint8_t* p = out + offset + static_cast<int>(i) * kRowSize;
            le::PutI32(p + 0, row.maximum);
            le::PutI32(p + 4, row.minimum);
            le::PutI32(p + 8, row.enabled);
            le::PutI32(p + 12, row.spare);
        }
    }
    le::PutI32(out + kOffXVariable, xVariable);
    le::PutI32(out + kOffYVariable, yVariable);
    le::PutI32(out + kOffView, view);
}

// Must mirror Write field for field, as saved files are laid out by it; the buffer must hold kSize
// bytes.
void ViewLimitRecord::Read(const uint8_t* in) {
    for (size_t i = 0; i < kRows; ++i) {
        for (const auto& [table, offset] : {std::pair{&rows, 0}, std::pair{&rows2, kOffRows2}}) {
            const uint8_t* p = in + offset + static_cast<int>(i) * kRowSize;
            (*table)[i] = {le::GetI32(p + 0), le::GetI32(p + 4), le::GetI32(p + 8),
                           le::GetI32(p + 12)};
        }
    }
    xVariable = le::GetI32(in + kOffXVariable);
    yVariable = le::GetI32(in + kOffYVariable);
    view = le::GetI32(in + kOffView);
}

CProcessingOptions::CProcessingOptions() {
    SetDefaults();
}

CProcessingOptions::CProcessingOptions(platform::Host& host) : m_host(&host) {
    SetDefaults();
}

void CProcessingOptions::SetDefaultSelections(int32_t selections[3]) {
    selections[0] = 1;
    selections[1] = 1;
    selections[2] = 1;
}

void CProcessingOptions::SetDefaultExportFlags(int32_t flags[3]) {
    flags[0] = 0x0A00;
    flags[1] = 0x0102;
    flags[2] = 0x0A00;
}

void CProcessingOptions::SetDefaultFormat(int32_t format[2]) {
    format[0] = 1;  // date layout
    format[1] = 0;  // data format
}

void CProcessingOptions::SetDefaultLimits(ViewSettings& limits) {
    ViewLimitRecord& first = limits[0];
    first = ViewLimitRecord{};
    for (int i = 0; i < ViewLimitRecord::kRows; ++i) {
        // Rows 9 and 10 bear the same numbers as the default yVariable and xVariable below; they
        // start enabled, the other nine do not.
        const int32_t flag = (i == 9 || i == 10) ? 1 : 0;
        first.rows[static_cast<size_t>(i)] = {kLimitLow, kLimitHigh, flag, 0};
    }
    first.rows2 = first.rows;
    first.xVariable = 10;
    first.yVariable = 9;
    first.view = 0;

    ViewLimitRecord& second = limits[1];
    second = ViewLimitRecord{};
    for (ViewLimitRow& row : second.rows) {
        row = {kLimitLow, kLimitHigh, 1, 0};
    }
    second.xVariable = 10;
    second.yVariable = 9;
    second.view = 0;
}

// Both constructors come through here, so a new object already holds the defaults in place of the
// zeros its members are declared with. CreateDefaultFile relies on this when it encodes a fresh
// object.
void CProcessingOptions::SetDefaults() {
    SetDefaultExportFlags(m_contentFlags.data());
    SetDefaultSelections(m_columnSelections.data());
    int32_t format[2];
    SetDefaultFormat(format);
    m_dateLayout = format[0];
    m_dataFormat = format[1];
    SetDefaultLimits(m_viewSettings);
    m_recalcFlags = {1, 3};
    m_outputProgram = OutputProgram{};
    m_status = 1;
}

// The block begins at kOffSelections and not at the start of the file, hence InBlock around each
// offset: the date layout, at 40 in the file, lands at byte 24 here. DecodeMainBlock must use the
// same places.
std::string CProcessingOptions::EncodeMainBlock() const {
    std::string bytes(kMainBlockSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    for (int i = 0; i < 3; ++i) {
        le::PutI32(p + InBlock(kOffSelections) + 4 * i, m_columnSelections[static_cast<size_t>(i)]);
        le::PutI32(p + InBlock(kOffContentFlags) + 4 * i, m_contentFlags[static_cast<size_t>(i)]);
    }
    le::PutI32(p + InBlock(kOffDateLayout), m_dateLayout);
    le::PutI32(p + InBlock(kOffDataFormat), m_dataFormat);
    m_viewSettings[0].Write(p + InBlock(kOffViewSettings));
    m_viewSettings[1].Write(p + InBlock(kOffViewSettings) + ViewLimitRecord::kSize);
    return bytes;
}

void CProcessingOptions::DecodeMainBlock(const uint8_t* block) {
    const uint8_t* p = block;
    for (int i = 0; i < 3; ++i) {
        m_columnSelections[static_cast<size_t>(i)] =
            le::GetI32(p + InBlock(kOffSelections) + 4 * i);
        m_contentFlags[static_cast<size_t>(i)] = le::GetI32(p + InBlock(kOffContentFlags) + 4 * i);
    }
    m_dateLayout = le::GetI32(p + InBlock(kOffDateLayout));
    m_dataFormat = le::GetI32(p + InBlock(kOffDataFormat));
    m_viewSettings[0].Read(p + InBlock(kOffViewSettings));
    m_viewSettings[1].Read(p + InBlock(kOffViewSettings) + ViewLimitRecord::kSize);
}

// Returns 8 + 528 = 536 bytes that go directly after the main block, in the order in which
// LoadFromFile reads them.
std::string CProcessingOptions::EncodeRecalcAndProgram() const {
    std::string bytes(kRecalcBlockSize + kProgramBlockSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    le::PutI32(p + 0, m_recalcFlags[0]);
    le::PutI32(p + 4, m_recalcFlags[1]);
    uint8_t* prog = p + kRecalcBlockSize;
    le::PutI32(prog + kProgOffNamed, m_outputProgram.useNamedProgram);
    le::PutI32(prog + kProgOffSpreadsheet, m_outputProgram.useSpreadsheet);
    // Cut at a whole character so that the terminator always fits.
    le::PutText(prog + kProgOffPath, m_outputProgram.programPath, OutputProgram::kPathChars);
    return bytes;
}

int CProcessingOptions::CheckOpenFile(CFileHelper& helper, platform::File& file) {
    // The length is taken first because CheckFileHead may write a header to an empty file. Such a
    // file has no record yet, so its size is not checked: SaveToFile can then fill it, while
    // LoadFromFile finds nothing to read and ends with kStatusReadError.
    const bool wasEmpty = file.GetLength() == 0;
    m_status = helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 0);
    if (m_status != 1) {
        return 0;
    }
    if (!wasEmpty) {
        m_status = helper.CheckFileSize(file, 0, kRecordSize, 1);
        if (m_status != 1) {
            return 0;
        }
    }
    return 1;
}

int CProcessingOptions::LoadFromFile(const std::string& fileName, int quiet) {
    m_status = 1;
    if (fileName.empty()) {
        m_status = kStatusNoFileName;
        return 0;
    }
    if (CFileHelper::FileExists(fileName, 0) == 0) {
        m_status = kStatusFileMissing;
        return 0;
    }
    // A nonzero quiet drops the host, so neither the helper nor the error branches below show
    // anything.
    platform::Host* host = quiet == 0 ? m_host : nullptr;
    CFileHelper helper = host != nullptr ? CFileHelper(*host) : CFileHelper();
    m_status = helper.CheckLoadable(fileName);
    if (m_status != kStatusOk) {
        return 0;
    }
    platform::File file;
    platform::FileException openError(0, fileName);
    // Loading asks for write access too, since the header check may write to an empty file;
    // modeNoTruncate keeps the existing contents.
    if (!file.Open(fileName, platform::File::modeReadWrite | platform::File::modeNoTruncate,
                   &openError)) {
        m_status = kStatusCannotOpen;
        if (host != nullptr) {
            helper.ReportFileException(openError, fileName);
        }
        return 0;
    }
    try {
        if (CheckOpenFile(helper, file) == 0) {
            file.Abort();
            return 0;
        }
        // The checks may have moved the file position, so it is set to the first byte after the
        // header.
        file.Seek(kHeadSize, platform::File::begin);
        std::vector<uint8_t> main(kMainBlockSize);
        // Each block is read whole before it is decoded, so a short read leaves that block's
        // members as they were.
        if (ReadFully(file, main.data(), main.size()) < main.size()) {
            m_status = kStatusReadError;
            file.Abort();
            return 0;
        }
        DecodeMainBlock(main.data());

        uint8_t recalc[kRecalcBlockSize];
        if (ReadFully(file, recalc, sizeof recalc) < sizeof recalc) {
            m_status = kStatusReadError;
            file.Abort();
            return 0;
        }
        m_recalcFlags = {le::GetI32(recalc), le::GetI32(recalc + 4)};

        uint8_t prog[kProgramBlockSize];
        if (ReadFully(file, prog, sizeof prog) < sizeof prog) {
            m_status = kStatusReadError;
            file.Abort();
            return 0;
        }
        m_outputProgram.useNamedProgram = le::GetI32(prog + kProgOffNamed);
        m_outputProgram.useSpreadsheet = le::GetI32(prog + kProgOffSpreadsheet);
        m_outputProgram.programPath = le::GetText(prog + kProgOffPath, OutputProgram::kPathChars);
        file.Close();
        return 1;
    } catch (const platform::FileException& e) {
        if (host != nullptr) {
            helper.ShowExceptionReport(e);
        }
        file.Abort();
        m_status = kStatusUndefined;
        return 0;
    }
}

// Works only on a file that exists already; CreateDefaultFile makes a new one. The helper has no
// host here, so a failure is not shown but left in m_status and, for file errors, in m_lastError.
int CProcessingOptions::SaveToFile(const std::string& fileName) {
    m_status = 1;
    m_lastError = platform::FileException(platform::FileException::none, fileName);
    if (CFileHelper::FileExists(fileName, 0) == 0) {
        m_status = kStatusFileMissing;
        return 0;
    }
    CFileHelper helper;
    platform::File file;
    if (!file.Open(fileName, platform::File::modeReadWrite | platform::File::modeNoTruncate,
                   &m_lastError)) {
        m_status = kStatusCannotOpen;
        return 0;
    }
    try {
        if (CheckOpenFile(helper, file) == 0) {
            file.Abort();
            return 0;
        }
        if (file.Seek(kHeadSize, platform::File::begin) != kHeadSize) {
            m_status = kStatusSeekFailed;
            file.Abort();
            return 0;
        }
        // The header stays as it was read (or, for an empty file, as just
        // written); the rest is replaced as a whole, so that a failed write
        // leaves the old choices in place.
        const FileHead& head = helper.GetFileHead();
        std::string bytes(kHeadSize, '\0');
        auto* h = reinterpret_cast<uint8_t*>(bytes.data());
        le::PutI32(h + 0, head.Major);
        le::PutI32(h + 4, head.Minor);
        le::PutI32(h + 8, head.PlatformId);
        le::PutI32(h + 12, head.Reserved);
        bytes += EncodeMainBlock();
        bytes += EncodeRecalcAndProgram();
        // Closed first because the replacement goes by the file's name and not through this
        // handle.
        file.Close();
        platform::WriteFileAtomically(fileName, bytes);
        return 1;
    } catch (const platform::FileException& e) {
        file.Abort();
        m_lastError = e;
        m_status = kStatusUndefined;
        return 0;
    }
}

// Writes the values of a fresh object, not this one's, so the current choices are neither saved
// nor changed; here only m_status and m_lastError are set.
int CProcessingOptions::CreateDefaultFile(const std::string& fileName) {
    m_status = 1;
    m_lastError = platform::FileException(platform::FileException::none, fileName);
    const CProcessingOptions defaults;
    std::string bytes(kHeadSize, '\0');
    auto* h = reinterpret_cast<uint8_t*>(bytes.data());
    le::PutI32(h + 0, kMajor);
    le::PutI32(h + 4, kMinor);
    le::PutI32(h + 8, CFileHelper::GetPlatformId());
    le::PutI32(h + 12, 0);
    bytes += defaults.EncodeMainBlock();
    bytes += defaults.EncodeRecalcAndProgram();
    // An options file of that name is replaced only by a whole new one.
    bool made = false;
    try {
        platform::ReplaceFileAtomically(fileName, [&](platform::File& out) {
            // Reached once there is an output file to write to. An exception before this point
            // gives kStatusCannotCreate, a later one kStatusUndefined.
            made = true;
            out.Write(bytes);
        });
        return 1;
    } catch (const platform::FileException& e) {
        m_lastError = e;
        m_status = made ? kStatusUndefined : kStatusCannotCreate;
        return 0;
    }
}

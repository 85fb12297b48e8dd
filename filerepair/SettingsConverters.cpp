#include "filerepair/SettingsConverters.h"

#include <cstring>

#include "lib/settings/ByteFields.h"

namespace upgrade {

namespace {

// Where the parts of a parameter set lie: the old offset (1.0 and 1.1), the
// new one (1.2) and the width of what is copied.
constexpr size_t kSetHeadSize = 170;  // copied; 2 zero bytes follow in 1.2
constexpr size_t kSetBlock2 = 172;    // 20 bytes, same place
constexpr size_t kSetBlock2Size = 20;
constexpr size_t kSetDefinition = 192;  // converted
constexpr size_t kOldSetBlock4 = 456;   // 92 + 16 bytes
constexpr size_t kNewSetBlock4 = 464;
constexpr size_t kSetBlock4Size = 92 + 16;
constexpr size_t kOldSetAddOn = 564;  // 532 bytes, only in 1.1
constexpr size_t kNewSetAddOn = 572;
constexpr size_t kSetAddOnSize = 532;

// Parts of the definition.
constexpr size_t kDefValues = 48;       // twelve 32-bit values
constexpr size_t kDefDescription = 48;  // 50 UTF-16 units
constexpr size_t kDefDescriptionChars = 50;
constexpr size_t kDefName = 148;  // 26 UTF-16 units
constexpr size_t kDefNameChars = 26;
constexpr size_t kDefLight = 200;  // six values, same place
constexpr size_t kDefLightSize = 24;
constexpr size_t kNewDefPar3 = 224;
constexpr size_t kOldDefTransmission = 224;  // four values
constexpr size_t kNewDefTransmission = 228;
constexpr size_t kDefTransmissionSize = 16;
constexpr size_t kNewDefTransmission3 = 244;
constexpr size_t kOldDefRest = 240;  // six values
constexpr size_t kNewDefRest = 248;
constexpr size_t kDefRestSize = 24;

// Block A of the user record.
constexpr size_t kUserId = 0;
constexpr size_t kUserName = 4;
constexpr size_t kUserEmail = 84;
constexpr size_t kUserTextChars = 40;
constexpr size_t kUserAnalyserPort = 164;
constexpr size_t kUserAddOnPort = 166;

const uint8_t* Bytes(std::string_view s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}
uint8_t* Bytes(std::string& s) {
    return reinterpret_cast<uint8_t*>(s.data());
}

std::string Header(int32_t major, int32_t minor) {
    std::string head(kHeaderSize, '\0');
    le::PutI32(Bytes(head), major);
    le::PutI32(Bytes(head) + 4, minor);
    le::PutI32(Bytes(head) + 8, 1);  // the platform identifier
    return head;
}

// The header of an old file: major and minor as given, reserved 0, any
// platform identifier (the old versions did not test it).
bool HasHeader(std::string_view file, int32_t major, int32_t minor) {
    if (file.size() < kHeaderSize) {
        return false;
    }
    const uint8_t* p = Bytes(file);
    return le::GetI32(p) == major && le::GetI32(p + 4) == minor && le::GetI32(p + 12) == 0;
}

// The number of whole records after the header and head block, when the rest
// of the file is exactly that many (none included), at most maxRecords.
std::optional<size_t> RecordCount(std::string_view file, size_t headBlock, size_t recordSize,
                                  int maxRecords) {
    if (file.size() < kHeaderSize + headBlock) {
        return std::nullopt;
    }
    const size_t rest = file.size() - kHeaderSize - headBlock;
    if (rest % recordSize != 0 || rest / recordSize > static_cast<size_t>(maxRecords)) {
        return std::nullopt;
    }
    return rest / recordSize;
}

// A zero-terminated UTF-16 text of a field of `chars` units, copied into a
// zeroed field of the same width: up to its terminator, cut so that one
// fits, never in the middle of a surrogate pair.
void CopyText(const uint8_t* in, uint8_t* out, size_t chars) {
    size_t n = 0;
    while (n + 1 < chars && (in[2 * n] != 0 || in[2 * n + 1] != 0)) {
        ++n;
    }
    if (n > 0 && n + 1 == chars) {
        const unsigned last = in[2 * (n - 1)] | (in[2 * (n - 1) + 1] << 8);
        if (last >= 0xD800 && last <= 0xDBFF) {
            --n;
        }
    }
    std::memcpy(out, in, 2 * n);
}

void ConvertParamSet(const uint8_t* in, size_t oldSize, uint8_t* out) {
    std::memset(out, 0, kParamV12Set);
    std::memcpy(out, in, kSetHeadSize);
    std::memcpy(out + kSetBlock2, in + kSetBlock2, kSetBlock2Size);
    ConvertProbeDefinition(in + kSetDefinition, out + kSetDefinition);
    std::memcpy(out + kNewSetBlock4, in + kOldSetBlock4, kSetBlock4Size);
    if (oldSize == kParamV11Set) {
        std::memcpy(out + kNewSetAddOn, in + kOldSetAddOn, kSetAddOnSize);
    }
}

std::optional<std::string> ConvertParamFile(std::string_view file, int32_t minor, size_t setSize) {
    if (!HasHeader(file, 1, minor)) {
        return std::nullopt;
    }
    const std::optional<size_t> sets = RecordCount(file, kIndexBlockSize, setSize, kMaxParamSets);
    if (!sets) {
        return std::nullopt;
    }
    std::string image = Header(1, 2);
    image.append(file.substr(kHeaderSize, kIndexBlockSize));
    const size_t first = image.size();
    image.resize(first + *sets * kParamV12Set, '\0');
    for (size_t k = 0; k < *sets; ++k) {
        ConvertParamSet(Bytes(file) + kHeaderSize + kIndexBlockSize + k * setSize, setSize,
                        Bytes(image) + first + k * kParamV12Set);
    }
    return image;
}

}  // namespace

void ConvertProbeDefinition(const uint8_t* in, uint8_t* out) {
    std::memset(out, 0, kDefinitionSize);
    std::memcpy(out, in, kDefValues);
    CopyText(in + kDefDescription, out + kDefDescription, kDefDescriptionChars);
    CopyText(in + kDefName, out + kDefName, kDefNameChars);
    std::memcpy(out + kDefLight, in + kDefLight, kDefLightSize);
    le::PutF32(out + kNewDefPar3, 1.0f);
    std::memcpy(out + kNewDefTransmission, in + kOldDefTransmission, kDefTransmissionSize);
    le::PutF32(out + kNewDefTransmission3, 1.0f);
    std::memcpy(out + kNewDefRest, in + kOldDefRest, kDefRestSize);
}

std::optional<std::string> ConvertUserFileV10(std::string_view file) {
    if (!HasHeader(file, 1, 0) || file.size() != kHeaderSize + kUserV10Record) {
        return std::nullopt;
    }
    const uint8_t* a = Bytes(file) + kHeaderSize;
    std::string image = Header(1, 1);
    image.resize(kHeaderSize + kUserV11Record, '\0');
    uint8_t* out = Bytes(image) + kHeaderSize;

    std::memcpy(out + kUserId, a + kUserId, 4);
    CopyText(a + kUserName, out + kUserName, kUserTextChars);
    CopyText(a + kUserEmail, out + kUserEmail, kUserTextChars);
    std::memcpy(out + kUserAnalyserPort, a + kUserAnalyserPort, 2);
    // Version 1.0 had no add-on module port: the one the analyser does not use.
    const uint16_t analyserPort = static_cast<uint16_t>(le::GetI16(a + kUserAnalyserPort));
    le::PutI16(out + kUserAddOnPort, analyserPort <= 1 ? 2 : 1);

    // Block B as a new user record has it; block D stays zero, as every
    // user record writes it.
    uint8_t* b = out + kUserBlockA;
    le::PutI32(b, 1);
    le::PutI32(b + 4, 7);
    std::memcpy(b + kUserBlockB, a + kUserBlockA, kUserBlockC);
    return image;
}

std::optional<std::string> ConvertParamFileV11(std::string_view file) {
    return ConvertParamFile(file, 1, kParamV11Set);
}

std::optional<std::string> ConvertParamFileV10(std::string_view file) {
    return ConvertParamFile(file, 0, kParamV10Set);
}

std::optional<std::string> ConvertHqvFileV10(std::string_view file) {
    if (!HasHeader(file, 1, 0)) {
        return std::nullopt;
    }
    const std::optional<size_t> entries = RecordCount(file, 0, kOldDefinitionSize, kMaxHqvEntries);
    if (!entries) {
        return std::nullopt;
    }
    std::string image = Header(1, 1);
    image.resize(kHeaderSize + *entries * kDefinitionSize, '\0');
    for (size_t k = 0; k < *entries; ++k) {
        ConvertProbeDefinition(Bytes(file) + kHeaderSize + k * kOldDefinitionSize,
                               Bytes(image) + kHeaderSize + k * kDefinitionSize);
    }
    return image;
}

int ConvertWithEvery(std::string_view file) {
    struct Converter {
        std::optional<std::string> (*convert)(std::string_view);
        size_t headBlock;
        size_t oldRecord;
        size_t newRecord;
    };
    static const Converter kConverters[] = {
        {ConvertUserFileV10, 0, kUserV10Record, kUserV11Record},
        {ConvertParamFileV11, kIndexBlockSize, kParamV11Set, kParamV12Set},
        {ConvertParamFileV10, kIndexBlockSize, kParamV10Set, kParamV12Set},
        {ConvertHqvFileV10, 0, kOldDefinitionSize, kDefinitionSize},
    };
    int accepted = 0;
    for (const Converter& c : kConverters) {
        const std::optional<std::string> image = c.convert(file);
        if (!image) {
            continue;
        }
        ++accepted;
        const size_t records = (file.size() - kHeaderSize - c.headBlock) / c.oldRecord;
        const size_t expected = kHeaderSize + c.headBlock + records * c.newRecord;
        if (image->size() != expected ||
            image->compare(kHeaderSize, c.headBlock, file.substr(kHeaderSize, c.headBlock)) != 0) {
            return -1;
        }
    }
    return accepted;
}

}  // namespace upgrade

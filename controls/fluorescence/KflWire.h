#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The fluorescence module's wire encodings, shared by the control and the
// simulated module: command letters, the fixed texts, big-endian values and
// the check byte.
namespace kflwire {

inline constexpr uint8_t kPing = 'i';
inline constexpr uint8_t kIdentify = 's';
inline constexpr uint8_t kClear = 'c';
inline constexpr uint8_t kLastFluor = 'l';
inline constexpr uint8_t kBattery = 'b';
inline constexpr uint8_t kGain = 'g';
inline constexpr uint8_t kModulation = 'n';
inline constexpr uint8_t kLed = 'm';
inline constexpr uint8_t kSamples = 'r';
inline constexpr uint8_t kSamplesTaken = 'z';
inline constexpr uint8_t kStatus = 'x';
inline constexpr uint8_t kStart = 'j';
inline constexpr uint8_t kResult = 'k';
inline constexpr uint8_t kTest = 't';
inline constexpr uint8_t kTestLeft = 'T';

// The identification reply: 33 bytes, the banner, then "1.05a [dd/mm/yy]".
inline constexpr int kIdentLength = 33;
inline constexpr std::string_view kBanner = "\r\nDravikSys Ver. ";
inline constexpr int kIdentMajor = 17;
inline constexpr int kIdentDot = 18;
inline constexpr int kIdentMinor = 19;
inline constexpr int kIdentRevision = 21;
inline constexpr int kIdentBlank = 22;
inline constexpr int kIdentOpen = 23;
inline constexpr int kIdentDate = 24;
inline constexpr int kIdentDateLength = 8;
inline constexpr int kIdentClose = 32;

inline constexpr std::string_view kTestModeOn = "7$QRunBzvaUp";
inline constexpr std::string_view kTestModeOff = "7$QRunBzvaEnd";

inline constexpr int kPadLength = 7;
inline constexpr int kStartPayloadLength = 7;
inline constexpr int kValueReplyLength = 3;
// A sample word's marker: the sample lies inside a measurement.
inline constexpr uint16_t kMarker = 0x8000;

// Low 8 bits of the sum of the bytes.
inline uint8_t CheckByte(const uint8_t* bytes, size_t count) {
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint8_t>(sum & 0xFF);
}

inline int16_t GetInt16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>((p[0] << 8) | p[1]));
}
inline void PutInt16(uint8_t* p, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v & 0xFF);
}

// IEEE 754 single, most significant byte first.
inline float GetFloat(const uint8_t* p) {
    const uint32_t bits = (static_cast<uint32_t>(p[0]) << 24) |
                          (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) |
                          p[3];
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline void PutFloat(uint8_t* p, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    p[0] = static_cast<uint8_t>(bits >> 24);
    p[1] = static_cast<uint8_t>(bits >> 16);
    p[2] = static_cast<uint8_t>(bits >> 8);
    p[3] = static_cast<uint8_t>(bits);
}

// The letter of a measurement kind (the 'j' payload's first byte and the
// 'k' sub-command); 0 for a kind without one.
inline char KindLetter(int kind) {
    switch (kind) {
        case 0:
            return 'o';
        case 1:
            return 's';
        case 2:
            return 'v';
        case 3:
            return 'p';
        case 4:
            return 'f';
        case 30:
            return 'q';
        case 40:
            return 'g';
        case 50:
            return 'l';
        default:
            return 0;
    }
}

// Length of the 'k' reply of a kind letter; 0 for a letter without one.
inline int ResultLength(char letter) {
    switch (letter) {
        case 'o':
        case 's':
        case 'g':
            return 3;
        case 'v':
            return 11;
        case 'p':
        case 'q':
            return 21;
        case 'f':
            return 9;
        default:
            return 0;
    }
}

}  // namespace kflwire

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One probe and chamber definition: an entry of the probe and chamber file
// and the block that every parameter set carries. 272 bytes on file.
struct ProbeDefinition {
    static constexpr size_t kSize = 272;
    static constexpr size_t kDescriptionChars = 50;
    static constexpr size_t kNameChars = 26;

    // Byte offsets of the fields.
    static constexpr size_t kOffDeltaCool = 0;
    static constexpr size_t kOffMaxCool = 4;
    static constexpr size_t kOffMaxQ = 8;
    static constexpr size_t kOffRadX = 12;
    static constexpr size_t kOffFlowZero = 16;
    static constexpr size_t kOffFlowX = 20;
    static constexpr size_t kOffChamberType = 24;
    static constexpr size_t kOffChamberBaseType = 28;
    static constexpr size_t kOffProbeBaseType = 32;
    static constexpr size_t kOffCarriedValueA = 36;
    static constexpr size_t kOffHeaderValueA = 40;
    static constexpr size_t kOffHeaderValueB = 44;
    static constexpr size_t kOffDescription = 48;
    static constexpr size_t kOffName = 148;
    static constexpr size_t kOffSerialNumber = 200;
    static constexpr size_t kOffLightType = 204;
    static constexpr size_t kOffPARX = 208;
    static constexpr size_t kOffPARFactors = 212;
    static constexpr size_t kOffTransmission = 228;
    static constexpr size_t kOffTransmissionFactors = 232;
    static constexpr size_t kOffLeafArea = 248;
    static constexpr size_t kOffBoundaryLayer = 252;
    static constexpr size_t kOffFlow = 256;
    static constexpr size_t kOffCarriedValueB = 260;
    static constexpr size_t kOffVolume = 264;
    static constexpr size_t kOffArea = 268;

    using Bytes = std::array<uint8_t, kSize>;

    float fDeltaCool = 0;
    float fMaxCool = 0;
    int32_t fMaxQ = 0;  // an integer in the file, sent as one
    float fRadX = 0;
    float fFlowZero = 0;
    float fFlowX = 0;
    // 0-26 built in, 1000 a custom cuvette not saved yet, 1001-1100 saved ones.
    int32_t ChamberType = 0;
    int32_t ChamberBaseType = 0;
    int32_t ProbeBaseType = 0;
    int32_t CarriedValueA = 0;
    float HeaderValueA = 0;  // both go into the data file's probe line
    float HeaderValueB = 0;
    std::string Description;
    std::string Name;
    int32_t SerialNumber = 0;
    int32_t LightType = 0;
    float fPARX = 0;
    std::array<float, 4> PARFactors{};
    float Transmission = 0;
    std::array<float, 4> TransmissionFactors{};
    float LeafArea = 0;
    float BoundaryLayer = 0;
    float Flow = 0;
    int32_t CarriedValueB = 0;
    float Volume = 0;
    float Area = 0;

    // Texts longer than their fields are cut; unused bytes are zero.
    void Write(uint8_t* out) const;
    Bytes ToBytes() const;
    static ProbeDefinition Read(const uint8_t* in);

    bool operator==(const ProbeDefinition&) const = default;
};

/*
 * Converts a probe definition to and from its 272-byte form. Write and Read name the same offset
 * and the same type for each field, so the order of the statements does not matter, but a field
 * changed in one must be changed in the other. Neither checks the buffer length or the values.
 */
#include "lib/settings/ProbeDefinition.h"

#include <cstring>

#include "lib/settings/ByteFields.h"

void ProbeDefinition::Write(uint8_t* out) const {
    // The caller must supply at least 272 writable bytes, since the whole record is cleared before
    // any field is set.
    std::memset(out, 0, kSize);
    le::PutF32(out + kOffDeltaCool, fDeltaCool);
    le::PutF32(out + kOffMaxCool, fMaxCool);
    le::PutI32(out + kOffMaxQ, fMaxQ);
    le::PutF32(out + kOffRadX, fRadX);
    le::PutF32(out + kOffFlowZero, fFlowZero);
    le::PutF32(out + kOffFlowX, fFlowX);
    le::PutI32(out + kOffChamberType, ChamberType);
    le::PutI32(out + kOffChamberBaseType, ChamberBaseType);
    le::PutI32(out + kOffProbeBaseType, ProbeBaseType);
    le::PutI32(out + kOffCarriedValueA, CarriedValueA);
    le::PutF32(out + kOffHeaderValueA, HeaderValueA);
    le::PutF32(out + kOffHeaderValueB, HeaderValueB);
    // The 50 units take 100 bytes, from 48 to 148, and the 26 units of the name take 52, up to the
    // serial number at 200.
    le::PutText(out + kOffDescription, Description, kDescriptionChars);
    le::PutText(out + kOffName, Name, kNameChars);
    le::PutI32(out + kOffSerialNumber, SerialNumber);
    le::PutI32(out + kOffLightType, LightType);
    le::PutF32(out + kOffPARX, fPARX);
    for (size_t i = 0; i < 4; ++i) {
        // Two separate arrays share this loop, with Transmission lying between them at 228. For i
        // = 2 the writes go to 220 and 240.
        le::PutF32(out + kOffPARFactors + 4 * i, PARFactors[i]);
        le::PutF32(out + kOffTransmissionFactors + 4 * i, TransmissionFactors[i]);
    }
    le::PutF32(out + kOffTransmission, Transmission);
    le::PutF32(out + kOffLeafArea, LeafArea);
    le::PutF32(out + kOffBoundaryLayer, BoundaryLayer);
    le::PutF32(out + kOffFlow, Flow);
    le::PutI32(out + kOffCarriedValueB, CarriedValueB);
    le::PutF32(out + kOffVolume, Volume);
    le::PutF32(out + kOffArea, Area);
}

// The array has exactly the size that Write needs, so this form spares the caller the buffer rule.
ProbeDefinition::Bytes ProbeDefinition::ToBytes() const {
    Bytes bytes{};
    Write(bytes.data());
    return bytes;
}

// Needs 272 readable bytes at in. Numbers are taken as stored, so a chamber type outside the known
// ranges comes through unchanged.
ProbeDefinition ProbeDefinition::Read(const uint8_t* in) {
    ProbeDefinition d;
    d.fDeltaCool = le::GetF32(in + kOffDeltaCool);
    d.fMaxCool = le::GetF32(in + kOffMaxCool);
    d.fMaxQ = le::GetI32(in + kOffMaxQ);
    d.fRadX = le::GetF32(in + kOffRadX);
    d.fFlowZero = le::GetF32(in + kOffFlowZero);
    d.fFlowX = le::GetF32(in + kOffFlowX);
    d.ChamberType = le::GetI32(in + kOffChamberType);
    d.ChamberBaseType = le::GetI32(in + kOffChamberBaseType);
    d.ProbeBaseType = le::GetI32(in + kOffProbeBaseType);
    d.CarriedValueA = le::GetI32(in + kOffCarriedValueA);
    d.HeaderValueA = le::GetF32(in + kOffHeaderValueA);
    d.HeaderValueB = le::GetF32(in + kOffHeaderValueB);
    d.Description = le::GetText(in + kOffDescription, kDescriptionChars);
    d.Name = le::GetText(in + kOffName, kNameChars);
    d.SerialNumber = le::GetI32(in + kOffSerialNumber);
    d.LightType = le::GetI32(in + kOffLightType);
    d.fPARX = le::GetF32(in + kOffPARX);
    for (size_t i = 0; i < 4; ++i) {
        d.PARFactors[i] = le::GetF32(in + kOffPARFactors + 4 * i);
        d.TransmissionFactors[i] = le::GetF32(in + kOffTransmissionFactors + 4 * i);
    }
    d.Transmission = le::GetF32(in + kOffTransmission);
    d.LeafArea = le::GetF32(in + kOffLeafArea);
    d.BoundaryLayer = le::GetF32(in + kOffBoundaryLayer);
    d.Flow = le::GetF32(in + kOffFlow);
    d.CarriedValueB = le::GetI32(in + kOffCarriedValueB);
    d.Volume = le::GetF32(in + kOffVolume);
    d.Area = le::GetF32(in + kOffArea);
    return d;
}

/*
 * Converts one 1104-byte parameter set between its bytes on file and its fields, and builds the
 * default set. The probe and chamber part is kept as a raw block of bytes, which SetProbeDetails
 * fills from a CHqvFile. Loading, saving and the index table are inherited from CRecordSetFile,
 * which works on the same current record and calls SetDefaultRecord when defaults are needed.
 */
#include "lib/settings/CParamFile.h"

#include <cstring>

#include "lib/settings/ByteFields.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/Text.h"

// Expects at least kSize bytes and checks no length. The last field, addOnFile, starts at 584 and
// runs to the end of the record at 1104.
void ParamSet::Read(const uint8_t* in) {
    index = le::GetI32(in + kOffIndex);
    id = le::GetI32(in + kOffId);
    name.Read(in + kOffName);
    description.Read(in + kOffDescription);
    iZType = le::GetI16(in + kOffZType);
    iAVBit = le::GetI16(in + kOffAVBit);
    iSampleFlow = le::GetI16(in + kOffSampleFlow);
    iPumpMode = le::GetI16(in + kOffPumpMode);
    iRecTimeStore = le::GetI16(in + kOffRecTimeStore);
    reserved170 = le::GetI16(in + kOffReserved170);
    iProbeType = le::GetI16(in + kOffProbeType);
    iLTCal = le::GetI16(in + kOffLTCal);
    fTrans = le::GetF32(in + kOffTrans);
    fRB = le::GetF32(in + kOffRB);
    iPARType = le::GetI16(in + kOffPARType);
    iLightType = le::GetI16(in + kOffLightType);
    fRSFract = le::GetF32(in + kOffRSFract);
    // Copied without being interpreted, because the layout of these 272 bytes belongs to the
    // definition that SetProbeDetails writes. They end at 192 + 272 = 464, where fLAR begins.
    std::memcpy(probeDefinition.data(), in + kOffProbeDefinition, kProbeDefinitionSize);
    fLAR = le::GetF32(in + kOffLAR);
    fFlow = le::GetF32(in + kOffFlow);
    iControlC = le::GetI32(in + kOffControlC);
    iControlH = le::GetI32(in + kOffControlH);
    iControlT = le::GetI32(in + kOffControlT);
    iControlP = le::GetI32(in + kOffControlP);
    iCType = le::GetI16(in + kOffCType);
    iHType = le::GetI16(in + kOffHType);
    // The f in these names does not mean a float on file. Reading the integer 2000 with GetF32
    // would give about 2.8e-42, so the getter must follow the declared type of the field.
    fLowC = le::GetI32(in + kOffLowC);
    fLowH = le::GetI32(in + kOffLowH);
    fHighC = le::GetI32(in + kOffHighC);
    fHighH = le::GetI32(in + kOffHighH);
    fCDiff = le::GetI32(in + kOffCDiff);
    fHDiff = le::GetI32(in + kOffHDiff);
    fCalCO2 = le::GetI32(in + kOffCalCO2);
    fCalH2O = le::GetF32(in + kOffCalH2O);
    // Carried along unchanged so that saving a loaded set does not wipe these 32 bytes.
    std::memcpy(reserved524.data(), in + kOffReserved524, kReserved524Size);
    sdbCO2Max = le::GetI32(in + kOffSdbCO2Max);
    sdbCO2Min = le::GetI32(in + kOffSdbCO2Min);
    sdbH2OMax = le::GetF32(in + kOffSdbH2OMax);
    sdbH2OMin = le::GetF32(in + kOffSdbH2OMin);
    addOnType = le::GetI32(in + kOffAddOnType);
    addOnIndex = le::GetI32(in + kOffAddOnIndex);
    addOnId = le::GetI32(in + kOffAddOnId);
    addOnFile.Read(in + kOffAddOnFile);
}

// Uses the same offsets and types as Read. A 16-bit field written with PutI32 would spill into its
// neighbour: iCType at 488 would overwrite iHType at 490.
void ParamSet::Write(uint8_t* out) const {
    le::PutI32(out + kOffIndex, index);
    le::PutI32(out + kOffId, id);
    name.Write(out + kOffName);
    description.Write(out + kOffDescription);
    le::PutI16(out + kOffZType, iZType);
    le::PutI16(out + kOffAVBit, iAVBit);
    le::PutI16(out + kOffSampleFlow, iSampleFlow);
    le::PutI16(out + kOffPumpMode, iPumpMode);
    le::PutI16(out + kOffRecTimeStore, iRecTimeStore);
    le::PutI16(out + kOffReserved170, reserved170);
    le::PutI16(out + kOffProbeType, iProbeType);
    le::PutI16(out + kOffLTCal, iLTCal);
    le::PutF32(out + kOffTrans, fTrans);
    le::PutF32(out + kOffRB, fRB);
    le::PutI16(out + kOffPARType, iPARType);
    le::PutI16(out + kOffLightType, iLightType);
    le::PutF32(out + kOffRSFract, fRSFract);
    std::memcpy(out + kOffProbeDefinition, probeDefinition.data(), kProbeDefinitionSize);
    le::PutF32(out + kOffLAR, fLAR);
    le::PutF32(out + kOffFlow, fFlow);
    le::PutI32(out + kOffControlC, iControlC);
    le::PutI32(out + kOffControlH, iControlH);
    le::PutI32(out + kOffControlT, iControlT);
    le::PutI32(out + kOffControlP, iControlP);
    le::PutI16(out + kOffCType, iCType);
    le::PutI16(out + kOffHType, iHType);
    le::PutI32(out + kOffLowC, fLowC);
    le::PutI32(out + kOffLowH, fLowH);
    le::PutI32(out + kOffHighC, fHighC);
    le::PutI32(out + kOffHighH, fHighH);
    le::PutI32(out + kOffCDiff, fCDiff);
    le::PutI32(out + kOffHDiff, fHDiff);
    le::PutI32(out + kOffCalCO2, fCalCO2);
    le::PutF32(out + kOffCalH2O, fCalH2O);
    std::memcpy(out + kOffReserved524, reserved524.data(), kReserved524Size);
    le::PutI32(out + kOffSdbCO2Max, sdbCO2Max);
    le::PutI32(out + kOffSdbCO2Min, sdbCO2Min);
    le::PutF32(out + kOffSdbH2OMax, sdbH2OMax);
    le::PutF32(out + kOffSdbH2OMin, sdbH2OMin);
    le::PutI32(out + kOffAddOnType, addOnType);
    le::PutI32(out + kOffAddOnIndex, addOnIndex);
    le::PutI32(out + kOffAddOnId, addOnId);
    addOnFile.Write(out + kOffAddOnFile);
}

// Leaves a default set in current and reads no file. Unlike CKflFile, it makes no table entry for
// that set, and count stays 0.
CParamFile::CParamFile(platform::Host& host, const platform::Clock& clock)
    : CRecordSetFile(host, clock) {
    ClearIndexTable();
    SetDefaultRecord();
}

CParamFile::~CParamFile() = default;

// Also called by CreateDefaults in the base class, which sets currentIndex to 0 beforehand, so the
// default name then carries the number 1.
void CParamFile::SetDefaultRecord() {
    // Must come first: it resets the whole record, including the probe block, before the values
    // below are filled in. It also sets currentId to the new id.
    NewDefaultRecord(kNameString, 31702);
    current.iZType = 1;
    current.iAVBit = 30;
    current.iSampleFlow = 100;
    current.iPumpMode = 1;
    current.iRecTimeStore = 0;
    current.iProbeType = 0;
    current.iLTCal = 0;
    current.fTrans = 0.15f;
    current.fRB = 0.3f;
    current.iPARType = 0;
    current.iLightType = 0;
    current.fRSFract = 0.5f;
    // The result can be ignored because chamber type -1 makes the call store a definition whatever
    // the selection returns. The probe type 0 agrees with iProbeType above.
    SetProbeDetails("", 0, -1, current.iLightType);
    current.fLAR = 2.5f;
    current.fFlow = 150.0f;
    current.iControlC = 1000;
    current.iControlH = 50;
    current.iControlT = 50;
    current.iControlP = 1000;
    current.iCType = 1;
    current.iHType = 1;
    current.fLowC = 0;
    current.fLowH = 0;
    current.fHighC = 2000;
    current.fHighH = 75;
    current.fCDiff = 25;
    current.fHDiff = 5;
    current.fCalCO2 = 100;
    current.fCalH2O = 10.0f;
    current.sdbCO2Max = 2000;
    current.sdbCO2Min = 0;
    current.sdbH2OMax = 100.0f;
    current.sdbH2OMin = 0;
    // The add-on index, id and file name need no lines here, since NewDefaultRecord has already
    // put them back to their initial values.
    current.addOnType = 0;
}

std::string CParamFile::GetIndexErrorText(int code) const {
    return CIndexedFile::IndexErrorText(code, 31704);
}

// Replaces the probe block in current and returns 1, or returns 0 and leaves the old block in
// place. iProbeType and iLightType are not updated, so a caller that changes the probe must set
// them itself.
int CParamFile::SetProbeDetails(const std::string& folder, int probeType, int chamberType,
                                int /*lightType: no effect*/) {
    CHqvFile hqv(host_, folder);
    const int selected = hqv.SelectProbe(probeType, chamberType);
    // A failed selection counts as an error just for a real chamber type. If SelectProbe returns
    // 0, chamber type 3 ends here with 0, while -1 goes on and stores what m_Definition holds.
    if (selected != 1 && chamberType != -1) {
        return 0;
    }
    // Writes straight into the array inside current, so the definition must fit in
    // kProbeDefinitionSize bytes; nothing here checks that.
    hqv.m_Definition.Write(current.probeDefinition.data());
    return 1;
}

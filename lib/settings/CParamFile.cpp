#include "lib/settings/CParamFile.h"

#include <cstring>

#include "lib/settings/ByteFields.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/Text.h"

using platform::File;
using platform::FileException;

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
    std::memcpy(probeDefinition.data(), in + kOffProbeDefinition, kProbeDefinitionSize);
    fLAR = le::GetF32(in + kOffLAR);
    fFlow = le::GetF32(in + kOffFlow);
    iControlC = le::GetI32(in + kOffControlC);
    iControlH = le::GetI32(in + kOffControlH);
    iControlT = le::GetI32(in + kOffControlT);
    iControlP = le::GetI32(in + kOffControlP);
    iCType = le::GetI16(in + kOffCType);
    iHType = le::GetI16(in + kOffHType);
    fLowC = le::GetI32(in + kOffLowC);
    fLowH = le::GetI32(in + kOffLowH);
    fHighC = le::GetI32(in + kOffHighC);
    fHighH = le::GetI32(in + kOffHighH);
    fCDiff = le::GetI32(in + kOffCDiff);
    fHDiff = le::GetI32(in + kOffHDiff);
    fCalCO2 = le::GetI32(in + kOffCalCO2);
    fCalH2O = le::GetF32(in + kOffCalH2O);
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

CParamFile::CParamFile(platform::Host& host, const platform::Clock& clock)
    : host_(host), clock_(clock) {
    ClearIndexTable();
    SetDefaultRecord();
}

CParamFile::~CParamFile() = default;

void CParamFile::ClearIndexTable() {
    CIndexedFile::ClearTable(indexTable);
}

void CParamFile::SetDefaultRecord() {
    current = ParamSet{};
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
    current.addOnType = 0;
    current.name.Set(platform::Format(res::IndexedFileString(31701).c_str(), currentIndex + 1));
    current.description.Set(
        platform::Format(res::IndexedFileString(31702).c_str(), currentIndex + 1));
    current.id = CIndexedFile::NewRecordId(clock_);
    currentId = current.id;
    current.index = currentIndex;
}

void CParamFile::CreateDefaults(int quiet) {
    currentIndex = 0;
    ClearIndexTable();
    SetDefaultRecord();
    CIndexedFile::SetEntry(indexTable, current.index, current.name.Get());
    count = 1;
    if (!quiet && !path.empty()) {
        host_.MessageBox(
            platform::Format("An error has occured loading %s\nDefault Parameters have "
                             "been created",
                             path.c_str()),
            "", platform::MB_OK);
    }
    path.clear();
}

int CParamFile::FindFreeIndex() {
    return CIndexedFile::TakeSlot(CIndexedFile::FirstFree(indexTable), newIndex);
}

void CParamFile::SetDefaultName(int32_t index) {
    CIndexedFile::SetEntry(indexTable, index,
                           platform::Format(res::IndexedFileString(31701).c_str(), index + 1));
}

int CParamFile::SelectNearestUsedIndex() {
    return CIndexedFile::TakeSlot(CIndexedFile::NearestUsedUpThenDown(indexTable, currentIndex),
                                  currentIndex);
}

std::string CParamFile::GetIndexErrorText(int code) const {
    return CIndexedFile::IndexErrorText(code, 31704);
}

int CParamFile::FillNameCombo(INameList& combo, int32_t selectIndex) const {
    return CIndexedFile::FillNameList(indexTable, combo, selectIndex);
}

int CParamFile::Load(int32_t index, int32_t id, int useStoredIndex) {
    status = kStatusOk;
    if (!CIndexedFile::FileExists(path)) {
        status = kStatusFileMissing;
        return 0;
    }
    File file;
    try {
        int32_t storedIndex = 0;
        int32_t storedId = 0;
        status = CIndexedFile::OpenForLoad(host_, path, kMajor, kMinor, 1, ParamSet::kSize, "",
                                           file, storedIndex, storedId, &lastHeader);
        if (status != kStatusOk) {
            return 0;
        }
        const int32_t wanted = useStoredIndex ? storedIndex : index;

        std::string copy;
        if (!CIndexedFile::ReadAndClose(file, copy)) {
            status = kStatusReadError;
            return 0;
        }

        ClearIndexTable();
        const auto scan =
            CIndexedFile::ScanRecords(copy, wanted, indexTable, &ParamSet::index, &ParamSet::name);
        count = scan.count;
        if (scan.found) {
            currentIndex = scan.wanted.index;
            current = scan.wanted;
            currentId = current.id;
        }
        status = scan.Status(kStatusUndefined, CIndexedFile::IdMatches(id, current.id));
        if (status == kStatusReadError) {
            // A piece of a record: the file is not trusted.
            CreateDefaults(0);
        }
        return status == kStatusOk ? 1 : 0;
    } catch (const FileException& e) {
        CFileHelper(host_).ShowExceptionReport(e);
        status = kStatusUndefined;
        return 0;
    }
}

int CParamFile::LoadOrDefault(int32_t index, int32_t id, int useStoredIndex, int quiet) {
    const int result = Load(index, id, useStoredIndex);
    if (!result && !quiet) {
        CreateDefaults(0);
    }
    return result;
}

int CParamFile::DoSave() {
    status = kStatusOk;
    if (!CIndexedFile::PrepareSave(host_, path, kMajor, kMinor, 1, ParamSet::kSize, currentIndex,
                                   currentId, status, &lastHeader)) {
        return 0;
    }
    return DoInsertNewRecord();
}

int CParamFile::DoInsertNewRecord() {
    FileException error(FileException::none, path);
    status = CIndexedFile::MergeIntoFile(path, ParamSet::kSize, current.ToBytes(), currentIndex,
                                         current.index, current.id, error);
    if (status == kStatusUndefined) {
        CFileHelper(host_).ReportFileException(error, path);
    }
    return status == kStatusOk ? 1 : 0;
}

int CParamFile::RecreateFile() {
    // The new file holds exactly the current set; it replaces the old one
    // only once it is complete.
    FileException error(FileException::none, path);
    if (!CIndexedFile::WriteSingleRecordFile(path, kMajor, kMinor, current.index, current.id,
                                             current.ToBytes(), error)) {
        CFileHelper(host_).ReportFileException(error, path);
        status = kStatusCannotCreate;
        return 0;
    }
    status = kStatusOk;
    return 1;
}

int CParamFile::WriteCurrentIndex() {
    return CIndexedFile::WriteIndexBlockInPlace(path, currentIndex, currentId);
}

int CParamFile::DeleteCurrentRecord() {
    if (!CIndexedFile::RemoveFromFile(path, ParamSet::kSize, currentIndex)) {
        return 0;
    }
    CIndexedFile::FreeEntry(indexTable, currentIndex);
    return 1;
}

int CParamFile::SetProbeDetails(const std::string& folder, int probeType, int chamberType,
                                int /*lightType: no effect*/) {
    CHqvFile hqv(host_, folder);
    const int selected = hqv.SelectProbe(probeType, chamberType);
    if (selected != 1 && chamberType != -1) {
        return 0;
    }
    hqv.m_Definition.Write(current.probeDefinition.data());
    return 1;
}

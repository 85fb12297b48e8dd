/*
 * Converts one 296-byte definition between its bytes on file and its fields, and supplies the
 * defaults and the new-file step for a set of such definitions. Reading and writing share one list
 * of offsets, so the two directions must be changed together. Loading, saving and the index table
 * come from CRecordSetFile, which calls back into SetDefaultRecord when defaults have to replace
 * the data. The record being worked on is the inherited member current, and currentIndex must be
 * right before its defaults are made.
 */
#include "lib/settings/CKflFile.h"

#include "lib/settings/ByteFields.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/Text.h"

// The caller must supply at least kSize bytes: the last field is taken from bytes 294 and 295, and
// no length is checked here. The reserved values are read as well, so that a later Write can put
// them back.
void KflDefinition::Read(const uint8_t* in) {
    Index = le::GetI32(in + kOffIndex);
    Id = le::GetI32(in + kOffId);
    Name.Read(in + kOffName);
    Description.Read(in + kOffDescription);
    Gain = le::GetI16(in + kOffGain);
    ModulationLevel = le::GetI16(in + kOffModulationLevel);
    ModulationBeamOn = le::GetI16(in + kOffModulationBeamOn);
    AdaptationType = le::GetI16(in + kOffAdaptationType);
    for (int k = 0; k < kCalcTypes; ++k) {
        // An entry is four 16-bit values, 8 bytes in all. For k = 2 it starts at 166 + 16 = 182,
        // and the last entry ends at 206, where Reserved206 begins. The braces fill the members in
        // declaration order, so reordering KflCalcParams would silently swap values.
        const uint8_t* p = in + kOffCalcParams + 8 * k;
        CalcParams[k] = {le::GetI16(p), le::GetI16(p + 2), le::GetI16(p + 4), le::GetI16(p + 6)};
    }
    Reserved206 = le::GetI16(in + kOffReserved206);
    GraphSpan = le::GetI32(in + kOffGraphSpan);
    FlMax = le::GetI32(in + kOffFlMax);
    FlMin = le::GetI32(in + kOffFlMin);
    AverageFluorescence = le::GetI32(in + kOffAverageFluorescence);
    DataPlotType = le::GetI32(in + kOffDataPlotType);
    PnMin = le::GetI32(in + kOffPnMin);
    PnMax = le::GetI32(in + kOffPnMax);
    PhiPsiiMin = le::GetF32(in + kOffPhiPsiiMin);
    PhiPsiiMax = le::GetF32(in + kOffPhiPsiiMax);
    EtrMin = le::GetI32(in + kOffEtrMin);
    EtrMax = le::GetI32(in + kOffEtrMax);
    PromptWhenExpired = le::GetI32(in + kOffPromptWhenExpired);
    AdaptBeforeRecording = le::GetI32(in + kOffAdaptBeforeRecording);
    AdaptEachBatchLevel = le::GetI32(in + kOffAdaptEachBatchLevel);
    AdaptationPeriod = le::GetI32(in + kOffAdaptationPeriod);
    RecoveryPeriod = le::GetI32(in + kOffRecoveryPeriod);
    AfterAdaptationCalc = le::GetI32(in + kOffAfterAdaptationCalc);
    OnRecordCalc = le::GetI32(in + kOffOnRecordCalc);
    CompleteWithCalc = le::GetI32(in + kOffCompleteWithCalc);
    LevelEndCalc = le::GetI32(in + kOffLevelEndCalc);
    TraceFlags = le::GetI32(in + kOffTraceFlags);
    Reserved292 = le::GetI16(in + kOffReserved292);
    Reserved294 = le::GetI16(in + kOffReserved294);
}

// A field left out here would leave its bytes in the buffer as the caller had them, so each field
// added to Read needs its line here too.
void KflDefinition::Write(uint8_t* out) const {
    le::PutI32(out + kOffIndex, Index);
    le::PutI32(out + kOffId, Id);
    Name.Write(out + kOffName);
    Description.Write(out + kOffDescription);
    le::PutI16(out + kOffGain, Gain);
    le::PutI16(out + kOffModulationLevel, ModulationLevel);
    le::PutI16(out + kOffModulationBeamOn, ModulationBeamOn);
    le::PutI16(out + kOffAdaptationType, AdaptationType);
    for (int k = 0; k < kCalcTypes; ++k) {
        uint8_t* p = out + kOffCalcParams + 8 * k;
        le::PutI16(p, CalcParams[k].Duration);
        le::PutI16(p + 2, CalcParams[k].Intensity);
        le::PutI16(p + 4, CalcParams[k].PulseWidth);
        le::PutI16(p + 6, CalcParams[k].RecoveryTime);
    }
    le::PutI16(out + kOffReserved206, Reserved206);
    le::PutI32(out + kOffGraphSpan, GraphSpan);
    le::PutI32(out + kOffFlMax, FlMax);
    le::PutI32(out + kOffFlMin, FlMin);
    le::PutI32(out + kOffAverageFluorescence, AverageFluorescence);
    le::PutI32(out + kOffDataPlotType, DataPlotType);
    le::PutI32(out + kOffPnMin, PnMin);
    le::PutI32(out + kOffPnMax, PnMax);
    le::PutF32(out + kOffPhiPsiiMin, PhiPsiiMin);
    le::PutF32(out + kOffPhiPsiiMax, PhiPsiiMax);
    le::PutI32(out + kOffEtrMin, EtrMin);
    le::PutI32(out + kOffEtrMax, EtrMax);
    le::PutI32(out + kOffPromptWhenExpired, PromptWhenExpired);
    le::PutI32(out + kOffAdaptBeforeRecording, AdaptBeforeRecording);
    le::PutI32(out + kOffAdaptEachBatchLevel, AdaptEachBatchLevel);
    le::PutI32(out + kOffAdaptationPeriod, AdaptationPeriod);
    le::PutI32(out + kOffRecoveryPeriod, RecoveryPeriod);
    le::PutI32(out + kOffAfterAdaptationCalc, AfterAdaptationCalc);
    le::PutI32(out + kOffOnRecordCalc, OnRecordCalc);
    le::PutI32(out + kOffCompleteWithCalc, CompleteWithCalc);
    le::PutI32(out + kOffLevelEndCalc, LevelEndCalc);
    le::PutI32(out + kOffTraceFlags, TraceFlags);
    le::PutI16(out + kOffReserved292, Reserved292);
    le::PutI16(out + kOffReserved294, Reserved294);
}

// Starts with one default definition in memory and reads no file. currentIndex is still 0 from its
// initializer, so the default name is built with the number 1.
CKflFile::CKflFile(platform::Host& host, const platform::Clock& clock)
    : CRecordSetFile(host, clock) {
    newIndex = 1;
    count = 1;
    ClearIndexTable();
    SetDefaultRecord();
    // Must follow SetDefaultRecord, because the table entry takes its name from current.
    CIndexedFile::SetEntry(indexTable, 0, current.Name.Get());
}

CKflFile::~CKflFile() = default;

void CKflFile::SetDefaultRecord() {
    // Replaces the whole of current, gives it a new id and copies that id to currentId. Field
    // assignments placed above this call would be lost.
    NewDefaultRecord(kNameString, 31812);
    current.Gain = 50;
    current.ModulationLevel = 3;
    current.ModulationBeamOn = 1;
    current.AdaptationType = 1;
    // In the units of KflCalcParams, the third and fourth entries are 2.5 s at 5100 umol/m2/s with
    // a 0.7 s pulse and 5 s recovery.
    current.CalcParams = {KflCalcParams{20, 0, 0, 5}, KflCalcParams{20, 0, 0, 5},
                          KflCalcParams{25, 5100, 7, 5}, KflCalcParams{25, 5100, 7, 5},
                          KflCalcParams{100, 0, 0, 7}};
    current.GraphSpan = 0;
    current.FlMax = 4000;
    current.FlMin = 0;
    current.AverageFluorescence = 1;
    current.DataPlotType = 0;
    current.PnMin = 0;
    current.PnMax = 100;
    current.PhiPsiiMin = 0.0f;
    current.PhiPsiiMax = 0.85f;
    current.EtrMin = 0;
    current.EtrMax = 1000;
    SetDefaultsForType(1);
}
// Returns 1 for types 0 to 2, otherwise 0. The values common to the types are written before the
// range check, so a refused type still changes those five fields. AdaptationType is not touched;
// the caller sets it separately.
int CKflFile::SetDefaultsForType(int type) {
    KflDefinition& d = current;
    d.Reserved292 = 3;
    d.AdaptationPeriod = 1800;
    d.RecoveryPeriod = 30;
    d.TraceFlags = 6;
    d.PromptWhenExpired = 0;
    struct TypeDefaults {
        int32_t adaptBefore, period, afterAdaptation, onRecord;
    };
    static const TypeDefaults kByType[] = {{0, 1800, 100, 1}, {1, 1800, 2, 3}, {1, 60, 4, 3}};
    if (type < 0 || type > 2) {
        return 0;
    }
    // Type 2, for example, gives AdaptationPeriod 60 in place of the 1800 set above, with 4 for
    // AfterAdaptationCalc and 3 for OnRecordCalc.
    const TypeDefaults& t = kByType[type];
    d.AdaptBeforeRecording = t.adaptBefore;
    d.AdaptEachBatchLevel = 0;
    d.AdaptationPeriod = t.period;
    d.AfterAdaptationCalc = t.afterAdaptation;
    d.OnRecordCalc = t.onRecord;
    d.CompleteWithCalc = 100;
    d.LevelEndCalc = 100;
    return 1;
}

int CKflFile::IsIndexError(int code) {
    return CIndexedFile::IsIndexError(code);
}

std::string CKflFile::GetStatusText(int code) {
    return CIndexedFile::IndexErrorText(code, 31814);
}

// currentIndex is reset first because SetDefaultRecord numbers the record from it, and path is set
// before RecreateFile because that writes to it. On failure the result is 0, status is
// kStatusCannotCreate and path already holds the new name.
int CKflFile::CreateNewFile(const std::string& newPath) {
    ClearIndexTable();
    currentIndex = 0;
    SetDefaultRecord();
    current.Index = 0;
    path = newPath;
    return RecreateFile();
}

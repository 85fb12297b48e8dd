/*
 * Turns probe and chamber types into texts and cuvette constants, from built-in tables for the
 * fixed types and from a settings file for custom cuvettes. SelectProbe fills m_Definition in
 * stages and, through SetChamberType and FindCustomCuvette, may replace it with a file entry.
 * Reading runs Load, CheckFile, ReadIntoMemory, then ReadNextEntry, which overwrites m_Definition
 * with each record. DoSave writes that same member, so a search or GetNextFreeId must come before
 * the definition is filled in, not between filling and saving. Saving keeps entries in ascending
 * id order, and GetNextFreeId depends on it.
 */
#include "lib/settings/CHqvFile.h"

#include <cstring>

#include "lib/settings/ByteFields.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Text.h"

namespace {

// The probe type is the index into kProbes. A null description also tells SetProbeType to leave
// the name and description in m_Definition alone.
struct ProbeRow {
    const char* name;
    const char* description;  // nullptr: the leaf-cuvette types keep theirs
    int probeClass;
};

// Probe types 0 to 7 (strings 20013-20020, 20043-20047).
constexpr ProbeRow kProbes[] = {
    {"Analyser Only", "IRGA Only", 0},         {"Auto HQV (Temp. and Light)", nullptr, 5},
    {"Auto HQV (Light Only)", nullptr, 5},     {"Manual HQV", nullptr, 4},
    {"Open System Chamber", "Open System", 3}, {"Closed System Chamber", "Closed System", 1},
    {"Oxygen Probe", "Dravik O2 Sensor", 2},   {"Sensor", "Dravik Probe", 1},
};

constexpr const char* kCuvette = "Cuvette";  // string 20072
constexpr const char* kChamber = "Chamber";  // 20073
constexpr const char* kSensor = "Sensor";    // 20074

// The chamber type is the index into kChambers, and those numbers are stored in files as base
// types, so new rows belong at the end.
struct ChamberRow {
    const char* name;
    const char* description;
    const char* kind;
    unsigned probeTypes;  // bit n: probe type n
};

// Gives the mask bit of one probe type: P(1) | P(2) is 2 + 4 = 6, a chamber that fits probe types
// 1 and 2.
constexpr unsigned P(int type) {
    return 1u << type;
}

// Chamber types 0 to 26 (strings 20001-20084).
constexpr ChamberRow kChambers[] = {
    {"HQV6 (U) Broad", "Insert for Broad Leaf (18mm Ø)", kCuvette, P(1)},
    {"HQV6 (U) Rice", "Insert for Rice Leaf (25 x 7 mm Ø)", kCuvette, P(1)},
    {"HQV6 (U) Narrow", "Narrow Leaf (No Insert)", kCuvette, P(1)},
    {"HQV4 Broad", "PELNO-1 Auto Broad Cuvette", kCuvette, P(3)},
    {"HQV4 Rice", "PELNO-1 Auto Rice Cuvette", kCuvette, P(3)},
    {"HQV4 Narrow", "PELNO-1 Standard Narrow Leaf Cuvette", kCuvette, P(3)},
    {"HQV4 Conifer", "PELNO-1 Standard Conifer Cuvette", kCuvette, P(3)},
    {"HQV4 Pod", "PELNO-1 Standard Pod Cuvette", kCuvette, P(3)},
    {"HQV5 Broad", "PELNO-1 Auto. Broad Cuvette", kCuvette, P(1)},
    {"HQV5 Rice", "PELNO-1 Auto. Rice Cuvette", kCuvette, P(1)},
    {"HQV5 Narrow", "PELNO-1 Auto. Narrow Cuvette", kCuvette, P(1) | P(2)},
    {"HQV5 Conifer", "PELNO-1 Auto. Conifer Cuvette", kCuvette, P(1) | P(2)},
    {"HQV5 Pod", "PELNO-1 Auto. Pod Cuvette", kCuvette, P(1) | P(2)},
    {"5 litre Canopy", "Open Canopy Ststem", kChamber, P(4)},
    {"20 litre Canopy", "Open Canopy System", kChamber, P(4)},
    {"GKQ-1", "Soil Respiration System", kChamber, P(5)},
    {"WXA-2", "WXA-2 Closed System", kChamber, P(5)},
    {"JXS", "Soil Temperature Probe", kSensor, P(7)},
    {"ZVM", "Relative Humidity Temp. Probe", kSensor, P(7)},
    {"PAR", "PAR Sensor", kSensor, P(7)},
    {"100 litre Canopy", "Large Open Canopy System", kChamber, P(4)},
    {"VXL-1", "CO2 Eflux Chamber (2 litre)", kChamber, P(4)},
    {"HQV6 Arabidopsis", "Small Leaf Cuvette (15mm by 9mm)", kCuvette, P(1)},
    {"WXA-3, Rigid Chamber, 150mm dia", "Open Canopy Assimilation Chamber", kChamber, P(4)},
    {"WXA-3, SemiRigid Chamber, 300mm dia", "Open Canopy Assimilation Chamber", kChamber, P(4)},
    {"WXA-3, SemiRigid Chamber, 500mm dia", "Open Canopy Assimilation Chamber", kChamber, P(4)},
    {"WXA-4", "WXA-4 Closed System", kChamber, P(5)},
};
constexpr int kChamberCount = static_cast<int>(sizeof kChambers / sizeof kChambers[0]);

// Custom ids lie beyond the table and give nullptr, as do negative types.
const ChamberRow* Chamber(int chamberType) {
    return chamberType >= 0 && chamberType < kChamberCount ? &kChambers[chamberType] : nullptr;
}

// The range test comes before the shift, because shifting a 32-bit value by a negative count or by
// 32 and more is undefined.
bool ListsProbe(const ChamberRow& row, int probeType) {
    return probeType >= 0 && probeType < 32 && (row.probeTypes & P(probeType)) != 0;
}

// Types 1 to 3 are the ones that carry a light unit here: only they get a light suffix and the
// leaf-cuvette constants.
bool IsCuvetteProbe(int probeType) {
    return probeType >= 1 && probeType <= 3;
}

constexpr const char* kOther = "Other";                                  // 20007
constexpr const char* kOtherDescription = "Custom Cuvette (Undefined)";  // 20036
constexpr const char* kNotFound = "Not Found";

// Cuvette constants of the leaf-cuvette rows, by chamber type.
struct CuvetteRow {
    // CuvetteConstants fills this struct by position, so the field order must match its
    // initialisers.
    float deltaCool;
    float maxCool;
    int32_t maxQ;
    float radX;
    int32_t lightType;
    // This array and the next have one slot per light type, 0 to 3; SelectLightSource picks the
    // slot.
    std::array<float, 4> par;
    std::array<float, 4> transmission;
    float leafArea;
    float boundaryLayer;
    float flow;
};

// Fills the caller's scratch and returns its address, so the result lives only as long as scratch
// does. Chambers without leaf-cuvette constants, custom ids included, give nullptr and leave
// scratch alone. Whether the chamber fits the probe is not tested here; SetChamberType does that
// later.
const CuvetteRow* CuvetteConstants(int chamberType, int probeType, CuvetteRow& scratch) {
    const bool manual = probeType == 3;
    const std::array<float, 4> tf17 = {0.17f, 0.14f, 0.16f, 0.14f};
    switch (chamberType) {
        case 0:
        case 1:
        case 2:
            // The three inserts share everything but leaf area and flow: type 0 has 2.5 and 200,
            // type 1 has 1.7 and 200, type 2 has 4.5 and 300.
            scratch = {14.0f, 255.0f,
                       2000,  2.5f,
                       2,     {1.0f, 1.05f, 1.3f, 1.0f},
                       tf17,  chamberType == 0 ? 2.5f : chamberType == 1 ? 1.7f : 4.5f,
                       0.3f,  chamberType == 2 ? 300.0f : 200.0f};
            return &scratch;
        case 22:
            scratch = {22.0f,
                       190.0f,
                       2000,
                       2.5f,
                       3,
                       {0.62f, 1.09f, 1.0f, 0.76f},
                       {0.22f, 0.15f, 0.5f, 0.15f},
                       1.29f,
                       0.16f,
                       200.0f};
            return &scratch;
        case 3:
        case 8:
        case 4:
        case 9:
            // Types 3 and 8 are the broad pair, 4 and 9 the rice pair. Chamber 3 on probe 3 gets
            // light type 0, leaf area 2.5 and 1.22 in the second PAR slot; chamber 9 on probe 1
            // gets light type 2, leaf area 1.7 and 1.0 there.
            scratch = {9.0f,
                       190.0f,
                       2000,
                       1.0f,
                       chamberType == 3 || chamberType == 4 ? 0 : 2,
                       {1.0f, manual ? 1.22f : 1.0f, 1.0f, 1.0f},
                       manual ? std::array<float, 4>{0.14f, 0.12f, 0.12f, 0.14f} : tf17,
                       chamberType == 3 || chamberType == 8 ? 2.5f : 1.7f,
                       0.3f,
                       200.0f};
            return &scratch;
        case 5:
        case 10:
            scratch = {
                20.0f, 190.0f, 1000,  1.0f,  chamberType == 5 ? 0 : 2, {1.0f, 1.0f, 1.0f, 1.0f},
                tf17,  10.0f,  0.15f, 300.0f};
            return &scratch;
        case 6:
        case 7:
        case 11:
        case 12:
            scratch = {20.0f,
                       190.0f,
                       1500,
                       1.0f,
                       chamberType == 6 || chamberType == 7 ? 0 : 2,
                       {1.0f, 1.0f, 1.0f, 1.0f},
                       {0.23f, 0.15f, 0.19f, 0.14f},
                       10.0f,
                       0.15f,
                       400.0f};
            return &scratch;
        default:
            return nullptr;
    }
}

}  // namespace

CHqvFile::CHqvFile(const std::string& folder) {
    SetFolder(folder);
}

CHqvFile::CHqvFile(platform::Host& host, const std::string& folder) : m_host(&host) {
    SetFolder(folder);
}

CHqvFile::~CHqvFile() {
    m_Path.clear();
    m_Memory.clear();
    m_MemoryOpen = false;
    ClearTexts();
}

// Each call makes a new helper, so its header and index block are not kept between calls. Without
// a host it shows no boxes, but the checks still return their status.
CFileHelper CHqvFile::Helper() const {
    return m_host != nullptr ? CFileHelper(*m_host) : CFileHelper();
}

void CHqvFile::ClearTexts() {
    m_Path.clear();
    m_ChamberName.clear();
    m_ChamberDescription.clear();
    m_ProbeName.clear();
    m_ProbeDescription.clear();
    m_Kind.clear();
}

// An empty folder leaves m_Path empty, which the other methods take to mean that there is no file.
// Entries already in memory are not dropped; the next Load replaces them.
int CHqvFile::SetFolder(const std::string& folder) {
    m_Path = folder.empty() ? std::string() : CFileHelper::JoinPath(folder, kFileName);
    return 1;
}

// The second argument is ignored. A type outside 0 to 7 puts an error text into both the probe
// texts and the definition, cut to the stored lengths, and leaves m_ProbeClass as it was.
int CHqvFile::SetProbeType(int probeType, int) {
    m_ProbeType = probeType;
    if (probeType < 0 || probeType > 7) {
        m_ProbeName = platform::Format("Probe Error %d", probeType);
        m_ProbeDescription = m_ProbeName;
        m_Definition.Name = le::FitText(m_ProbeName, ProbeDefinition::kNameChars);
        m_Definition.Description =
            le::FitText(m_ProbeDescription, ProbeDefinition::kDescriptionChars);
        return 0;
    }
    const ProbeRow& row = kProbes[probeType];
    m_ProbeClass = row.probeClass;
    m_ProbeName = row.name;
    // Types 1 to 3 skip this: their definition is named after the chamber, at the end of
    // SelectProbe.
    if (row.description != nullptr) {
        m_ProbeDescription = row.description;
        m_Definition.Name = m_ProbeName;
        m_Definition.Description = m_ProbeDescription;
    }
    return 1;
}

int CHqvFile::SetProbeClassText(int probeClass) {
    switch (probeClass) {
        case 0:
            m_ProbeClassText = "Analyser Only";
            return 1;
        case 1:
            m_ProbeClassText = "Closed System\\Sensor";
            return 1;
        case 2:
            m_ProbeClassText = "Oxygen Probe";
            return 1;
        case 3:
            m_ProbeClassText = "Open System Chamber";
            return 1;
        case 4:
            m_ProbeClassText = "Manual Cuvette";
            return 1;
        case 5:
            m_ProbeClassText = "Auto Cuvette";
            return 1;
        case 6:
            m_ProbeClassText = "WXA-4";
            return 1;
        default:
            m_ProbeClassText = "Unknown Pelno Probe";
            return 0;
    }
}

// Gives the same classes as the probe table, with one refinement: chamber 26 on probe type 5 or 7
// is class 6 instead of 1. The result is also kept in m_ProbeClass, and unknown probe types fall
// to class 0.
int CHqvFile::GetProbeClass(int probeType, int chamberType) {
    switch (probeType) {
        case 1:
        case 2:
            m_ProbeClass = 5;
            break;
        case 3:
            m_ProbeClass = 4;
            break;
        case 4:
            m_ProbeClass = 3;
            break;
        case 6:
            m_ProbeClass = 2;
            break;
        case 5:
        case 7:
            m_ProbeClass = chamberType == 26 ? 6 : 1;
            break;
        default:
            m_ProbeClass = 0;
            break;
    }
    return m_ProbeClass;
}

// Returns 0 only for probe types 0 and 6, which have no chamber. A chamber that does not fit the
// probe still returns 1 but leaves the kind at "Unknown", so the return value does not prove a
// match.
int CHqvFile::SetKindText(int probeType, int chamberType) {
    if (probeType == 0 || probeType == 6) {
        m_Kind.clear();
        return 0;
    }
    m_Kind = "Unknown";
    if (chamberType == kCustomUnsaved) {
        m_Kind.clear();
    } else if (const ChamberRow* row = Chamber(chamberType); row != nullptr) {
        if (ListsProbe(*row, probeType)) {
            m_Kind = row->kind;
        }
    }
    return 1;
}

std::string CHqvFile::LightSuffix(int lightType) {
    // The short names of the light types.
    switch (lightType) {
        case 0:
            return " [AMB]";
        case 1:
            return " [LED]";
        case 2:
            return " [TH]";
        case 3:
            return " [LED(AB)]";
        default:
            return platform::Format(" [LType Error [%d]]", lightType);
    }
}

// Returns 0 on success and 1 on failure, the reverse of most methods here; SelectProbe turns it
// round. For example, chamber 10 is accepted for probe types 1 and 2, while with probe type 3 the
// result is 1 and the name, description and m_ChamberType keep their earlier values. A lightType
// of -1 means no light suffix.
int CHqvFile::SetChamberType(int probeType, int chamberType, int lightType, int prefixFlag) {
    m_LightSuffix.clear();
    if (lightType != -1 && IsCuvetteProbe(probeType)) {
        m_LightSuffix = LightSuffix(lightType);
    }
    const int valid = SetKindText(probeType, chamberType);
    // Probe types 0 and 6 stop here, except with kCustomUnsaved, which is accepted for every probe
    // type.
    if (valid == 0 && chamberType != kCustomUnsaved) {
        return 1;
    }
    // Ids above kCustomUnsaved exist only in the file, so this test must come before the table
    // lookup, which would refuse them.
    if (chamberType > kCustomUnsaved) {
        return FindCustomCuvette(probeType, chamberType, lightType, prefixFlag);
    }
    if (chamberType == kCustomUnsaved) {
        m_ChamberName = kOther;
        m_ChamberDescription = kOtherDescription;
        m_Kind.clear();
        m_ChamberType = kCustomUnsaved;
        return 0;
    }
    const ChamberRow* row = Chamber(chamberType);
    if (row == nullptr || !ListsProbe(*row, probeType)) {
        return 1;
    }
    m_ChamberName = row->name;
    m_ChamberDescription = row->description;
    m_Kind = row->kind;
    m_ChamberType = chamberType;
    return 0;
}

// The type 0 set here is also the number of a built-in chamber, so callers must go by the return
// value and not by m_ChamberType.
void CHqvFile::SetNotFound() {
    m_ChamberName = kNotFound;
    m_ChamberDescription = kNotFound;
    m_Kind = kNotFound;
    m_ChamberType = 0;
}

// Loads the file afresh for each search and reads entries until the id matches. The probe type
// passed in is ignored: the entry's own base types decide the kind and whether a light suffix
// applies. The light type for that suffix is still the caller's. On success m_Definition holds the
// whole entry found.
int CHqvFile::FindCustomCuvette(int, int id, int lightType, int prefixFlag) {
    if (m_Path.empty() || !platform::File::Exists(m_Path)) {
        return 1;
    }
    if (Load() == 0 || m_Loaded == 0) {
        SetNotFound();
        return 1;
    }
    for (;;) {
        const int read = ReadNextEntry();
        if (read == 0) {
            ResetRead();
            return 1;
        }
        if (read < 0) {
            SetNotFound();
            return 1;
        }
        if (m_Definition.ChamberType == id) {
            break;
        }
    }
    // Only the counters are reset, so m_Definition still holds the matching entry for the lines
    // below.
    ResetRead();
    m_ChamberName = prefixFlag == 1 ? "[CC] " + m_Definition.Name : m_Definition.Name;
    m_ChamberDescription = m_Definition.Description;
    SetKindText(m_Definition.ProbeBaseType, m_Definition.ChamberBaseType);
    m_LightSuffix.clear();
    if (lightType != -1 && IsCuvetteProbe(m_Definition.ProbeBaseType)) {
        m_LightSuffix = LightSuffix(lightType);
    }
    m_ChamberType = id;
    return 0;
}

// Copies one slot of the two factor arrays into the single values in use. With chamber 22 and
// light type 3 these are 0.76 and 0.15. An unknown light type falls back to slot 0 and returns 0,
// so the single values still match a slot.
int CHqvFile::SelectLightSource(int lightType) {
    const bool valid = lightType >= 0 && lightType <= 3;
    const size_t slot = valid ? static_cast<size_t>(lightType) : 0;
    m_Definition.fPARX = m_Definition.PARFactors[slot];
    m_Definition.Transmission = m_Definition.TransmissionFactors[slot];
    return valid ? 1 : 0;
}

int CHqvFile::SelectProbe(int probeType, int chamberType) {
    ProbeDefinition& d = m_Definition;
    // Stage 1: what every definition starts from.
    d.fDeltaCool = 20.0f;
    d.fMaxCool = 190.0f;
    d.fMaxQ = 2000;
    d.fRadX = 1.0f;
    d.fFlowZero = 0.0f;
    d.fFlowX = 1.0f;
    d.ChamberType = chamberType;
    d.ChamberBaseType = chamberType;
    d.ProbeBaseType = probeType;
    d.CarriedValueA = 0;
    d.HeaderValueA = 15.0f;
    d.HeaderValueB = 6.0f;
    d.SerialNumber = 0;
    d.LightType = 0;
    d.fPARX = 1.0f;
    d.PARFactors = {1.0f, 1.0f, 1.0f, 1.0f};
    d.Transmission = 0.14f;
    d.TransmissionFactors = {0.14f, 0.14f, 0.14f, 0.14f};
    d.LeafArea = 2.5f;
    d.BoundaryLayer = 0.3f;
    d.Flow = 200.0f;
    d.CarriedValueB = 25;
    d.Volume = 1000.0f;
    d.Area = 100.0f;

    // Stage 2: probes without a leaf cuvette.
    if (probeType == 0 || (probeType >= 4 && probeType <= 7)) {
        SetProbeType(probeType);
        d.fDeltaCool = 1.0f;
        d.fMaxCool = 190.0f;
        d.fMaxQ = 1000;
        d.fRadX = 1.0f;
        d.fFlowZero = 1.0f;
        d.fFlowX = 1.0f;
        d.CarriedValueA = 0;
        d.CarriedValueB = 0;
        d.HeaderValueA = 15.0f;
        d.HeaderValueB = 6.0f;
        const float par = probeType >= 5 ? 2.0f : 1.0f;
        d.fPARX = par;
        d.Transmission = 0.3f;
        for (size_t i = 0; i < 3; ++i) {
            d.PARFactors[i] = par;
            d.TransmissionFactors[i] = 0.3f;
        }
        d.LeafArea = probeType == 4 ? 100.0f : 0.3f;
        d.BoundaryLayer = 0.5f;
        d.Flow = 0.3f;
        // Only the two flow values depend on the open chamber, and for type 21 the leaf area too;
        // other chamber types keep 1.0 for both flow values.
        if (probeType == 4) {
            switch (chamberType) {
                case 13:
                case 23:
                    d.fFlowZero = 1250.0f;
                    d.fFlowX = 7.63685f;
                    break;
                case 14:
                case 24:
                    d.fFlowZero = 5000.0f;
                    d.fFlowX = 30.5474f;
                    break;
                case 20:
                case 25:
                    d.fFlowZero = 0.0f;
                    d.fFlowX = 0.0f;
                    break;
                case 21:
                    d.fFlowZero = 1228.71f;
                    d.fFlowX = 7.923f;
                    d.LeafArea = 350.0f;
                    break;
                default:
                    break;
            }
        } else if (probeType == 5) {
            // The built-in closed chambers differ only in volume and area. Any other type has to
            // pass SetChamberType; when that is a custom id found in the file, the entry replaces
            // all the values set above.
            switch (chamberType) {
                case 15:
                    d.Volume = 1171.0f;
                    d.Area = 78.5f;
                    return 1;
                case 16:
                case 26:
                    d.Volume = 2344.0f;
                    d.Area = 167.0f;
                    return 1;
                default:
                    return SetChamberType(5, chamberType, -1, 1) == 0 ? 1 : 0;
            }
        }
        return 1;
    }
    // Only types below 0 or above 7 end here, with the stage 1 values already in the definition.
    if (!IsCuvetteProbe(probeType)) {
        return 0;
    }

    // Stage 3: the leaf cuvettes' constants.
    CuvetteRow scratch{};
    // Without a row, as for a custom id, the stage 1 values stand until the file entry replaces
    // them in stage 4.
    if (const CuvetteRow* row = CuvetteConstants(chamberType, probeType, scratch)) {
        d.fDeltaCool = row->deltaCool;
        d.fMaxCool = row->maxCool;
        d.fMaxQ = row->maxQ;
        d.fRadX = row->radX;
        d.fFlowZero = 1.0f;
        d.fFlowX = 1.0f;
        d.LightType = row->lightType;
        d.PARFactors = row->par;
        d.TransmissionFactors = row->transmission;
        d.LeafArea = row->leafArea;
        d.BoundaryLayer = row->boundaryLayer;
        d.Flow = row->flow;
        // A negative type cannot reach this test, because CuvetteConstants returns a row only for
        // the types it lists.
        const bool newHeads = chamberType <= 2 || chamberType == 22;
        d.CarriedValueA = !newHeads && probeType == 3 ? 1 : 0;
        d.CarriedValueB = newHeads || probeType == 1 ? 25 : 0;
    }

    // Stage 4: the chamber's texts, and a custom cuvette from the file.
    int result = 1;
    if (chamberType != -1) {
        // The light type is passed by value before a file entry can replace d, so for a custom
        // cuvette the suffix is made from the stage 1 light type, 0.
        result = SetChamberType(probeType, chamberType, d.LightType, 1) == 0 ? 1 : 0;
    }
    // This has to follow SetChamberType: d refers to m_Definition, which may now be a file entry
    // with its own light type and factors.
    SelectLightSource(d.LightType);
    d.Name = le::FitText(m_ChamberName, ProbeDefinition::kNameChars);
    d.Description = le::FitText(m_ChamberDescription, ProbeDefinition::kDescriptionChars);
    return result;
}

// Returns 1 with the file in memory and the read position at the first entry; otherwise 0.
// Failures found by the checks before reading are explained in m_Status.
int CHqvFile::Load() {
    m_Status = Helper().CheckLoadable(m_Path);
    if (m_Status != kStatusOk) {
        return 0;
    }
    // CheckLoadable accepts a path where nothing exists, so a missing file needs its own test and
    // status.
    if (m_Path.empty() || !platform::File::Exists(m_Path)) {
        m_Status = kStatusFileMissing;
        return 0;
    }
    if (CheckFile() == 0) {
        // A file of another version or size is not loaded: the status says why.
        m_Loaded = 0;
        return 0;
    }
    return ReadIntoMemory();
}

// The header is checked before the size, so a file of another version reports its header status
// and not a size that merely follows from it. On failure m_Status keeps the code of the first
// check that failed.
int CHqvFile::CheckFile() {
    CFileHelper helper = Helper();
    platform::File file;
    if (!file.Open(m_Path, platform::File::modeRead)) {
        m_Status = kStatusCannotOpen;
        return 0;
    }
    m_Status = helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 0);
    if (m_Status == kStatusOk) {
        m_Status =
            helper.CheckFileSize(file, 0, static_cast<int>(ProbeDefinition::kSize), kMaxEntries);
    }
    return m_Status == kStatusOk ? 1 : 0;
}

// Clears the state first, so a failed read leaves nothing that looks loaded. ReadNextEntry works
// on this copy, and later changes to the file are not seen until the next Load.
int CHqvFile::ReadIntoMemory() {
    m_Loaded = 0;
    m_EntryCount = 0;
    m_MemoryOpen = false;
    try {
        m_Memory = platform::File::ReadAll(m_Path);
    } catch (const platform::FileException&) {
        m_Memory.clear();
        return 0;
    }
    // The file is opened anew after CheckFile and may have changed in between, so the header
    // length is tested again before the position is set behind it.
    if (m_Memory.size() < static_cast<size_t>(FileHead::kSize)) {
        m_Memory.clear();
        return 0;
    }
    m_MemoryOpen = true;
    m_MemoryPos = FileHead::kSize;
    m_Loaded = 1;
    return 1;
}

// Returns the running number of the entry read, starting at 1, or 0 at the end, or -1 when nothing
// is in memory or a partial record remains. In the last two cases m_Definition is left as it was;
// GetNextFreeId uses that to get at the last entry.
int CHqvFile::ReadNextEntry() {
    if (!m_MemoryOpen) {
        ResetRead();
        return -1;
    }
    const size_t left = m_MemoryPos < m_Memory.size() ? m_Memory.size() - m_MemoryPos : 0;
    if (left == 0) {
        ResetRead();
        return 0;
    }
    if (left < ProbeDefinition::kSize) {
        ResetRead();
        return -1;
    }
    m_Definition =
        ProbeDefinition::Read(reinterpret_cast<const uint8_t*>(m_Memory.data()) + m_MemoryPos);
    m_MemoryPos += ProbeDefinition::kSize;
    m_Loaded = 1;
    return ++m_EntryCount;
}

// The buffer and the read position stay as they are, so this does not rewind; a new pass over the
// entries starts with Load.
void CHqvFile::ResetRead() {
    m_Loaded = 0;
    m_EntryCount = 0;
}

// Makes the file with truncation, so it may be called only when there is nothing to keep; DoSave
// calls it only for a missing file. Success depends on CheckFileHead accepting the header
// afterwards.
int CHqvFile::CreateNewFile() {
    CFileHelper helper = Helper();
    if (m_Path.empty() || helper.MakeFile(m_Path, 1) == 0) {
        return 0;
    }
    platform::File file;
    platform::FileException error(platform::FileException::none, m_Path);
    if (!CFileHelper::OpenForUpdate(file, m_Path, error)) {
        helper.ShowExceptionReport(error);
        return 0;
    }
    const int status =
        helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 0);
    return status == kStatusOk ? 1 : 0;
}

// Stores m_Definition under its ChamberType, creating the file when it is missing. Returns 1 only
// when the new content was written.
int CHqvFile::DoSave() {
    if (m_Path.empty()) {
        return 0;
    }
    if (!platform::File::Exists(m_Path) && CreateNewFile() == 0) {
        return 0;
    }
    // A file with another version or a wrong size is left untouched, since the rewrite below would
    // copy its header and records unread.
    if (CheckFile() == 0) {
        return 0;
    }
    platform::File file;
    platform::FileException error(platform::FileException::none, m_Path);
    // This open only finds out whether the file can be written, so that a refusal is reported
    // before any work; nothing is written through this handle.
    if (!file.Open(m_Path, platform::File::modeReadWrite | platform::File::modeNoTruncate,
                   &error)) {
        Helper().ShowExceptionReport(error);
        return 0;
    }
    file.Abort();
    return DoInsertNewRecord();
}

// Builds the complete new content in memory and writes it in one go. An entry with the same id is
// replaced, and a new one goes before the first larger id: saving 1004 into 1003, 1005 gives 1003,
// 1004, 1005.
int CHqvFile::DoInsertNewRecord() {
    CFileHelper helper = Helper();
    std::string old;
    try {
        old = platform::File::ReadAll(m_Path);
    } catch (const platform::FileException& e) {
        helper.ShowExceptionReport(e);
        return 0;
    }
    if (old.size() < static_cast<size_t>(FileHead::kSize)) {
        return 0;
    }
    const size_t body = old.size() - FileHead::kSize;
    // The loop copies whole records, so a remainder would shift or cut the entries; the save stops
    // before anything is written.
    if (body % ProbeDefinition::kSize != 0) {
        m_Status = kStatusReadError;
        return 0;
    }
    // Ids are compared as unsigned numbers, so a negative one would sort after all the positive
    // ones.
    const auto id = static_cast<uint32_t>(m_Definition.ChamberType);
    const auto entry = m_Definition.ToBytes();
    const std::string current(reinterpret_cast<const char*>(entry.data()), entry.size());
    std::string out = old.substr(0, FileHead::kSize);
    bool placed = false;
    for (size_t pos = FileHead::kSize; pos < old.size(); pos += ProbeDefinition::kSize) {
        const auto entryId = static_cast<uint32_t>(le::GetI32(
            reinterpret_cast<const uint8_t*>(old.data()) + pos + ProbeDefinition::kOffChamberType));
        // The first match is replaced and further entries with the same id are dropped, so an id
        // occurs once after saving.
        if (entryId == id) {
            if (!placed) {
                out += current;
                placed = true;
            }
            continue;
        }
        if (entryId > id && !placed) {
            out += current;
            placed = true;
        }
        out.append(old, pos, ProbeDefinition::kSize);
    }
    // Reached with an empty file or with an id larger than all the others: the entry goes to the
    // end.
    if (!placed) {
        out += current;
    }
    // A file with more entries than allowed would fail every later check and
    // hide all the custom cuvettes: refuse the new one instead.
    if ((out.size() - FileHead::kSize) / ProbeDefinition::kSize >
        static_cast<size_t>(kMaxEntries)) {
        m_Status = kStatusUnexpectedSize;
        return 0;
    }
    try {
        platform::WriteFileAtomically(m_Path, out);
    } catch (const platform::FileException& e) {
        helper.ShowExceptionReport(e);
        return 0;
    }
    m_Status = kStatusOk;
    return 1;
}

// Finds the lowest gap in the ascending ids, or the number after the last one. It replaces
// m_Definition while reading. -1 means that a read failed or that the number would pass
// kLastCustomId.
int CHqvFile::GetNextFreeId() {
    if (m_Path.empty() || !platform::File::Exists(m_Path)) {
        return kFirstCustomId;
    }
    if (Load() == 0 || m_Loaded == 0) {
        return 1002;
    }
    int last = 1002;
    int result = 0;
    int entries = 0;
    for (;;) {
        const int read = ReadNextEntry();
        if (read < 0) {
            return -1;
        }
        if (read == 0) {
            // A file without entries has every id free.
            result = entries == 0 ? kFirstCustomId : m_Definition.ChamberType + 1;
            break;
        }
        ++entries;
        // With the ids 1003, 1004 and 1006, last is 1004 when 1006 is read; 1006 is greater than
        // 1005, so 1005 is the free id. Starting last at 1002 makes 1003 the first number tested.
        if (m_Definition.ChamberType > last + 1) {
            result = last + 1;
            ResetRead();
            break;
        }
        last = m_Definition.ChamberType;
    }
    return result > kLastCustomId ? -1 : result;
}

// Each default is a chamber whose table row lists that probe type, and a change in kChambers must
// keep it so. Probe types 0 and 6 have no chamber and give -1, as do unknown types.
int CHqvFile::GetDefaultChamberType(int probeType) {
    switch (probeType) {
        case 1:
            return 0;
        case 2:
            return 10;
        case 3:
            return 3;
        case 4:
            return 13;
        case 5:
            return 15;
        case 7:
            return 17;
        default:
            return -1;
    }
}

// Yields 2 rather than 1 for yes, because GetLedTuneRequired passes the value on as its own result
// code.
int CHqvFile::IsLedLightUnit(ProbeDefinition definition) {
    const bool autoCuvette = definition.ProbeBaseType == 1 || definition.ProbeBaseType == 2;
    const bool led = definition.LightType == 1 || definition.LightType == 3;
    return autoCuvette && led ? 2 : 0;
}

// Returns 0, 2 or 4, and the order of the tests matters. Probes other than types 1 and 2 always
// give 0. An unchanged light set-up gives 4, or 2 if only the add-on type changed. Otherwise a
// switch to add-on type 1 gives 2 whatever the light type, and any other change gives 2 only for
// light types 1 and 3.
int16_t CHqvFile::GetLedTuneRequired(ProbeDefinition previous, ProbeDefinition current,
                                     int previousAddOnType, int currentAddOnType) {
    if (current.ProbeBaseType != 1 && current.ProbeBaseType != 2) {
        return 0;
    }
    // fPARX is compared exactly, so even a small change of the factor counts as a different light
    // set-up.
    if (previous.ProbeBaseType == current.ProbeBaseType &&
        previous.LightType == current.LightType && previous.fPARX == current.fPARX) {
        return previousAddOnType == currentAddOnType ? 4 : 2;
    }
    if (previousAddOnType != currentAddOnType && currentAddOnType == 1) {
        return 2;
    }
    return static_cast<int16_t>(IsLedLightUnit(current));
}

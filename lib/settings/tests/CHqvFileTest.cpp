/*
 * Checks CHqvFile in its two roles: looking up built-in probes and chambers, and keeping custom
 * cuvettes in a file of 272-byte entries behind a 16-byte header. The table tests select a probe
 * and compare the definition filled in by the call. The file tests build whole files from bytes,
 * then load, save or search them and compare the bytes on disk. Both roles meet in SelectProbe and
 * SetChamberType, which look for custom chamber ids in the file.
 */
#include "lib/settings/CHqvFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/settings/ByteFields.h"
#include "lib/settings/tests/SettingsTestBytes.h"
#include "platform/testing/ScriptedHost.h"

using namespace s1test;
using platform::ScriptedHost;

namespace {

// One 272-byte entry of the probe and chamber file, field by field.
std::string EntryBytes(int32_t id, const std::string& name, int32_t probeBase = 1,
                       int32_t chamberBase = 0, int32_t lightType = 1) {
    // These six values take 24 bytes, which puts the id at offset 24, where IdsIn reads it.
    std::string e = f32(14) + f32(255) + le32(2000) + f32(2.5f) + f32(1) + f32(1);
    e += le32(id) + le32(chamberBase) + le32(probeBase) + le32(0) + f32(15) + f32(6);
    e += utf16("Custom " + name, 50) + utf16(name, 26);
    e += le32(77) + le32(lightType) + f32(1.05f);                      // serial, light, PARX
    e += f32(1.0f) + f32(1.05f) + f32(1.3f) + f32(1.0f) + f32(0.14f);  // PAR factors, T
    e += f32(0.17f) + f32(0.14f) + f32(0.16f) + f32(0.14f);
    e += f32(2.5f) + f32(0.3f) + f32(200) + le32(25) + f32(1000) + f32(100);
    // EXPECT is used because ASSERT can only return from a function without a result.
    EXPECT_EQ(ProbeDefinition::kSize, e.size());
    return e;
}

// The ids are written as given, without sorting or a limit, so tests can also build files with
// gaps or too many entries.
std::string HqvFileBytes(const std::vector<int32_t>& ids) {
    std::string f = header(1, 1);
    for (int32_t id : ids) {
        f += EntryBytes(id, "CC" + std::to_string(id));
    }
    return f;
}

std::vector<int32_t> IdsIn(const std::string& file) {
    std::vector<int32_t> ids;
    // Entries start behind the 16-byte header. The condition leaves out an incomplete entry at the
    // end instead of reading past the string.
    for (size_t pos = 16; pos + ProbeDefinition::kSize <= file.size();
         pos += ProbeDefinition::kSize) {
        ids.push_back(le::GetI32(reinterpret_cast<const uint8_t*>(file.data()) + pos + 24));
    }
    return ids;
}

TEST(CHqvFileTables, SelectProbe) {
    struct Case {
        int probe, chamber, result;
        const char* name;
        const char* description;
        int lightType;
        float parx, transmission, leafArea, flow, flowZero, flowX, volume, area;
        int carriedA, carriedB;
    };
    // A result of 0 means that the chamber does not belong to the probe, yet the definition is
    // still filled. Probe 5 with chamber 13 gets volume 1000 and area 100, while chamber 15 gets
    // 1171 and 78.5. A null name means that the texts are not compared.
    const Case cases[] = {
        {1, 3, 0, nullptr, nullptr, 0, 1.0f, 0.17f, 2.5f, 200, 1, 1, 1000, 100, 0, 25},
        {3, 3, 1, "HQV4 Broad", "PELNO-1 Auto Broad Cuvette", 0, 1.0f, 0.14f, 2.5f, 200, 1, 1, 1000,
         100, 1, 0},
        {1, 0, 1, "HQV6 (U) Broad", "Insert for Broad Leaf (18mm Ø)", 2, 1.3f, 0.16f, 2.5f, 200, 1,
         1, 1000, 100, 0, 25},
        {1, 22, 1, "HQV6 Arabidopsis", "Small Leaf Cuvette (15mm by 9mm)", 3, 0.76f, 0.15f, 1.29f,
         200, 1, 1, 1000, 100, 0, 25},
        {2, 12, 1, "HQV5 Pod", "PELNO-1 Auto. Pod Cuvette", 2, 1.0f, 0.19f, 10, 400, 1, 1, 1000,
         100, 0, 0},
        {3, 9, 0, nullptr, nullptr, 2, 1.0f, 0.12f, 1.7f, 200, 1, 1, 1000, 100, 1, 0},
        {4, 21, 1, "Open System Chamber", "Open System", 0, 1.0f, 0.3f, 350, 0.3f, 1228.71f, 7.923f,
         1000, 100, 0, 0},
        {4, 14, 1, "Open System Chamber", "Open System", 0, 1.0f, 0.3f, 100, 0.3f, 5000, 30.5474f,
         1000, 100, 0, 0},
        {5, 15, 1, "Closed System Chamber", "Closed System", 0, 2.0f, 0.3f, 0.3f, 0.3f, 1, 1, 1171,
         78.5f, 0, 0},
        {5, 26, 1, "Closed System Chamber", "Closed System", 0, 2.0f, 0.3f, 0.3f, 0.3f, 1, 1, 2344,
         167, 0, 0},
        {5, 13, 0, "Closed System Chamber", "Closed System", 0, 2.0f, 0.3f, 0.3f, 0.3f, 1, 1, 1000,
         100, 0, 0},
        {0, -1, 1, "Analyser Only", "IRGA Only", 0, 1.0f, 0.3f, 0.3f, 0.3f, 1, 1, 1000, 100, 0, 0},
        {6, -1, 1, "Oxygen Probe", "Dravik O2 Sensor", 0, 2.0f, 0.3f, 0.3f, 0.3f, 1, 1, 1000, 100,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "probe " << c.probe << ", chamber " << c.chamber);
        // A new object per case keeps the values of one selection from hiding gaps in the next.
        CHqvFile hqv("");
        EXPECT_EQ(c.result, hqv.SelectProbe(c.probe, c.chamber));
        const ProbeDefinition& d = hqv.m_Definition;
        if (c.name != nullptr) {
            EXPECT_EQ(c.name, d.Name);
            EXPECT_EQ(c.description, d.Description);
        }
        EXPECT_EQ(c.probe, d.ProbeBaseType);
        EXPECT_EQ(c.chamber, d.ChamberType);
        EXPECT_EQ(c.lightType, d.LightType);
        EXPECT_FLOAT_EQ(c.parx, d.fPARX);
        EXPECT_FLOAT_EQ(c.transmission, d.Transmission);
        EXPECT_FLOAT_EQ(c.leafArea, d.LeafArea);
        EXPECT_FLOAT_EQ(c.flow, d.Flow);
        EXPECT_FLOAT_EQ(c.flowZero, d.fFlowZero);
        EXPECT_FLOAT_EQ(c.flowX, d.fFlowX);
        EXPECT_FLOAT_EQ(c.volume, d.Volume);
        EXPECT_FLOAT_EQ(c.area, d.Area);
        EXPECT_EQ(c.carriedA, d.CarriedValueA);
        EXPECT_EQ(c.carriedB, d.CarriedValueB);
        EXPECT_FLOAT_EQ(15.0f, d.HeaderValueA);
        EXPECT_FLOAT_EQ(6.0f, d.HeaderValueB);
    }
}

TEST(CHqvFileTables, ProbeClassesKindsAndChamberTexts) {
    CHqvFile hqv("");
    // Each row is probe, chamber and expected class. The chamber matters for probes 5 and 7, where
    // 26 gives class 6 instead of 1. The unknown probe 8 gives 0, the same class as probe 0.
    const int classes[][3] = {{0, 0, 0},  {1, 0, 5}, {2, 10, 5}, {3, 3, 4},  {4, 13, 3}, {5, 15, 1},
                              {5, 26, 6}, {6, 0, 2}, {7, 26, 6}, {7, 17, 1}, {8, 0, 0}};
    for (const auto& c : classes) {
        SCOPED_TRACE(testing::Message() << c[0] << "/" << c[1]);
        EXPECT_EQ(c[2], hqv.GetProbeClass(c[0], c[1]));
    }
    const char* texts[] = {
        "Analyser Only",  "Closed System\\Sensor", "Oxygen Probe", "Open System Chamber",
        "Manual Cuvette", "Auto Cuvette",          "WXA-4"};
    for (int cls = 0; cls < 7; ++cls) {
        EXPECT_EQ(1, hqv.SetProbeClassText(cls));
        EXPECT_EQ(texts[cls], hqv.m_ProbeClassText);
    }
    EXPECT_EQ(0, hqv.SetProbeClassText(7));
    EXPECT_EQ("Unknown Pelno Probe", hqv.m_ProbeClassText);

    // SetChamberType returns 0 when it accepts the chamber and 1 when it does not, the reverse of
    // SelectProbe.
    EXPECT_EQ(0, hqv.SetChamberType(0, 1000, -1, 1)) << "accepted though the kind is not";
    EXPECT_EQ("Other", hqv.m_ChamberName);
    EXPECT_EQ("Custom Cuvette (Undefined)", hqv.m_ChamberDescription);
    EXPECT_EQ(0, hqv.SetChamberType(2, 11, 1, 1));
    EXPECT_EQ("HQV5 Conifer", hqv.m_ChamberName);
    EXPECT_EQ("Cuvette", hqv.m_Kind);
    EXPECT_EQ(" [LED]", hqv.m_LightSuffix);
    // A refused chamber keeps the old name, but the light suffix is updated: light type 2 clears
    // the " [LED]" set by the call before.
    EXPECT_EQ(1, hqv.SetChamberType(4, 11, 2, 1)) << "not a chamber of that probe";
    EXPECT_EQ("HQV5 Conifer", hqv.m_ChamberName);
    EXPECT_EQ("", hqv.m_LightSuffix);
    EXPECT_EQ(0, hqv.SetChamberType(7, 19, -1, 1));
    EXPECT_EQ("Sensor", hqv.m_Kind);

    // An unknown probe leaves an error text with its number both in the object and in the
    // definition.
    EXPECT_EQ(0, hqv.SetProbeType(9));
    EXPECT_EQ("Probe Error 9", hqv.m_ProbeName);
    EXPECT_EQ("Probe Error 9", hqv.m_Definition.Name);

    // Pairs of probe and default chamber; -1 stands for probes 0 and 6, which have no chamber.
    const int defaults[][2] = {{1, 0},  {2, 10}, {3, 3},  {4, 13},
                               {5, 15}, {6, -1}, {7, 17}, {0, -1}};
    for (const auto& d : defaults) {
        EXPECT_EQ(d[1], CHqvFile::GetDefaultChamberType(d[0])) << d[0];
    }
}

TEST(CHqvFileTables, LedTuning) {
    ProbeDefinition led;
    led.ProbeBaseType = 1;
    led.LightType = 1;
    led.fPARX = 1.05f;
    // The copies differ from led in one field each, so a changed result can be traced to the light
    // type or the probe type.
    ProbeDefinition halogen = led;
    halogen.LightType = 2;
    ProbeDefinition manual = led;
    manual.ProbeBaseType = 3;
    EXPECT_EQ(2, CHqvFile::IsLedLightUnit(led));
    EXPECT_EQ(0, CHqvFile::IsLedLightUnit(halogen));
    EXPECT_EQ(0, CHqvFile::GetLedTuneRequired(led, manual, 0, 1));
    // Two LED units give 4 or 2 depending on the third argument. The order of the units counts
    // too: halogen then LED gives 2, LED then halogen gives 0 with the same flags.
    EXPECT_EQ(4, CHqvFile::GetLedTuneRequired(led, led, 1, 1));
    EXPECT_EQ(2, CHqvFile::GetLedTuneRequired(led, led, 0, 1));
    EXPECT_EQ(2, CHqvFile::GetLedTuneRequired(halogen, led, 1, 1));
    EXPECT_EQ(0, CHqvFile::GetLedTuneRequired(led, halogen, 1, 1));
    EXPECT_EQ(2, CHqvFile::GetLedTuneRequired(led, halogen, 0, 1));
}

class CHqvFileTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    ScriptedHost host;
    // This must stay below dir, because members are initialised in the order of declaration. It is
    // the path the class itself builds from the folder, as the first expectation below confirms.
    std::string path = dir.File("Pelno.hqv");
};

TEST_F(CHqvFileTest, NextFreeId) {
    CHqvFile hqv(host, dir.Path());
    EXPECT_EQ(path, hqv.GetFilePath());
    EXPECT_EQ(1001, hqv.GetNextFreeId()) << "no file";
    WriteBytes(path, header(1, 1));
    EXPECT_EQ(1001, hqv.GetNextFreeId()) << "a file without entries";
    WriteBytes(path, HqvFileBytes({1001}));
    EXPECT_EQ(1002, hqv.GetNextFreeId());
    // The lowest gap is taken, not the highest id plus one: 1001 and 1003 give 1002.
    WriteBytes(path, HqvFileBytes({1001, 1003}));
    EXPECT_EQ(1002, hqv.GetNextFreeId());
    WriteBytes(path, HqvFileBytes({1001, 1002, 1004}));
    EXPECT_EQ(1003, hqv.GetNextFreeId());
    // Ids 1001 to 1100 are 100 entries, the most a file may hold, so no id is left and the result
    // is -1.
    std::vector<int32_t> full;
    for (int32_t id = 1001; id <= 1100; ++id) {
        full.push_back(id);
    }
    WriteBytes(path, HqvFileBytes(full));
    EXPECT_EQ(-1, hqv.GetNextFreeId());
    // Minor version 0 makes the load fail, so m_Loaded stays 0. The result is then 1002, not the
    // 1001 given for a missing file.
    WriteBytes(path, header(1, 0) + EntryBytes(1001, "old"));
    EXPECT_EQ(1002, hqv.GetNextFreeId()) << "a file that cannot be loaded";
    EXPECT_EQ(0, hqv.m_Loaded);
}

TEST_F(CHqvFileTest, LoadFailsWithTheCheckStatus) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        int status;
    };
    // Status 14 has two causes here: 264 bytes are not a whole entry of 272, and 101 entries are
    // whole but one more than allowed.
    const Case cases[] = {
        {"good", HqvFileBytes({1001}), 1, 1},
        {"older minor version", header(1, 0) + EntryBytes(1001, "a"), 0, 3},
        {"older 264-byte entries", header(1, 1) + zeros(264), 0, 14},
        {"101 entries", HqvFileBytes(std::vector<int32_t>(101, 1001)), 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CHqvFile hqv(host, dir.Path());
        EXPECT_EQ(c.result, hqv.Load());
        EXPECT_EQ(c.status, hqv.m_Status);
        EXPECT_EQ(c.result, hqv.m_Loaded);
    }
    CHqvFile none(host, dir.File("nowhere"));
    EXPECT_EQ(0, none.Load());
    EXPECT_EQ(15, none.m_Status);
}

TEST_F(CHqvFileTest, CustomCuvettesAreKeptInIdOrder) {
    WriteBytes(path, HqvFileBytes({1001, 1007}));
    const std::string before = ReadBytes(path);
    CHqvFile hqv(host, dir.Path());
    // SelectProbe fills the definition with valid values; the custom id and name are then set over
    // them.
    hqv.SelectProbe(1, 0);
    hqv.m_Definition.ChamberType = 1005;
    hqv.m_Definition.Name = "Mine";
    ASSERT_EQ(1, hqv.DoSave());
    std::string after = ReadBytes(path);
    EXPECT_EQ((std::vector<int32_t>{1001, 1005, 1007}), IdsIn(after));
    // The new entry goes between the old ones. Entry 1001 stays in the first 288 bytes, and 1007
    // moves unchanged from offset 288 to 560.
    EXPECT_EQ(before.substr(0, 16 + 272), after.substr(0, 16 + 272));
    EXPECT_EQ(before.substr(16 + 272), after.substr(16 + 2 * 272));

    // Id 1007 is already in the file, so this save replaces that entry in place and the number of
    // entries stays at 3. The temporary bytes live until the end of the statement, so Read has to
    // finish with them there.
    hqv.m_Definition =
        ProbeDefinition::Read(reinterpret_cast<const uint8_t*>(EntryBytes(1007, "Renamed").data()));
    ASSERT_EQ(1, hqv.DoSave());
    after = ReadBytes(path);
    EXPECT_EQ((std::vector<int32_t>{1001, 1005, 1007}), IdsIn(after));
    EXPECT_EQ(EntryBytes(1007, "Renamed"), after.substr(16 + 2 * 272));

    // The custom cuvette is found by its id with its own texts.
    CHqvFile lookup(host, dir.Path());
    EXPECT_EQ(1, lookup.SelectProbe(1, 1005));
    EXPECT_EQ("[CC] Mine", lookup.m_Definition.Name);
    EXPECT_EQ("Cuvette", lookup.m_Kind);
    EXPECT_EQ(1005, lookup.m_ChamberType);
    EXPECT_EQ(0, lookup.m_Loaded) << "the scan is ended";
    // An id that is not in the file is refused with 1.
    EXPECT_EQ(1, lookup.SetChamberType(1, 1009, 1, 1)) << "not in the file";
    EXPECT_EQ("[CC] Mine", lookup.m_ChamberName) << "texts unchanged";
}

TEST_F(CHqvFileTest, NewFileAndFailedSave) {
    CHqvFile hqv(host, dir.Path());
    hqv.SelectProbe(1, 0);
    hqv.m_Definition.ChamberType = 1001;
    ASSERT_EQ(1, hqv.DoSave());
    EXPECT_EQ(
        header(1, 1) +
            std::string(reinterpret_cast<const char*>(hqv.m_Definition.ToBytes().data()), 272),
        ReadBytes(path));

    const std::string before = ReadBytes(path);
    hqv.m_Definition.ChamberType = 1002;
    host.ExpectMessageBox("disk is full", platform::IDOK, ScriptedHost::Match::Contains);
    {
        // The file has 288 bytes and would need 560 for a second entry, so a limit of 300 stops
        // the save midway. The old content must survive this, and the block lifts the limit before
        // the file is compared.
        FileSizeLimit limit(300);
        EXPECT_EQ(0, hqv.DoSave());
    }
    // FirstDifference returns -1 when both strings are equal.
    EXPECT_EQ(-1, FirstDifference(before, ReadBytes(path)));
}

TEST_F(CHqvFileTest, AFullFileTakesNoNewEntry) {
    std::vector<int32_t> full;
    for (int32_t id = 1001; id <= 1100; ++id) {
        full.push_back(id);
    }
    WriteBytes(path, HqvFileBytes(full));
    const std::string before = ReadBytes(path);
    CHqvFile hqv(host, dir.Path());
    hqv.SelectProbe(1, 0);
    // Id 1000 is not among 1001 to 1100, so saving it would add entry 101. It is refused with 14
    // and the file stays as it was.
    hqv.m_Definition.ChamberType = 1000;
    EXPECT_EQ(0, hqv.DoSave());
    EXPECT_EQ(14, hqv.m_Status);
    EXPECT_EQ(-1, FirstDifference(before, ReadBytes(path)));
    hqv.m_Definition.ChamberType = 1050;  // replacing one still works
    EXPECT_EQ(1, hqv.DoSave());
}

}  // namespace

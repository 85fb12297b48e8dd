/*
 * Checks how old settings bytes become the current layout, using hand-made input. Single
 * definitions go through ConvertProbeDefinition and are read back with ProbeDefinition::Read, or
 * compared as raw bytes where the padding matters. Whole files go to ConvertWithEvery, which must
 * give 0 for damaged or foreign bytes and 1 for a sound old file.
 */
#include "filerepair/SettingsConverters.h"

#include <gtest/gtest.h>

#include <string>

#include "filerepair/tests/RepairTestSupport.h"
#include "lib/settings/ProbeDefinition.h"

namespace {

using namespace repairtest;

// The converter gets bare pointers and no lengths, so `old` must hold a full 264-byte definition
// and the output needs all 272 bytes. The 0x55 fill makes a field that was never written show up
// as a wrong value instead of a plausible zero.
ProbeDefinition Converted(const std::string& old) {
    std::string out(272, '\x55');
    upgrade::ConvertProbeDefinition(reinterpret_cast<const uint8_t*>(old.data()),
                                    reinterpret_cast<uint8_t*>(out.data()));
    return ProbeDefinition::Read(reinterpret_cast<const uint8_t*>(out.data()));
}

TEST(SettingsConverters, ADefinitionGainsTheFactorsOfLightSource3) {
    const ProbeDefinition d = Converted(OldDefinition(2, "PLC-6", "Broad leaf cuvette"));
    EXPECT_EQ(d.ChamberType, 1002);
    // Seed 2 gives 100 * 2 + 7 = 207 for the integer at byte 28.
    EXPECT_EQ(d.ChamberBaseType, 207);  // the values before it stay in place
    EXPECT_EQ(d.Name, "PLC-6");
    EXPECT_EQ(d.Description, "Broad leaf cuvette");
    EXPECT_EQ(d.SerialNumber, 4002);
    EXPECT_EQ(d.LightType, 1);
    EXPECT_EQ(d.fPARX, 1.5f);
    // The old PAR group is 1.5, 0.25, 0.5, 0.75: the first value goes to fPARX, the other three
    // open the array, and 1.0 is added behind them. The transmission group grows by one float too,
    // hence 272 bytes instead of 264.
    EXPECT_EQ(d.PARFactors, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(d.Transmission, 0.9f);
    EXPECT_EQ(d.TransmissionFactors, (std::array<float, 4>{0.91f, 0.92f, 0.93f, 1.0f}));
    EXPECT_EQ(d.LeafArea, 6.25f);
    EXPECT_EQ(d.BoundaryLayer, 0.3f);
    EXPECT_EQ(d.Flow, 300.0f);
    EXPECT_EQ(d.CarriedValueB, 5);
    EXPECT_EQ(d.Volume, 0.1f);
    EXPECT_EQ(d.Area, 2.5f);
}

TEST(SettingsConverters, TextsAreCopiedUpToTheirTerminatorWhichAlwaysFits) {
    struct Case {
        const char* name;
        size_t descriptionUnits;  // written into the 50-unit field
        size_t kept;
    };
    const Case cases[] = {
        {"49 characters and the terminator", 49, 49},
        {"a full field without terminator", 50, 49},
        {"empty", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string old = OldDefinition(1, "N", "");
        const std::string text(c.descriptionUnits, 'd');
        old.replace(48, 100, units16(std::u16string(text.begin(), text.end()), 50));
        // Bytes after a terminator do not travel.
        if (c.descriptionUnits < 49) {
            // Only the empty case gets here. This is the last unit of the field, which is the
            // terminator itself with 49 characters and text with 50.
            old[48 + 2 * 49] = 'x';
        }
        std::string out(272, '\x55');
        upgrade::ConvertProbeDefinition(reinterpret_cast<const uint8_t*>(old.data()),
                                        reinterpret_cast<uint8_t*>(out.data()));
        EXPECT_EQ(out.substr(48, 100), utf16(std::string(c.kept, 'd'), 50));
    }
    // A surrogate pair cut by the field's end is dropped whole.
    std::string old = OldDefinition(1, "", "");
    // The field holds 25 units and a terminator. Cutting after unit 25 would leave the first half
    // of the pair alone, so 24 units remain.
    std::u16string name(24, u'n');
    name += u"\xD83D\xDE00";  // 26 units, no room for the terminator
    old.replace(148, 52, units16(name, 26));
    const ProbeDefinition d = Converted(old);
    EXPECT_EQ(d.Name, std::string(24, 'n'));
}

TEST(SettingsConverters, DamagedOrForeignBytesAreRefusedByEveryConverter) {
    const std::string user = UserFileV10(1);
    const std::string prm11 = header(1, 1) + le32(0) + le32(7) + ParamSetV11(0, 7, "A");
    const std::string prm10 = header(1, 0) + le32(0) + le32(7) + ParamSetV10(0, 7, "A");
    const std::string hqv = header(1, 0) + OldDefinition(1, "A", "B");
    // Complete sets behind a full index block, so that only their number can be the reason for the
    // refusal.
    std::string elevenSets = header(1, 1) + le32(0) + le32(0);
    for (int k = 0; k < 11; ++k) {
        elevenSets += ParamSetV11(k, k, "S");
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing", ""},
        {"a header cut short", header(1, 0).substr(0, 15)},
        {"user file one byte short", user.substr(0, user.size() - 1)},
        {"user file one byte long", user + "x"},
        {"user file with reserved 1", header(1, 0, 1, 1) + user.substr(16)},
        {"user file 2.0", header(2, 0) + user.substr(16)},
        {"parameters 1.1 cut in a set", prm11.substr(0, prm11.size() - 10)},
        {"parameters 1.1 without its index block", header(1, 1) + "1234"},
        {"parameters 1.1 with eleven sets", elevenSets},
        {"parameters 1.0 with a set and a half", prm10 + ParamSetV10(1, 1, "B").substr(0, 300)},
        {"parameters 1.2", header(1, 2) + prm11.substr(16)},
        {"probe file with a part of a definition", hqv + std::string(10, '\0')},
        {"probe file 2.0", header(2, 0) + hqv.substr(16)},
        {"probe file 1.1", header(1, 1) + hqv.substr(16)},
        {"random bytes", std::string("\x01\x00\x00\x00\x00\x00\x00\x00garbage-garbage", 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(upgrade::ConvertWithEvery(c.bytes), 0);
    }
    // Each sound old file is taken by its own converter, none by another.
    for (const std::string& good : {user, prm11, prm10, hqv}) {
        EXPECT_EQ(upgrade::ConvertWithEvery(good), 1);
    }
}

}  // namespace

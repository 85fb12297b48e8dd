/*
 * Drives the chamber parameters dialog, and the custom options dialog it opens, with scripted
 * typing, clicks and focus moves, then checks the returned definition and the bytes of the probe
 * and chamber file. Entry makes both the file bytes and the matching ProbeDefinition from one set
 * of values, so input and expected file stay comparable. The fixture writes a small file into a
 * scratch folder; RunDialog points the dialog there, plays the script and copies the results out.
 * Expected message boxes, help calls and nested dialogs are given to host in the order the script
 * raises them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/users/CCustomCuvetteDlg.h"
#include "controls/users/ParamDlgBLine3.h"
#include "controls/users/tests/BlockDialogFixture.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/tests/SettingsTestBytes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"

namespace {

using namespace s1test;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using D = ParamDlgBLine3;
using O = CCustomCuvetteDlg;
using namespace blocktest;

constexpr unsigned kSaveQuestionType = platform::MB_YESNOCANCEL | platform::MB_ICONWARNING;
// Comes up when a changed custom cuvette is left by OK or by Cancel. The answer decides about the
// file, not about the dialog: after OK the result is IDOK for Yes, No and Cancel alike.
const char* const kSaveQuestion = "Save changes to Chamber Constants?";

// One 272-byte entry of the probe and chamber file, written field by field
// from the format. Defaults: a custom cuvette on the HQV6 broad insert.
struct Entry {
    float deltaCool = 14, maxCool = 255;
    int32_t maxQ = 2000;
    float radX = 2.5f, flowZero = 1, flowX = 1;
    int32_t id = 1001, chamberBase = 0, probeBase = 1;
    std::string description = "Broad custom", name = "Broad";
    int32_t serial = 0, lightType = 2;
    float parx = 1.3f;
    // Indexed by light type. The single values belong to the current type: with lightType 2, parx
    // equals par[2] (1.3) and trans equals transByType[2] (0.16).
    float par[4] = {1.0f, 1.05f, 1.3f, 1.0f};
    float trans = 0.16f;
    float transByType[4] = {0.17f, 0.14f, 0.16f, 0.14f};
    float leafArea = 2.5f, boundaryLayer = 0.3f, flow = 200;
    int32_t carriedB = 25;
    float volume = 1000, area = 100;

    // Appends the fields in file order, so a moved or resized one shifts everything behind it. The
    // sizes add up as 24 bytes of leading numbers, 24 for ids and fixed values, 152 for the two
    // texts (50 and 26 units of two bytes), 12 up to parx, 16 + 4 + 16 for the factors and 24 for
    // the rest: 272.
    std::string Bytes() const {
        std::string e =
            f32(deltaCool) + f32(maxCool) + le32(maxQ) + f32(radX) + f32(flowZero) + f32(flowX);
        e += le32(id) + le32(chamberBase) + le32(probeBase) + le32(0) + f32(15) + f32(6);
        e += utf16(description, 50) + utf16(name, 26);
        e += le32(serial) + le32(lightType) + f32(parx);
        for (float f : par) {
            e += f32(f);
        }
        e += f32(trans);
        for (float f : transByType) {
            e += f32(f);
        }
        e += f32(leafArea) + f32(boundaryLayer) + f32(flow) + le32(carriedB) + f32(volume) +
             f32(area);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so compiles
        // only in functions returning void.
        EXPECT_EQ(ProbeDefinition::kSize, e.size());
        return e;
    }
    // Reads the definition back from the entry's own bytes, so a dialog given this definition
    // starts from exactly what the file holds for the same entry.
    ProbeDefinition Definition() const {
        const std::string b = Bytes();
        return ProbeDefinition::Read(reinterpret_cast<const uint8_t*>(b.data()));
    }
};

// The description is derived from the name, so "First" gives "First cuvette". Both texts are
// filled, which keeps the warnings about a missing description out of tests that are about
// something else.
Entry Named(int32_t id, const std::string& name) {
    Entry e;
    e.id = id;
    e.name = name;
    e.description = name + " cuvette";
    return e;
}

struct ChamberParameters : BlockDialogFixture {
    ScratchFolder folder;
    // Members are initialised in the order they are declared: folder has to stand before file, and
    // both entries have to be ready before the constructor body writes them.
    std::string file = folder.File(CHqvFile::kFileName);
    Entry e1001 = Named(1001, "First");
    Entry e1003 = Named(1003, "Third");

    // Leaves id 1002 free between the two entries, which is the gap the saving tests expect a new
    // cuvette to fill.
    ChamberParameters() { WriteBytes(file, header(1, 1) + e1001.Bytes() + e1003.Bytes()); }

    // What the parameters editor gives for a new custom cuvette: the
    // definition of the probe's default chamber with the unsaved id.
    ProbeDefinition Fresh(int probeBase) const {
        CHqvFile hqv(folder.Path());
        // Selecting the probe with its default chamber fills m_Definition, which is then copied;
        // only the chamber type is replaced. The name "Other" that the dialog shows for such a
        // cuvette is not set here.
        hqv.SelectProbe(probeBase, CHqvFile::GetDefaultChamberType(probeBase));
        ProbeDefinition d = hqv.m_Definition;
        d.ChamberType = CHqvFile::kCustomUnsaved;
        return d;
    }

    // What is left after the dialog has closed: result is the button id it ended with, modified
    // and ok are its two flags, and definition is its m_Definition with the user's edits.
    struct Run {
        int result = 0;
        int modified = 0;
        int ok = 0;
        ProbeDefinition definition;
    };
    // Each call builds a new dialog, so one test can run several in a row without leftovers from
    // the last. The definition, path and help file are set before RunModal because the first
    // script step already sees filled controls. Leave answers out when the script should raise no
    // message box, help or nested dialog.
    Run RunDialog(const ProbeDefinition& given, std::function<void(Script&)> script,
                  std::function<void()> answers = {}) {
        ParamDlgBLine3 dlg(&mendra);
        dlg.m_Definition = given;
        // Makes a save land in the scratch file, which the tests read back through the fixture's
        // file member.
        dlg.m_AppPath = folder.Path();
        dlg.m_HelpFile = kHelpFile;
        Run run;
        run.result = RunModal(dlg, std::move(script), answers);
        run.modified = dlg.m_bModified;
        run.ok = dlg.m_bOK;
        run.definition = dlg.m_Definition;
        return run;
    }

    // GetMenuState returns a set of flags, so the grayed bit is masked out. MF_BYCOMMAND makes the
    // lookup go by command id instead of by position.
    static bool SaveGrayed(platform::Dialog& d) {
        return (d.GetMenu()->GetMenuState(D::kIdSave, platform::MF_BYCOMMAND) &
                platform::MF_GRAYED) != 0;
    }
};

// The numeric edits, gathered so that the test of a predefined chamber can check in one loop that
// each is locked.
const uint32_t kNumberFields[] = {
    D::kIdPARFactor, D::kIdTransFactor, D::kIdFlowZero,  D::kIdMaxCool, D::kIdFlowFactor,
    D::kIdDeltaCool, D::kIdMaxPAR,      D::kIdRadFactor, D::kIdVolume,  D::kIdArea};

TEST_F(ChamberParameters, APredefinedChamberIsOnlyShown) {
    CHqvFile hqv(folder.Path());
    hqv.SelectProbe(1, 2);
    // Taken before the dialog runs, so the comparison at the end shows that OK on a predefined
    // chamber does not rewrite the file.
    const std::string before = ReadBytes(file);
    const Run run = RunDialog(hqv.m_Definition, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Chamber Parameters [Predefined Chamber Type]");
             EXPECT_EQ(Text(d, D::kIdProbeName), "Auto HQV (Temp. and Light)");
             EXPECT_EQ(Text(d, D::kIdNameLabel), "Name");
             EXPECT_EQ(Text(d, D::kIdName), "HQV6 (U) Narrow");
             EXPECT_EQ(Text(d, D::kIdDescription), "Narrow Leaf (No Insert)");
             EXPECT_EQ(Text(d, D::kIdPARFactor), "1.30");
             EXPECT_EQ(Text(d, D::kIdFlowFactor), "1.00000");
             EXPECT_EQ(Text(d, D::kIdMaxPAR), "2000");
             for (uint32_t id : kNumberFields) {
                 EXPECT_FALSE(Enabled(d, id)) << id;
             }
             // Cancel is disabled as well: with nothing to change, OK is the button that closes
             // the dialog.
             for (uint32_t id : {D::kIdName, D::kIdDescription, D::kIdChamberBase, D::kIdLightType,
                                 D::kIdCustomOptions, D::kIdCancel}) {
                 EXPECT_FALSE(Enabled(d, id)) << id;
             }
             EXPECT_TRUE(SaveGrayed(d));
         }).Click(D::kIdOK);
    });
    EXPECT_EQ(run.result, IDOK);
    // No answers were passed to RunDialog either, so closing an unmodified dialog is expected to
    // bring no save question.
    EXPECT_EQ(run.modified, 0);
    EXPECT_EQ(run.ok, 1);
    EXPECT_EQ(ReadBytes(file), before);
}

// A new custom cuvette may not keep the undefined one's name; once named
// it is saved into the gap of the file's ids, byte for byte.
TEST_F(ChamberParameters, ANewCustomCuvetteIsNamedAndSavedIntoTheFirstFreeId) {
    const ProbeDefinition fresh = Fresh(1);
    const Run run = RunDialog(
        fresh,
        [](Script& s) {
            // The script tries the name twice before it gets through. OK with "Other" is refused
            // and puts the focus on the name; "other" confirmed by Enter is refused too, so case
            // does not matter, and the old text returns. Emptying the description and moving on to
            // the cooling field brings the third warning, and after a real description OK reaches
            // the save question.
            s.Do([](platform::Dialog& d) {
                 EXPECT_EQ(d.GetWindowText(), "Chamber Parameters [Custom Chamber Type]");
                 EXPECT_EQ(Text(d, D::kIdName), "Other");
                 EXPECT_EQ(Text(d, D::kIdDescription), "Custom Cuvette (Undefined)");
                 EXPECT_TRUE(Enabled(d, D::kIdCancel));
                 EXPECT_FALSE(Enabled(d, D::kIdVolume)) << "closed systems only";
                 EXPECT_FALSE(SaveGrayed(d));
             })
                .Click(D::kIdOK)
                .Do([](platform::Dialog& d) {
                    EXPECT_FALSE(d.HasEnded());
                    EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), D::kIdName);
                })
                .Type(D::kIdName, "other")
                .Key(platform::VK_RETURN)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdName), "Other"); })
                .Type(D::kIdName, "Mine")
                .Type(D::kIdDescription, "")
                .Type(D::kIdMaxCool, "200")
                .Type(D::kIdDescription, "My own cuvette")
                .Click(D::kIdOK);
        },
        [&] {
            // The answer to a warning decides what happens to the typing: IDOK leaves it in place
            // to be corrected, IDCANCEL brings the previous text back. That is why "Other" with a
            // capital is seen after the second box.
            host.ExpectMessageBox("Cannot use 'Other' as a name for a Custom Cuvette", kWarning,
                                  IDOK)
                .ExpectMessageBox("Cannot use 'other' as a name for a Custom Cuvette", kWarning,
                                  IDCANCEL)
                .ExpectMessageBox("No Description supplied for Custom Cuvette", kWarning, IDOK)
                .ExpectMessageBox(kSaveQuestion, kSaveQuestionType, IDYES);
        });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 1);
    // The unsaved id has been replaced by the one used in the file: 1001 and 1003 are taken, so
    // 1002 is the first free.
    EXPECT_EQ(run.definition.ChamberType, 1002);

    Entry saved;  // SelectProbe(1, 0): the broad insert, tungsten halogen
    saved.id = 1002;
    saved.name = "Mine";
    saved.description = "My own cuvette";
    saved.maxCool = 200;
    // FirstDifference gives -1 for equal strings. The new entry is expected between its
    // neighbours, so the file stays ordered by id instead of growing at the end.
    EXPECT_EQ(-1, FirstDifference(header(1, 1) + e1001.Bytes() + saved.Bytes() + e1003.Bytes(),
                                  ReadBytes(file)));
}

TEST_F(ChamberParameters, EachConstantIsRefusedOutsideItsRange) {
    struct Case {
        uint32_t field;
        const char* typed;
        const char* warning;
    };
    // Each value lies just outside its range, such as 0.9 against a minimum of 1.00 or 0.41
    // against a maximum of 0.40. Maximum PAR is tried on both sides, the other constants on one.
    const Case cases[] = {
        {D::kIdDeltaCool, "0.9",
         "Delta Cooling Error\r\nDelta Cooling must be between 1.00 and 50.00."},
        {D::kIdFlowZero, "50001",
         "Flow Zero Error\r\nFlow Zero must be between 0.00 and 50000.00."},
        {D::kIdFlowFactor, "0.05",
         "Flow Factor Error\r\nFlow Factor must be between 0.10 and 1000.00."},
        {D::kIdMaxCool, "256",
         "Maximum Cooling Error\r\nMaximum Cooling must be between 100.00 and 255.00."},
        {D::kIdMaxPAR, "2001", "Maximum PAR Error\r\nMaximum PAR must be between 1000 and 2000."},
        {D::kIdMaxPAR, "999", "Maximum PAR Error\r\nMaximum PAR must be between 1000 and 2000."},
        {D::kIdPARFactor, "5.1", "PAR Factor Error\r\nPar Factor must be between 0.10 and 5.00."},
        {D::kIdTransFactor, "0.41",
         "Trans Factor Error\r\nTrans Factor must be between 0.10 and 0.40."},
        {D::kIdRadFactor, "0.4",
         "Radiation Factor Error\r\nRadiation factor must be between 0.50 and 5.00."},
    };
    for (const Case& c : cases) {
        // Names the typed value in a failure message, which tells the cases apart because each
        // value occurs once.
        SCOPED_TRACE(c.typed);
        const Run run = RunDialog(
            e1001.Definition(),
            [&](Script& s) {
                s.Do([](platform::Dialog& d) {
                     EXPECT_EQ(Text(d, D::kIdNameLabel), "Name [CC]");
                     EXPECT_EQ(Text(d, D::kIdName), "First") << "the file entry's own name";
                 })
                    .Type(c.field, c.typed)
                    .Click(D::kIdOK)
                    .Do([&](platform::Dialog& d) {
                        // OK must not close the dialog over a bad value. The box was answered with
                        // IDOK, so the rejected text is still there for correction.
                        EXPECT_FALSE(d.HasEnded());
                        EXPECT_EQ(Text(d, c.field), c.typed);
                    })
                    .Click(D::kIdCancel);
            },
            [&] { host.ExpectMessageBox(c.warning, kWarning, IDOK); });
        // Only the range warning is expected in the run: the refused value does not count as a
        // change, and Cancel closes without the save question.
        EXPECT_EQ(run.result, IDCANCEL);
    }
    // Both ends are allowed.
    const Run run = RunDialog(
        e1001.Definition(),
        [](Script& s) { s.Type(D::kIdMaxPAR, "1000").Type(D::kIdMaxCool, "100").Click(D::kIdOK); },
        [&] { host.ExpectMessageBox(kSaveQuestion, kSaveQuestionType, IDNO); });
    EXPECT_EQ(run.result, IDOK);
    // Answering No skips the file only; the returned definition still carries the new values for
    // the caller.
    EXPECT_EQ(run.definition.fMaxCool, 100.0f);
    EXPECT_EQ(run.definition.fMaxQ, 1000);
}

// The 100 litre canopy may run without a flow factor; other open chambers
// need one, also when the stored value cannot be edited.
TEST_F(ChamberParameters, FlowFactorMinimumFollowsTheChamberBaseType) {
    for (int chamberBase : {13, 20}) {
        SCOPED_TRACE(chamberBase);
        Entry canopy = Named(1001, "Canopy");
        canopy.probeBase = 4;
        canopy.chamberBase = chamberBase;
        // Below the normal minimum of 0.10, so the outcome depends on the chamber base type alone.
        canopy.flowX = 0.05f;
        WriteBytes(file, header(1, 1) + canopy.Bytes());
        // Type 13 is refused although its flow factor field is disabled, so the check at OK looks
        // at the stored value too. Type 20 has the field enabled and is let through with the same
        // 0.05.
        const bool refused = chamberBase == 13;
        const Run run = RunDialog(
            canopy.Definition(),
            [&](Script& s) {
                s.Do([&](platform::Dialog& d) {
                     EXPECT_EQ(Enabled(d, D::kIdFlowFactor), !refused);
                     EXPECT_EQ(Text(d, D::kIdFlowFactor), "0.05000");
                 }).Click(D::kIdOK);
                if (refused) {
                    // After the refusal the dialog is still open, and without this click the
                    // script would have no step that ends it.
                    s.Click(D::kIdCancel);
                }
            },
            [&] {
                if (refused) {
                    host.ExpectMessageBox(
                        "Flow Factor Error\r\nFlow Factor must be between 0.10 and 1000.00.",
                        kWarning, IDOK);
                }
            });
        EXPECT_EQ(run.result, refused ? IDCANCEL : IDOK);
    }
}

TEST_F(ChamberParameters, AnotherBaseTypeKeepsWhatMakesTheCuvetteItself) {
    // Serial number 12 and boundary layer 0.45 differ from the defaults 0 and 0.3, so a base type
    // change that reset them would show up.
    Entry mine = e1001;
    mine.serial = 12;
    mine.boundaryLayer = 0.45f;
    WriteBytes(file, header(1, 1) + mine.Bytes() + e1003.Bytes());
    const std::string before = ReadBytes(file);
    const Run run = RunDialog(
        mine.Definition(),
        [](Script& s) {
            // Probe 1 chambers: 0, 1, 2, 8, 9, 10, 11, 12, 22.
            s.Select(D::kIdChamberBase, 2)
                .Do([](platform::Dialog& d) {
                    EXPECT_EQ(Text(d, D::kIdName), "First");
                    EXPECT_EQ(Text(d, D::kIdFlowFactor), "1.00000");
                })
                .Click(D::kIdOK);
        },
        [&] { host.ExpectMessageBox(kSaveQuestion, kSaveQuestionType, IDNO); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 1);
    // The definition is a mix: id, name, description, serial number and boundary layer stay with
    // the cuvette, while leaf area (2.5 to 4.5) and flow (200 to 300) come from the newly selected
    // base type.
    const ProbeDefinition& d = run.definition;
    EXPECT_EQ(d.ChamberBaseType, 2);
    EXPECT_EQ(d.ChamberType, 1001);
    EXPECT_EQ(d.Name, "First");
    EXPECT_EQ(d.Description, "First cuvette");
    EXPECT_EQ(d.SerialNumber, 12);
    EXPECT_EQ(d.BoundaryLayer, 0.45f);
    EXPECT_EQ(d.LeafArea, 4.5f) << "the narrow chamber's";
    EXPECT_EQ(d.Flow, 300.0f);
    EXPECT_EQ(ReadBytes(file), before) << "No: nothing saved";
}

TEST_F(ChamberParameters, ThePARFactorIsKeptPerLightType) {
    // Follows one factor through two light type changes. 1.5 is typed under type 2 and taken over
    // when the focus leaves the field; type 1 then shows its own 1.05, and going back to type 2
    // must bring 1.50 and not the 1.30 the entry started with.
    const Run run = RunDialog(
        e1001.Definition(),
        [](Script& s) {
            // Light types of probe 1 on the broad insert: 0, 1, 2.
            s.Type(D::kIdPARFactor, "1.5")
                .Focus(D::kIdRadFactor)
                .Select(D::kIdLightType, 1)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdPARFactor), "1.05"); })
                .Select(D::kIdLightType, 2)
                .Do([](platform::Dialog& d) { EXPECT_EQ(Text(d, D::kIdPARFactor), "1.50"); })
                .Click(D::kIdOK);
        },
        [&] { host.ExpectMessageBox(kSaveQuestion, kSaveQuestionType, IDCANCEL); });
    EXPECT_EQ(run.result, IDOK) << "OK ends with OK whatever the answer";
    EXPECT_EQ(run.definition.LightType, 2);
    // The current factor and the slot of the selected light type must agree, and the slot of type
    // 1 must be untouched by the detour.
    EXPECT_EQ(run.definition.fPARX, 1.5f);
    EXPECT_EQ(run.definition.PARFactors[2], 1.5f);
    EXPECT_EQ(run.definition.PARFactors[1], 1.05f);
}

TEST_F(ChamberParameters, CancelOffersToSaveAndEndsWithCancel) {
    // The expected file entry, differing from the one on disk in a single field.
    Entry changed = e1001;
    changed.deltaCool = 30;
    const Run run = RunDialog(
        e1001.Definition(),
        [](Script& s) {
            // Left for another field: a field left by clicking Cancel is not
            // checked, so its value would not count.
            s.Type(D::kIdDeltaCool, "30").Focus(D::kIdRadFactor).Click(D::kIdCancel);
        },
        [&] { host.ExpectMessageBox(kSaveQuestion, kSaveQuestionType, IDYES); });
    EXPECT_EQ(run.result, IDCANCEL);
    // Yes saves even on the way out through Cancel, and the existing entry 1001 is replaced where
    // it stands, with no new one added.
    EXPECT_EQ(-1, FirstDifference(header(1, 1) + changed.Bytes() + e1003.Bytes(), ReadBytes(file)));
}

TEST_F(ChamberParameters, SaveFromTheMenuAndAFullFile) {
    // The menu checks everything when it opens and again before saving.
    const Run saved = RunDialog(Fresh(1), [](Script& s) {
        s.Type(D::kIdName, "Menu")
            .Type(D::kIdDescription, "Saved from the menu")
            .Menu(D::kIdSave)
            .Click(D::kIdOK);
    });
    EXPECT_EQ(saved.result, IDOK);
    EXPECT_EQ(saved.definition.ChamberType, 1002);
    // A 16-byte header and three entries of 272 bytes, 832 in all: the two from the fixture and
    // the new one.
    EXPECT_EQ(ReadBytes(file).size(), 16u + 3 * 272u);

    std::string full = header(1, 1);
    // Ids 1001 to 1100 make 100 entries and leave no gap, so there is no id left to give to a new
    // cuvette.
    for (int32_t id = 1001; id <= 1100; ++id) {
        full += Named(id, "C" + std::to_string(id)).Bytes();
    }
    WriteBytes(file, full);
    const Run refused = RunDialog(
        Fresh(1),
        [](Script& s) {
            s.Type(D::kIdName, "One too many").Type(D::kIdDescription, "No room").Click(D::kIdOK);
        },
        [&] {
            // Yes to saving leads straight to the failure box. It offers nothing to correct, and
            // the dialog ends with OK all the same.
            host.ExpectMessageBox(kSaveQuestion, kSaveQuestionType, IDYES)
                .ExpectMessageBox("Could not get a new index for hqv file", platform::MB_OK, IDOK);
        });
    EXPECT_EQ(refused.result, IDOK);
    // Without a free id the definition keeps its unsaved type, by which a caller can tell that it
    // has no entry in the file.
    EXPECT_EQ(refused.definition.ChamberType, 1000);
    EXPECT_EQ(ReadBytes(file), full);
}

// The custom options: a serial number above 0 switches boundary layer and
// leaf area on; with 0 nothing is taken back.
TEST_F(ChamberParameters, CustomCuvetteOptions) {
    Entry mine = e1001;
    mine.serial = 0;
    WriteBytes(file, header(1, 1) + mine.Bytes());
    const Run run = RunDialog(
        mine.Definition(),
        [&](Script& s) { s.Click(D::kIdCustomOptions).Click(D::kIdCustomOptions).Click(D::kIdOK); },
        [&] {
            // Plays when the options button is clicked for the first time. With serial number 0
            // the leaf area is shown empty although the entry holds 2.5; once 5 is typed, the
            // stored 0.30 and 2.50 appear.
            host.ExpectDialog(O::IDD, [](Script& s) {
                s.Do([](platform::Dialog& d) {
                     EXPECT_EQ(d.GetWindowText(), "Custom Cuvette Options");
                     EXPECT_EQ(Text(d, O::kIdBasedOn), "Auto HQV (Temp. and Light)");
                     EXPECT_EQ(Text(d, O::kIdSerialNumber), "0");
                     EXPECT_FALSE(Enabled(d, O::kIdBoundaryLayer));
                     EXPECT_EQ(Text(d, O::kIdLeafArea), "");
                 })
                    .Type(O::kIdSerialNumber, "2001")
                    .Do([](platform::Dialog& d) {
                        EXPECT_EQ(Text(d, O::kIdSerialNumber), "2001") << "the typing stays";
                    })
                    .Type(O::kIdSerialNumber, "5")
                    .Do([](platform::Dialog& d) {
                        EXPECT_TRUE(Enabled(d, O::kIdBoundaryLayer));
                        EXPECT_EQ(Text(d, O::kIdBoundaryLayer), "0.30");
                        EXPECT_EQ(Text(d, O::kIdLeafArea), "2.50");
                    })
                    .Type(O::kIdBoundaryLayer, "1")
                    .Focus(O::kIdLeafArea)
                    .Type(O::kIdBoundaryLayer, "0.5")
                    .Type(O::kIdLeafArea, "100.5")
                    .Key(platform::VK_RETURN)
                    .Type(O::kIdLeafArea, "12")
                    .Focus(O::kIdCustomHelp)
                    .Key(platform::VK_RETURN)
                    .Key(platform::VK_RETURN)
                    .Do([](platform::Dialog& d) { EXPECT_FALSE(d.HasEnded()); })
                    .Focus(O::kIdLeafArea)
                    .Key(platform::VK_RETURN);
            });
            // The serial number is checked while typing, the other two when the field is left or
            // Enter is pressed. IDOK keeps the rejected text. Enter on the help button opens help,
            // once per key press, and leaves the dialog open; Enter in the leaf area with a valid
            // 12 closes it.
            host.ExpectMessageBox(
                    "Serial Number Error\r\nSerial Number Must be between 0 and 2000.\r\n(A value "
                    "greater than 0 activates the options.)",
                    kWarning, IDOK)
                .ExpectMessageBox("Boundary Layer Error\nRB must be between 0.10 and 0.99",
                                  kWarning, IDCANCEL)
                .ExpectMessageBox("Leaf Area Error\nLeaf area must be between 0.10 and 100.00",
                                  kWarning, IDOK)
                .ExpectHelp(kHelpFile, 10118)
                .ExpectHelp(kHelpFile, 10118);
            // Serial number 0 again: OK takes nothing.
            host.ExpectDialog(O::IDD, [](Script& s) {
                s.Do([](platform::Dialog& d) {
                     // The 5 and 12.00 come from the first round by way of the parameters dialog,
                     // since nothing has been saved to the file yet.
                     EXPECT_EQ(Text(d, O::kIdSerialNumber), "5");
                     EXPECT_EQ(Text(d, O::kIdLeafArea), "12.00");
                 })
                    .Type(O::kIdSerialNumber, "0")
                    .Do([](platform::Dialog& d) {
                        EXPECT_FALSE(Enabled(d, O::kIdLeafArea));
                        EXPECT_EQ(Text(d, O::kIdLeafArea), "");
                    })
                    .Click(O::kIdOK);
            });
            // Comes once, at the final OK, for the changes made in the first round of options.
            host.ExpectMessageBox(kSaveQuestion, kSaveQuestionType, IDNO);
        });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.modified, 1);
    // Still 5: closing the options with serial number 0 does not overwrite what the first round
    // had set.
    EXPECT_EQ(run.definition.SerialNumber, 5);
    EXPECT_EQ(run.definition.BoundaryLayer, 0.5f);
    EXPECT_EQ(run.definition.LeafArea, 12.0f);
}

}  // namespace

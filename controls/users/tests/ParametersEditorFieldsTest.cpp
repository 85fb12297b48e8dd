/*
 * Tests how the settings editor reacts when accessory, light, averaging or a block dialog changes
 * a parameter set. A test creates the files, may alter entry 0 with ChangeEntry, and then opens
 * the editor, so the alteration must come before Open to be loaded. The script runs against the
 * open dialog and compares its controls with the editor's working copy. Where saving matters, the
 * entry is read back from the file. Block dialogs opened from the editor have scripts of their
 * own, registered after the editor's and before Modal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "controls/users/tests/ParametersEditorFixture.h"
#include "lib/settings/CHqvFile.h"

namespace {

using namespace petest;

struct ParametersEditorFields : ParametersEditorFixture {
    // Entry 0 changed by edit, written over the one in the file.
    void ChangeEntry(const std::function<void(ParamSet&)>& edit) {
        // Goes through a separate file object: entry 0 is loaded, edited in place as current and
        // saved. The function must return void, because ASSERT_EQ leaves it with a plain return on
        // failure.
        CParamFile params(f.host, f.clock);
        params.path = prm;
        ASSERT_EQ(params.Load(0, 0, 0), 1);
        edit(params.current);
        ASSERT_EQ(params.DoSave(), 1);
    }
    // Gives a decoded copy of the definition kept inside the set; changing the copy does not
    // change the set.
    static ProbeDefinition DefinitionOf(const ParamSet& p) {
        return ProbeDefinition::Read(p.probeDefinition.data());
    }
    // Sets the type and the base type to the same number, as for a standard chamber. A custom one
    // differs in the two, such as 1001 over base 0.
    static void SetChamber(ParamSet& p, int chamber) {
        ProbeDefinition d = DefinitionOf(p);
        d.ChamberType = chamber;
        d.ChamberBaseType = chamber;
        d.LeafArea = 2.0f;
        // Without writing it back the edit would be lost, since d is a decoded copy.
        d.Write(p.probeDefinition.data());
    }
};

// Choosing an accessory rebuilds the definition and resets what depends on
// the probe type; another chamber of the same probe keeps the probe's values.
TEST_F(ParametersEditorFields, AccessoryChoiceResetsTheDependentValues) {
    // One accessory row and the values the working copy and the controls must show after it is
    // chosen.
    struct Case {
        int row;
        int probe;
        int chamber;
        int averaging;
        int pump;
        int soil;
        float flow;
        bool cuvette;  // light, leaf temperature, stomata and boundary layer usable
        bool averagingEnabled;
    };
    // The last row stays with the entry's probe type and keeps the averaging limit of 55. The
    // others change the probe type, which resets the limit to 30, or to 1 with averaging disabled
    // for the soil chamber.
    const Case cases[] = {
        {0, 0, -1, 30, 1, 0, 200.0f, false, true},   // "Pelno 2 Analyzer only"
        {13, 5, 15, 1, 0, 1, 150.0f, false, false},  // GKQ-1: cuvette flow 0, raised
        {11, 3, 6, 30, 1, 0, 400.0f, true, true},    // HQV4 (C): another probe type
        {6, 1, 10, 55, 1, 0, 300.0f, true, true},    // HQV5 (N): the same probe type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The files are made again for each case, so that each one starts from the same entry.
        MakeFiles({0}, {0});
        // 55 is neither 30 nor 1, so a kept limit can be told from a reset one.
        ChangeEntry([](ParamSet& p) { p.iAVBit = 55; });
        Open(0, 0);
        EXPECT_EQ(Run([&](Script& s) {
                      s.Select(PE::kIdAccessory, c.row)
                          .Do([&](platform::Dialog& d) {
                              // Read while the dialog is still open, so these are the effects of
                              // the choice itself and not of saving.
                              const ParamSet& w = editor->m_WorkingCopy;
                              const ProbeDefinition def = DefinitionOf(w);
                              EXPECT_EQ(w.iProbeType, c.probe);
                              // The probe type is held both in the set and in the encoded
                              // definition, and the two must agree after the rebuild.
                              EXPECT_EQ(def.ProbeBaseType, c.probe);
                              EXPECT_EQ(def.ChamberType, c.chamber);
                              EXPECT_EQ(w.iAVBit, c.averaging);
                              EXPECT_EQ(w.iPumpMode, c.pump);
                              EXPECT_EQ(editor->IsSoilChamberMode(), c.soil);
                              EXPECT_EQ(w.fFlow, c.flow);
                              EXPECT_EQ(w.fRB, def.BoundaryLayer);
                              EXPECT_EQ(w.iPARType, 0);
                              if (c.probe == 5) {
                                  EXPECT_EQ(w.iRecTimeStore, 0);
                              }
                              if (c.probe == 3) {
                                  EXPECT_EQ(w.iControlT, 0);
                              }
                              // These four controls depend on a cuvette and are enabled or
                              // disabled together.
                              for (uint32_t id : {PE::kIdLightList, PE::kIdLeafTemp, PE::kIdStomata,
                                                  PE::kIdBoundaryLayer}) {
                                  EXPECT_EQ(Enabled(d, id), c.cuvette) << id;
                              }
                              if (!c.cuvette) {
                                  // The disabled field shows a fixed 0.1, whatever the definition
                                  // holds.
                                  EXPECT_EQ(d.GetDlgItemText(PE::kIdBoundaryLayer), "0.1");
                              }
                              EXPECT_EQ(Enabled(d, PE::kIdAveraging), c.averagingEnabled);
                              EXPECT_EQ(d.GetDlgItemText(PE::kIdAveragingLimit),
                                        std::to_string(c.averaging == 1 ? 1 : c.averaging));
                              EXPECT_EQ(Enabled(d, PE::kIdCuvetteEnvironment), c.probe != 5);
                              EXPECT_EQ(Combo(d, PE::kIdAccessory).GetCurSel(), c.row);
                              // The title reports the change as soon as the accessory is chosen,
                              // before anything is saved.
                              EXPECT_EQ(d.GetWindowText(), "Settings - Test [Modified]");
                          })
                          .Click(PE::kIdCancel);
                  }),
                  IDCANCEL);
    }
}

// "Pelno 2 Analyzer only" saved: probe type 0 without a chamber and the
// boundary layer of the disabled field.
TEST_F(ParametersEditorFields, AnalyserOnlyIsSavedWithTheFixedBoundaryLayer) {
    MakeFiles({0}, {0});
    // Starts from 0.5, so the 0.1 found at the end must come from choosing the accessory.
    ChangeEntry([](ParamSet& p) { p.fRB = 0.5f; });
    Open(0, 0);
    Expect([](Script& s) { s.Select(PE::kIdAccessory, 0).Click(PE::kIdOK); });
    // OK on a changed entry asks before it saves, and Yes writes the file. The tests that end with
    // Cancel expect no such question.
    f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDYES);
    EXPECT_EQ(Modal(), IDOK);
    // Reads the entry back from the file, which shows what was saved rather than what the editor
    // holds.
    const ParamSet saved = LoadEntry(0);
    EXPECT_EQ(saved.iProbeType, 0);
    EXPECT_EQ(DefinitionOf(saved).ChamberType, -1);
    EXPECT_EQ(saved.fRB, 0.1f);
}

// The add-on module: the LED light is forced and the module's options are
// asked for; not accepting them brings the former accessory back.
TEST_F(ParametersEditorFields, TheAddOnModuleAsksForItsOptions) {
    // The result stands for how the options were left: 0 brings back row 1 and plugin type 0, 100
    // keeps the module with type 1 and locks the light list.
    struct Case {
        int32_t result;
        int row;
        int pluginType;
        bool lightEnabled;
    };
    const std::string kfl = dir.Write("Module.kfl", "module");
    for (const Case& c : {Case{0, 1, 0, true}, Case{100, 19, 1, false}}) {
        SCOPED_TRACE(c.result);
        MakeFiles({0}, {0});
        // Chamber 0 makes the editor open on row 1, the accessory that must return when the
        // options are not accepted.
        ChangeEntry([](ParamSet& p) { SetChamber(p, 0); });
        // Counts the calls, because the checks inside the callback would pass unnoticed if it were
        // not called at all.
        int calls = 0;
        // Takes the place of the options dialog. It fills in file, id and index in both cases, so
        // the result alone decides whether the module is used.
        f.events.editPluginOptions = [&](int16_t type, int16_t option, std::string& file,
                                         int32_t& id, int32_t& idx, int32_t& result,
                                         const std::string& userDir) {
            ++calls;
            EXPECT_EQ(type, 1);
            EXPECT_EQ(option, 0);
            EXPECT_EQ(userDir, dir.Path());
            file = kfl;
            id = 7;
            idx = 2;
            result = c.result;
        };
        Open(0, 0);
        EXPECT_EQ(Run([&](Script& s) {
                      s.Do([](platform::Dialog& d) {
                           EXPECT_EQ(Combo(d, PE::kIdAccessory).GetCurSel(), 1);
                       })
                          .Select(PE::kIdAccessory, PE::kRowAddOnModule)
                          .Do([&](platform::Dialog& d) {
                              EXPECT_EQ(Combo(d, PE::kIdAccessory).GetCurSel(), c.row);
                              EXPECT_EQ(editor->GetPluginType(), c.pluginType);
                              EXPECT_EQ(editor->m_WorkingCopy.addOnType, c.pluginType);
                              EXPECT_EQ(Enabled(d, PE::kIdLightList), c.lightEnabled);
                              // File, id and index are compared just for the accepted case; they
                              // must be the ones the callback supplied.
                              if (c.pluginType == 1) {
                                  EXPECT_EQ(editor->m_WorkingCopy.iLightType, 1);
                                  EXPECT_EQ(editor->m_WorkingCopy.addOnFile.Get(), kfl);
                                  EXPECT_EQ(editor->m_WorkingCopy.addOnId, 7);
                                  EXPECT_EQ(editor->m_WorkingCopy.addOnIndex, 2);
                              }
                          })
                          .Click(PE::kIdCancel);
                  }),
                  IDCANCEL);
        EXPECT_EQ(calls, 1);
    }
}

// An add-on module without an existing settings file blocks OK.
TEST_F(ParametersEditorFields, TheAddOnModuleNeedsItsFile) {
    MakeFiles({0}, {0});
    ChangeEntry([](ParamSet& p) { SetChamber(p, 0); });
    f.events.editPluginOptions = [&](int16_t, int16_t, std::string& file, int32_t&, int32_t&,
                                     int32_t& result, const std::string&) {
        // Names a file that the test does not create, so choosing the module succeeds but OK finds
        // no settings file.
        file = dir.File("missing.kfl");
        result = 200;
    };
    Open(0, 0);
    Expect([](Script& s) {
        // OK is refused and the editor stays open, so the script needs the Cancel to finish.
        s.Select(PE::kIdAccessory, PE::kRowAddOnModule).Click(PE::kIdOK).Click(PE::kIdCancel);
    });
    // The missing file is reported before any question about saving; no such question is expected
    // here.
    f.host.ExpectMessageBox("No valid KFL file set.\r\nPlease check your settings.", IDOK);
    EXPECT_EQ(Modal(), IDCANCEL);
    EXPECT_EQ(LoadEntry(0).addOnType, 0) << "nothing saved";
}

// "Enable Averaging": checked, a limit of 1 becomes 30; unchecked, the limit
// is 1 and cannot be edited.
TEST_F(ParametersEditorFields, AveragingCheckBox) {
    MakeFiles({0}, {0});
    // A stored limit of 1 means averaging is off, so the editor opens with the box unchecked and
    // the limit locked.
    ChangeEntry([](ParamSet& p) { p.iAVBit = 1; });
    Open(0, 0);
    // Checking the box turns 1 into 30. The 45 typed next is dropped when the box is unchecked,
    // and the limit is 1 again.
    EXPECT_EQ(Run([](Script& s) {
                  s.Do([](platform::Dialog& d) {
                       EXPECT_EQ(d.IsDlgButtonChecked(PE::kIdAveraging), 0);
                       EXPECT_FALSE(Enabled(d, PE::kIdAveragingLimit));
                       EXPECT_EQ(d.GetDlgItemText(PE::kIdAveragingLimit), "1");
                   })
                      .Click(PE::kIdAveraging)
                      .Do([](platform::Dialog& d) {
                          EXPECT_TRUE(Enabled(d, PE::kIdAveragingLimit));
                          EXPECT_EQ(d.GetDlgItemText(PE::kIdAveragingLimit), "30");
                      })
                      .Type(PE::kIdAveragingLimit, "45")
                      .Click(PE::kIdAveraging)
                      .Do([](platform::Dialog& d) {
                          EXPECT_FALSE(Enabled(d, PE::kIdAveragingLimit));
                          EXPECT_EQ(d.GetDlgItemText(PE::kIdAveragingLimit), "1");
                          EXPECT_EQ(d.GetWindowText(), "Settings - Test [Modified]");
                      })
                      .Click(PE::kIdCancel);
              }),
              IDCANCEL);
}

// The light type: the definition's factors for it.
TEST_F(ParametersEditorFields, AnotherLightTypeTakesItsFactors) {
    MakeFiles({0}, {0});
    Open(0, 0);
    EXPECT_EQ(Run([](Script& s) {
                  s.SelectText(PE::kIdLightList, "Ambient")
                      .Do([](platform::Dialog&) {})
                      .Click(PE::kIdCancel);
              }),
              IDCANCEL);
    // The editor keeps its working copy after the dialog closes, even on Cancel, so the outcome
    // can be read here.
    const ParamSet& w = editor->m_WorkingCopy;
    const ProbeDefinition d = DefinitionOf(w);
    EXPECT_EQ(w.iLightType, 0);
    EXPECT_EQ(d.LightType, 0);
    // The expected factors are looked up in the probe and chamber file instead of being written as
    // numbers, so the test follows that file's contents.
    CHqvFile hqv(dir.Path());
    hqv.SelectProbe(1, 2);
    hqv.SelectLightSource(0);
    EXPECT_EQ(d.fPARX, hqv.m_Definition.fPARX);
    EXPECT_EQ(w.fTrans, hqv.m_Definition.Transmission);
    // Cancel does not clear the modified state; the working copy still differs from the entry.
    EXPECT_EQ(editor->IsParamsModified(), 1);
}

// A custom cuvette of the probe and chamber file is listed after the
// standard rows and shown when the entry uses it; cancelling the cuvette
// dialog leaves the chamber as it was.
TEST_F(ParametersEditorFields, CustomCuvettes) {
    MakeFiles({0}, {0});
    {
        // The inner scope ends this file object before the editor is opened on the same folder.
        CHqvFile hqv(f.host, dir.Path());
        // The custom cuvette starts from the definition selected here and gets its own type, 1001,
        // while base type 0 still ties it to the standard chamber.
        hqv.SelectProbe(1, 0);
        hqv.m_Definition.ChamberType = 1001;
        hqv.m_Definition.ChamberBaseType = 0;
        hqv.m_Definition.Name = "Mine";
        ASSERT_EQ(hqv.DoSave(), 1);
    }
    // Makes entry 0 use the custom cuvette, so the editor has to find and select its row on
    // opening.
    ChangeEntry([](ParamSet& p) {
        ProbeDefinition d = DefinitionOf(p);
        d.ChamberType = 1001;
        d.ChamberBaseType = 0;
        d.Write(p.probeDefinition.data());
    });
    Open(0, 0);
    Expect([](Script& s) {
        s.Do([](platform::Dialog& d) {
             auto& accessory = Combo(d, PE::kIdAccessory);
             // Rows count from 0, so the standard ones end at kAccessoryRows - 1 and the first
             // custom cuvette sits at index kAccessoryRows.
             ASSERT_EQ(accessory.GetCount(), PE::kAccessoryRows + 1);
             EXPECT_EQ(accessory.GetLBText(PE::kAccessoryRows), "[CC] Mine");
             // The row carries the chamber type as its item data, since its position alone does
             // not tell which custom cuvette it is.
             EXPECT_EQ(accessory.GetItemData(PE::kAccessoryRows), 1001);
             EXPECT_EQ(accessory.GetCurSel(), PE::kAccessoryRows);
         })
            .Click(PE::kIdCustomAccessory)
            .Click(PE::kIdCancel);
    });
    // The cuvette dialog opens inside the editor's own modal run when its button is clicked, and
    // 327 cancels it.
    f.host.ExpectDialog(215, [](Script& s) { s.Click(327); });
    EXPECT_EQ(Modal(), IDCANCEL);
    const ProbeDefinition d = DefinitionOf(editor->m_WorkingCopy);
    EXPECT_EQ(d.ChamberType, 1001);
    EXPECT_EQ(d.ChamberBaseType, 0);
}

// Each block dialog hands its values back only after OK; the clock's line
// goes to the analyser.
TEST_F(ParametersEditorFields, BlockDialogsHandTheirValuesBack) {
    // Describes one block dialog: the button that opens it, an edit to make, and how to read the
    // edited value from the set.
    struct Case {
        uint32_t button;
        uint32_t dialog;
        std::function<void(Script&)> change;
        // Converts to int, so that members of different types can share one pair of expected
        // numbers.
        std::function<int(const ParamSet&)> value;
        int before;
        int after;
    };
    const Case cases[] = {
        {PE::kIdSystemSetup, 210, [](Script& s) { s.Click(230).Type(231, "1500"); },
         [](const ParamSet& p) { return static_cast<int>(p.iPARType); }, 0, 1500},
        {PE::kIdCuvetteEnvironment, 211, [](Script& s) { s.Type(237, "500"); },
         [](const ParamSet& p) { return static_cast<int>(p.iControlC); }, 380, 500},
        {PE::kIdAnalogOutputs, 217, [](Script& s) { s.Type(250, "400"); },
         [](const ParamSet& p) { return static_cast<int>(p.fLowC); }, 0, 400},
    };
    // Made once for all cases: the editor is always cancelled and saves nothing, so each run finds
    // the same starting values.
    MakeFiles({0}, {0});
    for (const Case& c : cases) {
        // 327 ends the block dialog with Cancel and 326 with OK.
        for (const uint32_t end : {327u, 326u}) {
            // Puts both numbers into one trace value: dialog 210 ended by 327 shows as 210327.
            SCOPED_TRACE(c.dialog * 1000 + end);
            Open(0, 0);
            Expect([&](Script& s) {
                s.Click(c.button)
                    .Do([&](platform::Dialog& d) {
                        // This step runs after the block dialog has closed, so the working copy
                        // must hold the new value after OK and the former one after Cancel.
                        EXPECT_EQ(c.value(editor->m_WorkingCopy), end == 326u ? c.after : c.before);
                        EXPECT_EQ(d.GetWindowText(),
                                  end == 326u ? "Settings - Test [Modified]" : "Settings - Test ");
                    })
                    .Click(PE::kIdCancel);
            });
            // The edit is made for both endings, so the Cancel run shows that a typed value is
            // really dropped.
            f.host.ExpectDialog(c.dialog, [&](Script& s) {
                c.change(s);
                s.Click(end);
            });
            EXPECT_EQ(Modal(), IDCANCEL);
        }
    }
}

TEST_F(ParametersEditorFields, TheClockLineGoesToTheAnalyser) {
    MakeFiles({0}, {0});
    // The third argument is 1 in the two clock tests; the button for the clock is expected to be
    // enabled then.
    Open(0, 0, 1);
    Expect([](Script& s) {
        s.Do([](platform::Dialog& d) { EXPECT_TRUE(Enabled(d, PE::kIdPelnoTime)); })
            .Click(PE::kIdPelnoTime)
            .Click(PE::kIdCancel);
    });
    // The clock dialog is accepted unedited, so the line carries whatever time it opened with.
    f.host.ExpectDialog(212, [](Script& s) { s.Click(326); });
    EXPECT_EQ(Modal(), IDCANCEL);
    ASSERT_EQ(f.events.bLines.size(), 1u);
    // rfind from position 0 matches just at the start, so this is a prefix test. The rest of the
    // line depends on the clock and is left open.
    EXPECT_EQ(f.events.bLines[0].rfind("6:6,", 0), 0u) << f.events.bLines[0];
}

// The analyser's clock dates every record: a clock field left empty or half
// typed is refused on OK with its range, and nothing reaches the analyser.
TEST_F(ParametersEditorFields, AClockFieldLeftEmptyOrHalfTypedSendsNothing) {
    struct Case {
        uint32_t field;
        const char* typed;
        const char* warning;
    };
    // The single digit "2" must be refused as half typed and not read as the year 2002.
    const Case cases[] = {
        {249, "",
         "Year Error\nYear is entered in a 2 digit format, ie 01 == 2001\nYear  must be "
         "between 0 and 99"},
        {249, "2",
         "Year Error\nYear is entered in a 2 digit format, ie 01 == 2001\nYear  must be "
         "between 0 and 99"},
        {247, "", "Minute Error\nMinute must be between 0 and 59"},
        {245, "", "Month Error\nValues for Month must be between 1 and 12"},
    };
    MakeFiles({0}, {0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        // The event record outlives the loop's rounds, so lines from an earlier case have to be
        // cleared before the next one.
        f.events.bLines.clear();
        Open(0, 0, 1);
        Expect([](Script& s) { s.Click(PE::kIdPelnoTime).Click(PE::kIdCancel); });
        // OK is refused, so the clock dialog stays open with the focus on the wrong field, and 327
        // then cancels it without producing a line.
        f.host.ExpectDialog(212, [&](Script& s) {
            s.Type(c.field, c.typed)
                .Click(326)
                .Do([&](platform::Dialog& d) {
                    EXPECT_FALSE(d.HasEnded());
                    EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), c.field) << "to be corrected";
                })
                .Click(327);
        });
        // A single box is expected, although clicking OK also leaves the edited field.
        f.host.ExpectMessageBox(c.warning, IDOK);
        EXPECT_EQ(Modal(), IDCANCEL);
        // Compared with an empty list rather than by size, so a failure prints the lines that were
        // sent.
        EXPECT_EQ(f.events.bLines, std::vector<std::string>{});
    }
}

}  // namespace

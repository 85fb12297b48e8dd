#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/users/tests/ParametersEditorFixture.h"
#include "lib/settings/CKflFile.h"

namespace {

using namespace petest;

struct ParametersEditorTest : ParametersEditorFixture {
    // Deletes with the button and cancels the editor; the list shows then
    // what is left, with the neighbour that took the deleted one's place.
    void ExpectDeleteShows(uint32_t button, uint32_t list, int remaining, std::string shown,
                           std::string why) {
        Expect([=](Script& s) {
            s.Click(button)
                .Do([=](platform::Dialog& d) {
                    auto& items = Combo(d, list);
                    ASSERT_EQ(items.GetCount(), remaining);
                    EXPECT_EQ(items.GetLBText(items.GetCurSel()), shown) << why;
                })
                .Click(PE::kIdCancel);
        });
    }
};

// Opening: the entry and the set the control gave, the lists, the caption
// and the enabling of add and delete.
TEST_F(ParametersEditorTest, OpensOnTheGivenSetAndEntry) {
    MakeFiles({0, 1}, {0});
    Open(0, 1);
    EXPECT_EQ(Run([](Script& s) {
                  s.Do([](platform::Dialog& d) {
                       EXPECT_EQ(d.GetWindowText(), "Settings - Test ");
                       auto& entries = Combo(d, PE::kIdParamList);
                       ASSERT_EQ(entries.GetCount(), 2);
                       EXPECT_EQ(entries.GetLBText(entries.GetCurSel()), "Entry 1");
                       auto& sets = Combo(d, PE::kIdSetList);
                       ASSERT_EQ(sets.GetCount(), 1);
                       EXPECT_EQ(sets.GetLBText(0), "Set 0");
                       EXPECT_TRUE(Enabled(d, PE::kIdParamDelete)) << "two entries";
                       EXPECT_TRUE(Enabled(d, PE::kIdParamAdd));
                       EXPECT_FALSE(Enabled(d, PE::kIdSetDelete)) << "one set";
                       EXPECT_TRUE(Enabled(d, PE::kIdSetAdd));
                       EXPECT_FALSE(Enabled(d, PE::kIdGraphingOptions));
                       EXPECT_FALSE(Enabled(d, PE::kIdPelnoTime)) << "not connected";
                       EXPECT_FALSE(d.GetDlgItem(PE::kIdProbeList)->IsWindowVisible());
                       auto& accessory = Combo(d, PE::kIdAccessory);
                       EXPECT_EQ(accessory.GetCount(), PE::kAccessoryRows);
                       EXPECT_EQ(accessory.GetCurSel(), 3) << "the narrow insert, chamber 2";
                       EXPECT_EQ(d.GetDlgItemText(PE::kIdLeafArea), "4");
                       EXPECT_EQ(d.GetDlgItemText(PE::kIdBoundaryLayer), "0.3");
                       EXPECT_EQ(d.GetDlgItemText(PE::kIdStomata), "50");
                       EXPECT_EQ(d.GetDlgItemText(PE::kIdAnalysisFlow), "100");
                       EXPECT_EQ(d.IsDlgButtonChecked(PE::kIdAveraging), 1);
                       EXPECT_EQ(d.GetDlgItemText(PE::kIdAveragingLimit), "30");
                   }).Click(PE::kIdCancel);
              }),
              IDCANCEL);
    EXPECT_EQ(editor->IsParamsModified(), 0);
}

// An entry that is not in the file any more: the one the index block names
// is edited, with the reason, and the editor starts unmodified.
TEST_F(ParametersEditorTest, MissingIndexFallsBackToTheStoredEntry) {
    MakeFiles({0, 1}, {0});
    Open(0, 5);
    // The reason comes while the editor opens, before it shows.
    f.host.ExpectMessageBox("Index not found\r\nDefault Parameter has been selected", IDOK);
    EXPECT_EQ(Run([](Script& s) {
                  s.Do([](platform::Dialog& d) {
                       EXPECT_EQ(d.GetWindowText(), "Settings - Test ");
                   }).Click(PE::kIdCancel);
              }),
              IDCANCEL);
    EXPECT_EQ(editor->m_iParamIndex, 1) << "the index block names the last entry written";
    EXPECT_EQ(editor->m_WorkingCopy.name.Get(), "Entry 1");
}

// Adding an entry, based on the current one or on defaults; the new entry
// is in the file and shown.
TEST_F(ParametersEditorTest, AddsAnEntryBasedOnTheCurrentOneOrOnDefaults) {
    struct Case {
        int answer;
        float leafArea;
    };
    for (const Case& c : {Case{IDYES, 3.0f}, Case{IDNO, 2.5f}}) {
        SCOPED_TRACE(c.answer);
        MakeFiles({0, 1}, {0});
        Open(0, 0);
        Expect([](Script& s) {
            s.Click(PE::kIdParamAdd)
                .Do([](platform::Dialog& d) {
                    auto& entries = Combo(d, PE::kIdParamList);
                    ASSERT_EQ(entries.GetCount(), 3);
                    EXPECT_EQ(entries.GetLBText(entries.GetCurSel()), "Default Prm Name 3");
                })
                .Click(PE::kIdCancel);
        });
        f.host.ExpectMessageBox("Add based on Current Parameters?", kYesNoCancelQuestion, c.answer);
        EXPECT_EQ(Modal(), IDCANCEL);
        const ParamSet added = LoadEntry(2);
        EXPECT_EQ(added.name.Get(), "Default Prm Name 3");
        EXPECT_EQ(added.index, 2);
        EXPECT_NE(added.id, 0);
        EXPECT_EQ(added.id, editor->m_iParamID);
        EXPECT_EQ(added.fLAR, c.leafArea);
        EXPECT_EQ(EntryCount(), 3);
    }
}

// Deleting: the entry in use is refused; another goes from the file and the
// nearest entry is shown.
TEST_F(ParametersEditorTest, DeletesAnEntryUnlessTheControlUsesIt) {
    MakeFiles({0, 1, 2}, {0});
    Open(0, 0);
    Expect([](Script& s) { s.Click(PE::kIdParamDelete).Click(PE::kIdCancel); });
    f.host.ExpectMessageBox("This definition is currently in use.\r\nCannot Delete",
                            platform::MB_OK | platform::MB_ICONWARNING, IDOK);
    EXPECT_EQ(Modal(), IDCANCEL);
    EXPECT_EQ(EntryCount(), 3);

    Open(0, 1);
    ExpectDeleteShows(PE::kIdParamDelete, PE::kIdParamList, 2, "Entry 2",
                      "the nearest entry above");
    f.host.ExpectMessageBox("Delete Parameter settings from file?",
                            platform::MB_OKCANCEL | platform::MB_ICONQUESTION, IDOK);
    EXPECT_EQ(Modal(), IDCANCEL);
    EXPECT_EQ(EntryCount(), 2);
    EXPECT_EQ(LoadEntry(2).name.Get(), "Entry 2");
    CParamFile params(f.host, f.clock);
    params.path = prm;
    EXPECT_EQ(params.Load(1, 0, 0), 0);
    EXPECT_EQ(params.status, kStatusIndexNotFound);
}

// Renaming: another entry's name in any case is refused; the entry's own
// name in other letters is taken and saved on OK.
TEST_F(ParametersEditorTest, RenamesAnEntry) {
    MakeFiles({0, 1}, {0});
    Open(0, 1);
    Expect([](Script& s) {
        s.Click(PE::kIdParamRename)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetWindowText(), "Settings - Test ") << "refused";
            })
            .Click(PE::kIdParamRename)
            .Do([](platform::Dialog& d) {
                auto& entries = Combo(d, PE::kIdParamList);
                EXPECT_EQ(entries.GetLBText(entries.GetCurSel()), "ENTRY 1");
                EXPECT_EQ(d.GetWindowText(), "Settings - Test [Modified]");
            })
            .Click(PE::kIdOK);
    });
    f.host.ExpectDialog(239, [](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(403), "Current entry name:");
             EXPECT_EQ(d.GetDlgItemText(404), "Entry 1");
             EXPECT_EQ(d.GetDlgItemText(406), "Entry 1");
         })
            .Type(406, "ENTRY 0")
            .Click(IDOK);
    });
    f.host.ExpectMessageBox("Name 'ENTRY 0' already in use", IDOK);
    f.host.ExpectDialog(239, [](Script& s) { s.Type(406, "ENTRY 1").Click(IDOK); });
    f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDYES);
    EXPECT_EQ(Modal(), IDOK);
    EXPECT_EQ(LoadEntry(1).name.Get(), "ENTRY 1");
    EXPECT_EQ(LoadEntry(0).name.Get(), "Entry 0");
}

// Sets: adding one (defaults), refusing to delete the one in use, deleting
// another.
TEST_F(ParametersEditorTest, AddsAndDeletesSets) {
    MakeFiles({0}, {0, 1});
    Open(0, 0);
    Expect([](Script& s) {
        s.Click(PE::kIdSetAdd)
            .Do([](platform::Dialog& d) {
                auto& sets = Combo(d, PE::kIdSetList);
                ASSERT_EQ(sets.GetCount(), 3);
                EXPECT_EQ(sets.GetLBText(sets.GetCurSel()), "Default Set Name 3");
            })
            .Select(PE::kIdSetList, 0)
            .Click(PE::kIdSetDelete)
            .Click(PE::kIdCancel);
    });
    f.host.ExpectMessageBox("Add definition based on Current Settings?", kYesNoCancelQuestion,
                            IDNO);
    f.host.ExpectMessageBox("This setting is currently in use.\r\nCannot delete", IDOK);
    EXPECT_EQ(Modal(), IDCANCEL);
    EXPECT_EQ(SetCount(), 3);

    Open(1, 0);
    ExpectDeleteShows(PE::kIdSetDelete, PE::kIdSetList, 2, "Default Set Name 3",
                      "the next set above");
    f.host.ExpectMessageBox("Delete Setting from file?",
                            platform::MB_YESNO | platform::MB_ICONQUESTION, IDYES);
    EXPECT_EQ(Modal(), IDCANCEL);
    EXPECT_EQ(SetCount(), 2);
}

// A leaf area and a zero mode edited and saved on OK: the file changes in
// exactly those bytes of the entry, and the index block names it.
TEST_F(ParametersEditorTest, SavesTheEditedEntryByteForByte) {
    MakeFiles({0, 1, 2}, {0});
    const std::string before = testfiles::ReadBytes(prm);
    Open(0, 1);
    Expect([](Script& s) {
        s.Type(PE::kIdLeafArea, "6.25").Select(PE::kIdZeroMode, 3).Click(PE::kIdOK);
    });
    f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDYES);
    EXPECT_EQ(Modal(), IDOK);

    std::string expected = before;
    const size_t entry = CIndexedFile::kRecordsOffset + 1 * ParamSet::kSize;
    expected.replace(CIndexedFile::kIndexBlockOffset, 8, le32(1) + le32(101));
    expected.replace(entry + ParamSet::kOffZType, 2, le16(3));
    expected.replace(entry + ParamSet::kOffLAR, 4, f32(6.25f));
    EXPECT_TRUE(testfiles::SameBytes(expected, testfiles::ReadBytes(prm)));
    EXPECT_EQ(testfiles::FirstDifference(expected, testfiles::ReadBytes(prm)), -1);
    EXPECT_EQ(f.ctrl.GetCurrentParams().fLAR, 6.25f) << "the control runs the edited entry";
}

// Field checks on OK, in their order: the first refused value keeps the
// editor open with the focus on it.
TEST_F(ParametersEditorTest, OkChecksTheFieldsInOrder) {
    struct Case {
        uint32_t id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {PE::kIdLeafArea, "1000", "Leaf Area Error\nLeaf area must be between 0.10 and 999.90"},
        {PE::kIdBoundaryLayer, "0.05", "Boundary Layer Error\nRB must be between 0.10 and 0.99"},
        {PE::kIdStomata, "abc",
         "Stomatal Ratio Error\nStomatal Ratio must be between 0.00 and 100.00 ."},
        {PE::kIdAnalysisFlow, "101", "Analysis Flow Error.\nFlow must be between 50 and 100"},
        {PE::kIdAveragingLimit, "0", "Averaging Limit Error\nLimit is between 1 and 999"},
    };
    MakeFiles({0}, {0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Open(0, 0);
        Expect([&](Script& s) {
            s.Type(c.id, c.text)
                .Click(PE::kIdOK)
                .Do([&](platform::Dialog& d) { EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), c.id); })
                .Click(PE::kIdCancel);
        });
        f.host.ExpectMessageBox(c.message, IDOK);
        EXPECT_EQ(Modal(), IDCANCEL);
        EXPECT_EQ(LoadEntry(0).fLAR, 3.0f) << "Cancel saves nothing";
    }
}

// What OK hands to the control: a transfer while connected with "update"
// checked, nothing when unchecked, offline work when not connected.
TEST_F(ParametersEditorTest, OkHandsTheEntryToTheControl) {
    struct Case {
        int connected;
        bool uncheck;
        std::vector<int16_t> transfers;
        int offline;
    };
    const Case cases[] = {
        {1, false, {4}, 0},
        {1, true, {}, 0},
        {0, false, {}, 1},
    };
    MakeFiles({0}, {0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connected * 10 + (c.uncheck ? 1 : 0));
        f.events.transfers.clear();
        f.events.offlineRequests = 0;
        Open(0, 0, c.connected);
        Expect([&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(Enabled(d, PE::kIdAutoUpdate), c.connected == 1);
                EXPECT_EQ(d.IsDlgButtonChecked(PE::kIdAutoUpdate), 1);
            });
            if (c.uncheck) {
                s.Click(PE::kIdAutoUpdate);
            }
            s.Click(PE::kIdOK);
        });
        EXPECT_EQ(Modal(), IDOK);
        EXPECT_EQ(f.events.transfers, c.transfers);
        EXPECT_EQ(f.events.offlineRequests, c.offline);
    }
}

// The LED tuning that the transfer asks for follows the light unit that was
// in force when the editor opened.
TEST_F(ParametersEditorTest, TransferAsksForLedTuningAfterAChangedLight) {
    MakeFiles({0}, {0});
    Open(0, 0, 1);
    ProbeDefinition ambient = mendratest::CuvetteDefinition();
    ambient.LightType = 0;
    editor->m_PrevProbeDefinition = ambient;
    EXPECT_EQ(Run([](Script& s) { s.Click(PE::kIdOK); }), IDOK);
    EXPECT_EQ(f.events.transfers, std::vector<int16_t>{2}) << "now an LED light unit";
}

// The save questions on OK: No to the entry still ends with OK when the set
// needs nothing; No to the set ends with Cancel.
TEST_F(ParametersEditorTest, SaveQuestionsOnOk) {
    MakeFiles({0}, {0, 1});
    Open(0, 0);
    Expect([](Script& s) { s.Type(PE::kIdLeafArea, "7").Click(PE::kIdOK); });
    f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDNO);
    EXPECT_EQ(Modal(), IDOK);
    EXPECT_EQ(LoadEntry(0).fLAR, 3.0f) << "the file keeps the old entry";
    EXPECT_EQ(f.ctrl.GetCurrentParams().fLAR, 7.0f) << "the control gets the edited one";

    Open(0, 0);
    Expect([](Script& s) { s.Click(PE::kIdSetRename).Click(PE::kIdOK); });
    f.host.ExpectDialog(239, [](Script& s) { s.Type(406, "Other").Click(IDOK); });
    f.host.ExpectMessageBox("Save Changes to Settings File?", kYesNoCancelQuestion, IDNO);
    EXPECT_EQ(Modal(), IDCANCEL);
    CSetFile sets;
    ASSERT_EQ(sets.GetDetails(set, 0, 0, 0, 1), 1);
    EXPECT_EQ(sets.m_Set.Name, "Set 0");
}

// Cancel puts the set back as it was when it was last loaded or saved.
TEST_F(ParametersEditorTest, CancelPutsTheSetBack) {
    MakeFiles({0}, {0});
    const std::string before = testfiles::ReadBytes(set);
    Open(0, 0);
    f.events.onRecordOptions = [this] {
        // The main window's recording options change the set meanwhile.
        CSetFile sets;
        ASSERT_EQ(sets.GetDetails(set, 0, 0, 0, 1), 1);
        sets.m_Set.SettleTime = 99;
        ASSERT_EQ(sets.DoSave(), 1);
    };
    Expect([](Script& s) {
        s.Click(PE::kIdSetRename).Click(PE::kIdRecordingOptions).Click(PE::kIdCancel);
    });
    f.host.ExpectDialog(239, [](Script& s) { s.Type(406, "Renamed").Click(IDOK); });
    EXPECT_EQ(Modal(), IDCANCEL);
    EXPECT_EQ(f.events.recordOptions, std::vector<std::string>{set + ":0:200"});
    CSetFile sets;
    ASSERT_EQ(sets.GetDetails(set, 0, 0, 0, 1), 1);
    EXPECT_EQ(sets.m_Set.Name, "Renamed") << "saved before the recording options";
    EXPECT_EQ(sets.m_Set.SettleTime, 99) << "read again afterwards: Cancel keeps it";
}

// The recording options save the set and read it again; the entry's edits
// stay in the editor, unsaved, across them: the title keeps "[Modified]" and
// OK asks to save them. A value that OK would refuse stops the recording
// options with its message.
TEST_F(ParametersEditorTest, EditsOfTheEntryAreKeptAcrossTheRecordingOptions) {
    MakeFiles({0}, {0});
    Open(0, 0, 1);
    Expect([this](Script& s) {
        s.Type(PE::kIdAnalysisFlow, "80")
            .Type(PE::kIdAveragingLimit, "45")
            .Type(PE::kIdLeafArea, "6.5")
            .Click(PE::kIdRecordingOptions)
            .Do([this](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(PE::kIdAnalysisFlow), "80");
                EXPECT_EQ(d.GetDlgItemText(PE::kIdAveragingLimit), "45");
                EXPECT_EQ(d.GetDlgItemText(PE::kIdLeafArea), "6.5");
                EXPECT_EQ(d.GetWindowText(), "Settings - Test [Modified]") << "not saved yet";
                EXPECT_EQ(LoadEntry(0).iSampleFlow, 100) << "the file as it was";
            })
            .Click(PE::kIdOK);
    });
    f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDYES);
    EXPECT_EQ(Modal(), IDOK);
    EXPECT_EQ(f.events.recordOptions, std::vector<std::string>{set + ":0:200"});
    const ParamSet saved = LoadEntry(0);
    EXPECT_EQ(saved.iSampleFlow, 80);
    EXPECT_EQ(saved.iAVBit, 45);
    EXPECT_EQ(saved.fLAR, 6.5f);
    EXPECT_EQ(f.events.transfers.size(), 1u);
    EXPECT_EQ(f.ctrl.GetNextBLine(1), "1,1,45,80,1,6\r") << "what the transfer sends";

    f.events.recordOptions.clear();
    Open(0, 0, 1);
    Expect([](Script& s) {
        s.Type(PE::kIdLeafArea, "1000")
            .Click(PE::kIdRecordingOptions)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), PE::kIdLeafArea);
                EXPECT_EQ(d.GetDlgItemText(PE::kIdLeafArea), "1000") << "kept for correcting";
            })
            .Click(PE::kIdCancel);
    });
    f.host.ExpectMessageBox("Leaf Area Error\nLeaf area must be between 0.10 and 999.90", IDOK);
    EXPECT_EQ(Modal(), IDCANCEL);
    EXPECT_TRUE(f.events.recordOptions.empty());
    EXPECT_EQ(LoadEntry(0).fLAR, 6.5f);
}

// An entry edited, then the recording options (of a leaf cuvette's set or
// of the soil chamber's), then the editor ended by mouse or key: Cancel
// leaves the parameters file byte for byte as it was and sends nothing; OK
// asks to save, and what it sends holds the edit whatever the answer (No
// keeps the file as it was).
TEST_F(ParametersEditorTest, TheEntryEditedBeforeTheRecordingOptionsIsSavedOnlyOnOk) {
    using End = void (*)(Script&);
    const End cancel = [](Script& s) { s.Click(PE::kIdCancel); };
    const End escape = [](Script& s) { s.Key(platform::VK_ESCAPE); };
    const End ok = [](Script& s) { s.Click(PE::kIdOK); };
    const End enter = [](Script& s) { s.Key(platform::VK_RETURN); };
    struct Case {
        const char* name;
        bool soil;
        End end;
        int answer;  // to "Save Changes to Parameters?"; 0 for no question
    };
    const Case cases[] = {
        {"Cancel", false, cancel, 0},       {"Escape", false, escape, 0},
        {"OK, Yes", false, ok, IDYES},      {"Enter, Yes", false, enter, IDYES},
        {"OK, No", false, ok, IDNO},        {"soil, Cancel", true, cancel, 0},
        {"soil, OK, Yes", true, ok, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFiles({0}, {0});
        if (c.soil) {
            ParamSet soil = mendratest::ChamberSet(15);
            soil.index = 0;
            soil.id = 100;
            soil.name.Set("Soil");
            CParamFile params(f.host, f.clock);
            params.path = prm;
            params.current = soil;
            params.currentIndex = 0;
            params.currentId = 100;
            ASSERT_EQ(params.DoSave(), 1);
        }
        const std::string before = testfiles::ReadBytes(prm);
        const std::string sentBefore = f.ctrl.GetNextBLine(1);
        f.events.recordOptions.clear();
        f.events.transfers.clear();
        Open(0, 0, 1);
        Expect([&c](Script& s) {
            s.Type(PE::kIdAnalysisFlow, "70")
                .Click(PE::kIdRecordingOptions)
                .Do([](platform::Dialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(PE::kIdAnalysisFlow), "70");
                    EXPECT_EQ(d.GetWindowText(), "Settings - Test [Modified]");
                });
            c.end(s);
        });
        const bool endedOk = c.answer != 0;
        if (endedOk) {
            f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, c.answer);
        }
        EXPECT_EQ(Modal(), endedOk ? IDOK : IDCANCEL);
        EXPECT_EQ(f.events.recordOptions,
                  std::vector<std::string>{(c.soil ? "gkq:" : "") + set + ":0:200"});
        if (!endedOk) {
            EXPECT_TRUE(testfiles::ReadBytes(prm) == before) << "the parameters file as it was";
            EXPECT_TRUE(f.events.transfers.empty()) << "nothing sent";
            EXPECT_EQ(f.ctrl.GetNextBLine(1), sentBefore) << "the control's entry as it was";
            continue;
        }
        if (c.answer == IDYES) {
            EXPECT_EQ(LoadEntry(0).iSampleFlow, 70);
        } else {
            EXPECT_TRUE(testfiles::ReadBytes(prm) == before) << "No keeps the file as it was";
        }
        EXPECT_EQ(f.events.transfers.size(), 1u);
        EXPECT_NE(f.ctrl.GetNextBLine(1).find(",70,"), std::string::npos) << f.ctrl.GetNextBLine(1);
    }
}

// While recording the entry cannot be changed for another, nor entries or
// sets added or deleted.
TEST_F(ParametersEditorTest, RecordingKeepsTheEntry) {
    MakeFiles({0, 1}, {0, 1});
    Open(0, 0, 1);
    EXPECT_EQ(
        Run(
            [](Script& s) {
                s.Do([](platform::Dialog& d) {
                     EXPECT_EQ(d.GetWindowText(), "Settings - Test  [Recording]");
                     for (uint32_t id : {PE::kIdParamList, PE::kIdParamAdd, PE::kIdParamDelete,
                                         PE::kIdSetAdd, PE::kIdSetDelete}) {
                         EXPECT_FALSE(Enabled(d, id)) << id;
                     }
                     EXPECT_FALSE(Enabled(d, PE::kIdPelnoTime)) << "until a refresh";
                     EXPECT_TRUE(Enabled(d, PE::kIdSetList));
                 }).Click(PE::kIdCancel);
            },
            1),
        IDCANCEL);
}

// Keys: Enter on a block button opens it, Escape cancels, F1 is help.
TEST_F(ParametersEditorTest, Keys) {
    MakeFiles({0}, {0});
    Open(0, 0);
    Expect([](Script& s) {
        s.Key(platform::VK_F1)
            .Focus(PE::kIdAnalogOutputs)
            .Key(platform::VK_RETURN)
            .Key(platform::VK_ESCAPE);
    });
    f.host.ExpectHelp(f.ctrl.GetHelpPath(), 10100);
    f.host.ExpectDialog(217, [](Script& s) { s.Click(326); });
    EXPECT_EQ(Modal(), IDCANCEL);
}

// Enter and Escape in a combo box whose list is open are the list's: Enter
// takes the item the arrow key moved to, Escape closes the list without a
// choice; neither ends the editor.
TEST_F(ParametersEditorTest, EnterAndEscapeInAnOpenListStayInTheList) {
    MakeFiles({0}, {0});
    Open(0, 0);
    auto shown = std::make_shared<int>(-1);
    Expect([shown](Script& s) {
        s.Do([shown](platform::Dialog& d) { *shown = Combo(d, PE::kIdAccessory).GetCurSel(); })
            .Click(PE::kIdAccessory)
            .Key(platform::VK_DOWN)
            .Key(platform::VK_RETURN)
            .Do([shown](platform::Dialog& d) {
                auto& list = Combo(d, PE::kIdAccessory);
                EXPECT_FALSE(list.GetDroppedState());
                EXPECT_EQ(list.GetCurSel(), *shown + 1) << "Enter took the next accessory";
            })
            .Click(PE::kIdAccessory)
            .Key(platform::VK_DOWN)
            .Key(platform::VK_ESCAPE)
            .Do([shown](platform::Dialog& d) {
                auto& list = Combo(d, PE::kIdAccessory);
                EXPECT_FALSE(list.GetDroppedState());
                EXPECT_EQ(list.GetCurSel(), *shown + 1) << "Escape took nothing";
            })
            .Click(PE::kIdCancel);
    });
    EXPECT_EQ(Modal(), IDCANCEL);
}

// A parameters file that is gone: the editor starts from defaults, and OK
// saves them through the save dialog into a file the person names.
TEST_F(ParametersEditorTest, AMissingParametersFileIsSavedThroughTheSaveDialog) {
    MakeFiles({0}, {0});
    std::filesystem::remove(prm);
    Open(0, 0);
    // The repair cannot help.
    f.host.ExpectMessageBox("", IDOK, platform::ScriptedHost::Match::Contains);
    f.host.ExpectMessageBox(
        "An error has occured loading " + prm + "\nDefault Parameters have been created", IDOK);
    Expect([](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Settings - Unnamed File ");
         }).Click(PE::kIdOK);
    });
    f.host.ExpectMessageBox("No Parameters File selected.\r\nClose anyway?",
                            platform::MB_YESNO | platform::MB_ICONQUESTION, IDNO);
    const std::string chosen = dir.File("Chosen");
    f.host.ExpectFileDialog(chosen, [&](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Save Parameters File As...");
        EXPECT_EQ(r.defaultExt, "prm");
        EXPECT_EQ(r.initialFolder, dir.File("Settings"));
    });
    EXPECT_EQ(Modal(), IDOK);
    EXPECT_EQ(editor->m_szParamFile, chosen + ".prm");
    CParamFile params(f.host, f.clock);
    params.path = chosen + ".prm";
    ASSERT_EQ(params.Load(0, 0, 0), 1);
    EXPECT_EQ(params.current.name.Get(), "Default Prm Name 1");
    EXPECT_EQ(params.current.id, editor->m_iParamID);
}

// Switching to another entry or set asks about the edited entry first;
// Cancel keeps the one shown and selects it again in its list.
TEST_F(ParametersEditorTest, CancelOnTheSaveQuestionKeepsTheEntryAndSet) {
    for (const uint32_t list : {PE::kIdParamList, PE::kIdSetList}) {
        SCOPED_TRACE(list);
        MakeFiles({0, 1}, {0, 1});
        Open(0, 0);
        Expect([&](Script& s) {
            s.Type(PE::kIdLeafArea, "8")
                .Select(list, 1)
                .Do([&](platform::Dialog& d) {
                    EXPECT_EQ(Combo(d, list).GetItemData(Combo(d, list).GetCurSel()), 0);
                    EXPECT_EQ(d.GetDlgItemText(PE::kIdLeafArea), "8");
                    EXPECT_EQ(d.GetWindowText(), "Settings - Test [Modified]");
                })
                .Select(list, 1)
                .Do([&](platform::Dialog& d) {
                    EXPECT_EQ(Combo(d, list).GetItemData(Combo(d, list).GetCurSel()), 1);
                })
                .Click(PE::kIdCancel);
        });
        f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDCANCEL);
        f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDYES);
        EXPECT_EQ(Modal(), IDCANCEL);
        EXPECT_EQ(LoadEntry(0).fLAR, 8.0f) << "saved before the switch";
    }
}

// A repair that names the file to use instead, for the add-on's link.
class RepairTo : public IMendraFileRepair {
public:
    explicit RepairTo(std::string path) : path_(std::move(path)) {}
    int FixFile(int fileType, const std::string&, std::string& newPath, const std::string&,
                const std::string&) override {
        types.push_back(fileType);
        newPath = path_;
        return 1;
    }
    int MinorFileError(int, int, std::string&) override { return 0; }
    void ShowPrmDetails(const std::string&, const ParamSet&, const std::string&) override {}
    std::vector<int> types;

private:
    std::string path_;
};

// An entry whose add-on file is gone is linked to the repaired one, in the
// file at once and in the entry being edited, so that saving the edits
// keeps the repair.
TEST_F(ParametersEditorTest, ARepairedAddOnLinkIsKeptWhenTheEntryIsSaved) {
    const std::string kfl = dir.File("Repaired.kfl");
    CKflFile module(f.host, f.clock);
    module.path = kfl;
    module.currentIndex = 0;
    ASSERT_EQ(module.DoSave(), 1);
    MakeFiles({0}, {0});
    {
        CParamFile params(f.host, f.clock);
        params.path = prm;
        ASSERT_EQ(params.Load(0, 0, 0), 1);
        ProbeDefinition d = ProbeDefinition::Read(params.current.probeDefinition.data());
        d.ChamberType = 0;
        d.ChamberBaseType = 0;
        d.Write(params.current.probeDefinition.data());
        params.current.addOnType = 1;
        params.current.addOnFile.Set(dir.File("Gone.kfl"));
        params.current.addOnId = 5;
        params.current.addOnIndex = 4;
        ASSERT_EQ(params.DoSave(), 1);
    }
    RepairTo repair(kfl);
    CMendraCtrl ctrl(f.events, f.ui, f.clock, &repair);
    ctrl.SetSzAppPath(dir.Path());
    editor = std::make_unique<ParametersEditor>(ctrl);
    editor->m_szSetFile = set;
    editor->m_iSetID = 200;
    editor->m_szParamFile = prm;
    editor->m_iParamID = 100;
    editor->m_szUserDir = dir.Path();
    editor->m_szAppPath = dir.Path();
    Expect([](Script& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(Combo(d, PE::kIdAccessory).GetCurSel(), PE::kRowAddOnModule);
         })
            .Type(PE::kIdLeafArea, "9")
            .Click(PE::kIdOK);
    });
    f.host.ExpectMessageBox("Save Changes to Parameters?", kYesNoCancelWarning, IDYES);
    EXPECT_EQ(editor->DoModal(ctrl, 0), IDOK);
    f.host.Verify();
    EXPECT_EQ(repair.types, std::vector<int>{kFileTypeModule});
    const ParamSet saved = LoadEntry(0);
    EXPECT_EQ(saved.fLAR, 9.0f);
    EXPECT_EQ(saved.addOnType, 1);
    EXPECT_EQ(saved.addOnFile.Get(), kfl);
    EXPECT_EQ(saved.addOnIndex, module.currentIndex);
    EXPECT_EQ(saved.addOnId, module.currentId);
}

// A new set that cannot be written: the editor stays on the set it showed,
// so that OK never hands the control a set the file does not hold.
TEST_F(ParametersEditorTest, ASetThatCannotBeAddedLeavesTheSetShown) {
    MakeFiles({0}, {0, 1});
    Open(0, 0);
    Expect([](Script& s) {
        s.Click(PE::kIdSetAdd)
            .Do([](platform::Dialog& d) {
                auto& sets = Combo(d, PE::kIdSetList);
                EXPECT_EQ(sets.GetCount(), 2);
                EXPECT_EQ(sets.GetLBText(sets.GetCurSel()), "Set 0");
            })
            .Click(PE::kIdOK);
    });
    f.host.ExpectMessageBox("Add definition based on Current Settings?", kYesNoCancelQuestion,
                            IDNO);
    f.host.ExpectMessageBox("", IDOK, platform::ScriptedHost::Match::Contains);
    {
        const testfiles::FileSizeLimit full(7000);
        EXPECT_EQ(Modal(), IDOK);
    }
    EXPECT_EQ(editor->m_iSetIndex, 0);
    EXPECT_EQ(editor->m_iSetID, 200);
    EXPECT_EQ(SetCount(), 2);
}

}  // namespace

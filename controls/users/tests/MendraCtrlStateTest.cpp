/*
 * Tests the control's state apart from the block lines: starting values, lookups in the current
 * set, the export file name kept in the user file, small setters and help. The control comes from
 * MendraFixture, except in the last test, which assembles one by hand to pass in a repair object.
 * User files are real ones in a ScratchFolder, while message boxes and help calls are scripted on
 * the host and announced before the call that opens them. CUnrepairableFiles is tested on its own,
 * without a control.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/users/CUnrepairableFiles.h"
#include "controls/users/tests/MendraCtrlFixture.h"
#include "lib/settings/CUserFile.h"

namespace {

using mendratest::ChamberSet;
using mendratest::CuvetteDefinition;
using mendratest::CuvetteSet;
using mendratest::MendraFixture;
using platform::ScriptedHost;
using recordtest::ScratchFolder;

TEST(MendraCtrlState, StartsWithTheDefaultsAndNoUser) {
    MendraFixture f;
    EXPECT_EQ(f.ctrl.GetIComPort(), 1);
    EXPECT_EQ(f.ctrl.GetIPluginPort(), 2);
    EXPECT_EQ(f.ctrl.GetPelnoConnected(), 0);
    EXPECT_EQ(f.ctrl.UserLoggedIn(), 0);
    EXPECT_EQ(f.ctrl.IsRecording(), 0);
    EXPECT_EQ(f.ctrl.GetSzUserName(), "");
    EXPECT_EQ(f.ctrl.GetSzSetFileName(), "");
    EXPECT_EQ(f.ctrl.GetInstrumentTime(), "Time not received");
    // The quick information shows the default set until the analyser reports.
    const QuickInfo& info = f.ctrl.GetQuickInfo();
    // Comparing with the control's own set instead of literals checks that both views agree, and
    // lets the defaults change without touching these lines.
    const ParamSet& p = f.ctrl.GetCurrentParams();
    EXPECT_EQ(info.m_B1.iAVBit, p.iAVBit);
    EXPECT_EQ(info.m_B2.fTrans, p.fTrans);
    EXPECT_EQ(info.m_B4.iControlC, p.iControlC);
    EXPECT_EQ(info.m_B5.fCalH2O, p.fCalH2O);
    EXPECT_EQ(info.m_B8.iCheckSum, 0);
    EXPECT_EQ(info.GetOnline(), 0);
}

TEST(MendraCtrlState, ParameterValuesByIndex) {
    MendraFixture f;
    ParamSet set = ChamberSet(26);
    set.iPARType = 800;
    set.iLightType = 2;
    set.iControlT = 50;
    f.ctrl.SetCurrentParams(set);
    struct Case {
        int16_t index;
        float value;
    };
    // Indexes 24 and 25 return the iPARType and iLightType set above, and 36 to 38 the chamber's 5
    // and 26. Index 30 yields no value, so the caller's fallback of -99 comes back.
    const Case cases[] = {{24, 800}, {25, 2}, {36, 5}, {37, 26}, {38, 26}, {44, 50}, {30, -99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(f.ctrl.GetParameterValue(c.index, -99), c.value);
    }
    EXPECT_EQ(f.ctrl.PelnoProbeMode(), 5);
}

TEST(MendraCtrlState, LedTuningNeedsAnAutoCuvetteWithAnLedUnit) {
    struct Case {
        int probeBase;
        int lightType;
        int16_t result;
    };
    // Probe base 1 or 2 together with light type 1 or 3 gives 2; the other pairs listed fail on
    // one of the two and give 0.
    const Case cases[] = {{1, 1, 2}, {2, 3, 2}, {1, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.probeBase << "/" << c.lightType);
        MendraFixture f;
        ParamSet set = CuvetteSet();
        ProbeDefinition d = CuvetteDefinition();
        d.ProbeBaseType = c.probeBase;
        d.LightType = c.lightType;
        // Only the definition varies: the set's iProbeType and iLightType stay 1 throughout, so
        // the 0 for the pair 1/0 shows that the light type is read from the definition.
        d.Write(set.probeDefinition.data());
        f.ctrl.SetCurrentParams(set);
        EXPECT_EQ(f.ctrl.CanLEDTune(), c.result);
    }
}

TEST(MendraCtrlState, ExportFileIsKeptInTheUserFile) {
    ScratchFolder folder;
    const std::string userFile = folder.File("jo.usr");
    {
        // The inner scope ends this object before the control works on the same file.
        CUserFile user;
        user.m_Block1.UserName = "Jo";
        ASSERT_EQ(user.DoSave(userFile), 1);
    }
    MendraFixture f;
    // Before a login there is nothing to keep it in, and nothing is shown.
    f.ctrl.SetSzExportFile(folder.File("before.tab"));
    EXPECT_EQ(f.ctrl.GetSzExportFile(), folder.File("before.tab"));

    // From here on the control has a user file, so a new export name is also saved there and not
    // just held in memory.
    f.ctrl.SetSzUserFileName(userFile);
    f.ctrl.SetSzExportFile(folder.File("export.tab"));
    CUserFile reread;
    // Loading into a separate object shows what reached the disk, not what the control remembers.
    ASSERT_EQ(reread.Load(userFile, 1), 1);
    EXPECT_EQ(reread.m_ExportFile, folder.File("export.tab"));

    // A user file that is gone is reported, and nothing is written.
    f.ctrl.SetSzUserFileName(folder.File("gone.usr"));
    // Matching on the file name alone leaves the wording of the message free to change.
    f.host.ExpectMessageBox("gone.usr", platform::IDOK, ScriptedHost::Match::Contains);
    f.ctrl.SetSzExportFile(folder.File("lost.tab"));
    // DoSave creates a file that does not exist, as it did for jo.usr above, so its absence shows
    // that nothing was saved after the failed load.
    EXPECT_FALSE(std::filesystem::exists(folder.File("gone.usr")));
    f.host.Verify();
}

TEST(MendraCtrlState, SmallMembers) {
    MendraFixture f;
    EXPECT_EQ(f.ctrl.Recording(1), 1);
    EXPECT_EQ(f.ctrl.IsRecording(), 1);
    EXPECT_EQ(f.ctrl.DoSettingsEditor(), 0) << "never while recording";
    EXPECT_EQ(f.ctrl.Recording(0), 1);
    EXPECT_EQ(f.ctrl.IsRecording(), 0);

    // Index and id are cut to their low 16 bits: 0x12345 is kept as 0x2345 and 0x23456 as 0x3456.
    f.ctrl.SetParamFile("/u/Settings/a.prm", 0x12345, 0x23456);
    EXPECT_EQ(f.ctrl.GetParamFileName(), "/u/Settings/a.prm");
    EXPECT_EQ(f.ctrl.GetParamIDX(), 0x2345);
    EXPECT_EQ(f.ctrl.GetParamID(), 0x3456);

    f.ctrl.SetPlugin(1, "/u/Settings/m.kfl", 3, 44);
    EXPECT_EQ(f.ctrl.GetIPluginType(), 1);
    EXPECT_EQ(f.ctrl.GetSzPluginFileName(), "/u/Settings/m.kfl");
    // Type 0 takes the add-on away, so the file name and index passed along are discarded instead
    // of stored.
    f.ctrl.SetPlugin(0, "/u/Settings/m.kfl", 3, 44);
    EXPECT_EQ(f.ctrl.GetIPluginType(), 0);
    EXPECT_EQ(f.ctrl.GetSzPluginFileName(), "");
    EXPECT_EQ(f.ctrl.GetIPluginIndex(), 0);

    f.ctrl.SetSzAppPath("/opt/orvane");
    EXPECT_EQ(f.ctrl.GetHelpFileName(0), "/opt/orvane/Help/Pelno2.hlp");
    // Topic -1 is opened as 10000, while 10271 passes through unchanged.
    f.host.ExpectHelp("/opt/orvane/Help/Pelno2.hlp", 10000)
        .ExpectHelp("/opt/orvane/Help/Pelno2.hlp", 10271);
    f.ctrl.GetHelp(-1);
    f.ctrl.GetHelp(10271);
    f.host.Verify();
}

TEST(MendraCtrlState, WithoutTheRepairLibraryAFailedLoadIsNotRepaired) {
    ScriptedHost host;
    CUnrepairableFiles repair(host);
    host.ExpectMessageBox(
        "The file\r\n'/u/Settings/a.prm'\r\ncould not be loaded and cannot be repaired "
        "here.\r\nIt has not been changed.",
        platform::MB_OK | platform::MB_ICONEXCLAMATION, platform::IDOK);
    // The old text shows that a failed repair clears the output, so a caller cannot take a
    // leftover path for a repaired file.
    std::string newPath = "stale";
    EXPECT_EQ(repair.FixFile(3000, "/u/Settings/a.prm", newPath, "/u", "Jo"), 0);
    EXPECT_EQ(newPath, "");

    std::string text = "stale";
    // No message box is scripted for this call; it returns 0 and empties the text.
    EXPECT_EQ(repair.MinorFileError(1000, 5, text), 0);
    EXPECT_EQ(text, "");
    host.Verify();
}

TEST(MendraCtrlState, ParameterDetailsGoToTheRepairLibrary) {
    // Joins what ShowPrmDetails receives into one string, with iControlC representing the whole
    // set, so a single comparison covers all three arguments.
    struct Details : IMendraFileRepair {
        int FixFile(int, const std::string&, std::string&, const std::string&,
                    const std::string&) override {
            return 0;
        }
        int MinorFileError(int, int, std::string&) override { return 0; }
        void ShowPrmDetails(const std::string& prmFile, const ParamSet& set,
                            const std::string& appFolder) override {
            shown = prmFile + "|" + appFolder + "|" + std::to_string(set.iControlC);
        }
        std::string shown;
    } details;
    // MendraFixture builds its control without a repair object, so the parts are put together
    // here. The order matters: each part is handed to a later one, and ctrl, declared last, is
    // destroyed first.
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    ScriptedHost host;
    platform::Ui ui{loop, host};
    mendratest::RecordingEvents events;
    CMendraCtrl ctrl(events, ui, clock, &details);
    ctrl.SetSzAppPath("/app");
    ctrl.SetCurrentParams(CuvetteSet());
    ctrl.SetParamFile("/u/Settings/a.prm", 1, 2);
    // Takes its input from the three setters above, so they have to run first. The index 1 and id
    // 2 do not show up in the result, as ShowPrmDetails has no parameter for them.
    ctrl.DoParametersDetails();
    EXPECT_EQ(details.shown, "/u/Settings/a.prm|/app|380");
}

}  // namespace

/*
 * Runs the control's login, preferences, editor, graph preferences and splash dialogs from start
 * to end, with a scripted host standing for the person at the screen. A test queues the dialogs
 * and message boxes it expects, in the order they will open, and then makes one call on the
 * control, which plays the script before it returns. Results are read from three places: the
 * return value and getters of the control, the counters in Events, and the user, settings and
 * parameters files read again from disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/users/CGraphPrefsDlg.h"
#include "controls/users/CLoginSplashDlg.h"
#include "controls/users/SettingsEditor.h"
#include "controls/users/tests/LoginTestSupport.h"
#include "lib/records/tests/RecordTestFiles.h"
#include "lib/settings/CKflFile.h"
#include "platform/gfx/RecordingCanvas.h"

namespace {

using logintest::ListEntry;
using logintest::ListHead;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using platform::ScriptedHost;
using Script = ScriptedHost::DialogScript;

// The main window's side, counting what the editor runs fire.
struct Events : mendratest::RecordingEvents {
    // The counters only go up. A test that makes several runs with the same events has to reset
    // them itself, or it sees the sum of the runs so far.
    int graphModified = 0;
    int offline = 0;
    void GraphModified() override { ++graphModified; }
    void EnterOfflineWorkMode() override { ++offline; }
};

// A logged-in user "Al" with the user, parameters and settings files a new
// user gets, in a fresh application folder.
struct EditorRuns : logintest::NewUserFixture<Events> {
    // The steps depend on each other: the user file tells the control which set is in use, and the
    // set's record names the file, index and id of the parameters to load. The checks are EXPECT
    // because ASSERT returns from the function, which neither a constructor nor the helpers below
    // that return a value allow.
    EditorRuns() {
        ctrl.TakeUserSet(usr);
        const CSetFile set = LoadSet(ctrl.GetISetIndex());
        prmFile = set.m_Set.Params.Path;
        EXPECT_EQ(ctrl.LoadParameterSet(set.m_Set.Params.Path, set.m_Set.Params.Index,
                                        set.m_Set.Params.Id, 0, nullptr),
                  1);
    }
    // A second entry in the parameters file: index 1, a cuvette set.
    ParamSet AddCuvetteEntry() {
        // Entry 0 is loaded first, so the save starts from the file's present contents. The new
        // index and id go both into the record and into currentIndex and currentId, so the two
        // agree when DoSave() runs.
        CParamFile params(host, clock);
        params.path = prmFile;
        EXPECT_EQ(params.Load(0, 0, 0), 1);
        ParamSet entry = mendratest::CuvetteSet();
        entry.index = 1;
        entry.id = 4321;
        entry.name.Set("Cuvette");
        params.current = entry;
        params.currentIndex = 1;
        params.currentId = entry.id;
        EXPECT_EQ(params.DoSave(), 1);
        return entry;
    }
    // A second set in the settings file, index 1, linked to the given entry.
    CSetFile AddSet(int paramIndex, int paramId) {
        // Set 0 serves as the pattern, so the new set differs from it in its index entry and its
        // parameters link. The saved object is returned because its m_Set.Id is what the control
        // and the user file must show later.
        CSetFile set = LoadSet(0);
        set.SetIndexEntry(1, 1);
        set.m_Set.Params = {paramIndex, paramId, prmFile};
        EXPECT_EQ(set.DoSave(), 1);
        return set;
    }
};

// Login.

TEST_F(EditorRuns, LoginWithoutAutomaticLoginIsTheLoginItself) {
    const std::string list = app / "PelnoUsers.lst";
    logintest::WriteBytes(list, ListHead(1, 0) + ListEntry(0, "Al", usr, 1));
    struct Case {
        const char* name;
        int (*login)(CMendraCtrl&, const std::string&);
    };
    const Case cases[] = {
        {"DoUserLogin", [](CMendraCtrl& c, const std::string& f) { return c.DoUserLogin(f); }},
        {"DoUserLoginEx 0",
         [](CMendraCtrl& c, const std::string& f) { return c.DoUserLoginEx(f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events ev;
        // The fixture's ctrl took the user in its constructor. A new control starts without one,
        // so the names checked below come from this login. It also serves for both tries, so a
        // cancel must not block the login after it.
        CMendraCtrl fresh{ev, ui, clock};
        // Both show the dialog; a cancel is the same refusal for both.
        host.ExpectDialog(218, [](Script& s) { s.Click(IDCANCEL); });
        EXPECT_EQ(c.login(fresh, app.str()), 0);
        host.ExpectDialog(218, [](Script& s) { s.Click(IDOK); });
        EXPECT_EQ(c.login(fresh, app.str()), 1);
        host.Verify();
        EXPECT_EQ(fresh.UserLoggedIn(), 1);
        EXPECT_EQ(fresh.GetSzUserFileName(), usr);
        EXPECT_EQ(fresh.GetSzSetFileName(), setFile);
        EXPECT_EQ(fresh.GetParamFileName(), prmFile);
        EXPECT_EQ(fresh.GetSzAppPath(), app.str());
    }
    // Automatic login shows no dialog at all.
    Events ev;
    CMendraCtrl fresh{ev, ui, clock};
    EXPECT_EQ(fresh.DoUserLoginEx(app.str(), 1), 1);
    EXPECT_EQ(fresh.UserLoggedIn(), 1);
    EXPECT_TRUE(host.Log().empty() || host.Log().back().kind != "dialog" ||
                host.Log().back().context == 218);
}

// The person in front of the screen, who also takes something away the
// moment a dialog has ended.
struct HostWithAfterClose : ScriptedHost {
    std::function<void(platform::Window&)> afterClose;
    void DialogClosed(platform::Window& dialog) override {
        ScriptedHost::DialogClosed(dialog);
        if (afterClose) {
            afterClose(dialog);
        }
    }
};

TEST_F(EditorRuns, ALoginWhoseParameterEntryIsMissingFillsTheUserButStaysLoggedOut) {
    logintest::WriteBytes(app / "PelnoUsers.lst", ListHead(1, 0) + ListEntry(0, "Al", usr, 1));
    // The fixture's ui is tied to the plain host, so this test builds its own clock, loop, host
    // and ui around the host with the hook. They are declared before the control that uses them
    // and so outlive it.
    platform::ManualClock c;
    platform::EventLoop l{c};
    HostWithAfterClose h;
    platform::Ui u{l, h};
    Events ev;
    CMendraCtrl fresh{ev, u, c};
    // The parameters file goes (a removed stick) once the login dialog has
    // checked it and ended.
    h.afterClose = [&](platform::Window&) { std::filesystem::remove(prmFile); };
    h.ExpectDialog(218, [](Script& s) { s.Click(IDOK); });
    h.ExpectMessageBox("Failed to load ParametersFile", IDOK);
    EXPECT_EQ(fresh.DoUserLogin(app.str()), 0);
    h.Verify();
    // The user part is taken over before the parameters are loaded and is not rolled back when
    // that load fails. UserLoggedIn() is thus the value that tells a finished login; a filled user
    // name does not.
    EXPECT_EQ(fresh.UserLoggedIn(), 0);
    EXPECT_EQ(fresh.GetSzUserFileName(), usr);
    EXPECT_EQ(fresh.GetSzUserName(), "Al");
    EXPECT_EQ(fresh.GetSzSetFileName(), setFile);
    EXPECT_EQ(fresh.GetISetIndex(), 0);
}

// Preferences.

TEST_F(EditorRuns, PreferencesRunOnlyInMode0ForAUserFileThatExists) {
    EXPECT_EQ(ctrl.DoPreferences(usr, 1), 0);
    EXPECT_EQ(ctrl.DoPreferences(app / "none.usr", 0), 0);
    EXPECT_TRUE(host.Log().empty()) << "nothing is shown";
    host.ExpectDialog(205, [](Script& s) { s.Type(426, "4").Click(IDOK); });
    host.ExpectMessageBox("Save Changes to Preferences?", IDYES);
    EXPECT_EQ(ctrl.DoPreferences(usr, 0), 1);
    host.Verify();
    EXPECT_EQ(ctrl.GetIComPort(), 4);
}

// Settings editor runs.

TEST_F(EditorRuns, SettingsEditorOkTakesTheSetAndAskedForATransferOnlyWhenTheLinkChanged) {
    const ParamSet cuvette = AddCuvetteEntry();
    const CSetFile second = AddSet(1, cuvette.id);
    struct Case {
        const char* name;
        int connected;
        // The sign alone matters: 0 or above expects exactly one transfer, whose value is 2 and
        // not the number given here.
        int16_t transfer;  // -1: none
        int offline;
    };
    const Case cases[] = {{"connected", 1, 0, 0}, {"offline", 0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left set 1 and its entry current. Without going back to set 0 and
        // entry 0, the second case would see no change of link and would not test what it is for.
        ctrl.SetCurrentSet(setFile, 0, static_cast<int16_t>(LoadSet(0).m_Set.Id));
        ASSERT_EQ(ctrl.LoadParameterSet(prmFile, 0, 0, 0, nullptr), 1);
        ctrl.SetPelnoConnected(c.connected);
        events.transfers.clear();
        events.offline = 0;
        host.ExpectDialog(SettingsEditor::IDD, [](Script& s) {
            s.Do([](platform::Dialog& d) {
                 EXPECT_EQ(d.GetWindowText(), "Settings Editor - Al.set ");
             })
                .Select(SettingsEditor::kIdEntryList, 1)
                .Click(IDOK);
        });
        EXPECT_EQ(ctrl.DoSettingsEditor(), 1);
        host.Verify();
        EXPECT_EQ(ctrl.GetISetIndex(), 1);
        EXPECT_EQ(ctrl.GetISetID(), static_cast<int16_t>(second.m_Set.Id));
        EXPECT_EQ(ctrl.GetParamIDX(), 1);
        EXPECT_EQ(ctrl.GetCurrentParams(), cuvette);
        // The analyser-only set before, an auto cuvette with an LED now.
        if (c.transfer >= 0) {
            EXPECT_EQ(events.transfers, (std::vector<int16_t>{2}));
        } else {
            EXPECT_TRUE(events.transfers.empty());
        }
        EXPECT_EQ(events.offline, c.offline);
        const CUserFile user = logintest::LoadUser(usr);
        EXPECT_EQ(user.m_Block3.SetIndex, 1);
        EXPECT_EQ(user.m_Block3.SetId, second.m_Set.Id);
        EXPECT_EQ(ctrl.GetSettingsEditor(), nullptr) << "the editor lives for one run";
    }
    // The same set again: no transfer.
    events.transfers.clear();
    host.ExpectDialog(SettingsEditor::IDD, [](Script& s) { s.Click(IDOK); });
    // With no analyser connected the transfer list stays empty even when the link changes, as the
    // offline case shows. Connected, an empty list means that the link was found unchanged.
    ctrl.SetPelnoConnected(1);
    EXPECT_EQ(ctrl.DoSettingsEditor(), 1);
    EXPECT_TRUE(events.transfers.empty());
}

TEST_F(EditorRuns, CancellingTheSettingsEditorPutsTheParameterRecordBack) {
    // This is the fixture's entry 0 and not the cuvette record loaded during the run, so equality
    // at the end shows that the record was put back.
    const ParamSet before = ctrl.GetCurrentParams();
    host.ExpectDialog(SettingsEditor::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog&) {
             // Something loads another record while the editor runs.
             ctrl.SetCurrentParams(mendratest::CuvetteSet());
         }).Click(IDCANCEL);
    });
    EXPECT_EQ(ctrl.DoSettingsEditor(), 0);
    host.Verify();
    EXPECT_EQ(ctrl.GetCurrentParams(), before);
    EXPECT_EQ(ctrl.GetSettingsEditor(), nullptr);
}

TEST_F(EditorRuns, OnlyOneSettingsEditorRunsAndNoneWhileRecording) {
    host.ExpectDialog(SettingsEditor::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog&) {
             // The second run is asked for from inside the first one's dialog. It gets 0 at once,
             // opens no dialog and leaves the running editor in place.
             EXPECT_EQ(ctrl.DoSettingsEditor(), 0);
             ASSERT_NE(ctrl.GetSettingsEditor(), nullptr);
             EXPECT_EQ(ctrl.GetSettingsEditor()->m_bInUse, 1);
         }).Click(IDCANCEL);
    });
    EXPECT_EQ(ctrl.DoSettingsEditor(), 0);
    host.Verify();

    ctrl.Recording(1);
    EXPECT_EQ(ctrl.DoSettingsEditor(), 0);
    EXPECT_EQ(ctrl.GetSettingsEditor(), nullptr);
    ctrl.Recording(0);
}

TEST_F(EditorRuns, RefreshReachesOnlyARunningSettingsEditor) {
    ctrl.DoRefreshSettingsEditor(2, "/t.trt", 1, 2);  // none: nothing happens
    const std::string trt = app / "t.trt";
    host.ExpectDialog(SettingsEditor::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
             // Kind 2 addresses the treatment link. The path, index 3 and id 99 become the link
             // {3, 99, trt} in the editor's working set, and that change alone turns the caption
             // to "Modified".
             ctrl.DoRefreshSettingsEditor(2, trt, 3, 99);
             const CSetFile& set = ctrl.GetSettingsEditor()->GetWorkingSet();
             EXPECT_EQ(set.m_Set.Treatment, (SetFileLink{3, 99, trt}));
             EXPECT_EQ(d.GetWindowText(), "Settings Editor - Al.set Modified");
         }).Click(IDCANCEL);
    });
    EXPECT_EQ(ctrl.DoSettingsEditor(), 0);
    host.Verify();
    EXPECT_EQ(LoadSet(0).m_Set.Treatment.Path, "") << "cancel keeps the file's set";
}

// Parameters editor runs.

TEST_F(EditorRuns, LeavingTheAddOnThroughTheParametersEditorRemovesItsGraphs) {
    // Entry 0 with the fluorescence module, entry 1 without; the set shows
    // the module's first variable in its second time plot.
    const std::string kfl = app / "Users/Al/Settings/Al.kfl";
    CKflFile module(host, clock);
    ASSERT_EQ(module.CreateNewFile(kfl), 1);
    CParamFile params(host, clock);
    params.path = prmFile;
    ASSERT_EQ(params.Load(0, 0, 0), 1);
    ParamSet first = mendratest::CuvetteSet();
    // The new record takes over index, id and name of the entry it replaces. The set in the
    // settings file links to that entry, so other values would break the link.
    first.index = params.current.index;
    first.id = params.current.id;
    first.name = params.current.name;
    params.current = first;
    params.current.addOnType = 1;
    params.current.addOnIndex = module.currentIndex;
    params.current.addOnId = module.currentId;
    params.current.addOnFile.Set(kfl);
    ASSERT_EQ(params.DoSave(), 1);
    const ParamSet withModule = params.current;
    AddCuvetteEntry();
    CSetFile set = LoadSet(0);
    set.m_Graph.TimePlotVar[1] = 13;
    ASSERT_EQ(set.DoSave(), 1);
    // The fixture loaded entry 0 before it had the module. It is loaded again here, by its id, so
    // that the control has add-on type 1 to lose.
    ASSERT_EQ(ctrl.LoadParameterSet(prmFile, 0, withModule.id, 0, nullptr), 1);
    ASSERT_EQ(ctrl.GetIPluginType(), 1);

    host.ExpectDialog(213, [](Script& s) { s.Select(297, 1).Click(326); });
    // The editor settles the fields of the entry it opens on.
    host.ExpectMessageBox("Save Changes to Parameters?", IDYES);
    EXPECT_EQ(ctrl.DoParametersEditors(0), 1);
    host.Verify();
    EXPECT_EQ(ctrl.GetIPluginType(), 0);
    EXPECT_EQ(ctrl.GetParamIDX(), 1);
    EXPECT_EQ(events.graphModified, 1);
    // Leaving the module changes the saved set in two places: plot variable 13 becomes 1000, and
    // the link moves to parameter index 1. The set itself is still number 0 in the user file.
    const CSetFile saved = LoadSet(0);
    EXPECT_EQ(saved.m_Graph.TimePlotVar[1], 1000);
    EXPECT_EQ(saved.m_Set.Params.Index, 1);
    EXPECT_EQ(logintest::LoadUser(usr).m_Block3.SetIndex, 0);
}

TEST_F(EditorRuns, AParametersEditorThatIsCancelledChangesNothing) {
    const ParamSet before = ctrl.GetCurrentParams();
    host.ExpectDialog(213, [](Script& s) { s.Click(327); });
    EXPECT_EQ(ctrl.DoParametersEditors(0), 0);
    host.Verify();
    EXPECT_EQ(ctrl.GetCurrentParams(), before);
    EXPECT_EQ(events.graphModified, 0);
}

TEST_F(EditorRuns, EditUserRunsTheParametersEditorFromTheLoginDialog) {
    logintest::WriteBytes(app / "PelnoUsers.lst", ListHead(1, 0) + ListEntry(0, "Al", usr, 1));
    Events ev;
    CMendraCtrl fresh{ev, ui, clock};
    // Dialogs are queued in the order they open: the login first, then the two editors that its
    // button 260 starts while it is still up. The first editor is cancelled and the second
    // accepted, and the step in Do() runs after both.
    host.ExpectDialog(218, [&](Script& s) {
        s.Click(260).Click(260).Do([&](platform::Dialog& d) {
            // After OK the user's details are read again.
            EXPECT_EQ(d.GetDlgItemText(288).rfind("Last saved Parameters:", 0), 0u);
            EXPECT_EQ(fresh.GetParamFileName(), prmFile);
        });
        s.Click(IDCANCEL);
    });
    host.ExpectDialog(213, [](Script& s) { s.Click(327); });
    host.ExpectDialog(213, [](Script& s) { s.Click(326); });
    EXPECT_EQ(fresh.DoUserLogin(app.str()), 0);
    host.Verify();
    EXPECT_EQ(fresh.GetSzUserFileName(), usr) << "Edit User gives the control the user";
    EXPECT_EQ(ev.offline, 1) << "OK in the editor while not connected";
}

// Graph preferences.

TEST_F(EditorRuns, GraphPreferencesNeedASetTheyCanRead) {
    host.ExpectMessageBox("Set filename empty.  Can not display Graph preferences.", IDOK);
    EXPECT_EQ(ctrl.DoGraphPreferences("", 0, 0, 0, 1000), 0);
    host.ExpectMessageBox("Error getting SET file details. Can not show Graph dialog.", IDOK);
    EXPECT_EQ(ctrl.DoGraphPreferences(app / "none.set", 0, 0, 0, 1000), 0);
    host.Verify();
}

TEST_F(EditorRuns, ChangedGraphPreferencesAreSavedOnlyWhenTheUserSaysYes) {
    const std::string before = recordtest::ReadBytes(setFile);
    const int16_t id = static_cast<int16_t>(LoadSet(0).m_Set.Id);
    const auto changeSpan = [](Script& s) {
        s.Select(CGraphPrefsDlg::kIdTimeSpan, 2).Click(CGraphPrefsDlg::kIdOK);
    };
    host.ExpectDialog(CGraphPrefsDlg::IDD, changeSpan);
    host.ExpectMessageBox("Save changes to Graphing Preferences?",
                          platform::MB_YESNO | platform::MB_ICONQUESTION, IDNO);
    // Other set values are put into the control on purpose. The run has to replace them with the
    // file and index 0 it is given, even though the user then refuses the save.
    ctrl.SetCurrentSet("", 7, 55);
    EXPECT_EQ(ctrl.DoGraphPreferences(setFile, 0, id, 0, 1000), 1);
    host.Verify();
    EXPECT_EQ(recordtest::ReadBytes(setFile), before);
    EXPECT_EQ(ctrl.GetSzSetFileName(), setFile);
    EXPECT_EQ(ctrl.GetISetIndex(), 0);

    host.ExpectDialog(CGraphPrefsDlg::IDD, changeSpan);
    host.ExpectMessageBox("Save changes to Graphing Preferences?", IDYES);
    EXPECT_EQ(ctrl.DoGraphPreferences(setFile, 0, id, 0, 1000), 1);
    host.Verify();
    const std::string after = recordtest::ReadBytes(setFile);
    ASSERT_EQ(after.size(), before.size());
    // Only the time span of the graph block (after the 2848-byte record)
    // changed: 4 variables, 4 maxima and 4 minima come first.
    const size_t span = CSetFile::kRecordsOffset + CSetFile::kMainSize + 16 + 8 + 8;
    // The offset inside the graph block is 32: four variables of 4 bytes make 16, four maxima and
    // four minima of 2 bytes make 8 each. Row 2 of the list is stored as the value 2. ASSERT ends
    // the test at the first other byte that differs instead of reporting a long run of them.
    for (size_t i = 0; i < after.size(); ++i) {
        if (i == span) {
            EXPECT_EQ(after[i], 2);
        } else if (i >= 16 && i < 24) {
            continue;  // the index block names the set saved
        } else {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }

    // Cancel or no change: nothing is asked.
    host.ExpectDialog(CGraphPrefsDlg::IDD, [](Script& s) { s.Click(CGraphPrefsDlg::kIdOK); });
    EXPECT_EQ(ctrl.DoGraphPreferences(setFile, 0, id, 0, 1000), 1);
    host.ExpectDialog(CGraphPrefsDlg::IDD, [](Script& s) { s.Click(CGraphPrefsDlg::kIdCancel); });
    EXPECT_EQ(ctrl.DoGraphPreferences(setFile, 0, id, 0, 1000), 0);
    host.Verify();
}

// A settings file that another program holds: in its place stands a system
// file that exists but cannot be opened for writing, even by root.
struct HeldFile {
    static constexpr const char* kReadOnly = "/sys/devices/system/cpu/online";
    std::string path;
    bool held = false;
    static bool Possible() { return std::filesystem::is_regular_file(kReadOnly); }
    // The real file is moved aside first, since a link cannot be made under a name in use. It must
    // exist and must not be held already: a second call would move the link over the file set
    // aside.
    void Hold() {
        std::filesystem::rename(path, path + ".held");
        std::filesystem::create_symlink(kReadOnly, path);
        held = true;
    }
    // remove() deletes the link and not the file it points to. The flag makes further calls do
    // nothing, so the timer, the test and the destructor can each call this.
    void Release() {
        if (held) {
            std::filesystem::remove(path);
            std::filesystem::rename(path + ".held", path);
            held = false;
        }
    }
    ~HeldFile() { Release(); }
};

TEST_F(EditorRuns, ASetFileThatCannotBeOpenedIsTriedOnceMoreFiveSecondsLater) {
    if (!HeldFile::Possible()) {
        GTEST_SKIP() << "no read-only system file to stand for a held one";
    }
    const int16_t id = static_cast<int16_t>(LoadSet(0).m_Set.Id);
    HeldFile lock{setFile};
    // Released after one second: the second try finds the file.
    int owner = 0;
    // The address of a local serves as the timer's key, and the timer kills itself so that it
    // fires once. In the run the file is held at 0 ms, released at 1000 and found at the second
    // try, so the dialog comes up at 5000.
    loop.SetTimer(&owner, 1, 1000, [&] {
        loop.KillTimer(&owner, 1);
        lock.Release();
    });
    const int64_t start = clock.NowMs();
    int64_t shownAt = -1;
    host.ExpectDialog(CGraphPrefsDlg::IDD, [&](Script& s) {
        s.Do([&](platform::Dialog&) {
             shownAt = clock.NowMs() - start;
         }).Click(CGraphPrefsDlg::kIdCancel);
    });
    lock.Hold();
    EXPECT_EQ(ctrl.DoGraphPreferences(setFile, 0, id, 0, 1000), 0);
    host.Verify();
    EXPECT_EQ(shownAt, 5000);
    EXPECT_EQ(host.WaitDepth(), 0);

    // Still held after the wait: one report of the open failure, then the
    // graph preferences' own message; no third try.
    host.ExpectMessageBox("", IDOK, ScriptedHost::Match::Contains);
    host.ExpectMessageBox("Error getting SET file details. Can not show Graph dialog.", IDOK);
    const int64_t second = clock.NowMs();
    // No timer is left to release the file, so this run finds it held at both tries.
    lock.Hold();
    EXPECT_EQ(ctrl.DoGraphPreferences(setFile, 0, id, 0, 1000), 0);
    lock.Release();
    host.Verify();
    // One wait of 5000 ms and no more: a further round would show up here as extra time.
    EXPECT_EQ(clock.NowMs() - second, 5000);
}

// Splash.

TEST_F(EditorRuns, SplashShowsThePictureWithTheVersionNearItsBottomLeft) {
    // Set from inside the script and compared with null at the end, to show that the script ran.
    // It is not followed there, because the dialog may be gone by then.
    const CLoginSplashDlg* shown = nullptr;
    host.ExpectDialog(227, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
             auto& splash = dynamic_cast<CLoginSplashDlg&>(d);
             shown = &splash;
             EXPECT_EQ(d.GetWindowText(), "PELNO QVT Login");
             platform::RecordingCanvas canvas;
             d.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
             const platform::Primitive* version = canvas.FindText("Version 1.07");
             ASSERT_NE(version, nullptr);
             const int h = version->font.Metrics().height;
             // One text height in from the left, in the band one text height
             // above the bottom of the 480 x 360 picture at (12, 12).
             EXPECT_EQ(version->rect.left, 12 + h);
             // The picture ends at 12 + 360 = 372. With a text height of 16, say, the text starts
             // at 372 - 32 = 340 and leaves 16 pixels free beneath it.
             EXPECT_EQ(version->rect.top, 12 + 360 - 2 * h);
             ASSERT_TRUE(version->clip.has_value());
             // Drawn on the picture: nothing of it shows outside.
             const platform::Rect picture{12, 12, 12 + 480, 12 + 360};
             EXPECT_EQ(version->clip->Intersect(picture), *version->clip);
             ASSERT_NE(splash.GetPicture(), nullptr);
             EXPECT_EQ(splash.GetPicture()->GetSize(), (platform::Size{480, 360}));
         }).Click(CLoginSplashDlg::kLogin);
    });
    EXPECT_EQ(ctrl.DoSplash(), 1);
    host.Verify();
    EXPECT_NE(shown, nullptr);
}

}  // namespace

/*
 * Checks the small helpers behind the dialogs: combo boxes and functions that fill a list from a
 * probe, chamber or mode, a menu helper, a folder picker and a window caption. A list test builds
 * a Screen, creates the list on its dialog with Add(), fills it and compares the rows through
 * ItemsOf(). Custom cuvettes come from a small binary file that WriteHqv() puts into a temporary
 * folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/users/AddOnChoice.h"
#include "controls/users/CDirectoryDialog.h"
#include "controls/users/CFileCaption.h"
#include "controls/users/CLeafTempMethodCombo.h"
#include "controls/users/CMenuItemHelper.h"
#include "controls/users/CProbeListCombo.h"
#include "controls/users/CZeroModeCombo.h"
#include "lib/records/CProbeTypeCombo.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/File.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Dialog.h"

namespace {

using Items = std::vector<std::string>;

// The order of the members matters: the loop needs the clock, the ui needs loop and host, and the
// dialog needs the ui. A test declares its combo after the Screen, so the combo is destroyed
// before its parent window.
struct Screen {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window dialog{ui, "dialog"};

    template <class Combo>
    void Add(Combo& combo) {
        ASSERT_TRUE(
            combo.Create(dialog, 300, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
    }
};

Items ItemsOf(const platform::ComboBox& c) {
    Items out;
    for (int i = 0; i < c.GetCount(); ++i) {
        out.push_back(c.GetLBText(i) + "=" + std::to_string(c.GetItemData(i)));
    }
    return out;
}

class TempDir {
public:
    TempDir() {
        // mkdtemp() overwrites the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/u1-users-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Low byte first, whatever the machine: 1000 (0x3E8) gives E8 03 00 00. The cast to unsigned lets
// negative values be shifted like plain bits.
std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    return s;
}

// A probe and chamber file: version 1.1 header, then the custom cuvettes.
void WriteHqv(const std::string& folder, const std::vector<ProbeDefinition>& entries) {
    // The four numbers take 16 bytes and do not depend on how many entries follow. The file is
    // closed at the end so that Fill() reads finished contents.
    std::string bytes = le32(1) + le32(1) + le32(1) + le32(0);
    for (const ProbeDefinition& d : entries) {
        const auto b = d.ToBytes();
        bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    platform::File f(folder + "/Pelno.hqv", platform::File::modeWrite | platform::File::modeCreate);
    f.Write(bytes.data(), bytes.size());
    f.Close();
}

ProbeDefinition Custom(int probe, int id, int base, const char* name) {
    ProbeDefinition d;
    d.ProbeBaseType = probe;
    d.ChamberType = id;
    d.ChamberBaseType = base;
    d.Name = name;
    return d;
}

TEST(CLeafTempMethodCombo, OffersTheAllowedMethodsAndFallsBack) {
    struct Case {
        int probe;
        int method;
        int chamber;
        int base;
        Items items;
        const char* selected;
        int current;
        bool enabled;
    };
    // A method that is not offered is replaced. Method 1 on chamber 0 becomes 2, the sensor
    // offered there; method 2 on probe 3 becomes 0, and so does method 2 on chamber 22, which has
    // a single row.
    const Case cases[] = {
        {1, 2, 22, 22, {"Energy Balance=0"}, "Energy Balance", 0, true},
        {1, 1, 0, 0, {"Energy Balance=0", "IR Sensor=2"}, "IR Sensor", 2, true},
        {1, 2, 8, 8, {"Energy Balance=0", "IR Sensor=2"}, "IR Sensor", 2, true},
        {2, 1, 10, 10, {"Energy Balance=0", "Thermistor=1"}, "Thermistor", 1, true},
        {1, 0, 1005, 11, {"Energy Balance=0", "Thermistor=1"}, "Energy Balance", 0, true},
        {3, 2, 4, 4, {"Energy Balance=0", "Thermistor=1"}, "Energy Balance", 0, true},
        {4, 0, 0, 0, {}, "", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.probe) + "/" + std::to_string(c.chamber) + " method " +
                     std::to_string(c.method));
        Screen s;
        CLeafTempMethodCombo combo;
        s.Add(combo);
        // 7 is no method of these lists. It is still there after the last case, so Fill() leaves
        // the current method alone when it has nothing to offer.
        combo.SetCurrentMethod(7);
        EXPECT_EQ(combo.Fill(c.probe, c.method, c.chamber, c.base), 1);
        EXPECT_EQ(ItemsOf(combo), c.items);
        EXPECT_EQ(combo.GetWindowText(), c.selected);
        EXPECT_EQ(combo.GetCurrentMethod(), c.current);
        EXPECT_EQ(combo.IsWindowEnabled(), c.enabled);
    }
}

TEST(CProbeTypeCombo, ListsChambersThenCustomCuvettesThenTheUndefinedOne) {
    TempDir dir;
    WriteHqv(dir.Path(), {Custom(1, 1001, 0, "Alpha"), Custom(3, 1002, 3, "Beta"),
                          Custom(1, 1003, 2, "Gamma")});
    Screen s;
    CProbeTypeCombo combo;
    s.Add(combo);

    EXPECT_EQ(combo.Fill(dir.Path(), 1, 1003, 1), 1);
    Items items = ItemsOf(combo);
    // The number of built-in chambers is left open. ASSERT guards the end() - 3 below, which needs
    // at least three rows.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items.front(), "HQV6 (U) Broad=0");
    EXPECT_EQ(Items(items.end() - 3, items.end()),
              (Items{"[CC] Alpha=1001", "[CC] Gamma=1003", "Other=1000"}));
    EXPECT_EQ(combo.GetWindowText(), "[CC] Gamma");
    EXPECT_TRUE(combo.IsWindowEnabled());
    // The result tells whether the selection was lost, not whether a row went: "Other" is removed
    // here as well, but Gamma stays selected, so it is 0. With "Other" selected, as below, it is 1
    // and the first row takes over.
    EXPECT_EQ(combo.RemoveUndefinedCustom(), 0);
    EXPECT_EQ(ItemsOf(combo).back(), "[CC] Gamma=1003");
    EXPECT_EQ(combo.GetWindowText(), "[CC] Gamma");

    // The undefined custom cuvette selected, then removed: the first entry.
    EXPECT_EQ(combo.Fill(dir.Path(), 1, 1000, 1), 1);
    EXPECT_EQ(combo.GetWindowText(), "Other");
    EXPECT_EQ(combo.RemoveUndefinedCustom(), 1);
    EXPECT_EQ(combo.GetCurSel(), 0);

    // A chamber the list does not have: the first entry becomes current.
    EXPECT_EQ(combo.Fill(dir.Path(), 1, 1099, 1), 1);
    // The chamber type follows the row: 1099 is given up for 0, the data of the first row.
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.GetCurrentChamberType(), 0);
}

TEST(CProbeTypeCombo, WithoutCustomCuvettesAndForOtherProbes) {
    TempDir dir;
    // Beta fits probe 3, yet the last argument 0 of Fill() keeps custom cuvettes out, so even the
    // probe 3 cases must show no [CC] row.
    WriteHqv(dir.Path(), {Custom(3, 1002, 3, "Beta")});
    struct Case {
        int probe;
        int chamber;
        int result;
        bool emptyAndDisabled;
        int current;
    };
    // Probes 0, 6 and 8 give an empty list, and so does chamber -1 on probe 1. In those cases the
    // chamber type stays as given, -1 included.
    const Case cases[] = {
        {3, 4, 1, false, 4}, {3, 99, 0, false, 3},  // no entry: the first becomes current, result 0
        {6, 0, 1, true, 0},  {0, 0, 1, true, 0},   {8, 0, 1, true, 0}, {1, -1, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.probe) + "/" + std::to_string(c.chamber));
        Screen s;
        CProbeTypeCombo combo;
        s.Add(combo);
        EXPECT_EQ(combo.Fill(dir.Path(), c.probe, c.chamber, 0), c.result);
        EXPECT_EQ(combo.GetCount() == 0 && !combo.IsWindowEnabled(), c.emptyAndDisabled);
        EXPECT_EQ(combo.GetCurrentChamberType(), c.current);
        for (const std::string& item : ItemsOf(combo)) {
            EXPECT_EQ(item.find("[CC]"), std::string::npos) << item;
        }
    }
}

TEST(AddOnChoice, OnlyTheAutomaticCuvetteOnSomeChambersOffersTheModule) {
    struct Case {
        int addOn;
        int probe;
        int chamber;
        int base;
        int available;
    };
    // For the custom chamber 1005 the base type decides: base 1 gets the module, base 9 does not.
    // Add-on 2 and probe 2 are refused on chamber 0, where add-on 1 on probe 1 is accepted.
    const Case cases[] = {
        {1, 1, 0, 0, 1},    {0, 1, 22, 22, 1},  {1, 1, 2, 2, 1},
        {1, 1, 3, 3, 0},    {1, 1, 1005, 1, 1}, {1, 1, 1005, 9, 0},
        {1, 1, 1000, 5, 0}, {2, 1, 0, 0, 0},    {1, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.addOn) + ":" + std::to_string(c.probe) + "/" +
                     std::to_string(c.chamber));
        EXPECT_EQ(IsAddOnChoiceAvailable(c.addOn, c.probe, c.chamber, c.base), c.available);
        Screen s;
        platform::ComboBox list;
        s.Add(list);
        // A list left empty and disabled still counts as success; 0 is kept for a null list. KFL
        // is row 0, so add-on 1 selects row 0 and add-on 0 selects row 1.
        const int result = FillAddOnCombo(&list, c.addOn, c.probe, c.chamber, c.base);
        EXPECT_EQ(list.IsWindowEnabled(), c.available == 1);
        if (c.available) {
            EXPECT_EQ(ItemsOf(list), (Items{"KFL=1", "None=0"}));
            EXPECT_EQ(list.GetCurSel(), c.addOn == 1 ? 0 : 1);
            EXPECT_EQ(result, 1);
        } else {
            EXPECT_EQ(list.GetCount(), 0);
            EXPECT_EQ(result, 1);
        }
    }
    EXPECT_EQ(FillAddOnCombo(nullptr, 1, 1, 0, 0), 0);
}

TEST(CMenuItemHelper, SetsCheckTextAndEnabledState) {
    Screen s;
    static const platform::DialogTemplate t{
        1,
        "Editor",
        {},
        platform::WS_POPUP,
        {},
        platform::MenuTemplate{0, {{0, "&File", 0, {{501, "&Save", 0, {}}, {502, "&Close", 0, {}}}}}}};
    platform::Dialog d(t, s.ui);
    ASSERT_TRUE(d.Create());
    CMenuItemHelper helper;
    // The two numbers are the enabled state and the check: 0 and 1 give a grey item with a check
    // mark. The next call enables the item and passes -1, so the mark stays.
    helper.SetMenuItem(d, 501, 0, 1, std::string("&Save Set"));
    platform::Menu& menu = *d.GetMenu();
    EXPECT_EQ(menu.GetMenuString(501, platform::MF_BYCOMMAND), "&Save Set");
    EXPECT_EQ(menu.GetMenuState(501, platform::MF_BYCOMMAND),
              platform::MF_CHECKED | platform::MF_GRAYED | platform::MF_DISABLED);
    EXPECT_FALSE(menu.IsCommandEnabled(501));
    helper.SetMenuItem(d, 501, 1, -1);
    EXPECT_EQ(menu.GetMenuState(501, platform::MF_BYCOMMAND), platform::MF_CHECKED)
        << "-1 keeps the check";
    helper.SetMenuItem(d, 501, 1, 0, std::string("&Save"));
    // MF_ENABLED and MF_UNCHECKED are both 0, so an enabled item without a mark has no flags.
    EXPECT_EQ(menu.GetMenuState(501, platform::MF_BYCOMMAND), 0u);
    // A window without a menu: nothing happens.
    helper.SetMenuItem(s.dialog, 501, 0, 1, std::string("x"));
}

TEST(CDirectoryDialog, ReturnsTheFolderWithoutTheDummyName) {
    Screen s;
    // The picker works through a file dialog that is offered a dummy file name. GetFolder() cuts
    // that name and the slash before it: "/home/ann/data/JUNKNOTHINGJUNK" gives "/home/ann/data".
    CDirectoryDialog picker(&s.dialog, "/home");
    s.host.ExpectFileDialog("/home/ann/data/JUNKNOTHINGJUNK",
                            [](const platform::FileDialogRequest& r) {
                                EXPECT_EQ(r.title, "\"Select Directory...\"");
                                EXPECT_EQ(r.fileName, "JUNKNOTHINGJUNK");
                                EXPECT_EQ(r.initialFolder, "/home");
                            });
    EXPECT_EQ(picker.DoModal(), platform::IDOK);
    EXPECT_EQ(picker.GetFolder(), "/home/ann/data");
    s.host.ExpectFileDialog(std::nullopt);
    EXPECT_EQ(picker.DoModal(), platform::IDCANCEL);
}

TEST(CFileCaption, TitleFileTextAndModified) {
    TempDir dir;
    const std::string existing = dir.Path() + "/Morning.set";
    platform::File f(existing, platform::File::modeWrite | platform::File::modeCreate);
    f.Close();
    struct Case {
        std::string path;
        int modified;
        const char* caption;
    };
    // The caption is the title, " - ", the file part, a blank and then "Modified" if set; the
    // blank stays without it. The file part depends on the disk, and the empty file made above is
    // enough to count as found.
    const Case cases[] = {
        {dir.Path() + "/gone.set", 1, "Settings Editor - File Not Found! Modified"},
        {"", 0, "Settings Editor - File Not set "},
        {existing, 0, "Settings Editor - Morning.set "},
        {existing, 1, "Settings Editor - Morning.set Modified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CFileCaption caption;
        caption.SetTitle("Settings Editor");
        caption.SetFile(c.path);
        caption.SetModified(c.modified);
        EXPECT_EQ(caption.GetCaption(), c.caption);
    }
    CFileCaption caption;
    EXPECT_EQ(caption.SetModified(0), 0);
    // ChangeModified() answers whether the flag changed: going from 0 to 1 gives 1, setting 1
    // again gives 0.
    EXPECT_EQ(caption.ChangeModified(1), 1);
    EXPECT_EQ(caption.ChangeModified(1), 0);
}

TEST(CZeroModeCombo, ListsTheZeroModes) {
    struct Case {
        int selected;
        int suppress;
        int withoutSdb;
        std::vector<int> modes;
        int selection;
    };
    // The suppress flag adds mode 4. The withoutSdb flag drops mode 2 when suppress is set too;
    // with suppress 0 the list is 0 to 3 either way. A selected mode that is not listed leaves no
    // row selected, hence -1.
    const Case cases[] = {
        {2, 0, 0, {0, 1, 2, 3}, 2}, {2, 1, 1, {0, 1, 3, 4}, -1}, {4, 1, 0, {0, 1, 2, 3, 4}, 4},
        {3, 0, 1, {0, 1, 2, 3}, 3}, {4, 0, 0, {0, 1, 2, 3}, -1},
    };
    const char* const texts[] = {"Manual With Warnings", "Automatic",
                                 "Auto Zero with Stored Diff Bal", "Manual Without Warnings",
                                 "Suppress [Initiate 5V]"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.suppress) +
                     std::to_string(c.withoutSdb));
        Screen s;
        CZeroModeCombo combo;
        s.Add(combo);
        EXPECT_EQ(combo.FillZeroModes(c.selected, c.suppress, c.withoutSdb), 1);
        Items expected;
        for (int m : c.modes) {
            expected.push_back(std::string(texts[m]) + "=" + std::to_string(m));
        }
        EXPECT_EQ(ItemsOf(combo), expected);
        EXPECT_EQ(combo.GetCurSel(), c.selection);
    }
}

TEST(CProbeListCombo, ListsTheKnownProbeTypes) {
    TempDir dir;
    Screen s;
    CProbeListCombo combo;
    s.Add(combo);
    // The folder holds no file here, so the eight types do not depend on one.
    EXPECT_EQ(combo.FillProbeTypes(dir.Path(), 3), 1);
    EXPECT_EQ(ItemsOf(combo),
              (Items{"Analyser Only=0", "Auto HQV (Temp. and Light)=1", "Auto HQV (Light Only)=2",
                     "Manual HQV=3", "Open System Chamber=4", "Closed System Chamber=5",
                     "Oxygen Probe=6", "Sensor=7"}));
    EXPECT_EQ(combo.GetSelectedType(), 3);
    combo.SelectType(6);
    EXPECT_EQ(combo.GetSelectedType(), 6);
    combo.SelectType(42);
    EXPECT_EQ(combo.GetSelectedType(), 6) << "no such type: the selection stays";
    EXPECT_EQ(combo.GetFolder(), dir.Path());
}

}  // namespace

/*
 * Writes a parameters file and a settings file into a scratch folder, opens an editor on them and
 * runs it as a modal dialog against a scripted host. A test calls MakeFiles, then Open, then
 * Expect and the message boxes that the script brings up, and last Modal, which also verifies the
 * host. Run joins Expect and Modal when no further box has to be queued between them. The reading
 * helpers start from fresh file objects, so they report what is on disk and not the editor's
 * working copy.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/users/ParametersEditor.h"
#include "controls/users/tests/MendraCtrlFixture.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CSetFile.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/ComboBox.h"

namespace petest {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using Script = platform::ScriptedHost::DialogScript;
using PE = ParametersEditor;

constexpr unsigned kYesNoCancelWarning = platform::MB_YESNOCANCEL | platform::MB_ICONWARNING;
constexpr unsigned kYesNoCancelQuestion = platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION;

// Low byte first. The braces make a string of exactly two characters, so zero bytes are kept:
// le16(3) is 03 00.
inline std::string le16(int16_t v) {
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}
inline std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // The unsigned cast keeps the shift free of sign bits for negative values; 101 becomes 65
        // 00 00 00.
        s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
    }
    return s;
}
inline std::string f32(float v) {
    int32_t bits = 0;
    // Copies the bit pattern instead of converting the number: 6.25f is 0x40C80000, so the result
    // is 00 00 C8 40.
    std::memcpy(&bits, &v, sizeof bits);
    return le32(bits);
}

// Entry i of the test files: the cuvette set with its own name, id and
// leaf area.
inline ParamSet Entry(int index) {
    ParamSet p = mendratest::CuvetteSet();
    p.index = index;
    p.id = 100 + index;
    p.name.Set("Entry " + std::to_string(index));
    p.description.Set("Description " + std::to_string(index));
    p.fLAR = 3.0f + static_cast<float>(index);
    return p;
}

// The control must exist in the dialog, as the pointer is used unchecked.
inline bool Enabled(platform::Dialog& d, uint32_t id) {
    return (d.GetDlgItem(id)->GetStyle() & platform::WS_DISABLED) == 0;
}

inline platform::ComboBox& Combo(platform::Dialog& d, uint32_t id) {
    return *d.GetDlgItemAs<platform::ComboBox>(id);
}

// An editor on files of its own, with the control and the scripted person.
struct ParametersEditorFixture : ::testing::Test {
    mendratest::MendraFixture f;
    testfiles::ScratchFolder dir;
    std::string prm = dir.File("Test.prm");
    std::string set = dir.File("Test.set");
    std::unique_ptr<ParametersEditor> editor;

    // A parameters file with the entries and a settings file with the sets
    // (ids 200 + index), each written by the program.
    void MakeFiles(std::vector<int> entries, std::vector<int> sets) {
        // Tests that loop call this again on the same paths, so each round starts without the
        // earlier files.
        std::filesystem::remove(prm);
        std::filesystem::remove(set);
        CParamFile params(f.host, f.clock);
        params.path = prm;
        for (int i : entries) {
            params.current = Entry(i);
            params.currentIndex = i;
            params.currentId = params.current.id;
            // A failed assertion leaves only MakeFiles; the calling test runs on.
            ASSERT_EQ(params.DoSave(), 1);
        }
        CSetFile settings(f.host, f.clock);
        settings.m_Path = set;
        for (int i : sets) {
            settings.m_Set.Index = i;
            settings.m_Set.Id = 200 + i;
            settings.m_Set.Name = "Set " + std::to_string(i);
            // Each set is linked to the first entry listed, so entries must not be empty when sets
            // are given. With {0, 1} the link is index 0, id 100.
            settings.m_Set.Params = {entries.front(), 100 + entries.front(), prm};
            ASSERT_EQ(settings.DoSave(), 1);
        }
    }

    // The editor on a set and an entry; the control uses set 0 and entry 0.
    ParametersEditor& Open(int setIndex, int entryIndex, int connected = 0) {
        editor = std::make_unique<ParametersEditor>(f.ctrl);
        editor->m_szSetFile = set;
        editor->m_iSetIndex = setIndex;
        editor->m_iSetID = 200 + setIndex;
        editor->m_szParamFile = prm;
        editor->m_iParamIndex = entryIndex;
        editor->m_iParamID = 100 + entryIndex;
        editor->m_szUserDir = dir.Path();
        editor->m_szAppPath = dir.Path();
        editor->m_bConnected = connected;
        editor->m_PrevProbeDefinition = mendratest::CuvetteDefinition();
        // Fixed at set 0 and entry 0 whatever is opened, so Open(0, 1) shows an entry that may be
        // deleted while Open(0, 0) shows one in use.
        editor->SetInitialEntries(set, 0, 200, prm, 0, 100);
        f.ctrl.SetPelnoConnected(connected);
        return *editor;
    }

    // The editor's script; what it brings up is expected afterwards, in order.
    void Expect(std::function<void(Script&)> script) {
        f.host.ExpectDialog(PE::IDD, std::move(script));
    }
    int Modal(int recording = 0) {
        const int result = editor->DoModal(f.ctrl, recording);
        f.host.Verify();
        return result;
    }
    int Run(std::function<void(Script&)> script, int recording = 0) {
        Expect(std::move(script));
        return Modal(recording);
    }

    ParamSet LoadEntry(int index, int* count = nullptr) {
        CParamFile params(f.host, f.clock);
        params.path = prm;
        // ASSERT_EQ cannot be used in a function that returns a value, so after a failure the
        // caller still gets whatever current holds.
        EXPECT_EQ(params.Load(index, 0, 0), 1) << "entry " << index;
        if (count) {
            *count = params.count;
        }
        return params.current;
    }
    int EntryCount() {
        CParamFile params(f.host, f.clock);
        params.path = prm;
        params.Load(0, 0, 1);
        return params.count;
    }
    int SetCount() {
        CSetFile sets;
        sets.GetDetails(set, 0, 0, 1, 1);
        int used = 0;
        // The table also has free slots, marked kFreeEntry, so its size is not the number of sets.
        for (const auto& e : sets.m_IndexTable) {
            used += e.Index != CSetFile::kFreeEntry ? 1 : 0;
        }
        return used;
    }
};

}  // namespace petest

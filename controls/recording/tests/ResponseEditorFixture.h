#pragma once

// Response files written by hand from their layout, and the recording
// control with its own windows and a scripted repair library, on which the
// response editor and its dialogs run.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "controls/recording/ResponseEditor.h"
#include "controls/recording/tests/RecordingTestSupport.h"
#include "lib/settings/tests/IndexedFileBytes.h"
#include "platform/ui/Grid.h"

namespace rsptest {

// One level as the file holds it.
struct RspLevel {
    float co2 = 388;
    float h2o = 50;
    float temp = 25;
    float par = 1000;
    float settle = 45;
    float enabled = 1;
};

// One response as the file holds it: 932 bytes, field by field.
struct RspRecord {
    int32_t index = 0;
    int32_t id = 101;
    int32_t repeats = 1;
    float interval = 10;
    float zeroSettle = 120;
    int32_t automatic = 1;
    int32_t co2Type = 1;
    int32_t h2oType = 1;
    int32_t lightType = 1;
    int32_t parEntered = 0;
    int32_t tempControl = 25;
    int32_t useSteadyPn = 0;
    float steadyPn = 0.5f;
    std::string name = "Curve";
    std::string description = "Leaf curve";
    std::array<RspLevel, 30> levels{};

    std::string Bytes() const {
        using s1test::f32;
        using s1test::le32;
        std::string b = le32(index) + le32(id) + le32(repeats) + f32(interval) + f32(zeroSettle) +
                        le32(automatic) + le32(co2Type) + le32(h2oType) + le32(lightType) +
                        le32(parEntered) + le32(tempControl) + le32(useSteadyPn) + f32(steadyPn) +
                        s1test::utf16(name, 30) + s1test::utf16(description, 50);
        for (const RspLevel& l : levels) {
            b +=
                f32(l.co2) + f32(l.h2o) + f32(l.temp) + f32(l.par) + f32(l.settle) + f32(l.enabled);
        }
        return b;
    }
};

// The response of a slot: id 101 + slot, named "Curve <slot + 1>".
inline RspRecord Slot(int slot) {
    RspRecord r;
    r.index = slot;
    r.id = 101 + slot;
    r.name = "Curve " + std::to_string(slot + 1);
    return r;
}

// A response file: header 1.1, the index block, the responses.
inline std::string RspFile(int32_t storedIndex, int32_t storedId,
                           const std::vector<RspRecord>& records) {
    std::string b = s1test::header(1, 1) + s2test::indexBlock(storedIndex, storedId);
    for (const RspRecord& r : records) {
        b += r.Bytes();
    }
    return b;
}

// The recording control with its own dialogs and a scripted repair library;
// the editor opens over it.
class ResponseEditorTest : public ::testing::Test {
protected:
    ResponseEditorTest() {
        clock.SetWallTime(platform::FromLocalDateTime({2024, 3, 5, 14, 7, 0}));
        control.SetSzAppPath(folder.File("app"));
        control.SetSzUserDir(folder.File("user"));
    }
    void TearDown() override { host.Verify(); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder.File(name);
        testfiles::WriteBytes(path, bytes);
        return path;
    }

    // Runs an editor on the file and the response of index and id.
    int Run(ResponseEditor& editor, const std::string& file, int index, int id,
            std::function<void(platform::ScriptedHost::DialogScript&)> script, int pluginType = 0) {
        editor.m_szRspFile = file;
        editor.m_iIndex = index;
        editor.m_iId = id;
        editor.m_szHelpFile = control.GetHelpFilePath();
        editor.m_szUserDir = folder.File("user");
        host.ExpectDialog(ResponseEditorIdd, std::move(script));
        return editor.Run(&control, pluginType, 7, 2, "kfl.kfl", 0);
    }

    static ResponseEditor& Editor(platform::Dialog& d) { return dynamic_cast<ResponseEditor&>(d); }
    static platform::Grid& Grid(platform::Dialog& d) {
        return *d.GetDlgItemAs<platform::Grid>(ResponseEditor::kIdGrid);
    }
    // The texts of a row of the table, levels 1-30.
    static std::vector<std::string> RowTexts(platform::Dialog& d, int row) {
        std::vector<std::string> out;
        for (int col = 1; col <= 30; ++col) {
            out.push_back(Grid(d).GetTextMatrix(row, col));
        }
        return out;
    }
    static bool Enabled(platform::Dialog& d, uint32_t id) {
        return d.GetDlgItem(id)->IsWindowEnabled();
    }

    static constexpr uint32_t ResponseEditorIdd = 204;

    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    rectest::ScriptedSink sink;
    rectest::FakeRepair repair;
    rectest::ScratchFolder folder;
    CRecordingCtrl control{sink, loop, host, nullptr, &repair};
};

}  // namespace rsptest

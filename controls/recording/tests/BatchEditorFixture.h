#pragma once

// Treatment and batch-response files written by hand from their layouts,
// and the recording control on which the batch response editor, its dialogs
// and the treatment editor run.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "controls/recording/CBatchResponseEditor.h"
#include "controls/recording/tests/ResponseEditorFixture.h"
#include "platform/ui/ListView.h"

namespace batchtest {

using s1test::header;
using s1test::le32;
using s1test::utf16;
using s1test::zeros;

// One treatment group as the file holds it: 2360 bytes, field by field.
struct TrtGroup {
    int32_t index = 0;
    int32_t id = 201;
    std::string name = "Group 1";
    std::string description = "About group 1";
    std::array<int32_t, 10> enabled{1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<std::string, 10> items{"Wet",    "Dry",    "Item 3", "Item 4", "Item 5",
                                      "Item 6", "Item 7", "Item 8", "Item 9", "Item 10"};
    std::string itemDescription = "About item";

    std::string Bytes() const {
        std::string b =
            le32(index) + le32(id) + utf16(name, 25) + utf16(description, 80) + zeros(2);
        for (int32_t e : enabled) {
            b += le32(e);
        }
        for (const std::string& item : items) {
            b += utf16(item, 25);
        }
        for (size_t k = 0; k < items.size(); ++k) {
            b += utf16(itemDescription + " " + std::to_string(k + 1), 80);
        }
        return b;
    }
};

// The group of a slot: id 201 + slot, named "Group <slot + 1>".
inline TrtGroup TrtSlot(int slot) {
    TrtGroup g;
    g.index = slot;
    g.id = 201 + slot;
    g.name = "Group " + std::to_string(slot + 1);
    g.description = "About group " + std::to_string(slot + 1);
    return g;
}

// A treatment file: header 1.0, the index block, the groups.
inline std::string TrtFile(int32_t storedIndex, int32_t storedId,
                           const std::vector<TrtGroup>& groups) {
    std::string b = header(1, 0) + s2test::indexBlock(storedIndex, storedId);
    for (const TrtGroup& g : groups) {
        b += g.Bytes();
    }
    return b;
}

// One batch level as the file holds it: 1580 bytes, field by field.
struct RsbLevel {
    int32_t enabled = 0;
    int32_t rspIndex = 100;
    int32_t rspId = 0;
    std::string rspPath;
    std::string rspName;
    int32_t trtIndex = 100;
    int32_t trtId = 0;
    std::string trtPath;
    std::string trtName;
    int32_t useTreatment = 0;
    int32_t showPrompt = 0;
    std::string prompt;
    int32_t autoSettle = 0;
    int32_t forceZero = 1;
    int32_t repeat = 0;
    int32_t itemIndex = 0;
    int32_t itemState = 1;
    std::string itemName;
    std::string itemDescription;

    std::string Bytes() const {
        return le32(enabled) + le32(rspIndex) + le32(rspId) + utf16(rspPath, 260) +
               utf16(rspName, 50) + le32(trtIndex) + le32(trtId) + utf16(trtPath, 260) +
               utf16(trtName, 50) + le32(useTreatment) + le32(showPrompt) + utf16(prompt, 40) +
               le32(autoSettle) + le32(forceZero) + le32(repeat) + le32(itemIndex) +
               le32(itemState) + utf16(itemName, 25) + utf16(itemDescription, 81);
    }
};

// An enabled level running the response of a slot of a file.
inline RsbLevel RunsResponse(const std::string& path, int32_t index, int32_t id,
                             const std::string& name) {
    RsbLevel l;
    l.enabled = 1;
    l.rspIndex = index;
    l.rspId = id;
    l.rspPath = path;
    l.rspName = name;
    return l;
}

// The head block: 292 bytes.
struct RsbHead {
    int32_t id = 301;
    std::string name = "Batch";
    std::string description = "Two curves";

    std::string Bytes() const {
        return le32(id) + le32(0) + le32(1) + utf16(name, 40) + utf16(description, 100);
    }
};

// The ten levels after the head; the levels not given are empty and off.
inline std::string RsbBlocks(const RsbHead& head, std::vector<RsbLevel> levels) {
    levels.resize(10);
    std::string b = head.Bytes();
    for (const RsbLevel& l : levels) {
        b += l.Bytes();
    }
    return b;
}

// A batch-response file: header 1.0 and the blocks, 16,108 bytes.
inline std::string RsbFile(const RsbHead& head, const std::vector<RsbLevel>& levels) {
    return header(1, 0) + RsbBlocks(head, levels);
}

// The recording control with its own dialogs and a scripted repair library.
class BatchEditorTest : public rsptest::ResponseEditorTest {
protected:
    static constexpr uint32_t kBatchEditorIdd = 227;

    // Runs a batch response editor on the file.
    int RunEditor(CBatchResponseEditor& editor, const std::string& file,
                  std::function<void(platform::ScriptedHost::DialogScript&)> script,
                  int pluginType = 0) {
        editor.szRsbFile = file;
        editor.szHelpFile = control.GetHelpFilePath();
        editor.szUserDir = folder.File("user");
        host.ExpectDialog(kBatchEditorIdd, std::move(script));
        return editor.RunModal(&control, pluginType, 7, 2, "kfl.kfl");
    }
    static CBatchResponseEditor& Editor(platform::Dialog& d) {
        return dynamic_cast<CBatchResponseEditor&>(d);
    }

    // The texts of a level's row: level, on, options, status.
    static std::vector<std::string> Row(platform::Dialog& d, int level) {
        auto* list = d.GetDlgItemAs<platform::ListView>(373);
        std::vector<std::string> out;
        for (int column = 0; column < 4; ++column) {
            out.push_back(list->GetItemText(level, column));
        }
        return out;
    }
    static platform::ListView& List(platform::Dialog& d, uint32_t id) {
        return *d.GetDlgItemAs<platform::ListView>(id);
    }
    // The rows of a list view, each its texts joined by "|".
    static std::vector<std::string> Rows(platform::Dialog& d, uint32_t id) {
        platform::ListView& list = List(d, id);
        std::vector<std::string> out;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::string text;
            for (int column = 0; column < list.GetColumnCount(); ++column) {
                text += (column ? "|" : "") + list.GetItemText(row, column);
            }
            out.push_back(text);
        }
        return out;
    }

    std::string SettingsFolder() {
        const std::string settings = folder.File("user/Settings");
        std::filesystem::create_directories(settings);
        return settings;
    }
};

}  // namespace batchtest

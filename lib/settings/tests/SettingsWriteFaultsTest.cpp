// The settings files a person keeps records in (parameters, fluorescence
// settings, responses, batch responses, custom cuvettes), each saved while
// the disk fails at one step of the writing: the open, the first, a middle
// and the last write, the flush, the close and the rename, with a full
// disk, a failing disk and a refused access. After each, the
// older file keeps its bytes, no temporary file is left beside it, and the
// person is told the file and the cause.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "platform/core/Clock.h"
#include "platform/core/FileFaults.h"
#include "platform/testing/FaultTable.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"

namespace {

using platform::FileOp;

// The person: OK to every message box, and keeps what it was told.
class TellingHost : public platform::ScriptedHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        (void)caption;
        (void)type;
        told += text + "\n";
        return platform::IDOK;
    }
    std::string told;
};

struct Rig {
    platform::ManualClock clock;
    TellingHost host;
    testfiles::ScratchFolder folder;
};

struct Writer {
    const char* name;
    const char* file;
    // Makes the older file.
    std::function<void(Rig&, const std::string& out)> prepare;
    // Changes it as a person's save does; true when the writer says it saved.
    std::function<bool(Rig&, const std::string& out)> write;
};

// A file of one record set saved again with a second record.
template <class File>
Writer RecordSet(const char* name, const char* file) {
    return {name, file,
            [](Rig& r, const std::string& out) {
                File f(r.host, r.clock);
                f.path = out;
                f.SetDefaultRecord();
                ASSERT_EQ(f.RecreateFile(), 1);
            },
            [](Rig& r, const std::string& out) {
                File f(r.host, r.clock);
                f.path = out;
                if (f.Load(0, 0, 1) != 1) {
                    return false;
                }
                f.current.index = 3;
                f.currentIndex = 3;
                return f.DoSave() == 1;
            }};
}

std::vector<Writer> Writers() {
    return {
        RecordSet<CParamFile>("parameters file", "anna.prm"),
        {"fluorescence file", "anna.kfl",
         [](Rig& r, const std::string& out) {
             CKflFile kfl(r.host, r.clock);
             ASSERT_EQ(kfl.CreateNewFile(out), 1);
         },
         [](Rig& r, const std::string& out) {
             CKflFile kfl(r.host, r.clock);
             kfl.path = out;
             if (kfl.Load(0, 0, 1) != 1) {
                 return false;
             }
             kfl.current.Index = 4;
             kfl.currentIndex = 4;
             return kfl.DoSave() == 1;
         }},
        {"response file", "anna.rsp",
         [](Rig& r, const std::string& out) {
             CResponseFile response(r.host, r.clock);
             response.path = out;
             ASSERT_EQ(response.RecreateFile(0), 1);
         },
         [](Rig& r, const std::string& out) {
             CResponseFile response(r.host, r.clock);
             response.path = out;
             if (response.Load(0, 0, 1, 0) != 1) {
                 return false;
             }
             response.current.Index = 2;
             response.currentIndex = 2;
             return response.DoSave() == 1;
         }},
        {"batch response file", "anna.rsb",
         [](Rig& r, const std::string& out) {
             CBatchResponseFile batch(r.host, r.clock);
             batch.path = out;
             ASSERT_EQ(batch.DoSave(0), 1);
         },
         [](Rig& r, const std::string& out) {
             CBatchResponseFile batch(r.host, r.clock);
             batch.path = out;
             if (batch.Load(0) != 1) {
                 return false;
             }
             batch.levels[1].Enabled = 1;
             return batch.DoSave(0) == 1;
         }},
        {"probe and chamber file", CHqvFile::kFileName,
         [](Rig& r, const std::string&) {
             CHqvFile hqv(r.host, r.folder.Path());
             hqv.m_Definition.ChamberType = CHqvFile::kFirstCustomId;
             ASSERT_EQ(hqv.DoSave(), 1);
         },
         [](Rig& r, const std::string&) {
             CHqvFile hqv(r.host, r.folder.Path());
             hqv.m_Definition.ChamberType = CHqvFile::kFirstCustomId + 1;
             return hqv.DoSave() == 1;
         }},
    };
}

TEST(SettingsWriteFaults, EverySaveFailsAtEveryStepAndKeepsTheOlderFile) {
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        std::map<FileOp, int> counts;
        {
            Rig r;
            const std::string out = r.folder.File(writer.file);
            writer.prepare(r, out);
            const std::string before = testfiles::ReadBytes(out);
            ASSERT_FALSE(before.empty());
            platform::FileFaults faults;
            ASSERT_TRUE(writer.write(r, out)) << r.host.told;
            EXPECT_NE(testfiles::ReadBytes(out), before) << "the writer changes the file";
            counts = faulttable::Counts(faults, writer.file);
        }
        for (const faulttable::Point& point : faulttable::Points(counts)) {
            for (const faulttable::Error& error : faulttable::kErrors) {
                SCOPED_TRACE(point.Trace(error.number));
                Rig r;
                const std::string out = r.folder.File(writer.file);
                writer.prepare(r, out);
                const std::string before = testfiles::ReadBytes(out);
                const std::set<std::string> entries = faulttable::Entries(r.folder.Path());
                platform::FileFaults faults;
                faults.Fail(point.step->op, point.nth, error.number, writer.file);
                EXPECT_FALSE(writer.write(r, out)) << "a failure reported as success";
                EXPECT_EQ(faults.Injected(), 1);
                EXPECT_TRUE(testfiles::SameBytes(before, testfiles::ReadBytes(out)));
                EXPECT_EQ(faulttable::Entries(r.folder.Path()), entries) << "a file left beside it";
                const std::string said = faulttable::Lower(r.host.told);
                EXPECT_NE(said.find(faulttable::Lower(out)), std::string::npos) << said;
                EXPECT_NE(said.find(error.words), std::string::npos) << said;
            }
        }
    }
}

}  // namespace

// Every loader of a settings, options or data file, given a path that names
// no file on disk (a FIFO, a device, a folder, a socket) or a settings file
// far too large to be one (a sparse file of 64 GB): it answers at once,
// writes nothing into the path, and tells the person once, naming the file
// and the cause.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "analysis/dialogs/CExportDataDlg.h"
#include "analysis/model/CProcessingOptions.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/FileFaults.h"
#include "platform/testing/FakeLauncher.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Ui.h"

namespace {

// The person: answers every message box with its first button and keeps
// what it was told, one box a line.
class TellingHost : public platform::ScriptedHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        (void)caption;
        told.push_back(text);
        const unsigned buttons = type & 0x0F;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL
                   ? platform::IDYES
                   : platform::IDOK;
    }
    std::vector<std::string> told;
};

struct Rig {
    Rig() { host.Attach(loop); }
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    TellingHost host;
    platform::Ui ui{loop, host};
};

struct Loader {
    const char* name;
    // The file's name where the loader looks for it.
    const char* file;
    // Loads path as the program does when a person opens it; false when it
    // was refused.
    std::function<bool(Rig&, const std::string& folder, const std::string& path)> load;
    // What a file of 64 GB is told as: too large for a settings file; a data
    // file may be that large, and is refused by its first bytes.
    const char* hugeWords = "is too large to be a settings file (68719476736 bytes)";
};

std::vector<Loader> Loaders() {
    return {
        {"user file", "anna.usr",
         [](Rig& r, const std::string&, const std::string& path) {
             CUserFile user(r.host, r.clock);
             return user.Load(path, 0) == 1;
         }},
        {"set file", "anna.set",
         [](Rig& r, const std::string&, const std::string& path) {
             CSetFile set(r.host, r.clock);
             return set.GetDetails(path, 0, 0, 1, 0) == 1;
         }},
        {"parameters file", "anna.prm",
         [](Rig& r, const std::string&, const std::string& path) {
             CParamFile params(r.host, r.clock);
             params.path = path;
             return params.Load(0, 0, 1) == 1;
         }},
        {"fluorescence file", "anna.kfl",
         [](Rig& r, const std::string&, const std::string& path) {
             CKflFile kfl(r.host, r.clock);
             kfl.path = path;
             return kfl.Load(0, 0, 1) == 1;
         }},
        {"response file", "anna.rsp",
         [](Rig& r, const std::string&, const std::string& path) {
             CResponseFile response(r.host, r.clock);
             response.path = path;
             return response.LoadAndCheck(0, 0, 1, 0) == 1;
         }},
        {"treatment file", "anna.trt",
         [](Rig& r, const std::string&, const std::string& path) {
             CTreatmentFile treatment(r.host, r.clock);
             treatment.path = path;
             return treatment.LoadOrReport(0, 0, 1, 0) == 1;
         }},
        {"batch response file", "anna.brs",
         [](Rig& r, const std::string&, const std::string& path) {
             CBatchResponseFile batch(r.host, r.clock);
             batch.path = path;
             return batch.Load(0) == 1;
         }},
        {"probe and chamber file", CHqvFile::kFileName,
         [](Rig& r, const std::string& folder, const std::string&) {
             CHqvFile hqv(r.host, folder);
             return hqv.Load() == 1;
         }},
        {"options file", "Options.opt",
         [](Rig& r, const std::string&, const std::string& path) {
             CProcessingOptions options(r.host);
             return options.LoadFromFile(path, 0) == 1;
         }},
        {"data file (export)", "leaf.dat",
         [](Rig& r, const std::string& folder, const std::string& path) {
             platform::FakeLauncher launcher;
             CExportDataDlg dlg(r.ui);
             dlg.SetLauncher(&launcher);
             r.host.ExpectDialog(CExportDataDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
                 s.Click(CExportDataDlg::kIdDone);
             });
             r.host.ExpectFileDialog(path);
             dlg.Run(folder, "", "tabrix.hlp", 8000, path);
             r.host.Verify();
             return dlg.GetExportCount() != 0;
         },
         "File Head Error [Not Found]"},
    };
}

enum class Kind { fifo, device, folder, socket, huge };

struct Node {
    const char* name;
    Kind kind;
    // What the person must read, besides the file's name.
    const char* words;
};

// Makes the node at path; false when this machine cannot (a device needs
// the right to make one).
bool Make(Kind kind, const std::string& path, int& socketFd) {
    switch (kind) {
        case Kind::fifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case Kind::device:
            // The system's zero device, made under the test's own name.
            return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
        case Kind::folder:
            return ::mkdir(path.c_str(), 0700) == 0;
        case Kind::socket: {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (socketFd < 0 || path.size() >= sizeof address.sun_path) {
                return false;
            }
            path.copy(address.sun_path, path.size());
            return ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                   ::listen(socketFd, 1) == 0;
        }
        case Kind::huge: {
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            const bool made = fd >= 0 && ::ftruncate(fd, 64LL << 30) == 0;
            if (fd >= 0) {
                ::close(fd);
            }
            return made;
        }
    }
    return false;
}

TEST(NotRegularFile, EveryLoaderRefusesItAtOnceAndSaysWhy) {
    const Node nodes[] = {
        {"FIFO", Kind::fifo, "is not a regular file"},
        {"device", Kind::device, "is not a regular file"},
        {"folder", Kind::folder, "is not a regular file"},
        {"socket", Kind::socket, "is not a regular file"},
        {"64 GB sparse file", Kind::huge, nullptr},
    };
    for (const Loader& loader : Loaders()) {
        for (const Node& node : nodes) {
            SCOPED_TRACE(std::string(loader.name) + ", " + node.name);
            testfiles::ScratchFolder folder;
            const std::string path = folder.File(loader.file);
            int socketFd = -1;
            if (!Make(node.kind, path, socketFd)) {
                ADD_FAILURE() << "cannot make the " << node.name << ": " << std::strerror(errno);
                continue;
            }
            // A FIFO's other end, to see whether anything was written into it.
            const int reader =
                node.kind == Kind::fifo ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            struct stat before {};
            ::stat(path.c_str(), &before);
            Rig r;
            platform::FileFaults faults;
            auto loaded =
                std::async(std::launch::async, [&] { return loader.load(r, folder.Path(), path); });
            if (loaded.wait_for(std::chrono::milliseconds(platform::kRealTimeBoundMs)) !=
                std::future_status::ready) {
                // Give a waiting open its writer so that the test can end.
                ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
                ADD_FAILURE() << "the loader waits on it";
            }
            EXPECT_FALSE(loaded.get()) << "taken for a file";

            EXPECT_EQ(faults.Count(platform::FileOp::write, loader.file), 0) << "written into";
            struct stat after {};
            ASSERT_EQ(::stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            if (reader >= 0) {
                char byte = 0;
                EXPECT_LE(::read(reader, &byte, 1), 0) << "bytes in the FIFO";
                ::close(reader);
            }
            if (node.kind == Kind::folder) {
                EXPECT_TRUE(std::filesystem::is_empty(path)) << "a file made in the folder";
            }
            if (socketFd >= 0) {
                EXPECT_LT(::accept(socketFd, nullptr, nullptr), 0) << "a connection to the socket";
                ::close(socketFd);
            }

            EXPECT_EQ(r.host.told.size(), 1u) << ::testing::PrintToString(r.host.told);
            const std::string said = r.host.told.empty() ? "" : r.host.told.front();
            EXPECT_NE(said.find(loader.file), std::string::npos) << said;
            const char* words = node.words != nullptr ? node.words : loader.hugeWords;
            EXPECT_NE(said.find(words), std::string::npos) << said;
        }
    }
}

}  // namespace

#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Host.h"

namespace platform {

// The person in a test: answers each message box, file dialog and help
// request in the order the test scripted them, and fails the test on
// anything unexpected or left unanswered.
class ScriptedHost : public Host {
public:
    enum class Match { Exact, Contains };

    struct Shown {
        std::string kind;  // "message", "file", "help"
        std::string text;
        std::string caption;
        unsigned type = 0;
        uint32_t context = 0;
    };

    ScriptedHost() = default;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;
    ~ScriptedHost() override;

    ScriptedHost& ExpectMessageBox(std::string text, int answer, Match match = Match::Exact);
    // Also checks the box's type (buttons and icon).
    ScriptedHost& ExpectMessageBox(std::string text, unsigned type, int answer);
    ScriptedHost& ExpectFileDialog(std::optional<std::string> answer,
                                   std::function<void(const FileDialogRequest&)> check = {});
    ScriptedHost& ExpectHelp(std::string helpFile, uint32_t context);

    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    void Help(const std::string& helpFile, uint32_t command, uint32_t context) override;
    void BeginWaitCursor() override { ++waitDepth_; }
    void EndWaitCursor() override { --waitDepth_; }

    // Everything shown so far, in order.
    const std::vector<Shown>& Log() const { return log_; }
    bool AllAnswered() const { return expected_.empty(); }
    int WaitDepth() const { return waitDepth_; }
    // Fails the test for each expectation not met; clears them.
    void Verify();

private:
    struct Expectation {
        std::string kind;
        std::string text;
        Match match = Match::Exact;
        std::optional<unsigned> type;
        int answer = IDCANCEL;
        std::optional<std::string> path;
        std::function<void(const FileDialogRequest&)> check;
        uint32_t context = 0;
    };

    std::deque<Expectation> expected_;
    std::vector<Shown> log_;
    int waitDepth_ = 0;
};

}  // namespace platform

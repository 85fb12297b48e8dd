#include "platform/testing/ScriptedHost.h"

#include <gtest/gtest.h>

namespace platform {

ScriptedHost::~ScriptedHost() {
    Verify();
}

ScriptedHost& ScriptedHost::ExpectMessageBox(std::string text, int answer, Match match) {
    Expectation e;
    e.kind = "message";
    e.text = std::move(text);
    e.match = match;
    e.answer = answer;
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedHost& ScriptedHost::ExpectMessageBox(std::string text, unsigned type, int answer) {
    ExpectMessageBox(std::move(text), answer);
    expected_.back().type = type;
    return *this;
}

ScriptedHost& ScriptedHost::ExpectFileDialog(std::optional<std::string> answer,
                                             std::function<void(const FileDialogRequest&)> check) {
    Expectation e;
    e.kind = "file";
    e.path = std::move(answer);
    e.check = std::move(check);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedHost& ScriptedHost::ExpectHelp(std::string helpFile, uint32_t context) {
    Expectation e;
    e.kind = "help";
    e.text = std::move(helpFile);
    e.context = context;
    expected_.push_back(std::move(e));
    return *this;
}

int ScriptedHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    log_.push_back({"message", text, caption, type, 0});
    if (expected_.empty() || expected_.front().kind != "message") {
        ADD_FAILURE() << "unexpected message box: \"" << text << "\""
                      << (expected_.empty() ? std::string()
                                            : " (expected a " + expected_.front().kind + ")");
        return IDCANCEL;
    }
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    const bool matches =
        e.match == Match::Exact ? text == e.text : text.find(e.text) != std::string::npos;
    EXPECT_TRUE(matches) << "message box text\n  shown:    \"" << text << "\"\n  expected: \""
                         << e.text << "\"";
    if (e.type) {
        EXPECT_EQ(*e.type, type) << "message box type of \"" << text << "\"";
    }
    return e.answer;
}

std::optional<std::string> ScriptedHost::FileDialog(const FileDialogRequest& request) {
    log_.push_back({"file", request.title, request.fileName, request.flags, 0});
    if (expected_.empty() || expected_.front().kind != "file") {
        ADD_FAILURE() << "unexpected file dialog: \"" << request.title << "\"";
        return std::nullopt;
    }
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    if (e.check) {
        e.check(request);
    }
    return e.path;
}

void ScriptedHost::Help(const std::string& helpFile, uint32_t command, uint32_t context) {
    log_.push_back({"help", helpFile, {}, command, context});
    if (expected_.empty() || expected_.front().kind != "help") {
        ADD_FAILURE() << "unexpected help request: " << helpFile << " context " << context;
        return;
    }
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    EXPECT_EQ(e.text, helpFile);
    EXPECT_EQ(e.context, context);
}

void ScriptedHost::Verify() {
    for (const Expectation& e : expected_) {
        ADD_FAILURE() << "expected " << e.kind << " never came: \"" << e.text << "\"";
    }
    expected_.clear();
}

}  // namespace platform

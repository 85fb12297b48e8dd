#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/dialogs/CFileActionDlg.h"
#include "analysis/dialogs/CSessionCountDlg.h"
#include "analysis/dialogs/tests/DataFiles.h"
#include "platform/gfx/TextFit.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/UiFixture.h"

// A quick check on a manual clock with the scripted person, in a scratch
// folder of the test's own.
class QuickCheckFixture : public platform::UiTest {
protected:
    static constexpr int kOk = static_cast<int>(CFileActionDlg::kIdOk);
    static constexpr int kCancel = static_cast<int>(CFileActionDlg::kIdCancel);

    struct Outcome {
        int result = -1;
        int changed = -1;
        std::string name;
        std::vector<std::string> outputs;
        std::string report;
    };

    Outcome Check(CSessionCountDlg& dlg, const std::string& path, int fileType, int asker,
                  int specific) {
        dlg.Run("/app/Help/Recording.hlp", fileType, path, asker, specific);
        host.Verify();
        return {dlg.GetResultCode(), dlg.GetChangedCode(), dlg.GetOutputFileName(),
                dlg.GetOutputFiles(), dlg.GetReportText()};
    }
    Outcome Check(const std::string& path, int fileType, int asker, int specific = 101) {
        CSessionCountDlg dlg(ui);
        return Check(dlg, path, fileType, asker, specific);
    }

    // The check runs and ends by itself.
    void Runs() {
        host.ExpectDialog(CSessionCountDlg::IDD, [](auto& s) { s.WaitUntilClosed(); });
    }
    // The action dialog asks a question with these buttons; the person
    // presses button.
    void Asked(const std::string& question, bool okEnabled, bool cancelEnabled, int button) {
        host.ExpectDialog(CFileActionDlg::IDD, [=](auto& s) {
            s.Do([=](platform::Dialog& d) {
                 EXPECT_EQ(dynamic_cast<CFileActionDlg&>(d).m_szQuestion, question);
                 ShownWhole(d, question);
                 EXPECT_EQ(d.GetDlgItem(CFileActionDlg::kIdOk)->IsWindowEnabled(), okEnabled);
                 EXPECT_EQ(d.GetDlgItem(CFileActionDlg::kIdCancel)->IsWindowEnabled(),
                           cancelEnabled);
             }).Click(static_cast<uint32_t>(button));
        });
    }
    // The question's static shows the whole question: the same text, where
    // only line ends may have been added (a long path goes over lines of its
    // own), no word wider than the static, every line within its height;
    // the file's text above it fits as well, and it and the report stay above.
    static void ShownWhole(platform::Dialog& d, const std::string& question) {
        const auto joined = [](std::string text) {
            std::erase(text, '\r');
            std::erase(text, '\n');
            return text;
        };
        EXPECT_EQ(joined(d.GetDlgItemText(CFileActionDlg::kIdQuestion)), joined(question));
        const platform::Font& font = d.Template().font;
        // The question, and the file's name above it.
        for (const uint32_t id : {CFileActionDlg::kIdQuestion, CFileActionDlg::kIdFileText}) {
            const std::string shown = d.GetDlgItemText(id);
            const platform::Window* text = d.GetDlgItem(id);
            const int width = text->GetClientRect().Width() - font.Width("...");
            size_t start = 0;
            for (size_t end = 0; end != std::string::npos; start = end + 1) {
                end = shown.find_first_of(" \r\n", start);
                const std::string word =
                    shown.substr(start, end == std::string::npos ? end : end - start);
                EXPECT_LE(font.Width(word), width) << word;
            }
            EXPECT_LE(platform::TextHeight(shown, font, width), text->GetClientRect().Height())
                << shown;
        }
        const platform::Window* label = d.GetDlgItem(CFileActionDlg::kIdQuestion);
        const platform::Rect file = d.GetDlgItem(CFileActionDlg::kIdFileText)->GetWindowRect();
        const platform::Rect list = d.GetDlgItem(CFileActionDlg::kIdList)->GetWindowRect();
        EXPECT_LE(file.bottom, label->GetWindowRect().top);
        EXPECT_LE(list.bottom, file.top);
        EXPECT_GE(list.Height(), 4 * font.Metrics().height) << "the report stays in sight";
    }

    // The check says what a clean-up made of the file, or what a split
    // made, and the side file that took an incomplete last line.
    void CleanedUp(const std::string& path, int empty, const std::string& partial = {}) {
        host.ExpectMessageBox("'" + path + "'\r\nhas been cleaned up: " + std::to_string(empty) +
                                  " empty Session(s) removed." + partial,
                              platform::IDOK);
    }
    // notWritten: what it says of the parts of a file of several files that
    // held no record.
    void SplitInto(const std::string& path, const std::vector<std::string>& files,
                   const std::string& partial = {}, const std::string& notWritten = {}) {
        std::string text =
            "'" + path + "'\r\nhas been split into " + std::to_string(files.size()) + " file(s):";
        for (const std::string& file : files) {
            text += "\r\n'" + file + "'";
        }
        host.ExpectMessageBox(
            text + notWritten + "\r\nThe file itself has not been changed." + partial,
            platform::IDOK);
    }
    // What the closing message says of an incomplete last line kept in side.
    static std::string KeptIn(size_t bytes, const std::string& side) {
        return "\r\n\r\nIts incomplete last line (" + std::to_string(bytes) +
               " bytes) is kept, as it was, in\r\n'" + side + "'";
    }

    // The check fails: it shows why and waits for Cancel, which the person
    // presses.
    void Fails(const std::string& statusText) {
        host.ExpectDialog(CSessionCountDlg::IDD, [=](auto& s) {
            s.Do([=](platform::Dialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(CSessionCountDlg::kIdReport),
                           "An Error has occured.\r\n\r\n" + statusText);
                 EXPECT_TRUE(d.GetDlgItem(CSessionCountDlg::kIdCancel)->IsWindowEnabled());
             }).Click(CSessionCountDlg::kIdCancel);
        });
    }

    // The names in the scratch folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const std::string& name) const {
        return testfiles::ReadBytes(folder.File(name));
    }

    testfiles::ScratchFolder folder;
};

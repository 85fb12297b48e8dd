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
                 EXPECT_EQ(d.GetDlgItemText(CFileActionDlg::kIdQuestion), question);
                 EXPECT_EQ(d.GetDlgItem(CFileActionDlg::kIdOk)->IsWindowEnabled(), okEnabled);
                 EXPECT_EQ(d.GetDlgItem(CFileActionDlg::kIdCancel)->IsWindowEnabled(),
                           cancelEnabled);
             }).Click(static_cast<uint32_t>(button));
        });
    }
    // The check says what a clean-up made of the file, or what a split
    // made, and the side file that took an incomplete last line.
    void CleanedUp(const std::string& path, int empty, const std::string& partial = {}) {
        host.ExpectMessageBox("'" + path + "'\r\nhas been cleaned up: " + std::to_string(empty) +
                                  " empty Session(s) removed." + partial,
                              platform::IDOK);
    }
    void SplitInto(const std::string& path, const std::vector<std::string>& files,
                   const std::string& partial = {}) {
        std::string text =
            "'" + path + "'\r\nhas been split into " + std::to_string(files.size()) + " file(s):";
        for (const std::string& file : files) {
            text += "\r\n'" + file + "'";
        }
        host.ExpectMessageBox(text + "\r\nThe file itself has not been changed." + partial,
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

#include <gtest/gtest.h>

#include <string>

#include "controls/users/ParametersEditor.h"
#include "controls/users/tests/MendraCtrlFixture.h"
#include "platform/testing/TestFiles.h"

namespace {

struct ParametersLog : ::testing::Test {
    mendratest::MendraFixture f;

    ParametersLog() {
        f.ctrl.SetUserName("Anna Berg");
        f.ctrl.SetUserEmail("anna@example.org");
    }

    // The cuvette set with a described name, at index 3.
    static ParamSet Set() {
        ParamSet p = mendratest::CuvetteSet();
        p.name.Set("Broad leaf");
        p.description.Set("Morning\r\nrun");
        return p;
    }

    std::string Build(const ParamSet& set) {
        ParametersEditor editor(f.ctrl);
        editor.m_szAppPath = "/app";
        editor.m_WorkingCopy = set;
        editor.m_iParamIndex = 3;
        editor.m_iParamID = 4711;
        editor.BuildLogText(f.ctrl);
        return editor.m_szLogText;
    }
};

// The whole text of a set without an add-on, against the golden file: it
// ends with the block-5 section.
TEST_F(ParametersLog, MatchesTheGoldenText) {
    const std::string text = Build(Set());
    const std::string golden =
        testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/ParametersLog.txt");
    EXPECT_TRUE(testfiles::SameBytes(golden, text));
}

// With the add-on module the add-on's own text follows between two
// separators.
TEST_F(ParametersLog, AddOnDetailsFollowBetweenSeparators) {
    ParamSet set = Set();
    set.addOnType = 1;
    set.addOnFile.Set("/users/anna/Settings/module.kfl");
    set.addOnId = 12;
    set.addOnIndex = 2;
    f.events.pluginLog = "Module log\r\n";
    const std::string separator = "\r\n" + std::string(80, '_') + "\r\n";
    const std::string withoutAddOn = Build(Set());
    const std::string text = Build(set);
    ASSERT_EQ(text.compare(0, withoutAddOn.size(), withoutAddOn), 0);
    EXPECT_EQ(text.substr(withoutAddOn.size()),
              separator + "Add-On Details [KFL (Kelvane)]\r\nModule log\r\n" + separator);
}

// The control's log details carry the set in force, described by the
// editor, with the tabs that line up on screen collapsed.
TEST_F(ParametersLog, LogDetailsCarryTheSetInForce) {
    testfiles::ScratchFolder dir;
    const std::string log = dir.File("error.txt");
    f.ctrl.SetCurrentParams(Set());
    f.ctrl.SetParamFile(dir.File("Anna.prm"), 3, 4711);
    f.host.ExpectMessageBox("Log File\r\n'" + log + "'\r\nGenerated", platform::IDOK);
    ASSERT_EQ(f.ctrl.GetLogDetails(log, 0), 1);
    const std::string text = testfiles::ReadBytes(log);
    EXPECT_NE(text.find("\r\n********Software Parameters Log********\r\nParameter Settings\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\tBroad leaf\tMorning\\nrun\t3\t4711\r\n"), std::string::npos);
    EXPECT_NE(text.find("Auto HQV (Temp. and Light)\t2\tHQV6 (U) Narrow"), std::string::npos);
}

}  // namespace

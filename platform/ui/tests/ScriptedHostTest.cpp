/*
 * Scripts a host with the answers it is to give, then calls it as a program would and checks what
 * comes back. Expectations are queued through chained calls, and PickFilter alters the one queued
 * just before it. Tests of the host's own failures build a second host inside
 * EXPECT_NONFATAL_FAILURE, which wants exactly one failure containing the given text, so its
 * destructor must run inside the block too.
 */
#include "platform/testing/ScriptedHost.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScriptedHost, AnswersBoxesInOrder) {
    ScriptedHost host;
    host.ExpectMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION, IDNO)
        .ExpectMessageBox("Done", IDOK, ScriptedHost::Match::Contains)
        .ExpectFileDialog("/data/a.dat",
                          [](const FileDialogRequest& r) { EXPECT_EQ(r.defaultExt, "dat"); })
        .ExpectHelp("Help/Pelno2.hlp", 12);
    EXPECT_EQ(host.MessageBox("Save changes?", "Orvane", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    // "Done" lies within "All Done.", which is enough under Match::Contains; an exact match would
    // fail here.
    EXPECT_EQ(host.MessageBox("All Done.", "Orvane", MB_OK), IDOK);
    FileDialogRequest r;
    r.defaultExt = "dat";
    EXPECT_EQ(host.FileDialog(r), std::optional<std::string>("/data/a.dat"));
    host.Help("Help/Pelno2.hlp", HELP_CONTEXT, 12);
    EXPECT_TRUE(host.AllAnswered());
    // One entry per call: two message boxes, the file dialog and the help.
    EXPECT_EQ(host.Log().size(), 4u);
}

// The filter a file dialog hands back: the one shown first (the first when
// the request names none it has), or the one the person picks; a pick the
// dialog does not offer fails the test.
TEST(ScriptedHost, FileDialogsHandBackTheFilter) {
    ScriptedHost host;
    FileDialogRequest r;
    r.filter = "Data Files (*.dat)|*.dat|Dump Files (*.dmp)|*.dmp||";
    r.filterIndex = 1;
    host.ExpectFileDialog("/data/a.dat").ExpectFileDialog("/data/b.dat").PickFilter(0);
    EXPECT_EQ(host.ChooseFile(r)->filterIndex, 1);
    EXPECT_EQ(host.ChooseFile(r)->filterIndex, 0);
    // The filter string holds two filters, 0 and 1, so 5 names none and the answer falls back to
    // 0.
    r.filterIndex = 5;
    host.ExpectFileDialog("/data/c.dat");
    EXPECT_EQ(host.ChooseFile(r)->filterIndex, 0);
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost h;
            h.ExpectFileDialog("/data/a.dat").PickFilter(2);
            h.ChooseFile(r);
        },
        "has no filter 2");
    // The box is still shown, so that the misplaced PickFilter stays the only failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost h;
            h.ExpectMessageBox("Done", IDOK).PickFilter(1);
            h.MessageBox("Done", "", MB_OK);
        },
        "PickFilter needs an expected file dialog before it");
}

TEST(ScriptedHost, FailsOnUnexpectedAndUnansweredBoxes) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            EXPECT_EQ(host.MessageBox("Surprise", "", MB_OK), IDCANCEL);
        },
        "unexpected message box: \"Surprise\"");
    // No box is shown; the failure comes as the host goes out of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectMessageBox("Never shown", IDOK);
        },
        "never came");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.ExpectMessageBox("Exact text", IDOK);
            host.MessageBox("Exact text!", "", MB_OK);
        },
        "message box text");
}

TEST(WaitCursor, IsScoped) {
    ScriptedHost host;
    {
        WaitCursor wait(host);
        EXPECT_EQ(host.WaitDepth(), 1);
    }
    EXPECT_EQ(host.WaitDepth(), 0);
}

}  // namespace
}  // namespace platform

/*
 * Checks the cursor that steps an export through its nested loops: sessions, batch levels, level
 * repeats and treatments. Each Begin call enters a loop at its first item and each Next call
 * advances it, with the result telling whether there is an item, the loop has ended or it does not
 * apply. Grouping and recording type decide which loops apply, and the progress text is built from
 * the positions reached.
 */
#include "analysis/model/CExportCursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds one block with an entry per count. Entry names are one-based while treatment numbers are
// zero-based, so {2, 0, 1} gives Plot 1 two records under number 0, and Plot 3 one record under
// number 2. Selecting the treatment must come before counting, as CountRecord is not told which
// entry it is for.
CTrtBlockItem BlockWithCounts(std::initializer_list<int> counts) {
    CTrtBlockItem block;
    EXPECT_EQ(block.Parse("3\tPlots\tNorth", 2100, nullptr), 1);
    int n = 1;
    for (int c : counts) {
        CTrtBlockInfoItem info;
        EXPECT_EQ(info.Parse("3\t" + std::to_string(n) + "\tPlot " + std::to_string(n) + "\td",
                             2101, nullptr),
                  1);
        EXPECT_EQ(block.AddInfo(info, 0), 1);
        CTreatmentItem t;
        t.Set(3, n - 1, 0);
        block.SelectTreatment(t);
        for (int i = 0; i < c; ++i) {
            block.CountRecord(1000, 0);
        }
        ++n;
    }
    return block;
}

TEST(CExportCursorTest, TreatmentLoop) {
    CExportCursor cursor;
    CTreatmentItem t;
    const CTrtBlockItem block = BlockWithCounts({2, 0, 1});
    EXPECT_EQ(cursor.NextTreatment(block, t), CExportCursor::kLoopNotApplied);
    EXPECT_EQ(cursor.BeginTreatments(block, t), CExportCursor::kLoopNotApplied);
    // An empty block reports the end even with grouping off, where a filled one reports that the
    // loop is not applied.
    EXPECT_EQ(cursor.BeginTreatments(CTrtBlockItem(), t), CExportCursor::kLoopEnded);

    cursor.SetGroupByTreatment(1);
    ASSERT_EQ(cursor.BeginTreatments(block, t), CExportCursor::kLoopNext);
    EXPECT_EQ(cursor.m_treatmentName, "Plot 1");
    EXPECT_EQ(t.GetTreatmentNumber(), 0);
    // The entry without records is skipped.
    ASSERT_EQ(cursor.NextTreatment(block, t), CExportCursor::kLoopNext);
    EXPECT_EQ(cursor.m_treatmentName, "Plot 3");
    EXPECT_EQ(t.GetTreatmentNumber(), 2);
    EXPECT_EQ(cursor.NextTreatment(block, t), CExportCursor::kLoopEnded);
    EXPECT_EQ(cursor.BeginTreatments(BlockWithCounts({0, 0}), t), CExportCursor::kLoopEnded);
}

TEST(CExportCursorTest, BatchLoops) {
    CExportCursor cursor;
    // A refused type leaves the stored one at -1, so the batch loop below does not apply.
    EXPECT_EQ(cursor.SetRecordingType(5), 0);
    EXPECT_EQ(cursor.m_recordingType, -1);
    EXPECT_EQ(cursor.BeginSession(2), CExportCursor::kLoopNext);
    EXPECT_EQ(cursor.NextBatchLevel(), CExportCursor::kLoopNotApplied);
    ASSERT_EQ(cursor.SetRecordingType(10), 1);
    EXPECT_EQ(cursor.BeginBatchLevels(2), CExportCursor::kLoopNext);
    EXPECT_EQ(cursor.BeginLevelRepeats(3), CExportCursor::kLoopNext);
    // The parts are the one-based level, the one-based repeat and the number of repeats. The
    // quotes belong to the text.
    EXPECT_EQ(cursor.FormatBatchPosition(), "\"BR : 1.1.3\"");
    EXPECT_EQ(cursor.NextLevelRepeat(), CExportCursor::kLoopNext);
    EXPECT_EQ(cursor.NextLevelRepeat(), CExportCursor::kLoopNext);
    // Begin already stands on the first repeat, so three repeats allow two successful Next calls.
    EXPECT_EQ(cursor.NextLevelRepeat(), CExportCursor::kLoopEnded);
    EXPECT_EQ(cursor.NextBatchLevel(), CExportCursor::kLoopNext);
    EXPECT_EQ(cursor.HasBatchLevel(), CExportCursor::kLoopNext);
    EXPECT_EQ(cursor.NextBatchLevel(), CExportCursor::kLoopEnded);
    EXPECT_EQ(cursor.HasBatchLevel(), CExportCursor::kLoopEnded);
}

TEST(CExportCursorTest, ProgressText) {
    CExportCursor cursor;
    cursor.m_sectionCount = 3;
    cursor.BeginSession(1);
    cursor.BeginRecords(40);
    cursor.m_recordNumber = 7;
    ASSERT_EQ(cursor.UpdateProgressText(), 1);
    // Section 2 comes from the zero-based session 1. The batch and treatment lines stay empty but
    // keep their line breaks.
    EXPECT_EQ(cursor.m_progressText, "Processing Section 2 of 3\r\n\r\n\r\nRecord 7 of 40");
    // Calls 2 to 10 return 0; this loop puts the next check on call 11, which returns 1 again.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cursor.UpdateProgressText(), 0);
    }
    cursor.SetGroupByTreatment(1);
    cursor.SetRecordingType(10);
    cursor.BeginBatchLevels(2);
    cursor.NextBatchLevel();
    cursor.BeginLevelRepeats(3);
    cursor.m_treatmentName = "Plot 1";
    ASSERT_EQ(cursor.UpdateProgressText(), 1);
    EXPECT_EQ(cursor.m_progressText,
              "Processing Section 2 of 3\r\nBR : 2.1.3\r\n\tTreatment [Plot 1] 1 of 1"
              "\r\nRecord 7 of 40");
}

}  // namespace

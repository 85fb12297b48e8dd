// Grouping an export's records by treatment: a session is read again for
// each treatment of its block (and, in a batch response, for each level and
// repeat), its records written under their treatment's line; or, without
// grouping, each record's cell starts with its treatment's text.
#include <algorithm>
#include <string>

#include "analysis/dialogs/CExportRun.h"
#include "analysis/model/CBatchResponseLevelItem.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"

namespace {

constexpr int kBatchResponse = CDataSession::kRecordingBatch;

}  // namespace

namespace LT = DataLineType;

// Takes the block this pass groups by and starts the cursor on its treatments. A batch response
// has a block for each level and repeat; other recordings use the session's current one. The
// result is kGoOn in every case.
CExportRun::Step CExportRun::LoadBlock(int level, int repeat) {
    SetBlock(m_cursor.m_recordingType == kBatchResponse
                 ? m_session.GetBatchResponse().GetLevelTrtBlock(level, repeat)
                 : m_session.GetCurrentTrtBlock());
    m_blockLoaded = true;
    // A block without a treatment that holds records (a level recorded
    // without one) cannot group: its records go out as they come, from its
    // own level line on for a batch response.
    m_noTreatments =
        m_cursor.BeginTreatments(m_block, m_currentTreatment) != CExportCursor::kLoopNext;
    if (m_noTreatments) {
        if (m_cursor.m_recordingType == kBatchResponse) {
            m_matched = true;
        } else {
            m_exporting = true;
        }
    }
    return Step::kGoOn;
}

void CExportRun::SetBlock(const CTrtBlockItem& block) {
    m_block = block;
    // Texts are kept by block and treatment number alone, which do not tell one batch level's
    // block from another's. Kept across a change of block, they could put a wrong text in front of
    // a record.
    m_treatmentTexts.clear();
}

int CExportRun::FindTreatmentText(const CTreatmentItem& treatment, std::string& text) {
    // Every record's cell in a treatment's stretch starts with its text.
    for (const TreatmentText& known : m_treatmentTexts) {
        if (known.block == treatment.GetBlockNumber() &&
            known.treatment == treatment.GetTreatmentNumber()) {
            text = known.text;
            return 1;
        }
    }
    // The block marks the treatment it does not hold: a copy of it.
    CTreatmentItem looked = treatment;
    if (m_block.FindTreatmentText(looked, text) == 0) {
        return 0;
    }
    // The list is emptied when full instead of dropping single entries: the 17th different
    // treatment clears the 16 before it and becomes the first of a new list.
    if (m_treatmentTexts.size() == kKeptTreatments) {
        m_treatmentTexts.clear();
    }
    m_treatmentTexts.push_back({treatment.GetBlockNumber(), treatment.GetTreatmentNumber(), text});
    return 1;
}

CExportRun::Step CExportRun::WriteTreatmentLine() {
    std::string text;
    if (FindTreatmentText(m_currentTreatment, text) == 0) {
        return Fail(kErrorTreatmentNotFound, LT::kTreatment);
    }
    return WriteLine(text);
}

// Writes the block's description, the column names and, if the block can group, the first
// treatment's line. Marking the header as written keeps Record from adding it again.
CExportRun::Step CExportRun::WriteHeading() {
    if (WriteLine(m_block.FormatInfoLine("Treatment Description")) != Step::kGoOn ||
        WriteLine(m_header) != Step::kGoOn) {
        return Step::kFailed;
    }
    m_headerWritten = true;
    return m_noTreatments ? Step::kGoOn : WriteTreatmentLine();
}

// When prefixing, puts the treatment's text in front of the pending comments. When grouping,
// switches the export on or off by comparing the treatment with the one the pass is after.
CExportRun::Step CExportRun::Treatment() {
    if (!m_grouping && !m_prefixTreatments) {
        return Step::kGoOn;
    }
    // A file names the same few treatment lines over and over: each is
    // parsed once.
    const auto parsed = std::find_if(m_parsedTreatments.begin(), m_parsedTreatments.end(),
                                     [this](const auto& line) { return line.first == m_body; });
    const CTreatmentItem* known = nullptr;
    if (parsed != m_parsedTreatments.end()) {
        known = &parsed->second;
    } else {
        CTreatmentItem item;
        int lineNumber = static_cast<int>(m_offset);
        if (item.Parse(m_body, LT::kTreatment, &lineNumber) != 1) {
            return Fail(item.GetStatusCode(), LT::kTreatment);
        }
        if (m_parsedTreatments.size() == kKeptTreatments) {
            m_parsedTreatments.clear();
        }
        // The pointer is taken from the entry just added, and nothing is added or cleared after it
        // within this call, so it stays valid to the end.
        known = &m_parsedTreatments.emplace_back(m_body, item).second;
    }
    const CTreatmentItem& treatment = *known;
    // m_lastTreatment is the treatment the file is at, m_currentTreatment the one a grouping pass
    // collects. PassOn compares the two when it goes on to a later repeat without reading the
    // session again.
    m_lastTreatment = treatment;
    if (m_grouping && m_noTreatments) {
        return Step::kGoOn;
    }
    if (m_prefixTreatments) {
        CloseRow();
        // The header waited for this line, so that the description of the block in force now
        // stands above it.
        if (!m_headerWritten) {
            m_headerWritten = true;
            if (WriteLine(m_block.FormatInfoLine("Treatment Description")) != Step::kGoOn ||
                WriteLine(m_header) != Step::kGoOn) {
                return Step::kFailed;
            }
        }
        std::string text;
        if (FindTreatmentText(treatment, text) == 0) {
            return Fail(kErrorTreatmentNotFound, LT::kTreatment);
        }
        // The treatment's text comes first and the comments gathered so far below it, all in one
        // cell, which becomes the first column of the record that follows.
        if (!m_pending.empty()) {
            text += '\n';
            text += m_pending;
        }
        m_pending.swap(text);
        JoinCells(m_pending);
        m_currentTreatment = treatment;
        return Step::kGoOn;
    }
    const bool sameBlock = treatment.GetBlockNumber() == m_currentTreatment.GetBlockNumber();
    const bool sameTreatment =
        treatment.GetTreatmentNumber() == m_currentTreatment.GetTreatmentNumber();
    if (m_cursor.m_recordingType == kBatchResponse) {
        if (!sameBlock && !sameTreatment && !m_matched) {
            m_pending.clear();
        }
    } else if (m_previousType == LT::kDataLine) {
        m_pending.clear();
    }
    // Outside a batch response the treatment alone decides. In one, the level and repeat last read
    // have to fit too: with the right level but another repeat only m_matched is set, and
    // BatchLevel starts the export at the repeat's own line.
    if (sameBlock && sameTreatment) {
        if (m_cursor.m_recordingType != kBatchResponse) {
            m_exporting = true;
        } else if (m_lastLevel == m_cursor.m_batchLevel) {
            m_matched = true;
            if (m_lastRepeat == m_cursor.m_repeat) {
                m_exporting = true;
            }
        }
        return Step::kGoOn;
    }
    CloseRow();
    m_exporting = false;
    m_matched = false;
    return Step::kGoOn;
}

// Places the level line against the cursor's level and repeat. With the cursor at level 1, repeat
// 1, a line for (1, 0) is passed over, (1, 1) can start the export, and (1, 2) or (2, 0) means
// that this pass has gone by its place.
CExportRun::Step CExportRun::BatchLevel() {
    if (!m_grouping && !m_prefixTreatments) {
        return Step::kGoOn;
    }
    CBatchResponseLevelItem item;
    int lineNumber = static_cast<int>(m_offset);
    if (item.Parse(m_body, LT::kBatchResponseLevel, &lineNumber) != 1) {
        return Fail(item.GetStatusCode(), LT::kBatchResponseLevel);
    }
    // Levels in the line count from 1 and are used here from 0, so 2 becomes 1. The repeat is
    // taken as it stands.
    m_lastLevel = item.GetValue(1) - 1;
    m_lastRepeat = item.GetValue(3);
    if (m_prefixTreatments) {
        SetBlock(m_session.GetBatchResponse().GetLevelTrtBlock(m_lastLevel, 0));
        m_blockLoaded = true;
        return Step::kGoOn;
    }
    const int level = m_cursor.m_batchLevel;
    const int repeat = m_cursor.m_repeat;
    if (m_lastLevel < level || (m_lastLevel == level && m_lastRepeat < repeat)) {
        return Step::kGoOn;
    }
    if (m_lastLevel == level && m_lastRepeat == repeat) {
        if (m_matched) {
            m_exporting = true;
        }
        return Step::kGoOn;
    }
    return PassOn(m_lastLevel == level ? PassFrom::kLaterRepeat : PassFrom::kLaterLevel);
}

// Moves the reader back to the start of the current session for another pass and reads the
// session's line, so that the walk goes on with the line after it.
CExportRun::Step CExportRun::Rewind() {
    const int offset = m_session.GetFileOffset();
    // Offset 0 is the start of the file and can belong to the first session only; for a later one
    // it means that there is no place to go back to.
    if (offset <= 0 && m_sessionIndex > 0) {
        return Fail(kErrorSeek, -100);
    }
    if (m_reader.SeekTo(static_cast<uint32_t>(offset)) != 1) {
        return Fail(kErrorSeek, -100);
    }
    const int type = ReadLine(nullptr);
    // The offset has to lead to the same kind of line the session began with. Anything else means
    // the file no longer matches what was loaded, and going on would export the wrong lines.
    if (type != m_beginType) {
        return Fail(kErrorSessionChanged, type);
    }
    // The reader restarted the session's pass; the run's own view follows.
    TakeSession();
    // The session's header comment is about to be read again; until the column line comes, Comment
    // must not take it for a record's.
    m_pastColumnHeader = false;
    m_previousType = type;
    return Step::kGoOn;
}

// Chooses what to collect next once a pass is over: the next treatment, else the next repeat, else
// the next level. Each Next call moves the cursor, so a later one may be made only after those
// before it had nothing left.
CExportRun::Step CExportRun::PassOn(PassFrom from) {
    const bool batch = m_cursor.m_recordingType == kBatchResponse;
    // 1. The next treatment of the block.
    if (m_cursor.NextTreatment(m_block, m_currentTreatment) == CExportCursor::kLoopNext) {
        if (from == PassFrom::kEndOfSession) {
            CloseRow();
        }
        if (Rewind() != Step::kGoOn) {
            return Step::kFailed;
        }
        CloseRow();
        // The new treatment's line goes out now, but records stay off until Treatment or
        // BatchLevel finds them in the reread session.
        m_exporting = false;
        m_matched = false;
        return WriteTreatmentLine();
    }
    // 2. The next repeat of the level.
    if (batch && from == PassFrom::kEndOfFile) {
        m_cursor.m_treatment = 0;
    }
    if (batch && m_cursor.NextLevelRepeat() == CExportCursor::kLoopNext) {
        switch (from) {
            case PassFrom::kEndOfSession:
                return Rewind();
            case PassFrom::kEndOfFile:
                if (m_cursor.HasBatchLevel() != CExportCursor::kLoopNext) {
                    return Step::kFinished;
                }
                if (Rewind() != Step::kGoOn) {
                    return Step::kFailed;
                }
                return WriteTreatmentLine();
            // The reader already stands at this later repeat's level line, so the walk goes on
            // from here without a rewind. If the last treatment line read names the repeat's first
            // treatment, its records follow at once; otherwise the export waits for a treatment
            // line that does.
            case PassFrom::kLaterRepeat: {
                CloseRow();
                if (WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
                    return Step::kFailed;
                }
                m_blockLoaded = false;
                LoadBlock(m_cursor.m_batchLevel, m_lastRepeat);
                const bool named =
                    m_lastTreatment.GetBlockNumber() == m_currentTreatment.GetBlockNumber() &&
                    m_lastTreatment.GetTreatmentNumber() == m_currentTreatment.GetTreatmentNumber();
                m_exporting = named;
                if (!named) {
                    m_matched = false;
                }
                return WriteHeading();
            }
            case PassFrom::kLaterLevel:
                return Rewind();
        }
    }
    // 3. The next batch level.
    if (batch && m_cursor.NextBatchLevel() == CExportCursor::kLoopNext) {
        // Looked up after NextBatchLevel has moved the cursor, so this is the new level's count.
        const int repeats =
            m_session.GetBatchResponse().GetLevel(m_cursor.m_batchLevel).GetRepeatCount();
        switch (from) {
            case PassFrom::kEndOfSession:
                m_cursor.BeginLevelRepeats(repeats);
                return Rewind();
            case PassFrom::kEndOfFile:
                m_cursor.BeginLevelRepeats(repeats);
                if (Rewind() != Step::kGoOn) {
                    return Step::kFailed;
                }
                return WriteTreatmentLine();
            case PassFrom::kLaterRepeat:
                // A repeat beyond the level's count: go on with the next level
                // from the session's start, where its own level line loads it.
                m_cursor.BeginLevelRepeats(repeats);
                if (WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
                    return Step::kFailed;
                }
                return Rewind();
            // The session is read again from its start and the new level's heading is written
            // before that pass begins. LoadBlock sets m_blockLoaded, so the column line met on the
            // way does not write the heading a second time.
            case PassFrom::kLaterLevel: {
                m_blockLoaded = false;
                m_cursor.BeginLevelRepeats(repeats);
                if (Rewind() != Step::kGoOn) {
                    return Step::kFailed;
                }
                CloseRow();
                if (WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
                    return Step::kFailed;
                }
                m_cursor.ResetTreatment(1);
                LoadBlock(m_cursor.m_batchLevel, m_cursor.m_repeat);
                return WriteHeading();
            }
        }
    }
    // None applies.
    switch (from) {
        case PassFrom::kEndOfSession:
            // No line was read since the new session's own, so m_body still holds it for
            // StartSession to parse.
            return StartSession(LT::kNewSession);
        case PassFrom::kEndOfFile:
            return Step::kFinished;
        // Nothing is left to collect in this session, but its end has not been read yet: the walk
        // goes on, and the line that ends it calls here again.
        default:
            return Step::kGoOn;
    }
}

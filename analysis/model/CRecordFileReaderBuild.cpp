// The model of a file built while the file is written (BeginBuild to
// EndBuild), from its lines in order by the same store handlers a load runs,
// and its taking by the reader that opens the file next (LoadBuilt) instead
// of a load.
#include <new>
#include <utility>

#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ReaderCodes.h"

namespace {

using namespace DataLineType;
using namespace ReaderMode;
using namespace readercodes;

}  // namespace

int CRecordFileReader::BeginBuild(int fileType, int addOnFlag, std::string_view headLine) {
    Close();
    m_build = Build::kBuilding;
    m_fileType = fileType;
    m_addOnFlag = addOnFlag;
    m_classifier.SetAddOnFlag(addOnFlag);
    m_mode = kLoaded;
    m_buildTime = FluorSystemTime{};
    m_buildYearUnknown = false;
    m_buildTimeKnown = true;
    m_builtFile = platform::File::Identity{};
    m_marks.StartRecording();
    try {
        // As a load's head check leaves the status, and its first line.
        SetStatusAndType(1, kFileHead);
        TakeAsLastLine(headLine);
        m_previousLineType = GetLineType();
        if (ClassifyLastLine() != kFileHead) {
            return GiveUpBuild();
        }
    } catch (const std::bad_alloc&) {
        return GiveUpBuild();
    }
    FreeSessions(0);
    m_buildBytes = headLine.size() + 2;
    return 1;
}

int CRecordFileReader::BuildLine(std::string_view line) {
    if (m_build != Build::kBuilding) {
        return 0;
    }
    try {
        // What ReadAndClassifyLine and ProcessLine do with a line read.
        SetStatus(1);
        TakeAsLastLine(line);
        m_previousLineType = GetLineType();
        const int type = ClassifyLastLine();
        if (type == kInvalid || type == kNone || type == kNoneAlt) {
            return GiveUpBuild();
        }
        // The only line that keeps the date of the record before it.
        if (type == kKflCalcResults && !m_buildTimeKnown) {
            return GiveUpBuild();
        }
        const auto offset = static_cast<uint32_t>(m_buildBytes);
        if (Store(type, kLoaded, offset, &m_buildTime) != 1) {
            return GiveUpBuild();
        }
        if (type == kSessionTime || type == kNewSession) {
            m_buildYearUnknown = false;
        } else if (type == kDataLine) {
            const CDataSession* session = Current();
            m_buildTimeKnown =
                !m_buildYearUnknown && session != nullptr && !session->CountsRecordsOnly(kLoaded);
        }
    } catch (const std::bad_alloc&) {
        return GiveUpBuild();
    }
    m_buildBytes += line.size() + 2;
    return 1;
}

int CRecordFileReader::BuildRecords(uint32_t count, size_t bytes, bool cuvette,
                                    const CRunMarks::Mark* lines) {
    if (m_build != Build::kBuilding) {
        return 0;
    }
    // Where a load takes a run: right after a record, in a session whose
    // records are only counted.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (GetStatusCode() != 1 || GetLineType() != kDataLine || session == nullptr ||
        !session->CountsRecordsOnly(kLoaded)) {
        return GiveUpBuild();
    }
    try {
        session->AddRecords(kLoaded, kDataLine, static_cast<int>(count));
    } catch (const std::bad_alloc&) {
        return GiveUpBuild();
    }
    if (cuvette) {
        MarkRecalculable();
    }
    m_previousLineType = kDataLine;
    Succeed(kDataLine);
    m_buildYearUnknown = true;
    m_buildTimeKnown = false;
    if (lines != nullptr && lines->bytes == bytes && lines->lines == count) {
        CRunMarks::Mark mark = *lines;
        mark.start = static_cast<int64_t>(m_buildBytes);
        m_marks.Add(mark);
    }
    m_buildBytes += bytes;
    return 1;
}

int CRecordFileReader::EndBuild(const platform::File::Identity& file) {
    if (m_build != Build::kBuilding) {
        return 0;
    }
    // As a load's read past the last line leaves the reader.
    SetStatus(1);
    TakeAsLastLine({});
    m_body.clear();
    m_previousLineType = GetLineType();
    if (m_fileType == kDump && m_previousLineType != kReceived) {
        return GiveUpBuild();
    }
    if (file.size < 0 || static_cast<uint64_t>(file.size) != m_buildBytes) {
        return GiveUpBuild();
    }
    m_currentSession = 0;
    m_builtFile = file;
    m_marks.Seal(file);
    m_build = Build::kBuilt;
    return 1;
}

int CRecordFileReader::GiveUpBuild() {
    m_build = Build::kGivenUp;
    FreeSessions(1);
    return 0;
}

int CRecordFileReader::LoadBuilt(CRecordFileReader& built) {
    if (!IsOpen() || m_mode != kIdle || !built.IsBuilt() || built.m_fileType != m_fileType ||
        built.m_addOnFlag != m_addOnFlag) {
        return 0;
    }
    const platform::File::Identity file = GetFileIdentity();
    if (file.size < 0 || !(file == built.m_builtFile)) {
        return 0;
    }
    // What a load refuses, with its messages, is left to the load.
    const int head = CheckHead(kHeadMajor, kHeadMinor, kHeadPlatform, kHeadReserved, 0);
    if (GetReadError() != 0 || (head != 1 && head != 3) ||
        (head == 3 && GetHeadValue(1) > kHeadMinor) || CheckHasData() == kStatusHeadOnly) {
        return 0;
    }
    if (Rewind() == 0) {
        return 0;
    }
    m_mode = kLoaded;
    FreeSessions(0);
    for (size_t i = 0; i < m_sessions.size(); ++i) {
        m_sessions[i] = std::move(built.m_sessions[i]);
        if (m_sessions[i] && m_probe) {
            m_sessions[i]->SetMemoryProbe(m_probe);
        }
    }
    m_sessionCount = built.m_sessionCount;
    m_previousLineType = built.m_previousLineType;
    m_lineOrder = built.m_lineOrder;
    m_trtBlockCounter = built.m_trtBlockCounter;
    m_responseCounter = built.m_responseCounter;
    m_dumpEnd = built.m_dumpEnd;
    m_treatmentText = std::move(built.m_treatmentText);
    m_treatment = built.m_treatment;
    m_treatmentKept = built.m_treatmentKept;
    m_marks = std::move(built.m_marks);
    CopyStatus(built);
    TakeAsLastLine({});
    m_body.clear();
    built.m_build = Build::kNone;
    built.FreeSessions(1);
    m_currentSession = 0;
    return Rewind();
}

// Arbitrary bytes as a data file of the data-file family: the first byte
// picks the kind (data file, dump, recalculated, closed system) and, on a
// second bit, a single-session walk; the rest is the file. It is loaded,
// walked for the export and for the recalculation (records parsed and added
// as recalculated points) and every line goes through the line classifier of
// the quick check.

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/model/CLineClassifier.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Enough memory: the thinning of graph points does not depend on the machine.
CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    return {1ull << 34, 1ull << 33};
}

void Walk(CRecordFileReader& reader, int mode, int singleSession, int fileType) {
    if (reader.SetMode(mode, singleSession) != 1 || reader.Rewind() != 1) {
        return;
    }
    FluorSystemTime when{};
    std::string line;
    std::string body;
    uint32_t offset = 0;
    // Every call reads at least one line: the walk ends with the file.
    for (int type = 0; (type = reader.ProcessNextLine(mode, &line, &body, &offset, &when)) !=
                       CRecordFileReader::kEndOfFile;) {
        if (type == CRecordFileReader::kLineFailed) {
            break;
        }
        if (type == DataLineType::kDataLine && mode == ReaderMode::kRecalculationWalk) {
            CRecalLine recal;
            if (recal.Parse(line, -100, nullptr) == 1) {
                reader.AddRecalculatedPoint(&recal, fileType, 1, when);
            }
        }
    }
    reader.EndMode(mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr int kTypes[] = {8000, 9000, 10000, 11000};
    const int fileType = kTypes[data[0] & 3];
    const int singleSession = (data[0] >> 2) & 1;
    const std::string path = fuzz::WriteInput("data", data + 1, size - 1);

    fuzz::QuietHost host;
    {
        CRecordFileReader reader(host);
        reader.SetMemoryProbe(&Plenty);
        if (reader.Open(path, fileType) == 1 && reader.Load(nullptr, 0) == 1) {
            for (int i = 0; i < reader.GetSessionCount(); ++i) {
                reader.GetSessionListText(i);
                reader.GetSession(i, 1, 1);
            }
            Walk(reader, ReaderMode::kExportWalk, singleSession, fileType);
            Walk(reader, ReaderMode::kRecalculationWalk, singleSession, fileType);
        }
    }

    // The quick check's classifier, line by line.
    CLineClassifier classifier;
    classifier.SetAddOnFlag((data[0] >> 3) & 3);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        std::string full;
        classifier.Classify(line, 1, full);
        start = end + 1;
    }
    return 0;
}

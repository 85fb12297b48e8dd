// Where a run of records ends in its bytes, line by line or by the stretches a
// load found (the class and its helpers are described in RunScan.h).
#include "analysis/model/RunScan.h"

#include "analysis/model/CDataLine.h"

namespace {

// A dump's records start with their number: their month is their second
// field.
constexpr int kDumpFileType = 9000;

}  // namespace

void RunScan::Lines(const char* data, size_t limit, int fileType, const Stop* stopBefore) {
    // The TABs are found only for a stop test.
    if (stopBefore != nullptr) {
        if (fileType == kDumpFileType) {
            LinesOf<true, 1>(data, limit, fileType, stopBefore);
        } else {
            LinesOf<true, 0>(data, limit, fileType, stopBefore);
        }
    } else if (fileType == kDumpFileType) {
        LinesOf<false, 1>(data, limit, fileType, nullptr);
    } else {
        LinesOf<false, 0>(data, limit, fileType, nullptr);
    }
}

template <bool kWithTabs, int kMonthSlot>
void RunScan::LinesOf(const char* data, size_t limit, int fileType, const Stop* stopBefore) {
    size_t at = this->at;
    size_t lastStart = this->lastStart;
    uint32_t lines = this->lines;
    int year = this->year;
    int lastMonth = this->lastMonth;
    CrFinder<kWithTabs> crs(data, limit, at);
    bytebits::LineTabs tabs;
    MonthStart monthStart(kMonthSlot == 0 ? lastMonth : 0);
    while (at < limit) {
        size_t cr = crs.Next(at, &tabs);
        if constexpr (!kWithTabs && kMonthSlot == 0) {
            // Most records are of the month of the one before, which
            // changes nothing whether or not the rest of the date is
            // valid: they are passed over here, with nothing called.
            while (cr + 1 < limit && data[cr + 1] == '\n' && cr - at >= 2 &&
                   monthStart.Starts(data + at)) {
                lastStart = at;
                at = cr + 2;
                ++lines;
                cr = crs.Next(at);
            }
            if (at >= limit) {
                break;
            }
        }
        // No CR, or a CR without its LF, which is part of the line:
        // ReadLine finds that end.
        if (cr + 1 >= limit || data[cr + 1] != '\n') {
            break;
        }
        // A line of the month of the one before is neither empty nor
        // keyed.
        const bool sameMonth = kMonthSlot == 0 && cr - at >= 2 && monthStart.Starts(data + at);
        // A keyed line ends the run; a ';' further on makes no line at
        // all, which CheckRunLine finds.
        if (!sameMonth && (cr == at || data[at] == ';')) {
            break;
        }
        const std::string_view line(data + at, cr - at);
        if constexpr (kWithTabs) {
            if ((*stopBefore)(line, tabs)) {
                break;
            }
        }
        if (!sameMonth && (kMonthSlot == 0 || !SameMonth(line, kMonthSlot, lastMonth))) {
            int month = 0;
            const int date = CDataLine::PeekMonth(line, fileType, month);
            if (date < 0) {
                break;
            }
            if (date == 1) {
                if (month < lastMonth) {
                    ++year;
                }
                if (month != lastMonth && kMonthSlot == 0) {
                    monthStart = MonthStart(month);
                }
                lastMonth = month;
            }
        }
        lastStart = at;
        at = cr + 2;
        ++lines;
    }
    this->at = at;
    this->lastStart = lastStart;
    this->lines = lines;
    this->year = year;
    this->lastMonth = lastMonth;
}

void RunScan::TakeMarkedRuns(CRunMarks& marks, int64_t start, const char* data, size_t& limit,
                             const Marked* marked) {
    for (const CRunMarks::Mark* mark = marks.At(start); mark != nullptr; mark = marks.Next()) {
        if (mark->start != start + static_cast<int64_t>(at) || mark->yearIn != year ||
            mark->monthIn != lastMonth || mark->bytes > limit - at ||
            (marked != nullptr && !(*marked)(mark->facts))) {
            break;
        }
        const size_t end = at + mark->bytes;
        // Bytes that are not the lines found at the load (a file changed
        // in place, its size and times kept) are read line by line.
        if (mark->bytes < 2 || data[end - 2] != '\r' || data[end - 1] != '\n' || data[at] == ';') {
            marks.Clear();
            break;
        }
        lastStart = at + mark->lastStart;
        at = end;
        lines += mark->lines;
        year = mark->yearOut;
        lastMonth = mark->monthOut;
        marks.CountTaken(1);
    }
    if (lines > 0) {
        return;
    }
    // Lines read one by one here end where a stretch starts or ends, so
    // that the walk takes the stretches after them whole.
    const int64_t edge = marks.NextEdge(start);
    if (edge > start && static_cast<uint64_t>(edge - start) < limit) {
        limit = static_cast<size_t>(edge - start);
    }
}

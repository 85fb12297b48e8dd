#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "analysis/model/CKflMeasurementPairList.h"
#include "analysis/model/CSharedPointList.h"
#include "analysis/model/GraphPoint.h"
#include "controls/fluorescence/results/FluorParamBlock.h"

class CDataLine;
class CRecalLine;

// The graph points of one session: a measured list taken while the file is
// loaded and a recalculated list taken during a recalculation, each thinned
// to every N-th record when the PC's physical memory runs short. The
// fluorescence measurement pairs belong one to each measured point and are
// thinned with them. Copies share the stored points and pairs: copying is
// cheap whatever the length of the file, and each copy keeps what it saw.
class CSessionGraphPoints {
public:
    struct PhysicalMemoryStatus {
        uint64_t total = 0;
        uint64_t available = 0;
    };
    using MemoryProbe = std::function<PhysicalMemoryStatus()>;

    // Physical memory in use, less the points' storage, at which the lists
    // are thinned.
    static constexpr uint64_t kThinBelowBytes = 2097152;
    // Beyond this step the measured list is dropped.
    static constexpr int kMaxStep = 256;
    // A list that reaches this size is thinned whatever the memory: a
    // session of millions of records is drawn from every N-th one, and
    // a recalculation of a file of any size stays within a small memory.
    static constexpr uint64_t kMaxListBytes = uint64_t{32} << 20;

    // Probes the operating system's memory status.
    CSessionGraphPoints();
    explicit CSessionGraphPoints(MemoryProbe probe);

    void Reset();
    void FreeGraphPoints();
    // Gives up the measured points and their pairs; the counts stay.
    void FreeMeasuredPoints();

    // While a file loads, records are only counted: a list of points for
    // every session would make memory grow with the file. The points are
    // read again when the session is shown (TakeMeasuredPoints).
    void SetCountOnly(int bCountOnly) { m_countOnly = bCountOnly != 0; }
    int IsCountOnly() const { return m_countOnly ? 1 : 0; }
    // The measured points, pairs and step of a list built again from the
    // file; of this list and the recalculated one, the one taken at the
    // smaller step is thinned to the other's.
    void TakeMeasuredPoints(const CSessionGraphPoints& built);
    // The end of a recalculation pass: its points are given up.
    void FreeRecalculatedPoints();
    // No recalculated point and none counted: the list is filled anew, as
    // from the file the recalculation wrote.
    void RestartRecalculatedPoints();
    // The same when a walk goes on to the next session: next's empty list
    // takes this one's storage (when no copy shares it).
    void PassRecalculatedStorage(CSessionGraphPoints& next);

    // Offers one record: a point is taken every N-th record (always when the
    // list is empty). 1 when a point was stored, 0 when not. Counting only,
    // the record is counted and stands for its point (1).
    int AddMeasuredPoint(const CDataLine* line, int fileType, const FluorSystemTime& time);
    // Counting only: count records at once.
    void CountRecords(int count) {
        if (m_countOnly) {
            m_recordCount += count;
        }
    }
    int AddRecalculatedPoint(const CRecalLine* recalLine, int fileType, int bRecalculated,
                             const FluorSystemTime& time);
    // The same for points already filled (FillRecalculatedPoint), one per
    // record in order, as a walk that recalculates on other threads hands
    // them over; sessionRecords: the records the session holds, which the
    // list is sized for at its first point. The points stored.
    int AddRecalculatedPoints(std::span<const GraphPoint> points, int sessionRecords);
    int ThinGraphPoints(int bMeasuredOnly);

    static void FillGraphPoint(GraphPoint& point, const CDataLine& line, int fileType,
                               const FluorSystemTime& time);
    static void FillRecalculatedPoint(GraphPoint& point, const CRecalLine& recalLine, int fileType,
                                      int bRecalculated, const FluorSystemTime& time);
    // Where a data line's values stand: CO2R, CO2D, MBR, MBD, PAR, TC, EVAP,
    // GS, TL, PN and CI.
    static constexpr std::array<int, 11> kDataPointColumns{6, 7, 9, 10, 8, 11, 14, 15, 17, 18, 19};
    // FillRecalculatedPoint of a data file's record recalculated, from its
    // working values (CRecalLine::GetWorkingValues). In line: a
    // recalculation fills one for every record.
    template <size_t kCount>
    static void FillDataPoint(GraphPoint& point, const std::array<float, kCount>& values,
                              const FluorSystemTime& time) {
        constexpr std::array<int, 11> c = kDataPointColumns;
        static_assert(std::ranges::max(c) < static_cast<int>(kCount));
        point.time = time;
        point.co2Reference = values[c[0]];
        point.co2Difference = values[c[1]];
        point.h2oReference = values[c[2]];
        point.h2oDifference = values[c[3]];
        point.par = values[c[4]];
        point.cuvetteTemperature = values[c[5]];
        point.transpiration = values[c[6]];
        point.stomatalConductance = values[c[7]];
        point.leafTemperature = values[c[8]];
        point.netPhotosynthesis = values[c[9]];
        point.internalCo2 = values[c[10]];
    }

    // Pairs of the measured points, the last one the latest point's.
    int AddPair(const CKflMeasurementPair& pair);
    // For 0 <= index < count only.
    int SetPairAt(int index, const CKflMeasurementPair& pair);
    int GetPairCount() const { return m_pairs ? m_pairs->GetSize() : 0; }
    const CKflMeasurementPairList& GetPairs() const;

    // Valid until this object next changes.
    std::span<const GraphPoint> GetMeasuredPoints() const { return m_measured.View(); }
    std::span<const GraphPoint> GetRecalculatedPoints() const { return m_recalculated.View(); }
    int GetMeasuredCount() const { return static_cast<int>(m_measured.Size()); }
    int GetRecalculatedCount() const { return static_cast<int>(m_recalculated.Size()); }
    // The allocated size of each list's block.
    uint64_t GetMeasuredStorageBytes() const { return m_measured.StorageBytes(); }
    uint64_t GetRecalculatedStorageBytes() const { return m_recalculated.StorageBytes(); }
    int GetStep() const { return m_step; }
    int GetRecordCount() const { return m_recordCount; }
    int GetRecalculatedCounter() const { return m_recalculatedCounter; }

private:
    static PhysicalMemoryStatus ProbeSystemMemory();
    uint64_t StorageBytes(int bMeasuredOnly) const;
    // Counts one recalculated record: true when its point is to be stored.
    bool TakesRecalculatedPoint();
    // Thins every list when one of them is full: 1 when it did.
    int ThinFullLists();
    // The pair list to change, made this object's own first.
    CKflMeasurementPairList& MutablePairs();

    CSharedPointList<GraphPoint> m_measured;
    CSharedPointList<GraphPoint> m_recalculated;
    std::shared_ptr<CKflMeasurementPairList> m_pairs;
    int m_step = 1;
    int m_recordCount = 0;
    int m_recalculatedCounter = 0;
    bool m_countOnly = false;
    MemoryProbe m_probe;
};

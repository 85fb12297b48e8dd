#include "analysis/model/CSessionGraphPoints.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <new>
#include <utility>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/GasExchange.h"

namespace {

// Field numbers of the eleven values; -1 where the file type has none.
struct PointColumns {
    int co2r, co2d, mbr, mbd, par, tc, evap, gs, tl, pn, ci;
};

constexpr std::array<int, 11> kData = CSessionGraphPoints::kDataPointColumns;
constexpr PointColumns kDataColumns{kData[0], kData[1], kData[2], kData[3], kData[4], kData[5],
                                    kData[6], kData[7], kData[8], kData[9], kData[10]};
constexpr PointColumns kDumpColumns{7, 8, 10, 11, 9, 12, 15, 16, 18, 19, 20};
// SR stands for net photosynthesis and ETIME for internal CO2.
constexpr PointColumns kClosedColumns{6, 7, 9, 10, 8, 11, 13, -1, -1, 12, 14};

const PointColumns* ColumnsOf(int fileType) {
    switch (fileType) {
        case gasexchange::kFileTypeData:
        case gasexchange::kFileTypeRecalculated:
            return &kDataColumns;
        case gasexchange::kFileTypeDump:
            return &kDumpColumns;
        case gasexchange::kFileTypeClosedSystem:
            return &kClosedColumns;
        default:
            return nullptr;
    }
}

template <typename Read>
void Fill(GraphPoint& point, int fileType, const FluorSystemTime& time, Read read) {
    point = GraphPoint{};
    point.time = time;
    const PointColumns* c = ColumnsOf(fileType);
    if (c == nullptr) {
        return;
    }
    auto value = [&](int column) { return column < 0 ? 0.0f : read(column); };
    point.co2Reference = value(c->co2r);
    point.co2Difference = value(c->co2d);
    point.h2oReference = value(c->mbr);
    point.h2oDifference = value(c->mbd);
    point.par = value(c->par);
    point.cuvetteTemperature = value(c->tc);
    point.transpiration = value(c->evap);
    point.stomatalConductance = value(c->gs);
    point.leafTemperature = value(c->tl);
    point.netPhotosynthesis = value(c->pn);
    point.internalCo2 = value(c->ci);
}

// Appends one point; storage that cannot be had empties the list, as the
// session carries on without points rather than stopping the load.
bool Append(CSharedPointList<GraphPoint>& list, const GraphPoint& point) {
    try {
        list.Append(point);
        return true;
    } catch (const std::bad_alloc&) {
        list.Clear();
        return false;
    }
}

void Halve(CSharedPointList<GraphPoint>& list) {
    try {
        list.KeepEvenEntries();
    } catch (const std::bad_alloc&) {
        list.Clear();
    }
}

// A full list fills up again to the same size: its storage is kept.
void HalveKeepingStorage(CSharedPointList<GraphPoint>& list) {
    try {
        list.KeepEvenEntriesInPlace();
    } catch (const std::bad_alloc&) {
        list.Clear();
    }
}

// The system's memory status changes slowly against the rate points come in:
// asking the kernel at every point cost a system call per record.
constexpr auto kProbeRefresh = std::chrono::milliseconds(100);

CSessionGraphPoints::MemoryProbe CachedProbe(CSessionGraphPoints::PhysicalMemoryStatus (*probe)()) {
    struct Cache {
        CSessionGraphPoints::PhysicalMemoryStatus status;
        std::chrono::steady_clock::time_point taken;
        bool valid = false;
    };
    // Each copy of the probe keeps its own cache: copies of a session may
    // live on other threads.
    return [cache = Cache{}, probe]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (!cache.valid || now - cache.taken >= kProbeRefresh) {
            cache.status = probe();
            cache.taken = now;
            cache.valid = true;
        }
        return cache.status;
    };
}

}  // namespace

CSessionGraphPoints::CSessionGraphPoints() : CSessionGraphPoints(CachedProbe(&ProbeSystemMemory)) {}

CSessionGraphPoints::CSessionGraphPoints(MemoryProbe probe) : m_probe(std::move(probe)) {}

CSessionGraphPoints::PhysicalMemoryStatus CSessionGraphPoints::ProbeSystemMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return {};
    }
    const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    return {static_cast<uint64_t>(info.totalram) * unit,
            (static_cast<uint64_t>(info.freeram) + info.bufferram) * unit};
}

void CSessionGraphPoints::Reset() {
    FreeGraphPoints();
    m_step = 1;
    m_recordCount = 0;
    m_recalculatedCounter = 0;
    m_countOnly = false;
}

void CSessionGraphPoints::FreeGraphPoints() {
    FreeMeasuredPoints();
    FreeRecalculatedPoints();
}

void CSessionGraphPoints::FreeMeasuredPoints() {
    m_measured.Clear();
    m_pairs.reset();
}

void CSessionGraphPoints::TakeMeasuredPoints(const CSessionGraphPoints& built) {
    m_measured = built.m_measured;
    m_pairs = built.m_pairs;
    // Both lists follow one step: the one read at the smaller step is
    // thinned to the other's.
    for (int step = built.m_step; step < m_step; step *= 2) {
        Halve(m_measured);
        if (m_pairs) {
            MutablePairs().KeepEvenEntries();
        }
    }
    while (m_step < built.m_step) {
        m_step *= 2;
        if (!m_recalculated.Empty()) {
            Halve(m_recalculated);
        }
    }
}

// The counter stays: it tells that a recalculation passed the session.
void CSessionGraphPoints::FreeRecalculatedPoints() {
    m_recalculated.Clear();
}

void CSessionGraphPoints::RestartRecalculatedPoints() {
    m_recalculated.Clear();
    m_recalculatedCounter = 0;
}

void CSessionGraphPoints::PassRecalculatedStorage(CSessionGraphPoints& next) {
    if (&next == this || !next.m_recalculated.Empty()) {
        FreeRecalculatedPoints();
        return;
    }
    next.m_recalculated.ClearTakingStorage(m_recalculated);
}

void CSessionGraphPoints::FillGraphPoint(GraphPoint& point, const CDataLine& line, int fileType,
                                         const FluorSystemTime& time) {
    Fill(point, fileType, time, [&](int column) { return line.GetField(column); });
}

void CSessionGraphPoints::FillRecalculatedPoint(GraphPoint& point, const CRecalLine& recalLine,
                                                int fileType, int bRecalculated,
                                                const FluorSystemTime& time) {
    if (bRecalculated != 0 && ColumnsOf(fileType) == &kDataColumns) {
        // Every record of a data file's recalculation: its working values
        // taken where they stand, as GetFieldValue gives them.
        static_assert(std::ranges::max(kDataPointColumns) <= CRecalLine::kColSc &&
                      std::ranges::min(kDataPointColumns) >= 0);
        FillDataPoint(point, recalLine.GetWorkingValues(), time);
        return;
    }
    const int set = bRecalculated == 0 ? 1 : 0;
    Fill(point, fileType, time, [&](int column) { return recalLine.GetFieldValue(column, set); });
}

int CSessionGraphPoints::AddMeasuredPoint(const CDataLine* line, int fileType,
                                          const FluorSystemTime& time) {
    if (line == nullptr) {
        return 0;
    }
    const int k = m_recordCount++;
    if (m_countOnly) {
        return 1;
    }
    auto skip = [&] { return (k + 1) % m_step != 0 && !m_measured.Empty(); };
    if (skip() || ((ThinGraphPoints(1) == 1 || ThinFullLists() == 1) && skip())) {
        return 0;
    }
    GraphPoint point;
    FillGraphPoint(point, *line, fileType, time);
    if (!Append(m_measured, point)) {
        m_pairs.reset();
        return 0;
    }
    return 1;
}

int CSessionGraphPoints::AddRecalculatedPoint(const CRecalLine* recalLine, int fileType,
                                              int bRecalculated, const FluorSystemTime& time) {
    if (recalLine == nullptr || !TakesRecalculatedPoint()) {
        return 0;
    }
    GraphPoint point;
    FillRecalculatedPoint(point, *recalLine, fileType, bRecalculated, time);
    return Append(m_recalculated, point) ? 1 : 0;
}

int CSessionGraphPoints::AddRecalculatedPoints(std::span<const GraphPoint> points,
                                               int sessionRecords) {
    // The size at which a list is full.
    constexpr size_t kFullAt = (kMaxListBytes + sizeof(GraphPoint) - 1) / sizeof(GraphPoint);
    // One block for the session's points, not grown into: sized at the
    // first point, and at step 1 also when the first points came one by one.
    const auto step = static_cast<size_t>(m_step);
    const size_t expected =
        sessionRecords > 0
            ? std::min((static_cast<size_t>(sessionRecords) + step - 1) / step, kFullAt)
            : 0;
    if (!points.empty() && (m_recalculated.Empty() || m_step == 1) &&
        m_recalculated.Capacity() < expected) {
        try {
            m_recalculated.Reserve(expected);
        } catch (const std::bad_alloc&) {
            // Grown as the points come instead.
        }
    }
    // Without measured points no memory status is asked for; every N-th
    // point is then taken until the list is full, and those go in at once.
    int added = 0;
    size_t next = 0;
    while (next < points.size()) {
        const size_t size = m_recalculated.Size();
        if (m_step == 1 && m_measured.Empty() && size < kFullAt) {
            const size_t count = std::min(points.size() - next, kFullAt - size);
            try {
                m_recalculated.Append(points.subspan(next, count));
                m_recalculatedCounter += static_cast<int>(count);
                added += static_cast<int>(count);
                next += count;
                continue;
            } catch (const std::bad_alloc&) {
                // Point by point, as far as memory goes.
            }
        } else if (m_step > 1 && m_measured.Empty() && size < kFullAt) {
            // The records k with k mod N = 0 give points; the others are
            // only counted.
            constexpr size_t kGathered = 256;
            std::array<GraphPoint, kGathered> gathered;
            const auto step = static_cast<size_t>(m_step);
            const auto counter = static_cast<size_t>(m_recalculatedCounter);
            const size_t room = std::min(kFullAt - size, kGathered);
            size_t taken = 0;
            size_t at = next + (step - counter % step) % step;
            for (; at < points.size() && taken < room; at += step) {
                gathered[taken++] = points[at];
            }
            // Up to the last point taken when there is no more room.
            const size_t end = taken == room ? at - step + 1 : points.size();
            try {
                m_recalculated.Append(std::span<const GraphPoint>(gathered.data(), taken));
                m_recalculatedCounter += static_cast<int>(end - next);
                added += static_cast<int>(taken);
                next = end;
                continue;
            } catch (const std::bad_alloc&) {
                // Point by point, as far as memory goes.
            }
        }
        if (TakesRecalculatedPoint() && Append(m_recalculated, points[next])) {
            ++added;
        }
        ++next;
    }
    return added;
}

bool CSessionGraphPoints::TakesRecalculatedPoint() {
    const int k = m_recalculatedCounter++;
    auto skip = [&] { return k % m_step != 0 && k != 0; };
    return !(skip() || ((ThinGraphPoints(0) == 1 || ThinFullLists() == 1) && skip()));
}

uint64_t CSessionGraphPoints::StorageBytes(int bMeasuredOnly) const {
    uint64_t used = m_measured.StorageBytes();
    if (bMeasuredOnly == 0) {
        used += m_recalculated.StorageBytes();
    }
    return used;
}

int CSessionGraphPoints::ThinGraphPoints(int bMeasuredOnly) {
    if (m_measured.Empty()) {
        return 0;
    }
    const PhysicalMemoryStatus status = m_probe ? m_probe() : PhysicalMemoryStatus{};
    const uint64_t inUse = status.total > status.available ? status.total - status.available : 0;
    const uint64_t used = StorageBytes(bMeasuredOnly);
    // Memory in use beyond the points' own storage decides; a probe that
    // reports less than the points hold says nothing.
    if (used > inUse || inUse - used > kThinBelowBytes) {
        return 0;
    }
    m_step *= 2;
    if (m_step > kMaxStep) {
        m_measured.Clear();
        m_pairs.reset();
        return 1;
    }
    Halve(m_measured);
    if (m_pairs) {
        MutablePairs().KeepEvenEntries();
    }
    if (bMeasuredOnly == 1) {
        return 1;
    }
    if (m_measured.Empty()) {
        m_recalculated.Clear();
    } else if (!m_recalculated.Empty()) {
        Halve(m_recalculated);
    }
    return 1;
}

int CSessionGraphPoints::ThinFullLists() {
    auto full = [](const CSharedPointList<GraphPoint>& list) {
        return list.Size() * sizeof(GraphPoint) >= kMaxListBytes;
    };
    if (!full(m_measured) && !full(m_recalculated)) {
        return 0;
    }
    // Both lists keep one step, so that they stay in line.
    m_step *= 2;
    if (!m_measured.Empty()) {
        HalveKeepingStorage(m_measured);
    }
    if (m_pairs) {
        MutablePairs().KeepEvenEntries();
    }
    if (!m_recalculated.Empty()) {
        HalveKeepingStorage(m_recalculated);
    }
    return 1;
}

const CKflMeasurementPairList& CSessionGraphPoints::GetPairs() const {
    static const CKflMeasurementPairList kNoPairs;
    return m_pairs ? *m_pairs : kNoPairs;
}

CKflMeasurementPairList& CSessionGraphPoints::MutablePairs() {
    if (!m_pairs) {
        m_pairs = std::make_shared<CKflMeasurementPairList>();
    } else if (m_pairs.use_count() > 1) {
        m_pairs = std::make_shared<CKflMeasurementPairList>(*m_pairs);
    }
    return *m_pairs;
}

int CSessionGraphPoints::AddPair(const CKflMeasurementPair& pair) {
    try {
        return MutablePairs().Add(pair);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int CSessionGraphPoints::SetPairAt(int index, const CKflMeasurementPair& pair) {
    if (index < 0 || index >= GetPairCount()) {
        return 0;
    }
    try {
        return MutablePairs().SetAt(index, pair);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/dialogs/CDataSessionGraphWnd.h"
#include "analysis/model/CDataLine.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CSessionGraphPoints.h"
#include "platform/core/Text.h"
#include "platform/testing/UiFixture.h"
#include "platform/ui/ListView.h"
#include "platform/ui/UserInput.h"

namespace graphtest {

// A point with the eleven values in trace order (traces 0 and 2 as the
// reference values) at 14:09:<second> on 4 March of the year.
inline GraphPoint Point(std::vector<float> v, int second = 0, int year = 2024) {
    v.resize(11, 0.0f);
    GraphPoint p;
    p.time = {static_cast<uint16_t>(year), 3, 1, 4, 14, 9, static_cast<uint16_t>(second), 0};
    p.co2Reference = v[0];
    p.co2Difference = v[1];
    p.h2oReference = v[2];
    p.h2oDifference = v[3];
    p.par = v[4];
    p.cuvetteTemperature = v[5];
    p.transpiration = v[6];
    p.stomatalConductance = v[7];
    p.leafTemperature = v[8];
    p.netPhotosynthesis = v[9];
    p.internalCo2 = v[10];
    return p;
}

// The record line of a file type that carries the point's values in the
// columns the session reads them from.
inline std::string RecordLine(const GraphPoint& p, int fileType) {
    struct Columns {
        int count, co2r, co2d, mbr, mbd, par, tc, evap, gs, tl, pn, ci;
    };
    Columns c{22, 6, 7, 9, 10, 8, 11, 14, 15, 17, 18, 19};
    if (fileType == 9000) {
        c = {21, 7, 8, 10, 11, 9, 12, 15, 16, 18, 19, 20};
    } else if (fileType == 11000) {
        c = {17, 6, 7, 9, 10, 8, 11, 13, -1, -1, 12, 14};
    }
    std::vector<std::string> fields(static_cast<size_t>(c.count), "0");
    auto put = [&](int column, float value) {
        if (column >= 0) {
            fields[static_cast<size_t>(column)] = platform::Format("%.3f", value);
        }
    };
    fields[0] = "3";
    fields[1] = "4";
    put(c.co2r, p.co2Reference);
    put(c.co2d, p.co2Difference);
    put(c.mbr, p.h2oReference);
    put(c.mbd, p.h2oDifference);
    put(c.par, p.par);
    put(c.tc, p.cuvetteTemperature);
    put(c.evap, p.transpiration);
    put(c.gs, p.stomatalConductance);
    put(c.tl, p.leafTemperature);
    put(c.pn, p.netPhotosynthesis);
    put(c.ci, p.internalCo2);
    std::string line;
    for (const std::string& f : fields) {
        line += (line.empty() ? "" : "\t") + f;
    }
    return line;
}

// A session's point lists as the reader builds them. Memory runs short
// only when a test says so.
struct SessionPoints {
    struct Memory {
        bool shortOfMemory = false;
        const CSessionGraphPoints* points = nullptr;
    };
    std::shared_ptr<Memory> memory = std::make_shared<Memory>();
    CSessionGraphPoints points{[memory = memory] {
        // Short of memory: nothing but the points' own storage is in use.
        // Otherwise a gigabyte more.
        constexpr uint64_t kTotal = uint64_t{1} << 32;
        const uint64_t held = memory->points->GetMeasuredStorageBytes() +
                              memory->points->GetRecalculatedStorageBytes();
        const uint64_t other = memory->shortOfMemory ? 0 : uint64_t{1} << 30;
        return CSessionGraphPoints::PhysicalMemoryStatus{kTotal, kTotal - other - held};
    }};
    int fileType = 8000;

    explicit SessionPoints(int type = 8000) : fileType(type) { memory->points = &points; }
    SessionPoints(const SessionPoints&) = delete;
    SessionPoints& operator=(const SessionPoints&) = delete;

    void Add(const GraphPoint& p) {
        CDataLine line;
        if (line.Tokenize(RecordLine(p, fileType), fileType) == 1) {
            points.AddMeasuredPoint(&line, fileType, p.time);
        }
    }
    void AddRecalculated(const GraphPoint& p) {
        CRecalLine recal;
        if (recal.Parse(RecordLine(p, fileType), 1000, nullptr) == 1) {
            points.AddRecalculatedPoint(&recal, fileType, 0, p.time);
        }
    }
    // Halves the stored points as the session does when memory runs short.
    void Thin() {
        memory->shortOfMemory = true;
        points.ThinGraphPoints(1);
        memory->shortOfMemory = false;
    }
};

// A host window with the value list beside the graph, on the manual clock.
class Host : public platform::Window {
public:
    explicit Host(platform::Ui& ui) : platform::Window(ui, "Graphs") {
        On(platform::WM_GETFONT,
           [this](uintptr_t, intptr_t) { return reinterpret_cast<intptr_t>(&font); });
    }
    platform::Font font{"Sans Serif", 11, platform::FW_NORMAL, false, false};
};

struct GraphRig : platform::UiFixture {
    Host parent{ui};
    platform::ListView list;
    CDataSessionGraphWnd graph;

    explicit GraphRig(platform::Rect rect = {0, 0, 480, 320}) {
        parent.MoveWindow({0, 0, 800, 400});
        list.Create(parent, 1071, {500, 0, 780, 380});
        list.InsertColumn(0, "", platform::LVCFMT_LEFT, 60);
        list.InsertColumn(1, "", platform::LVCFMT_LEFT, 100);
        graph.Create(parent, 1070, rect);
        graph.SetValueList(&list);
    }

    // What the host does for each session it shows.
    void Show(const SessionPoints& s, const ViewLimitRecord* limits = nullptr) {
        graph.LoadLimits(limits);
        graph.SetGraphPoints(s.fileType, s.points);
        graph.SetRecalculatedPoints(s.fileType, s.points);
        graph.SetKflMeasurements(s.fileType, s.points);
    }

    // A click on one of the graph's buttons, and what it posts.
    void Press(uint32_t id) {
        platform::Window* button = graph.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        platform::UserInput::Click(*button);
        loop.RunUntilIdle();
    }

    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            texts.push_back(list.GetItemText(i, column));
        }
        return texts;
    }
};

}  // namespace graphtest

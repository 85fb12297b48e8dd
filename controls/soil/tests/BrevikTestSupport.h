#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/soil/CBrevikCtrl.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Ui.h"

namespace brevik_test {

// The events the control fired, in order, as "Name(args)".
class RecordingEvents : public _DBrevikEvents {
public:
    void AlarmLine(int16_t iHigh) override {
        fired.push_back("AlarmLine(" + std::to_string(iHigh) + ")");
    }
    void ForceZero() override { fired.push_back("ForceZero"); }
    void RequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override {
        fired.push_back("RequestTreatmentEditor(" + szTrtFile + "," + std::to_string(iIDX) + "," +
                        std::to_string(iID) + ")");
    }
    void GkqCycle(int16_t iStart) override {
        fired.push_back("GkqCycle(" + std::to_string(iStart) + ")");
    }
    // The quick check answers with quickResult and quickChanged, and
    // renames the file to quickName when one is given.
    void GetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                       int32_t& iFileChanged, int16_t iEditorType,
                       int16_t iEditorSpecific) override {
        fired.push_back("GetQuickCheck(" + std::to_string(iFileType) + "," + szTabrixName + "," +
                        std::to_string(iResult) + "," + std::to_string(iFileChanged) + "," +
                        std::to_string(iEditorType) + "," + std::to_string(iEditorSpecific) + ")");
        iResult = quickResult;
        iFileChanged = quickChanged;
        if (!quickName.empty()) {
            szTabrixName = quickName;
        }
    }

    // The events fired since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(fired);
        return out;
    }

    std::vector<std::string> fired;
    int32_t quickResult = 1;
    int32_t quickChanged = 1000;
    std::string quickName;
};

// One analyser sample.
struct Sample {
    float co2 = 400.0f;
    float h2o = 20.0f;
    float par = 0.0f;
    float tc = 25.0f;
    float pressure = 1000.0f;
};

// The criteria of a soil-chamber settings set.
struct SoilSet {
    int units = 0;
    float maxTime = 60.0f;
    float co2Change = 60.0f;
    std::array<int32_t, 6> ranges{2000, 100, 10, 0, -100, 0};
    float volume = 1171.0f;
    float area = 78.5f;
    int useTreatments = 0;
    SetFileLink treatment;
    std::string dataFile;
    int fileMode = 0;
};

// A soil chamber control in a container window, with the scripted person
// and the events it fires, on a manual clock.
struct BrevikRig {
    static constexpr uint32_t kControlId = 1024;

    BrevikRig() {
        main.MoveWindow(0, 0, 1000, 700);
        ctrl = std::make_unique<CBrevikCtrl>(events, CBrevikCtrl::Services{ui, &main, kControlId});
        ctrl->MoveWindow(0, 0, 800, 480);
    }
    ~BrevikRig() { ctrl.reset(); }

    // The soil chamber becomes the probe, connected or not, in data mode.
    void Activate(bool connected = true) {
        ctrl->SetPelnoConnected(connected ? 1 : 0);
        ctrl->ProbeMode(CBrevikCtrl::kSoilChamber);
        ctrl->PelnoMode(CBrevikCtrl::kDataMode);
        events.Take();
    }

    void Send(const Sample& s) { ctrl->GkqValues(5, s.co2, s.h2o, s.par, s.tc, s.pressure, 0); }
    void Send(int count, const Sample& s = {}) {
        for (int k = 0; k < count; ++k) {
            Send(s);
        }
    }

    // Start, the flush (15 samples and the one that ends it), Ready and the
    // eight samples of equilibration: the next sample is sampling's first.
    void RunToSampling(const Sample& air = {}) {
        ctrl->DoCommand(CBrevikCtrl::IDC_START);
        Send(16, air);
        ctrl->DoCommand(CBrevikCtrl::IDC_READY);
        Send(8, air);
    }

    // A cycle of the worked example (1171 ml, 78.5 cm², 1000 mb, CO2
    // 400 + t + 0.01 t², H2O 20 + 0.02 t) up to its results, at 14:07:09 on
    // 5 March by the analyser's clock.
    void RunWorkedExample() {
        ctrl->GetTime(5, 3, 14, 7, 9);
        RunToSampling();
        for (int k = 0; k < 40 && !ctrl->IsResultPending(); ++k) {
            const double t = 1.6 * k;
            Send(Sample{static_cast<float>(400 + t + 0.01 * t * t),
                        static_cast<float>(20 + 0.02 * t), 0, 25, 1000});
        }
    }

    bool Enabled(int id) const {
        const CBrevikButton* b = ctrl->GetButton(id);
        return b && b->IsWindowEnabled();
    }

    // A settings file with one soil-chamber set and its parameters file.
    std::string SaveSoilSet(const SoilSet& soil) {
        CParamFile params(host, clock);
        params.path = folder.File("soil.prm");
        params.SetProbeDetails(folder.Path(), 5, CHqvFile::GetDefaultChamberType(5), 0);
        params.current.iProbeType = 5;
        ProbeDefinition definition = ProbeDefinition::Read(params.current.probeDefinition.data());
        definition.Volume = soil.volume;
        definition.Area = soil.area;
        definition.Write(params.current.probeDefinition.data());
        EXPECT_EQ(params.DoSave(), 1);

        CSetFile set(host, clock);
        const std::string path = folder.File("soil.set");
        set.CreateDefaultFile(path);
        set.m_Set.Params = SetFileLink{params.current.index, params.current.id, params.path};
        set.m_Set.SoilResultsUnits = soil.units;
        set.m_Set.SoilMaxTime = soil.maxTime;
        set.m_Set.SoilDeltaCO2 = soil.co2Change;
        set.m_Ranges = soil.ranges;
        set.m_Set.SoilUseTreatments = soil.useTreatments;
        set.m_Set.Treatment = soil.treatment;
        set.m_Set.SoilDataFile = soil.dataFile;
        set.m_Set.SoilDataFileMode = soil.fileMode;
        EXPECT_EQ(set.DoSave(), 1);
        setId = set.m_Set.Id;
        return path;
    }
    void UseSoilSet(const SoilSet& soil) {
        const std::string path = SaveSoilSet(soil);
        ctrl->SetFileInfo(path, 0, static_cast<int16_t>(setId));
    }

    platform::ManualClock clock{0, 1709647629};  // 2024-03-05 14:07:09 UTC
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window main{ui, "Orvane"};  // the container
    testfiles::ScratchFolder folder;
    RecordingEvents events;
    std::unique_ptr<CBrevikCtrl> ctrl;
    int32_t setId = 0;
};

}  // namespace brevik_test

/*
 * Supplies the sample data for the tests of the details views, as records in memory and as
 * complete files in bytes. The Make functions fill a record with fixed, recognisable values;
 * ParamFile, SetFile and UserFile pack such data into file images, and MainBlock and BatchBlock
 * give the raw blocks a caller would hand over. The other helpers read a finished tree model back
 * as plain texts or compare its dump with a stored golden file. The values end up in those golden
 * files and in expected texts, so a change to one of them has to be made there too.
 */
#pragma once

// Hand-built settings files for the details views: each file's bytes are its
// header, its index block and its records as the file classes lay them out.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "filerepair/CDetailsTreeModel.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "lib/settings/tests/SettingsTestBytes.h"
#include "platform/testing/TestFiles.h"

namespace detailstest {

using namespace s1test;

// Lays out 16 bytes of header, an index block of two numbers and then the records without gaps.
// Just the first number of the block is chosen by the caller; the second stays 0. An empty list
// gives a file of header and index block alone.
inline std::string IndexedFile(int32_t major, int32_t minor, int32_t index,
                               const std::vector<std::string>& records) {
    std::string bytes = header(major, minor) + le32(index) + le32(0);
    for (const std::string& r : records) {
        bytes += r;
    }
    return bytes;
}

// A parameter set of a leaf cuvette (auto HQV, LED) with every value its own.
inline ParamSet MakeParamSet(int32_t index, int32_t id, const std::string& name) {
    ParamSet s;
    s.index = index;
    s.id = id;
    s.name.Set(name);
    s.description.Set("Sunny leaves");
    s.iZType = 1;
    s.iAVBit = 25;
    s.iSampleFlow = 200;
    s.iPumpMode = 1;
    s.iRecTimeStore = 0;
    s.iProbeType = 1;
    s.iLTCal = 0;
    s.fRB = 0.3f;
    s.iPARType = 0;
    s.iLightType = 1;
    s.fRSFract = 0.5f;
    // The definition is a record inside the record: it is filled here and then written into the
    // set's byte array. To change one value later, a test has to read it out, alter it and write
    // it back.
    ProbeDefinition def;
    def.fDeltaCool = 12;
    def.fMaxCool = 40;
    def.fMaxQ = 2000;
    def.fRadX = 960;
    def.fFlowZero = 30;
    def.fFlowX = 512;
    def.ChamberType = 1;
    def.ProbeBaseType = 1;
    def.Name = "Broad";
    def.Description = "Broad leaf";
    def.LightType = 1;
    def.fPARX = 1.25f;
    def.PARFactors = {0.5f, 0.75f, 1.5f, 0};
    def.Transmission = 0.9f;
    def.TransmissionFactors = {0.91f, 0.92f, 0.93f, 0};
    def.Flow = 5;
    def.Write(s.probeDefinition.data());
    s.fLAR = 6.25f;
    s.fFlow = 300;
    s.iControlC = 400;
    s.iControlH = 80;
    s.iControlT = 25;
    s.iControlP = 1500;
    s.iCType = 2;
    s.iHType = 1;
    s.fLowC = 0;
    s.fHighC = 2000;
    s.fCDiff = 50;
    s.fCalCO2 = 350;
    s.fLowH = 0;
    s.fHighH = 75;
    s.fHDiff = 10;
    s.fCalH2O = 12.5f;
    return s;
}

// current is compared with the index a set carries, not with its place in the list: a file may
// hold the sets 2 and 7 and name 7. The version comes from CParamFile, so these files follow the
// current format.
inline std::string ParamFile(int32_t current, const std::vector<ParamSet>& sets) {
    std::vector<std::string> records;
    for (const ParamSet& s : sets) {
        records.push_back(s.ToBytes());
    }
    return IndexedFile(CParamFile::kMajor, CParamFile::kMinor, current, records);
}

// The middle value of the reference stays 0 even where the parameter set has another id, so the
// reference relies on path and index.
inline SetRecord MakeSet(int32_t index, int32_t id, const std::string& name,
                         const std::string& paramsPath, int32_t paramsIndex) {
    SetRecord s;
    s.Index = index;
    s.Id = id;
    s.Name = name;
    s.Description = "Field work";
    s.Params = {paramsIndex, 0, paramsPath};
    s.RecordingType = 0;
    return s;
}

// Goes through a CSetFile object in memory to get the same bytes the class would store; nothing is
// written to disk. The result serves both as the caller's block and as the start of a stored
// record.
inline std::string MainBlock(const SetRecord& set) {
    CSetFile file;
    file.m_Set = set;
    CSetFile::MainBytes main;
    file.ToRecord(main);
    return std::string(main.begin(), main.end());
}

inline std::string SetFile(int32_t current, const std::vector<SetRecord>& sets) {
    std::vector<std::string> records;
    for (const SetRecord& s : sets) {
        // A stored set is longer than its main block: the graph and range blocks follow it, here
        // filled with zeros. The range block is last, so cutting it off gives a record that is too
        // short.
        records.push_back(MainBlock(s) + zeros(CSetFile::kGraphSize + CSetFile::kRangeSize));
    }
    return IndexedFile(CSetFile::kMajor, CSetFile::kMinor, current, records);
}

// A user file: identity and ports, then the settings file and its set.
inline std::string UserFile(const std::string& name, int16_t analyserPort, int16_t addOnPort,
                            const std::string& setFile, int32_t setIndex, int32_t setId) {
    std::string bytes = header(1, 1);
    // The identity part takes 4 + 80 + 80 + 2 + 2 = 168 bytes, as text has two bytes per unit, and
    // so ends at offset 184.
    bytes += le32(4242) + utf16(name, 40) + utf16("anna@example.org", 40) + le16(analyserPort) +
             le16(addOnPort);
    bytes += le32(1) + le32(7) + zeros(8);
    bytes += le32(setIndex) + le32(setId) + utf16(setFile, 260) + utf16("", 260);
    bytes += zeros(532);
    return bytes;
}

inline Response MakeResponse(int32_t index, int32_t id, const std::string& name) {
    Response r;
    r.Index = index;
    r.Id = id;
    r.Name.Set(name);
    r.Description.Set("CO2 curve");
    r.RepeatsPerLevel = 3;
    r.RecordInterval = 10;
    r.ZeroSettleTime = 60;
    r.Automatic = 1;
    r.CO2ControlType = 2;
    r.H2OControlType = 1;
    r.LightType = 1;
    r.PAREntered = 0;
    r.TempControl = 50;
    // Level k gets 100 * k of CO2, so each level can be told from the others; only the first two
    // are enabled.
    for (size_t k = 0; k < r.Levels.size(); ++k) {
        r.Levels[k].CO2 = 100.0f * static_cast<float>(k);
        r.Levels[k].H2O = 10;
        r.Levels[k].Settle = 30;
        r.Levels[k].Enabled = k < 2 ? 1.0f : 0.0f;
    }
    return r;
}

inline TreatmentGroup MakeGroup(int32_t index, int32_t id, const std::string& name) {
    TreatmentGroup g;
    g.Index = index;
    g.Id = id;
    g.Name.Set(name);
    g.Description.Set("Watering");
    for (size_t k = 0; k < g.ItemEnabled.size(); ++k) {
        g.ItemEnabled[k] = k == 0 ? 1 : 0;
        g.ItemName[k].Set("Item" + std::to_string(k + 1));
        g.ItemDescription[k].Set("Plot " + std::to_string(k + 1));
    }
    return g;
}

// Expects n from 1 upwards and derives most values from it: level 3 is enabled, since 3 is odd,
// points to response 3 with id 103 and repeats 3 times.
inline BatchLevel MakeLevel(int n) {
    BatchLevel l;
    l.Enabled = n % 2;
    l.RspIndex = n;
    l.RspId = 100 + n;
    l.RspPath.Set("/u/curves.rsp");
    l.RspName.Set("Curve " + std::to_string(n));
    l.TrtIndex = 0;
    l.TrtId = 9;
    l.TrtPath.Set("/u/plots.trt");
    l.TrtName.Set("Plots");
    l.RepeatCount = n;
    l.TrtItemIndex = n;
    l.TrtItemName.Set("Dry");
    l.TrtItemDescription.Set("No water");
    return l;
}

// The caller's batch response: head, ten levels, the current level index.
inline std::string BatchBlock(int32_t currentLevel) {
    BatchHead head;
    head.Id = 77;
    head.Name.Set("Morning");
    head.Description.Set("Ten steps");
    std::string bytes(BatchHead::kSize, '\0');
    head.Write(reinterpret_cast<uint8_t*>(bytes.data()));
    for (int n = 1; n <= 10; ++n) {
        std::string level(BatchLevel::kSize, '\0');
        MakeLevel(n).Write(reinterpret_cast<uint8_t*>(level.data()));
        bytes += level;
    }
    return bytes + le32(currentLevel);
}

// The texts of the model in order, depth first, without their depth.
inline std::vector<std::string> Texts(const CDetailsTreeModel& model) {
    std::vector<std::string> out;
    // A struct is used because a lambda cannot call itself by name. Each node is put out before
    // its children, so the first child of a node directly follows it in the list.
    struct Walk {
        const CDetailsTreeModel& model;
        std::vector<std::string>& out;
        void operator()(size_t node) const {
            out.push_back(model.At(node).text);
            for (size_t child : model.At(node).children) {
                (*this)(child);
            }
        }
    };
    const Walk walk{model, out};
    for (size_t top : model.TopNodes()) {
        walk(top);
    }
    return out;
}

// The texts of the children of the first node with the given text.
inline std::vector<std::string> ChildrenOf(const CDetailsTreeModel& model,
                                           const std::string& text) {
    // Nodes are searched in the order of their numbers, so with equal texts the first one wins and
    // later ones cannot be reached by this helper.
    for (size_t n = 0; n < model.Size(); ++n) {
        if (model.At(n).text == text) {
            std::vector<std::string> out;
            for (size_t child : model.At(n).children) {
                out.push_back(model.At(child).text);
            }
            return out;
        }
    }
    // The failure is recorded and the test goes on with an empty list, so a caller that indexes
    // the result should check its size first.
    ADD_FAILURE() << "no node '" << text << "'";
    return {};
}

inline bool HasText(const CDetailsTreeModel& model, const std::string& text) {
    for (size_t n = 0; n < model.Size(); ++n) {
        if (model.At(n).text == text) {
            return true;
        }
    }
    return false;
}

// The dump against a golden file of the fixtures; on a mismatch, the first
// line that differs. ORVANE_WRITE_GOLDEN=1 writes the file instead.
inline ::testing::AssertionResult MatchesGolden(const std::string& dump, const std::string& name) {
    const std::string path = std::string(ORVANE_FIXTURES) + "/details/" + name;
    // The presence of the variable decides, whatever its value. In this mode nothing is compared
    // and the assertion succeeds, so the written files have to be looked at before they are kept.
    if (std::getenv("ORVANE_WRITE_GOLDEN") != nullptr) {
        testfiles::WriteBytes(path, dump);
        return ::testing::AssertionSuccess();
    }
    const std::string golden = testfiles::ReadBytes(path);
    std::istringstream a(golden);
    std::istringstream b(dump);
    std::string la;
    std::string lb;
    for (int line = 1;; ++line) {
        // Both streams are read in every round, before any comparison, to keep them on the same
        // line number.
        const bool ea = !std::getline(a, la);
        const bool eb = !std::getline(b, lb);
        if (ea && eb) {
            return ::testing::AssertionSuccess();
        }
        // The end flags are compared as well as the texts, because a read at the end of a stream
        // can leave the previous line in its string. A final line break that one side lacks is not
        // seen as a difference.
        if (ea != eb || la != lb) {
            return ::testing::AssertionFailure()
                   << name << " line " << line << ": expected '" << (ea ? "<end>" : la)
                   << "', got '" << (eb ? "<end>" : lb) << "'";
        }
    }
}

}  // namespace detailstest

// Arbitrary bytes as a settings file: the first byte picks the kind, the rest
// is the file. Each loader reads it quietly, and what a successful load leads
// to in the program (the checks, fixes and lookups on what was read) follows.
// Nothing is saved: the targets only read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/Clock.h"

namespace {

// The first input byte modulo kKinds selects the kind, so kKinds has to stay last to be the count:
// with eight kinds before it, byte 10 gives 2, kProbes. Inserting or reordering entries changes
// which loader a stored input reaches.
enum Kind { kUser, kParams, kProbes, kKfl, kSet, kResponse, kTreatment, kBatch, kKinds };

// Host and clock are built anew for each call, so neither carries anything from one input to the
// next. Only the probe kind uses the folder; the others open the path.
void LoadOne(int kind, const std::string& path, const std::string& folder) {
    fuzz::QuietHost host;
    platform::ManualClock clock;
    switch (kind) {
        case kUser: {
            CUserFile user(host, clock);
            if (user.Load(path, 1)) {
                (void)user.m_SetFile.size();
            }
            break;
        }
        case kParams: {
            CParamFile params(host, clock);
            params.path = path;
            if (params.Load(0, 0, 1)) {
                params.SelectNearestUsedIndex();
                params.FindFreeIndex();
            }
            break;
        }
        case kProbes: {
            CHqvFile probes(host, folder);
            // Load takes no path here: the object gets the folder alone, which is why the caller
            // writes this kind under CHqvFile::kFileName.
            if (probes.Load()) {
                for (int type = 0; type < 8; ++type) {
                    probes.SetProbeType(type);
                    probes.SelectProbe(type, 1);
                    // 1001 is the lowest number in the custom cuvette range, which lies above
                    // 1000.
                    probes.FindCustomCuvette(type, 1001, 0, 0);
                }
                probes.GetNextFreeId();
            }
            break;
        }
        case kKfl: {
            CKflFile kfl(host, clock);
            kfl.path = path;
            if (kfl.Load(0, 0, 1)) {
                kfl.SelectNearestUsedIndex();
                kfl.FindFreeIndex();
            }
            break;
        }
        case kSet: {
            CSetFile set(host, clock);
            if (set.GetDetails(path, 0, 0, 1, 1)) {
                const PlotDefinitions none{};
                set.ValidateGraphs(0, none);
                set.CheckGraphPrefs(0, none);
                set.GetRecordingText();
                set.GetDeltaCO2Text();
                set.FindFreeIndex();
            }
            break;
        }
        case kResponse: {
            CResponseFile response(host, clock);
            response.path = path;
            // The plain load is reached only when LoadAndCheck returns 0, so the fixes run on a
            // record that loads but did not pass with its check.
            if (!response.LoadAndCheck(0, 0, 1, 1) && response.Load(0, 0, 1, 1)) {
                response.FixRecordValues();
            }
            break;
        }
        case kTreatment: {
            CTreatmentFile treatment(host, clock);
            treatment.path = path;
            treatment.LoadOrReport(0, 0, 1, 1);
            break;
        }
        // Takes kBatch, the one kind without a case of its own.
        default: {
            CBatchResponseFile batch(host, clock);
            batch.path = path;
            if (batch.Load(1)) {
                for (int addOn = 0; addOn < 3; ++addOn) {
                    batch.CheckAllLevels(addOn);
                }
                for (int level = 0; level < CBatchResponseFile::kLevels; ++level) {
                    batch.CheckLevelAt(level, 1);
                    batch.FindEnabledLevelFrom(level);
                }
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int kind = data[0] % kKinds;
    // The probe and chamber file has a fixed name in its folder.
    const std::string folder = "/tmp/orvane-fuzz-" + std::to_string(::getpid());
    // The folder has to exist before the write, because an output stream creates a file but no
    // directories. A folder left from the previous input is no error.
    std::filesystem::create_directories(folder);
    const std::string path =
        kind == kProbes ? folder + "/" + CHqvFile::kFileName : folder + "/settings";
    // A one-byte input leaves size - 1 at 0 and gives an empty file, so the loaders meet that case
    // too.
    fuzz::WriteFile(path, data + 1, size - 1);
    LoadOne(kind, path, folder);
    return 0;
}

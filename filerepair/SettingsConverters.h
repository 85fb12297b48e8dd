#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The layouts of the settings files that older versions of the program wrote,
// and their conversion to the current ones. Each converter takes the whole
// old file and gives the whole new one, built in memory; anything that is not
// a sound file of the old version (header, length) gives nothing. They read
// only inside the bytes given, whatever those are.
namespace upgrade {

inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kIndexBlockSize = 8;

// Probe and chamber definition: 264 bytes before the light source 3 factors.
inline constexpr size_t kOldDefinitionSize = 264;
inline constexpr size_t kDefinitionSize = 272;

// User file 1.0: block A and block C; 1.1 adds block B after A and block D.
inline constexpr size_t kUserBlockA = 168;
inline constexpr size_t kUserBlockB = 16;
inline constexpr size_t kUserBlockC = 1048;
inline constexpr size_t kUserBlockD = 532;
inline constexpr size_t kUserV10Record = kUserBlockA + kUserBlockC;  // 1216
inline constexpr size_t kUserV11Record = kUserBlockA + kUserBlockB + kUserBlockC + kUserBlockD;

// Parameter sets of versions 1.0, 1.1 and 1.2; at most ten in a file.
inline constexpr size_t kParamV10Set = 564;
inline constexpr size_t kParamV11Set = 1096;
inline constexpr size_t kParamV12Set = 1104;
inline constexpr int kMaxParamSets = 10;

// The probe and chamber file holds at most 100 definitions.
inline constexpr int kMaxHqvEntries = 100;

// The 264-byte definition at in as the 272-byte one at out: the PAR and
// transmission factors of light source 3 become 1.0, texts are copied as
// texts (terminated, the rest of the field zero).
void ConvertProbeDefinition(const uint8_t* in, uint8_t* out);

// User file 1.0 (header {1, 0, any, 0}) to 1.1.
std::optional<std::string> ConvertUserFileV10(std::string_view file);
// Parameters file 1.1 to 1.2, and 1.0 to 1.2.
std::optional<std::string> ConvertParamFileV11(std::string_view file);
std::optional<std::string> ConvertParamFileV10(std::string_view file);
// Probe and chamber file 1.0 to 1.1.
std::optional<std::string> ConvertHqvFileV10(std::string_view file);

// Every converter on the same bytes, each result checked against the layout
// it must have: how many accepted them, or -1 when a result is not what its
// layout says. The fuzz target feeds arbitrary bytes here.
int ConvertWithEvery(std::string_view file);

}  // namespace upgrade

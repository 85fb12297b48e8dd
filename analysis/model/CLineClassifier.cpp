/*
 * Gives a data-file line its type code from its leading text and reports the length of the key
 * found, so that the caller can strip it. The position of the semicolon and the kind of key select
 * a table, which is searched in order until the first match. Two alternative keys are also
 * reported in their corrected form. The object keeps the add-on flag, which opens the table of
 * add-on keys, and the last two codes, which each classification shifts.
 */
#include "analysis/model/CLineClassifier.h"

#include <string_view>

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"

namespace {

// One table row: the text a line must start with, or equal for sections, and the code it yields.
struct KeyCode {
    const char* key;
    int code;
};

bool StartsWith(std::string_view line, std::string_view key) {
    // substr stops at the end of the line, so a line shorter than the key simply compares unequal.
    return line.substr(0, key.size()) == key;
}

std::string_view TrimTrailingTabs(std::string_view s) {
    while (!s.empty() && s.back() == '\t') {
        s.remove_suffix(1);
    }
    return s;
}

// The column line of a data file, also when a spreadsheet padded it with
// TABs for the empty add-on columns of the records.
bool IsDataColumnLine(std::string_view line) {
    const std::string_view columns = datakeys::kColumnsData;
    // Both sides are trimmed, so the number of TABs at the end does not matter on either; a
    // difference further in still fails.
    return line == columns || TrimTrailingTabs(line) == TrimTrailingTabs(columns);
}

}  // namespace

void CLineClassifier::SetAddOnFlag(int flag) {
    // Values other than 0 and 1 switch the flag off: 2 is stored as 0.
    m_addOnFlag = (flag == 0 || flag == 1) ? flag : 0;
}

int CLineClassifier::Remember(int code) {
    // The old code has to move before it is overwritten. Classify returns through here on every
    // path, so invalid lines enter the history too.
    m_previousCode = m_lastCode;
    m_lastCode = code;
    return code;
}

// Works on a line the caller owns. fullLine changes only when the key was corrected, and the line
// itself only when removeKey is 1.
int CLineClassifier::Classify(std::string& line, int removeKey, std::string& fullLine) {
    size_t keyLength = 0;
    std::string_view correctedKey;
    const int code = Classify(std::string_view(line), keyLength, correctedKey);
    if (!correctedKey.empty()) {
        // Joins the corrected key to the text behind the key as written. This must precede the
        // erase below, which would shift that text.
        fullLine.assign(correctedKey).append(line, keyLength);
    }
    // Data and column lines report a key length of 0, so they stay whole even with removeKey set.
    if (code != DataLineType::kInvalid && removeKey == 1) {
        // Only the leading key: the same text inside the values stays.
        line.erase(0, keyLength);
    }
    return code;
}

int CLineClassifier::Classify(std::string_view line, size_t& keyLength,
                              std::string_view& correctedKey) {
    using namespace DataLineType;
    // Several paths below return before a key is found, and the caller must then see no key.
    keyLength = 0;
    correctedKey = {};
    if (line.empty()) {
        return Remember(kInvalid);
    }
    // Without a semicolon the line is data. With one anywhere but at the start, as in "1\t2;3", it
    // is invalid.
    const size_t semicolon = line.find(';');
    if (semicolon == std::string_view::npos) {
        return Remember(kDataLine);
    }
    if (semicolon != 0) {
        return Remember(kInvalid);
    }

    // The key found, when one is removed from the line.
    std::string_view key;
    // Stays kInvalid until a table row matches; key is set in the same step, so the two belong
    // together.
    int code = kInvalid;

    if (StartsWith(line, ";[")) {
        // Without '=' the line is a section heading and must equal its key. With '=' it carries
        // values, so only its beginning is compared.
        if (line.find('=') == std::string_view::npos) {
            static const KeyCode sections[] = {
                {datakeys::kHeader, kHeader},
                {datakeys::kCurrentData, kCurrentData},
                {datakeys::kDataDump, kDataDump},
                {datakeys::kClosedSystemMeasurement, kClosedSystemMeasurement},
                {datakeys::kRealTimeData, kRealTimeData},
            };
            for (const KeyCode& s : sections) {
                // Text after the heading, even a TAB, leaves the line invalid.
                if (line == s.key) {
                    key = s.key;
                    code = s.code;
                    break;
                }
            }
        } else {
            static const KeyCode bracketKeys[] = {
                {datakeys::kTrtBlock, kTrtBlock},     {datakeys::kTrtBlockInfo, kTrtBlockInfo},
                {datakeys::kNewSession, kNewSession}, {datakeys::kSessionTime, kSessionTime},
                {datakeys::kFileHead, kFileHead},
            };
            for (const KeyCode& k : bracketKeys) {
                if (StartsWith(line, k.key)) {
                    key = k.key;
                    code = k.code;
                    break;
                }
            }
        }
    } else if (StartsWith(line, datakeys::kControl)) {
        // A line with the control key but neither of these two longer keys ends as kInvalid,
        // because the tables further down belong to the other branch.
        if (StartsWith(line, datakeys::kControlB2)) {
            key = datakeys::kControlB2;
            code = kControlB2;
        } else if (StartsWith(line, datakeys::kControlB4)) {
            key = datakeys::kControlB4;
            code = kControlB4;
        }
    } else {
        static const KeyCode plainKeys[] = {
            {datakeys::kResponseLevel, kResponseLevel},
            {datakeys::kTreatment, kTreatment},
            {datakeys::kComment, kComment},
            {datakeys::kResponseControl, kResponseControl},
            {datakeys::kBatchResponseLevel, kBatchResponseLevel},
            {datakeys::kSteadyPn, kSteadyPn},
            {datakeys::kRecordingReset, kRecordingReset},
            {datakeys::kKeyPress, kKeyPress},
            {datakeys::kRecording, kRecording},
            {datakeys::kGeneral, kGeneral},
            {datakeys::kResponseDetails, kResponseDetails},
            {datakeys::kBatchResponseDetails, kBatchResponseDetails},
            {datakeys::kSystemSettings, kSystemSettings},
            {datakeys::kProbeInfoGeneral, kProbeInfoGeneral},
            {datakeys::kProbeInfoVars, kProbeInfoVars},
            {datakeys::kRecalVars, kRecalVars},
        };
        static const KeyCode addOnKeys[] = {
            {datakeys::kAddOn, kAddOn},
            {datakeys::kKflInfo, kKflInfo},
            {datakeys::kKflSettings, kKflSettings},
            {datakeys::kKflCalcResults, kKflCalcResults},
            {datakeys::kKflCalcParam, kKflCalcParam},
            {datakeys::kKflPreDataSet, kKflPreDataSet},
            {datakeys::kKflPreData, kKflPreData},
            {datakeys::kKflDataSet, kKflDataSet},
            {datakeys::kKflData, kKflData},
            {datakeys::kKflPostDataSet, kKflPostDataSet},
            {datakeys::kKflPostData, kKflPostData},
            {datakeys::kKflAdapt, kKflAdapt},
            {datakeys::kAddOnPhase, kAddOnPhase},
            {datakeys::kKflRecalcResults, kKflRecalcResults},
        };
        static const KeyCode lastKeys[] = {
            {datakeys::kReceived, kReceived},
            {datakeys::kRecieved, kReceived},
            {datakeys::kExpected, kExpected},
            {datakeys::kClosedSystemInfo, kClosedSystemInfo},
            {datakeys::kClosedSystemSettings, kClosedSystemSettings},
            {datakeys::kMissedData, kRecordingReset},
        };
        // The first match wins, so where one key begins with another, the longer one has to stand
        // earlier in the table.
        for (const KeyCode& k : plainKeys) {
            if (StartsWith(line, k.key)) {
                key = k.key;
                code = k.code;
                break;
            }
        }
        // Column lines are tried only after the plain keys, and return at once with a key length
        // of 0.
        if (code == kInvalid) {
            // Column lines keep their text: the names are the values.
            if (IsDataColumnLine(line)) {
                return Remember(kColumnsData);
            }
            // This and the next column line must match exactly; TABs added at the end are not
            // accepted here.
            if (line == datakeys::kColumnsClosedSystem) {
                return Remember(kColumnsClosedSystem);
            }
            if (line == datakeys::kColumnsDump) {
                return Remember(kColumnsDump);
            }
        }
        // With the flag off, an add-on line falls through to the last table and is invalid unless
        // a key there fits.
        if (code == kInvalid && m_addOnFlag == 1) {
            for (const KeyCode& k : addOnKeys) {
                if (StartsWith(line, k.key)) {
                    key = k.key;
                    code = k.code;
                    break;
                }
            }
        }
        if (code == kInvalid) {
            // Different keys can share a code here: both spellings give kReceived, and the
            // missed-data key gives kRecordingReset.
            for (const KeyCode& k : lastKeys) {
                if (StartsWith(line, k.key)) {
                    key = k.key;
                    code = k.code;
                    break;
                }
            }
            // The code no longer tells which spelling was read, so the key text is compared. When
            // nothing matched, key is empty and no correction is reported.
            if (key == datakeys::kRecieved) {
                correctedKey = datakeys::kReceived;
            } else if (key == datakeys::kMissedData) {
                correctedKey = datakeys::kRecordingReset;
            }
        }
    }

    if (code != kInvalid) {
        // The length of the key as it stands in the line, not of the corrected one, because the
        // caller uses it to cut the line.
        keyLength = key.size();
    }
    return Remember(code);
}

/*
 * Turns the status of a data line that could not be processed into the message box the user sees.
 * ShowMessage passes its arguments to FormatMessage, which joins the text for the status code, the
 * type name from GetLineTypeName, the line number, the file name and the line itself. The two
 * formatting methods are static and use no object state, so the text can be had without a host;
 * ShowMessage alone needs one.
 */
#include "analysis/model/CLineErrorReport.h"

#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"

namespace {

constexpr int kStatusProcessingAction = 27;

struct TypeName {
    int code;
    const char* name;
};

}  // namespace

// The status code is looked at before the line type: for kStatusProcessingAction the type is
// ignored and a fixed text comes back. Otherwise the type is looked up in the table, and a code
// with no entry yields its number, so an unlisted 999 gives "Unknown Line Type [999]".
std::string CLineErrorReport::GetLineTypeName(const CDataStatus& status) {
    using namespace DataLineType;
    if (status.GetStatusCode() == kStatusProcessingAction) {
        return "Programming Error\r\n\t**- Please report the error to Dravik -**";
    }
    // Codes may share a name, as kSystemSettings and kSystemSettingsDump do, so a name cannot be
    // turned back into its code. A new line type needs an entry here, or the report shows just its
    // number.
    static const TypeName names[] = {
        {kSessionTime, datakeys::kSessionTime},
        {kNewSession, datakeys::kNewSession},
        {kHeader, datakeys::kHeader},
        {kGeneral, datakeys::kGeneral},
        {kComment, datakeys::kComment},
        {kRecording, datakeys::kRecording},
        {kResponseDetails, datakeys::kResponseDetails},
        {kResponseControl, datakeys::kResponseControl},
        {kResponseLevel, datakeys::kResponseLevel},
        {kSteadyPn, datakeys::kSteadyPn},
        {kTreatment, datakeys::kTreatment},
        {kSystemSettings, datakeys::kSystemSettings},
        {kSystemSettingsDump, datakeys::kSystemSettings},
        {kProbeInfoGeneral, datakeys::kProbeInfoGeneral},
        {kProbeInfoVars, datakeys::kProbeInfoVars},
        {kCurrentData, "Current Data"},
        {kDataDump, "DataDump Data"},
        {kClosedSystemMeasurement, "Closed System Data"},
        {kControlB2, datakeys::kControlB2},
        {kControlB4, datakeys::kControlB4},
        {kDataLine, "Data Line"},
        {kRecordingReset, datakeys::kRecordingReset},
        {kTrtBlock, datakeys::kTrtBlock},
        {kTrtBlockInfo, datakeys::kTrtBlockInfo},
        {kBatchResponseDetails, datakeys::kBatchResponseDetails},
        {kBatchResponseLevel, datakeys::kBatchResponseLevel},
        {kClosedSystemInfo, datakeys::kClosedSystemInfo},
        {kKflInfo, datakeys::kKflInfo},
        {kKflSettings, datakeys::kKflSettings},
        {kAddOnPhase, datakeys::kAddOnPhase},
        {kKflAdapt, datakeys::kKflAdapt},
        {kKflCalcResults, datakeys::kKflCalcResults},
        {kKflCalcParam, datakeys::kKflCalcParam},
        {kKflPreDataSet, datakeys::kKflPreDataSet},
        {kKflPreData, datakeys::kKflPreData},
        {kKflDataSet, datakeys::kKflDataSet},
        {kKflData, datakeys::kKflData},
        {kKflPostDataSet, datakeys::kKflPostDataSet},
        {kKflPostData, datakeys::kKflPostData},
        {kNone, "Unknown or No Line Type"},
        {kNoneAlt, "Unknown or No Line Type"},
        {kInvalid, "Error found in Line Type"},
    };
    for (const TypeName& n : names) {
        if (n.code == status.GetLineType()) {
            return n.name;
        }
    }
    return platform::Format("Unknown Line Type [%d]", status.GetLineType());
}

std::string CLineErrorReport::FormatMessage(const CDataStatus& status, const std::string& fileName,
                                            const std::string& line, unsigned lineNumber) {
    const std::string statusText = CFileHelper::GetStatusText(status.GetStatusCode());
    // GetLineTypeName returns a temporary string; it lives until the end of this full expression,
    // so its c_str() stays valid while Format runs.
    const std::string detail =
        platform::Format("\t%s\r\n\t%s\r\n\t\tAt line %u", statusText.c_str(),
                         GetLineTypeName(status).c_str(), lineNumber);
    return platform::Format(
        "Errors encountered processing\r\n'%s'\r\n\r\n%s\r\n\r\n\tLine = '%s'\r\n\r\nStopping.",
        fileName.c_str(), detail.c_str(), platform::ToDisplayText(line).c_str());
}

void CLineErrorReport::ShowMessage(const CDataStatus& status, const std::string& fileName,
                                   const std::string& line, unsigned lineNumber) {
    m_host.MessageBox(FormatMessage(status, fileName, line, lineNumber), CFileHelper::kCaption,
                      platform::MB_OK);
}

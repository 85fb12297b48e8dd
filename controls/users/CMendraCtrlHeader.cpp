// Header lines of a recording's data file, control-value lines while it
// runs, add-on lines, and the control's part of the error log.
#include "controls/users/CMendraCtrl.h"
#include "controls/users/ParametersEditor.h"
#include "lib/records/CPluginTexts.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"

using platform::Format;

namespace {

double D(float v) {
    return static_cast<double>(v);
}

// One pass over the text, left to right.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return out;
        }
        out.append(text, pos, hit - pos).append(to);
        // Continues behind the match, so replaced text is not looked at again: three tabs with
        // pairs replaced by one leave two. An empty search text would match at the same place
        // forever, so from must not be empty.
        pos = hit + from.size();
    }
}

// Tabs that line up on screen only clutter the log.
std::string CollapseTabs(const std::string& text) {
    // The innermost call runs first, and the order matters. "A\t=\t5" becomes "A\t\t5" and then
    // "A\t5"; with the pairs handled first, two tabs would remain.
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "\t=", "\t"), "\t\t", "\t"), "\t ", "\t");
}

}  // namespace

// Stops at the first line that fails and leaves closing to the caller. Lines written before the
// failure stay in the file.
int CMendraCtrl::WriteAll(CRecordFile& file, std::initializer_list<std::string> lines) {
    // A header that is only partly written must not let the recording start.
    for (const std::string& line : lines) {
        if (file.WriteLine(line, 0) != CRecordFile::kOk) {
            return 0;
        }
    }
    return 1;
}

// Opens and closes the data file around each call, so nothing is held open between lines. The name
// comes from WriteFileHeaderInfo, which must have run first.
int CMendraCtrl::AppendToDataFile(std::initializer_list<std::string> lines) {
    CRecordFile file(m_clock);
    if (file.OpenForAppend(m_szDataFileName) != 1) {
        return 0;
    }
    const int written = WriteAll(file, lines);
    // Closed after a failed write too, and its result counts: lines are reported as written only
    // when the file also closed properly.
    const int closed = file.Close();
    return written == 1 && closed == 1 ? 1 : 0;
}

// Name and e-mail are free text, so they are escaped to keep the line's layout intact. The
// temporary strings live until Format returns, which keeps their c_str() pointers valid.
std::string CMendraCtrl::GeneralLine() const {
    const ReceivedBlock8& b8 = m_QuickInfo.m_B8;
    return Format(Str(30805).c_str(), 0, b8.iPLNType, b8.iSN, D(b8.fPROMVER), b8.iDATAFREQ,
                  CRecordFile::EscapeText(m_szUserName).c_str(),
                  CRecordFile::EscapeText(m_szUserEmail).c_str());
}

std::string CMendraCtrl::ProbeInfoLines() const {
    const ProbeDefinition d = CurrentDefinition();
    std::string text = Format(
        Str(30830).c_str(), d.ProbeBaseType, d.ChamberType, CRecordFile::EscapeText(d.Name).c_str(),
        CRecordFile::EscapeText(d.Description).c_str(), d.ChamberBaseType, d.SerialNumber,
        D(d.BoundaryLayer), D(d.HeaderValueA), D(d.HeaderValueB));
    // The LED factors are those of the light unit the set runs.
    const size_t led = m_CurrentParams.iLightType == kLightLedAb ? 3 : 1;
    // Factors go out in the order 0, 2, then the LED one: index 3 for kLightLedAb, index 1 for any
    // other light type.
    text += Format(Str(30831).c_str(), D(d.fFlowZero), D(d.fFlowX), D(d.fMaxCool), D(d.fDeltaCool),
                   static_cast<double>(d.fMaxQ), D(d.fRadX), D(d.PARFactors[0]),
                   D(d.TransmissionFactors[0]), D(d.PARFactors[2]), D(d.TransmissionFactors[2]),
                   D(d.PARFactors[led]), D(d.TransmissionFactors[led]));
    return text;
}

// Takes the block the analyser last reported, not the current set, so the recording shows what was
// really running. The controls go in as integers, unlike in FormatBLine4, because this is another
// text.
std::string CMendraCtrl::ControlB4Line() const {
    const ReceivedBlock4& b4 = m_QuickInfo.m_B4;
    return Format(Str(30850).c_str(), b4.iControlC, b4.iControlH, b4.iControlT, b4.iControlP,
                  b4.iCType, b4.iHType);
}

// The connected probe is stored beside block 2 rather than in it, so QInfoB2 must have set both
// before this line is right.
std::string CMendraCtrl::ControlB2Line() const {
    const ReceivedBlock2& b2 = m_QuickInfo.m_B2;
    return Format(Str(30854).c_str(), b2.iProbeType, m_QuickInfo.m_iProbeConnected, b2.iLTCal,
                  D(b2.fTrans), D(b2.fRB), b2.iPARType, b2.iLightType, D(b2.fRSFract));
}

int CMendraCtrl::WriteFileHeaderInfo(const std::string& szTabrixName, int16_t /*iMode*/) {
    CRecordFile file(m_clock);
    if (file.OpenForAppend(szTabrixName) != 1) {
        return 0;
    }
    // Later appends and the add-on's header go to this name. It is set once the file opens, so it
    // stays set even if a step below fails and 0 is returned.
    m_szDataFileName = szTabrixName;
    if (file.CheckOrWriteHead(CRecordFile::kHeadMajor, CRecordFile::kHeadMinor,
                              CRecordFile::kHeadPlatform, CRecordFile::kHeadReserved,
                              0) != CRecordFile::kOk) {
        file.Close();
        return 0;
    }
    // The && stops at the first failure, so no header lines follow a section that was not written.
    // The file is closed either way.
    const bool written =
        file.WriteHeaderSection() && WriteAll(file, {GeneralLine(), ProbeInfoLines()}) == 1;
    const int closed = file.Close();
    return written && closed == 1 ? 1 : 0;
}

// Returns 0 both when no recording runs and when the write fails. QInfoB4 tests m_bRecording
// first, so there a 0 can only mean a failed write.
int CMendraCtrl::WriteControlValues() {
    if (m_bRecording == 0) {
        return 0;
    }
    return AppendToDataFile({ControlB4Line()});
}

int CMendraCtrl::WriteControlValuesB2() {
    if (m_bRecording == 0) {
        return 0;
    }
    return AppendToDataFile({ControlB2Line()});
}

// Combines two sources: transmission, fRB and fRSFract as the analyser reported them, PAR and
// light type from the current set. It does not test for a running recording.
int CMendraCtrl::WriteSystemSettings() {
    const ReceivedBlock2& b2 = m_QuickInfo.m_B2;
    const ProbeDefinition d = CurrentDefinition();
    return AppendToDataFile(
        {Format(Str(30851).c_str(), D(b2.fTrans), D(b2.fRB), D(b2.fRSFract), d.ChamberType,
                m_CurrentParams.iPARType, m_CurrentParams.iLightType)});
}

int CMendraCtrl::DoPlaceHolderRecording(int16_t iModeReason) {
    return AppendToDataFile({Format(Str(30853).c_str(), iModeReason)});
}

// Accepts only the running add-on and the current data file, with names compared regardless of
// case. WriteFileHeaderInfo must therefore have run for the same file.
int16_t CMendraCtrl::WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                               const std::string& szPluginInfo, int16_t iMode) {
    if (iPluginType != m_iPluginType || !platform::EqualsNoCase(szTabrixName, m_szDataFileName)) {
        return 0;
    }
    CRecordFile file(m_clock);
    if (file.OpenForAppend(m_szDataFileName) != 1) {
        return 0;
    }
    bool written = true;
    // Mode 0 puts a line with the add-on's number and names first; other modes append only the
    // add-on's own text.
    if (iMode == 0) {
        CPluginTexts names;
        written = file.WriteLine(Format(Str(30835).c_str(), iPluginType,
                                        names.GetPluginName(iPluginType, 0).c_str(),
                                        names.GetPluginName(iPluginType, 1).c_str()),
                                 0) == CRecordFile::kOk;
    }
    // The add-on's own lines come formatted and ended.
    if (written && !szPluginInfo.empty()) {
        // Empty add-on text is skipped and does not count as a failure.
        written = file.WriteLine(szPluginInfo, 0) == CRecordFile::kOk;
    }
    const int closed = file.Close();
    return written && closed == 1 ? 1 : 0;
}

// Refuses data from an add-on that is not the running one, data outside a recording, and empty
// text, which would add nothing to the file.
int16_t CMendraCtrl::SavePluginData(const std::string& szPluginData, int16_t iPluginType) {
    if (iPluginType != m_iPluginType || m_bRecording == 0 || szPluginData.empty()) {
        return 0;
    }
    return static_cast<int16_t>(AppendToDataFile({szPluginData}));
}

int CMendraCtrl::GetLogDetails(const std::string& szLogFile, int16_t /*iMode*/) {
    const std::string separator = "\r\n" + std::string(80, '_') + "\r\n";
    std::string quick =
        separator + "\r\n********Quick Info Log********\r\n" + m_QuickInfo.GetLogText();
    std::string paramLog;
    // A builder set from outside takes the place of the editor; both give plain text that is
    // framed the same way below.
    if (m_paramLogBuilder) {
        paramLog = m_paramLogBuilder(*this, m_CurrentParams, m_iParamIndex, m_iParamID);
    } else {
        // The parameters editor describes the set without showing itself.
        ParametersEditor editor(*this);
        // BuildLogText describes what these fields hold, so they must be filled before it runs.
        // The result is left in m_szLogText.
        editor.m_szAppPath = m_szAppPath;
        editor.m_WorkingCopy = m_CurrentParams;
        editor.m_iParamIndex = m_iParamIndex;
        editor.m_iParamID = m_iParamID;
        editor.BuildLogText(*this);
        paramLog = editor.m_szLogText;
    }
    std::string params =
        separator + "\r\n********Software Parameters Log********\r\n" + paramLog + separator;
    params = CollapseTabs(params);
    quick = CollapseTabs(quick);

    try {
        // modeNoTruncate keeps an existing log when modeCreate opens it, and SeekToEnd then adds
        // the new entry behind the old ones.
        platform::File log(szLogFile, platform::File::modeCreate | platform::File::modeNoTruncate |
                                          platform::File::modeReadWrite);
        log.SeekToEnd();
        log.Write(quick);
        log.Write(params);
        // Flush and Close are called inside the try so that a late write error still leads to the
        // 0 below and not to the message that the log was generated.
        log.Flush();
        log.Close();
    } catch (const platform::FileException&) {
        // Nothing is reported as generated that was not written.
        return 0;
    }
    GetHost().MessageBox(Format("Log File\r\n'%s'\r\nGenerated", szLogFile.c_str()),
                         m_ui.AppTitle(), platform::MB_OK);
    return 1;
}

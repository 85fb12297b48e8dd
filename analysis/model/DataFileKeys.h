/*
 * Gives the exact texts that open the lines of a data file, and the heading lines of its column
 * tables. Line items pass a key to their parsing helper and get back the values that follow it.
 * Spelling, case and punctuation are part of the file format, so changing a key changes which
 * lines are recognised.
 */
#pragma once

#include "controls/fluorescence/results/FluorKeys.h"

// The keys of the lines of a data file, as the writers spell them.
namespace datakeys {
// Where a key includes the =, the text after the key starts with the value itself.
inline constexpr const char* kFileHead = ";[FILEHEAD]=";
inline constexpr const char* kSessionTime = ";[SESSIONTIME]=";
inline constexpr const char* kNewSession = ";[NEWSESSION]=";
inline constexpr const char* kHeader = ";[HEADER]";
inline constexpr const char* kGeneral = ";General=";
inline constexpr const char* kCurrentData = ";[CURRENTDATA]";
inline constexpr const char* kRealTimeData = ";[REALTIMEDATA]";
inline constexpr const char* kDataDump = ";[DATADUMP]";
inline constexpr const char* kClosedSystemMeasurement = ";[CLOSEDSYSTEMMEASUREMENT]";
inline constexpr const char* kProbeInfoGeneral = ";ProbeInfoGeneral=";
inline constexpr const char* kProbeInfoVars = ";ProbeInfoVars=";
inline constexpr const char* kRecording = ";Recording=";
inline constexpr const char* kSystemSettings = ";SystemSettings=";
inline constexpr const char* kComment = ";Comment=";
inline constexpr const char* kAddOn = ";AddOn=";
inline constexpr const char* kKflInfo = ";KFLInfo=";
inline constexpr const char* kKflSettings = ";KFLSettings=";
inline constexpr const char* kAddOnPhase = ";AddOnPhase=";
inline constexpr const char* kKflAdapt = ";KFLAdapt=";
inline constexpr const char* kTreatment = ";Treatment=";
// The closing bracket keeps this key from being a prefix of kTrtBlockInfo, so a prefix test tells
// the two apart in either order.
inline constexpr const char* kTrtBlock = ";[TRTBLOCK]=";
inline constexpr const char* kTrtBlockInfo = ";[TRTBLOCKINFO]=";
// This text is also the start of kControlB4 and kControlB2, so a prefix test has to try those two
// first.
inline constexpr const char* kControl = ";Control";
inline constexpr const char* kControlB4 = ";ControlB4=";
inline constexpr const char* kSteadyPn = ";SteadyPN=";
inline constexpr const char* kMissedData = ";MissedData=";
inline constexpr const char* kRecordingReset = ";RecordingReset=";
inline constexpr const char* kControlB2 = ";ControlB2=";
inline constexpr const char* kKeyPress = ";KeyPress=";
inline constexpr const char* kResponseDetails = ";ResponseDetails=";
inline constexpr const char* kResponseLevel = ";ResponseLevel=";
inline constexpr const char* kResponseControl = ";ResponseControl=";
inline constexpr const char* kBatchResponseDetails = ";BatchResponseDetails=";
inline constexpr const char* kBatchResponseLevel = ";BatchResponseLevel=";
inline constexpr const char* kExpected = ";Expected=";
inline constexpr const char* kRecieved = ";Recieved=";  // old spelling, read only
inline constexpr const char* kReceived = ";Received=";
inline constexpr const char* kClosedSystemInfo = ";ClosedSystemInfo=";
inline constexpr const char* kClosedSystemSettings = ";ClosedSystemSettings=";
inline constexpr const char* kRecalVars = ";RecalVars=";
// From here on the key texts come from fluorkeys; a change there changes these keys too.
inline constexpr const char* kKflCalcResults = fluorkeys::kCalcResults;
inline constexpr const char* kKflCalcParam = fluorkeys::kCalcParam;
inline constexpr const char* kKflPreData = fluorkeys::kPreData;
inline constexpr const char* kKflData = fluorkeys::kData;
inline constexpr const char* kKflPostData = fluorkeys::kPostData;
inline constexpr const char* kKflPreDataSet = fluorkeys::kPreDataSet;
inline constexpr const char* kKflDataSet = fluorkeys::kDataSet;
inline constexpr const char* kKflPostDataSet = fluorkeys::kPostDataSet;
inline constexpr const char* kKflRecalcResults = fluorkeys::kRecalcResults;

// Column lines, without their line end.
inline constexpr const char* kColumnsData =
    ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN"
    "\tCI\tATMP\tSC";
// RECORD in front shifts the shared columns by one place: CO2R is at index 7 here but 6 in
// kColumnsData, counting from 0. The list ends at CI, without ATMP and SC.
inline constexpr const char* kColumnsDump =
    ";RECORD\tMTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
    "\tTL\tPN\tCI";
// The first seven columns match kColumnsData, then DCO2 stands where CO2D does. With SR in the
// place of LAR and no FLOW, EVAP moves from index 14 to 13.
inline constexpr const char* kColumnsClosedSystem =
    ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tDCO2\tPAR\tMBR\tDMB\tTC\tSR\tEVAP\tETIME\tATMP\tSC";
}  // namespace datakeys

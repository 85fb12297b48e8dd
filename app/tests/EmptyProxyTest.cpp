#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/CBrevik.h"
#include "app/CDiagnostics.h"
#include "app/CGlimmet.h"
#include "app/CMendra.h"
#include "app/CNimbrel.h"
#include "app/CPlotwick.h"
#include "app/CRecording.h"
#include "app/CVardle.h"
#include "app/CZerova.h"

namespace {

// A member's result as the test compares it; monostate for members without one.
using Result = std::variant<std::monostate, long long, double, std::string>;

struct Case {
    const char* member;
    std::function<Result()> call;
    Result expected;
};

Result R(long long v) {
    return v;
}
Result R(double v) {
    return v;
}
Result R(std::string v) {
    return v;
}

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(c.call(), c.expected);
    }
}

}  // namespace

TEST(EmptyProxyTest, NimbrelMembersReturnTheirFailureValue) {
    CNimbrel w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetPelnoConnected",
         [&] {
             w.SetPelnoConnected(0);
             return Result{};
         },
         Result{}},
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"GetBLine2Wanted", [&] { return R(static_cast<long long>(w.GetBLine2Wanted())); }, R(0LL)},
        {"GetRealTimeCount", [&] { return R(static_cast<long long>(w.GetRealTimeCount())); },
         R(0LL)},
        {"SetTabrixName",
         [&] {
             w.SetTabrixName(std::string());
             return Result{};
         },
         Result{}},
        {"LoadTime", [&] { return R(static_cast<long long>(w.LoadTime(0, 0, 0, 0, 0))); }, R(0LL)},
        {"LoadGases",
         [&] { return R(static_cast<long long>(w.LoadGases(0.0f, 0.0f, 0.0f, 0.0f))); }, R(0LL)},
        {"LoadVarious",
         [&] { return R(static_cast<long long>(w.LoadVarious(0, 0, 0.0f, 0.0f, 0, 0.0f))); },
         R(0LL)},
        {"LoadCalculated",
         [&] {
             return R(static_cast<long long>(w.LoadCalculated(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)));
         },
         R(0LL)},
        {"LoadControlValues",
         [&] {
             return R(static_cast<long long>(
                 w.LoadControlValues(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0)));
         },
         R(0LL)},
        {"LoadOthers", [&] { return R(static_cast<long long>(w.LoadOthers(0, 0, 0, 0))); }, R(0LL)},
        {"RecordData", [&] { return R(static_cast<long long>(w.RecordData(std::string()))); },
         R(0LL)},
        {"SteadyPN",
         [&] {
             int16_t iSteadyCount{};
             return R(static_cast<long long>(w.SteadyPN(0.0f, 0.0f, iSteadyCount)));
         },
         R(0LL)},
        {"DoMaxMin",
         [&] {
             w.DoMaxMin(0);
             return Result{};
         },
         Result{}},
        {"GetWidth", [&] { return R(static_cast<long long>(w.GetWidth())); }, R(0LL)},
        {"DataDumpProgress", [&] { return R(static_cast<long long>(w.DataDumpProgress(0, 0))); },
         R(0LL)},
        {"DataDumpComplete",
         [&] {
             w.DataDumpComplete(0, 0);
             return Result{};
         },
         Result{}},
        {"UserDir",
         [&] {
             w.UserDir(std::string());
             return Result{};
         },
         Result{}},
        {"StartDataDump", [&] { return R(static_cast<long long>(w.StartDataDump(0, 0, 0.0f))); },
         R(0LL)},
        {"LoadBLine2Values",
         [&] {
             w.LoadBLine2Values(0, 0, 0, 0.0f, 0.0f, 0, 0, 0.0f);
             return Result{};
         },
         Result{}},
        {"ParameterValues", [&] { return R(static_cast<long long>(w.ParameterValues(0, 0.0f))); },
         R(0LL)},
        {"GetBLine2", [&] { return R(static_cast<std::string>(w.GetBLine2())); }, R(std::string())},
        {"NimbrelMode",
         [&] {
             w.NimbrelMode(0);
             return Result{};
         },
         Result{}},
        {"RecordingMode",
         [&] {
             w.RecordingMode(0);
             return Result{};
         },
         Result{}},
        {"NewFontSize",
         [&] {
             w.NewFontSize(0);
             return Result{};
         },
         Result{}},
        {"RecordKeyPressData",
         [&] { return R(static_cast<long long>(w.RecordKeyPressData(std::string()))); }, R(0LL)},
        {"GetMaxMinState", [&] { return R(static_cast<long long>(w.GetMaxMinState())); }, R(0LL)},
        {"WritePluginRecordPhase",
         [&] { return R(static_cast<long long>(w.WritePluginRecordPhase(0, 0, 0, 0, 0))); },
         R(0LL)},
        {"LEDTuning",
         [&] {
             w.LEDTuning(0);
             return Result{};
         },
         Result{}},
        {"DisableControlValue",
         [&] {
             w.DisableControlValue(0, 0, 0, 0.0f, std::string());
             return Result{};
         },
         Result{}},
        {"ExternalEnable",
         [&] {
             w.ExternalEnable(0);
             return Result{};
         },
         Result{}},
        {"GetRealTimeValues", [&] { return R(static_cast<double>(w.GetRealTimeValues(0))); },
         R(-99.0)},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, PlotwickMembersReturnTheirFailureValue) {
    CPlotwick w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"PelnoMode",
         [&] {
             w.PelnoMode(0);
             return Result{};
         },
         Result{}},
        {"DataFrequency",
         [&] {
             w.DataFrequency(0.0f);
             return Result{};
         },
         Result{}},
        {"RecordTaken",
         [&] {
             w.RecordTaken(0);
             return Result{};
         },
         Result{}},
        {"MeasuredVariables",
         [&] {
             w.MeasuredVariables(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"CalculatedVariables",
         [&] {
             w.CalculatedVariables(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"LoadSetGraphPref",
         [&] { return R(static_cast<long long>(w.LoadSetGraphPref(std::string(), 0, 0, 0))); },
         R(0LL)},
        {"ResetGraph",
         [&] {
             w.ResetGraph();
             return Result{};
         },
         Result{}},
        {"ToggleGraphMode",
         [&] {
             w.ToggleGraphMode();
             return Result{};
         },
         Result{}},
        {"GetGraphMode", [&] { return R(static_cast<long long>(w.GetGraphMode())); }, R(0LL)},
        {"GraphToDump",
         [&] {
             w.GraphToDump(0);
             return Result{};
         },
         Result{}},
        {"DumpComplete",
         [&] {
             w.DumpComplete();
             return Result{};
         },
         Result{}},
        {"RecordingMode",
         [&] {
             w.RecordingMode(0);
             return Result{};
         },
         Result{}},
        {"DrawRecordBlockEnd",
         [&] {
             w.DrawRecordBlockEnd(0);
             return Result{};
         },
         Result{}},
        {"PluginVariables",
         [&] {
             w.PluginVariables(0, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"LEDTuning",
         [&] {
             return R(static_cast<long long>(w.LEDTuning(0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0)));
         },
         R(0LL)},
        {"GetPosition",
         [&] {
             int16_t psLeft{};
             int16_t psTop{};
             int16_t psRight{};
             int16_t psBottom{};
             return R(static_cast<long long>(w.GetPosition(0, psLeft, psTop, psRight, psBottom)));
         },
         R(0LL)},
        {"GetCurVar", [&] { return R(static_cast<long long>(w.GetCurVar())); }, R(1000LL)},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, MendraMembersReturnTheirFailureValue) {
    CMendra w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"SetPelnoConnected",
         [&] {
             w.SetPelnoConnected(0);
             return Result{};
         },
         Result{}},
        {"GetSzUserDir", [&] { return R(static_cast<std::string>(w.GetSzUserDir())); },
         R(std::string())},
        {"GetIComPort", [&] { return R(static_cast<long long>(w.GetIComPort())); }, R(0LL)},
        {"GetSzUserName", [&] { return R(static_cast<std::string>(w.GetSzUserName())); },
         R(std::string())},
        {"GetSzUserFileName", [&] { return R(static_cast<std::string>(w.GetSzUserFileName())); },
         R(std::string())},
        {"GetSzSetFileName", [&] { return R(static_cast<std::string>(w.GetSzSetFileName())); },
         R(std::string())},
        {"SetSzSetFileName",
         [&] {
             w.SetSzSetFileName(std::string());
             return Result{};
         },
         Result{}},
        {"GetISetIndex", [&] { return R(static_cast<long long>(w.GetISetIndex())); }, R(0LL)},
        {"SetISetIndex",
         [&] {
             w.SetISetIndex(0);
             return Result{};
         },
         Result{}},
        {"GetISetID", [&] { return R(static_cast<long long>(w.GetISetID())); }, R(0LL)},
        {"SetISetID",
         [&] {
             w.SetISetID(0);
             return Result{};
         },
         Result{}},
        {"GetSzUserEmail", [&] { return R(static_cast<std::string>(w.GetSzUserEmail())); },
         R(std::string())},
        {"GetSzExportFile", [&] { return R(static_cast<std::string>(w.GetSzExportFile())); },
         R(std::string())},
        {"SetSzExportFile",
         [&] {
             w.SetSzExportFile(std::string());
             return Result{};
         },
         Result{}},
        {"GetIPluginType", [&] { return R(static_cast<long long>(w.GetIPluginType())); }, R(0LL)},
        {"GetIPluginID", [&] { return R(static_cast<long long>(w.GetIPluginID())); }, R(0LL)},
        {"GetIPluginIndex", [&] { return R(static_cast<long long>(w.GetIPluginIndex())); }, R(0LL)},
        {"GetSzPluginFileName",
         [&] { return R(static_cast<std::string>(w.GetSzPluginFileName())); }, R(std::string())},
        {"GetIPluginPort", [&] { return R(static_cast<long long>(w.GetIPluginPort())); }, R(0LL)},
        {"AboutPelnoApp",
         [&] {
             return R(
                 static_cast<long long>(w.AboutPelnoApp(std::string(), std::string(), 0, 0, 0)));
         },
         R(0LL)},
        {"AboutPelno",
         [&] {
             return R(static_cast<long long>(w.AboutPelno(0, 0, 0, std::string(), 0, 0, 0.0f)));
         },
         R(0LL)},
        {"QInfoB1",
         [&] {
             w.QInfoB1(0, 0, 0, 0, 0);
             return Result{};
         },
         Result{}},
        {"DoQuickInfo",
         [&] {
             w.DoQuickInfo();
             return Result{};
         },
         Result{}},
        {"QInfoB3",
         [&] {
             w.QInfoB3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"QInfoB4",
         [&] {
             w.QInfoB4(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0);
             return Result{};
         },
         Result{}},
        {"QInfoB5",
         [&] {
             w.QInfoB5(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"QInfoB8",
         [&] {
             w.QInfoB8(0, 0, 0, 0.0f, 0, 0, 0);
             return Result{};
         },
         Result{}},
        {"QInfoB7",
         [&] {
             w.QInfoB7(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"DoParametersEditors", [&] { return R(static_cast<long long>(w.DoParametersEditors(0))); },
         R(0LL)},
        {"DoUserLogin", [&] { return R(static_cast<long long>(w.DoUserLogin(std::string()))); },
         R(0LL)},
        {"GetNextBLine", [&] { return R(static_cast<std::string>(w.GetNextBLine(0))); },
         R(std::string())},
        {"ToOff",
         [&] {
             w.ToOff(0);
             return Result{};
         },
         Result{}},
        {"WriteFileHeaderInfo",
         [&] { return R(static_cast<long long>(w.WriteFileHeaderInfo(std::string(), 0))); },
         R(0LL)},
        {"WriteControlValues", [&] { return R(static_cast<long long>(w.WriteControlValues())); },
         R(0LL)},
        {"Recording", [&] { return R(static_cast<long long>(w.Recording(0))); }, R(0LL)},
        {"WriteSystemSettings", [&] { return R(static_cast<long long>(w.WriteSystemSettings())); },
         R(0LL)},
        {"DoPlaceHolderRecording",
         [&] { return R(static_cast<long long>(w.DoPlaceHolderRecording(0))); }, R(0LL)},
        {"DoSettingsEditor", [&] { return R(static_cast<long long>(w.DoSettingsEditor())); },
         R(0LL)},
        {"DoPreferences",
         [&] { return R(static_cast<long long>(w.DoPreferences(std::string(), 0))); }, R(0LL)},
        {"DoGraphPreferences",
         [&] { return R(static_cast<long long>(w.DoGraphPreferences(std::string(), 0, 0, 0, 0))); },
         R(0LL)},
        {"UserLoggedIn", [&] { return R(static_cast<long long>(w.UserLoggedIn())); }, R(0LL)},
        {"DoConnectionConfirmation",
         [&] { return R(static_cast<long long>(w.DoConnectionConfirmation(0, 0, 0, 0, 0))); },
         R(0LL)},
        {"QInfoB2",
         [&] {
             w.QInfoB2(0, 0, 0, 0.0f, 0.0f, 0, 0, 0.0f);
             return Result{};
         },
         Result{}},
        {"GetParamFileName", [&] { return R(static_cast<std::string>(w.GetParamFileName())); },
         R(std::string())},
        {"GetParamIDX", [&] { return R(static_cast<long long>(w.GetParamIDX())); }, R(0LL)},
        {"GetHelp",
         [&] {
             w.GetHelp(0);
             return Result{};
         },
         Result{}},
        {"GetParameterValue", [&] { return R(static_cast<double>(w.GetParameterValue(0, -7.5f))); },
         R(-7.5)},
        {"DoInternalRecordingOptions",
         [&] { return R(static_cast<long long>(w.DoInternalRecordingOptions())); }, R(0LL)},
        {"WriteControlValuesB2",
         [&] { return R(static_cast<long long>(w.WriteControlValuesB2())); }, R(0LL)},
        {"PelnoProbeMode", [&] { return R(static_cast<long long>(w.PelnoProbeMode())); }, R(0LL)},
        {"DoRefreshSettingsEditor",
         [&] {
             w.DoRefreshSettingsEditor(0, std::string(), 0, 0);
             return Result{};
         },
         Result{}},
        {"FormatBLine2",
         [&] { return R(static_cast<std::string>(w.FormatBLine2(0, 0, 0.0f, 0.0f, 0, 0, 0.0f))); },
         R(std::string())},
        {"FormatBLine4",
         [&] { return R(static_cast<std::string>(w.FormatBLine4(0.0f, 0.0f, 0, 0, 0, 0, 0, 0))); },
         R(std::string())},
        {"PrepareB3ForRecording",
         [&] { return R(static_cast<long long>(w.PrepareB3ForRecording(0))); }, R(0LL)},
        {"GetPreparedB3ForRecording",
         [&] { return R(static_cast<std::string>(w.GetPreparedB3ForRecording())); },
         R(std::string())},
        {"GetParamID", [&] { return R(static_cast<long long>(w.GetParamID())); }, R(0LL)},
        {"DoParametersDetails",
         [&] {
             w.DoParametersDetails();
             return Result{};
         },
         Result{}},
        {"PlnSysTime",
         [&] {
             w.PlnSysTime(std::string());
             return Result{};
         },
         Result{}},
        {"GetLogDetails",
         [&] { return R(static_cast<long long>(w.GetLogDetails(std::string(), 0))); }, R(0LL)},
        {"SavePluginData",
         [&] { return R(static_cast<long long>(w.SavePluginData(std::string(), 0))); }, R(0LL)},
        {"CanLEDTune", [&] { return R(static_cast<long long>(w.CanLEDTune())); }, R(0LL)},
        {"WritePluginFileHeaderInfo",
         [&] {
             return R(static_cast<long long>(
                 w.WritePluginFileHeaderInfo(std::string(), 0, std::string(), 0)));
         },
         R(0LL)},
        {"FormatRestorableBLine4",
         [&] {
             return R(static_cast<std::string>(
                 w.FormatRestorableBLine4(0, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0)));
         },
         R(std::string())},
        {"FormatBLine6", [&] { return R(static_cast<std::string>(w.FormatBLine6(0, 0, 0, 0, 0))); },
         R(std::string())},
        {"CheckPelnoProbeStatus",
         [&] { return R(static_cast<long long>(w.CheckPelnoProbeStatus(0, 0))); }, R(0LL)},
        {"CheckPelnoProbeStatusCode",
         [&] { return R(static_cast<long long>(w.CheckPelnoProbeStatusCode(0, 0))); }, R(0LL)},
        {"PelnoStatus",
         [&] {
             w.PelnoStatus(0, 0, 0);
             return Result{};
         },
         Result{}},
        {"DoUserLoginEx",
         [&] { return R(static_cast<long long>(w.DoUserLoginEx(std::string(), 0))); }, R(0LL)},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, RecordingMembersReturnTheirFailureValue) {
    CRecording w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzUserDir",
         [&] {
             w.SetSzUserDir(std::string());
             return Result{};
         },
         Result{}},
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"GetSzEditorTrtFile", [&] { return R(static_cast<std::string>(w.GetSzEditorTrtFile())); },
         R(std::string())},
        {"GetIEditorTrtFileIDX",
         [&] { return R(static_cast<long long>(w.GetIEditorTrtFileIDX())); }, R(0LL)},
        {"GetIEditorTrtFileID", [&] { return R(static_cast<long long>(w.GetIEditorTrtFileID())); },
         R(0LL)},
        {"GetIEditorRspIDX", [&] { return R(static_cast<long long>(w.GetIEditorRspIDX())); },
         R(0LL)},
        {"GetIEditorRspID", [&] { return R(static_cast<long long>(w.GetIEditorRspID())); }, R(0LL)},
        {"GetSzEditorRspFile", [&] { return R(static_cast<std::string>(w.GetSzEditorRspFile())); },
         R(std::string())},
        {"SetPelnoConnected",
         [&] {
             w.SetPelnoConnected(0);
             return Result{};
         },
         Result{}},
        {"SteadyPressed", [&] { return R(static_cast<long long>(w.SteadyPressed())); }, R(0LL)},
        {"RecordTaken", [&] { return R(static_cast<long long>(w.RecordTaken(0))); }, R(0LL)},
        {"StartRecording", [&] { return R(static_cast<long long>(w.StartRecording(0, 0))); },
         R(0LL)},
        {"GetTabrixName", [&] { return R(static_cast<std::string>(w.GetTabrixName())); },
         R(std::string())},
        {"GetRecordingInfo", [&] { return R(static_cast<double>(w.GetRecordingInfo(0, -7.5f))); },
         R(-7.5)},
        {"CommenceRecording", [&] { return R(static_cast<long long>(w.CommenceRecording())); },
         R(0LL)},
        {"ReEnableRecord", [&] { return R(static_cast<long long>(w.ReEnableRecord())); }, R(0LL)},
        {"GetNextResponse", [&] { return R(static_cast<long long>(w.GetNextResponse())); }, R(0LL)},
        {"SettleStart", [&] { return R(static_cast<long long>(w.SettleStart(0))); }, R(0LL)},
        {"DisableRecord", [&] { return R(static_cast<long long>(w.DisableRecord())); }, R(0LL)},
        {"DoMaxMin",
         [&] {
             w.DoMaxMin(0);
             return Result{};
         },
         Result{}},
        {"SetFileInfo",
         [&] {
             w.SetFileInfo(std::string(), 0, 0);
             return Result{};
         },
         Result{}},
        {"GetHelp",
         [&] {
             w.GetHelp(0);
             return Result{};
         },
         Result{}},
        {"PelnoMode",
         [&] {
             w.PelnoMode(0);
             return Result{};
         },
         Result{}},
        {"DoRecordingOptionsForSet",
         [&] {
             return R(static_cast<long long>(w.DoRecordingOptionsForSet(std::string(), 0, 0, 0)));
         },
         R(0LL)},
        {"SettleOver",
         [&] {
             w.SettleOver();
             return Result{};
         },
         Result{}},
        {"GetB2Control", [&] { return R(static_cast<long long>(w.GetB2Control())); }, R(0LL)},
        {"DoTreatmentEditor",
         [&] { return R(static_cast<long long>(w.DoTreatmentEditor(std::string(), 0, 0))); },
         R(0LL)},
        {"DoResponseEditor",
         [&] {
             return R(static_cast<long long>(
                 w.DoResponseEditor(std::string(), 0, 0, 0, 0, 0, std::string())));
         },
         R(0LL)},
        {"RestartResponse", [&] { return R(static_cast<long long>(w.RestartResponse())); }, R(0LL)},
        {"ResetRecordBlock",
         [&] {
             w.ResetRecordBlock();
             return Result{};
         },
         Result{}},
        {"NewFontSize",
         [&] {
             w.NewFontSize(0);
             return Result{};
         },
         Result{}},
        {"ExtReadyPressed", [&] { return R(static_cast<long long>(w.ExtReadyPressed(0))); },
         R(0LL)},
        {"ExtSinglePressed", [&] { return R(static_cast<long long>(w.ExtSinglePressed())); },
         R(0LL)},
        {"ExtPauseResume",
         [&] {
             w.ExtPauseResume(0, 0);
             return Result{};
         },
         Result{}},
        {"ExtCommentTreat",
         [&] {
             w.ExtCommentTreat();
             return Result{};
         },
         Result{}},
        {"ExtResponseLevel",
         [&] {
             w.ExtResponseLevel();
             return Result{};
         },
         Result{}},
        {"ExtMulty",
         [&] {
             w.ExtMulty();
             return Result{};
         },
         Result{}},
        {"GetCountSinceZDB", [&] { return R(static_cast<long long>(w.GetCountSinceZDB())); },
         R(0LL)},
        {"GetSettleTime", [&] { return R(static_cast<double>(w.GetSettleTime(0, 0.0f, 0))); },
         R(0.0)},
        {"GetNextBatchLevel", [&] { return R(static_cast<long long>(w.GetNextBatchLevel())); },
         R(0LL)},
        {"WriteNewBatchLevel", [&] { return R(static_cast<long long>(w.WriteNewBatchLevel())); },
         R(0LL)},
        {"DoBatchResponseEditor",
         [&] {
             return R(static_cast<long long>(
                 w.DoBatchResponseEditor(std::string(), 0, 0, 0, std::string())));
         },
         R(0LL)},
        {"PelnoSCEC",
         [&] {
             w.PelnoSCEC(0, 0);
             return Result{};
         },
         Result{}},
        {"PelnoParameters",
         [&] {
             w.PelnoParameters(0, 0, 0, 0, 0);
             return Result{};
         },
         Result{}},
        {"GetMaxMinState", [&] { return R(static_cast<long long>(w.GetMaxMinState())); }, R(0LL)},
        {"SettleTimeLeft",
         [&] {
             w.SettleTimeLeft(0.0);
             return Result{};
         },
         Result{}},
        {"PluginAction",
         [&] { return R(static_cast<long long>(w.PluginAction(0, 0, 0, 0.0, 0.0))); }, R(0LL)},
        {"ResetSteadyPressed", [&] { return R(static_cast<long long>(w.ResetSteadyPressed(0))); },
         R(0LL)},
        {"SetPluginButtonState",
         [&] { return R(static_cast<long long>(w.SetPluginButtonState(0, 0, 0, 0))); }, R(0LL)},
        {"GetB4ControlValues",
         [&] {
             int16_t iCO2{};
             int16_t iH2O{};
             int16_t iTemp{};
             int16_t iPAR{};
             int16_t iCType{};
             int16_t iHType{};
             int16_t iLevelSettle{};
             int16_t iSettle{};
             return R(static_cast<long long>(w.GetB4ControlValues(iCO2, iH2O, iTemp, iPAR, iCType,
                                                                  iHType, iLevelSettle, iSettle)));
         },
         R(0LL)},
        {"NextRecordDue", [&] { return R(static_cast<long long>(w.NextRecordDue(0.0, 0))); },
         R(0LL)},
        {"GetDimension", [&] { return R(static_cast<long long>(w.GetDimension(0))); }, R(0LL)},
        {"GetDelayedWrite", [&] { return R(static_cast<std::string>(w.GetDelayedWrite())); },
         R(std::string())},
        {"SteadyPNProgress",
         [&] {
             w.SteadyPNProgress(0);
             return Result{};
         },
         Result{}},
        {"GetMenuEnabled",
         [&] {
             std::string szCaption{};
             return R(static_cast<long long>(w.GetMenuEnabled(0, int16_t{-7}, szCaption)));
         },
         R(-7LL)},
        {"ExtPluginRecordPressed",
         [&] {
             w.ExtPluginRecordPressed(0);
             return Result{};
         },
         Result{}},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, ZerovaMembersReturnTheirFailureValue) {
    CZerova w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"GetNextStoredDiffBal",
         [&] {
             return R(
                 static_cast<std::string>(w.GetNextStoredDiffBal(0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0)));
         },
         R(std::string())},
        {"SDBGases",
         [&] {
             w.SDBGases(0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"StoredDBConfirmation",
         [&] {
             w.StoredDBConfirmation(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"ZeroDiffBal",
         [&] {
             w.ZeroDiffBal(0, 0);
             return Result{};
         },
         Result{}},
        {"PelnoTime",
         [&] {
             w.PelnoTime(0, 0, 0, 0, 0);
             return Result{};
         },
         Result{}},
        {"PelnoMode",
         [&] {
             w.PelnoMode(0);
             return Result{};
         },
         Result{}},
        {"StartStoredDiffBal",
         [&] {
             w.StartStoredDiffBal();
             return Result{};
         },
         Result{}},
        {"StartCalibration",
         [&] {
             w.StartCalibration(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"CalibGases",
         [&] {
             w.CalibGases(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"CalibConfirmation",
         [&] {
             w.CalibConfirmation(0, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"PelnoInitialising",
         [&] {
             w.PelnoInitialising();
             return Result{};
         },
         Result{}},
        {"StartCalibCheck",
         [&] {
             w.StartCalibCheck();
             return Result{};
         },
         Result{}},
        {"CalibCheckGases",
         [&] {
             w.CalibCheckGases(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"StartCalibReset",
         [&] {
             w.StartCalibReset();
             return Result{};
         },
         Result{}},
        {"BLine7",
         [&] {
             w.BLine7(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"ParameterFileInfo",
         [&] {
             w.ParameterFileInfo(std::string(), 0, 0);
             return Result{};
         },
         Result{}},
        {"StoredDBError",
         [&] {
             w.StoredDBError(0);
             return Result{};
         },
         Result{}},
        {"DoZerovaHelp",
         [&] {
             w.DoZerovaHelp(0);
             return Result{};
         },
         Result{}},
        {"ConfirmQuit",
         [&] {
             w.ConfirmQuit();
             return Result{};
         },
         Result{}},
        {"StartMidpoint",
         [&] {
             w.StartMidpoint();
             return Result{};
         },
         Result{}},
        {"StartDebug",
         [&] {
             w.StartDebug();
             return Result{};
         },
         Result{}},
        {"DebugData",
         [&] {
             w.DebugData(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, DiagnosticsMembersReturnTheirFailureValue) {
    CDiagnostics w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzUserDir",
         [&] {
             w.SetSzUserDir(std::string());
             return Result{};
         },
         Result{}},
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"StartDiagnostics", [&] { return R(static_cast<long long>(w.StartDiagnostics(0))); },
         R(0LL)},
        {"DLine1Std",
         [&] {
             w.DLine1Std(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"DLine1ZeroSet",
         [&] {
             w.DLine1ZeroSet(0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0);
             return Result{};
         },
         Result{}},
        {"DLine2",
         [&] {
             w.DLine2(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0);
             return Result{};
         },
         Result{}},
        {"DLine3",
         [&] {
             w.DLine3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
        {"DLine4",
         [&] {
             w.DLine4(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
             return Result{};
         },
         Result{}},
        {"DLine5",
         [&] {
             w.DLine5(0.0f, 0.0f, 0.0f, 0.0f, 0);
             return Result{};
         },
         Result{}},
        {"BLine8",
         [&] {
             w.BLine8(0, 0, 0, 0.0f, 0, 0, 0);
             return Result{};
         },
         Result{}},
        {"DoDiagnosticsHelp",
         [&] {
             w.DoDiagnosticsHelp(0);
             return Result{};
         },
         Result{}},
        {"StopDiagnostics",
         [&] {
             w.StopDiagnostics();
             return Result{};
         },
         Result{}},
        {"ReadDiagnosticsFile",
         [&] {
             w.ReadDiagnosticsFile(0);
             return Result{};
         },
         Result{}},
        {"BLine7",
         [&] {
             w.BLine7(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
             return Result{};
         },
         Result{}},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, GlimmetMembersReturnTheirFailureValue) {
    CGlimmet w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"Connect", [&] { return R(static_cast<long long>(w.Connect(0, 0))); }, R(10003LL)},
        {"GetHeight", [&] { return R(static_cast<long long>(w.GetHeight())); }, R(0LL)},
        {"ExchangeGlmData",
         [&] {
             int16_t piCurrentFs{};
             return R(static_cast<long long>(w.ExchangeGlmData(0, 0, 0.0f, piCurrentFs)));
         },
         R(0LL)},
        {"DoGlmMenuItem", [&] { return R(static_cast<long long>(w.DoGlmMenuItem(0))); }, R(0LL)},
        {"LoadKFLFile",
         [&] {
             std::string szKFLFile{};
             int16_t idx{};
             int32_t id{};
             return R(static_cast<long long>(w.LoadKFLFile(szKFLFile, idx, id, 0, std::string())));
         },
         R(0LL)},
        {"TakeRecord", [&] { return R(static_cast<long long>(w.TakeRecord(0, 0))); }, R(0LL)},
        {"WorkMode", [&] { return R(static_cast<long long>(w.WorkMode(0, 0))); }, R(0LL)},
        {"RequestedGLMunctionCompleted",
         [&] {
             w.RequestedGLMunctionCompleted(0, 0, 0);
             return Result{};
         },
         Result{}},
        {"GetGraphingParams",
         [&] {
             int16_t iMax{};
             int16_t iMin{};
             int16_t iDefaultMax{};
             int16_t iDefaultMin{};
             std::string szShort{};
             std::string szLong{};
             std::string szUnits{};
             return R(static_cast<long long>(w.GetGraphingParams(
                 0, iMax, iMin, iDefaultMax, iDefaultMin, szShort, szLong, szUnits)));
         },
         R(0LL)},
        {"EditKFLOptions",
         [&] {
             int32_t iID{};
             int32_t iIDX{};
             std::string bszFileName{};
             return R(static_cast<long long>(
                 w.EditKFLOptions(0, iID, iIDX, bszFileName, std::string())));
         },
         R(0LL)},
        {"Connected", [&] { return R(static_cast<long long>(w.Connected())); }, R(0LL)},
        {"EpromOK", [&] { return R(static_cast<long long>(w.EpromOK(0.0f))); }, R(0LL)},
        {"EnableStatus", [&] { return R(static_cast<long long>(w.EnableStatus(0, 0))); }, R(0LL)},
        {"GetFileHeaders", [&] { return R(static_cast<std::string>(w.GetFileHeaders(0))); },
         R(std::string())},
        {"GetDarkAdaptation",
         [&] {
             int16_t psRelevant{};
             int16_t psType{};
             int32_t plDuration{};
             int32_t plRecover{};
             return R(static_cast<long long>(
                 w.GetDarkAdaptation(0, 0, psRelevant, psType, plDuration, plRecover)));
         },
         R(0LL)},
        {"ActionRequired",
         [&] {
             int16_t psRecAction{};
             int16_t psRecPhase{};
             return R(static_cast<long long>(w.ActionRequired(0, 0, psRecAction, psRecPhase)));
         },
         R(0LL)},
        {"RecordingMode", [&] { return R(static_cast<long long>(w.RecordingMode(0))); }, R(0LL)},
        {"KFLTune", [&] { return R(static_cast<long long>(w.KFLTune(0, 0, 0.0f, 0.0f, 0.0f))); },
         R(101LL)},
        {"AdaptationOver",
         [&] {
             int16_t psAdaptation{};
             int16_t psFullDisable{};
             return R(static_cast<long long>(w.AdaptationOver(psAdaptation, psFullDisable)));
         },
         R(0LL)},
        {"GetRecoveryTime", [&] { return R(static_cast<double>(w.GetRecoveryTime(0, 0, 0, 0))); },
         R(0.0)},
        {"PluginStatus", [&] { return R(static_cast<long long>(w.PluginStatus(0))); }, R(0LL)},
        {"CalcNeedsPARInhibit",
         [&] { return R(static_cast<long long>(w.CalcNeedsPARInhibit(0, 0))); }, R(0LL)},
        {"CalcNeedsZeroPAR", [&] { return R(static_cast<long long>(w.CalcNeedsZeroPAR(0, 0))); },
         R(0LL)},
        {"GetMaxSaturatingPulse",
         [&] {
             float pfMaxPulse{};
             return R(static_cast<long long>(w.GetMaxSaturatingPulse(pfMaxPulse)));
         },
         R(0LL)},
        {"GenerateLogInfo",
         [&] { return R(static_cast<std::string>(w.GenerateLogInfo(std::string(), 0, 0))); },
         R(std::string())},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, BrevikMembersReturnTheirFailureValue) {
    CBrevik w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"SetPelnoConnected",
         [&] {
             w.SetPelnoConnected(0);
             return Result{};
         },
         Result{}},
        {"SetSzUserDir",
         [&] {
             w.SetSzUserDir(std::string());
             return Result{};
         },
         Result{}},
        {"GetTime",
         [&] {
             w.GetTime(0, 0, 0, 0, 0);
             return Result{};
         },
         Result{}},
        {"GkqValues",
         [&] {
             w.GkqValues(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
             return Result{};
         },
         Result{}},
        {"PelnoMode",
         [&] {
             w.PelnoMode(0);
             return Result{};
         },
         Result{}},
        {"SetFileInfo",
         [&] {
             w.SetFileInfo(std::string(), 0, 0);
             return Result{};
         },
         Result{}},
        {"ProbeMode",
         [&] {
             w.ProbeMode(0);
             return Result{};
         },
         Result{}},
        {"PelnoInfoGeneral",
         [&] {
             return R(static_cast<long long>(
                 w.PelnoInfoGeneral(0, 0, 0.0f, 0, std::string(), std::string())));
         },
         R(0LL)},
        {"NewTrtInfo",
         [&] {
             w.NewTrtInfo(std::string(), 0, 0);
             return Result{};
         },
         Result{}},
        {"GkqRecordOptionsForSet",
         [&] { return R(static_cast<long long>(w.GkqRecordOptionsForSet(std::string(), 0, 0))); },
         R(0LL)},
        {"GetHelp",
         [&] {
             w.GetHelp(0);
             return Result{};
         },
         Result{}},
    };
    RunCases(cases);
}

TEST(EmptyProxyTest, VardleMembersReturnTheirFailureValue) {
    CVardle w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath",
         [&] {
             w.SetSzAppPath(std::string());
             return Result{};
         },
         Result{}},
        {"SetPelnoConnected",
         [&] {
             w.SetPelnoConnected(0);
             return Result{};
         },
         Result{}},
        {"GetBatteryStatus",
         [&] { return R(static_cast<long long>(w.GetBatteryStatus(0, 0.0f, 0.0f, 0.0f))); },
         R(0LL)},
        {"ZeroDiffBal",
         [&] {
             w.ZeroDiffBal(0, 0);
             return Result{};
         },
         Result{}},
        {"WarmUp",
         [&] {
             w.WarmUp(0.0f);
             return Result{};
         },
         Result{}},
        {"Mode",
         [&] {
             w.Mode(0);
             return Result{};
         },
         Result{}},
        {"StartBatteryTimeOutDisable",
         [&] { return R(static_cast<long long>(w.StartBatteryTimeOutDisable())); }, R(0LL)},
        {"EndBatteryTimeOutDisable",
         [&] { return R(static_cast<long long>(w.EndBatteryTimeOutDisable())); }, R(0LL)},
        {"SetWidth",
         [&] {
             w.SetWidth(0);
             return Result{};
         },
         Result{}},
        {"StatusMode", [&] { return R(static_cast<long long>(w.StatusMode(0))); }, R(0LL)},
        {"ErrorMode", [&] { return R(static_cast<long long>(w.ErrorMode(0))); }, R(0LL)},
        {"PelnoStatus", [&] { return R(static_cast<long long>(w.PelnoStatus(0, 0, 0))); }, R(0LL)},
        {"ToOff",
         [&] {
             w.ToOff(0);
             return Result{};
         },
         Result{}},
        {"DisplayUserName",
         [&] {
             w.DisplayUserName(std::string());
             return Result{};
         },
         Result{}},
        {"ShowErrWarnings",
         [&] {
             w.ShowErrWarnings(0);
             return Result{};
         },
         Result{}},
        {"GetPCBatteryProperties",
         [&] { return R(static_cast<double>(w.GetPCBatteryProperties(0, -7.5f))); }, R(-7.5)},
        {"DoShowBatteryStatus",
         [&] {
             w.DoShowBatteryStatus();
             return Result{};
         },
         Result{}},
        {"DoMessageBox",
         [&] {
             w.DoMessageBox(0);
             return Result{};
         },
         Result{}},
        {"SetUserDetails",
         [&] {
             w.SetUserDetails(std::string(), std::string(), std::string());
             return Result{};
         },
         Result{}},
        {"GetPreferredHeight", [&] { return R(static_cast<long long>(w.GetPreferredHeight())); },
         R(0LL)},
    };
    RunCases(cases);
}

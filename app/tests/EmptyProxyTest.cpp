/*
 * Checks what nine control wrappers hand back when no control is present behind them. Each test
 * builds its own wrapper, asserts that it is empty and lists member calls in a table next to the
 * result each should give. The Case constructor sends the call through Compared, which folds the
 * different return types into one variant, while R builds the expected side in that same variant.
 * RunCases then makes the calls in table order on the one wrapper and compares the two sides.
 */
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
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

// A member's call as the test compares its result: a number, a text or nothing.
template <class F>
std::function<Result()> Compared(F call) {
    // The callable is captured by copy because the parameter is gone once Compared returns. That
    // copy is shallow for the tables' lambdas: they hold the test's wrapper by reference, so the
    // returned function may only be called while that wrapper exists.
    return [call]() -> Result {
        using T = decltype(call());
        // The choice has to be made at compile time. With an ordinary if, the conversions in the
        // other branches would also be compiled for a void call, and a void expression cannot be
        // cast to a number or returned as a Result.
        if constexpr (std::is_void_v<T>) {
            // There is nothing to compare, so such a row checks just that the call can be made on
            // an empty wrapper and comes back.
            call();
            // Value-initialising the variant selects its first alternative, monostate, which is
            // also what the tables write as Result{}. Moving monostate from first place would
            // change what both sides mean.
            return Result{};
        } else if constexpr (std::is_same_v<T, std::string>) {
            // A lambda without a written return type drops const and reference from what it
            // returns, so a member giving back a const std::string& also lands here, as a plain
            // std::string.
            return call();
        } else if constexpr (std::is_floating_point_v<T>) {
            // Widening float to double is exact, but the expected value is a double literal, so it
            // must be one that float can hold exactly. The values used, 0.0, -7.5 and -99.0, are;
            // a float 0.1f would widen to about 0.1000000015 and not equal 0.1.
            return static_cast<double>(call());
        } else {
            // Integers of different widths meet in one type, with the sign kept: an int16_t of -7
            // becomes -7LL. A bool would arrive as 0 or 1. A type that cannot be cast to a number,
            // such as a pointer, stops the build here.
            return static_cast<long long>(call());
        }
    };
}

// One table row. The lambda's own type is known only to the constructor; after that the row holds
// a uniform function, which is what lets rows with different lambdas and different return types
// sit in one vector.
struct Case {
    // Left non-explicit on purpose of use: the tables write rows as bare braced lists, and an
    // explicit constructor would stop those from converting to a Case.
    template <class F>
    Case(const char* name, F f, Result result)
        : member(name), call(Compared(f)), expected(std::move(result)) {}

    // Just the pointer is kept, not a copy of the text. The rows pass string literals, which last
    // for the whole program; a temporary string's buffer would dangle by the time the row runs.
    const char* member;
    // Nothing is called while the table is being built. The member runs when RunCases invokes
    // this, so an assertion placed before RunCases still comes ahead of all the calls.
    std::function<Result()> call;
    // Holds the kind of result as well as its value, so a row also pins down whether the member
    // returns nothing, a whole number, a floating-point number or text.
    Result expected;
};

// The literal's type picks the overload, hence the LL suffix in the tables. A plain R(0) would not
// compile, because int converts equally well to long long and to double.
Result R(long long v) {
    return v;
}
// For members that return float or double. A zero has to be written 0.0 here, as in the
// GetSettleTime row, since R(0LL) would select the whole-number alternative.
Result R(double v) {
    return v;
}
// For members that return text. An empty expected text is R(std::string()), which differs from
// Result{}: the first says that an empty string came back, the second that the member has no
// result.
Result R(std::string v) {
    return v;
}

// The rows share one wrapper, so a call made by an earlier row has already happened when a later
// one runs. Keep that in mind when adding a row whose result could depend on a put.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // All rows fail at the same source line, so the trace is what tells them apart in the
        // output. It ends with the loop body, so one row's name does not carry over to the next.
        SCOPED_TRACE(c.member);
        // Two variants are equal only if they hold the same alternative and equal values, so 0LL
        // against 0.0 is a failure even though the numbers match. The check is non-fatal, so one
        // wrong row does not hide the rows after it.
        EXPECT_EQ(c.call(), c.expected);
    }
}

}  // namespace

// Whole-number results are expected to be 0 and the one text, GetBLine2, empty. GetRealTimeValues
// stands apart with -99.0, written as a double because that member returns a floating-point
// number.
TEST(EmptyProxyTest, NimbrelMembersReturnTheirFailureValue) {
    CNimbrel w;
    // Fatal, unlike the row checks: if a control were present, the rows would compare that
    // control's answers instead of the wrapper's own, so the test stops before making a call.
    ASSERT_FALSE(w.IsPresent());
    // The lambdas refer to w, so w is declared first and is destroyed after the table. In a new
    // row, write return in the lambda when the member has a result; without it the call counts as
    // void and a Result{} row would pass whatever the member returned.
    std::vector<Case> cases = {
        {"SetPelnoConnected", [&] { w.SetPelnoConnected(0); }, Result{}},
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"GetBLine2Wanted", [&] { return w.GetBLine2Wanted(); }, R(0LL)},
        {"GetRealTimeCount", [&] { return w.GetRealTimeCount(); }, R(0LL)},
        {"SetTabrixName", [&] { w.SetTabrixName(std::string()); }, Result{}},
        {"LoadTime", [&] { return w.LoadTime(0, 0, 0, 0, 0); }, R(0LL)},
        {"LoadGases", [&] { return w.LoadGases(0.0f, 0.0f, 0.0f, 0.0f); }, R(0LL)},
        {"LoadVarious", [&] { return w.LoadVarious(0, 0, 0.0f, 0.0f, 0, 0.0f); }, R(0LL)},
        {"LoadCalculated", [&] { return w.LoadCalculated(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); },
         R(0LL)},
        {"LoadControlValues",
         [&] { return w.LoadControlValues(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0); }, R(0LL)},
        {"LoadOthers", [&] { return w.LoadOthers(0, 0, 0, 0); }, R(0LL)},
        {"RecordData", [&] { return w.RecordData(std::string()); }, R(0LL)},
        {"SteadyPN",
         [&] {
             // A variable to pass as the third argument, zero on entry. It lives inside the
             // lambda, so each call starts afresh, and its value after the call is not compared.
             int16_t iSteadyCount{};
             return w.SteadyPN(0.0f, 0.0f, iSteadyCount);
         },
         R(0LL)},
        {"DoMaxMin", [&] { w.DoMaxMin(0); }, Result{}},
        {"GetWidth", [&] { return w.GetWidth(); }, R(0LL)},
        {"DataDumpProgress", [&] { return w.DataDumpProgress(0, 0); }, R(0LL)},
        {"DataDumpComplete", [&] { w.DataDumpComplete(0, 0); }, Result{}},
        {"UserDir", [&] { w.UserDir(std::string()); }, Result{}},
        {"StartDataDump", [&] { return w.StartDataDump(0, 0, 0.0f); }, R(0LL)},
        {"LoadBLine2Values", [&] { w.LoadBLine2Values(0, 0, 0, 0.0f, 0.0f, 0, 0, 0.0f); },
         Result{}},
        {"ParameterValues", [&] { return w.ParameterValues(0, 0.0f); }, R(0LL)},
        {"GetBLine2", [&] { return w.GetBLine2(); }, R(std::string())},
        {"NimbrelMode", [&] { w.NimbrelMode(0); }, Result{}},
        {"RecordingMode", [&] { w.RecordingMode(0); }, Result{}},
        {"NewFontSize", [&] { w.NewFontSize(0); }, Result{}},
        {"RecordKeyPressData", [&] { return w.RecordKeyPressData(std::string()); }, R(0LL)},
        {"GetMaxMinState", [&] { return w.GetMaxMinState(); }, R(0LL)},
        {"WritePluginRecordPhase", [&] { return w.WritePluginRecordPhase(0, 0, 0, 0, 0); }, R(0LL)},
        {"LEDTuning", [&] { w.LEDTuning(0); }, Result{}},
        {"DisableControlValue", [&] { w.DisableControlValue(0, 0, 0, 0.0f, std::string()); },
         Result{}},
        {"ExternalEnable", [&] { w.ExternalEnable(0); }, Result{}},
        {"GetRealTimeValues", [&] { return w.GetRealTimeValues(0); }, R(-99.0)},
    };
    RunCases(cases);
}

// GetCurVar is the exception here, expected to give 1000 where the other members with a result
// give 0. RecordTaken and RecordingMode have no result on this wrapper, although CRecording's
// RecordTaken and CGlimmet's RecordingMode return numbers, so rows cannot be copied between tables
// by name alone.
TEST(EmptyProxyTest, PlotwickMembersReturnTheirFailureValue) {
    CPlotwick w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"PelnoMode", [&] { w.PelnoMode(0); }, Result{}},
        {"DataFrequency", [&] { w.DataFrequency(0.0f); }, Result{}},
        {"RecordTaken", [&] { w.RecordTaken(0); }, Result{}},
        {"MeasuredVariables", [&] { w.MeasuredVariables(0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"CalculatedVariables", [&] { w.CalculatedVariables(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); },
         Result{}},
        {"LoadSetGraphPref", [&] { return w.LoadSetGraphPref(std::string(), 0, 0, 0); }, R(0LL)},
        {"ResetGraph", [&] { w.ResetGraph(); }, Result{}},
        {"ToggleGraphMode", [&] { w.ToggleGraphMode(); }, Result{}},
        {"GetGraphMode", [&] { return w.GetGraphMode(); }, R(0LL)},
        {"GraphToDump", [&] { w.GraphToDump(0); }, Result{}},
        {"DumpComplete", [&] { w.DumpComplete(); }, Result{}},
        {"RecordingMode", [&] { w.RecordingMode(0); }, Result{}},
        {"DrawRecordBlockEnd", [&] { w.DrawRecordBlockEnd(0); }, Result{}},
        {"PluginVariables", [&] { w.PluginVariables(0, 0.0f, 0.0f); }, Result{}},
        {"LEDTuning", [&] { return w.LEDTuning(0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0); }, R(0LL)},
        {"GetPosition",
         [&] {
             // Four zeroed variables for the position. The row looks at the returned 0 and not at
             // what the call leaves in them.
             int16_t psLeft{};
             int16_t psTop{};
             int16_t psRight{};
             int16_t psBottom{};
             return w.GetPosition(0, psLeft, psTop, psRight, psBottom);
         },
         R(0LL)},
        {"GetCurVar", [&] { return w.GetCurVar(); }, R(1000LL)},
    };
    RunCases(cases);
}

// Texts are expected empty and whole numbers 0. GetParameterValue is different: it gets -7.5f as
// its last argument and must return that same number, so the caller's own value comes back. An
// unusual value is used because a 0 would look the same as a fixed zero result.
TEST(EmptyProxyTest, MendraMembersReturnTheirFailureValue) {
    CMendra w;
    ASSERT_FALSE(w.IsPresent());
    // The gets for the set file name, set index, set ID and export file stand before their puts,
    // so their expected results do not rest on a value put by this table. The puts write empty
    // text or 0 in any case.
    std::vector<Case> cases = {
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"SetPelnoConnected", [&] { w.SetPelnoConnected(0); }, Result{}},
        {"GetSzUserDir", [&] { return w.GetSzUserDir(); }, R(std::string())},
        {"GetIComPort", [&] { return w.GetIComPort(); }, R(0LL)},
        {"GetSzUserName", [&] { return w.GetSzUserName(); }, R(std::string())},
        {"GetSzUserFileName", [&] { return w.GetSzUserFileName(); }, R(std::string())},
        {"GetSzSetFileName", [&] { return w.GetSzSetFileName(); }, R(std::string())},
        {"SetSzSetFileName", [&] { w.SetSzSetFileName(std::string()); }, Result{}},
        {"GetISetIndex", [&] { return w.GetISetIndex(); }, R(0LL)},
        {"SetISetIndex", [&] { w.SetISetIndex(0); }, Result{}},
        {"GetISetID", [&] { return w.GetISetID(); }, R(0LL)},
        {"SetISetID", [&] { w.SetISetID(0); }, Result{}},
        {"GetSzUserEmail", [&] { return w.GetSzUserEmail(); }, R(std::string())},
        {"GetSzExportFile", [&] { return w.GetSzExportFile(); }, R(std::string())},
        {"SetSzExportFile", [&] { w.SetSzExportFile(std::string()); }, Result{}},
        {"GetIPluginType", [&] { return w.GetIPluginType(); }, R(0LL)},
        {"GetIPluginID", [&] { return w.GetIPluginID(); }, R(0LL)},
        {"GetIPluginIndex", [&] { return w.GetIPluginIndex(); }, R(0LL)},
        {"GetSzPluginFileName", [&] { return w.GetSzPluginFileName(); }, R(std::string())},
        {"GetIPluginPort", [&] { return w.GetIPluginPort(); }, R(0LL)},
        {"AboutPelnoApp", [&] { return w.AboutPelnoApp(std::string(), std::string(), 0, 0, 0); },
         R(0LL)},
        {"AboutPelno", [&] { return w.AboutPelno(0, 0, 0, std::string(), 0, 0, 0.0f); }, R(0LL)},
        {"QInfoB1", [&] { w.QInfoB1(0, 0, 0, 0, 0); }, Result{}},
        {"DoQuickInfo", [&] { w.DoQuickInfo(); }, Result{}},
        {"QInfoB3", [&] { w.QInfoB3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"QInfoB4", [&] { w.QInfoB4(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0); }, Result{}},
        {"QInfoB5", [&] { w.QInfoB5(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"QInfoB8", [&] { w.QInfoB8(0, 0, 0, 0.0f, 0, 0, 0); }, Result{}},
        {"QInfoB7", [&] { w.QInfoB7(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"DoParametersEditors", [&] { return w.DoParametersEditors(0); }, R(0LL)},
        {"DoUserLogin", [&] { return w.DoUserLogin(std::string()); }, R(0LL)},
        {"GetNextBLine", [&] { return w.GetNextBLine(0); }, R(std::string())},
        {"ToOff", [&] { w.ToOff(0); }, Result{}},
        {"WriteFileHeaderInfo", [&] { return w.WriteFileHeaderInfo(std::string(), 0); }, R(0LL)},
        {"WriteControlValues", [&] { return w.WriteControlValues(); }, R(0LL)},
        {"Recording", [&] { return w.Recording(0); }, R(0LL)},
        {"WriteSystemSettings", [&] { return w.WriteSystemSettings(); }, R(0LL)},
        {"DoPlaceHolderRecording", [&] { return w.DoPlaceHolderRecording(0); }, R(0LL)},
        {"DoSettingsEditor", [&] { return w.DoSettingsEditor(); }, R(0LL)},
        {"DoPreferences", [&] { return w.DoPreferences(std::string(), 0); }, R(0LL)},
        {"DoGraphPreferences", [&] { return w.DoGraphPreferences(std::string(), 0, 0, 0, 0); },
         R(0LL)},
        {"UserLoggedIn", [&] { return w.UserLoggedIn(); }, R(0LL)},
        {"DoConnectionConfirmation", [&] { return w.DoConnectionConfirmation(0, 0, 0, 0, 0); },
         R(0LL)},
        {"QInfoB2", [&] { w.QInfoB2(0, 0, 0, 0.0f, 0.0f, 0, 0, 0.0f); }, Result{}},
        {"GetParamFileName", [&] { return w.GetParamFileName(); }, R(std::string())},
        {"GetParamIDX", [&] { return w.GetParamIDX(); }, R(0LL)},
        {"GetHelp", [&] { w.GetHelp(0); }, Result{}},
        {"GetParameterValue", [&] { return w.GetParameterValue(0, -7.5f); }, R(-7.5)},
        {"DoInternalRecordingOptions", [&] { return w.DoInternalRecordingOptions(); }, R(0LL)},
        {"WriteControlValuesB2", [&] { return w.WriteControlValuesB2(); }, R(0LL)},
        {"PelnoProbeMode", [&] { return w.PelnoProbeMode(); }, R(0LL)},
        {"DoRefreshSettingsEditor", [&] { w.DoRefreshSettingsEditor(0, std::string(), 0, 0); },
         Result{}},
        {"FormatBLine2", [&] { return w.FormatBLine2(0, 0, 0.0f, 0.0f, 0, 0, 0.0f); },
         R(std::string())},
        {"FormatBLine4", [&] { return w.FormatBLine4(0.0f, 0.0f, 0, 0, 0, 0, 0, 0); },
         R(std::string())},
        {"PrepareB3ForRecording", [&] { return w.PrepareB3ForRecording(0); }, R(0LL)},
        {"GetPreparedB3ForRecording", [&] { return w.GetPreparedB3ForRecording(); },
         R(std::string())},
        {"GetParamID", [&] { return w.GetParamID(); }, R(0LL)},
        {"DoParametersDetails", [&] { w.DoParametersDetails(); }, Result{}},
        {"PlnSysTime", [&] { w.PlnSysTime(std::string()); }, Result{}},
        {"GetLogDetails", [&] { return w.GetLogDetails(std::string(), 0); }, R(0LL)},
        {"SavePluginData", [&] { return w.SavePluginData(std::string(), 0); }, R(0LL)},
        {"CanLEDTune", [&] { return w.CanLEDTune(); }, R(0LL)},
        {"WritePluginFileHeaderInfo",
         [&] { return w.WritePluginFileHeaderInfo(std::string(), 0, std::string(), 0); }, R(0LL)},
        {"FormatRestorableBLine4",
         [&] { return w.FormatRestorableBLine4(0, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0); },
         R(std::string())},
        {"FormatBLine6", [&] { return w.FormatBLine6(0, 0, 0, 0, 0); }, R(std::string())},
        {"CheckPelnoProbeStatus", [&] { return w.CheckPelnoProbeStatus(0, 0); }, R(0LL)},
        {"CheckPelnoProbeStatusCode", [&] { return w.CheckPelnoProbeStatusCode(0, 0); }, R(0LL)},
        {"PelnoStatus", [&] { w.PelnoStatus(0, 0, 0); }, Result{}},
        {"DoUserLoginEx", [&] { return w.DoUserLoginEx(std::string(), 0); }, R(0LL)},
    };
    RunCases(cases);
}

// Two members must hand back what the caller passed in: GetRecordingInfo returns its -7.5f and
// GetMenuEnabled its -7. GetSettleTime expects 0.0 and not 0LL because it returns a floating-point
// number. The remaining numbers are 0 and the texts empty.
TEST(EmptyProxyTest, RecordingMembersReturnTheirFailureValue) {
    CRecording w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzUserDir", [&] { w.SetSzUserDir(std::string()); }, Result{}},
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"GetSzEditorTrtFile", [&] { return w.GetSzEditorTrtFile(); }, R(std::string())},
        {"GetIEditorTrtFileIDX", [&] { return w.GetIEditorTrtFileIDX(); }, R(0LL)},
        {"GetIEditorTrtFileID", [&] { return w.GetIEditorTrtFileID(); }, R(0LL)},
        {"GetIEditorRspIDX", [&] { return w.GetIEditorRspIDX(); }, R(0LL)},
        {"GetIEditorRspID", [&] { return w.GetIEditorRspID(); }, R(0LL)},
        {"GetSzEditorRspFile", [&] { return w.GetSzEditorRspFile(); }, R(std::string())},
        {"SetPelnoConnected", [&] { w.SetPelnoConnected(0); }, Result{}},
        {"SteadyPressed", [&] { return w.SteadyPressed(); }, R(0LL)},
        {"RecordTaken", [&] { return w.RecordTaken(0); }, R(0LL)},
        {"StartRecording", [&] { return w.StartRecording(0, 0); }, R(0LL)},
        {"GetTabrixName", [&] { return w.GetTabrixName(); }, R(std::string())},
        {"GetRecordingInfo", [&] { return w.GetRecordingInfo(0, -7.5f); }, R(-7.5)},
        {"CommenceRecording", [&] { return w.CommenceRecording(); }, R(0LL)},
        {"ReEnableRecord", [&] { return w.ReEnableRecord(); }, R(0LL)},
        {"GetNextResponse", [&] { return w.GetNextResponse(); }, R(0LL)},
        {"SettleStart", [&] { return w.SettleStart(0); }, R(0LL)},
        {"DisableRecord", [&] { return w.DisableRecord(); }, R(0LL)},
        {"DoMaxMin", [&] { w.DoMaxMin(0); }, Result{}},
        {"SetFileInfo", [&] { w.SetFileInfo(std::string(), 0, 0); }, Result{}},
        {"GetHelp", [&] { w.GetHelp(0); }, Result{}},
        {"PelnoMode", [&] { w.PelnoMode(0); }, Result{}},
        {"DoRecordingOptionsForSet",
         [&] { return w.DoRecordingOptionsForSet(std::string(), 0, 0, 0); }, R(0LL)},
        {"SettleOver", [&] { w.SettleOver(); }, Result{}},
        {"GetB2Control", [&] { return w.GetB2Control(); }, R(0LL)},
        {"DoTreatmentEditor", [&] { return w.DoTreatmentEditor(std::string(), 0, 0); }, R(0LL)},
        {"DoResponseEditor",
         [&] { return w.DoResponseEditor(std::string(), 0, 0, 0, 0, 0, std::string()); }, R(0LL)},
        {"RestartResponse", [&] { return w.RestartResponse(); }, R(0LL)},
        {"ResetRecordBlock", [&] { w.ResetRecordBlock(); }, Result{}},
        {"NewFontSize", [&] { w.NewFontSize(0); }, Result{}},
        {"ExtReadyPressed", [&] { return w.ExtReadyPressed(0); }, R(0LL)},
        {"ExtSinglePressed", [&] { return w.ExtSinglePressed(); }, R(0LL)},
        {"ExtPauseResume", [&] { w.ExtPauseResume(0, 0); }, Result{}},
        {"ExtCommentTreat", [&] { w.ExtCommentTreat(); }, Result{}},
        {"ExtResponseLevel", [&] { w.ExtResponseLevel(); }, Result{}},
        {"ExtMulty", [&] { w.ExtMulty(); }, Result{}},
        {"GetCountSinceZDB", [&] { return w.GetCountSinceZDB(); }, R(0LL)},
        {"GetSettleTime", [&] { return w.GetSettleTime(0, 0.0f, 0); }, R(0.0)},
        {"GetNextBatchLevel", [&] { return w.GetNextBatchLevel(); }, R(0LL)},
        {"WriteNewBatchLevel", [&] { return w.WriteNewBatchLevel(); }, R(0LL)},
        {"DoBatchResponseEditor",
         [&] { return w.DoBatchResponseEditor(std::string(), 0, 0, 0, std::string()); }, R(0LL)},
        {"PelnoSCEC", [&] { w.PelnoSCEC(0, 0); }, Result{}},
        {"PelnoParameters", [&] { w.PelnoParameters(0, 0, 0, 0, 0); }, Result{}},
        {"GetMaxMinState", [&] { return w.GetMaxMinState(); }, R(0LL)},
        {"SettleTimeLeft", [&] { w.SettleTimeLeft(0.0); }, Result{}},
        {"PluginAction", [&] { return w.PluginAction(0, 0, 0, 0.0, 0.0); }, R(0LL)},
        {"ResetSteadyPressed", [&] { return w.ResetSteadyPressed(0); }, R(0LL)},
        {"SetPluginButtonState", [&] { return w.SetPluginButtonState(0, 0, 0, 0); }, R(0LL)},
        {"GetB4ControlValues",
         [&] {
             // Eight separate variables, one for each argument of the call, all zero beforehand.
             // The check covers the single number returned, so a change to what the call stores in
             // them would go unnoticed by this row.
             int16_t iCO2{};
             int16_t iH2O{};
             int16_t iTemp{};
             int16_t iPAR{};
             int16_t iCType{};
             int16_t iHType{};
             int16_t iLevelSettle{};
             int16_t iSettle{};
             return w.GetB4ControlValues(iCO2, iH2O, iTemp, iPAR, iCType, iHType, iLevelSettle,
                                         iSettle);
         },
         R(0LL)},
        {"NextRecordDue", [&] { return w.NextRecordDue(0.0, 0); }, R(0LL)},
        {"GetDimension", [&] { return w.GetDimension(0); }, R(0LL)},
        {"GetDelayedWrite", [&] { return w.GetDelayedWrite(); }, R(std::string())},
        {"SteadyPNProgress", [&] { w.SteadyPNProgress(0); }, Result{}},
        {"GetMenuEnabled",
         [&] {
             // Needed as a named variable for the last argument; its content after the call is not
             // compared.
             std::string szCaption{};
             // The -7 is the value expected back. The braces make it an int16_t without a cast,
             // and Compared widens it to the -7LL in the row, so a 0 or a lost sign would both
             // fail.
             return w.GetMenuEnabled(0, int16_t{-7}, szCaption);
         },
         R(-7LL)},
        {"ExtPluginRecordPressed", [&] { w.ExtPluginRecordPressed(0); }, Result{}},
    };
    RunCases(cases);
}

// GetNextStoredDiffBal is the one member in this table with a result, an empty string. The other
// rows expect Result{}, so they check that puts, notifications and start calls can be made with no
// control there.
TEST(EmptyProxyTest, ZerovaMembersReturnTheirFailureValue) {
    CZerova w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"GetNextStoredDiffBal",
         [&] { return w.GetNextStoredDiffBal(0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0); }, R(std::string())},
        {"SDBGases", [&] { w.SDBGases(0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"StoredDBConfirmation",
         [&] { w.StoredDBConfirmation(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"ZeroDiffBal", [&] { w.ZeroDiffBal(0, 0); }, Result{}},
        {"PelnoTime", [&] { w.PelnoTime(0, 0, 0, 0, 0); }, Result{}},
        {"PelnoMode", [&] { w.PelnoMode(0); }, Result{}},
        {"StartStoredDiffBal", [&] { w.StartStoredDiffBal(); }, Result{}},
        {"StartCalibration",
         [&] { w.StartCalibration(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"CalibGases", [&] { w.CalibGases(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"CalibConfirmation", [&] { w.CalibConfirmation(0, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"PelnoInitialising", [&] { w.PelnoInitialising(); }, Result{}},
        {"StartCalibCheck", [&] { w.StartCalibCheck(); }, Result{}},
        {"CalibCheckGases", [&] { w.CalibCheckGases(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); },
         Result{}},
        {"StartCalibReset", [&] { w.StartCalibReset(); }, Result{}},
        {"BLine7", [&] { w.BLine7(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
        {"ParameterFileInfo", [&] { w.ParameterFileInfo(std::string(), 0, 0); }, Result{}},
        {"StoredDBError", [&] { w.StoredDBError(0); }, Result{}},
        {"DoZerovaHelp", [&] { w.DoZerovaHelp(0); }, Result{}},
        {"ConfirmQuit", [&] { w.ConfirmQuit(); }, Result{}},
        {"StartMidpoint", [&] { w.StartMidpoint(); }, Result{}},
        {"StartDebug", [&] { w.StartDebug(); }, Result{}},
        {"DebugData",
         [&] { w.DebugData(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); },
         Result{}},
    };
    RunCases(cases);
}

// StartDiagnostics alone returns something, and 0 is expected. The rest pass once the call has
// come back, which makes this table mostly a check that lines of data can be handed to an empty
// wrapper.
TEST(EmptyProxyTest, DiagnosticsMembersReturnTheirFailureValue) {
    CDiagnostics w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzUserDir", [&] { w.SetSzUserDir(std::string()); }, Result{}},
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"StartDiagnostics", [&] { return w.StartDiagnostics(0); }, R(0LL)},
        {"DLine1Std", [&] { w.DLine1Std(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); },
         Result{}},
        {"DLine1ZeroSet", [&] { w.DLine1ZeroSet(0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0); }, Result{}},
        {"DLine2", [&] { w.DLine2(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0); }, Result{}},
        {"DLine3", [&] { w.DLine3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); },
         Result{}},
        {"DLine4", [&] { w.DLine4(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0); }, Result{}},
        {"DLine5", [&] { w.DLine5(0.0f, 0.0f, 0.0f, 0.0f, 0); }, Result{}},
        {"BLine8", [&] { w.BLine8(0, 0, 0, 0.0f, 0, 0, 0); }, Result{}},
        {"DoDiagnosticsHelp", [&] { w.DoDiagnosticsHelp(0); }, Result{}},
        {"StopDiagnostics", [&] { w.StopDiagnostics(); }, Result{}},
        {"ReadDiagnosticsFile", [&] { w.ReadDiagnosticsFile(0); }, Result{}},
        {"BLine7", [&] { w.BLine7(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }, Result{}},
    };
    RunCases(cases);
}

// Two results are neither zero nor empty: Connect gives 10003 and KFLTune gives 101.
// GetRecoveryTime gives a floating-point 0.0, the two text members give empty strings, and the
// other members with a result give 0. Code that treats 0 as the failure answer would therefore
// misread Connect and KFLTune.
TEST(EmptyProxyTest, GlimmetMembersReturnTheirFailureValue) {
    CGlimmet w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"Connect", [&] { return w.Connect(0, 0); }, R(10003LL)},
        {"GetHeight", [&] { return w.GetHeight(); }, R(0LL)},
        {"ExchangeGlmData",
         [&] {
             // Passed as the last argument and dropped with the lambda; the expected 0 is the
             // call's return value, not this variable.
             int16_t piCurrentFs{};
             return w.ExchangeGlmData(0, 0, 0.0f, piCurrentFs);
         },
         R(0LL)},
        {"DoGlmMenuItem", [&] { return w.DoGlmMenuItem(0); }, R(0LL)},
        {"LoadKFLFile",
         [&] {
             // The three variables differ in type: text, 16-bit and 32-bit. A non-const reference
             // binds only to a variable of its own type, so keep these types in step with the
             // member's parameters.
             std::string szKFLFile{};
             int16_t idx{};
             int32_t id{};
             return w.LoadKFLFile(szKFLFile, idx, id, 0, std::string());
         },
         R(0LL)},
        {"TakeRecord", [&] { return w.TakeRecord(0, 0); }, R(0LL)},
        {"WorkMode", [&] { return w.WorkMode(0, 0); }, R(0LL)},
        {"RequestedGLMunctionCompleted", [&] { w.RequestedGLMunctionCompleted(0, 0, 0); },
         Result{}},
        {"GetGraphingParams",
         [&] {
             // Seven variables start out as zeros and empty strings. As those are also the
             // likeliest values to find afterwards, comparing them would need other starting
             // values first.
             int16_t iMax{};
             int16_t iMin{};
             int16_t iDefaultMax{};
             int16_t iDefaultMin{};
             std::string szShort{};
             std::string szLong{};
             std::string szUnits{};
             return w.GetGraphingParams(0, iMax, iMin, iDefaultMax, iDefaultMin, szShort, szLong,
                                        szUnits);
         },
         R(0LL)},
        {"EditKFLOptions",
         [&] {
             // Both numbers are 32-bit here, and the ID comes before the index; LoadKFLFile takes
             // a 16-bit index first and then a 32-bit ID.
             int32_t iID{};
             int32_t iIDX{};
             std::string bszFileName{};
             return w.EditKFLOptions(0, iID, iIDX, bszFileName, std::string());
         },
         R(0LL)},
        {"Connected", [&] { return w.Connected(); }, R(0LL)},
        {"EpromOK", [&] { return w.EpromOK(0.0f); }, R(0LL)},
        {"EnableStatus", [&] { return w.EnableStatus(0, 0); }, R(0LL)},
        {"GetFileHeaders", [&] { return w.GetFileHeaders(0); }, R(std::string())},
        {"GetDarkAdaptation",
         [&] {
             // The first two are 16-bit and the last two 32-bit, in the order the call takes them.
             int16_t psRelevant{};
             int16_t psType{};
             int32_t plDuration{};
             int32_t plRecover{};
             return w.GetDarkAdaptation(0, 0, psRelevant, psType, plDuration, plRecover);
         },
         R(0LL)},
        {"ActionRequired",
         [&] {
             // The row expects 0 as the return value and makes no claim about these two variables.
             int16_t psRecAction{};
             int16_t psRecPhase{};
             return w.ActionRequired(0, 0, psRecAction, psRecPhase);
         },
         R(0LL)},
        {"RecordingMode", [&] { return w.RecordingMode(0); }, R(0LL)},
        {"KFLTune", [&] { return w.KFLTune(0, 0, 0.0f, 0.0f, 0.0f); }, R(101LL)},
        {"AdaptationOver",
         [&] {
             int16_t psAdaptation{};
             int16_t psFullDisable{};
             return w.AdaptationOver(psAdaptation, psFullDisable);
         },
         R(0LL)},
        {"GetRecoveryTime", [&] { return w.GetRecoveryTime(0, 0, 0, 0); }, R(0.0)},
        {"PluginStatus", [&] { return w.PluginStatus(0); }, R(0LL)},
        {"CalcNeedsPARInhibit", [&] { return w.CalcNeedsPARInhibit(0, 0); }, R(0LL)},
        {"CalcNeedsZeroPAR", [&] { return w.CalcNeedsZeroPAR(0, 0); }, R(0LL)},
        {"GetMaxSaturatingPulse",
         [&] {
             // The variable is a float, yet the row expects R(0LL): the result compared is the
             // number the member returns, not the pulse value passed to it.
             float pfMaxPulse{};
             return w.GetMaxSaturatingPulse(pfMaxPulse);
         },
         R(0LL)},
        {"GenerateLogInfo", [&] { return w.GenerateLogInfo(std::string(), 0, 0); },
         R(std::string())},
    };
    RunCases(cases);
}

// PelnoInfoGeneral and GkqRecordOptionsForSet return 0, and the other rows expect no result. That
// includes GetTime and GetHelp, which return nothing despite their names, so their lambdas have no
// return.
TEST(EmptyProxyTest, BrevikMembersReturnTheirFailureValue) {
    CBrevik w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"SetPelnoConnected", [&] { w.SetPelnoConnected(0); }, Result{}},
        {"SetSzUserDir", [&] { w.SetSzUserDir(std::string()); }, Result{}},
        {"GetTime", [&] { w.GetTime(0, 0, 0, 0, 0); }, Result{}},
        {"GkqValues", [&] { w.GkqValues(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0); }, Result{}},
        {"PelnoMode", [&] { w.PelnoMode(0); }, Result{}},
        {"SetFileInfo", [&] { w.SetFileInfo(std::string(), 0, 0); }, Result{}},
        {"ProbeMode", [&] { w.ProbeMode(0); }, Result{}},
        {"PelnoInfoGeneral",
         [&] { return w.PelnoInfoGeneral(0, 0, 0.0f, 0, std::string(), std::string()); }, R(0LL)},
        {"NewTrtInfo", [&] { w.NewTrtInfo(std::string(), 0, 0); }, Result{}},
        {"GkqRecordOptionsForSet", [&] { return w.GkqRecordOptionsForSet(std::string(), 0, 0); },
         R(0LL)},
        {"GetHelp", [&] { w.GetHelp(0); }, Result{}},
    };
    RunCases(cases);
}

// GetPCBatteryProperties returns the -7.5f it was given, while the other members with a result
// give 0. PelnoStatus has a result here but none on CMendra, so its row needs the return and the
// R(0LL).
TEST(EmptyProxyTest, VardleMembersReturnTheirFailureValue) {
    CVardle w;
    ASSERT_FALSE(w.IsPresent());
    std::vector<Case> cases = {
        {"SetSzAppPath", [&] { w.SetSzAppPath(std::string()); }, Result{}},
        {"SetPelnoConnected", [&] { w.SetPelnoConnected(0); }, Result{}},
        {"GetBatteryStatus", [&] { return w.GetBatteryStatus(0, 0.0f, 0.0f, 0.0f); }, R(0LL)},
        {"ZeroDiffBal", [&] { w.ZeroDiffBal(0, 0); }, Result{}},
        {"WarmUp", [&] { w.WarmUp(0.0f); }, Result{}},
        {"Mode", [&] { w.Mode(0); }, Result{}},
        {"StartBatteryTimeOutDisable", [&] { return w.StartBatteryTimeOutDisable(); }, R(0LL)},
        {"EndBatteryTimeOutDisable", [&] { return w.EndBatteryTimeOutDisable(); }, R(0LL)},
        {"SetWidth", [&] { w.SetWidth(0); }, Result{}},
        {"StatusMode", [&] { return w.StatusMode(0); }, R(0LL)},
        {"ErrorMode", [&] { return w.ErrorMode(0); }, R(0LL)},
        {"PelnoStatus", [&] { return w.PelnoStatus(0, 0, 0); }, R(0LL)},
        {"ToOff", [&] { w.ToOff(0); }, Result{}},
        {"DisplayUserName", [&] { w.DisplayUserName(std::string()); }, Result{}},
        {"ShowErrWarnings", [&] { w.ShowErrWarnings(0); }, Result{}},
        {"GetPCBatteryProperties", [&] { return w.GetPCBatteryProperties(0, -7.5f); }, R(-7.5)},
        {"DoShowBatteryStatus", [&] { w.DoShowBatteryStatus(); }, Result{}},
        {"DoMessageBox", [&] { w.DoMessageBox(0); }, Result{}},
        {"SetUserDetails", [&] { w.SetUserDetails(std::string(), std::string(), std::string()); },
         Result{}},
        {"GetPreferredHeight", [&] { return w.GetPreferredHeight(); }, R(0LL)},
    };
    // The table is passed by reference and run while w is still in scope, as the lambdas need.
    RunCases(cases);
}

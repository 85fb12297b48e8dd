#pragma once

// Keys of the fluorescence lines of a data file; writer and reader share them.
namespace fluorkeys {
inline constexpr const char* kCalcResults = ";KFLCalcResults=";
inline constexpr const char* kRecalcResults = ";KFLRecalcResults=";
inline constexpr const char* kCalcParam = ";KFLCalcParam=";
inline constexpr const char* kPreDataSet = ";KFLPreDataSet=";
inline constexpr const char* kPreData = ";KFLPreData=";
inline constexpr const char* kDataSet = ";KFLDataSet=";
inline constexpr const char* kData = ";KFLData=";
inline constexpr const char* kPostDataSet = ";KFLPostDataSet=";
inline constexpr const char* kPostData = ";KFLPostData=";
}  // namespace fluorkeys

#pragma once

#include <string>

// The analyser's mode, status and error texts as the status strip needs
// them: the text of a code, and the advice, action code and kind that came
// with the last text. The shared text tables stand behind it in the
// program; tests give small tables of their own.
class CStatusTextSource {
public:
    virtual ~CStatusTextSource() = default;

    virtual std::string GetErrorText(int iCode) = 0;
    virtual std::string GetStatusText(int iCode) = 0;
    // Of the last text: 0 none, 1 error or warning, 2 normal status, 3 status warning.
    virtual int GetKind() const = 0;
    // Of the last text: -1000 none.
    virtual int GetAction() const = 0;
    virtual std::string GetAdvice() const = 0;
    virtual std::string GetModeText(int iMode) = 0;
};

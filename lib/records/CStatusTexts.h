#pragma once

#include <cstdint>
#include <string>

// Texts of the analyser's status and error codes, with the advice and the
// action code that tell the caller how grave the last text is.
class CStatusTexts {
public:
    // Kinds of the last text.
    static constexpr int kKindNone = 0;
    static constexpr int kKindError = 1;
    static constexpr int kKindStatus = 2;
    static constexpr int kKindStatusWarning = 3;
    static constexpr int16_t kNoAction = -1000;

    CStatusTexts() = default;
    virtual ~CStatusTexts() = default;

    std::string GetErrorText(int code);
    std::string GetStatusText(int code);
    // Back to no text: kind 0, no action, no advice.
    void Reset();

    int GetKind() const { return m_kind; }
    int16_t GetActionCode() const { return m_actionCode; }
    const std::string& GetAdvice() const { return m_advice; }

private:
    void Begin();

    int m_kind = kKindNone;
    int16_t m_actionCode = kNoAction;
    std::string m_advice;
};

#pragma once

#include <string>

#include "controls/status/CStatusTextSource.h"
#include "lib/records/CModeTexts.h"
#include "lib/records/CStatusTexts.h"

// The strip's texts from the shared tables: status and error texts with
// their advice, action and kind, and the mode names. The control's default.
class CSharedTextSource : public CStatusTextSource {
public:
    std::string GetErrorText(int iCode) override { return m_status.GetErrorText(iCode); }
    std::string GetStatusText(int iCode) override { return m_status.GetStatusText(iCode); }
    int GetKind() const override { return m_status.GetKind(); }
    int GetAction() const override { return m_status.GetActionCode(); }
    std::string GetAdvice() const override { return m_status.GetAdvice(); }
    std::string GetModeText(int iMode) override { return m_modes.GetModeText(iMode); }

private:
    CStatusTexts m_status;
    CModeTexts m_modes;
};

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/Dialog.h"

// The module's test mode results: each value the module answered against
// the fixed value it must answer in that mode, the summary, and the text for
// the host's log.
class CKflTestModeDlg : public platform::Dialog {
public:
    static constexpr int kMaxRows = 16;
    static constexpr uint32_t kHelpContext = 40434;

    struct Row {
        std::string name;
        int32_t status = 0;  // the result of the exchange that read the value
        float expected = 0;
        float received = 0;
        int32_t twoDecimals = 0;
    };

    explicit CKflTestModeDlg(platform::Window* parent);

    void SetIdentification(int major, int minor, char revision, const std::string& date);
    void AddRow(const std::string& name, int32_t status, float expected, float received,
                int32_t twoDecimals);
    int Run(const std::string& helpPath);
    std::string FormatLog() const;
    std::string Summary() const;

    int GetRowCount() const { return m_iRows; }
    const Row& GetRow(int i) const { return m_rows.at(static_cast<size_t>(i)); }
    int GetMismatches() const { return m_iMismatches; }
    int HasCommunicationErrors() const { return m_bCommErrors; }
    int IsSaved() const { return m_bSaved; }

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    std::string m_szHelpPath;
    int m_bIdentified = 0;
    int m_iMajor = 0;
    int m_iMinor = 0;
    char m_cRevision = ' ';
    std::string m_szDate;
    int m_bSaved = 0;
    std::array<Row, kMaxRows> m_rows{};
    int m_iRows = 0;
    int m_iMismatches = 0;
    int m_bCommErrors = 0;
};

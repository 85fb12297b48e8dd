#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CKflFile.h"

// The axes of a module definition's two plots: the live trace's span and
// fluorescence range, and the Pn data plot's Pn range and its phiPSII or
// ETR range. The caller copies a definition into m_fields before Run and,
// after 1 with m_bChanged set, takes the graph fields back (CopyGraphFields).
class CKflGraphOptionsDlg : public CFieldCheckDialog {
public:
    // Posted when a range field loses the focus; checked once the focus has
    // settled.
    static constexpr uint32_t kCheckFieldMessage = 0x69A;
    static constexpr uint32_t kHelpContext = 40439;

    explicit CKflGraphOptionsDlg(platform::Window* parent);

    // 1 OK, 2 Cancel.
    int Run(const std::string& helpPath);

    // The graph fields, GraphSpan to EtrMax, from one definition to another.
    static void CopyGraphFields(const KflDefinition& from, KflDefinition& to);

    KflDefinition m_fields;
    int m_bChanged = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    // 1 when the field's text is within its limits (and then taken).
    int CheckField(uint32_t id, bool fromFocusLoss) override;
    void ShowField(uint32_t id);
    void ShowDataPlot();
    void OnPlotType(int32_t type);
    void DoOK();

    CValueParser m_parser;
    std::string m_szHelpPath;
};

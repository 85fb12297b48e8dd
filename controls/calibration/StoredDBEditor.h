#pragma once

#include <cstdint>
#include <string>

#include "controls/calibration/SdbRanges.h"
#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"
#include "resources/StringTable.h"

// "Stored Diff Bal Ranges": the CO2 and H2O ranges over which the six points
// of a stored differential balance are spread. Each maximum stays a margin
// above its minimum (120 ppm, 4.5 % of ambient). The caller sets the ranges
// and the help path before the modal run and reads the ranges and the
// changed flag after OK.
class StoredDBEditor : public CFieldCheckDialog {
public:
    static constexpr uint32_t kIdCO2Max = 201;
    static constexpr uint32_t kIdCO2Min = 202;
    static constexpr uint32_t kIdH2OMax = 203;
    static constexpr uint32_t kIdH2OMin = 204;
    static constexpr uint32_t kIdHelp = 222;
    static constexpr uint32_t UM_CHECK_SDB_RANGE = 0x724;
    static constexpr uint32_t kHelpContext = 37500;
    static constexpr int32_t kCO2Top = 2000;
    static constexpr int32_t kCO2Margin = 120;
    static constexpr float kH2OTop = 100.0f;
    static constexpr float kH2OMargin = 4.5f;

    StoredDBEditor(platform::Window* parent, const res::StringTable& strings);

    // In and out.
    SdbRanges m_Ranges;
    std::string m_szHelpFile;
    // Out: a value was changed.
    bool m_bChanged = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    int CheckField(uint32_t id, bool afterFocusLoss) override;

private:
    void ShowValue(uint32_t id);

    CValueParser m_parser;
};
